#include "app/soundpad/slot_paths.h"

#include "platform/gbk_bytes.h"

namespace soundpad {

std::string NormaliseSlotPath(std::string_view storedValue, std::string_view programDir) {
  std::string result(programDir);
  result += "\\mp3\\";
  result += SlotSoundFileName(storedValue);
  return result;
}

std::string_view SlotSoundFileName(std::string_view storedPath) {
  // The last backslash is searched character by character: a Chinese file name may contain a character
  // whose second byte is 0x5C, and cutting there would rename the file.
  std::size_t cut = gbk::FindLastAsciiChar(storedPath, '\\');
  return cut == std::string_view::npos ? storedPath : storedPath.substr(cut + 1);
}

std::string NamedSlotPath(std::string_view programDir, std::string_view name) {
  std::string result(programDir);
  result += "\\mp3\\";
  result += name;
  result += ".mp3";
  return result;
}

}  // namespace soundpad
