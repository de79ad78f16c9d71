#pragma once
// Files dropped from Explorer on the main window. One audio file dropped on a sound button is imported for
// that slot exactly as "自定义音效" imports a chosen file (the copy to "mp3\.mp3", then the naming window for
// the slot). Several files, a folder or a file whose first stretch the audio engine cannot decode are
// refused with a short message and change nothing; a drop beside the sound buttons does nothing.
#include "platform/form.h"

namespace soundpad {

// The main window accepts dropped files (also from Explorer when the program runs elevated). The buttons
// themselves do not: a drop on one reaches the main window, which tells the button by the drop point.
void AcceptSlotDrops(form::Form& main);

}  // namespace soundpad
