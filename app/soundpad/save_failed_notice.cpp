/*
 * Shows a warning in the skinned message box, first copying both views into strings of their own.
 */
#include "app/soundpad/save_failed_notice.h"

#include <string>

#include "skin/controls/message_box.h"

namespace soundpad {

void TellNotSaved(HWND owner, std::wstring_view text, std::wstring_view caption) {
  skin::controls::ShowSkinnedMessageBox(owner, std::wstring(text), MB_OK | MB_ICONWARNING,
                                        std::wstring(caption));
}

}  // namespace soundpad
