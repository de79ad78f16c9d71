#include "app/shell/skin_choice.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/skin_styles.h"
#include "app/base/program_folder.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "resources/art_ids.h"
#include "skin/gdiplus/picture.h"
#include "skin/picture_fit.h"
#include "skin/skin_object.h"

namespace shell {
namespace {

constexpr wchar_t kStyleFile[] = L"\\data\\pf.ini";
constexpr wchar_t kStyleSection[] = L"配置";
constexpr char kStyleKey[] = "1";
constexpr wchar_t kCustomFolder[] = L"\\data\\zdpf";
constexpr wchar_t kCustomPicture[] = L"\\data\\zdpf\\皮肤.jpg";
constexpr int kSkinAccent = 0xFF8800;

std::wstring StyleFile() { return base::ProgramPath(kStyleFile); }

// Reads the file afresh at each call; MatchSavedStyle calls it once per comparison, so up to six
// times at start.
std::wstring SavedStyle() {
  return platform::FromGbk(platform::IniRead(StyleFile(), platform::ToGbk(kStyleSection), kStyleKey));
}

bool SaveStyle(const wchar_t* stored) {
  return platform::IniWrite(StyleFile(), platform::ToGbk(kStyleSection), kStyleKey, platform::ToGbk(stored));
}

int PictureId(StylePicture picture) {
  switch (picture) {
    case StylePicture::Default:
      return art::kSkinDefault;
    case StylePicture::Elegant:
      return art::kSkinElegant;
    case StylePicture::Blue:
      return art::kSkinBlue;
    case StylePicture::Green:
      return art::kSkinGreen;
    case StylePicture::Purple:
      return art::kSkinPurple;
    // The custom picture is a file, not a resource, so callers test for Custom before asking for
    // an id.
    case StylePicture::Custom:
      break;
  }
  return 0;
}

// Every choice passes the same accent and stretches the picture over each window; a picture goes as bytes.
skin::SkinChange ChangeOf(skin::gdiplus::Bytes bytes) {
  skin::SkinChange change;
  change.accent = kSkinAccent;
  change.mode = skin::kPlaceStretched;
  change.bytes = std::move(bytes);
  return change;
}

// A built-in style's change (not the custom picture's: see ApplySavedCustomPicture).
skin::SkinChange ChangeOf(const SkinStyle& style) {
  return ChangeOf(skin::gdiplus::ResourceBytes(PictureId(style.picture)));
}

// Compares full paths without regard to case, so a relative or differently cased spelling still
// matches.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  wchar_t fullA[MAX_PATH * 2]{}, fullB[MAX_PATH * 2]{};
  if (!GetFullPathNameW(a.c_str(), MAX_PATH * 2, fullA, nullptr)) return false;
  if (!GetFullPathNameW(b.c_str(), MAX_PATH * 2, fullB, nullptr)) return false;
  return CompareStringOrdinal(fullA, -1, fullB, -1, TRUE) == CSTR_EQUAL;
}

BOOL CALLBACK GrowToMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM box) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    auto* size = reinterpret_cast<SIZE*>(box);
    size->cx = std::max<LONG>(size->cx, info.rcMonitor.right - info.rcMonitor.left);
    size->cy = std::max<LONG>(size->cy, info.rcMonitor.bottom - info.rcMonitor.top);
  }
  return TRUE;
}

// The largest width and the largest height of the screens: no window of the program, maximised on any of
// them, needs more of a picture than that.
SIZE LargestScreen() {
  SIZE box{0, 0};
  EnumDisplayMonitors(nullptr, nullptr, GrowToMonitor, reinterpret_cast<LPARAM>(&box));
  if (box.cx <= 0 || box.cy <= 0) box = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {std::max<LONG>(box.cx, 640), std::max<LONG>(box.cy, 480)};
}

skin::gdiplus::Bytes ReadPicture(const std::wstring& path) {
  try {
    return skin::gdiplus::ReadFileBytes(path);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

skin::FittedPicture FitToScreens(const skin::gdiplus::Bytes& bytes) {
  const SIZE screen = LargestScreen();
  return skin::FitPicture(bytes, screen.cx, screen.cy);
}

// The custom picture's copy replaced by `bytes`, whole or not at all: written beside it, then renamed over
// it. The folder "zdpf" is made when it is missing (zip tools drop empty folders).
bool StoreCustomCopy(const skin::gdiplus::Bytes& bytes) {
  CreateDirectoryW(base::ProgramPath(kCustomFolder).c_str(), nullptr);
  const std::wstring copy = base::ProgramPath(kCustomPicture);
  const std::wstring temporary = copy + L".new";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  for (size_t at = 0; written && at < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1u << 20));
    DWORD put = 0;
    written = WriteFile(file, bytes.data() + at, chunk, &put, nullptr) && put == chunk;
    at += put;
  }
  written = CloseHandle(file) && written;
  if (!written || !MoveFileExW(temporary.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

// The saved custom picture, as bytes like a built-in one: a path would have the skin keep a PNG encoding
// of it, which nothing draws from and which cost most of a start with a large picture.
bool ApplySavedCustomPicture() {
  skin::gdiplus::Bytes bytes = ReadPicture(base::ProgramPath(kCustomPicture));
  if (bytes.empty()) return false;
  if (!skin::Skin().SetSkin(ChangeOf(bytes))) return false;
  // A copy an earlier version kept at full size: made to fit now, once, and kept so.
  const SIZE screen = LargestScreen();
  Gdiplus::Bitmap* shown = skin::Skin().SkinPicture();
  if (shown && (static_cast<LONG>(shown->GetWidth()) > screen.cx ||
                static_cast<LONG>(shown->GetHeight()) > screen.cy)) {
    skin::FittedPicture fitted = skin::FitPicture(bytes, screen.cx, screen.cy);
    if (fitted.outcome == skin::FittedPicture::kScaled) {
      StoreCustomCopy(fitted.bytes);
      return skin::Skin().SetSkin(ChangeOf(std::move(fitted.bytes)));
    }
  }
  return true;
}

}  // namespace

bool ApplySavedSkin() {
  std::optional<int> match = MatchSavedStyle(SavedStyle);
  if (!match) return true;
  if (kSkinStyles[*match].picture == StylePicture::Custom) return ApplySavedCustomPicture();
  skin::Skin().SetSkin(ChangeOf(kSkinStyles[*match]));
  return true;
}

void DecodeStylePicturesAhead() {
  std::vector<skin::gdiplus::Bytes> pictures;
  for (const SkinStyle& style : kSkinStyles) {
    if (style.picture != StylePicture::Custom)
      pictures.push_back(skin::gdiplus::ResourceBytes(PictureId(style.picture)));
  }
  skin::Skin().DecodeAhead(std::move(pictures));
}

bool ChooseBuiltInStyle(int index) {
  if (index < 0 || index >= kSkinStyleCount || kSkinStyles[index].picture == StylePicture::Custom)
    return true;
  skin::Skin().SetSkin(ChangeOf(kSkinStyles[index]));
  return SaveStyle(kSkinStyles[index].stored);
}

CustomPictureOutcome ChooseCustomPicture(const std::wstring& path) {
  skin::FittedPicture fitted = FitToScreens(ReadPicture(path));
  if (fitted.outcome == skin::FittedPicture::kNotAPicture) return CustomPictureOutcome::kNotAPicture;
  const bool shown = skin::Skin().SetSkin(ChangeOf(fitted.bytes));
  if (!shown) return CustomPictureOutcome::kNotAPicture;  // no memory left to show it: the plain background
  const bool copied = (fitted.outcome == skin::FittedPicture::kUnchanged &&
                       SamePath(path, base::ProgramPath(kCustomPicture))) ||
                      StoreCustomCopy(fitted.bytes);
  return copied && SaveStyle(kSkinStyles[kSkinStyleCount - 1].stored) ? CustomPictureOutcome::kKept
                                                                      : CustomPictureOutcome::kShownOnly;
}

}  // namespace shell
