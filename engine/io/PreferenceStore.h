#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace showroom {

// The persistent string key-value store: one small JSON object of strings in the user's config
// directory (format in docs/preferences.md). Every change is saved at once, atomically: the new
// content goes to "<file>.tmp", is flushed and synced, then renamed over the file, so a crash
// mid-write leaves the previous file whole. Problems are reported, never thrown: the values in
// memory stay as set. Main thread only.
class PreferenceStore {
 public:
  using Reporter = std::function<void(const std::string& message)>;
  // Test seam: called with the temporary file after it is written and synced, before the rename.
  // Throwing from it stands in for a crash at that moment.
  using BeforeRenameHook = std::function<void(const std::filesystem::path& temporary)>;

  // $XDG_CONFIG_HOME/showroom/preferences.json when that is set to an absolute path, else
  // $HOME/.config/showroom/preferences.json (HOME from the password database when unset).
  static std::filesystem::path DefaultPath();

  PreferenceStore();  // at DefaultPath()
  explicit PreferenceStore(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // Reads the file. A missing file is an empty store. A file that is not a JSON object of
  // strings, or is larger than JsonText::MAX_FILE_BYTES, is moved aside to
  // "<name>.corrupt-<UTC timestamp>" and the store starts empty. A file that exists but cannot
  // be read (no permission, a directory or FIFO in its place) is left alone, and the store then
  // refuses to save over it until a later Load() succeeds. Returns the warning that was
  // reported, or "" when the file was fine or missing.
  std::string Load();
  // Writes the whole store (loading first if that never happened); false (after reporting) when
  // it could not be written or the file could not be read at Load().
  bool Save();

  // "" for a missing key.
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  // Both save at once; false when the save failed (the change stays in memory). A store that was
  // never loaded loads first, so a change never wipes the keys already in the file.
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);

  const std::map<std::string, std::string>& values() const { return values_; }

  // Receives every warning and error; by default they go to stderr.
  void SetReporter(Reporter reporter);
  void SetBeforeRenameHook(BeforeRenameHook hook);
  const std::string& lastError() const { return lastError_; }
  // Saves that failed since the store was made (a run ends reporting them).
  int failedSaves() const { return failedSaves_; }

 private:
  void Report(const std::string& message);
  std::string MoveAside(const std::string& reason);
  void EnsureLoaded();

  std::filesystem::path path_;
  std::map<std::string, std::string> values_;
  Reporter reporter_;
  BeforeRenameHook beforeRename_;
  std::string lastError_;
  std::string unreadable_;  // why the file could not be read at the last Load(); "" when it could
  int failedSaves_ = 0;
  bool loaded_ = false;
};

}  // namespace showroom
