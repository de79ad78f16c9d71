#pragma once
// The settings store: INI files in the Windows profile-string syntax, read and written one value at a time
// straight from and to the file (there is no cache; an IniSnapshot reads a file once for many values). File
// paths are wide text (see file_access.h); the files' sections, keys and values are GBK bytes.
//
// Reading follows what the system's profile functions return, so files written by either side read the
// same on both:
// - lines may end in CR LF, LF or CR alone, and the last line needs no line end;
// - blanks (space, tab, CR, LF, VT, FF and ^Z) around section names, keys and values are ignored, and
//   blanks and control characters at the start of the file, section and key arguments are skipped;
// - section and key names compare case-insensitively for ASCII letters only; a GBK character never
//   matches another one, even when its trail byte is a letter;
// - "[name]" opens a section up to the last ']' of the line; lines before the first section form a
//   section named by the empty text;
// - only the first section of a name counts, and within it only the first line of a key; a key line with
//   no '=' has no value and reads as missing;
// - a value that starts and ends with the same quote (" or ') comes back without those two quotes, and so
//   does the default; the default also loses its trailing spaces;
// - at most kMaxIniValueBytes bytes of a value come back, cut at a character boundary.
//
// Writing replaces the first line of the key in the first section of that name, or adds the key after the
// last line of the section, or appends the section at the end of the file. Every other line keeps its
// bytes; the file is written back with CR LF line ends. A write that changes nothing leaves the file
// alone. The file is created by the first write, its folder never.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The profile functions read into a 10240-byte buffer whose last byte is the terminating zero.
inline constexpr std::size_t kMaxIniValueBytes = 10239;

// The stored value, or `defaultValue` when the file, the section or the key is missing.
std::string IniRead(const std::wstring& file, std::string_view section, std::string_view key,
                    std::string_view defaultValue = {});

// One settings file read once, for many values read in a row (every hotkey record at start-up): each Read
// answers exactly as IniRead would have answered at the moment the file was read, without opening the file
// again. Later writes to the file are not seen.
class IniSnapshot {
 public:
  explicit IniSnapshot(const std::wstring& file);
  ~IniSnapshot();
  IniSnapshot(IniSnapshot&&) noexcept;
  IniSnapshot& operator=(IniSnapshot&&) noexcept;

  std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;  // null when the file could not be read
};

// Stores `value` as the key's only value, so that a read gives it back exactly: a value with blanks at its
// start or end, or wrapped in a pair of matching quotes, is written inside double quotes (which the read
// takes off). The value ends at its first line break, which could not be stored otherwise. Returns false,
// leaving the file as it was, when the file cannot be written, the key is empty, contains '=' or a line
// break or starts with '[' or with the bytes of a UTF-8 byte-order mark (EF BB BF), or the section contains a
// line break or ends in a lone GBK lead byte (which would pair with the ']' of its header). Callers may
// ignore the result.
bool IniWrite(const std::wstring& file, std::string_view section, std::string_view key,
              std::string_view value);

// One value of IniWriteAll.
struct IniValue {
  std::string_view section;
  std::string_view key;
  std::string_view value;
};

// Stores several values in one file as one change, each as IniWrite would: the file afterwards holds all of
// them, or, when the file cannot be written or any of them could not be stored, stays exactly as it was.
bool IniWriteAll(const std::wstring& file, std::span<const IniValue> values);

}  // namespace platform
