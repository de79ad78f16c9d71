#include "app/soundpad/slot_buttons.h"

#include "app/soundpad/texts.h"

namespace soundpad {

std::wstring SlotButtonName(int slot) { return text::kSlotButtonPrefix + std::to_wstring(slot); }

// Slots 1-20, 21-40 and 41-60 fill pages 1, 2 and 3 of "选择夹1" with the same grid of five columns and
// four rows of 96 x 32 buttons, 112 pixels apart across and 48 down.
form::ControlSpec SlotButtonSpec(int slot) {
  int k = (slot - 1) % 20;
  int row = k / 5, column = k % 5;
  form::ControlSpec layout{
      form::Kind::Button,      SlotButtonName(slot), 16 + 112 * column, 24 + 48 * row, 96, 32,
      text::kSlotButtonCaption};
  layout.parent = text::kMainTab;
  layout.page = (slot - 1) / 20 + 1;
  return layout;
}

}  // namespace soundpad
