#include "app/soundpad/slot_drop.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/soundpad/naming_window.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_menu.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/sound_content.h"
#include "app/soundpad/sound_trial.h"
#include "app/soundpad/texts.h"
#include "platform/message_filter.h"
#include "skin/controls/message_box.h"

namespace soundpad {
namespace {

// The slot whose button shows under a screen point (only the buttons of the page shown), 0 for none.
int SlotAt(form::Form& main, POINT screen) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    HWND button = main.Control(SlotButtonName(slot));
    RECT rect{};
    if (button && IsWindowVisible(button) && GetWindowRect(button, &rect) && PtInRect(&rect, screen))
      return slot;
  }
  return 0;
}

std::vector<std::wstring> DroppedFiles(HDROP drop) {
  std::vector<std::wstring> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring file(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    file.resize(DragQueryFileW(drop, i, file.data(), static_cast<UINT>(file.size())));
    files.push_back(std::move(file));
  }
  return files;
}

bool ReadFileAt(void* context, uint64_t offset, uint8_t* buffer, size_t size) {
  HANDLE file = static_cast<HANDLE>(context);
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
  while (size > 0) {
    DWORD read = 0;
    const DWORD want = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
    if (!ReadFile(file, buffer, want, &read, nullptr) || read == 0) return false;
    buffer += read;
    size -= read;
  }
  return true;
}

// The engine opens a sound by its content, whatever the file is called: the same judgement here, before
// anything is copied. A quick first sieve: the trial decode follows for a file that passes.
bool EngineOpens(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  const bool audio =
      GetFileSizeEx(file, &size) && HoldsKnownAudio(&ReadFileAt, file, static_cast<uint64_t>(size.QuadPart));
  CloseHandle(file);
  return audio;
}

// Why a drop cannot be imported, or null when it can.
const wchar_t* RefusalOf(const std::vector<std::wstring>& files) {
  if (files.size() != 1) return text::kDropOneFileOnly;
  const DWORD attributes = GetFileAttributesW(files[0].c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return text::kDropNoFolder;
  if (!EngineOpens(files[0])) return text::kDropNotAudio;
  return nullptr;
}

void OnDrop(form::Form& main, HDROP drop) {
  POINT at{};
  DragQueryPoint(drop, &at);
  ClientToScreen(main.Hwnd(), &at);
  const int slot = SlotAt(main, at);
  const std::vector<std::wstring> files = slot ? DroppedFiles(drop) : std::vector<std::wstring>{};
  DragFinish(drop);
  if (!slot) return;
  if (const wchar_t* refusal = RefusalOf(files)) {
    skin::controls::ShowSkinnedMessageBox(main.Hwnd(), refusal, MB_OK, text::kDefaultMessageCaption);
    return;
  }
  // The container is known; whether its body decodes here is told by decoding its first stretch, away from
  // the GUI thread (a decoder may take a while to start).
  TryDecodeThen(main, files[0], [&main, file = files[0], slot](bool plays) {
    if (!plays) {
      skin::controls::ShowSkinnedMessageBox(main.Hwnd(), text::kDropNotAudio, MB_OK,
                                            text::kDefaultMessageCaption);
      return;
    }
    // The naming window names the import for the slot in its tag, as after a right click; the hotkey
    // window's tag is left alone, since it may be open for another slot.
    NamingWindow().SetTag(std::to_wstring(slot));
    ImportSoundFile(main, file);
  });
}

}  // namespace

void AcceptSlotDrops(form::Form& main) {
  constexpr UINT kCopyGlobalData = 0x0049;  // carries the dropped file names across the levels
  platform::LetMessagesThrough(main.Hwnd(), {WM_DROPFILES, WM_COPYDATA, kCopyGlobalData});
  DragAcceptFiles(main.Hwnd(), TRUE);
  main.OnMessage(WM_DROPFILES, [&main](WPARAM wParam, LPARAM) -> LRESULT {
    OnDrop(main, reinterpret_cast<HDROP>(wParam));
    return 0;
  });
}

}  // namespace soundpad
