#include "app/base/save_failed_notice.h"

#include <string>

#include "app/base/program_folder.h"
#include "app/base/writable_folders.h"
#include "skin/controls/message_box.h"

namespace base {

std::wstring WithRealCause(std::wstring_view text, bool dataFolderWritable) {
  std::wstring told(text);
  const std::wstring_view cause = kDataFolderCause;
  const std::size_t at = told.find(cause);
  if (dataFolderWritable && at != std::wstring::npos) told.replace(at, cause.size(), kSettingsFileCause);
  return told;
}

void TellNotSaved(HWND owner, std::wstring_view text, std::wstring_view caption) {
  // Asked only when a message names the folder: a read-only or held settings file in a folder that can be
  // written must not send the host looking at the folder.
  const bool namesTheFolder = text.find(kDataFolderCause) != std::wstring_view::npos;
  const std::wstring told = WithRealCause(text, namesTheFolder && CanCreateFilesIn(ProgramPath(kDataFolder)));
  skin::controls::ShowSkinnedMessageBox(owner, told, MB_OK | MB_ICONWARNING, std::wstring(caption));
}

}  // namespace base
