#pragma once
// How the main window's controls look beyond the skin's defaults: the picture buttons and the text colours.
#include "platform/form.h"

namespace main_window {

// The tab controls hold the sound buttons and the song page: registered as tinted containers, their controls
// are skinned like the window's own ("选择夹3", "选择夹1", "选择夹2", in this order). Registering a container
// twice changes nothing.
void SkinTabPages(form::Form& main);
// The three contact buttons and "远程搜索" are painted from their own pictures, beside their captions.
void SkinPictureButtons(form::Form& main);
// Red captions on "停止播放" and the song page's buttons and list, blue text in the search box.
void SetFixedTextColours(form::Form& main);
// Colours the sixty sound buttons' captions on a worker thread, slot by slot, and repaints each.
void StartButtonColourThread(form::Form& main);

}  // namespace main_window
