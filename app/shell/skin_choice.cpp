#include "app/shell/skin_choice.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/shell/skin_styles.h"
#include "app/soundpad/program_folder.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"
#include "resources/art_ids.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace shell {
namespace {

constexpr wchar_t kStyleFile[] = L"\\data\\pf.ini";
constexpr wchar_t kStyleSection[] = L"配置";
constexpr char kStyleKey[] = "1";
constexpr wchar_t kCustomPicture[] = L"\\data\\zdpf\\皮肤.jpg";
constexpr int kSkinAccent = 0xFF8800;

std::string StyleFile() { return platform::ToGbk(soundpad::ProgramPath(kStyleFile)); }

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
    case StylePicture::Custom:
      break;
  }
  return 0;
}

// Every choice passes the same accent and stretches the picture over each window.
skin::SkinChange ChangeOf(const SkinStyle& style) {
  skin::SkinChange change;
  change.accent = kSkinAccent;
  change.mode = skin::kPlaceStretched;
  if (style.picture == StylePicture::Custom) {
    change.path = soundpad::ProgramPath(kCustomPicture);
  } else {
    change.bytes = skin::gdiplus::ResourceBytes(PictureId(style.picture));
  }
  return change;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  wchar_t fullA[MAX_PATH * 2]{}, fullB[MAX_PATH * 2]{};
  if (!GetFullPathNameW(a.c_str(), MAX_PATH * 2, fullA, nullptr)) return false;
  if (!GetFullPathNameW(b.c_str(), MAX_PATH * 2, fullB, nullptr)) return false;
  return CompareStringOrdinal(fullA, -1, fullB, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

void ApplySavedSkin() {
  std::optional<int> match = MatchSavedStyle(SavedStyle);
  if (!match) return;
  skin::Skin().SetSkin(ChangeOf(kSkinStyles[*match]));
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

bool ChooseCustomPicture(const std::wstring& path) {
  skin::SkinChange change;
  change.accent = kSkinAccent;
  change.mode = skin::kPlaceStretched;
  change.path = path;
  skin::Skin().SetSkin(change);
  const std::wstring copy = soundpad::ProgramPath(kCustomPicture);
  const bool copied = SamePath(path, copy) || CopyFileW(path.c_str(), copy.c_str(), FALSE) != 0;
  return copied && SaveStyle(kSkinStyles[kSkinStyleCount - 1].stored);
}

}  // namespace shell
