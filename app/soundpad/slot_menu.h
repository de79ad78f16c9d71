#pragma once
// The right-click menu of the sound buttons ("按钮菜单"): import a sound for the slot, or set its hotkey.
#include "platform/form.h"

namespace soundpad {

void ConnectSlotMenu(form::Form& main);

// The import of "自定义音效" once a file is chosen: copies it to the import file "mp3\.mp3" and shows the
// naming window, which names it for the slot in its tag.
void ImportSoundFile(const std::wstring& file);

}  // namespace soundpad
