/*
 * Appends one control spec after another to the caller's vector, all stamped with the same tab and
 * page; song_page.cpp later finds the list, search box, buttons and chart tab by the names given
 * here.
 */
#include "app/songs/song_page_layout.h"

#include "app/songs/song_texts.h"

namespace songs {

void AddSongPageControls(std::vector<form::ControlSpec>& controls, const std::wstring& tab, int page) {
  using form::Kind;
  auto onPage = [&](form::ControlSpec layout) {
    layout.parent = tab;
    layout.page = page;
    controls.push_back(std::move(layout));
  };
  // "选择夹2" is the frame behind the list column; it comes first so it lies beneath the list and buttons.
  onPage({Kind::Tab, name::kListFrame, 4, 4, 264, 216, L"", L"", 0, {}, WS_CLIPSIBLINGS});
  onPage({Kind::TransparentLabel, name::kColumnTitle, 8, 8, 256, 24, songs::kColumnTitle});
  onPage({Kind::ListBox, name::kSongList, 8, 32, 256, 114, L""});
  onPage({Kind::Edit, name::kSearchBox, 8, 157, 256, 24, L""});
  onPage({Kind::Button, name::kAddButton, 8, 191, 48, 24, songs::kAddButton});
  onPage({Kind::Button, name::kDeleteButton, 64, 191, 48, 24, songs::kDeleteButton});
  onPage({Kind::Button, name::kSaveButton, 120, 191, 48, 24, songs::kSaveButton});
  // Ends at 184 + 80 = 264, flush with the list and search box (8 + 256).
  onPage({Kind::Button, name::kWebSearchButton, 184, 191, 80, 24, songs::kWebSearchButton});
  // Same size as the grid SetUpKeyChart creates at 0, 0 inside it, so resize both together.
  onPage({Kind::Tab, name::kChartTab, 272, 8, 296, 208, L"", L"", 0, {}});
}

}  // namespace songs
