#include "app/soundpad/slot_captions.h"

#include <array>
#include <thread>

#include "app/base/program_folder.h"
#include "app/soundpad/slot_buttons.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/texts.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace soundpad {

void StartCaptionLoad(form::Form& main) {
  std::array<HWND, kSlotCount> buttons{};
  for (int slot = 1; slot <= kSlotCount; ++slot) buttons[slot - 1] = main.Control(SlotButtonName(slot));
  std::wstring file = base::ProgramPath(text::kSlotCaptionsFile);
  std::string section = platform::ToGbk(text::kSlotSection);
  std::thread([buttons, file, section] {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      std::wstring caption = platform::FromGbk(platform::IniRead(file, section, std::to_string(slot)));
      SetWindowTextW(buttons[slot - 1], caption.c_str());
    }
  }).detach();
}

}  // namespace soundpad
