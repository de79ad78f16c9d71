#include "app/shell/skin_choice.h"

#include <string>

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
constexpr wchar_t kCustomStyle[] = L"自定义";
constexpr int kSkinAccent = 0xFF8800;

struct BuiltInStyle {
  const wchar_t* stored;
  int picture;
};

// In the order the saved value is compared.
constexpr BuiltInStyle kBuiltInStyles[] = {
    {L"蓝色风格", art::kSkinBlue},    {L"绿色风格", art::kSkinGreen}, {L"紫色风格", art::kSkinPurple},
    {L"淡雅风格", art::kSkinElegant}, {L"底图", art::kSkinDefault},
};

std::wstring SavedStyle() {
  const std::string file = platform::ToGbk(soundpad::ProgramPath(kStyleFile));
  return platform::FromGbk(platform::IniRead(file, platform::ToGbk(kStyleSection), kStyleKey));
}

}  // namespace

void ApplySavedSkin() {
  skin::SkinChange change;
  change.accent = kSkinAccent;
  change.mode = skin::kPlaceStretched;
  for (const BuiltInStyle& style : kBuiltInStyles) {
    if (SavedStyle() == style.stored) {
      change.bytes = skin::gdiplus::ResourceBytes(style.picture);
      skin::Skin().SetSkin(change);
      return;
    }
  }
  if (SavedStyle() == kCustomStyle) {
    change.path = soundpad::ProgramPath(kCustomPicture);
    skin::Skin().SetSkin(change);
  }
}

}  // namespace shell
