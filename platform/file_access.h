#pragma once
// Whole-file access for the settings store. Paths are GBK byte strings, as everywhere in the settings layer;
// the Windows implementation opens them through their UTF-16 form, the native one passes them through.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class FileReadStatus {
  kRead,     // `contents` holds the whole file
  kMissing,  // neither the file nor, possibly, its folder exists
  kFailed,   // the file exists but cannot be read (no access, not a plain file, larger than maxBytes)
};

FileReadStatus ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents);

// Replaces the file's contents without ever leaving a half-written or empty file behind: the new text goes
// to a temporary file in the same folder, is flushed to disk and then renamed over the original. Fails,
// leaving the original untouched, when the folder is missing or read-only or the file itself is read-only.
// Never creates a folder.
bool ReplaceWholeFile(const std::string& path, std::string_view contents);

}  // namespace platform
