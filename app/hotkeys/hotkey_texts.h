/*
 * Wide-string constants for the hotkey window's caption, controls and duplicate message; the
 * modifier texts and the plus sign also build the wording of a combination, so a change to one
 * shows in both places.
 */
#pragma once
// Texts of the hotkey window, as the user sees them.
#include <string_view>

namespace hotkeys {

inline constexpr std::wstring_view kWindowCaption = L"选择快捷键组合（无=不需组合）";
inline constexpr std::wstring_view kShiftButtonText = L"SHIFT";
inline constexpr std::wstring_view kCtrlButtonText = L"CTRL";
inline constexpr std::wstring_view kAltButtonText = L"AIL";
inline constexpr std::wstring_view kNoModifierButtonText = L"无";
inline constexpr std::wstring_view kPlusLabelText = L"+";
inline constexpr std::wstring_view kCancelButtonText = L"取消";
inline constexpr std::wstring_view kConfirmButtonText = L"确认";
inline constexpr std::wstring_view kTakenMessage = L"已存在相同热键";

}  // namespace hotkeys
