#pragma once
// The small commands around the sound board: the update and custom-software notices, the studio's shop
// page and chat contact, and the clean-up of the temporary folder. None of them touches the sound pad's
// state. A link that cannot be opened does nothing; the clean-up tells what it did or why it did nothing.
#include <windows.h>

#include <string>

#include "platform/form.h"

namespace shell {

void ShowUpdateNotice(HWND owner);
void ShowCustomSoftwareNotice(HWND owner);
// The notice's text: its six lines, each separated from the next by an empty line.
std::wstring CustomSoftwareText();

void OpenShopPage();
void OpenChatContact();
// "清理系统垃圾": empties the temporary folder on a thread of its own (see temp_cleanup.h) and returns at
// once; a notice over `main` tells the outcome when it is done. A second choice while one runs is ignored.
// The work is the program's own: "data\qllj.bat" (shipped, and guarded for a run by hand) is not run, so a
// batch file that came with a shared pack cannot run from the menu.
void CleanTemporaryFiles(form::Form& main);

}  // namespace shell
