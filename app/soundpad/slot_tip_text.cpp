/*
 * Puts a sound button's tooltip together from facts the caller has gathered. SlotTipText takes the
 * name and hotkey lines from HotkeyLines, which starts with NameLine, and adds the loudness last;
 * line breaks go in front of each added line, so the text never ends in one.
 */
#include "app/soundpad/slot_tip_text.h"

#include <string_view>

#include "app/hotkeys/hotkey_records.h"
#include "app/hotkeys/hotkey_words.h"
#include "app/soundpad/texts.h"

namespace soundpad {
namespace {

std::wstring NameLine(const SlotTipFacts& facts) {
  // Checked before the name: a slot without a sound shows the hint even if it still has a caption.
  if (facts.soundFile.empty()) return text::kNoSoundTip;
  if (!facts.name.empty()) return facts.name;
  constexpr std::wstring_view kExtension = L".mp3";
  std::wstring_view file = facts.soundFile;
  // "bell.mp3" gives "bell", while a file called just ".mp3" keeps its whole name, so the line is
  // never blank. The match is case-sensitive.
  if (file.size() > kExtension.size() && file.ends_with(kExtension)) file.remove_suffix(kExtension.size());
  return std::wstring(file);
}

}  // namespace

// The name and hotkey lines.
static std::wstring HotkeyLines(const SlotTipFacts& facts);

std::wstring SlotTipText(const SlotTipFacts& facts) {
  std::wstring tip = HotkeyLines(facts);
  if (!facts.loudness.empty() && !facts.soundFile.empty()) {
    tip += L"\r\n";
    tip += facts.loudness;
  }
  return tip;
}

static std::wstring HotkeyLines(const SlotTipFacts& facts) {
  std::wstring tip = NameLine(facts);
  const std::wstring hotkey = hotkeys::HotkeyWords(facts.modifiers, facts.keyCode);
  // With no hotkey to show, the refusal line is left out too.
  if (hotkey.empty()) return tip;
  tip += L"\r\n";
  tip += text::kHotkeyTipPrefix;
  tip += hotkey;
  if (facts.registrationId == 0) {
    tip += L"\r\n";
    if (facts.holderRecord < 0 || facts.holderRecord > hotkeys::kStopRecord) {
      tip += text::kRefusedHotkeyTip;
    } else {
      tip += text::kSameHotkeyTipPrefix;
      // Records count from 0 and buttons from 1: holder record 11 is named as button 12.
      tip += facts.holderRecord == hotkeys::kStopRecord
                 ? std::wstring(text::kStopButton)
                 : text::kSlotButtonPrefix + std::to_wstring(facts.holderRecord + 1);
      tip += text::kSameHotkeyTipSuffix;
    }
  }
  return tip;
}

}  // namespace soundpad
