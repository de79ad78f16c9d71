/*
 * Checks how hotkey records are read from storage, turned into a modifier and a key code,
 * registered with a service, changed by a confirm and dispatched. The functions under test take
 * their storage and their register and unregister calls as arguments, so most tests pass an
 * in-memory table and a fake service, then inspect what those recorded. The usual order is to fill
 * the table, call RegisterAll to obtain one id per record, and hand that id array on to the
 * confirm or lookup calls. One test works on a real file in a temporary folder instead, comparing
 * two ways of reading it.
 */
#include "app/hotkeys/hotkey_confirm.h"
#include "app/hotkeys/hotkey_dispatch.h"
#include "app/hotkeys/hotkey_records.h"
#include "app/hotkeys/ini_record_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using hotkeys::ConfirmOutcome;
using hotkeys::ModifierButton;

// The hotkey file as a table; a key that was never written is missing, as in an INI file.
class MemoryStore : public hotkeys::RecordStore {
 public:
  // The default is returned only when the key is absent. A key stored with empty text comes back
  // empty, and the opening test depends on that difference: an empty list position reads as 0, a
  // missing one as -1.
  std::string Read(std::string_view section, int record, std::string_view defaultValue = {}) override {
    auto found = values.find({std::string(section), record});
    return found == values.end() ? std::string(defaultValue) : found->second;
  }
  // Like the file: a record is stored whole, or, with `failWrites`, not at all.
  bool Write(int record, std::span<const hotkeys::RecordValue> changes) override {
    // Refusing before the loop leaves both the table and the counter untouched, so a test can
    // compare whole tables to show that nothing changed.
    if (failWrites) return false;
    for (const auto& change : changes) values[{std::string(change.section), record}] = change.value;
    // Counts calls, not values: storing three sections of one record in one call adds 1.
    ++writes;
    return true;
  }
  // Prepares the table directly, past Write, so it neither raises the counter nor obeys
  // failWrites. A null argument leaves that key as it was, which in a fresh store means missing.
  void Set(int record, const char* position, const char* modifier, const char* keyCode) {
    if (position) values[{std::string(hotkeys::kListPositionSection), record}] = position;
    if (modifier) values[{std::string(hotkeys::kModifierSection), record}] = modifier;
    if (keyCode) values[{std::string(hotkeys::kKeyCodeSection), record}] = keyCode;
  }
  // The marker text lets an expectation tell a key that was not written from one written as empty
  // or "0".
  std::string Get(std::string_view section, int record) { return Read(section, record, "<missing>"); }

  std::map<std::pair<std::string, int>, std::string> values;
  int writes = 0;
  bool failWrites = false;
};

// Behaves like the system: refuses key codes that are no key and combinations already held.
class FakeService {
 public:
  // Every attempt is logged, refused ones too, so tests can check what was asked for and not just
  // what was granted. A refusal returns 0 and leaves lastId at 0.
  int Register(int modifiers, int keyCode) {
    calls.push_back({modifiers, keyCode});
    lastId = 0;
    if (keyCode <= 0 || held.count({modifiers, keyCode})) return 0;
    // Ids count upwards and are not reused, so registering again yields a different id even for a
    // combination that was just freed.
    held[{modifiers, keyCode}] = lastId = nextId++;
    return lastId;
  }
  // The id is logged before the search, so a call with 0 or an unknown id is still visible to the
  // test although it releases nothing. The map is keyed by combination, hence the scan by value;
  // it returns right after the erase because the iterator is then invalid.
  void Unregister(int id) {
    unregistered.push_back(id);
    for (auto it = held.begin(); it != held.end(); ++it) {
      if (it->second == id) {
        held.erase(it);
        return;
      }
    }
  }
  // The returned function captures this object by pointer, so the service must outlive every copy
  // of it.
  hotkeys::RegisterFunction RegisterFn() {
    return [this](int m, int k) { return Register(m, k); };
  }
  hotkeys::UnregisterFunction UnregisterFn() {
    return [this](int id) { Unregister(id); };
  }

  std::map<std::pair<int, int>, int> held;
  std::vector<std::pair<int, int>> calls;
  std::vector<int> unregistered;
  int nextId = 100;
  int lastId = 0;
};

// Pins the table's layout, because saved list positions index into it: 0 to 25 are letters, 26 to
// 37 F1 to F12, 38 to 46 keypad 1 to 9, and 47 keypad 0. Reordering entries would change the
// meaning of positions already stored.
TEST(HotkeyRecords, KeyListHoldsLettersFunctionKeysAndKeypadDigits) {
  ASSERT_EQ(hotkeys::kKeyList.size(), 48u);
  std::set<int> codes;
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(hotkeys::kKeyList[i].text, std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(hotkeys::kKeyList[i].keyCode, 'A' + i);
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(hotkeys::kKeyList[26 + i].text, "F" + std::to_string(i + 1));
    EXPECT_EQ(hotkeys::kKeyList[26 + i].keyCode, 112 + i);
  }
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(hotkeys::kKeyList[38 + i].text, std::to_string(i + 1));
    EXPECT_EQ(hotkeys::kKeyList[38 + i].keyCode, 97 + i);  // keypad, not the main-row 49..57
  }
  EXPECT_EQ(hotkeys::kKeyList[47].text, "0");
  EXPECT_EQ(hotkeys::kKeyList[47].keyCode, 96);
  // The set drops repeats, so a size of 48 shows that no two entries share a key code.
  for (const auto& entry : hotkeys::kKeyList) codes.insert(entry.keyCode);
  EXPECT_EQ(codes.size(), 48u);
  // Positions just outside either end give -1, the same value that a confirm without a selected
  // key stores.
  EXPECT_EQ(hotkeys::KeyCodeAt(-1), -1);
  EXPECT_EQ(hotkeys::KeyCodeAt(48), -1);
}

// Leading blanks and one sign are accepted, then digits up to the first other character; text
// without digits there gives 0. " - 3" is 0 because a blank follows the sign, and values too large
// for int stop at its limits.
TEST(HotkeyRecords, TextToNumberReadsLeadingDigits) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"0", 0},
      {"4", 4},
      {"-1", -1},
      {"  12", 12},
      {"\t+7", 7},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {" - 3", 0},
      {"3 4", 3},
      {"1.9", 1},
      {"\xD7\xB4", 0},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(hotkeys::TextToNumber(text), value) << text;
}

// Stricter than TextToNumber: the tag must be exactly the decimal form of 0 to 60. "05", " 5" and
// "+5" would all convert to 5 as numbers, yet they name no record here.
TEST(HotkeyRecords, RecordFromTagAcceptsOnlyPlainRecordNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0},   {"7", 7},   {"59", 59}, {"60", 60}, {"61", -1}, {"", -1},
      {"-1", -1}, {"05", -1}, {" 5", -1}, {"5 ", -1}, {"+5", -1}, {"100", -1},
  };
  for (const auto& [tag, record] : cases) EXPECT_EQ(hotkeys::RecordFromTag(tag), record) << tag;
}

// Only 1, 2 and 4 select a modifier button; other values fall back to none with the working text
// "0". The working text is normalised, so " 1" becomes "1". A list position outside 0 to 47
// becomes -1, meaning no selection.
TEST(HotkeyRecords, OpeningShowsTheSavedModifierAndKey) {
  struct Case {
    const char* modifier;  // nullptr: missing
    const char* position;
    ModifierButton button;
    const char* working;
    int listPosition;
  } cases[] = {
      {"1", "30", ModifierButton::kCtrl, "1", 30},
      {"2", "0", ModifierButton::kShift, "2", 0},
      {"4", "47", ModifierButton::kAlt, "4", 47},
      {"0", "5", ModifierButton::kNone, "0", 5},
      {"3", "5", ModifierButton::kNone, "0", 5},
      {"", "5", ModifierButton::kNone, "0", 5},
      {nullptr, nullptr, ModifierButton::kNone, "0", -1},
      {" 1", "-1", ModifierButton::kCtrl, "1", -1},
      {"7", "48", ModifierButton::kNone, "0", -1},
      {"1", "", ModifierButton::kCtrl, "1", 0},  // present but empty counts as 0
      {"-4", "-7", ModifierButton::kNone, "0", -1},
  };
  for (const auto& c : cases) {
    MemoryStore store;
    store.Set(9, c.position, c.modifier, nullptr);
    hotkeys::OpenedRecord opened = hotkeys::OpenRecord(store, 9);
    EXPECT_EQ(opened.checkedButton, c.button) << (c.modifier ? c.modifier : "missing");
    EXPECT_EQ(opened.workingModifier, c.working);
    EXPECT_EQ(opened.listPosition, c.listPosition);
    // Opening must not repair the stored values, even when it shows something different from them;
    // only a confirm writes.
    EXPECT_EQ(store.writes, 0);
  }
}

TEST(HotkeyRecords, ModifierTextOfEachButton) {
  EXPECT_EQ(hotkeys::ModifierText(ModifierButton::kNone), "0");
  EXPECT_EQ(hotkeys::ModifierText(ModifierButton::kCtrl), "1");
  EXPECT_EQ(hotkeys::ModifierText(ModifierButton::kShift), "2");
  EXPECT_EQ(hotkeys::ModifierText(ModifierButton::kAlt), "4");
}

TEST(HotkeyRecords, BindingOfMissingFileIsNoModifierAndNoKey) {
  MemoryStore store;
  FakeService service;
  hotkeys::HotkeyIds ids = hotkeys::RegisterAll(store, service.RegisterFn());
  // Records 0 to 60 are each offered to the service, even those without a key. The missing values
  // arrive as 0 and 0, and the service does the refusing.
  ASSERT_EQ(service.calls.size(), 61u);
  for (const auto& call : service.calls) EXPECT_EQ(call, std::make_pair(0, 0));
  for (int id : ids) EXPECT_EQ(id, 0);
  EXPECT_EQ(store.writes, 0);
}

// Registration runs in ascending record order, so record 3 gets Ctrl+A before record 8 asks for it
// and is refused. Unreadable text, as in record 21, becomes 0 and 0 and is refused as well.
TEST(HotkeyRecords, RegisterAllGivesASharedCombinationToTheLowerRecord) {
  MemoryStore store;
  store.Set(3, "0", "1", "65");
  store.Set(8, "0", "1", "65");  // the same Ctrl+A, written by hand
  store.Set(60, "18", "1", "83");
  store.Set(20, "-1", "0", "-1");
  store.Set(21, nullptr, "x", "abc");
  FakeService service;
  hotkeys::RecordBindings registered{};
  hotkeys::HotkeyIds ids = hotkeys::RegisterAll(store, service.RegisterFn(), &registered);
  // There is one call per record and in record order, so the call index equals the record number.
  // The reported bindings must match those calls even where the id came back 0.
  for (std::size_t record = 0; record < registered.size(); ++record) {
    EXPECT_EQ(std::make_pair(registered[record].modifiers, registered[record].keyCode),
              service.calls[record]);
  }
  EXPECT_NE(ids[3], 0);
  EXPECT_EQ(ids[8], 0);
  EXPECT_NE(ids[60], 0);
  EXPECT_EQ(ids[20], 0);
  EXPECT_EQ(ids[21], 0);
  EXPECT_EQ(service.calls[3], std::make_pair(1, 65));
  EXPECT_EQ(service.calls[20], std::make_pair(0, -1));
  EXPECT_EQ(service.calls[60], std::make_pair(1, 83));
}

// A refused record names the record of the program that holds its combination; one refused by another
// program, or granted, or without a key, names none.
TEST(HotkeyRecords, TheRecordHoldingARefusedCombination) {
  MemoryStore store;
  store.Set(3, "0", "1", "65");    // Ctrl+A
  store.Set(8, "0", "1", "65");    // Ctrl+A again, by hand: refused, record 3 holds it
  store.Set(9, "0", "1", "65");    // and once more
  store.Set(10, "0", "0", "65");   // A alone: another combination, granted
  store.Set(12, "0", "2", "66");   // Shift+B, held by another program
  store.Set(13, "0", "2", "65");   // Shift+A, too: the key of record 3, not its modifier
  store.Set(30, "18", "1", "83");  // Ctrl+S, also the stop button's below
  store.Set(60, "18", "1", "83");
  store.Set(20, "-1", "0", "-1");
  FakeService service;
  // Entries placed straight into the held map stand for another program's hotkeys. Register
  // refuses these combinations, but no record owns an id for them, so records 12 and 13 must
  // report no holder.
  service.held[{2, 66}] = 998;
  service.held[{2, 65}] = 999;
  hotkeys::RecordBindings registered{};
  const hotkeys::HotkeyIds ids = hotkeys::RegisterAll(store, service.RegisterFn(), &registered);
  // Record 9 names 3 and not 8, because 8 was itself refused and holds nothing. Record 0 shares
  // its empty binding with many others, none of which has an id, so it gets -1; so do record
  // numbers outside 0 to 60.
  const std::pair<int, int> cases[] = {{8, 3},   {9, 3},   {3, -1},  {10, -1}, {12, -1}, {13, -1},
                                       {60, 30}, {30, -1}, {20, -1}, {0, -1},  {-1, -1}, {61, -1}};
  for (const auto& [record, holder] : cases)
    EXPECT_EQ(hotkeys::RecordHoldingSameHotkey(ids, registered, record), holder) << "record " << record;
  // The stop button's record is a holder like any other.
  hotkeys::HotkeyIds stopHolds = ids;
  // Both records have the same binding, so swapping their ids makes 60 the holder and 30 the
  // refused one. The search therefore has to look at records after the asked one too.
  std::swap(stopHolds[30], stopHolds[60]);
  EXPECT_EQ(hotkeys::RecordHoldingSameHotkey(stopHolds, registered, 30), 60);
}

// The file read once for all records registers exactly what reading it value by value registers, and a write
// through it is read back.
TEST(HotkeyRecords, RecordsReadOnceRegisterAsTheFileReadValueByValue) {
  // mkdtemp needs a writable template ending in six X characters and replaces them in place, so
  // afterwards this string is the real folder path.
  std::string pattern = (std::filesystem::temp_directory_path() / "hotkey_file_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // The folder goes with everything in it, however the test ends.
  const std::unique_ptr<std::string, void (*)(std::string*)> removeFolder(&pattern, [](std::string* folder) {
    // The pointer refers to the local string, so this deleter removes the folder and must not free
    // the string. The error_code overload reports failure without throwing, which matters during
    // cleanup.
    std::error_code ignored;
    std::filesystem::remove_all(*folder, ignored);
  });
  EXPECT_EQ(hotkeys::HotkeyFilePath(L"D:\\p\\data"), L"D:\\p\\data\\热键.ini");
  // The Windows separator of HotkeyFilePath would name a file beside the folder here.
  const std::wstring file =
      std::filesystem::path(pattern).wstring() + L"/" + std::wstring(hotkeys::kHotkeyFileName);
  hotkeys::IniRecordStore store(file);
  const std::pair<int, std::vector<hotkeys::RecordValue>> records[] = {
      {3, {{hotkeys::kModifierSection, "1"}, {hotkeys::kKeyCodeSection, "65"}}},
      {8, {{hotkeys::kModifierSection, "1"}, {hotkeys::kKeyCodeSection, "65"}}},
      {60, {{hotkeys::kModifierSection, "2"}, {hotkeys::kKeyCodeSection, "83"}}},
      {21, {{hotkeys::kModifierSection, "x"}, {hotkeys::kKeyCodeSection, " 70abc"}}},
  };
  for (const auto& [record, values] : records) ASSERT_TRUE(store.Write(record, values));

  // Two services are needed: with a shared one, the second pass would find its combinations
  // already held by the first. Both start at the same id, so the id arrays can be compared
  // directly.
  FakeService valueByValue, once;
  hotkeys::RecordBindings boundValueByValue{}, boundOnce{};
  // Created after the writes above, since it reads the file once and should see all four records.
  hotkeys::IniRecordSnapshot snapshot(file);
  const hotkeys::HotkeyIds idsValueByValue =
      hotkeys::RegisterAll(store, valueByValue.RegisterFn(), &boundValueByValue);
  const hotkeys::HotkeyIds idsOnce = hotkeys::RegisterAll(snapshot, once.RegisterFn(), &boundOnce);
  EXPECT_EQ(once.calls, valueByValue.calls);
  EXPECT_EQ(idsOnce, idsValueByValue);
  for (std::size_t record = 0; record < boundOnce.size(); ++record) {
    EXPECT_EQ(boundOnce[record].modifiers, boundValueByValue[record].modifiers) << record;
    EXPECT_EQ(boundOnce[record].keyCode, boundValueByValue[record].keyCode) << record;
  }
  EXPECT_EQ(once.calls[60], std::make_pair(2, 83));
  EXPECT_EQ(once.calls[21], std::make_pair(0, 70));

  // Only the key code changes. The checks below expect the new value from the snapshot and from
  // the file, with the modifier "1" of the same record left alone.
  const hotkeys::RecordValue changed[] = {{hotkeys::kKeyCodeSection, "66"}};
  ASSERT_TRUE(snapshot.Write(3, changed));
  EXPECT_EQ(snapshot.Read(hotkeys::kKeyCodeSection, 3), "66");
  EXPECT_EQ(store.Read(hotkeys::kKeyCodeSection, 3), "66");
  EXPECT_EQ(snapshot.Read(hotkeys::kModifierSection, 3), "1");
}

// One confirm of the hotkey window, from a prepared file.
struct ConfirmCase {
  const char* name;
  // The records present before the confirm; an empty list is a missing file.
  std::vector<std::tuple<int, const char*, const char*, const char*>> file;  // record, 序, 状态键, 配置
  const char* tag;
  int listPosition;      // the list's selection, -1 for none
  bool openFirst;        // take the working modifier from opening the window, as an untouched radio group
  // Null in the rows that set openFirst, where the modifier comes from OpenRecord.
  const char* modifier;  // otherwise this one, as if a radio button was clicked
  ConfirmOutcome outcome;
  const char* position;  // expected "序", "状态键", "配置" of the record afterwards
  const char* savedModifier;
  const char* keyCode;
};

// A choice is taken when a record, the edited one included, already stores the same texts for it;
// records without a key are exempt. With "00" saved, position "0" counts as different although
// modifier and key code agree, so the record is saved. The stored key code comes from the list:
// position 31 gives 117, position 3 gives 68.
TEST(HotkeyRecords, ConfirmFollowsTheDuplicateRuleAndWritesTheRecord) {
  const ConfirmCase cases[] = {
      {"same combination on the same record",
       {{4, "0", "1", "65"}},
       "4",
       0,
       true,
       nullptr,
       ConfirmOutcome::kTaken,
       "0",
       "1",
       "65"},
      {"same combination on another record",
       {{4, "0", "1", "65"}},
       "7",
       0,
       false,
       "1",
       ConfirmOutcome::kTaken,
       "<missing>",
       "<missing>",
       "<missing>"},
      {"same key with another modifier",
       {{4, "0", "1", "65"}},
       "7",
       0,
       false,
       "0",
       ConfirmOutcome::kSaved,
       "0",
       "0",
       "65"},
      {"record 60 takes part in the rule",
       {{60, "18", "1", "83"}},
       "2",
       18,
       false,
       "1",
       ConfirmOutcome::kTaken,
       "<missing>",
       "<missing>",
       "<missing>"},
      {"code 3 opens as none and stores 0",
       {{5, "2", "3", "67"}},
       "5",
       3,
       true,
       nullptr,
       ConfirmOutcome::kSaved,
       "3",
       "0",
       "68"},
      {"Ctrl+F5 then only another key keeps Ctrl",
       {{6, "30", "1", "116"}},
       "6",
       31,
       true,
       nullptr,
       ConfirmOutcome::kSaved,
       "31",
       "1",
       "117"},
      {"no key stores -1", {}, "9", -1, true, nullptr, ConfirmOutcome::kSaved, "-1", "0", "-1"},
      {"-1 records are never duplicates",
       {{1, "-1", "0", "-1"}, {9, "-1", "0", "-1"}},
       "9",
       -1,
       true,
       nullptr,
       ConfirmOutcome::kSaved,
       "-1",
       "0",
       "-1"},
      {"keypad 1", {}, "0", 38, false, "2", ConfirmOutcome::kSaved, "38", "2", "97"},
      {"keypad 0", {}, "59", 47, false, "4", ConfirmOutcome::kSaved, "47", "4", "96"},
      // Saved, though the system then refuses the combination that record 4 holds: id 0.
      {"texts are compared, not numbers",
       {{4, "00", "1", "65"}},
       "7",
       0,
       false,
       "1",
       ConfirmOutcome::kSaved,
       "0",
       "1",
       "65"},
      {"tag naming no record",
       {},
       "61",
       0,
       false,
       "1",
       ConfirmOutcome::kIgnored,
       "<missing>",
       "<missing>",
       "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore store;
    for (const auto& [record, position, modifier, keyCode] : c.file)
      store.Set(record, position, modifier, keyCode);
    FakeService service;
    hotkeys::HotkeyIds ids = hotkeys::RegisterAll(store, service.RegisterFn());
    // Drops the 61 calls made by RegisterAll, so the later count of one covers the confirm alone.
    service.calls.clear();
    int record = hotkeys::RecordFromTag(c.tag);
    // The row whose tag names no record supplies its own modifier, so OpenRecord is not called
    // with -1.
    std::string modifier = c.openFirst ? hotkeys::OpenRecord(store, record).workingModifier : c.modifier;
    int oldId = record >= 0 ? ids[record] : 0;
    int writesBefore = store.writes;

    ConfirmOutcome outcome = hotkeys::ConfirmRecord(store, c.tag, c.listPosition, modifier, ids,
                                                    service.RegisterFn(), service.UnregisterFn());
    EXPECT_EQ(outcome, c.outcome);
    // Any other outcome must leave file and service untouched. Leaving the loop body here also
    // keeps the checks below from indexing ids with -1.
    if (outcome != ConfirmOutcome::kSaved) {
      EXPECT_EQ(store.writes, writesBefore);
      EXPECT_TRUE(service.calls.empty());
      EXPECT_TRUE(service.unregistered.empty());
      continue;
    }
    EXPECT_EQ(store.Get(hotkeys::kListPositionSection, record), c.position);
    EXPECT_EQ(store.Get(hotkeys::kModifierSection, record), c.savedModifier);
    EXPECT_EQ(store.Get(hotkeys::kKeyCodeSection, record), c.keyCode);
    // The old id is handed back exactly once, even when it is 0 because the record had no hotkey.
    EXPECT_EQ(service.unregistered, std::vector<int>{oldId});
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0],
              std::make_pair(hotkeys::TextToNumber(c.savedModifier), hotkeys::TextToNumber(c.keyCode)));
    // A refusal after saving still has to reach the array: in the "00" row record 4 holds Ctrl+A,
    // so the id of record 7 becomes 0.
    EXPECT_EQ(ids[record], service.lastId);
  }
}

TEST(HotkeyRecords, ConfirmFreesTheOldCombinationAtOnce) {
  MemoryStore store;
  store.Set(4, "0", "1", "65");  // slot 5 on Ctrl+A
  FakeService service;
  hotkeys::HotkeyIds ids = hotkeys::RegisterAll(store, service.RegisterFn());
  int oldId = ids[4];
  ASSERT_NE(oldId, 0);
  // Position 1 is the letter B, so record 4 moves from Ctrl+A to Ctrl+B. Its old combination must
  // leave the service during this call, not at the next start.
  ASSERT_EQ(hotkeys::ConfirmRecord(store, "4", 1, "1", ids, service.RegisterFn(), service.UnregisterFn()),
            ConfirmOutcome::kSaved);
  EXPECT_NE(ids[4], 0);
  EXPECT_NE(ids[4], oldId);
  EXPECT_EQ(service.held.count({1, 65}), 0u);
  // Ctrl+A is free for another slot now.
  EXPECT_EQ(hotkeys::ConfirmRecord(store, "10", 0, "1", ids, service.RegisterFn(), service.UnregisterFn()),
            ConfirmOutcome::kSaved);
  EXPECT_NE(ids[10], 0);
}

// The write has to come before any change to the service: if the old hotkey were released first, a
// failed save would leave the user without it. Tag 4 covers a record that has a hotkey, tag 7 one
// that has none.
TEST(HotkeyRecords, ConfirmThatCannotBeSavedChangesNothingAndKeepsTheOldHotkey) {
  MemoryStore store;
  store.Set(4, "0", "1", "65");  // slot 5 on Ctrl+A
  FakeService service;
  hotkeys::HotkeyIds ids = hotkeys::RegisterAll(store, service.RegisterFn());
  const hotkeys::HotkeyIds before = ids;
  const auto valuesBefore = store.values;
  service.calls.clear();
  store.failWrites = true;
  for (const char* tag : {"4", "7"}) {
    SCOPED_TRACE(tag);
    // Position 5 with modifier "2" matches no saved record, so the call passes the duplicate rule
    // and actually reaches the failing write.
    EXPECT_EQ(hotkeys::ConfirmRecord(store, tag, 5, "2", ids, service.RegisterFn(), service.UnregisterFn()),
              ConfirmOutcome::kNotSaved);
    EXPECT_EQ(store.values, valuesBefore);
    EXPECT_EQ(ids, before);
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(service.unregistered.empty());
    EXPECT_EQ(service.held.count({1, 65}), 1u) << "the saved hotkey keeps working";
  }
}

// Record n acts as slot n + 1, so id 7 in record 4 calls slot 5. Record 60 is the exception and
// calls the stop action instead.
TEST(HotkeyDispatch, EveryMatchingRecordActsAndZeroNeverMatches) {
  // Records not set below keep id 0, the mark of an unregistered hotkey. A delivered 0 would equal
  // all of them, so it must be rejected before comparing.
  hotkeys::HotkeyIds ids{};
  ids[4] = 7;
  ids[59] = 8;
  ids[60] = 9;
  ids[30] = 11;
  ids[31] = 11;  // not produced by the service, but the scan does not stop at the first match
  struct Case {
    int delivered;
    std::vector<int> slots;
    int stops;
  } cases[] = {
      {7, {5}, 0}, {8, {60}, 0}, {9, {}, 1}, {11, {31, 32}, 0}, {0, {}, 0}, {42, {}, 0}, {-1, {}, 0},
  };
  for (const auto& c : cases) {
    std::vector<int> slots;
    int stops = 0;
    hotkeys::DispatchHotkey(
        ids, c.delivered, [&](int slot) { slots.push_back(slot); }, [&] { ++stops; });
    EXPECT_EQ(slots, c.slots) << c.delivered;
    EXPECT_EQ(stops, c.stops) << c.delivered;
  }
}

}  // namespace
