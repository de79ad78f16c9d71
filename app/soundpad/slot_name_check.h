#pragma once
// The name typed in the naming window becomes a file name in the sound folder (name + ".mp3"), so it is
// checked before the file is moved: a name must stay one file inside that folder. Everything the check lets
// through is used exactly as typed (leading blanks, Chinese, punctuation). Dots and blanks at the end of a
// name are fine: the file name goes on with ".mp3", so the system has nothing to strip from it ("欢迎..."
// is the file "欢迎....mp3"), and for the same reason "." and ".." name the files "..mp3" and "...mp3".
#include <cstddef>
#include <string_view>

namespace soundpad {

enum class NameProblem {
  kOk,
  kEmpty,
  kPathSeparator,       // \ or /
  kForbiddenCharacter,  // : * ? " < > |
  kControlCharacter,    // below 0x20
  kReservedDeviceName,  // CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with an extension, any case)
  kNotGbk,              // cannot be written to the GBK settings files
  kTooLong,             // the full path would exceed MAX_PATH
};

// The sound file name is name + kSoundExtension; the longest full path the file functions accept is
// kMaxPathLength UTF-16 units (MAX_PATH without its terminating zero).
inline constexpr std::wstring_view kSoundExtension = L".mp3";
inline constexpr std::size_t kMaxPathLength = 259;

// `folderLength`: UTF-16 length of the folder the file goes into, without a trailing backslash.
// The portable check finds characters outside the Basic Multilingual Plane (never in GBK) but cannot tell
// whether the other characters exist in code page 936: the caller converts the name to GBK with
// WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, ..., &usedDefaultChar) and reports kNotGbk when it fails.
NameProblem CheckSlotName(std::wstring_view name, std::size_t folderLength);

// The same check on a name already in GBK bytes; a malformed byte sequence gives kNotGbk.
NameProblem CheckSlotNameGbk(std::string_view gbkName, std::size_t folderLength);

inline constexpr std::wstring_view kNameEmptyMessage = L"名称不能为空";
inline constexpr std::wstring_view kNameForbiddenCharacterMessage =
    L"名称不能包含 \\ / : * ? \" < > | 等字符";
inline constexpr std::wstring_view kNameControlCharacterMessage = L"名称不能包含控制字符";
inline constexpr std::wstring_view kNameReservedMessage = L"名称不能是系统保留名（如 CON、NUL、COM1）";
inline constexpr std::wstring_view kNameNotGbkMessage = L"名称含有无法保存的字符";
inline constexpr std::wstring_view kNameTooLongMessage = L"名称太长";

// The message for a problem; empty for kOk.
std::wstring_view NameProblemMessage(NameProblem problem);

}  // namespace soundpad
