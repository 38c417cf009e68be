#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Object.h"

namespace showroom {

// Base of data loaded from the asset root (templates, data assets, materials, textures, ...).
// Shared and read-only at run time unless a Part says otherwise; referred to by identity.
class Asset : public Object {
 public:
  Asset() = default;
  Asset(const Asset& o) : Object(o), path(o.path) {}
  // Path relative to the asset root it was loaded from; empty for assets made at run time.
  std::string path;
  std::string ToString() const override { return name + " (" + KindName() + ")"; }
  virtual std::string KindName() const { return "Asset"; }
  // Checks the fields a data file has just set, before anything uses the asset. Empty when they
  // are usable; otherwise what was expected, with `field` set to the place below the file's
  // "fields" as a JSON pointer ("/values/2/name"), or left empty for the asset as a whole.
  virtual std::string CheckFields(std::string& /*field*/) const { return {}; }
  // Values that are usable but most likely an authoring slip, as (place below "fields", what
  // was expected) pairs; the loader logs each as a warning naming the file.
  virtual std::vector<std::pair<std::string, std::string>> FieldWarnings() const { return {}; }
};

}  // namespace showroom
