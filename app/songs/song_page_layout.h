#pragma once
#include <string>
#include <vector>

#include "platform/form.h"

namespace songs {

// Control names of the song page.
namespace name {
inline constexpr wchar_t kSongList[] = L"列表框1";
inline constexpr wchar_t kSearchBox[] = L"编辑框1";
inline constexpr wchar_t kAddButton[] = L"按钮71";
inline constexpr wchar_t kDeleteButton[] = L"按钮72";
inline constexpr wchar_t kSaveButton[] = L"按钮73";
inline constexpr wchar_t kWebSearchButton[] = L"按钮74";
inline constexpr wchar_t kColumnTitle[] = L"透明标签3";
inline constexpr wchar_t kListFrame[] = L"选择夹2";
inline constexpr wchar_t kChartTab[] = L"选择夹3";
inline constexpr wchar_t kKeyChart[] = L"高级表格1";
}  // namespace name

// The song page's controls, on page `page` of the tab control `tab`.
void AddSongPageControls(std::vector<form::ControlSpec>& controls, const std::wstring& tab, int page);

}  // namespace songs
