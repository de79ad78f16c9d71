#pragma once
// The song page: the singer's song list with add, delete and save, the initial-letter search in the search
// box, the web search for a song's notation, and the key chart.
#include "app/songs/song_file_store.h"
#include "platform/form.h"

namespace songs {

// Start-up: reads "dat.txt" into the song list and fills the list box with it, yielding to waiting input
// between items. A file that is there but did not load is told once when the song page is first shown.
void LoadSongList(form::Form& main);
// The work of "保存" without its messages: writes the song list to "dat.txt" as it is at the call; false
// when the file could not be written (the old file is then untouched).
bool SaveSongList();
// The same, telling why a save failed (see SongFileStore::Save).
SongFileSave SaveSongListToFile();
// Puts the prompt "输入首字母查询" back into the search box (which clears the selection).
void PutPromptBack(form::Form& main);
// Start-up: the key chart's titles, then its cells from "gjbg.ini".
void SetUpKeyChart(form::Form& main);
void ConnectSongPage(form::Form& main);

}  // namespace songs
