// libFuzzer target: re-basing a stored slot path onto the program folder.
// The result is the folder, "\mp3\" and a tail of the stored value that holds no backslash of its own
// (a 0x5C trail byte of a two-byte character is not one); the cut lies on a backslash character of the
// stored value. Re-basing again onto another folder changes only the folder, and a named slot's path keeps
// its whole file name.
#include <fuzzer/FuzzedDataProvider.h>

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

// Character starts as GBK text is stepped: a byte 0x81..0xFE with a byte after it starts a two-byte
// character.
std::vector<bool> Starts(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t p = 0; p < text.size();) {
    starts[p] = true;
    const auto b = static_cast<unsigned char>(text[p]);
    p += (b >= 0x81 && b <= 0xFE && p + 1 < text.size()) ? 2 : 1;
  }
  return starts;
}

bool HasBackslashCharacter(std::string_view text) {
  const std::vector<bool> starts = Starts(text);
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (starts[p] && text[p] == '\\') return true;
  }
  return false;
}

// A folder made of whole characters, ending in one, as the program folder always is.
std::string WholeCharacters(std::string text) {
  const std::vector<bool> starts = Starts(text);
  std::size_t p = text.size();
  while (p > 0 && !starts[p - 1]) --p;
  if (p == text.size() && p > 0 && static_cast<unsigned char>(text[p - 1]) >= 0x81 &&
      static_cast<unsigned char>(text[p - 1]) <= 0xFE) {
    text.resize(p - 1);  // a lone lead byte at the end
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string folder = WholeCharacters(input.ConsumeRandomLengthString(64));
  const std::string other = WholeCharacters(input.ConsumeRandomLengthString(64));
  const std::string stored = input.ConsumeRemainingBytesAsString();

  const std::string prefix = folder + "\\mp3\\";
  const std::string path = soundpad::NormaliseSlotPath(stored, folder);
  if (!path.starts_with(prefix)) Fail("the path does not start with the folder");
  const std::string_view name = std::string_view(path).substr(prefix.size());
  if (!stored.ends_with(name)) Fail("the file name is not the end of the stored value");
  if (HasBackslashCharacter(name)) Fail("the file name holds a backslash");
  if (name.size() != stored.size()) {
    const std::size_t cut = stored.size() - name.size() - 1;
    if (stored[cut] != '\\' || !Starts(stored)[cut]) Fail("the cut is not at a backslash character");
  }

  if (soundpad::NormaliseSlotPath(path, other) != other + "\\mp3\\" + std::string(name)) {
    Fail("re-basing a re-based path changed its file name");
  }
  if (!HasBackslashCharacter(stored)) {
    const std::string named = soundpad::NamedSlotPath(folder, stored);
    if (soundpad::NormaliseSlotPath(named, other) != other + "\\mp3\\" + stored + ".mp3") {
      Fail("a named slot's path lost part of its name");
    }
  }
  return 0;
}
