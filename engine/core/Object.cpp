/*
 * Gives each object, copies included, a fresh id counted up from 1 and its own liveness token,
 * which handles share and can still read after the object is freed.
 */
#include "Object.h"

namespace showroom {

static uint64_t NextInstanceId() {
  static uint64_t next = 1;
  return next++;
}

Object::Object() : id_(NextInstanceId()), liveness_(std::make_shared<Liveness>()) {}
Object::Object(std::string n) : name(std::move(n)), id_(NextInstanceId()), liveness_(std::make_shared<Liveness>()) {}
Object::Object(const Object& other)
    : name(other.name), id_(NextInstanceId()), liveness_(std::make_shared<Liveness>()) {}
Object::~Object() { liveness_->alive = false; }

std::string Object::ToString() const { return name + " (Object)"; }

}  // namespace showroom
