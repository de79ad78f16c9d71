#include "app/songs/song_page.h"

#include <shellapi.h>

#include "app/songs/notation_search.h"
#include "app/songs/song_file.h"
#include "app/songs/song_list_search.h"
#include "app/songs/song_page_layout.h"
#include "app/songs/song_texts.h"
#include "app/soundpad/program_folder.h"
#include "app/soundpad/startup_timing.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/grid_control.h"
#include "platform/text_encoding.h"
#include "platform/file_access.h"
#include "skin/skin_object.h"

namespace songs {
namespace {

constexpr int kKeyChartRows = 13;
constexpr int kKeyChartColumns = 9;
constexpr int kKeyChartId = 3001;
// A song list is a few hundred lines; anything beyond this is not a song list.
constexpr size_t kSongFileLimit = 64u << 20;

std::wstring SongFilePath() { return soundpad::ProgramPath(L"\\data") + kSongFileName; }
std::wstring KeyChartPath() { return soundpad::ProgramPath(L"\\data") + kKeyChartFileName; }

HWND List(form::Form& main) { return main.Control(name::kSongList); }

void AppendItem(HWND list, const std::wstring& text) {
  LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index >= 0) SendMessageW(list, LB_SETITEMDATA, index, 0);
}

void Warn(form::Form& main, const wchar_t* message) {
  form::ShowMessage(main.Hwnd(), message, kWarningCaption, MB_ICONWARNING);
}

void Add(form::Form& main) {
  std::wstring text = main.Text(name::kSearchBox);
  if (text.empty()) {
    Warn(main, kAddNeedsTextMessage);
    return;
  }
  AppendItem(List(main), text);
  PutPromptBack(main);
}

void Delete(form::Form& main) {
  HWND list = List(main);
  LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) {
    Warn(main, kDeleteNeedsItemMessage);
    return;
  }
  {
    std::vector<int> selected(static_cast<size_t>(count));
    SendMessageW(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(selected.data()));
    // Highest first, so that every deletion leaves the remaining indices valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) SendMessageW(list, LB_DELETESTRING, *it, 0);
  }
  PutPromptBack(main);
}

void Save(form::Form& main) {
  HWND list = List(main);
  std::vector<std::string> items;
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    items.push_back(platform::ToGbk(ListItemText(list, i)));
    form::YieldToPendingInput();
  }
  // The list exists only in memory until saved: a failed write must say so rather than report success, and
  // the file is replaced as a whole so an interruption cannot truncate it.
  if (platform::ReplaceWholeFile(platform::ToGbk(SongFilePath()), SerializeSongFile(items))) {
    form::ShowMessage(main.Hwnd(), kSavedMessage, kSavedCaption);
  } else {
    form::ShowMessage(main.Hwnd(), kSaveFailedMessage, kSavedCaption, MB_ICONERROR);
  }
  PutPromptBack(main);
}

void CopyCurrentItemToSearchBox(form::Form& main) {
  HWND list = List(main);
  LRESULT current = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
  if (current < 0 || SendMessageW(list, LB_GETSEL, current, 0) <= 0) return;
  main.SetText(name::kSearchBox, ListItemText(list, static_cast<int>(current)));
}

void Search(form::Form& main) {
  ApplySearchToList(List(main), platform::ToGbk(main.Text(name::kSearchBox)));
}

void WebSearch(form::Form& main) {
  std::wstring url = NotationSearchUrl(main.Text(name::kSearchBox));
  ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  PutPromptBack(main);
}

}  // namespace

void LoadSongList(form::Form& main) {
  HWND list = List(main);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  std::string bytes;
  if (platform::ReadWholeFile(platform::ToGbk(SongFilePath()), kSongFileLimit, bytes) == platform::FileReadStatus::kRead) {
    const std::vector<std::string> lines = ParseSongFile(bytes);
    // Room for every line at once: a list box grown item by item copies its item table again and again.
    SendMessageW(list, LB_INITSTORAGE, lines.size(), bytes.size() * sizeof(wchar_t));
    // Nothing to show before the last line is in; the list updates its scroll bar and repaints once.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (const std::string& line : lines) {
      AppendItem(list, platform::FromGbk(line));
      form::YieldToPendingInput();
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  soundpad::ReportMoment(L"songs_loaded");
}

void PutPromptBack(form::Form& main) { main.SetText(name::kSearchBox, kSearchPrompt); }

void SetUpKeyChart(form::Form& main) {
  HWND tab = main.Control(name::kChartTab);
  platform::GridControl* grid = platform::GridControl::Create(tab, 0, 0, 296, 208, kKeyChartId);
  if (!grid) return;
  form::SetProgramName(grid->Hwnd(), name::kKeyChart);
  grid->SetDimensions(kKeyChartRows, kKeyChartColumns);
  grid->SetColumnWidth(0, kKeyChartFirstColumnWidth);
  for (int row = 1; row < kKeyChartRows; ++row) grid->SetCellText(row, 0, kPitchNames[row - 1]);
  for (int column = 1; column < kKeyChartColumns; ++column) grid->SetCellText(0, column, kKeyChartColumnTitles[column - 1]);
  // The chart's white cells show the skin picture through them.
  skin::Skin().SkinGrid(grid->Hwnd(), 0xFFFFFF, /*containerColour=*/0, /*containerAlpha=*/50);
  grid->LoadFromFile(KeyChartPath());
  grid->OnCellEdited([grid](int, int) { grid->SaveToFile(KeyChartPath()); });
}

void ConnectSongPage(form::Form& main) {
  main.OnClick(name::kAddButton, [&main] { Add(main); });
  main.OnClick(name::kDeleteButton, [&main] { Delete(main); });
  main.OnClick(name::kSaveButton, [&main] { Save(main); });
  main.OnClick(name::kWebSearchButton, [&main] { WebSearch(main); });
  main.OnDoubleClick(name::kSongList, [&main] { CopyCurrentItemToSearchBox(main); });
  main.OnTextChanged(name::kSearchBox, [&main] { Search(main); });
  main.OnGotFocus(name::kSearchBox, [&main] { main.SetText(name::kSearchBox, L""); });
}

}  // namespace songs
