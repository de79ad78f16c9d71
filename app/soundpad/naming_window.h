#pragma once
// "设定按钮名称": names a newly imported sound. The name becomes the sound's file name in "mp3", the slot's
// path in "路径.ini", its caption in "标题.ini" and on its button.
#include "platform/form.h"

namespace soundpad {

form::Form& NamingWindow();

// The window whose slot buttons show the names given from now on (the main window).
void ShowNamesOn(form::Form& pad);

}  // namespace soundpad
