/*
 * Describes the main window as plain data and creates nothing itself: MainWindow() builds its form
 * from the returned spec, and other code later finds the controls by the names given here.
 */
#include "app/main_window/main_window_layout.h"

#include "app/songs/song_page_layout.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/texts.h"

namespace main_window {

using form::Kind;
namespace text = soundpad::text;

form::FormSpec MainWindowSpec() {
  form::FormSpec layout;
  layout.caption = text::kMainCaption;
  layout.x = 50;
  layout.y = 50;
  layout.width = 594;
  layout.height = 360;
  // The fades in main_window.cpp call SetLayeredWindowAttributes, which Windows accepts only for a
  // layered window.
  layout.layered = true;
  layout.minimizeBox = true;
  layout.maximizeBox = true;
  auto& c = layout.controls;
  c.push_back({Kind::PictureBox, text::kTabBarHost, 8, 32, 296, 56, L""});
  c.push_back({Kind::Tab, text::kMainTab, 8, 88, 576, 224, L"", L"", 0, {L"1", L"2", L"3", L"4"}});
  for (int slot = 1; slot <= soundpad::kSlotCount; ++slot) c.push_back(soundpad::SlotButtonSpec(slot));
  c.push_back({Kind::Button, text::kStopButton, 248, 328, 96, 24, text::kStopButton});
  // This row ends flush with the tab control: the device list reaches 424 + 160 = 584, the tab 8 +
  // 576 = 584.
  c.push_back({Kind::Slider, text::kVolumeSlider, 8, 328, 160, 24, L""});
  c.push_back({Kind::TransparentLabel, text::kVolumeLabel, 176, 328, 64, 20, text::kVolumeLabelText});
  c.push_back({Kind::TransparentLabel, text::kDeviceLabel, 368, 328, 56, 20, text::kDeviceLabelText});
  c.push_back({Kind::ComboBox, text::kDeviceBox, 424, 328, 160, 20, L""});
  c.push_back({Kind::Canvas, text::kBannerCanvas, 584, 0, 8, 64, L""});
  // The contact buttons step by 96, 88 wide plus a gap of 8, and also end at 584.
  c.push_back({Kind::Button, text::kContactChat, 304, 64, 88, 24, text::kContactChatText});
  c.push_back({Kind::Button, text::kContactWangwang, 400, 64, 88, 24, text::kContactWangwangText});
  c.push_back({Kind::Button, text::kContactShop, 496, 64, 88, 24, text::kContactShopText});
  songs::AddSongPageControls(c, text::kMainTab, 4);
  return layout;
}

}  // namespace main_window
