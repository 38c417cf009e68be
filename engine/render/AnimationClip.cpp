/*
 * Checks that the curves of a clip are usable before anything plays them. CheckFields takes the
 * curves in order and tests property, interpolation, component count, key times and value count,
 * stopping at the first fault. The order matters: the value count is worked out from a component
 * count and an interpolation that have passed already.
 */
#include "engine/render/AnimationClip.h"

#include <cmath>

namespace showroom {

namespace {

// Floats per value of each property; 0: any positive count (one weight per morph target).
struct PropertyKind {
    const char* name;
    int components;
};
constexpr PropertyKind PROPERTIES[] = {{"localPosition", 3}, {"localRotation", 4}, {"localScale", 3}, {"weights", 0}};
constexpr const char* INTERPOLATIONS[] = {"linear", "step", "cubic"};

}  // namespace

// Returns an empty string when all curves pass. On a fault it returns the message and sets field
// to the place, such as "/curves/2/times"; on success field is left untouched.
std::string AnimationClip::CheckFields(std::string& field) const {
    for (size_t i = 0; i < curves.size(); ++i) {
        const AnimationCurve& c = curves[i];
        const std::string place = "/curves/" + std::to_string(i);
        const PropertyKind* kind = nullptr;
        for (const PropertyKind& k : PROPERTIES)
            if (c.property == k.name) kind = &k;
        if (!kind) {
            field = place + "/property";
            return "expected \"localPosition\", \"localRotation\", \"localScale\" or \"weights\", got \"" + c.property + "\"";
        }
        bool knownInterpolation = false;
        for (const char* n : INTERPOLATIONS) knownInterpolation = knownInterpolation || c.interpolation == n;
        if (!knownInterpolation) {
            field = place + "/interpolation";
            return "expected \"linear\", \"step\" or \"cubic\", got \"" + c.interpolation + "\"";
        }
        if (kind->components ? c.components != kind->components : c.components <= 0) {
            field = place + "/components";
            return "expected " + (kind->components ? std::to_string(kind->components) : std::string("a positive number of")) +
                   " components for \"" + c.property + "\", got " + std::to_string(c.components);
        }
        // Equal neighbouring times pass, only a step back is refused. A curve without keys skips
        // this loop and then must have no values.
        for (size_t k = 0; k < c.times.size(); ++k)
            if (!std::isfinite(c.times[k]) || c.times[k] < 0 || (k > 0 && c.times[k] < c.times[k - 1])) {
                field = place + "/times";
                return "expected times that do not decrease, from 0 on (key " + std::to_string(k) + ")";
            }
        // Cubic keys store three values each, so two cubic localPosition keys need 2 * 3 * 3 = 18
        // floats.
        const size_t perKey = size_t(c.components) * (c.interpolation == "cubic" ? 3 : 1);
        if (c.values.size() != c.times.size() * perKey) {
            field = place + "/values";
            return "expected " + std::to_string(c.times.size() * perKey) + " values (" + std::to_string(c.times.size()) +
                   " keys of " + std::to_string(perKey) + "), got " + std::to_string(c.values.size());
        }
    }
    return {};
}

}  // namespace showroom
