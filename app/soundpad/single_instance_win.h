#pragma once
// The start-up's single-instance decision, taken before the opening animation (see single_instance.h).
namespace soundpad {

// True for the first copy of the program, which goes on. A later copy shows "程序已经在运行!" with the
// caption "提示：" and returns false once the host has closed it; the caller then ends the process. The
// object stays held until this process ends.
bool GoOnAsOnlyCopy();

}  // namespace soundpad
