/*
 * Checks the text of a sound button's tip as a pure function of the facts handed to it, with no
 * window or hotkey registration involved. The text is built in a fixed order, joined by CRLF: the
 * caption or file name, the hotkey, the reason for a refusal, then the loudness. Two further tests
 * cover what feeds those lines: the wording of keys, and the file name cut from a stored path,
 * whose empty result stands for a button without a sound.
 */
#include "app/soundpad/slot_tip_text.h"

#include <gtest/gtest.h>

#include "app/hotkeys/hotkey_records.h"
#include "app/hotkeys/hotkey_words.h"
#include "app/soundpad/slot_paths.h"

namespace {

using soundpad::SlotTipFacts;

// Separate bits, so a sum names several modifiers: 1 + 2 + 4 = 7 reads CTRL+SHIFT+AIL.
constexpr int kCtrl = 1, kShift = 2, kAlt = 4;

// The facts are filled by position: caption, file, modifiers, key code, registration (0 means
// refused), holder, loudness text. The holder counts from zero, so 3 is reported as button 4 and
// 59 as button 60, while 60 is the stop button. Rows that omit it expect the same words as -1:
// another program has the key.
struct TipCase {
  const char* what;
  SlotTipFacts facts;
  const wchar_t* expected;
};

// A key code of 0 or -1 means no hotkey, so a registration of 0 beside it must not add a refusal
// line. An empty file outweighs a leftover caption and drops the loudness, yet keeps the hotkey
// lines.
TEST(SlotTipText, NameHotkeyAndRefusalLines) {
  const TipCase cases[] = {
      {"named, no hotkey", {L"掌声", L"掌声.mp3", 0, -1, 0}, L"掌声"},
      {"named, hotkey never set", {L"掌声", L"掌声.mp3", 0, 0, 0}, L"掌声"},
      {"named, granted", {L"掌声", L"掌声.mp3", kCtrl, 65, 7}, L"掌声\r\n热键：CTRL+A"},
      {"named, refused",
       {L"掌声", L"掌声.mp3", kCtrl, 65, 0},
       L"掌声\r\n热键：CTRL+A\r\n热键被其他程序占用，未生效"},
      {"no modifier", {L"笑声", L"笑声.mp3", 0, 90, 3}, L"笑声\r\n热键：Z"},
      {"shift and a function key", {L"笑声", L"笑声.mp3", kShift, 123, 3}, L"笑声\r\n热键：SHIFT+F12"},
      {"alt in the window's own word",
       {L"笑声", L"笑声.mp3", kAlt, 116, 0},
       L"笑声\r\n热键：AIL+F5\r\n热键被其他程序占用，未生效"},
      {"keypad 1 is the list's \"1\"", {L"鼓", L"鼓.mp3", kCtrl, 97, 2}, L"鼓\r\n热键：CTRL+1"},
      {"keypad 0 is the list's \"0\"", {L"鼓", L"鼓.mp3", 0, 96, 2}, L"鼓\r\n热键：0"},
      {"a sum from a hand-edited file",
       {L"鼓", L"鼓.mp3", kCtrl | kShift | kAlt, 66, 2},
       L"鼓\r\n热键：CTRL+SHIFT+AIL+B"},
      {"a key outside the list", {L"鼓", L"鼓.mp3", kCtrl, 49, 2}, L"鼓\r\n热键：CTRL+键码49"},
      {"unnamed: named after its file",
       {L"", L"a440.mp3", kShift, 65, 0},
       L"a440\r\n热键：SHIFT+A\r\n热键被其他程序占用，未生效"},
      {"unnamed, file of another type", {L"", L"bell.wav", 0, -1, 0}, L"bell.wav"},
      {"no sound", {L"", L"", 0, -1, 0}, L"右键设置音效"},
      {"no sound, a caption left behind", {L"旧名", L"", 0, -1, 0}, L"右键设置音效"},
      {"no sound, granted", {L"", L"", kCtrl, 66, 4}, L"右键设置音效\r\n热键：CTRL+B"},
      {"no sound, refused", {L"", L"", 0, 112, 0}, L"右键设置音效\r\n热键：F1\r\n热键被其他程序占用，未生效"},
      {"refused, slot 4 holds it",
       {L"掌声", L"掌声.mp3", kCtrl, 65, 0, 3},
       L"掌声\r\n热键：CTRL+A\r\n与按钮4的热键相同，未生效"},
      {"refused, slot 60 holds it",
       {L"鼓", L"鼓.mp3", 0, 90, 0, 59},
       L"鼓\r\n热键：Z\r\n与按钮60的热键相同，未生效"},
      {"refused, the stop button holds it",
       {L"鼓", L"鼓.mp3", kCtrl, 83, 0, 60},
       L"鼓\r\n热键：CTRL+S\r\n与停止播放的热键相同，未生效"},
      {"granted: a holder is no matter", {L"鼓", L"鼓.mp3", kCtrl, 83, 5, 60}, L"鼓\r\n热键：CTRL+S"},
      {"refused, a holder out of range",
       {L"鼓", L"鼓.mp3", kCtrl, 83, 0, 61},
       L"鼓\r\n热键：CTRL+S\r\n热键被其他程序占用，未生效"},
      {"音量均衡 on: the loudness last",
       {L"掌声", L"掌声.mp3", kCtrl, 65, 0, -1, L"响度 −9.2 LUFS，均衡 −8.8 dB"},
       L"掌声\r\n热键：CTRL+A\r\n热键被其他程序占用，未生效\r\n响度 −9.2 LUFS，均衡 −8.8 dB"},
      {"音量均衡 on, no hotkey",
       {L"掌声", L"掌声.mp3", 0, -1, 0, -1, L"响度尚未测出"},
       L"掌声\r\n响度尚未测出"},
      {"音量均衡 on, no sound: nothing to measure",
       {L"", L"", 0, -1, 0, -1, L"响度尚未测出"},
       L"右键设置音效"},
  };
  for (const auto& c : cases) EXPECT_EQ(soundpad::SlotTipText(c.facts), c.expected) << c.what;
}

TEST(SlotTipText, EveryListEntryIsNamedAsTheListShowsIt) {
  for (const auto& entry : hotkeys::kKeyList) {
    // The entry's text is copied element by element with no code page conversion, so this
    // comparison suits ASCII key names.
    EXPECT_EQ(hotkeys::HotkeyWords(0, entry.keyCode), std::wstring(entry.text.begin(), entry.text.end()));
  }
}

// Cutting at the last backslash byte would turn the final case into ".mp3", losing the character.
TEST(SlotTipText, SoundFileNameOfAStoredPath) {
  struct Case {
    const char* stored;
    const char* file;
  };
  const Case cases[] = {
      {"", ""},                                      // key missing: no sound
      {"D:\\p\\mp3\\", ""},                          // the bare folder of a slot never given a sound
      {"D:\\p\\mp3\\bell.mp3", "bell.mp3"},          //
      {"bell.mp3", "bell.mp3"},                      // a bare name
      {"D:\\p\\mp3\\\x95\x5C.mp3", "\x95\x5C.mp3"},  // 0x955C: one character, its second byte is '\'
  };
  for (const auto& c : cases) EXPECT_EQ(soundpad::SlotSoundFileName(c.stored), c.file) << c.stored;
}

}  // namespace
