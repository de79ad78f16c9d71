#include "app/shell/contact_address.h"

namespace shell::studio {
namespace {

bool IsAsciiLetterOrDigit(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

wchar_t Lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Whether `text` starts with the lower-case ASCII `prefix`, letters in any case.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}

// Characters no contact address may hold anywhere: what a command line or the shell gives a meaning to
// (quotes, blanks, backslashes), control characters, and characters that change how the address reads
// without being seen (zero-width and direction marks).
bool IsForbidden(wchar_t c) {
  const auto u = static_cast<unsigned long>(c);
  if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
  constexpr std::wstring_view kSingles =
      L"\"'`\\ \u00A0\u00AD\u1680\u180E\u2028\u2029\u202F\u205F\u3000\uFEFF";
  if (kSingles.find(c) != std::wstring_view::npos) return true;
  return (u >= 0x2000 && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) ||
         (u >= 0xFFF9 && u <= 0xFFFB);
}

// "host[:port]" up to the end or the first "/", "?" or "#".
bool IsWebAddressRest(std::wstring_view rest) {
  size_t end = rest.find_first_of(L"/?#");
  if (end == std::wstring_view::npos) end = rest.size();
  const std::wstring_view authority = rest.substr(0, end);
  const size_t colon = authority.find(L':');
  const std::wstring_view host = authority.substr(0, colon);
  if (host.empty() || host.front() == L'.' || host.front() == L'-') return false;
  for (wchar_t c : host)
    if (!IsAsciiLetterOrDigit(c) && c != L'.' && c != L'-') return false;
  if (colon != std::wstring_view::npos) {
    const std::wstring_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (wchar_t c : port)
      if (c < L'0' || c > L'9') return false;
  }
  return true;
}

bool IsChatQuery(std::wstring_view query) {
  if (query.empty()) return false;
  size_t at = 0;
  while (at <= query.size()) {
    size_t end = query.find(L'&', at);
    if (end == std::wstring_view::npos) end = query.size();
    const std::wstring_view pair = query.substr(at, end - at);
    const size_t equals = pair.find(L'=');
    if (equals == 0 || equals == std::wstring_view::npos) return false;
    for (wchar_t c : pair.substr(0, equals))
      if (!IsAsciiLetterOrDigit(c) && c != L'_') return false;
    for (wchar_t c : pair.substr(equals + 1))
      if (!IsAsciiLetterOrDigit(c) && c != L'_' && c != L'.' && c != L'-') return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

bool IsSafeContactAddress(std::wstring_view address) {
  if (address.empty() || address.size() > kMaxContactAddress) return false;
  for (wchar_t c : address)
    if (IsForbidden(c)) return false;
  constexpr std::wstring_view kChat = L"tencent://message/?";
  if (StartsWithNoCase(address, kChat)) return IsChatQuery(address.substr(kChat.size()));
  for (std::wstring_view scheme : {std::wstring_view(L"http://"), std::wstring_view(L"https://")})
    if (StartsWithNoCase(address, scheme)) return IsWebAddressRest(address.substr(scheme.size()));
  return false;
}

}  // namespace shell::studio
