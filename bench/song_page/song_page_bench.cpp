// Times the song page's list work on the program's own path: the song page's controls as the main window
// declares them, connected by the song page itself, holding a long song list in "data\dat.txt" beside this
// program. Figures: a keystroke in the search box until the list has painted its new selection, the start-up
// load of the song list, and the save. Prints figures; not a test.
//
//   song_page_bench.exe [lines (default 10000)] [rounds (default 15)]
//
// It writes (and afterwards deletes) "data\dat.txt" in its own folder.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/songs/song_file.h"
#include "app/songs/song_page.h"
#include "app/songs/song_page_layout.h"
#include "app/songs/song_list_search.h"
#include "app/songs/song_search.h"
#include "app/base/program_folder.h"
#include "platform/file_access.h"
#include "platform/form.h"
#include "platform/text_encoding.h"

namespace {

constexpr wchar_t kTab[] = L"选择夹1";
constexpr size_t kShortListLines = 1000;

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

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

form::FormSpec SongPageSpec() {
  form::FormSpec layout;
  layout.caption = L"song page bench";
  layout.x = 60;
  layout.y = 60;
  layout.width = 600;
  layout.height = 340;
  layout.controls.push_back({form::Kind::Tab, kTab, 8, 8, 576, 224, L"", L"", 0, {L"1"}});
  songs::AddSongPageControls(layout.controls, kTab, 1);
  return layout;
}

std::wstring SongFilePath() { return base::ProgramPath(L"\\data\\dat.txt"); }

// The start-up load: read, parse, and the list box filled from the song list, as the main window runs it.
void TimeLoad(form::Form& page, int rounds, const char* when) {
  Figures total;
  HWND list = page.Control(songs::name::kSongList);
  for (int r = 0; r < rounds; ++r) {
    LARGE_INTEGER t0 = Now();
    songs::LoadSongList(page);
    UpdateWindow(list);
    LARGE_INTEGER t1 = Now();
    total.Add(Milliseconds(t0, t1));
  }
  std::printf("load %d lines (%s): median %.2f ms, max %.2f ms\n",
              static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)), when, total.Median(), total.Max());
}

// The save button's work: the song list's bytes taken in one go and the whole-file replacement.
void TimeSave(form::Form& page, int rounds) {
  Figures total;
  for (int r = 0; r < rounds; ++r) {
    LARGE_INTEGER t0 = Now();
    if (!songs::SaveSongList()) {
      std::printf("save: cannot write the song file\n");
      return;
    }
    LARGE_INTEGER t1 = Now();
    total.Add(Milliseconds(t0, t1));
  }
  std::printf("save %d lines: median %.2f ms, max %.2f ms%s\n",
              static_cast<int>(SendMessageW(page.Control(songs::name::kSongList), LB_GETCOUNT, 0, 0)),
              total.Median(), total.Max(), total.Median() <= 50.0 ? "" : "  [over 50 ms]");
}

// One keystroke: the search box holds all but the last character of `search`; the last one is typed as a
// WM_CHAR, whose text change runs the song page's search, and the list then paints at once. The clock stops
// when the list's paint has returned.
void TimeKeystroke(form::Form& page, const std::wstring& search, const char* label, int rounds) {
  Figures select, paint, total;
  HWND edit = page.Control(songs::name::kSearchBox);
  HWND list = page.Control(songs::name::kSongList);
  const std::wstring before = search.substr(0, search.size() - 1);
  for (int r = 0; r < rounds; ++r) {
    SetWindowTextW(edit, before.c_str());
    SendMessageW(edit, EM_SETSEL, before.size(), before.size());
    UpdateWindow(list);
    PumpMessages();
    LARGE_INTEGER t0 = Now();
    SendMessageW(edit, WM_CHAR, search.back(), 1);
    LARGE_INTEGER t1 = Now();
    UpdateWindow(list);
    GdiFlush();
    LARGE_INTEGER t2 = Now();
    select.Add(Milliseconds(t0, t1));
    paint.Add(Milliseconds(t1, t2));
    total.Add(Milliseconds(t0, t2));
  }
  const int selected = static_cast<int>(SendMessageW(list, LB_GETSELCOUNT, 0, 0));
  std::printf(
      "keystroke to painted, search %-9s: median %6.2f ms, max %6.2f ms (search and select %.2f, paint %.2f),"
      " %d selected%s\n",
      label, total.Median(), total.Max(), select.Median(), paint.Median(), selected,
      total.Median() <= 16.0 ? "" : "  [over 16 ms]");
}

// The matching alone, on the same lines, to tell it from the list box's share of a keystroke.
void TimeMatching(HWND list, const std::wstring& search, const char* label, int rounds) {
  std::string bytes;
  if (platform::ReadWholeFile(SongFilePath(), 64u << 20, bytes) != platform::FileReadStatus::kRead) return;
  const std::vector<std::string> lines = songs::ParseSongFile(bytes);
  const std::string gbkSearch = platform::ToGbk(search);
  Figures match, apply;
  for (int r = 0; r < rounds; ++r) {
    LARGE_INTEGER t0 = Now();
    const std::vector<bool> selected = songs::SearchSelection(lines, gbkSearch);
    LARGE_INTEGER t1 = Now();
    match.Add(Milliseconds(t0, t1));
    songs::ApplySearchToList(list, lines, "");
    LARGE_INTEGER t2 = Now();
    songs::ApplySearchToList(list, lines, gbkSearch);
    LARGE_INTEGER t3 = Now();
    apply.Add(Milliseconds(t2, t3));
  }
  std::printf("  search %-9s: matching %6.2f ms, matching and selecting in the list box %6.2f ms (medians)\n",
              label, match.Median(), apply.Median());
}

void TimeKeystrokes(form::Form& page, int rounds) {
  struct Search {
    const wchar_t* text;
    const char* label;
  };
  static const Search kSearches[] = {{L"q", "q"}, {L"qh", "qh"},   {L"qhc", "qhc"},
                                     {L"C", "C"}, {L"520", "520"}, {L"青花", "青花(GBK)"}};
  for (const Search& search : kSearches) TimeKeystroke(page, search.text, search.label, rounds);
  for (const Search& search : kSearches)
    TimeMatching(page.Control(songs::name::kSongList), search.text, search.label, rounds);
}

bool WriteSongFile(size_t lines) {
  return platform::ReplaceWholeFile(SongFilePath(), songs::SerializeSongFile(MakeSongLines(lines)));
}

}  // namespace

int main(int argc, char** argv) {
  const long requestedLines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  const long requestedRounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 15;
  const size_t lineCount =
      requestedLines > 0 && requestedLines <= 1000000 ? static_cast<size_t>(requestedLines) : 10000;
  const int rounds = requestedRounds > 0 && requestedRounds <= 1000 ? static_cast<int>(requestedRounds) : 15;

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  const std::wstring dataFolder = base::ProgramPath(L"\\data");
  CreateDirectoryW(dataFolder.c_str(), nullptr);
  form::Form page(SongPageSpec());
  if (!page.Load(true) || !page.Control(songs::name::kSongList) || !page.Control(songs::name::kSearchBox)) {
    std::printf("cannot create the song page's windows\n");
    return 1;
  }
  songs::ConnectSongPage(page);

  const size_t sizes[] = {kShortListLines, lineCount};
  for (size_t lines : sizes) {
    if (!WriteSongFile(lines)) {
      std::printf("cannot write %ls\n", SongFilePath().c_str());
      return 1;
    }
    std::printf("song page with %zu lines, %d rounds each\n", lines, rounds);
    page.Hide();
    TimeLoad(page, std::min(rounds, 5), "window hidden, as at start-up");
    page.Show();
    UpdateWindow(page.Hwnd());
    PumpMessages();
    TimeKeystrokes(page, rounds);
    TimeSave(page, std::min(rounds, 5));
  }

  page.Destroy();
  DeleteFileW(base::ProgramPath(L"\\data\\dat.txt").c_str());
  RemoveDirectoryW(dataFolder.c_str());
  return 0;
}
