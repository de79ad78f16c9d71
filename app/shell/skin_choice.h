#pragma once
// The look the host chose: the five built-in styles and a picture of their own, kept in "pf.ini".

namespace shell {

// At start: gives the skin the style saved in "pf.ini" (section "配置", key "1"); any other value, or none,
// leaves the skin's built-in look.
void ApplySavedSkin();

}  // namespace shell
