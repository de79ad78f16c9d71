#pragma once
// The program's notices: a message with an OK button, owned by one of its windows, drawn in the program's
// skin. Returns when the user has closed it.
#include <windows.h>

#include <string>

namespace shell {

void ShowNotice(HWND owner, const std::wstring& caption, const std::wstring& text);

}  // namespace shell
