#pragma once
// The look the host chose: the five built-in styles and a picture of their own, kept in "pf.ini".
#include <string>

namespace shell {

// What the host is told when a picture cannot be the skin.
inline constexpr wchar_t kPictureRefusedCaption[] = L"换皮肤";
inline constexpr wchar_t kPictureRefused[] = L"这个文件不能用作皮肤：它不是图片，或者图片太大，无法打开。";
inline constexpr wchar_t kSavedPictureLost[] =
    L"自定皮肤的图片（data\\zdpf\\皮肤.jpg）无法打开，现在使用纯色背景。请重新选择一张图片。";

// At start: gives the skin the style saved in "pf.ini" (section "配置", key "1"); any other value, or none,
// leaves the skin's built-in look. The custom picture is read from "data\zdpf\皮肤.jpg" and handed over as
// bytes, as the built-in ones are (its copy there is no larger than the screens, see ChooseCustomPicture);
// a copy an earlier version kept at full size is made to fit now, once. Returns false when the saved
// style is the custom picture and it cannot be had: the windows then show the plain background, and the
// caller tells the host (kSavedPictureLost) once the window is shown.
bool ApplySavedSkin();

// Decodes the built-in styles' pictures on a worker while the skin menu is open, so that the style chosen
// finds its picture decoded (see SkinObject::DecodeAhead).
void DecodeStylePicturesAhead();

// A built-in style of the skin menu (an index into kSkinStyles, not the custom picture): the skin takes its
// picture, the banner and the tab bar repaint, and "pf.ini" keeps the style. Returns false when "pf.ini"
// could not be written: the look holds for this run only.
bool ChooseBuiltInStyle(int index);

enum class CustomPictureOutcome {
  kKept,         // shown, stored in "data\zdpf\皮肤.jpg" and named in "pf.ini"
  kShownOnly,    // shown for this run; the copy or "pf.ini" could not be written
  kNotAPicture,  // not a picture that can be had (kPictureRefused): nothing changed
};

// The user's own picture. A picture larger than the largest screen is scaled down to fit it, keeping its
// aspect (a JPEG, or a PNG when it has transparency), once, here; a smaller one is kept byte for byte. That
// copy goes to "data\zdpf\皮肤.jpg" (the folder "zdpf" is made when it is missing) and is what the skin
// shows now and at the next start. Only when the copy is there does "pf.ini" name the custom style;
// otherwise the stored style stays as it was, so that the next start does not look for a picture that is
// not there.
CustomPictureOutcome ChooseCustomPicture(const std::wstring& path);

}  // namespace shell
