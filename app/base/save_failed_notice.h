#pragma once
// What the host is told when something the host chose could not be written to disk, and when the program
// folder turns out not to be writable at all. Messages go through the skinned message box, owned by the
// window the host is using, and return once the host has closed them.
#include <windows.h>

#include <string_view>

namespace base {

inline constexpr wchar_t kNotSavedCaption[] = L"未能保存";
// The cause the messages below give; told as it is only when the data folder takes no new file. In a folder
// that does, what failed the save is the settings file itself.
inline constexpr wchar_t kDataFolderCause[] = L"无法写入 data 文件夹";
inline constexpr wchar_t kSettingsFileCause[] = L"data 文件夹中的设置文件是只读的，或正被其他程序占用";
inline constexpr wchar_t kHotkeyNotSaved[] = L"快捷键未能保存：无法写入 data 文件夹。";
inline constexpr wchar_t kDeviceNotSaved[] =
    L"输出设备的选择未能保存：无法写入 data 文件夹。仍使用原来的设备。";
inline constexpr wchar_t kMonitorNotSaved[] =
    L"监听设备的选择未能保存：无法写入 data 文件夹。仍使用原来的监听设置。";
inline constexpr wchar_t kLevellingNotSaved[] =
    L"音量均衡的设置未能保存：无法写入 data 文件夹。仍使用原来的设置。";
inline constexpr wchar_t kSkinNotSaved[] = L"皮肤的选择未能保存：无法写入 data 文件夹。";
inline constexpr wchar_t kStartupChoiceNotSaved[] = L"开机启动的设置未能保存：无法写入 data 文件夹。";

// The start-up notice goes on from "程序文件夹中的 data 文件夹无法写入，" (see writable_folders.h).
inline constexpr wchar_t kFolderNotWritableCaption[] = L"提示";
// The start-up notice goes on from "程序文件夹中没有 data 文件夹，" when the folder is not there at all.
inline constexpr wchar_t kFolderMissing[] =
    L"快捷键、按钮名称、导入的音效和其他设置都无法保存。\r\n"
    L"程序从不自己建立文件夹：请把完整的程序文件夹（含 data 和 mp3 文件夹）重新复制或解压一遍。";
inline constexpr wchar_t kFolderNotWritable[] =
    L"快捷键、按钮名称、导入的音效和其他设置都无法保存。\r\n"
    L"请把整个程序文件夹移到可以写入的位置（例如 D:\\澜汐音效台），或以管理员身份运行本程序。";

// `text` with kDataFolderCause replaced by kSettingsFileCause when `dataFolderWritable`.
std::wstring WithRealCause(std::wstring_view text, bool dataFolderWritable);

// A short message with an OK button saying `text` (with the cause the disk shows now, see WithRealCause),
// owned by `owner`.
void TellNotSaved(HWND owner, std::wstring_view text, std::wstring_view caption = kNotSavedCaption);

}  // namespace base
