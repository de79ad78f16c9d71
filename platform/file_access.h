#pragma once
// Whole-file access for the settings and song files. Paths are wide text from the program folder to the file
// system, so a folder whose name GBK cannot hold (\Zoë\) is found like any other; only the files' contents
// are GBK. The Windows implementation hands the UTF-16 path to the W functions, the native one converts it to
// the UTF-8 bytes POSIX paths are.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class FileReadStatus {
  kRead,     // `contents` holds the whole file
  kMissing,  // neither the file nor, possibly, its folder exists
  kFailed,   // the file exists but cannot be read (no access, not a plain file, larger than maxBytes)
};

FileReadStatus ReadWholeFile(const std::wstring& path, std::size_t maxBytes, std::string& contents);

// Replaces the file's contents without ever leaving a half-written or empty file behind: the new text goes
// to a temporary file in the same folder, is flushed to disk and then renamed over the original. Fails,
// leaving the original untouched, when the folder is missing or read-only or the file itself is read-only.
// Never creates a folder.
bool ReplaceWholeFile(const std::wstring& path, std::string_view contents);

}  // namespace platform
