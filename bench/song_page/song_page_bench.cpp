// Times the song page's list work in a real list box holding a long song list: a keystroke in the search box
// until the list has repainted its new selection, and the save and the load of the song file. Prints figures.
//
//   song_page_bench.exe [lines (default 10000)] [rounds (default 15)]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/songs/song_file.h"
#include "app/songs/song_list_search.h"
#include "app/songs/song_search.h"
#include "platform/file_access.h"
#include "platform/form.h"
#include "platform/text_encoding.h"

namespace {

// The song page's list and search box, with the places, sizes and styles the main window gives them.
constexpr int kListX = 8, kListY = 32, kListWidth = 256, kListHeight = 114;
constexpr int kEditX = 8, kEditY = 157, kEditWidth = 256, kEditHeight = 24;
constexpr int kEditId = 1, kListId = 2;
constexpr size_t kSongFileLimit = 64u << 20;
constexpr size_t kShortListLines = 1000;

HWND gList = nullptr;

// Controls with some events, and skinned controls, are subclassed; each message through a subclass has a cost
// of its own, so the figures here are those of a subclassed list (the worst case).
LRESULT CALLBACK PassOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / frequency;
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

struct Figures {
  std::vector<double> samples;
  void Add(double ms) { samples.push_back(ms); }
  double Median() const {
    if (samples.empty()) return 0;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  double Max() const { return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end()); }
};

// Lines as a host writes them: a title (now and then a live or cover version) padded under the column title
// "歌曲名                基调     音阶    ", then the key and the scale.
std::vector<std::string> MakeSongLines(size_t count) {
  static const wchar_t* const kTitles[] = {
      L"青花瓷",        L"稻香",       L"晴天",     L"七里香",         L"小幸运",   L"后来",
      L"十年",          L"演员",       L"平凡之路", L"夜空中最亮的星", L"红豆",     L"月亮代表我的心",
      L"甜蜜蜜",        L"童话",       L"江南",     L"告白气球",       L"成都",     L"体面",
      L"光年之外",      L"起风了",     L"凉凉",     L"匆匆那年",       L"当你老了", L"老男孩",
      L"南山南",        L"消愁",       L"海阔天空", L"光辉岁月",       L"真的爱你", L"千里之外",
      L"菊花台",        L"东风破",     L"发如雪",   L"简单爱",         L"倔强",     L"突然好想你",
      L"大鱼",          L"漠河舞厅",   L"孤勇者",   L"少年",           L"学猫叫",   L"520我爱你",
      L"爱你一万年",    L"小苹果",     L"卷珠帘",   L"传奇",           L"因为爱情", L"青春修炼手册",
      L"花海",          L"听妈妈的话", L"好久不见", L"十年2",          L"明天你好", L"父亲",
      L"时间都去哪儿了"};
  static const wchar_t* const kVersions[] = {L"", L"(Live)", L" 女声版", L" 男声版", L" DJ版", L" 伴奏"};
  static const char* const kKeys[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  static const wchar_t* const kScales[] = {L"大调", L"小调"};
  constexpr size_t kTitleColumn = 22, kKeyColumn = 9;
  const size_t titles = std::size(kTitles), versions = std::size(kVersions);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string line =
        platform::ToGbk(std::wstring(kTitles[i % titles]) + kVersions[(i / titles) % versions]);
    line.append(line.size() < kTitleColumn ? kTitleColumn - line.size() : 1, ' ');
    std::string key = kKeys[(i * 7) % std::size(kKeys)];
    key.append(kKeyColumn - key.size(), ' ');
    lines.push_back(line + key + platform::ToGbk(kScales[(i / 3) % 2]));
  }
  return lines;
}

std::wstring ItemText(HWND list, int index) {
  LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The search box's text-changed event runs the search, as on the song page.
  if (message == WM_COMMAND && LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE && gList) {
    HWND edit = reinterpret_cast<HWND>(lParam);
    int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    songs::ApplySearchToList(gList, platform::ToGbk(text));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct Page {
  HWND window = nullptr, edit = nullptr, list = nullptr;
  HFONT font = nullptr;
};

Page CreatePage() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW cls{};
  cls.lpfnWndProc = PageProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = L"LanxiSongPageBench";
  RegisterClassW(&cls);
  Page page;
  page.window = CreateWindowExW(0, cls.lpszClassName, L"song page bench", WS_OVERLAPPEDWINDOW, 60, 60, 300,
                                240, nullptr, nullptr, instance, nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = GB2312_CHARSET;
  lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
  page.font = CreateFontIndirectW(&lf);
  page.list = CreateWindowExW(WS_EX_CLIENTEDGE, L"ListBox", L"",
                              WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                  LBS_HASSTRINGS | WS_VSCROLL,
                              kListX, kListY, kListWidth, kListHeight, page.window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
  page.edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kEditX,
                              kEditY, kEditWidth, kEditHeight, page.window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
  SetWindowSubclass(page.list, PassOn, 1, 0);
  SetWindowSubclass(page.edit, PassOn, 1, 0);
  SendMessageW(page.list, WM_SETFONT, reinterpret_cast<WPARAM>(page.font), FALSE);
  SendMessageW(page.edit, WM_SETFONT, reinterpret_cast<WPARAM>(page.font), FALSE);
  gList = page.list;
  return page;
}

// The start-up load of the song page: read, parse, and one list item per line with the program's decoding,
// into a list told the number of lines beforehand and kept from redrawing until the last one is in, the
// items added through the list box's own procedure.
void TimeLoad(HWND list, const std::string& path, int rounds, const char* when) {
  Figures read, parse, fill, total;
  for (int r = 0; r < rounds; ++r) {
    LARGE_INTEGER t0 = Now();
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    std::string bytes;
    if (platform::ReadWholeFile(path, kSongFileLimit, bytes) != platform::FileReadStatus::kRead) {
      std::printf("load: cannot read the song file\n");
      return;
    }
    LARGE_INTEGER t1 = Now();
    std::vector<std::string> lines = songs::ParseSongFile(bytes);
    LARGE_INTEGER t2 = Now();
    SendMessageW(list, LB_INITSTORAGE, lines.size(), bytes.size() * sizeof(wchar_t));
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    auto listBoxProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(list, GCLP_WNDPROC));
    for (const std::string& line : lines) {
      std::wstring text = platform::FromGbk(line);
      LRESULT index =
          CallWindowProcW(listBoxProc, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      if (index >= 0) CallWindowProcW(listBoxProc, list, LB_SETITEMDATA, index, 0);
      form::YieldToPendingInput();
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    LARGE_INTEGER t3 = Now();
    read.Add(Milliseconds(t0, t1));
    parse.Add(Milliseconds(t1, t2));
    fill.Add(Milliseconds(t2, t3));
    total.Add(Milliseconds(t0, t3));
  }
  std::printf("load %d lines (%s): median %.2f ms, max %.2f ms (read %.2f, parse %.2f, list fill %.2f)\n",
              static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)), when, total.Median(), total.Max(),
              read.Median(), parse.Median(), fill.Median());
}

// The save button's work: every item's text in GBK, the file's bytes, and the whole-file replacement.
void TimeSave(HWND list, const std::string& path, int rounds) {
  Figures gather, serialize, write, total;
  size_t size = 0;
  for (int r = 0; r < rounds; ++r) {
    LARGE_INTEGER t0 = Now();
    std::vector<std::string> items;
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      items.push_back(platform::ToGbk(ItemText(list, i)));
      form::YieldToPendingInput();
    }
    LARGE_INTEGER t1 = Now();
    std::string bytes = songs::SerializeSongFile(items);
    LARGE_INTEGER t2 = Now();
    if (!platform::ReplaceWholeFile(path, bytes)) {
      std::printf("save: cannot write the song file\n");
      return;
    }
    LARGE_INTEGER t3 = Now();
    size = bytes.size();
    gather.Add(Milliseconds(t0, t1));
    serialize.Add(Milliseconds(t1, t2));
    write.Add(Milliseconds(t2, t3));
    total.Add(Milliseconds(t0, t3));
  }
  std::printf(
      "save %d lines (%zu bytes): median %.2f ms, max %.2f ms (list texts %.2f, serialize %.2f, write "
      "%.2f)\n",
      static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)), size, total.Median(), total.Max(),
      gather.Median(), serialize.Median(), write.Median());
}

// One keystroke: the search box holds all but the last character of `search`; the last one is typed as a
// WM_CHAR, whose text change runs the search, and the list then paints at once. The clock stops when the
// list's paint has returned.
void TimeKeystroke(const Page& page, const std::wstring& search, const char* label, int rounds) {
  Figures select, paint, total;
  const std::wstring before = search.substr(0, search.size() - 1);
  for (int r = 0; r < rounds; ++r) {
    SetWindowTextW(page.edit, before.c_str());
    SendMessageW(page.edit, EM_SETSEL, before.size(), before.size());
    UpdateWindow(page.list);
    PumpMessages();
    LARGE_INTEGER t0 = Now();
    SendMessageW(page.edit, WM_CHAR, search.back(), 1);
    LARGE_INTEGER t1 = Now();
    UpdateWindow(page.list);
    GdiFlush();
    LARGE_INTEGER t2 = Now();
    select.Add(Milliseconds(t0, t1));
    paint.Add(Milliseconds(t1, t2));
    total.Add(Milliseconds(t0, t2));
  }
  const int selected = static_cast<int>(SendMessageW(page.list, LB_GETSELCOUNT, 0, 0));
  std::printf(
      "keystroke to painted, search %-7s: median %6.2f ms, max %6.2f ms (search and select %.2f, paint %.2f),"
      " %d selected%s\n",
      label, total.Median(), total.Max(), select.Median(), paint.Median(), selected,
      total.Median() <= 16.0 ? "" : "  [over 16 ms]");
}

// Where a keystroke's time goes, for a search done the simple way (clear everything, then select each match on
// its own), each step timed on its own; ApplySearchToList changes only the items that differ, a run at a time.
void TimeSearchSteps(const Page& page, const std::wstring& search, const char* label, int rounds) {
  Figures deselect, texts, match, select, paint;
  const std::string gbkSearch = platform::ToGbk(search);
  for (int r = 0; r < rounds; ++r) {
    SetWindowTextW(page.edit, L"");
    UpdateWindow(page.list);
    PumpMessages();
    const int count = static_cast<int>(SendMessageW(page.list, LB_GETCOUNT, 0, 0));
    LARGE_INTEGER t0 = Now();
    SendMessageW(page.list, LB_SETSEL, FALSE, -1);
    LARGE_INTEGER t1 = Now();
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(platform::ToGbk(ItemText(page.list, i)));
    LARGE_INTEGER t2 = Now();
    std::vector<bool> selected = songs::SearchSelection(lines, gbkSearch);
    LARGE_INTEGER t3 = Now();
    SendMessageW(page.list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < count; ++i) {
      if (selected[static_cast<size_t>(i)]) SendMessageW(page.list, LB_SETSEL, TRUE, i);
    }
    SendMessageW(page.list, WM_SETREDRAW, TRUE, 0);
    LARGE_INTEGER t4 = Now();
    InvalidateRect(page.list, nullptr, TRUE);
    UpdateWindow(page.list);
    GdiFlush();
    LARGE_INTEGER t5 = Now();
    deselect.Add(Milliseconds(t0, t1));
    texts.Add(Milliseconds(t1, t2));
    match.Add(Milliseconds(t2, t3));
    select.Add(Milliseconds(t3, t4));
    paint.Add(Milliseconds(t4, t5));
  }
  std::printf(
      "  steps, search %-7s: deselect all %.2f, list texts to GBK %.2f, SearchSelection %.2f,"
      " LB_SETSEL of the matches one by one %.2f, paint %.2f ms (medians)\n",
      label, deselect.Median(), texts.Median(), match.Median(), select.Median(), paint.Median());
}

std::string BenchFolder() {
  wchar_t temp[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temp);
  std::wstring folder =
      std::wstring(temp, length) + L"lanxi-song-page-bench-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  return platform::ToGbk(folder);
}

}  // namespace

int main(int argc, char** argv) {
  const long requestedLines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  const long requestedRounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 15;
  const size_t lineCount =
      requestedLines > 0 && requestedLines <= 1000000 ? static_cast<size_t>(requestedLines) : 10000;
  const int rounds = requestedRounds > 0 && requestedRounds <= 1000 ? static_cast<int>(requestedRounds) : 15;

  const std::string folder = BenchFolder();
  const std::string path = folder + "\\dat.txt";
  if (!platform::ReplaceWholeFile(path, songs::SerializeSongFile(MakeSongLines(lineCount)))) {
    std::printf("cannot write %s\n", path.c_str());
    return 1;
  }
  Page page = CreatePage();
  if (!page.window || !page.list || !page.edit) {
    std::printf("cannot create the song page's windows\n");
    return 1;
  }
  std::printf("song page with %zu lines, %d rounds each\n", lineCount, rounds);
  TimeLoad(page.list, path, std::min(rounds, 5), "list hidden, as at start-up");

  ShowWindow(page.window, SW_SHOWNORMAL);
  UpdateWindow(page.window);
  PumpMessages();
  struct Search {
    const wchar_t* text;
    const char* label;
  };
  static const Search kSearches[] = {{L"q", "q"}, {L"qh", "qh"},   {L"qhc", "qhc"},
                                     {L"C", "C"}, {L"520", "520"}, {L"青花", "青花(GBK)"}};
  for (const Search& search : kSearches) TimeKeystroke(page, search.text, search.label, rounds);
  std::printf("where a keystroke's time goes:\n");
  for (const Search& search : kSearches)
    TimeSearchSteps(page, search.text, search.label, std::min(rounds, 5));

  TimeSave(page.list, path, std::min(rounds, 5));
  // Filling a list that is on screen costs far more per line (each insertion updates the scroll bar and
  // repaints), so the comparison is made on a shorter list.
  const std::string shortPath = folder + "\\short.txt";
  if (platform::ReplaceWholeFile(shortPath, songs::SerializeSongFile(MakeSongLines(kShortListLines)))) {
    TimeLoad(page.list, shortPath, 1, "list shown");
    ShowWindow(page.window, SW_HIDE);
    TimeLoad(page.list, shortPath, 1, "list hidden");
    DeleteFileW(platform::FromGbk(shortPath).c_str());
  }

  DestroyWindow(page.window);
  DeleteObject(page.font);
  DeleteFileW(platform::FromGbk(path).c_str());
  RemoveDirectoryW(platform::FromGbk(folder).c_str());
  return 0;
}
