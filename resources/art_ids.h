// Ids of the program's embedded icons and pictures (resources/art.rc, drawn by tools/make-art.sh).
// The resource compiler reads only the ART_* numbers; C++ code uses the art::k* constants.
#ifndef LANXI_RESOURCES_ART_IDS_H_
#define LANXI_RESOURCES_ART_IDS_H_

// Icons. The program icon is also stored under the name "DEFAULT_ICON", the fallback when id 129 fails.
#define ART_ICON_APP 129
#define ART_ICON_TRAY 130

// Opening animation: PNG frames with alpha, frame k (1-based) is ART_SPLASH_FIRST_FRAME + k - 1.
#define ART_SPLASH_FIRST_FRAME 1001
#define ART_SPLASH_FRAME_COUNT 27

// Tab bar pictures (PNG with alpha, square).
#define ART_TAB_COMMON 1101
#define ART_TAB_HOST 1102
#define ART_TAB_CUSTOM 1103
#define ART_TAB_SONG_KEY 1104

// Skin background pictures of the five built-in styles.
#define ART_SKIN_BLUE 1201
#define ART_SKIN_GREEN 1202
#define ART_SKIN_PURPLE 1203
#define ART_SKIN_ELEGANT 1204
#define ART_SKIN_DEFAULT 1205

// Caption button "换皮肤", the picture buttons, and the banner of the canvas "画板1".
#define ART_CAPTION_SKIN_BUTTON 1301
#define ART_BUTTON_ONLINE_CONTACT 1302
#define ART_BUTTON_WANGWANG 1303
#define ART_BUTTON_SHOP 1304
#define ART_BUTTON_REMOTE_SEARCH 1305
#define ART_BANNER 1306

// The frame's other caption buttons (PNG with alpha, 26 x 18; close 38 x 18).
#define ART_CAPTION_HELP 1401
#define ART_CAPTION_MAIN_MENU 1402
#define ART_CAPTION_MINIMIZE 1403
#define ART_CAPTION_MAXIMIZE 1404
#define ART_CAPTION_RESTORE 1405
#define ART_CAPTION_CLOSE 1406

#ifndef RC_INVOKED
namespace art {

inline constexpr int kIconApp = ART_ICON_APP;
inline constexpr int kIconTray = ART_ICON_TRAY;
inline constexpr wchar_t kIconAppName[] = L"DEFAULT_ICON";

inline constexpr int kSplashFirstFrame = ART_SPLASH_FIRST_FRAME;
inline constexpr int kSplashFrameCount = ART_SPLASH_FRAME_COUNT;
inline constexpr int kSplashFrameWidth = 324;
inline constexpr int kSplashFrameHeight = 386;

// Resource id of animation frame `frame`, counted from 1 like the splash timer's ticks.
constexpr int SplashFrameId(int frame) { return kSplashFirstFrame + frame - 1; }

// Tabs in bar order: "常用音效", "主持音效", "自定音效", "基调查询".
inline constexpr int kTabCommon = ART_TAB_COMMON;
inline constexpr int kTabHost = ART_TAB_HOST;
inline constexpr int kTabCustom = ART_TAB_CUSTOM;
inline constexpr int kTabSongKey = ART_TAB_SONG_KEY;

// Styles "蓝色风格" (PNG), "绿色风格", "紫色风格", "淡雅风格" and "底图" (JPEG).
inline constexpr int kSkinBlue = ART_SKIN_BLUE;
inline constexpr int kSkinGreen = ART_SKIN_GREEN;
inline constexpr int kSkinPurple = ART_SKIN_PURPLE;
inline constexpr int kSkinElegant = ART_SKIN_ELEGANT;
inline constexpr int kSkinDefault = ART_SKIN_DEFAULT;

// "换皮肤" caption button, 26 x 18.
inline constexpr int kCaptionSkinButton = ART_CAPTION_SKIN_BUTTON;
// Picture buttons "在线联系" ("QQ"), "旺旺沟通" ("旺旺"), "音频商城" ("淘宝") and "远程搜索" ("按钮74").
inline constexpr int kButtonOnlineContact = ART_BUTTON_ONLINE_CONTACT;
inline constexpr int kButtonWangwang = ART_BUTTON_WANGWANG;
inline constexpr int kButtonShop = ART_BUTTON_SHOP;
inline constexpr int kButtonRemoteSearch = ART_BUTTON_REMOTE_SEARCH;
// Banner stretched over the canvas "画板1".
inline constexpr int kBanner = ART_BANNER;

// Caption buttons "帮助", "主菜单", "最小化", "最大化" (and its restore picture while maximised) and "关闭":
// white glyphs with a dark outline on transparency, 26 x 18 except the 38 x 18 close button.
inline constexpr int kCaptionHelp = ART_CAPTION_HELP;
inline constexpr int kCaptionMainMenu = ART_CAPTION_MAIN_MENU;
inline constexpr int kCaptionMinimize = ART_CAPTION_MINIMIZE;
inline constexpr int kCaptionMaximize = ART_CAPTION_MAXIMIZE;
inline constexpr int kCaptionRestore = ART_CAPTION_RESTORE;
inline constexpr int kCaptionClose = ART_CAPTION_CLOSE;

}  // namespace art
#endif  // RC_INVOKED

#endif  // LANXI_RESOURCES_ART_IDS_H_
