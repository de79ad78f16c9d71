#pragma once
// The settings store for UTF-16 callers: converts at the edge to the GBK bytes the files hold.
// A file path with characters that GBK cannot hold names no file: reads give the default, writes fail.
#include <string>
#include <string_view>

namespace platform {

std::wstring IniReadW(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                      std::wstring_view defaultValue = {});

bool IniWriteW(const std::wstring& file, std::wstring_view section, std::wstring_view key,
               std::wstring_view value);

}  // namespace platform
