// Windows file access: the UTF-16 path goes to the W functions as it is, so the files are found whatever the
// system's ANSI code page is and whatever characters the program folder's name holds.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/file_access.h"
#include "platform/virtual_store.h"

namespace platform {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

 private:
  HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    const DWORD chunk = data.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(data.size());
    DWORD written = 0;
    if (!WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) return false;
    data.remove_prefix(written);
  }
  return true;
}

// Unique per process and per call, so that two writers never share a temporary file.
std::wstring TemporaryPathFor(const std::wstring& path) {
  static std::atomic<unsigned> counter{0};
  return path + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

bool IsMissingError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

FileReadStatus ReadWholeFileAt(const std::wstring& widePath, std::size_t maxBytes, std::string& contents) {
  contents.clear();
  if (widePath.empty()) return FileReadStatus::kMissing;
  FileHandle file(CreateFileW(widePath.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid())
    return IsMissingError(GetLastError()) ? FileReadStatus::kMissing : FileReadStatus::kFailed;
  LARGE_INTEGER size{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    return FileReadStatus::kFailed;
  }
  contents.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t filled = 0;
  while (filled < contents.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(contents.size() - filled);
    if (!ReadFile(file.get(), contents.data() + filled, want, &got, nullptr)) {
      contents.clear();
      return FileReadStatus::kFailed;
    }
    if (got == 0) break;  // the file shrank while being read
    filled += got;
  }
  contents.resize(filled);
  return FileReadStatus::kRead;
}

}  // namespace

FileReadStatus ReadWholeFile(const std::wstring& widePath, std::size_t maxBytes, std::string& contents) {
  const FileReadStatus status = ReadWholeFileAt(widePath, maxBytes, contents);
  if (status != FileReadStatus::kMissing) return status;
  // A file that an older build kept through the system's file virtualisation still holds the host's
  // settings: it is read from the user's copy until the folder itself has the file.
  const std::wstring twin = VirtualStoreTwin(widePath);
  if (!twin.empty() && ReadWholeFileAt(twin, maxBytes, contents) == FileReadStatus::kRead)
    return FileReadStatus::kRead;
  contents.clear();
  return status;
}

bool ReplaceWholeFile(const std::wstring& widePath, std::string_view contents) {
  if (widePath.empty()) return false;
  // Replacing by rename would go through a read-only file, which the profile functions refuse to write.
  const DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
  } else if (!IsMissingError(GetLastError())) {
    return false;
  }

  const std::wstring temporary = TemporaryPathFor(widePath);
  FileHandle out(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.valid()) return false;
  const bool written = WriteAll(out.get(), contents) && FlushFileBuffers(out.get());
  if (!out.Close() || !written ||
      !MoveFileExW(temporary.c_str(), widePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
