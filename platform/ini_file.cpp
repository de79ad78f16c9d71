#include "platform/ini_file.h"

#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace platform {

std::wstring IniReadW(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                      std::wstring_view defaultValue) {
  return FromGbk(IniRead(file, ToGbk(section), ToGbk(key), ToGbk(defaultValue)));
}

bool IniWriteW(const std::wstring& file, std::wstring_view section, std::wstring_view key,
               std::wstring_view value) {
  return IniWrite(file, ToGbk(section), ToGbk(key), ToGbk(value));
}

}  // namespace platform
