#pragma once
// The sound pad's own texts: captions, control names, messages and settings names, exactly as the program
// shows and stores them.

namespace soundpad::text {

inline constexpr wchar_t kMainCaption[] = L"澜汐主持音效精简版 v8.2.14";
inline constexpr wchar_t kNamingCaption[] = L"设定按钮名称";

inline constexpr wchar_t kAlreadyRunning[] = L"程序已经在运行!";
inline constexpr wchar_t kAlreadyRunningCaption[] = L"提示：";
inline constexpr wchar_t kNameExists[] = L"名字已存在";
inline constexpr wchar_t kDefaultMessageCaption[] = L"信息：";

inline constexpr wchar_t kSlotButtonPrefix[] = L"按钮";
inline constexpr wchar_t kSlotButtonCaption[] = L"音效1";
inline constexpr wchar_t kStopButton[] = L"停止播放";
inline constexpr wchar_t kVolumeSlider[] = L"滑块条1";
inline constexpr wchar_t kDeviceBox[] = L"组合框1";
inline constexpr wchar_t kMainTab[] = L"选择夹1";
inline constexpr wchar_t kTabBarHost[] = L"图片框1";
inline constexpr wchar_t kBannerCanvas[] = L"画板1";
inline constexpr wchar_t kVolumeLabel[] = L"透明标签2";
inline constexpr wchar_t kDeviceLabel[] = L"透明标签1";
inline constexpr wchar_t kVolumeLabelText[] = L"输出音量";
inline constexpr wchar_t kDeviceLabelText[] = L"输出设备";
// The three contact buttons: control names and captions.
inline constexpr wchar_t kContactChat[] = L"QQ";
inline constexpr wchar_t kContactWangwang[] = L"旺旺";
inline constexpr wchar_t kContactShop[] = L"淘宝";
inline constexpr wchar_t kContactChatText[] = L"在线联系";
inline constexpr wchar_t kContactWangwangText[] = L"旺旺沟通";
inline constexpr wchar_t kContactShopText[] = L"音频商城";

// The tooltip of a sound button (see slot_tip_text.h) and the refusals of a file dropped on one.
inline constexpr wchar_t kNoSoundTip[] = L"右键设置音效";
inline constexpr wchar_t kHotkeyTipPrefix[] = L"热键：";
inline constexpr wchar_t kRefusedHotkeyTip[] = L"热键被其他程序占用，未生效";
// A hotkey refused because another button of this program holds the same one: "与按钮12的热键相同，未生效".
inline constexpr wchar_t kSameHotkeyTipPrefix[] = L"与";
inline constexpr wchar_t kSameHotkeyTipSuffix[] = L"的热键相同，未生效";
inline constexpr wchar_t kDropOneFileOnly[] = L"一次只能拖入一个音频文件";
inline constexpr wchar_t kDropNoFolder[] = L"不能拖入文件夹，请拖入一个音频文件";
inline constexpr wchar_t kDropNotAudio[] = L"无法播放这个文件，请拖入一个音频文件";
// The refusals of an import: a chosen file that does not play, a copy into "mp3" that failed.
inline constexpr wchar_t kChosenNotAudio[] = L"无法播放这个文件，请选择一个音频文件";
inline constexpr wchar_t kImportCopyFailed[] =
    L"导入失败：无法把这个文件复制到 mp3 文件夹，按钮的音效没有改变";

inline constexpr wchar_t kSlotMenuCustomSound[] = L"自定义音效";
inline constexpr wchar_t kSlotMenuHotkey[] = L"设置快捷键";

// Settings files (GBK names on disk) and their sections and keys, relative to the program folder.
inline constexpr wchar_t kSlotPathsFile[] = L"\\data\\路径.ini";
inline constexpr wchar_t kSlotCaptionsFile[] = L"\\data\\标题.ini";
inline constexpr wchar_t kSettingsFile[] = L"\\data\\配置.ini";
inline constexpr wchar_t kSlotSection[] = L"配置";
inline constexpr wchar_t kSettingsSection[] = L"设置";
inline constexpr wchar_t kDeviceKey[] = L"通道";
// The monitor device: the endpoint id of the output that plays every sound beside "组合框1"'s device.
inline constexpr wchar_t kMonitorKey[] = L"监听标识";
inline constexpr wchar_t kNoMonitor[] = L"不监听";
// A device picked in "组合框1" or in the monitor menu that has gone since the list was shown.
inline constexpr wchar_t kDeviceGoneCaption[] = L"提示";
inline constexpr wchar_t kDeviceGone[] = L"这个输出设备已经不在了（可能已拔出或被停用）。仍使用原来的设备。";
inline constexpr wchar_t kMonitorGone[] =
    L"这个监听设备已经不在了（可能已拔出或被停用）。仍使用原来的监听设置。";
// 音量均衡: the switch in the menu of a right click on the volume slider, its key ("真"/"假"), the file that
// keeps each sound's measured loudness, and the tip's line.
inline constexpr wchar_t kLevellingItem[] = L"音量均衡";
inline constexpr wchar_t kLevellingKey[] = L"音量均衡";
inline constexpr wchar_t kTrue[] = L"真";
inline constexpr wchar_t kFalse[] = L"假";
inline constexpr wchar_t kLoudnessFile[] = L"\\data\\响度.txt";
inline constexpr wchar_t kLoudnessTipPrefix[] = L"响度 ";
inline constexpr wchar_t kLoudnessTipGain[] = L"，均衡 ";
inline constexpr wchar_t kLoudnessTooQuiet[] = L"过低";
inline constexpr wchar_t kLoudnessNotMeasuredTip[] = L"响度尚未测出";
inline constexpr wchar_t kSoundFolder[] = L"\\mp3\\";
inline constexpr wchar_t kImportFile[] = L"\\mp3\\.mp3";

}  // namespace soundpad::text
