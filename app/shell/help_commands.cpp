#include "app/shell/help_commands.h"

#include <shellapi.h>

#include <atomic>
#include <thread>

#include "app/shell/notice.h"
#include "app/shell/studio_contact.h"
#include "app/shell/temp_cleanup.h"

namespace shell {
namespace {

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

void CleanTemporaryFiles(form::Form& main) {
  static std::atomic<bool> running{false};
  if (running.exchange(true)) return;
  std::thread([&main] {
    const TempCleanupResult result = CleanTempFolder();
    main.Post([&main, result] {
      running = false;
      ShowNotice(main.Hwnd(), kTempCleanupCaption, TempCleanupText(result));
    });
  }).detach();
}

}  // namespace shell
