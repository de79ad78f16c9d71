#pragma once
// The look the host chose: the five built-in styles and a picture of their own, kept in "pf.ini".
#include <string>

namespace shell {

// At start: gives the skin the style saved in "pf.ini" (section "配置", key "1"); any other value, or none,
// leaves the skin's built-in look.
void ApplySavedSkin();

// Decodes the built-in styles' pictures on a worker while the skin menu is open, so that the style chosen
// finds its picture decoded (see SkinObject::DecodeAhead).
void DecodeStylePicturesAhead();

// A built-in style of the skin menu (an index into kSkinStyles, not the custom picture): the skin takes its
// picture, the banner and the tab bar repaint, and "pf.ini" keeps the style. Returns false when "pf.ini"
// could not be written: the look holds for this run only.
bool ChooseBuiltInStyle(int index);

// The user's own picture: the skin takes it at once, and a copy goes to "data\zdpf\皮肤.jpg". Only when the
// copy is there does "pf.ini" name the custom style; otherwise the stored style stays as it was, so that
// the next start does not look for a picture that is not there. Returns whether the choice is kept for the
// next start: the copy made and "pf.ini" written.
bool ChooseCustomPicture(const std::wstring& path);

}  // namespace shell
