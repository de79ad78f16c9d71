#include "app/shell/help_commands.h"

#include <shellapi.h>

#include "app/shell/notice.h"
#include "app/shell/studio_contact.h"
#include "app/soundpad/program_folder.h"

namespace shell {
namespace {

constexpr wchar_t kCleanupBatch[] = L"\\data\\qllj.bat";

// Hands the address to the system's default handler; the handler's own window tells the user anything.
void OpenAddress(const std::wstring& address) {
  ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void ShowUpdateNotice(HWND owner) { ShowNotice(owner, studio::kUpdateCaption, studio::kUpdateText); }

std::wstring CustomSoftwareText() {
  std::wstring text;
  for (const std::wstring& line : studio::CurrentContact().lines) {
    if (!text.empty()) text += L"\r\n\r\n";
    text += line;
  }
  return text;
}

void ShowCustomSoftwareNotice(HWND owner) {
  ShowNotice(owner, studio::kCustomSoftwareCaption, CustomSoftwareText());
}

void OpenShopPage() { OpenAddress(studio::CurrentContact().shopUrl); }

void OpenChatContact() { OpenAddress(studio::CurrentContact().chatUrl); }

void RunCleanupBatch() {
  const std::wstring batch = soundpad::ProgramPath(kCleanupBatch);
  // Only the batch file beside the program: a missing one must not let the shell look elsewhere.
  if (GetFileAttributesW(batch.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  ShellExecuteW(nullptr, L"open", batch.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace shell
