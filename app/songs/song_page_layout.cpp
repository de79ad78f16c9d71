#include "app/songs/song_page_layout.h"

namespace songs {

void AddSongPageControls(std::vector<form::ControlSpec>& controls, const std::wstring& tab, int page) {
  using form::Kind;
  auto onPage = [&](form::ControlSpec spec) {
    spec.parent = tab;
    spec.page = page;
    controls.push_back(std::move(spec));
  };
  // "选择夹2" is the frame behind the list column; it comes first so it lies beneath the list and buttons.
  onPage({Kind::Tab, kListFrame, 4, 4, 264, 216, L"", L"", 0, {}, WS_CLIPSIBLINGS});
  onPage({Kind::TransparentLabel, kColumnTitle, 8, 8, 256, 24, L"歌曲名                基调     音阶    "});
  onPage({Kind::ListBox, kSongList, 8, 32, 256, 114, L""});
  onPage({Kind::Edit, kSearchBox, 8, 157, 256, 24, L""});
  onPage({Kind::Button, kAddButton, 8, 191, 48, 24, L"添加"});
  onPage({Kind::Button, kDeleteButton, 64, 191, 48, 24, L"删除"});
  onPage({Kind::Button, kSaveButton, 120, 191, 48, 24, L"保存"});
  onPage({Kind::Button, kWebSearchButton, 184, 191, 80, 24, L"远程搜索"});
  onPage({Kind::Tab, kChartTab, 272, 8, 296, 208, L"", L"", 0, {}});
}

}  // namespace songs
