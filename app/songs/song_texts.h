#pragma once
// Texts of the song page, as the user sees them (UTF-16 for the W APIs), and the song files' names.

namespace songs {

// Put back into the search box after every list command; as a search text it selects nothing.
inline constexpr wchar_t kSearchPrompt[] = L"输入首字母查询";
// Fixed label above the list; the user lines up name, key and scale under it with spaces.
inline constexpr wchar_t kColumnTitle[] = L"歌曲名                基调     音阶    ";

inline constexpr wchar_t kAddButton[] = L"添加";
inline constexpr wchar_t kDeleteButton[] = L"删除";
inline constexpr wchar_t kSaveButton[] = L"保存";
inline constexpr wchar_t kWebSearchButton[] = L"远程搜索";

inline constexpr wchar_t kWarningCaption[] = L"提示";
inline constexpr wchar_t kAddNeedsTextMessage[] = L"请输入要增加的名称！";
inline constexpr wchar_t kDeleteNeedsItemMessage[] = L"请选择要删除的项目！";
inline constexpr wchar_t kSavedMessage[] = L"保存完毕";
inline constexpr wchar_t kSavedCaption[] = L"保存基调";
inline constexpr wchar_t kSaveFailedMessage[] =
    L"保存失败：歌曲列表文件无法写入，列表仍在程序中，请检查后再保存。";
// A "dat.txt" that is there but did not load: said once, when the song page is first shown.
inline constexpr wchar_t kSongFileUnreadableMessage[] =
    L"歌曲列表文件 dat.txt 无法读取（可能正被其他程序占用），列表暂时为空。\r\n"
    L"保存时会先把原来的文件另存为 dat.txt.bak，原来的歌曲不会丢失。";
inline constexpr wchar_t kSongFileNotTextMessage[] =
    L"歌曲列表文件 dat.txt 不是 GBK 文本（可能是 Unicode 格式），无法读取，列表暂时为空。\r\n"
    L"保存时会先把原来的文件另存为 dat.txt.bak，原来的歌曲不会丢失。";
// "保存" while the file that did not load still cannot be copied aside.
inline constexpr wchar_t kSongFileNotKeptMessage[] =
    L"保存失败：原来的歌曲列表文件 dat.txt 无法读取，无法先另存为 dat.txt.bak，为免丢失没有覆盖它。\r\n"
    L"请关闭占用它的程序后再保存，列表仍在程序中。";
// A line or chart cell with a character GBK cannot hold is refused, not stored as '?'; the message goes on
// with the character in quotes.
inline constexpr wchar_t kLineNotGbkMessage[] = L"这一行无法保存：含有 GBK 编码不支持的字符 ";
inline constexpr wchar_t kCellNotGbkMessage[] = L"这一格无法保存，已恢复原样：含有 GBK 编码不支持的字符 ";
inline constexpr wchar_t kNotGbkAdvice[] = L"。请换用其他字符。";

// After a key chart cell edit that could not be written; the next edit tries again.
inline constexpr wchar_t kKeyChartSaveFailedMessage[] =
    L"保存失败：基调表文件无法写入，表格仍在程序中，请检查后再修改。";

// Appended to the search box text of a web search: "numbered notation".
inline constexpr wchar_t kNotationWord[] = L"简谱";

// Key chart: pitch names down column 0 (rows 1 to 12), column titles across row 0 (columns 1 to 8).
inline constexpr int kKeyChartFirstColumnWidth = 35;
inline constexpr const wchar_t* kPitchNames[12] = {L"C",  L"C#", L"D",  L"D#", L"E",  L"F",
                                                   L"F#", L"G",  L"G#", L"A",  L"A#", L"B"};
inline constexpr const wchar_t* kKeyChartColumnTitles[8] = {L"歌曲名称 一", L"歌曲名称 二", L"歌曲名称 三",
                                                            L"歌曲名称 四", L"歌曲名称 五", L"歌曲名称 六",
                                                            L"歌曲名称 七", L"歌曲名称 八"};

// Relative to the data folder.
inline constexpr wchar_t kSongFileName[] = L"\\dat.txt";
inline constexpr wchar_t kKeyChartFileName[] = L"\\gjbg.ini";

}  // namespace songs
