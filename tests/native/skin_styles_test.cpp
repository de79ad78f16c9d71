/*
 * Pins the style table, whose row order is the menu order, and the lookup that turns a saved value
 * into a row index. The lookup takes a reader function instead of a string, so the tests can count
 * its reads and change the value between them.
 */
#include "app/shell/skin_styles.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

// Menu text and stored text differ in the first and last rows, so one cannot stand in for the
// other.
TEST(SkinStyles, MenuOrderAndStoredValues) {
  const std::wstring menu[] = {L"默认风格", L"淡雅风格", L"蓝色风格", L"绿色风格", L"紫色风格", L"自定皮肤"};
  const std::wstring stored[] = {L"底图", L"淡雅风格", L"蓝色风格", L"绿色风格", L"紫色风格", L"自定义"};
  ASSERT_EQ(kSkinStyleCount, 6);
  for (int i = 0; i < kSkinStyleCount; ++i) {
    EXPECT_EQ(kSkinStyles[i].menuText, menu[i]);
    EXPECT_EQ(kSkinStyles[i].stored, stored[i]);
  }
}

TEST(SkinStyles, SavedValueMatchesItsStyleAndNothingElseMatches) {
  struct Case {
    std::wstring saved;
    std::optional<StylePicture> picture;
  } cases[] = {
      {L"蓝色风格", StylePicture::Blue},
      {L"绿色风格", StylePicture::Green},
      {L"紫色风格", StylePicture::Purple},
      {L"淡雅风格", StylePicture::Elegant},
      {L"底图", StylePicture::Default},
      {L"自定义", StylePicture::Custom},
      {L"默认风格", std::nullopt},
      {L"自定皮肤", std::nullopt},
      {L"", std::nullopt},
      {L"蓝色风格 ", std::nullopt},
  };
  for (const Case& c : cases) {
    // The match is exact: a menu text that is not also a stored text finds nothing, nor does a
    // trailing blank.
    std::optional<int> match = MatchSavedStyle([&] { return c.saved; });
    if (c.picture) {
      ASSERT_TRUE(match.has_value());
      EXPECT_EQ(kSkinStyles[*match].picture, *c.picture);
    } else {
      EXPECT_FALSE(match.has_value());
    }
  }
}

TEST(SkinStyles, EachComparisonReadsTheValueAgainInTheStartupOrder) {
  // The file changes between two reads: the third comparison ("紫色风格") sees the new value.
  int reads = 0;
  // Reads 1 and 2 return a valid style that the first two comparisons do not look for. A lookup
  // that read once and kept the value would return Elegant here.
  std::optional<int> match = MatchSavedStyle([&] { return ++reads >= 3 ? L"紫色风格" : L"淡雅风格"; });
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(kSkinStyles[*match].picture, StylePicture::Purple);
  EXPECT_EQ(reads, 3);
  reads = 0;
  // A value that matches nothing costs one read per style, hence six.
  EXPECT_FALSE(MatchSavedStyle([&] { return ++reads, L"x"; }).has_value());
  EXPECT_EQ(reads, 6);
}

}  // namespace
}  // namespace shell
