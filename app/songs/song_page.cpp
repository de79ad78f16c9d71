#include "app/songs/song_page.h"

#include <shellapi.h>

#include <memory>
#include <string>
#include <utility>

#include "app/songs/key_chart_cells.h"
#include "app/songs/notation_search.h"
#include "app/songs/song_file_store.h"
#include "app/songs/song_list.h"
#include "app/songs/song_list_search.h"
#include "app/songs/song_list_view.h"
#include "app/songs/song_page_layout.h"
#include "app/songs/song_texts.h"
#include "app/base/program_folder.h"
#include "app/base/startup_timing.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/grid_control.h"
#include "platform/file_access.h"
#include "platform/text_encoding.h"
#include "skin/skin_object.h"

namespace songs {
namespace {

constexpr int kKeyChartRows = 13;
constexpr int kKeyChartColumns = 9;
constexpr int kKeyChartId = 3001;

std::wstring SongFilePath() { return base::ProgramPath(L"\\data") + kSongFileName; }
std::wstring KeyChartPath() { return base::ProgramPath(L"\\data") + kKeyChartFileName; }

HWND List(form::Form& main) { return main.Control(name::kSongList); }

// The song list of the page; the list box "列表框1" is its view.
SongList& Songs() {
  static SongList songs;
  return songs;
}

SongFileStore& SongFile() {
  static SongFileStore store(SongFilePath());
  return store;
}

// What the start-up load found, until the song page has said it once.
SongFileLoad& LoadToTell() {
  static SongFileLoad load = SongFileLoad::kLoaded;
  return load;
}

void TellLoadOnce(form::Form& main) {
  const SongFileLoad load = std::exchange(LoadToTell(), SongFileLoad::kLoaded);
  if (load == SongFileLoad::kUnreadable || load == SongFileLoad::kNotText) {
    form::ShowMessage(
        main.Hwnd(), load == SongFileLoad::kUnreadable ? kSongFileUnreadableMessage : kSongFileNotTextMessage,
        kWarningCaption, MB_ICONWARNING);
  }
}

std::wstring NotGbkMessage(const wchar_t* opening, const std::wstring& character) {
  return opening + (L"“" + character + L"”") + kNotGbkAdvice;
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
  // The list is kept as GBK bytes: a character GBK lacks would be stored as '?', another song.
  const std::wstring outside = platform::FirstCharacterOutsideGbk(text);
  if (!outside.empty()) {
    form::ShowMessage(main.Hwnd(), NotGbkMessage(kLineNotGbkMessage, outside), kWarningCaption,
                      MB_ICONWARNING);
    return;
  }
  Songs().Append(platform::ToGbk(text));
  ShowNewLines(List(main), Songs(), false);
  PutPromptBack(main);
}

void Delete(form::Form& main) {
  HWND list = List(main);
  const std::vector<int> selected = SelectedItems(list);
  if (selected.empty()) {
    Warn(main, kDeleteNeedsItemMessage);
    return;
  }
  Songs().Remove(selected);
  RemoveItems(list, selected);
  PutPromptBack(main);
}

void Save(form::Form& main) {
  // The list exists only in memory until saved: a failed write must say so rather than report success.
  switch (SaveSongListToFile()) {
    case SongFileSave::kSaved:
      form::ShowMessage(main.Hwnd(), kSavedMessage, kSavedCaption);
      break;
    case SongFileSave::kNotWritten:
      form::ShowMessage(main.Hwnd(), kSaveFailedMessage, kSavedCaption, MB_ICONERROR);
      break;
    case SongFileSave::kOldFileNotKept:
      form::ShowMessage(main.Hwnd(), kSongFileNotKeptMessage, kSavedCaption, MB_ICONERROR);
      break;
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
  ApplySearchToList(List(main), Songs().Lines(), platform::ToGbk(main.Text(name::kSearchBox)));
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
  LoadToTell() = SongFile().Load(Songs());
  ShowNewLines(list, Songs(), true);
  base::ReportMoment(L"songs_loaded");
}

SongFileSave SaveSongListToFile() {
  // The file's bytes are taken from the list in one go before anything is written, and nothing in between
  // lets other messages run, so the file always holds a list as it was at one moment. It is replaced as a
  // whole, so an interruption cannot truncate it.
  const SongFileSnapshot snapshot(Songs());
  return SongFile().Save(snapshot);
}

bool SaveSongList() { return SaveSongListToFile() == SongFileSave::kSaved; }

void PutPromptBack(form::Form& main) { main.SetText(name::kSearchBox, kSearchPrompt); }

void SetUpKeyChart(form::Form& main) {
  HWND tab = main.Control(name::kChartTab);
  platform::GridControl* grid = platform::GridControl::Create(tab, 0, 0, 296, 208, kKeyChartId);
  if (!grid) return;
  form::SetProgramName(grid->Hwnd(), name::kKeyChart);
  grid->SetDimensions(kKeyChartRows, kKeyChartColumns);
  grid->SetColumnWidth(0, kKeyChartFirstColumnWidth);
  for (int row = 1; row < kKeyChartRows; ++row) grid->SetCellText(row, 0, kPitchNames[row - 1]);
  for (int column = 1; column < kKeyChartColumns; ++column)
    grid->SetCellText(0, column, kKeyChartColumnTitles[column - 1]);
  auto store = std::make_shared<KeyChartStore>(KeyChartPath());
  // The chart's white cells show the skin picture through them.
  skin::Skin().SkinGrid(grid->Hwnd(), 0xFFFFFF, /*containerColour=*/0, /*containerAlpha=*/50);
  LoadKeyChart(*grid, *store);
  // The cells as the file holds them, for an edit that cannot be stored to go back to.
  auto stored = std::make_shared<platform::GridControl::Cells>(grid->AllCells());
  grid->OnCellEdited([grid, store, stored, &main](int row, int column) {
    // The chart file holds GBK text: a character GBK lacks would come back as '?'. Such an edit is undone
    // and said so, and nothing is written.
    const std::wstring outside = platform::FirstCharacterOutsideGbk(grid->CellText(row, column));
    if (!outside.empty()) {
      const bool known = static_cast<size_t>(row) < stored->size() &&
                         static_cast<size_t>(column) < (*stored)[static_cast<size_t>(row)].size();
      grid->SetCellText(row, column,
                        known ? (*stored)[static_cast<size_t>(row)][static_cast<size_t>(column)] : L"");
      main.Post([&main, outside] {
        form::ShowMessage(main.Hwnd(), NotGbkMessage(kCellNotGbkMessage, outside), kWarningCaption,
                          MB_ICONWARNING);
      });
      return;
    }
    // Each edit is written at once; one that could not be is said so, like a failed song list save. The
    // message waits for the grid to finish ending the edit (an edit can also end while the grid goes away).
    if (SaveKeyChart(*grid, *store)) {
      *stored = grid->AllCells();
    } else {
      main.Post([&main] {
        form::ShowMessage(main.Hwnd(), kKeyChartSaveFailedMessage, kSavedCaption, MB_ICONERROR);
      });
    }
  });
}

void ConnectSongPage(form::Form& main) {
  main.OnClick(name::kAddButton, [&main] { Add(main); });
  main.OnClick(name::kDeleteButton, [&main] { Delete(main); });
  main.OnClick(name::kSaveButton, [&main] { Save(main); });
  main.OnClick(name::kWebSearchButton, [&main] { WebSearch(main); });
  main.OnDoubleClick(name::kSongList, [&main] { CopyCurrentItemToSearchBox(main); });
  main.OnTextChanged(name::kSearchBox, [&main] { Search(main); });
  main.OnGotFocus(name::kSearchBox, [&main] { main.SetText(name::kSearchBox, L""); });
  // The list box shows when the song page does: a song file that did not load is told then, once, after
  // the page has painted.
  main.OnControlMessage(name::kSongList, WM_SHOWWINDOW, [&main](LPARAM shown) {
    if (shown) main.Post([&main] { TellLoadOnce(main); });
  });
}

}  // namespace songs
