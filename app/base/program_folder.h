#pragma once
// Every file of the program lives beside its executable: ProgramDir + a fixed relative path. Nothing is
// looked up in the working directory, the registry or the user's profile.
#include <string>
#include <string_view>

namespace base {

// The program folder's two folders, as ProgramPath takes them: the settings and the sounds.
inline constexpr wchar_t kDataFolder[] = L"\\data";
inline constexpr wchar_t kSoundFolder[] = L"\\mp3";

// The folder of the program's executable, without a trailing backslash.
const std::wstring& ProgramDir();
// ProgramDir as GBK bytes, the form in which paths are stored in the settings files.
std::string ProgramDirGbk();
// ProgramDir + relative (which begins with a backslash).
std::wstring ProgramPath(std::wstring_view relative);
// The executable's own file name with its extension ("澜汐音效台.exe").
std::wstring ProgramFileName();

}  // namespace base
