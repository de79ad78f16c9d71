#pragma once
// Every menu command id and private window message of the program's own windows, in one place, so that no
// two menus answer the same id and no feature's message meets another's. Each menu has a block of its own;
// a block's items run up from its first id.
#include <windows.h>

namespace base {

// The tray icon's messages to the main window; lParam is the mouse message.
inline constexpr UINT kTrayMessage = WM_APP + 1;
// The name of the registered message the main window answers with a skinned message box, for the
// end-to-end tests (see app/main_window/message_box_check.h).
inline constexpr wchar_t kMessageBoxCheckMessage[] = L"LanxiShowSkinnedMessageBoxCheck";

// The tray menu "托盘菜单".
inline constexpr UINT kTrayShopCommand = 40001;            // "音视频设备网"
inline constexpr UINT kTrayCustomSoftwareCommand = 40002;  // "音频软件定制"
inline constexpr UINT kTrayShowCommand = 40003;            // "显示程序窗口"
inline constexpr UINT kTrayHideCommand = 40004;            // "隐藏程序窗口"
inline constexpr UINT kTrayExitCommand = 40005;            // "完全退出程序"

// The main menu "菜单按钮".
inline constexpr UINT kMenuStartWithWindowsCommand = 40011;  // "设置开机启动"
inline constexpr UINT kMenuUpdateCommand = 40012;            // "升级程序版本"
inline constexpr UINT kMenuCleanupCommand = 40013;           // "清理系统垃圾"
inline constexpr UINT kMenuToTrayCommand = 40014;            // "最小化到托盘"
inline constexpr UINT kMenuExitCommand = 40015;              // "退出软件程序"

// A sound button's right-click menu.
inline constexpr UINT kSlotCustomSoundCommand = 40101;  // "自定义音效"
inline constexpr UINT kSlotSetHotkeyCommand = 40102;    // "设置快捷键"

// The monitor menu of a right click on the device box: "不监听", then item i of the device list at
// kFirstMonitorDeviceCommand + i, for at most kMostMonitorDevices devices.
inline constexpr UINT kNoMonitorCommand = 40301;
inline constexpr UINT kFirstMonitorDeviceCommand = 40302;
inline constexpr int kMostMonitorDevices = 128;

// The volume slider's menu: the switch "音量均衡".
inline constexpr UINT kLevellingCommand = 40501;

// The skin menu: style i of the style table at kFirstSkinCommand + i, up to the end of the id space.
inline constexpr UINT kFirstSkinCommand = 40601;

static_assert(kFirstMonitorDeviceCommand + kMostMonitorDevices <= kLevellingCommand,
              "the monitor menu's block runs into the levelling switch");

}  // namespace base
