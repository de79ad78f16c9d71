/*
 * Converts between the texts in the hotkey file and the numbers used for display and registration.
 * Opening a record reads its modifier and list position, while registering it reads its modifier
 * and key code, so a write stores the key both ways and derives the code from the position.
 * Nothing is cached here: each call goes to the store it is given.
 */
#include "app/hotkeys/hotkey_records.h"

#include <climits>

namespace hotkeys {

int TextToNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Accumulated in 64 bits and clamped, so a corrupt file with a very long number gives a limit, not
  // overflow.
  long long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    // The limit is INT_MAX + 1 so that "-2147483648" still comes out exactly; without a minus sign
    // the same value is cut to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int RecordFromTag(std::string_view tag) {
  if (tag.empty() || tag.size() > 2) return -1;
  // "07" is refused while "0" passes, so each record has one spelling. "61" to "99" get through
  // the loop and fail the range check at the end.
  if (tag.size() == 2 && tag[0] == '0') return -1;
  int record = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return -1;
    record = record * 10 + (c - '0');
  }
  return record < kRecordCount ? record : -1;
}

std::string_view ModifierText(ModifierButton button) {
  switch (button) {
    case ModifierButton::kCtrl:
      return "1";
    case ModifierButton::kShift:
      return "2";
    case ModifierButton::kAlt:
      return "4";
    case ModifierButton::kNone:
      break;
  }
  return "0";
}

namespace {

ModifierButton ButtonForCode(int code) {
  switch (code) {
    case kModifierCtrl:
      return ModifierButton::kCtrl;
    case kModifierShift:
      return ModifierButton::kShift;
    case kModifierAlt:
      return ModifierButton::kAlt;
    default:
      // Combinations written by hand (3, 5, ...) cannot be shown with one radio button.
      return ModifierButton::kNone;
  }
}

bool IsListPosition(int position) { return position >= 0 && position < kKeyListSize; }

}  // namespace

OpenedRecord OpenRecord(RecordStore& store, int record) {
  OpenedRecord opened;
  // A stored sum such as 3 opens as kNone with the working text "0", so a confirm that succeeds
  // without a new button choice replaces the 3 with 0.
  opened.checkedButton = ButtonForCode(TextToNumber(store.Read(kModifierSection, record)));
  opened.workingModifier = std::string(ModifierText(opened.checkedButton));
  // A position the list does not have leaves it without a selection, as selecting it in the list would.
  int position = TextToNumber(store.Read(kListPositionSection, record, kNoKeyText));
  opened.listPosition = IsListPosition(position) ? position : kNoKey;
  return opened;
}

int KeyCodeAt(int listPosition) {
  return IsListPosition(listPosition) ? kKeyList[static_cast<std::size_t>(listPosition)].keyCode : kNoKey;
}

bool IsTakenCombination(RecordStore& store, std::string_view modifierText, std::string_view positionText) {
  if (positionText == kNoKeyText) return false;
  for (int record = 0; record < kRecordCount; ++record) {
    // Texts are compared, not numbers: a stored "01" does not clash with "1".
    if (store.Read(kModifierSection, record) == modifierText &&
        store.Read(kListPositionSection, record) == positionText) {
      return true;
    }
  }
  return false;
}

bool WriteRecord(RecordStore& store, int record, int listPosition, std::string_view modifierText) {
  // Normalised before both values are built, so position and key code agree: 26 is stored with
  // code 112, 48 becomes -1 with code -1.
  int position = IsListPosition(listPosition) ? listPosition : kNoKey;
  const std::array<RecordValue, 3> values = {{
      {kListPositionSection, std::to_string(position)},
      {kModifierSection, std::string(modifierText)},
      {kKeyCodeSection, std::to_string(KeyCodeAt(position))},
  }};
  return store.Write(record, values);
}

RecordBinding ReadBinding(RecordStore& store, int record) {
  return {TextToNumber(store.Read(kModifierSection, record)),
          TextToNumber(store.Read(kKeyCodeSection, record))};
}

}  // namespace hotkeys
