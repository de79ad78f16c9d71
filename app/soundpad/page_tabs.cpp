/*
 * Fills the drawn tab bar from a fixed table and links it to the main window's page control. The
 * rows of kPageTabs are added in order, so a row's place decides which page its tab opens.
 */
#include "app/soundpad/page_tabs.h"

#include "app/soundpad/texts.h"
#include "resources/art_ids.h"
#include "skin/gdiplus/picture.h"
#include "skin/tab_bar.h"

namespace soundpad {
namespace {

constexpr int kTabWidth = 65;
constexpr int kTabHeight = 50;
constexpr skin::Colour kTabTextColour = 0xFFFFFF;
constexpr skin::Colour kTabHaloColour = 0xFF8800;

struct PageTab {
  const wchar_t* caption;
  int picture;
};

constexpr PageTab kPageTabs[] = {
    {L"常用音效", art::kTabCommon},
    {L"主持音效", art::kTabHost},
    {L"自定音效", art::kTabCustom},
    {L"基调查询", art::kTabSongKey},
};

}  // namespace

void BuildPageTabs(form::Form& main) {
  skin::TabBar& bar = skin::TheTabBar();
  bar.Create(main.Control(text::kTabBarHost), kTabWidth, kTabHeight, /*textColor=*/0, /*backColor=*/0,
             /*exclusive=*/true);
  // True for the first pass only, so exactly one tab starts selected.
  bool first = true;
  for (const PageTab& tab : kPageTabs) {
    skin::TabPageOptions options;
    options.selected = first;
    first = false;
    bar.AddPage(skin::gdiplus::ResourceBytes(tab.picture), tab.caption, 0, L"", options);
  }
  skin::TabTextStyle style;
  style.font = L"宋体";
  style.haloTextColor = kTabTextColour;
  style.haloColor = kTabHaloColour;
  style.halo = true;
  bar.SetTextStyle(style);
  bar.SetTextFollowsBackground();
  // Tab 1 selects page 0 and tab 4 page 3. The handler holds main by reference, so the form must
  // outlive it.
  bar.SetPageChangedHandler([&main](int tab) { main.SelectPage(text::kMainTab, tab - 1); });
}

}  // namespace soundpad
