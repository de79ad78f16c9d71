#pragma once
// The settings store for UTF-16 callers: sections, keys and values are converted at the edge to the GBK bytes
// the files hold; the file path stays wide all the way to the file system.
#include <string>
#include <string_view>

namespace platform {

std::wstring IniReadW(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                      std::wstring_view defaultValue = {});

bool IniWriteW(const std::wstring& file, std::wstring_view section, std::wstring_view key,
               std::wstring_view value);

}  // namespace platform
