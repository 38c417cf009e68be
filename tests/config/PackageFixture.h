#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/JsonText.h"

namespace showroom {

// A small asset root holding the test car's package (template, model, maps, presets, materials,
// the sounds and menu pictures they name) and a main scene whose region buttons set EU, US and
// World, so one file at a time can be broken.
class PackageFixture {
 public:
  explicit PackageFixture(const std::string& name) {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / ("showroom-package-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path data = SHOWROOM_DATA_DIR;
    for (const char* dir : {"cars/testcar", "presets/testcar", "materials/testcar", "sounds/testcar", "ui/menu"}) {
      fs::create_directories(root / dir);
      fs::copy(data / dir, root / dir, fs::copy_options::recursive);
    }
    fs::create_directories(root / "scenes");
    Write("scenes/main.scene.json", R"({
      "version": 1,
      "objects": [
        { "id": 1, "name": "App", "components": [ { "id": 2, "type": "AppController" } ] },
        { "id": 3, "name": "Region_EU", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": 2, "operation": "SetRegion", "argument": "EU" } ] } } ] },
        { "id": 4, "name": "Region_US", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": 2, "operation": "SetRegion", "argument": "US" } ] } } ] },
        { "id": 5, "name": "Region_World", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": 2, "operation": "SetRegion", "argument": "World" } ] } } ] }
      ]
    })");
  }
  ~PackageFixture() { std::filesystem::remove_all(root); }
  PackageFixture(const PackageFixture&) = delete;

  std::string Read(const std::string& rel) const {
    std::ifstream in(root / rel, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& rel, const std::string& text) const {
    std::ofstream(root / rel, std::ios::binary | std::ios::trunc) << text;
  }
  // Replaces the one occurrence of `from` in the file (a test fails when there is none).
  void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
    std::string s = Read(rel);
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << rel << " has no " << from;
    s.replace(at, from.size(), to);
    Write(rel, s);
  }
  // Changes the file's document (its comments are lost).
  void Edit(const std::string& rel, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json doc = JsonText::Parse(Read(rel), rel);
    change(doc);
    Write(rel, doc.dump(2));
  }

  std::filesystem::path root;
};

}  // namespace showroom
