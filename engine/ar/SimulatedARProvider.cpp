/*
 * Plays the part of an AR device inside a made-up box room with a low table. Each Update moves the
 * device by the arrow and page keys, recomputes its pose, and at fixed intervals rebuilds the
 * detected planes, whose outlines grow with session time, together with the points lying on them.
 * The camera picture is made on request by casting one ray per pixel into the same room, and is
 * kept until the pose or size changes. Planes, points and picture share the room's dimensions, so
 * they line up.
 */
#include "SimulatedARProvider.h"

#include <algorithm>
#include <cmath>

#include "ARRaycast.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace showroom {

namespace {

constexpr float PLANE_MARGIN = 0.05f;  // detected planes stop short of the walls

uint32_t Hash(int a, int b) {
  // Negative arguments wrap to unsigned values, so cells left of the origin hash as well. The two
  // factors differ, which makes the order of the arguments matter.
  uint32_t h = uint32_t(a) * 0x8da6b343u ^ uint32_t(b) * 0xd8163841u;
  h ^= h >> 13;
  h *= 0x85ebca6bu;
  h ^= h >> 16;
  return h;
}
// The low 16 bits scaled to 0..1, both ends included.
float Hash01(int a, int b) { return float(Hash(a, b) & 0xffffu) / 65535.f; }

// Stays in 0..1 for negative input too: -0.25 gives 0.75.
float Fract(float v) { return v - std::floor(v); }

// Where a ray from `o` along `d` enters the box [lo, hi], or a large number when it misses.
float EnterBox(glm::vec2 o, glm::vec2 d, glm::vec2 lo, glm::vec2 hi) {
  // Keeps the stretch of the ray that lies between both pairs of sides. Starting at 0 makes an
  // origin inside the box answer 0. From (0, 0) along +x, a box from (2, -1) to (3, 1) is entered
  // at 2.
  float tn = 0.f, tf = 1e9f;
  for (int a = 0; a < 2; ++a) {
    // A ray parallel to these sides either misses outright or is not limited by them; dividing by
    // the tiny component is avoided.
    if (std::abs(d[a]) < 1e-8f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return 1e9f;
      continue;
    }
    float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    tn = std::max(tn, t0);
    tf = std::min(tf, t1);
  }
  return tn <= tf ? tn : 1e9f;
}

// A roundish polygon of `n` vertices around `c` (local x-z), clamped into [lo, hi]; with an
// obstacle box, each vertex stops where its spoke from the centre meets the box (the floor is
// not found under and behind the table). The result stays star-shaped around `c`.
std::vector<glm::vec2> GrowingOutline(glm::vec2 c, float radius, int n, float phase, glm::vec2 lo, glm::vec2 hi,
                                      const glm::vec2* obstacleLo = nullptr, const glm::vec2* obstacleHi = nullptr) {
  std::vector<glm::vec2> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    float a = 2.f * math::PI * float(i) / float(n);
    // Three gentle lobes: the radius varies by 8 percent either way, so a radius of 1 runs from
    // 0.92 to 1.08.
    float r = radius * (1.f + 0.08f * std::sin(3.f * a + phase));
    glm::vec2 dir(std::cos(a), std::sin(a));
    // Both obstacle corners must be given together, as only the first is tested.
    if (obstacleLo) r = std::min(r, EnterBox(c, dir, *obstacleLo, *obstacleHi));
    out.push_back(glm::clamp(c + r * dir, lo, hi));
  }
  return out;
}

void FitExtents(ARPlane& p) {
  // Starts inside out so that the first vertex sets both corners; the boundary must therefore not
  // be empty. Bounds hits in the ray cast rely on these values.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& v : p.boundary) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  p.centerInPlane = (lo + hi) * 0.5f;
  p.extents = (hi - lo) * 0.5f;
}

// 0 when the plane appears, 1 from GROW_TIME later on, linear in between.
float Grown(double t, float appears) { return math::Clamp01(float((t - appears) / SimulatedARProvider::GROW_TIME)); }

}  // namespace

SimulatedARProvider::SimulatedARProvider() {
  // Feature points sit on the surfaces and show up once the plane under them is detected.
  uint32_t s = 12345u;
  // The seed is fixed, so every run produces the same points. Unsigned overflow is part of the
  // sequence, and the upper 24 bits give a value from 0 up to but not including 1.
  auto next = [&] {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  };
  allPoints_.reserve(FEATURE_POINT_COUNT);
  for (int i = 0; i < FEATURE_POINT_COUNT; ++i) {
    float u = next(), v = next();
    // Of every eight points, five lie on the floor, one on the table top and two on the front
    // wall.
    if (i % 8 < 5) {
      allPoints_.emplace_back(ROOM_MIN_X + u * (ROOM_MAX_X - ROOM_MIN_X), 0.f, ROOM_MIN_Z + v * (ROOM_MAX_Z - ROOM_MIN_Z));
    } else if (i % 8 < 6) {
      allPoints_.emplace_back(TABLE_MIN_X + u * (TABLE_MAX_X - TABLE_MIN_X), TABLE_HEIGHT,
                              TABLE_MIN_Z + v * (TABLE_MAX_Z - TABLE_MIN_Z));
    } else {
      allPoints_.emplace_back(ROOM_MIN_X + u * (ROOM_MAX_X - ROOM_MIN_X), v * ROOM_HEIGHT, ROOM_MAX_Z);
    }
  }
  // Gives pose_ a proper value before any session or Update.
  UpdatePose();
}

void SimulatedARProvider::BeginSession() {
  sessionPolls_ = 0;
  time_ = 0.0;
  // No real step is negative, so the first UpdatePlanes of the session always rebuilds.
  planeStep_ = -1;
  planes_.clear();
  visiblePoints_.clear();
  walk_ = glm::vec2(0.f);
  heading_ = 0.f;
  pitch_ = DEVICE_PITCH_DEG;
  UpdatePose();
}

void SimulatedARProvider::SetDevice(glm::vec2 floorPosition, float headingDeg) {
  // Taken as given; the next Update clamps the position to the walkable area.
  walk_ = floorPosition;
  heading_ = headingDeg;
  UpdatePose();
}

void SimulatedARProvider::Update(float dt) {
  // Negative and NaN time steps both count as no time passed.
  if (!(dt > 0.f)) dt = 0.f;
  time_ += dt;
  const Input& in = Input::Current();
  // Opposite keys held together cancel out.
  float turn = (in.GetKey("RightArrow") ? 1.f : 0.f) - (in.GetKey("LeftArrow") ? 1.f : 0.f);
  float walk = (in.GetKey("UpArrow") ? 1.f : 0.f) - (in.GetKey("DownArrow") ? 1.f : 0.f);
  float tilt = (in.GetKey("PageUp") ? 1.f : 0.f) - (in.GetKey("PageDown") ? 1.f : 0.f);
  heading_ = math::Repeat(heading_ + turn * TURN_SPEED * dt, 360.f);
  pitch_ = glm::clamp(pitch_ - tilt * TILT_SPEED * dt, MIN_PITCH_DEG, MAX_PITCH_DEG);
  float h = glm::radians(heading_);
  // Heading 0 walks towards +z and 90 towards +x; the second component of walk_ is the world's z.
  walk_ += walk * WALK_SPEED * dt * glm::vec2(std::sin(h), std::cos(h));
  walk_ = glm::clamp(walk_, glm::vec2(ROOM_MIN_X + 0.3f, ROOM_MIN_Z + 0.3f), glm::vec2(ROOM_MAX_X - 0.3f, ROOM_MAX_Z - 0.3f));
  // After the time and position have moved on, since the pose is computed from both.
  UpdatePose();
  UpdatePlanes();
}

void SimulatedARProvider::UpdatePose() {
  float t = float(time_);
  glm::vec3 offset(0.f);
  float pitch = pitch_, yaw = heading_, roll = 0.f;
  // The sway is added to the pose alone and never to walk_ or heading_, so it cannot build up into
  // drift.
  if (sway) {
    offset = glm::vec3(0.015f * std::sin(0.9f * t), 0.01f * std::sin(1.3f * t + 1.f), 0.01f * std::sin(0.7f * t + 2.f));
    pitch += 1.2f * std::sin(0.8f * t + 0.5f);
    yaw += 1.5f * std::sin(0.5f * t);
    roll = 0.8f * std::sin(0.6f * t + 1.5f);
  }
  ARPose p;
  p.position = glm::vec3(walk_.x, DEVICE_HEIGHT, walk_.y) + offset;
  p.rotation = math::Euler(pitch, yaw, roll);
  // With sway off and no key pressed the pose stays equal, and CameraImage can go on returning the
  // finished picture.
  if (!(p == pose_)) imageStale_ = true;
  pose_ = p;
}

void SimulatedARProvider::UpdatePlanes() {
  int step = int(std::floor(time_ / PLANE_UPDATE_INTERVAL));
  // Between steps the planes stay untouched, so ARPlaneManager finds no differences and sends no
  // notification.
  if (step == planeStep_) return;
  planeStep_ = step;
  // The step's own time, not time_, so the outlines depend on the step number and not on the frame
  // rate.
  double t = step * double(PLANE_UPDATE_INTERVAL);
  planes_.clear();
  if (t >= FLOOR_APPEARS) {
    ARPlane p;
    p.trackableId = FLOOR_ID;
    p.pose.position = glm::vec3(0.f, 0.f, DEVICE_HEIGHT);  // where the device first looked
    p.alignment = PlaneAlignment::HorizontalUp;
    glm::vec2 lo(ROOM_MIN_X + PLANE_MARGIN, ROOM_MIN_Z + PLANE_MARGIN);
    glm::vec2 hi(ROOM_MAX_X - PLANE_MARGIN, ROOM_MAX_Z - PLANE_MARGIN);
    // Boundaries are relative to the plane's pose, so the room and table limits are shifted by it
    // before use.
    glm::vec2 origin(p.pose.position.x, p.pose.position.z);
    // The table's footprint is widened by the margin on every side, which leaves a gap between the
    // floor outline and the table.
    glm::vec2 tableLo = glm::vec2(TABLE_MIN_X, TABLE_MIN_Z) - origin - glm::vec2(PLANE_MARGIN);
    glm::vec2 tableHi = glm::vec2(TABLE_MAX_X, TABLE_MAX_Z) - origin + glm::vec2(PLANE_MARGIN);
    p.boundary = GrowingOutline(glm::vec2(0.f), math::Lerp(0.35f, 4.5f, Grown(t, FLOOR_APPEARS)), 32, 0.3f,
                                lo - origin, hi - origin, &tableLo, &tableHi);
    // Needs the finished boundary, and must come before the plane is moved into the list.
    FitExtents(p);
    planes_.push_back(std::move(p));
  }
  if (t >= TABLE_APPEARS) {
    ARPlane p;
    p.trackableId = TABLE_ID;
    glm::vec2 c((TABLE_MIN_X + TABLE_MAX_X) * 0.5f, (TABLE_MIN_Z + TABLE_MAX_Z) * 0.5f);
    p.pose.position = glm::vec3(c.x, TABLE_HEIGHT, c.y);
    p.alignment = PlaneAlignment::HorizontalUp;
    // The detected top stays 2 cm inside the real table edge on each side.
    glm::vec2 half((TABLE_MAX_X - TABLE_MIN_X) * 0.5f - 0.02f, (TABLE_MAX_Z - TABLE_MIN_Z) * 0.5f - 0.02f);
    p.boundary = GrowingOutline(glm::vec2(0.f), math::Lerp(0.15f, 0.6f, Grown(t, TABLE_APPEARS)), 16, 1.1f, -half, half);
    FitExtents(p);
    planes_.push_back(std::move(p));
  }
  if (t >= WALL_APPEARS) {
    ARPlane p;
    p.trackableId = WALL_ID;
    constexpr float centreHeight = 1.0f;
    p.pose.position = glm::vec3(0.f, centreHeight, ROOM_MAX_Z);
    // Local y (the normal) faces into the room (-z), local z runs up the wall.
    p.pose.rotation = glm::angleAxis(glm::radians(-90.f), glm::vec3(1.f, 0.f, 0.f));
    p.alignment = PlaneAlignment::Vertical;
    // Local z is the height above the plane's centre, so the lower limit 5 cm above the floor is
    // 0.05 - 1.0 = -0.95.
    glm::vec2 lo(ROOM_MIN_X + PLANE_MARGIN, PLANE_MARGIN - centreHeight);
    glm::vec2 hi(ROOM_MAX_X - PLANE_MARGIN, ROOM_HEIGHT - PLANE_MARGIN - centreHeight);
    p.boundary = GrowingOutline(glm::vec2(0.f), math::Lerp(0.3f, 2.0f, Grown(t, WALL_APPEARS)), 20, 2.0f, lo, hi);
    FitExtents(p);
    planes_.push_back(std::move(p));
  }
  visiblePoints_.clear();
  for (const glm::vec3& q : allPoints_) {
    for (const ARPlane& p : planes_) {
      // Undoing the plane's pose turns the distance from the plane into the local y, whatever way
      // the plane faces.
      glm::vec3 rel = glm::inverse(p.pose.rotation) * (q - p.pose.position);
      if (std::abs(rel.y) < 1e-3f && ARPolygonContains(p.boundary, glm::vec2(rel.x, rel.z))) {
        visiblePoints_.push_back(q);
        // One plane is enough; without the break, a point on two planes would be listed twice.
        break;
      }
    }
  }
}

ARCameraIntrinsics SimulatedARProvider::Intrinsics() const {
  ARCameraIntrinsics k;
  float aspect = float(Screen::width) / float(std::max(Screen::height, 1));
  // The width follows the screen's aspect ratio while the height is fixed; the max calls guard
  // against a zero-sized screen.
  k.imageSize = glm::ivec2(std::max(1, int(std::lround(IMAGE_HEIGHT * aspect))), IMAGE_HEIGHT);
  // The inverse of VerticalFovDeg, which therefore gives FOV_DEG back for these intrinsics.
  float f = 0.5f * float(IMAGE_HEIGHT) / std::tan(glm::radians(FOV_DEG) * 0.5f);
  k.focalLength = glm::vec2(f);
  k.principalPoint = glm::vec2(k.imageSize) * 0.5f;
  return k;
}

glm::vec3 SimulatedARProvider::Shade(const Ray& ray) const {
  const glm::vec3 o = ray.origin, d = ray.direction;
  // Inside the room box: the nearest wall the ray leaves through.
  float t = 1e9f;
  int axis = 1;
  auto exitAlong = [&](int a, float lo, float hi) {
    if (std::abs(d[a]) < 1e-8f) return;
    // Of each pair of walls only the one the ray heads for can be its exit, and the smallest exit
    // over the axes is the surface seen. This relies on the origin being inside the room.
    float ta = ((d[a] > 0.f ? hi : lo) - o[a]) / d[a];
    if (ta < t) {
      t = ta;
      axis = a;
    }
  };
  exitAlong(0, ROOM_MIN_X, ROOM_MAX_X);
  exitAlong(1, 0.f, ROOM_HEIGHT);
  exitAlong(2, ROOM_MIN_Z, ROOM_MAX_Z);
  glm::vec3 n(0.f);
  n[axis] = d[axis] > 0.f ? -1.f : 1.f;
  enum { FLOOR, CEILING, WALL, TABLE } surface = axis == 1 ? (d.y < 0.f ? FLOOR : CEILING) : WALL;

  // The low table, a solid box standing on the floor.
  {
    glm::vec3 lo(TABLE_MIN_X, 0.f, TABLE_MIN_Z), hi(TABLE_MAX_X, TABLE_HEIGHT, TABLE_MAX_Z);
    // The same narrowing as in EnterBox, but also noting which axis was entered last, as that is
    // the face hit. The start is negative so that a box behind or around the camera ends with a
    // negative entry and is rejected below.
    float tn = -1e9f, tf = 1e9f;
    int hitAxis = -1;
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      if (std::abs(d[a]) < 1e-8f) {
        if (o[a] < lo[a] || o[a] > hi[a]) miss = true;
        continue;
      }
      float t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > tn) {
        tn = t0;
        hitAxis = a;
      }
      tf = std::min(tf, t1);
      if (tn > tf) miss = true;
    }
    // The table counts only if it is entered in front of the camera and before the room's wall.
    if (!miss && hitAxis >= 0 && tn > 0.f && tn < t) {
      t = tn;
      n = glm::vec3(0.f);
      n[hitAxis] = d[hitAxis] > 0.f ? -1.f : 1.f;
      surface = TABLE;
    }
  }

  glm::vec3 p = o + d * t;
  glm::vec3 albedo;
  switch (surface) {
    case FLOOR: {
      // Planks 18 cm wide along z, 1.2 m long, staggered, with dark seams.
      float px = p.x / 0.18f;
      int ix = int(std::floor(px));
      // Each plank row is shifted by its own hash, up to one plank length, so the joints do not
      // line up.
      float pz = (p.z + Hash01(ix, 7) * 1.2f) / 1.2f;
      int iz = int(std::floor(pz));
      albedo = glm::vec3(0.58f, 0.41f, 0.25f) * (0.82f + 0.3f * Hash01(ix, iz));
      float grain = 0.96f + 0.04f * std::sin(p.z * 37.f + Hash01(iz, ix) * 6.f);
      albedo *= grain;
      // The seams are shares of a plank: 3 percent of 18 cm is 5.4 mm, and 0.6 percent of 1.2 m is
      // 7.2 mm.
      if (Fract(px) < 0.03f || Fract(pz) < 0.006f) albedo *= 0.55f;
      // Contact shadow around the table's foot.
      float dx = std::max({TABLE_MIN_X - p.x, 0.f, p.x - TABLE_MAX_X});
      float dz = std::max({TABLE_MIN_Z - p.z, 0.f, p.z - TABLE_MAX_Z});
      // From 0.55 at the table to full brightness 25 cm away; half way, at 12.5 cm, the factor is
      // 0.775.
      albedo *= 0.55f + 0.45f * math::Clamp01(std::sqrt(dx * dx + dz * dz) / 0.25f);
      break;
    }
    case CEILING: albedo = glm::vec3(0.92f); break;
    case WALL: {
      albedo = glm::vec3(0.86f, 0.84f, 0.79f);
      if (p.y < 0.1f) albedo = glm::vec3(0.96f);  // skirting board
      // A framed picture on the front wall.
      if (n.z < 0.f && std::abs(p.x) < 0.7f && p.y > 1.2f && p.y < 1.95f) {
        bool frame = std::abs(p.x) > 0.64f || p.y < 1.26f || p.y > 1.89f;
        albedo = frame ? glm::vec3(0.15f, 0.12f, 0.1f)
                       : glm::mix(glm::vec3(0.2f, 0.42f, 0.62f), glm::vec3(0.85f, 0.62f, 0.3f), (p.y - 1.26f) / 0.63f);
      }
      break;
    }
    case TABLE: albedo = n.y > 0.5f ? glm::vec3(0.30f, 0.19f, 0.12f) : glm::vec3(0.22f, 0.14f, 0.09f); break;
  }
  // One ceiling lamp and some ambient light.
  glm::vec3 lamp(0.f, ROOM_HEIGHT - 0.2f, 1.2f);
  glm::vec3 l = lamp - p;
  float dist2 = glm::dot(l, l);
  // The lower limit on the squared distance avoids dividing by zero at the lamp itself.
  float diffuse = std::max(glm::dot(n, l / std::sqrt(std::max(dist2, 1e-6f))), 0.f);
  // Ambient light plus a lamp that fades with distance: facing it from 2 m gives 0.45 + 1.6 / 2 =
  // 1.25.
  float light = 0.45f + 1.6f * diffuse / (1.f + 0.25f * dist2);
  // The light can exceed 1, and CameraImage needs values within 0..1 to convert them to bytes.
  return glm::clamp(albedo * light, glm::vec3(0.f), glm::vec3(1.f));
}

const ARCameraImage* SimulatedARProvider::CameraImage() {
  ARCameraIntrinsics k = Intrinsics();
  int w = k.imageSize.x, h = k.imageSize.y;
  if (!imageStale_ && image_.width == w && image_.height == h) return &image_;
  image_.width = w;
  image_.height = h;
  image_.rgba.resize(size_t(w) * size_t(h) * 4);
  // Directions through the pixel centres in the camera's frame, kept while the size stays.
  if (pixelDirs_.size() != size_t(w) * size_t(h)) {
    // The image height is constant, so the pixel count alone tells whether the width has changed.
    pixelDirs_.resize(size_t(w) * size_t(h));
    // Row 0 is the top of the picture while screen points count upwards, hence the flipped j.
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        pixelDirs_[size_t(j) * w + i] =
            ARScreenPointToRay(ARPose{}, FOV_DEG, glm::vec2(w, h), glm::vec2(i + 0.5f, float(h - j) - 0.5f)).direction;
  }
  // The stored directions are for an unrotated camera; turning them by one matrix saves rebuilding
  // each ray.
  const glm::mat3 rot = glm::mat3_cast(pose_.rotation);
  Ray r;
  r.origin = pose_.position;
  for (size_t k = 0; k < pixelDirs_.size(); ++k) {
    r.direction = rot * pixelDirs_[k];
    glm::vec3 c = Shade(r);
    uint8_t* px = &image_.rgba[k * 4];
    // Adding a half rounds to the nearest byte, and 1.0 becomes 255.5, which is cut to 255.
    px[0] = uint8_t(c.x * 255.f + 0.5f);
    px[1] = uint8_t(c.y * 255.f + 0.5f);
    px[2] = uint8_t(c.z * 255.f + 0.5f);
    px[3] = 255;
  }
  // Counts rendered pictures, not calls: returning the kept image leaves the number as it is.
  ++image_.frame;
  imageStale_ = false;
  return &image_;
}

}  // namespace showroom
