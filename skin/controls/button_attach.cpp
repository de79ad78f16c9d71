// The button family's attach routines: push buttons and picture buttons become owner-drawn, so the parent's
// draw-item message reaches their painters; check boxes and radio buttons keep their style and are painted
// by the family's procedure (button_procs.cpp).
#include <windows.h>

#include <memory>
#include <string>

#include "platform/gdi_helpers.h"
#include "skin/controls/attach.h"
#include "skin/controls/attach_support.h"
#include "skin/controls/canvas.h"
#include "skin/skinned_window.h"

namespace skin::controls {

void AttachPushButtons(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, L"BUTTON", [&](HWND button) {
    const LONG_PTR style = StyleOf(button);
    if ((style & BS_OWNERDRAW) == BS_OWNERDRAW) return;                  // owner-drawn already
    if ((style & 0x2) || (style & 0x9) == 0x9 || (style & 0x4)) return;  // check box, radio, group box
    if (w->registries.buttons.Find(button)) return;
    ButtonRecord record;
    record.control = button;
    record.kind = kPushButton;
    record.caption = platform::WindowText(button);
    record.font = FontWithDefaults(button);
    record.scannedParent = parent;
    record.tooltip = std::make_shared<gdiplus::TooltipControl>();
    const int index = w->registries.buttons.Append(std::move(record));
    w->registries.buttons.At(index).previous = Subclass(button, Registered::Button, *w, number, index);
    // Owner-drawn from now on: the parent's draw-item message reaches the push-button painter. A button
    // that is not shown yet (a hidden window's, a hidden page's) paints its new look when it is shown; asking
    // it now would only cost a call to the window server under Wine.
    SetWindowLongPtrW(button, GWL_STYLE, style | BS_OWNERDRAW);
    if (IsWindowVisible(button)) InvalidateRect(button, nullptr, TRUE);
  });
}

void AttachCheckAndRadioButtons(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, L"BUTTON", [&](HWND button) {
    const LONG_PTR style = StyleOf(button);
    if ((style & BS_OWNERDRAW) == BS_OWNERDRAW) return;
    const bool radio = (style & 0xF) == 0x9;
    const bool check = (style & 0x2) && !(style & 0x4);
    if (!radio && !check) return;
    if (w->registries.buttons.Find(button)) return;
    ButtonRecord record;
    record.control = button;
    record.kind = check ? kCheckBox : kRadioButton;
    record.caption = platform::WindowText(button);
    record.checked = SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    record.scannedParent = parent;
    record.font = ReadControlFont(button);
    record.tooltip = std::make_shared<gdiplus::TooltipControl>();
    const int index = w->registries.buttons.Append(std::move(record));
    w->registries.buttons.At(index).previous = Subclass(button, Registered::Button, *w, number, index);
  });
}

bool AttachPictureButton(HWND button, Bytes normal, Bytes hover, Bytes pressed, Bytes disabled, int value,
                         const std::wstring* text) {
  const int number = FindOwnerWindow(button);
  SkinnedWindow* w = Owner(number);
  if (!w) return false;
  int index = w->registries.buttons.Find(button);
  if (!index) {
    ButtonRecord record;
    record.control = button;
    record.scannedParent = GetParent(button);
    record.tooltip = std::make_shared<gdiplus::TooltipControl>();
    index = w->registries.buttons.Append(std::move(record));
    w->registries.buttons.At(index).previous = Subclass(button, Registered::Button, *w, number, index);
  }
  ButtonRecord& record = w->registries.buttons.At(index);
  record.kind = kPictureButton;
  record.normalImage = std::move(normal);
  record.hoverImage = std::move(hover);
  record.pressedImage = std::move(pressed);
  record.disabledImage = std::move(disabled);
  record.value = value;
  record.caption = platform::WindowText(button);
  record.font = FontWithDefaults(button);
  if (text && !text->empty() && record.tooltip && record.tooltip->Create(GetParent(button))) {
    RECT rc{};
    GetWindowRect(button, &rc);
    MapWindowPoints(nullptr, GetParent(button), reinterpret_cast<POINT*>(&rc), 2);
    record.tooltip->AddTool(1, rc, *text);
  }
  SetWindowLongPtrW(button, GWL_STYLE, StyleOf(button) | BS_OWNERDRAW);
  return true;
}

}  // namespace skin::controls
