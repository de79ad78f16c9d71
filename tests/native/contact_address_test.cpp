// The addresses of the distributor's contact file that are handed to the system's default handler: only a
// plain web address or a plain chat link; everything else falls back to the built-in address.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/contact_address.h"
#include "app/shell/studio_contact.h"

namespace {

using shell::studio::IsSafeContactAddress;

// The rows vary what must not matter: letter case in scheme and host, a port, a numeric host, a
// query straight after the host, Chinese characters in the path. Chat values may hold dots and
// hyphens, and a key may have an empty value. The last two rows are the program's own constants,
// so a stricter check that refused them fails here.
TEST(ContactAddress, TakesPlainWebAddressesAndChatLinks) {
  const wchar_t* taken[] = {
      L"https://shop.example.com/",
      L"http://shop.example.com",
      L"HTTPS://Shop.Example.com/店铺?id=7&from=board#top",
      L"https://shop.example.com:8443/a/b.html",
      L"http://192.168.1.20/page",
      L"https://shop.example.com?q=1",
      L"tencent://message/?Menu=yes&uin=123456",
      L"Tencent://Message/?uin=123456",
      L"tencent://message/?uin=123456&Site=shop.example-1&Menu=",
      shell::studio::kShopUrl,
      shell::studio::kChatUrl,
  };
  // A failure prints the address's length, not its text, and EXPECT lets the loop go on to the
  // remaining rows.
  for (const wchar_t* address : taken)
    EXPECT_TRUE(IsSafeContactAddress(address)) << std::wstring(address).size();
}

// Near misses of accepted addresses, so that loosening a rule fails under its name. Refusing all
// non-ASCII text would not do: the accepted list has Chinese characters in a path, while the rows
// with U+3000, U+202E and U+200B must fail.
TEST(ContactAddress, RefusesAnythingElse) {
  struct Case {
    const char* why;
    // Owned text, because the last row is joined at run time: 25 characters of address plus
    // kMaxContactAddress letters, so it is 25 over the constant whatever its value.
    std::wstring address;
  };
  const Case refused[] = {
      {"empty", L""},
      {"a program", L"C:\\windows\\system32\\winver.exe"},
      {"a file address", L"file:///C:/windows/system32/calc.exe"},
      {"another scheme", L"ms-settings:"},
      {"a scheme alone", L"https://"},
      {"no host", L"https:///path"},
      {"a share through the host", L"http://\\\\server\\share\\x.exe"},
      {"a backslash in the path", L"https://shop.example.com/a\\b"},
      {"a quote in the path", L"https://shop.example.com/\" & calc & \""},
      {"a single quote", L"https://shop.example.com/it's"},
      {"a blank", L"https://shop.example.com/a b"},
      {"an ideographic blank", L"https://shop.example.com/a\u3000b"},
      {"a tab", L"https://shop.example.com/\t"},
      {"a line end", L"https://shop.example.com/\r\nx"},
      {"a direction mark", L"https://shop.example.com/\u202Eexe.txt"},
      {"a zero-width blank", L"https://shop.exa\u200Bmple.com/"},
      {"a user before the host", L"https://user@shop.example.com/"},
      {"a host with other characters", L"https://shop_example.com/"},
      {"a host starting with a dot", L"https://.example.com/"},
      {"a port that is no number", L"https://shop.example.com:80a/"},
      {"an empty port", L"https://shop.example.com:/"},
      {"leading blanks", L" https://shop.example.com/"},
      {"chat: quotes and commands", L"tencent://message/?uin=1\" & calc & \""},
      {"chat: no pairs", L"tencent://message/?"},
      {"chat: another path", L"tencent://groupwpa/?uin=1"},
      {"chat: without the query", L"tencent://message/"},
      {"chat: a pair without a key", L"tencent://message/?=1"},
      {"chat: a pair without =", L"tencent://message/?uin"},
      {"chat: an empty pair", L"tencent://message/?uin=1&&Menu=yes"},
      {"chat: a trailing &", L"tencent://message/?uin=1&"},
      {"chat: other characters in a value", L"tencent://message/?uin=1%20"},
      {"chat: a path in a value", L"tencent://message/?uin=..//x"},
      {"too long", L"https://shop.example.com/" + std::wstring(shell::studio::kMaxContactAddress, L'a')},
  };
  for (const Case& c : refused) EXPECT_FALSE(IsSafeContactAddress(c.address)) << c.why;
}

}  // namespace
