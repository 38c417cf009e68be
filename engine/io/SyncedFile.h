#pragma once
#include <filesystem>
#include <string>

namespace showroom {

// Writes all of `data` to a new file and syncs it; false with `error` set otherwise. Whatever had
// the name before (a file left by a crash, a FIFO that would block the open, a link) is removed
// first and the file made afresh, so only our own new file is ever written.
bool WriteSyncedFile(const std::filesystem::path& file, const std::string& data, std::string& error);

// Makes a rename in `dir` durable; failure here loses nothing already written, so it is ignored.
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace showroom
