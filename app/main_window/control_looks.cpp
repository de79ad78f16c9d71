/*
 * Dresses the main window's controls by looking each one up by name and giving its handle to the
 * shared skin object, so the controls must exist before these functions run. The start-up handler
 * in main_window.cpp attaches the window's skin first, then calls for the tab pages, the picture
 * buttons and the fixed colours. The slot captions come last, on a detached worker that receives
 * only window handles.
 */
#include "app/main_window/control_looks.h"

#include <thread>
#include <vector>

#include "app/songs/song_page_layout.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/texts.h"
#include "resources/art_ids.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace main_window {

namespace text = soundpad::text;
namespace {

constexpr skin::Colour kSlotCaptionColour = 0xFF8800;  // blue 255, green 136, red 0
// Red sits in the lowest byte, as in a Windows COLORREF, so 0x0000FF is pure red and 0xFF0000 pure
// blue.
constexpr skin::Colour kRedCaption = 0x0000FF;
constexpr skin::Colour kBlueText = 0xFF0000;
constexpr int kTabPageAlpha = 20;
// The pictures sit beside the captions.
constexpr int kPictureBesideCaption = 1;

}  // namespace

void SkinTabPages(form::Form& main) {
  // GetSysColor returns the same byte order, so the cast needs no swapping of red and blue.
  const skin::Colour back = static_cast<skin::Colour>(GetSysColor(COLOR_BTNFACE));
  for (const wchar_t* name : {songs::name::kChartTab, text::kMainTab, songs::name::kListFrame}) {
    if (HWND tab = main.Control(name)) {
      skin::Skin().SkinContainer(tab, /*painted=*/true, back, kTabPageAlpha, /*border=*/true);
    }
  }
}

void SkinPictureButtons(form::Form& main) {
  struct PictureButton {
    const wchar_t* name;
    int picture;
  };
  const PictureButton buttons[] = {{text::kContactChat, art::kButtonOnlineContact},
                                   {text::kContactWangwang, art::kButtonWangwang},
                                   {text::kContactShop, art::kButtonShop},
                                   {songs::name::kWebSearchButton, art::kButtonRemoteSearch}};
  for (const PictureButton& button : buttons) {
    if (HWND hwnd = main.Control(button.name)) {
      skin::Skin().SkinImageButton(hwnd, skin::gdiplus::ResourceBytes(button.picture), kPictureBesideCaption);
    }
  }
}

void SetFixedTextColours(form::Form& main) {
  skin::SkinObject& skin = skin::Skin();
  skin.SetControlTextColor(main.Control(text::kStopButton), kRedCaption);
  skin.SetControlTextColor(main.Control(songs::name::kSearchBox), kBlueText);
  for (const wchar_t* name : {songs::name::kAddButton, songs::name::kDeleteButton, songs::name::kSaveButton,
                              songs::name::kWebSearchButton, songs::name::kSongList}) {
    skin.SetControlTextColor(main.Control(name), kRedCaption);
  }
}

void StartButtonColourThread(form::Form& main) {
  // The handles are collected on the calling thread and moved into the lambda: the worker never
  // touches the form, and its list outlives this function.
  std::vector<HWND> buttons;
  for (int slot = 1; slot <= soundpad::kSlotCount; ++slot)
    buttons.push_back(main.Control(soundpad::SlotButtonName(slot)));
  // The thread only sets a window property and asks for a repaint; both are plain window calls, and the
  // repaint itself runs on the GUI thread.
  std::thread([buttons = std::move(buttons)] {
    for (HWND button : buttons) {
      // A slot whose button was not found left a null handle.
      if (!button) continue;
      skin::Skin().SetControlTextColor(button, kSlotCaptionColour);
      // Follows the colour, since a repaint asked for earlier could still draw the old one.
      InvalidateRect(button, nullptr, FALSE);
    }
  }).detach();
}

}  // namespace main_window
