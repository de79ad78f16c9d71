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
inline constexpr wchar_t kSaveFailedMessage[] = L"保存失败：歌曲列表文件无法写入，列表仍在程序中，请检查后再保存。";
// After a key chart cell edit that could not be written; the next edit tries again.
inline constexpr wchar_t kKeyChartSaveFailedMessage[] = L"保存失败：基调表文件无法写入，表格仍在程序中，请检查后再修改。";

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
