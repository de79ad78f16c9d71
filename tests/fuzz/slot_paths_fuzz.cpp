// libFuzzer target: re-basing a stored slot path onto the program folder, and where the path a slot plays
// lands when the system resolves it.
// - The re-based path is the folder, "\mp3\" and SlotSoundFileName of the stored value: a tail of the stored
//   value holding no "\", "/" or ":" character of its own (the second byte of a two-byte character is not
//   one), cut at such a character. Re-basing again onto another folder changes only the folder, and a named
//   slot's path keeps its whole file name.
// - Resolved the way the system resolves a path (either slash separates; "." and ".." step; dots and blanks
//   at the end of a name go; ":" opens a stream; CON, NUL, COM1 and the like are devices in every folder),
//   the file a slot plays is the sound folder itself or one file directly inside it, never anything else.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/soundpad/slot_paths.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "slot_paths_fuzz: %s\n", what);
  __builtin_trap();
}

// Character starts as the system converts GBK: a byte 0x81..0xFE followed by a byte 0x40..0xFE other than
// 0x7F is one character; every other byte is a character of its own.
std::vector<bool> Starts(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t p = 0; p < text.size();) {
    starts[p] = true;
    const auto b = static_cast<unsigned char>(text[p]);
    const bool pair =
        b >= 0x81 && b <= 0xFE && p + 1 < text.size() && static_cast<unsigned char>(text[p + 1]) >= 0x40 &&
        static_cast<unsigned char>(text[p + 1]) <= 0xFE && static_cast<unsigned char>(text[p + 1]) != 0x7F;
    p += pair ? 2 : 1;
  }
  return starts;
}

bool IsCut(char c) { return c == '\\' || c == '/' || c == ':'; }

bool HasCutCharacter(std::string_view text) {
  const std::vector<bool> starts = Starts(text);
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (starts[p] && IsCut(text[p])) return true;
  }
  return false;
}

// The program folder: a drive and one plain folder name (what the folder is does not matter here, only
// that it resolves to itself).
std::string ProgramFolder(std::string_view fuzzed) {
  std::string name;
  for (char c : fuzzed) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '_') name += c;
  }
  return "C:\\" + (name.empty() ? std::string("p") : name);
}

bool IsDevice(std::string name) {
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '0' &&
         name[3] <= '9';
}

// The segments of a resolved "C:\..." path, or false where the path leaves the folders altogether (a
// device, a stream). On the safe side of the system: a segment that is nothing but dots and blanks and holds
// "..", which the system may read as the parent, is taken as the parent.
bool Resolve(std::string_view path, std::vector<std::string>& segments) {
  segments.clear();
  const std::vector<bool> starts = Starts(path);
  std::vector<std::string> raw(1);
  for (std::size_t p = 3; p < path.size(); ++p) {  // after "C:\"
    if (starts[p] && (path[p] == '\\' || path[p] == '/')) {
      raw.emplace_back();
    } else {
      raw.back() += path[p];
    }
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::string segment = raw[i];
    const bool dotsAndBlanks = segment.find_first_not_of(". ") == std::string::npos;
    if (dotsAndBlanks) {
      if (segment.find("..") != std::string::npos && !segments.empty()) segments.pop_back();
      continue;
    }
    while (!segment.empty() && (segment.back() == '.' || segment.back() == ' ')) segment.pop_back();
    const std::vector<bool> segmentStarts = Starts(segment);
    for (std::size_t p = 0; p < segment.size(); ++p) {
      if (segmentStarts[p] && segment[p] == ':') return false;
    }
    if (i + 1 == raw.size() && IsDevice(segment)) return false;
    segments.push_back(segment);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string folder = ProgramFolder(input.ConsumeRandomLengthString(16));
  const std::string other = ProgramFolder(input.ConsumeRandomLengthString(16));
  const std::string stored = input.ConsumeRemainingBytesAsString();

  const std::string prefix = folder + "\\mp3\\";
  const std::string path = soundpad::NormaliseSlotPath(stored, folder);
  if (!path.starts_with(prefix)) Fail("the path does not start with the folder");
  const std::string_view name = std::string_view(path).substr(prefix.size());
  if (name != soundpad::SlotSoundFileName(stored)) Fail("the path holds another name than the slot's file");
  if (!stored.ends_with(name)) Fail("the file name is not the end of the stored value");
  if (HasCutCharacter(name)) Fail("the file name holds a separator");
  if (!name.empty() && name.size() != stored.size()) {
    const std::size_t cut = stored.size() - name.size() - 1;
    if (!IsCut(stored[cut]) || !Starts(stored)[cut]) Fail("the cut is not at a separator character");
  }

  std::vector<std::string> segments;
  if (!Resolve(path, segments)) Fail("the played path resolves to a device or a stream");
  std::vector<std::string> folderSegments;
  Resolve(folder + "\\mp3", folderSegments);
  if (segments.size() < folderSegments.size() || segments.size() > folderSegments.size() + 1 ||
      !std::equal(folderSegments.begin(), folderSegments.end(), segments.begin())) {
    Fail("the played path resolves outside the sound folder");
  }

  if (soundpad::NormaliseSlotPath(path, other) != other + "\\mp3\\" + std::string(name)) {
    Fail("re-basing a re-based path changed its file name");
  }
  if (!HasCutCharacter(stored) && stored.find_first_not_of(". ") != std::string::npos) {
    const std::string named = soundpad::NamedSlotPath(folder, stored);
    if (soundpad::NormaliseSlotPath(named, other) != other + "\\mp3\\" + stored + ".mp3" &&
        !soundpad::SlotSoundFileName(named).empty()) {
      Fail("a named slot's path lost part of its name");
    }
  }
  return 0;
}
