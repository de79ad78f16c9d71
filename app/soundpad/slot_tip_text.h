#pragma once
// What the tooltip of a sound button says, one fact per line:
//   line 1: the slot's name, or "右键设置音效" when the slot has no sound;
//   line 2: "热键：" and the slot's hotkey in the hotkey window's words, when it has one;
//   line 3: when the system refused that hotkey, who holds it: "与按钮N的热键相同，未生效" (or "与停止播放的
//           热键相同，未生效") when another record of this program does, else "热键被其他程序占用，未生效".
//   last: with 音量均衡 on, the sound's loudness and the gain it plays at (loudness_gain.h).
#include <string>

namespace soundpad {

struct SlotTipFacts {
  std::wstring name;       // the slot's caption in "标题.ini"
  std::wstring soundFile;  // the file name part of its path in "路径.ini"; empty when it has no sound
  int modifiers = 0;       // the hotkey as registered: the program's modifier code
  int keyCode = 0;         // and virtual-key code (0 or -1: no hotkey)
  int registrationId = 0;  // its entry in HotkeyIds: 0 when the system refused it
  int holderRecord = -1;   // the hotkey record (0 to 60) of this program that holds it; -1 for none
  std::wstring loudness;   // the loudness line; empty: none (the switch off, or no sound)
};

// A slot with a sound but no name (its "标题.ini" key missing) is named after its sound file, without the
// ".mp3" that every imported sound has. Lines end in "\r\n"; the last line has no end.
std::wstring SlotTipText(const SlotTipFacts& facts);

}  // namespace soundpad
