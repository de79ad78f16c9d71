#pragma once
// Whether the program can keep what the host sets: DataDir holds the settings, SoundDir the imported sounds.
// A program folder under "Program Files" started without administrator rights can write in neither (the
// program asks for no file virtualisation), and every save would fail; the host hears of it once, at
// start-up, instead of finding the settings gone at the next start.
#include <string>

#include "platform/form.h"

namespace base {

// True when a new file can be created in `folder` (it is created and removed at once).
bool CanCreateFilesIn(const std::wstring& folder);

// True when `folder` exists as a folder.
bool FolderExists(const std::wstring& folder);

// The start-up notice naming the folder or folders that cannot be written; empty when both can.
std::wstring UnwritableFoldersNotice(bool dataWritable, bool soundsWritable);

// The same, telling a folder that is not there apart from one that cannot be written: for a missing one the
// cause is an incomplete copy of the program folder, not its place.
std::wstring FoldersNotice(bool dataWritable, bool dataExists, bool soundsWritable, bool soundsExist);

// Checks both folders once the main window shows and says so once if either cannot be written. Called from
// the main window's creation handler; returns at once.
void WarnOnceIfFoldersCannotBeWritten(form::Form& main);

}  // namespace base
