#include "app/base/writable_folders.h"

#include <windows.h>

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"

namespace base {

bool CanCreateFilesIn(const std::wstring& folder) {
  // A name no file of the program has; the file goes away when its handle closes, even if the program is
  // stopped in between.
  const std::wstring probe = folder + L"\\.lanxi-write-check-" + std::to_wstring(GetCurrentProcessId());
  HANDLE file =
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool FolderExists(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring FoldersNotice(bool dataWritable, bool dataExists, bool soundsWritable, bool soundsExist) {
  const bool dataMissing = !dataWritable && !dataExists;
  const bool soundsMissing = !soundsWritable && !soundsExist;
  if (!dataMissing && !soundsMissing) return UnwritableFoldersNotice(dataWritable, soundsWritable);
  const std::wstring folders =
      dataMissing && soundsMissing ? L"data 和 mp3" : (dataMissing ? L"data" : L"mp3");
  std::wstring notice = L"程序文件夹中没有 " + folders + L" 文件夹，" + kFolderMissing;
  // A folder that is there but cannot be written is told as well.
  const std::wstring rest =
      UnwritableFoldersNotice(dataWritable || dataMissing, soundsWritable || soundsMissing);
  if (!rest.empty()) notice += L"\r\n" + rest;
  return notice;
}

std::wstring UnwritableFoldersNotice(bool dataWritable, bool soundsWritable) {
  if (dataWritable && soundsWritable) return {};
  std::wstring folders =
      !dataWritable && !soundsWritable ? L"data 和 mp3" : (!dataWritable ? L"data" : L"mp3");
  return L"程序文件夹中的 " + folders + L" 文件夹无法写入，" + kFolderNotWritable;
}

void WarnOnceIfFoldersCannotBeWritten(form::Form& main) {
  // Posted, so that it runs once the creation handler has returned and the window is on the screen.
  main.Post([&main] {
    static bool told = false;
    if (told) return;
    told = true;
    const std::wstring data = ProgramPath(kDataFolder);
    const std::wstring sounds = ProgramPath(kSoundFolder);
    const std::wstring notice = FoldersNotice(CanCreateFilesIn(data), FolderExists(data),
                                              CanCreateFilesIn(sounds), FolderExists(sounds));
    if (!notice.empty()) TellNotSaved(main.Hwnd(), notice, kFolderNotWritableCaption);
  });
}

}  // namespace base
