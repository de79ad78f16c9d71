#pragma once
// The five built-in looks and the custom picture, as the skin menu shows them and "pf.ini" stores them.
// Portable (no Windows header): the table and the start-up matching rule are tested natively.
#include <functional>
#include <optional>
#include <string>

namespace shell {

enum class StylePicture { Default, Elegant, Blue, Green, Purple, Custom };

struct SkinStyle {
  const wchar_t* menuText;  // the item of the skin menu "换皮肤"
  const wchar_t* stored;    // the value of key "1" of section "配置" in "pf.ini"
  StylePicture picture;
};

// In the order of the menu.
inline constexpr SkinStyle kSkinStyles[] = {
    {L"默认风格", L"底图", StylePicture::Default},    {L"淡雅风格", L"淡雅风格", StylePicture::Elegant},
    {L"蓝色风格", L"蓝色风格", StylePicture::Blue},   {L"绿色风格", L"绿色风格", StylePicture::Green},
    {L"紫色风格", L"紫色风格", StylePicture::Purple}, {L"自定皮肤", L"自定义", StylePicture::Custom},
};
inline constexpr int kSkinStyleCount = static_cast<int>(sizeof(kSkinStyles) / sizeof(kSkinStyles[0]));

// The style a saved value names, compared in the start-up order "蓝色风格", "绿色风格", "紫色风格",
// "淡雅风格", "底图", "自定义" with a fresh `readSaved()` for each comparison; nullopt for any other value
// (the menu text "默认风格" among them). The result is an index into kSkinStyles.
std::optional<int> MatchSavedStyle(const std::function<std::wstring()>& readSaved);

}  // namespace shell
