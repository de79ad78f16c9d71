/*
 * Joins the file name part of a stored slot value to this program's sound folder.
 */
#include "app/soundpad/slot_sound_path.h"

#include "app/base/program_folder.h"
#include "app/soundpad/slot_paths.h"
#include "platform/text_encoding.h"

namespace soundpad {

std::wstring SlotSoundPath(std::string_view storedPath) {
  const std::string_view name = SlotSoundFileName(storedPath);
  // Without this return the result would be the bare sound folder.
  if (name.empty()) return {};
  return base::ProgramPath(L"\\mp3\\") + platform::FromGbk(name);
}

}  // namespace soundpad
