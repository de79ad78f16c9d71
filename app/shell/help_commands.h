#pragma once
// The small commands around the sound board: the update and custom-software notices, the studio's shop
// page and chat contact, and the clean-up batch file shipped beside the program. None of them touches the
// sound pad's state, and none reports a failure: a link or a batch file that cannot be opened does nothing.
#include <windows.h>

#include <string>

namespace shell {

void ShowUpdateNotice(HWND owner);
void ShowCustomSoftwareNotice(HWND owner);
// The notice's text: its six lines, each separated from the next by an empty line.
std::wstring CustomSoftwareText();

void OpenShopPage();
void OpenChatContact();
// Opens "data\qllj.bat" in a normal window and returns at once, without waiting for it.
void RunCleanupBatch();

}  // namespace shell
