/*
 * Checks rotation, rounding, interpolation, text formatting and the layer table against values
 * worked out by hand, without a scene or frame loop. Rotated vectors are compared within a
 * tolerance, rounded numbers exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"

using namespace showroom;

TEST(MathFormatTest, EulerAppliesZThenXThenY) {
  // Pitch then yaw: forward tilts down (positive x) and then turns towards +x (positive y).
  glm::vec3 f = math::Euler(30, 90, 0) * glm::vec3(0, 0, 1);
  // Pitch 30 takes forward to (0, -0.5, 0.866); yaw 90 then swings z onto x, giving (0.866, -0.5,
  // 0).
  EXPECT_NEAR(f.x, std::cos(glm::radians(30.f)), 1e-5f);
  EXPECT_NEAR(f.y, -0.5f, 1e-5f);
  EXPECT_NEAR(f.z, 0.f, 1e-5f);
  // Roll first: the right axis rolls about forward before the pitch applies.
  glm::vec3 r = math::Euler(0, 0, 90) * glm::vec3(1, 0, 0);
  EXPECT_NEAR(r.y, 1.f, 1e-5f);
}

TEST(MathFormatTest, RoundHalfToEven) {
  struct Case {
    double in, out;
  };
  // Ties go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Halves are exact in binary,
  // which makes them real ties.
  for (auto c : {Case{12.5, 12}, Case{13.5, 14}, Case{0.5, 0}, Case{-2.5, -2}, Case{2.4999, 2}, Case{37.5, 38}})
    EXPECT_EQ(math::RoundHalfEven(c.in), c.out) << c.in;
}

TEST(MathFormatTest, LerpsClampAndAnglesTakeTheShortWay) {
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, -1), 0);
  // The short way from 350 to 10 is +20, so halfway is 360; the result is not wrapped to 0.
  EXPECT_FLOAT_EQ(math::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  glm::quat q = math::LookRotation({1, 0, 0});
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5f);
  EXPECT_NEAR(math::EulerAngles(q).y, 90, 1e-3f);
}

TEST(MathFormatTest, LogTextForms) {
  EXPECT_EQ(FormatBool(true), "True");
  EXPECT_EQ(FormatBool(false), "False");
  EXPECT_EQ(FormatFloat(0.5f), "0.5");
  EXPECT_EQ(FormatFloat(37.f), "37");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(Fmt("AR avaolable: {0}", false), "AR avaolable: False");
  EXPECT_EQ(Fmt("{1} of {0} {2}", 3, "a", 1.25f), "a of 3 1.25");
  EXPECT_EQ(Fmt("left {x} and {9}", 1), "left {x} and {9}");  // unknown places stay as written
}

TEST(MathFormatTest, LayerTable) {
  // The table is shared state, so it is reset before its contents are checked.
  Layers::ResetToDefaults();
  EXPECT_EQ(Layers::NameToLayer("Clickable"), 8);
  EXPECT_EQ(Layers::NameToLayer("CarMovement"), 9);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::GetMask({"Default", "Clickable"}), (1u << 0) | (1u << 8));
  EXPECT_EQ(Layers::LayerToName(5), "UI");
}
