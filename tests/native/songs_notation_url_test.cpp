/*
 * Checks the search address that songs::NotationSearchUrl builds: the host, "/s?wd=", then the
 * text as percent-encoded UTF-8 with the encoded notation word directly behind it.
 */
#include "app/songs/notation_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the host from the header's constant, so a change of host needs no edit here.
const std::wstring kBase = std::wstring(songs::kNotationSearchHost) + L"/s?wd=";
const std::wstring kNotation = L"%E7%AE%80%E8%B0%B1";  // 简谱 in UTF-8

struct UrlCase {
  std::wstring text;
  std::wstring query;
};

TEST(SongsNotationUrl, QueryIsTheTextAndTheNotationWordPercentEncoded) {
  const UrlCase cases[] = {
      {L"", kNotation},
      {L"abcXYZ019-._~", L"abcXYZ019-._~" + kNotation},
      {L"\u9752\u82b1\u74f7", L"%E9%9D%92%E8%8A%B1%E7%93%B7" + kNotation},  // 青花瓷
      {L"\u9752\u82b1\u74f7   C  \u5927\u8c03",
       L"%E9%9D%92%E8%8A%B1%E7%93%B7%20%20%20C%20%20%E5%A4%A7%E8%B0%83" + kNotation},  // spaces kept
      {L"Tom & Jerry", L"Tom%20%26%20Jerry" + kNotation},
      {L"a#b", L"a%23b" + kNotation},
      {L"1+1", L"1%2B1" + kNotation},
      {L"100%", L"100%25" + kNotation},
      {L"a/b?c=d", L"a%2Fb%3Fc%3Dd" + kNotation},
      {L"\u00e9", L"%C3%A9" + kNotation},
      {L"\U0001F3B5", L"%F0%9F%8E%B5" + kNotation},  // a character beyond the BMP
  };
  for (const auto& c : cases) EXPECT_EQ(songs::NotationSearchUrl(c.text), kBase + c.query);
}

TEST(SongsNotationUrl, UnpairedSurrogateBecomesReplacementCharacter) {
  std::wstring text = L"a";
  text += static_cast<wchar_t>(0xD800);
  text += L"b";
  EXPECT_EQ(songs::NotationSearchUrl(text), kBase + L"a%EF%BF%BDb" + kNotation);
}

TEST(SongsNotationUrl, HostTakesTheQueryAtSlashS) {
  const std::wstring url = songs::NotationSearchUrl(L"x");
  EXPECT_EQ(url.rfind(L"https://", 0), 0u);
  // A raw '#' would start the fragment and cut the query off.
  EXPECT_EQ(url.find(L'#'), std::wstring::npos);
  EXPECT_EQ(url.find(L"/s?wd=x"), std::wstring(songs::kNotationSearchHost).size());
}

}  // namespace
