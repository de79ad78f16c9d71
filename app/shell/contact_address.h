#pragma once
// Which addresses from the distributor's contact file the program hands to the system's default handler.
// The shell starts whatever it is handed, and a chat client's handler gets the address on its command line,
// so an address is taken only in two plain forms; anything else falls back to the built-in address.
// Portable (no Windows header): the rules are tested natively.
#include <string_view>

namespace shell::studio {

// True for
//   - a web address "http://host/..." or "https://host/..." (the scheme in any case; the host of letters,
//     digits, dots and hyphens with an optional ":port", then the end or "/", "?" or "#"), and
//   - a chat link "tencent://message/?" followed by key=value pairs joined by "&", each key of letters,
//     digits and "_", each value of letters, digits and "_", ".", "-";
// as long as nothing in it is a quote, a blank (of any width), a backslash or a control or invisible
// formatting character, and it is at most kMaxContactAddress characters long.
bool IsSafeContactAddress(std::wstring_view address);

inline constexpr size_t kMaxContactAddress = 2048;

}  // namespace shell::studio
