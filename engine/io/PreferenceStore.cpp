/*
 * Keeps string preferences in a map and mirrors them to one JSON file, rewriting the whole file on
 * each change. Changes load the file first, then update the map, then save through a temporary
 * file that is renamed over the old one. A file with bad content is moved aside and the store
 * starts empty; a file that cannot be read or moved stays put, and unreadable_ then blocks saving
 * until a later Load succeeds. Failures go through Report and come back as return values.
 */
#include "engine/io/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/io/SyncedFile.h"

namespace showroom {

namespace {

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// An empty HOME counts as unset; the password database is asked next, and the current directory is
// the last resort.
std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

// XDG_CONFIG_HOME=/cfg gives /cfg/showroom/preferences.json; a value of "cfg" falls back to
// .config in the home directory.
std::filesystem::path PreferenceStore::DefaultPath() {
  // Relative values are ignored, as the XDG base directory rules ask.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base =
      (xdg && *xdg == '/') ? std::filesystem::path(xdg) : HomeDirectory() / ".config";
  return base / "showroom" / "preferences.json";
}

PreferenceStore::PreferenceStore() : PreferenceStore(DefaultPath()) {}

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}

void PreferenceStore::SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }

void PreferenceStore::SetBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

void PreferenceStore::Report(const std::string& message) {
  lastError_ = message;
  if (reporter_) reporter_(message);
  else std::cerr << "PreferenceStore: " << message << "\n";
}

// Empties the map and returns the reported message, so Load can return the result directly. After
// a successful move unreadable_ stays empty, and the next save creates a fresh file.
std::string PreferenceStore::MoveAside(const std::string& reason) {
  values_.clear();
  const std::string base = path_.string() + ".corrupt-" + UtcTimestamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Two corrupt files within one second must not overwrite each other.
  for (int i = 1; std::filesystem::exists(aside, ec) && i < 1000; ++i) aside = base + "-" + std::to_string(i);
  std::string message = "corrupt preference file: " + reason;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    // Still in its place: the next save must not replace it either.
    unreadable_ = path_.string() + ": could not be moved aside: " + ec.message();
    message += "; could not move it aside: " + ec.message();
  } else {
    message += "; moved aside to " + aside.string() + ", starting with empty preferences";
  }
  Report(message);
  return message;
}

void PreferenceStore::EnsureLoaded() {
  if (!loaded_) Load();
}

// Drops whatever is in memory, unsaved changes included. Returns an empty string when the file was
// read or does not exist, otherwise the reported message.
std::string PreferenceStore::Load() {
  // Set before anything can fail, so EnsureLoaded does not repeat a failed load; a retry takes an
  // explicit Load.
  loaded_ = true;
  unreadable_.clear();
  values_.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(path_, ec);
  // Tested before ec, because status can set ec for a missing file too, and a first run is no
  // error.
  if (status.type() == std::filesystem::file_type::not_found) return "";
  if (ec) {
    unreadable_ = path_.string() + ": " + ec.message();
    const std::string message = "cannot read preference file " + unreadable_ + "; it is kept and not written over";
    Report(message);
    return message;
  }
  // Too large to be ours: kept aside like a corrupt file, so the store can be used again.
  if (status.type() == std::filesystem::file_type::regular) {
    // ReadFile has the same limit, but its error would end in the catch below and block saving
    // instead of moving the file aside. If the size cannot be had, ReadFile decides.
    const auto size = std::filesystem::file_size(path_, ec);
    if (!ec && size > JsonText::MAX_FILE_BYTES) {
      return MoveAside(path_.string() + ": expected at most " + std::to_string(JsonText::MAX_FILE_BYTES) +
                       " bytes, got " + std::to_string(size));
    }
  }
  std::string text;
  try {
    text = JsonText::ReadFile(path_);
  } catch (const LoadError& e) {
    // Unreadable is not corrupt: leave the file alone, it may be fine once permissions are. Its
    // keys are unknown, so saving would lose them: the store refuses to save until a Load works.
    unreadable_ = e.what();
    const std::string message =
        std::string("cannot read preference file: ") + e.what() + "; it is kept and not written over";
    Report(message);
    return message;
  }
  nlohmann::json doc;
  try {
    doc = JsonText::Parse(text, path_.string());
  } catch (const LoadError& e) {
    return MoveAside(e.what());
  }
  if (!doc.is_object()) {
    return MoveAside(path_.string() + ": expected an object of strings, got " + JsonText::TypeName(doc));
  }
  // Filled apart from values_, so a bad entry leaves no partial result: with {"a":"x","b":3}, "a"
  // is collected, then "b" sends the file aside with "at /b: expected a string, got a number".
  std::map<std::string, std::string> loaded;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      return MoveAside(path_.string() + ": at " + JsonText::Append("", std::string_view(key)) +
                       ": expected a string, got " + JsonText::TypeName(value));
    }
    loaded.emplace(key, value.get<std::string>());
  }
  values_ = std::move(loaded);
  return "";
}

bool PreferenceStore::Save() {
  // Without this, saving before any load would replace the existing file with an empty object.
  EnsureLoaded();
  if (!unreadable_.empty()) {
    ++failedSaves_;
    Report("not saving preferences over a file that could not be read (" + unreadable_ +
           "); the change stays in memory for this run");
    return false;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  std::string data;
  try {
    // Replace invalid UTF-8 rather than fail: a value from outside must not block saving the rest.
    data = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    ++failedSaves_;
    Report(std::string("cannot encode preferences: ") + e.what());
    return false;
  }

  std::error_code ec;
  const std::filesystem::path dir = path_.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) {
    ++failedSaves_;
    Report("cannot create " + dir.string() + ": " + ec.message());
    return false;
  }
  // In the same directory as the target, so the rename stays within one file system and swaps the
  // file in one step; until then the old preferences are untouched.
  const std::filesystem::path temporary = path_.string() + ".tmp";
  std::string error;
  if (!WriteSyncedFile(temporary, data, error)) {
    std::filesystem::remove(temporary, ec);
    ++failedSaves_;
    Report("cannot save preferences: " + error);
    return false;
  }
  // The hook runs when the new content is written but not yet in place; an exception from it
  // cancels the save and removes the temporary file.
  try {
    if (beforeRename_) beforeRename_(temporary);
  } catch (const std::exception& e) {
    std::filesystem::remove(temporary, ec);
    ++failedSaves_;
    Report(std::string("saving preferences interrupted: ") + e.what());
    return false;
  } catch (...) {
    std::filesystem::remove(temporary, ec);
    ++failedSaves_;
    Report("saving preferences interrupted");
    return false;
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    // Built before the cleanup, since removing the file may change errno.
    error = Errno(("cannot replace " + path_.string()).c_str());
    std::filesystem::remove(temporary, ec);
    ++failedSaves_;
    Report("cannot save preferences: " + error);
    return false;
  }
  SyncDirectory(dir);
  lastError_.clear();
  return true;
}

// Looks in memory only and does not trigger a load. A missing key and a stored empty string give
// the same result; HasKey tells them apart.
std::string PreferenceStore::GetString(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

// Loading comes first because Load clears the map and would drop the new value. On false the value
// is still in memory, just not on disk.
bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  values_[key] = value;
  return Save();
}

bool PreferenceStore::DeleteKey(const std::string& key) {
  EnsureLoaded();
  // Deleting an absent key succeeds without writing the file, even while saving is blocked.
  if (values_.erase(key) == 0) return true;
  return Save();
}

}  // namespace showroom
