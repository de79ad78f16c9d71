#pragma once
// The hotkey file "热键.ini": one record per sound slot (0 to 59) and one for the stop button (60), each
// spread over three sections keyed by the record number. The file is read one value at a time and written one
// record at a time through a RecordStore, so the rules below run the same on the real file and on a table in
// memory.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace hotkeys {

inline constexpr int kRecordCount = 61;
inline constexpr int kStopRecord = 60;

// Section names in GBK bytes, as they stand in the file.
inline constexpr std::string_view kListPositionSection = "\xD0\xF2";              // 序
inline constexpr std::string_view kModifierSection = "\xD7\xB4\xCC\xAC\xBC\xFC";  // 状态键
inline constexpr std::string_view kKeyCodeSection = "\xC5\xE4\xD6\xC3";           // 配置
inline constexpr std::wstring_view kHotkeyFileName = L"热键.ini";

// Modifier codes of the program (a sum when several are held): the service translates them to the system's.
inline constexpr int kModifierNone = 0;
inline constexpr int kModifierCtrl = 1;
inline constexpr int kModifierShift = 2;
inline constexpr int kModifierAlt = 4;

// "-1" in "序" and "配置": the record has no key.
inline constexpr int kNoKey = -1;
inline constexpr std::string_view kNoKeyText = "-1";

struct KeyEntry {
  std::string_view text;
  int keyCode;
};

inline constexpr int kKeyListSize = 48;

// The entries of the key list "组合框1", in list order. The digits are the numeric-keypad keys (96 to 105),
// not the main-row digits, and "0" comes last.
inline constexpr std::array<KeyEntry, kKeyListSize> kKeyList = {{
    {"A", 65},   {"B", 66},   {"C", 67},   {"D", 68},    {"E", 69},    {"F", 70},    {"G", 71},   {"H", 72},
    {"I", 73},   {"J", 74},   {"K", 75},   {"L", 76},    {"M", 77},    {"N", 78},    {"O", 79},   {"P", 80},
    {"Q", 81},   {"R", 82},   {"S", 83},   {"T", 84},    {"U", 85},    {"V", 86},    {"W", 87},   {"X", 88},
    {"Y", 89},   {"Z", 90},   {"F1", 112}, {"F2", 113},  {"F3", 114},  {"F4", 115},  {"F5", 116}, {"F6", 117},
    {"F7", 118}, {"F8", 119}, {"F9", 120}, {"F10", 121}, {"F11", 122}, {"F12", 123}, {"1", 97},   {"2", 98},
    {"3", 99},   {"4", 100},  {"5", 101},  {"6", 102},   {"7", 103},   {"8", 104},   {"9", 105},  {"0", 96},
}};

// One value of a record: the section it is kept in and its text.
struct RecordValue {
  std::string_view section;
  std::string value;
};

// Access to the hotkey file. Read returns `defaultValue` for a missing key; the values are GBK bytes (in
// practice ASCII digits). Write stores values of one record as one change: all of them, or none when the file
// cannot be written, so a record is never left half old and half new.
class RecordStore {
 public:
  virtual ~RecordStore() = default;
  virtual std::string Read(std::string_view section, int record, std::string_view defaultValue = {}) = 0;
  virtual bool Write(int record, std::span<const RecordValue> values) = 0;
};

// Text to number the way the settings files have always been read: leading blanks skipped, an optional sign,
// then the leading digits; anything else ends the number, no digits give 0. Values beyond int saturate.
int TextToNumber(std::string_view text);

// The record number a window tag names: exactly "0" to "60" (no sign, blanks or leading zeros), else -1.
int RecordFromTag(std::string_view tag);

// The radio button of the hotkey window: which one is checked, and the working modifier it stands for.
enum class ModifierButton { kNone, kCtrl, kShift, kAlt };

std::string_view ModifierText(ModifierButton button);  // "0", "1", "2" or "4"

// What opening the hotkey window for a record shows.
struct OpenedRecord {
  ModifierButton checkedButton;  // "CTRL" for 1, "SHIFT" for 2, "AIL" for 4, "无" for anything else
  std::string workingModifier;   // the text of the checked button's code
  int listPosition;              // 0 to 47, or kNoKey for no selection
};

OpenedRecord OpenRecord(RecordStore& store, int record);

// The key code of a list position, kNoKey for kNoKey or any position outside the list.
int KeyCodeAt(int listPosition);

// The duplicate rule of confirm: some record 0..60 (the edited one included) holds exactly the texts
// `modifierText` in "状态键" and `positionText` in "序". A position of "-1" is never a duplicate.
bool IsTakenCombination(RecordStore& store, std::string_view modifierText, std::string_view positionText);

// Writes record `record` as confirm does: "序" = the position, "状态键" = `modifierText`, "配置" = the key
// code (both "-1" when no key is chosen), all three or none. No duplicate check. False when not written.
bool WriteRecord(RecordStore& store, int record, int listPosition, std::string_view modifierText);

// A record as it is registered: missing or empty values give 0.
struct RecordBinding {
  int modifiers;
  int keyCode;
};

RecordBinding ReadBinding(RecordStore& store, int record);

}  // namespace hotkeys
