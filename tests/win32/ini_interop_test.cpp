// The settings store against the system's own profile functions, both ways: what one side writes, the
// other reads back the same. Where Wine is known to differ from Windows, the store follows Windows and the
// case says so.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/ini_store.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// The files of these tests are named by their GBK bytes, which the system's ANSI functions take; the store
// takes the same names as UTF-16.
std::string IniRead(const std::string& file, std::string_view section, std::string_view key,
                    std::string_view defaultValue = {}) {
  return platform::IniRead(platform::FromGbk(file), section, key, defaultValue);
}
bool IniWrite(const std::string& file, std::string_view section, std::string_view key,
              std::string_view value) {
  return platform::IniWrite(platform::FromGbk(file), section, key, value);
}

const std::string kConfig = "\xC5\xE4\xD6\xC3";                                    // 配置
const std::string kChannel = "\xCD\xA8\xB5\xC0";                                   // 通道
const std::string kSoundPath = "D:\\\xD2\xF4\xD0\xA7\\mp3\\\xC7\xE0\xBB\xA8.mp3";  // D:\音效\mp3\青花.mp3
const std::string kTrailBackslash = "\x95\x5C";                                    // second byte '\'
const std::string kTrailBracket = "\x81\x5D";                                      // second byte ']'
const std::string kTrailOpen = "\x81\x5B";                                         // second byte '['
const std::string kTrailUpperA = "\x81\x41";                                       // second byte 'A'
const std::string kTrailLowerA = "\x81\x61";                                       // second byte 'a'
const std::string kFullwidthA = "\xA3\xC1";                                        // Ａ
const std::string kFullwidthSmallA = "\xA3\xE1";                                   // ａ

class IniInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // A Chinese folder name, so that every path goes through the GBK conversion.
    dir_ = fs::path(temp) / (L"lanxi_ini_" + std::to_wstring(GetCurrentProcessId())) / L"\u8bbe\u7f6e";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.parent_path(), ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(dir_.parent_path(), ignored);
  }

  // A fresh file name for every use: the system's profile functions keep files they have seen in a cache.
  std::string NewFile() {
    return platform::ToGbk((dir_ / (L"\u6d4b\u8bd5" + std::to_wstring(++fileCount_) + L".ini")).wstring());
  }
  fs::path Wide(const std::string& file) const { return fs::path(platform::FromGbk(file)); }
  void Put(const std::string& file, const std::string& content) const {
    std::ofstream out(Wide(file), std::ios::binary | std::ios::trunc);
    out << content;
  }
  std::string Get(const std::string& file) const {
    std::ifstream in(Wide(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::wstring> FolderEntries() const {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().wstring());
    return names;
  }

  static std::string SystemRead(const std::string& file, const std::string& section, const std::string& key,
                                const char* defaultValue = "<none>") {
    std::vector<char> buffer(10240);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file.c_str());
    return std::string(buffer.data(), length);
  }
  static bool SystemWrite(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
  }

  fs::path dir_;
  int fileCount_ = 0;
};

struct Entry {
  std::string section;
  std::string key;
  std::string value;
  std::string readBack;  // what both sides read, when it is not the value itself
  // What both sides read of the value as the system writes it (bare, so a read trims its blanks and takes
  // off a pair of quotes), when that is not readBack.
  std::string systemReadBack = {};
  const std::string& expected() const { return readBack.empty() ? value : readBack; }
  const std::string& expectedOfSystem() const { return systemReadBack.empty() ? expected() : systemReadBack; }
};

// Written into one file, one after the other, so that the later writes must keep the earlier keys.
std::vector<Entry> Entries() {
  return {
      {kConfig, "1", kSoundPath, ""},
      {kConfig, "2", "", ""},
      {"\xC9\xE8\xD6\xC3", kChannel, "3", ""},  // [设置] 通道=3
      {kTrailBracket + kTrailOpen, kTrailBackslash, kTrailUpperA + kTrailLowerA + "\\", ""},
      // Blanks at the ends and a pair of quotes round a value are kept: the store writes such a value inside
      // double quotes, which both readers take off.
      {"s", "spaces", "  a  b  ", "", "a  b"},
      {"s", "equals and semicolons", "a=b;c ;d=", ""},
      {"s", ";starts like a comment", "x", ""},
      {"s", "quoted", "\" q \"", "", " q "},
      {"s", "single quoted", "'q'", "", "q"},
      {"s", "a leading blank", " \xBB\xB6\xD3\xAD", "", "\xBB\xB6\xD3\xAD"},  // " 欢迎"
      {"s", "one quote", "\"q", ""},
      {"s", "Chinese value", "\xC7\xE0\xBB\xA8\xB4\xC9", ""},
      {"s", "long", std::string(10239, 'x'), ""},
      {kFullwidthA, "k", "full-width A", ""},
      {kFullwidthSmallA, "k", "full-width a", ""},
      {kTrailUpperA, "k", "trail A", ""},
      {kTrailLowerA, "k", "trail a", ""},
  };
}

TEST_F(IniInteropTest, SystemReadsWhatTheStoreWrites) {
  const std::string file = NewFile();
  for (const Entry& e : Entries()) ASSERT_TRUE(IniWrite(file, e.section, e.key, e.value)) << e.key;
  for (const Entry& e : Entries()) {
    EXPECT_EQ(SystemRead(file, e.section, e.key), e.expected()) << e.key;
    EXPECT_EQ(IniRead(file, e.section, e.key, "<none>"), e.expected()) << e.key;
  }
  EXPECT_EQ(FolderEntries().size(), 1u) << "temporary file left behind";
}

TEST_F(IniInteropTest, StoreReadsWhatTheSystemWrites) {
  const std::string file = NewFile();
  for (const Entry& e : Entries()) ASSERT_TRUE(SystemWrite(file, e.section, e.key, e.value)) << e.key;
  for (const Entry& e : Entries()) {
    EXPECT_EQ(IniRead(file, e.section, e.key, "<none>"), e.expectedOfSystem()) << e.key;
    EXPECT_EQ(SystemRead(file, e.section, e.key), e.expectedOfSystem()) << e.key;
  }
}

struct Query {
  std::string section;
  std::string key;
  std::string expected;
};

struct Fixture {
  const char* what;
  std::string content;
  std::vector<Query> queries;
};

TEST_F(IniInteropTest, BothReadFilesTheSameWay) {
  const Fixture fixtures[] = {
      {"CR only", "[s]\rk=v\r\r[t]\rk=w\r", {{"s", "k", "v"}, {"t", "k", "w"}}},
      {"LF only", "[s]\nk=v\n\n[t]\nk=w\n", {{"s", "k", "v"}, {"t", "k", "w"}}},
      {"no final line end", "[s]\r\nk=v\r\n[t]\r\nk=w", {{"s", "k", "v"}, {"t", "k", "w"}}},
      {"duplicate sections",
       "[s]\r\na=1\r\n[t]\r\nx=0\r\n[S]\r\na=2\r\nb=3\r\n",
       {{"s", "a", "1"}, {"s", "b", "<none>"}, {"t", "x", "0"}}},
      {"duplicate keys", "[s]\r\nk=1\r\nK=2\r\n", {{"s", "k", "1"}}},
      {"key line without '='", "[s]\r\nk\r\nk=v\r\nj=\r\n", {{"s", "k", "<none>"}, {"s", "j", ""}}},
      {"blanks", "  [ s ]  \r\n\t k \t= \t v  w \t\r\n", {{"s", "k", "v  w"}, {" s ", " k\t", "v  w"}}},
      {"ASCII case", "[Sec]\r\nKey=v\r\n", {{"sEC", "kEY", "v"}}},
      {"GBK names never fold",
       "[" + kTrailUpperA + "]\r\nk=1\r\n[" + kFullwidthA + "]\r\nk=2\r\n",
       {{kTrailLowerA, "k", "<none>"}, {kFullwidthSmallA, "k", "<none>"}, {kTrailUpperA, "k", "1"}}},
      {"']' and '[' as trail bytes",
       "[" + kTrailBracket + "]\r\n" + kTrailOpen + "=1\r\n[t]\r\n[" + kTrailBracket + "=2\r\n",
       {{kTrailBracket, kTrailOpen, "1"}, {"t", "[" + kTrailBracket, "2"}}},
      {"text after the header", "[s] note\r\nk=v\r\n[a]b]\r\nk=w\r\n", {{"s", "k", "v"}, {"a]b", "k", "w"}}},
      {"'=' and ';'", "[s]\r\nk=a=b;c\r\n;k=d\r\n", {{"s", "k", "a=b;c"}, {"s", ";k", "d"}}},
      {"quotes",
       "[s]\r\na=\"x\"\r\nb='x'\r\nc=\"x'\r\nd=\"\r\ne=\"\"\r\nf= \"x\" \r\n",
       {{"s", "a", "x"},
        {"s", "b", "x"},
        {"s", "c", "\"x'"},
        {"s", "d", "\""},
        {"s", "e", ""},
        {"s", "f", "x"}}},
      {"^Z and form feed are blanks", "[s]\r\nk=\x1A\x0Cv\x0B\x1A\r\n", {{"s", "k", "v"}}},
      {"ideographic space is not", "[s]\r\nk=\xA1\xA1v\xA1\xA1\r\n", {{"s", "k", "\xA1\xA1v\xA1\xA1"}}},
      {"keys before the first header", "k=v\r\n[s]\r\n", {{"", "k", "v"}, {"s", "k", "<none>"}}},
      {"Chinese", "[" + kConfig + "]\r\n1=" + kSoundPath + "\r\n", {{kConfig, "1", kSoundPath}}},
  };
  for (const Fixture& f : fixtures) {
    const std::string file = NewFile();
    Put(file, f.content);
    for (const Query& q : f.queries) {
      EXPECT_EQ(IniRead(file, q.section, q.key, "<none>"), q.expected) << f.what << ": " << q.key;
      EXPECT_EQ(SystemRead(file, q.section, q.key), q.expected) << f.what << ": " << q.key;
    }
  }
}

TEST_F(IniInteropTest, DefaultsComeBackAlike) {
  const std::string file = NewFile();
  Put(file, "[s]\r\n");
  // An all-blank default is left out: Wine keeps one of its spaces, Windows strips them all.
  for (const char* defaultValue : {"", "d", "  d  ", "\"d\"", "'d'", "d\t", "\xC7\xE0\xBB\xA8"}) {
    EXPECT_EQ(IniRead(file, "s", "k", defaultValue), SystemRead(file, "s", "k", defaultValue))
        << defaultValue;
    EXPECT_EQ(IniRead(NewFile(), "s", "k", defaultValue), SystemRead(NewFile(), "s", "k", defaultValue));
  }
}

TEST_F(IniInteropTest, LongValuesAreCutAlike) {
  std::string chinese;
  for (int i = 0; i < 6000; ++i) chinese += "\xD2\xF4";
  // 10239 bytes cannot end on a whole two-byte character: the store stops one byte short, where the
  // system's A function returns a count that includes a byte it never wrote.
  const struct {
    std::string value;
    std::size_t length;
  } cases[] = {{std::string(10300, 'a'), 10239}, {"a" + chinese, 10239}, {chinese, 10238}};
  for (const auto& c : cases) {
    const std::string file = NewFile();
    Put(file, "[s]\r\nk=" + c.value + "\r\n");
    const std::string mine = IniRead(file, "s", "k");
    EXPECT_EQ(mine, c.value.substr(0, c.length));
    EXPECT_EQ(SystemRead(file, "s", "k").substr(0, c.length), mine);
  }
}

// On files in the system's own layout (CR LF, no blank lines, no blanks around '=') both writers produce
// the same bytes, so the store puts new keys and sections where the system does.
TEST_F(IniInteropTest, BothWritersProduceTheSameFile) {
  const struct {
    const char* what;
    std::string before;  // empty: no file
    std::string section;
    std::string key;
    std::string value;
  } cases[] = {
      {"new file", "", kConfig, "1", kSoundPath},
      {"new section", "[s]\r\nk=v\r\n", "t", "k", "w"},
      {"new key in the first of two sections", "[s]\r\na=1\r\n[t]\r\nb=2\r\n", "s", "k", "v"},
      {"replaced value keeps the file's spelling", "[Sec]\r\nKey=old\r\nz=1\r\n", "sEC", "kEY", "new"},
      {"duplicate section", "[s]\r\na=1\r\n[s]\r\nk=2\r\n", "s", "k", "3"},
      {"duplicate key", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3"},
      {"comment kept", "; note\r\n[s]\r\n; c\r\nk=v\r\n", "s", "j", "w"},
      {"no final line end", "[s]\r\nk=v", "s", "j", "w"},
      {"CR only", "[s]\rk=v\r[t]\rx=y", "s", "k", "w"},
      {"LF only", "[s]\nk=v\n; c\n[t]\nx=y\n", "t", "x", "z"},
      {"key without '=' gets the value", "[s]\r\nk\r\n", "s", "k", "v"},
      {"empty value", "[s]\r\nk=v\r\n", "s", "k", ""},
      {"GBK trail bytes", "", kTrailBracket, kTrailBackslash, kTrailOpen},
      {"blanks inside the value", "", "s", "k", "v  w"},
  };
  for (const auto& c : cases) {
    const std::string mine = NewFile();
    const std::string system = NewFile();
    if (!c.before.empty()) {
      Put(mine, c.before);
      Put(system, c.before);
    }
    ASSERT_TRUE(IniWrite(mine, c.section, c.key, c.value)) << c.what;
    ASSERT_TRUE(SystemWrite(system, c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(Get(mine), Get(system)) << c.what;
  }
}

// Both writers take turns on one file laid out by hand; every value stays readable by both.
TEST_F(IniInteropTest, TakingTurnsOnOneFile) {
  const std::string file = NewFile();
  Put(file, "; settings\n\n[" + kConfig + "]\n  1 = old \n\n[s]\rk=v\r");
  ASSERT_TRUE(IniWrite(file, kConfig, "1", kSoundPath));
  ASSERT_TRUE(SystemWrite(file, kConfig, "2", "two"));
  ASSERT_TRUE(IniWrite(file, "s", "j", "a=b;c"));
  ASSERT_TRUE(SystemWrite(file, "t", "x", "\xC7\xE0"));
  ASSERT_TRUE(IniWrite(file, "T", "y", ""));
  const Query expected[] = {{kConfig, "1", kSoundPath}, {kConfig, "2", "two"},  {"s", "k", "v"},
                            {"s", "j", "a=b;c"},        {"t", "x", "\xC7\xE0"}, {"t", "y", ""}};
  for (const Query& q : expected) {
    EXPECT_EQ(IniRead(file, q.section, q.key, "<none>"), q.expected) << q.key;
    EXPECT_EQ(SystemRead(file, q.section, q.key), q.expected) << q.key;
  }
}

// Windows' profile functions fail on a read-only file; Wine's write it anyway. The store follows Windows.
TEST_F(IniInteropTest, ReadOnlyFileIsLeftUntouched) {
  const std::string file = NewFile();
  const std::string before = "[s]\r\nk=v\r\n";
  Put(file, before);
  ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(IniWrite(file, "s", "k", "w"));
  EXPECT_EQ(Get(file), before);
  EXPECT_EQ(IniRead(file, "s", "k"), "v");
  EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(IniInteropTest, MissingFolderIsNeverCreated) {
  const std::string file = platform::ToGbk((dir_ / L"data" / L"\u8def\u5f84.ini").wstring());
  EXPECT_FALSE(IniWrite(file, "s", "k", "v"));
  EXPECT_FALSE(fs::exists(dir_ / L"data"));
  EXPECT_EQ(IniRead(file, "s", "k", "d"), "d");
}

TEST_F(IniInteropTest, WideWrappersConvertAtTheEdge) {
  const std::wstring file = (dir_ / L"\u6807\u9898.ini").wstring();  // 标题.ini
  const std::wstring section = L"\u914d\u7f6e";                      // 配置
  const std::wstring caption = L"\u9752\u82b1\u74f7 \u2605";         // 青花瓷 ★
  ASSERT_TRUE(platform::IniWriteW(file, section, L"7", caption));
  EXPECT_EQ(platform::IniReadW(file, section, L"7"), caption);
  EXPECT_EQ(platform::IniReadW(file, section, L"8", L"\u65e0"), L"\u65e0");
  // The file holds GBK bytes that the system's A functions read.
  EXPECT_EQ(SystemRead(platform::ToGbk(file), kConfig, "7"), platform::ToGbk(caption));
  // The path stays UTF-16 down to the file system: a folder and a file name that GBK cannot spell are files
  // like any other (a program folder under "...\Zoë\").
  const fs::path folder = dir_ / L"Zo\u00EB";
  ASSERT_TRUE(fs::create_directory(folder));
  const std::wstring unspellable = (folder / L"\U0001F3B5.ini").wstring();
  ASSERT_TRUE(platform::IniWriteW(unspellable, section, L"1", L"x"));
  EXPECT_EQ(platform::IniReadW(unspellable, section, L"1", L"d"), L"x");
  EXPECT_TRUE(fs::exists(unspellable));
}

// The character a song line or chart cell is refused for: the first one GBK cannot hold, whole.
TEST(TextEncoding, NamesTheFirstCharacterGbkCannotHold) {
  const struct {
    std::wstring text;
    std::wstring outside;
  } cases[] = {
      {L"", L""},
      {L"\u9752\u82b1\u74f7 C \u5927\u8c03", L""},  // 青花瓷 C 大调
      {L"\u2605 \u00EA ?", L""},                    // ★, ê and a question mark of its own are GBK
      {L"Zo\u00EB", L"\u00EB"},
      {L"\uC0AC\uB791\uD574 Zo\u00EB \U0001F3A4 E \u5C0F\u8C03", L"\uC0AC"},  // 사랑해 Zoë 🎤 E 小调
      {L"a \U0001F3A4", L"\U0001F3A4"},                                       // a surrogate pair stays whole
      {L"a\xD800"
       L"b",
       L"\xD800"},  // a lone surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FirstCharacterOutsideGbk(c.text), c.outside);
}

TEST(TextEncoding, ConvertsThroughCodePage936) {
  const struct {
    std::wstring wide;
    std::string gbk;
  } cases[] = {
      {L"", ""},
      {L"abc", "abc"},
      {L"\u914d\u7f6e", kConfig},
      {L"\u6f9c\u6c50\u97f3\u6548\u53f0", "\xC0\xBD\xCF\xAB\xD2\xF4\xD0\xA7\xCC\xA8"},  // 澜汐音效台
      {L"\u20ac", "\x80"},                                                              // the euro sign
      {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ToGbk(c.wide), c.gbk);
    EXPECT_EQ(platform::FromGbk(c.gbk), c.wide);
  }
  EXPECT_EQ(platform::ToGbk(L"\u00e9"), "\xA8\xA6");  // é is a pinyin letter of GBK
  EXPECT_EQ(platform::ToGbk(L"\u0100"), "?");         // Ā is not, and must not become a best-fit 'A'
  const std::string music = platform::ToGbk(L"\U0001F3B5");
  EXPECT_FALSE(music.empty());
  EXPECT_EQ(music.find_first_not_of('?'), std::string::npos) << music;
  EXPECT_FALSE(platform::FromGbk("\x81").empty());
}

}  // namespace
