#pragma once
// Everything a distributor of the program changes to make it theirs: the studio's shop page, its chat
// contact and the lines of the custom-software notice. The compiled-in texts below serve until the
// distributor ships "data\联系方式.ini" beside the program (see README.md), which is read each time an
// address is opened or the notice shown. Nothing else in the program names the studio's addresses.
#include <array>
#include <string>

namespace shell::studio {

// The studio's online shop, opened by "音视频设备网", "音频商城" and "旺旺沟通".
inline constexpr wchar_t kShopUrl[] = L"https://shop.lanxi-studio.example/";
// A chat with the studio's account in the host's instant-messaging client ("在线联系"). The account
// number is the distributor's to fill in; 0 opens the client without a contact.
inline constexpr wchar_t kChatUrl[] = L"tencent://message/?Menu=yes&uin=0";

// The custom-software notice: six lines, each padded with leading spaces so that it looks centred.
inline constexpr wchar_t kCustomSoftwareCaption[] = L"澜汐  软件科技工作室";
inline constexpr const wchar_t* kCustomSoftwareLines[6] = {
    L"                专业音视频软件定制",
    L"    音效软件 · 声卡调音软件 · 直播伴奏软件 · 录音软件",
    L"          在线联系：工作室客服（见主界面“在线联系”）",
    L"            联系电话：请向您的经销商索取",
    L"            澜汐 软件科技工作室",
    L"        本软件著作权归澜汐软件科技工作室所有",
};

// The update notice.
inline constexpr wchar_t kUpdateCaption[] = L"暂无更新，敬请期待！";
inline constexpr wchar_t kUpdateText[] = L"当前版本 2026年 v 2.0.0.1";

// The distributor's file, relative to the program folder, its section and its keys.
inline constexpr wchar_t kContactFile[] = L"\\data\\联系方式.ini";
inline constexpr wchar_t kContactSection[] = L"联系方式";
inline constexpr wchar_t kShopKey[] = L"商城网址";
inline constexpr wchar_t kChatKey[] = L"聊天链接";
// Keys of the notice lines the distributor may set: lines 2, 3, 4 and 6 ("第2行" ...). Lines 1 and 5 name
// the notice and the studio and stay as they are.
inline constexpr int kSettableLines[] = {2, 3, 4, 6};

struct Contact {
  std::wstring shopUrl;
  std::wstring chatUrl;
  std::array<std::wstring, 6> lines;
};

// The contact as `contactFile` sets it, each missing or empty value (or a missing file) given by the
// compiled-in text. An address is taken only in the plain forms of IsSafeContactAddress (a web address or a
// chat link): the shell opens whatever it is handed, and a settings file must not be able to name a program
// to run or slip words onto a handler's command line.
Contact LoadContact(const std::wstring& contactFile);

// The contact of the program folder's file.
Contact CurrentContact();

}  // namespace shell::studio
