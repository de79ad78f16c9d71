/*
 * Checks, byte for byte, how INI settings files are read through IniRead and IniSnapshot and
 * changed through IniWrite and IniWriteAll. The fixture gives each test its own temporary folder:
 * Put lays down exact bytes, the store is called with the wide path, and Get or FolderEntries
 * shows what is then on disk. Many rules sit in tables whose loops reuse one file, so a row either
 * starts from its own content or builds on the rows before it. Texts are GBK, where the second
 * byte of a character can equal an ASCII one such as ']', and several cases turn on that.
 */
#include "platform/ini_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/native/read_only_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::IniRead;
using platform::IniSnapshot;
using platform::IniWrite;

// GBK spellings used below.
const std::string kConfig = "\xC5\xE4\xD6\xC3";    // 配置
const std::string kSound = "\xD2\xF4";             // 音
const std::string kTrailBackslash = "\x95\x5C";    // a character whose second byte is '\'
const std::string kTrailBracket = "\x81\x5D";      // a character whose second byte is ']'
// Differs from kTrailLowerA by 0x20 in the second byte, just as 'A' differs from 'a'. Folding case
// byte by byte would make the two characters equal, so folding has to step over whole characters.
const std::string kTrailUpperA = "\x81\x41";       // second byte 'A'
const std::string kTrailLowerA = "\x81\x61";       // second byte 'a'
const std::string kFullwidthA = "\xA3\xC1";        // Ａ
const std::string kFullwidthSmallA = "\xA3\xE1";   // ａ
const std::string kWelcome = "\xBB\xB6\xD3\xAD";   // 欢迎
const std::string kApplause = "\xD5\xC6\xC9\xF9";  // 掌声

class IniStoreTest : public ::testing::Test {
 protected:
  // mkdtemp overwrites the X's in place, so dir_ can be taken from pattern only after the call. A
  // failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ini_store_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "settings.ini").string();
    wfile_ = (dir_ / "settings.ini").wstring();
  }
  // Owner rights are added back first, because a folder without write permission would keep its
  // entries from being removed. The error_code overloads report failure without throwing, so
  // cleanup can't end the run.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  // Binary mode keeps CR, LF and zero bytes as given, and trunc drops the previous case's content,
  // so the file holds exactly these bytes.
  void Put(const std::string& content) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << content;
  }
  // Gives nullopt when the file can't be opened, which keeps a missing file apart from an empty
  // one, for which the result is an empty string.
  std::optional<std::string> Get() const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The order of a directory listing is unspecified. The tests compare with a single name, so
  // order doesn't matter there, and a leftover temporary file shows up as a second entry.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
  std::string file_;
  std::wstring wfile_;  // the same file, as the store takes it
};

// One file content and one lookup in it. The same expected text must come from a direct read and
// from a snapshot, and `what` labels the failure message.
struct ReadCase {
  const char* what;
  std::string content;
  std::string section;
  std::string key;
  std::string defaultValue;
  std::string expected;
};

TEST_F(IniStoreTest, ReadsLikeTheProfileFunctions) {
  // Content or arguments holding a zero byte are built with an explicit length, since a plain
  // literal would end at that byte. In the 17-byte case the header line takes 5 bytes, "k=a\0b"
  // with its line end 7, and "j=w" with its line end 5. Change the length along with the text.
  const ReadCase cases[] = {
      {"plain", "[s]\r\nk=v\r\n", "s", "k", "d", "v"},
      {"missing key", "[s]\r\nk=v\r\n", "s", "x", "d", "d"},
      {"missing section", "[s]\r\nk=v\r\n", "t", "k", "d", "d"},
      {"missing key, no default", "[s]\r\n", "s", "k", "", ""},
      {"empty value is not missing", "[s]\r\nk=\r\n", "s", "k", "d", ""},
      {"key line without '='", "[s]\r\nk\r\n", "s", "k", "d", "d"},
      {"... hides a later line of the key", "[s]\r\nk\r\nk=v\r\n", "s", "k", "d", "d"},
      {"LF only", "[s]\nk=v\nj=w\n", "s", "j", "d", "w"},
      {"CR only", "[s]\rk=v\rj=w\r", "s", "j", "d", "w"},
      {"LF CR", "[s]\n\rk=v\n\r", "s", "k", "d", "v"},
      {"no final line end", "[s]\r\nk=v", "s", "k", "d", "v"},
      {"blanks around key and value", "[s]\r\n \t k \t=\t v w \x0B\x0C\x1A\r\n", "s", "k", "d", "v w"},
      {"blanks around the header", "  [ s ]  \r\nk=v\r\n", "s", "k", "d", "v"},
      {"text after the header", "[s] old ; note\r\nk=v\r\n", "s", "k", "d", "v"},
      {"the last ']' closes the name", "[a]b]\r\nk=v\r\n", "a]b", "k", "d", "v"},
      {"no key on the header line", "[s]k=v\r\n", "s", "k", "d", "d"},
      {"'[' without ']' is a key", "[s]\r\n[x=1\r\n", "s", "[x", "d", "1"},
      {"'=' and ';' in the value", "[s]\r\nk=a=b;c ;d\r\n", "s", "k", "d", "a=b;c ;d"},
      {"value starting with ';'", "[s]\r\nk=;v\r\n", "s", "k", "d", ";v"},
      {"';' lines are keys too", "[s]\r\n;k=v\r\n", "s", ";k", "d", "v"},
      {"double quotes", "[s]\r\nk=\" v \"\r\n", "s", "k", "d", " v "},
      {"single quotes", "[s]\r\nk='v'\r\n", "s", "k", "d", "v"},
      {"quotes after trimming", "[s]\r\nk= \"v\"  \r\n", "s", "k", "d", "v"},
      {"inner quote kept", "[s]\r\nk=\"a\"b\"\r\n", "s", "k", "d", "a\"b"},
      {"mismatched quotes", "[s]\r\nk=\"v'\r\n", "s", "k", "d", "\"v'"},
      {"one quote", "[s]\r\nk=\"\r\n", "s", "k", "d", "\""},
      {"empty quotes", "[s]\r\nk=\"\"\r\n", "s", "k", "d", ""},
      {"default loses trailing spaces", "", "s", "k", "  d  ", "  d"},
      {"default keeps a trailing tab", "", "s", "k", "d\t", "d\t"},
      {"quoted default", "", "s", "k", "'d'", "d"},
      {"duplicate key: first wins", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "d", "1"},
      {"duplicate section: only the first counts", "[s]\r\na=1\r\n[S]\r\nk=2\r\n", "s", "k", "d", "d"},
      {"ASCII case", "[Sec]\r\nKEY=v\r\n", "sEC", "key", "d", "v"},
      {"trail byte is no letter", "[" + kTrailUpperA + "]\r\nk=v\r\n", kTrailLowerA, "k", "d", "d"},
      {"full-width letters keep their case", "[" + kFullwidthA + "]\r\nk=v\r\n", kFullwidthSmallA, "k", "d",
       "d"},
      {"']' as trail byte", "[" + kTrailBracket + "]\r\nk=v\r\n", kTrailBracket, "k", "d", "v"},
      {"']' as trail byte only", "[t]\r\n[" + kTrailBracket + "=1\r\n", "t", "[" + kTrailBracket, "d", "1"},
      {"Chinese", "[" + kConfig + "]\r\n" + kSound + "=" + kTrailBackslash + "\\" + kSound + "\r\n", kConfig,
       kSound, "", kTrailBackslash + "\\" + kSound},
      {"ideographic space is no blank", "[s]\r\nk=\xA1\xA1v\xA1\xA1\r\n", "s", "k", "d", "\xA1\xA1v\xA1\xA1"},
      {"leading blanks and controls of arguments", "[s]\r\nk=v\r\n", " \x01\x1C s", "\t\x7F\x01k", "d", "v"},
      {"trailing blanks of arguments", "[s]\r\nk=v\r\n", "s \t", "k  ", "d", "v"},
      {"arguments end at a zero byte", "[s]\r\nk=v\r\n", std::string("s\0x", 3), std::string("k\0y", 3), "d",
       "v"},
      {"value ends at a zero byte", std::string("[s]\r\nk=a\0b\r\nj=w\r\n", 17), "s", "k", "d", "a"},
      {"... and the next line is still read", std::string("[s]\r\nk=a\0b\r\nj=w\r\n", 17), "s", "j", "d",
       "w"},
      {"empty section: lines before the first header", "k=v\r\n[s]\r\n", "", "k", "d", "v"},
      {"keys before the first header are in no named section", "k=v\r\n[s]\r\n", "s", "k", "d", "d"},
      {"UTF-8 mark before the first header", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k", "d", "v"},
      {"stray lead byte before the line end", "[s]\r\nk=\x81\r\nj=w\r\n", "s", "j", "d", "w"},
      {"stray bytes come back as they are", "[s]\r\nk=a\x81\x7F\xFF\x80z\r\n", "s", "k", "d",
       "a\x81\x7F\xFF\x80z"},
  };
  for (const ReadCase& c : cases) {
    // Replaces the file of the previous case, so the order of the rows doesn't matter.
    Put(c.content);
    EXPECT_EQ(IniRead(wfile_, c.section, c.key, c.defaultValue), c.expected) << c.what;
    // A new snapshot is made for each case because it answers from the text it read at
    // construction. Both ways of reading are thus held to the same table.
    EXPECT_EQ(IniSnapshot(wfile_).Read(c.section, c.key, c.defaultValue), c.expected)
        << c.what << ", read once";
  }
}

TEST_F(IniStoreTest, SnapshotAnswersAsTheFileWasWhenRead) {
  Put("[a]\r\n1=x\r\n2='y'\r\n[b]\r\n1=z\r\n");
  IniSnapshot snapshot(wfile_);
  // Changes the value and then deletes the file, so a snapshot that went back to disk would give
  // "changed" or the default instead of the answers expected below.
  IniWrite(wfile_, "a", "1", "changed");
  std::remove(file_.c_str());
  EXPECT_EQ(snapshot.Read("a", "1", "d"), "x");
  // Section names match without regard to ASCII case in a snapshot too, and the stored 'y' loses
  // its pair of quotes.
  EXPECT_EQ(snapshot.Read("A", "2", "d"), "y");
  EXPECT_EQ(snapshot.Read("b", "1", "d"), "z");
  // A default goes through the same removal of quotes as a stored value: 'd' comes back as d.
  EXPECT_EQ(snapshot.Read("b", "2", "'d'"), "d");
  // Moved, it still answers from the same text.
  IniSnapshot moved = std::move(snapshot);
  EXPECT_EQ(moved.Read("b", "1"), "z");
  // A file that was missing when read gives every default.
  IniSnapshot missing(wfile_);
  // Written after `missing` was built, so that snapshot must still give the default. The default
  // "d  " also loses its trailing spaces on the way out.
  Put("[a]\r\n1=x\r\n");
  EXPECT_EQ(missing.Read("a", "1", "d  "), "d");
  EXPECT_EQ(IniSnapshot(dir_.wstring()).Read("a", "1", "d"), "d");  // a folder is no settings file
  EXPECT_EQ(IniSnapshot(L" \t" + wfile_).Read("a", "1", "d"), "x");
}

TEST_F(IniStoreTest, MissingFileOrFolderGivesTheDefault) {
  EXPECT_EQ(IniRead(wfile_, "s", "k", "d"), "d");
  EXPECT_EQ(IniRead(wfile_, "s", "k"), "");
  // Here the folder itself is absent as well, and the result is still the default rather than an
  // error.
  EXPECT_EQ(IniRead((dir_ / "none" / "x.ini").wstring(), "s", "k", "d"), "d");
  EXPECT_EQ(IniRead(dir_.wstring(), "s", "k", "d"), "d");  // a folder is no settings file
  EXPECT_EQ(IniRead(L"", "s", "k", "d"), "d");
  // Leading blanks of the file argument are skipped.
  Put("[s]\r\nk=v\r\n");
  EXPECT_EQ(IniRead(L" \t" + wfile_, "s", "k", "d"), "v");
}

// The limit counts the bytes returned, after quotes are removed, and a two-byte character that
// would straddle it is dropped whole. Twelve thousand bytes of two-byte characters give 10238,
// since 10239 is odd and would split one. With an "a" in front, 1 + 5119 * 2 = 10239 fits exactly.
// In the quoted case, cutting before unquoting would leave the opening quote in the result.
TEST_F(IniStoreTest, ReturnsAtMost10239BytesAndNeverHalfACharacter) {
  std::string chinese;
  for (int i = 0; i < 6000; ++i) chinese += kSound;
  struct {
    std::string stored;
    std::string expected;
  } cases[] = {
      {std::string(10239, 'a'), std::string(10239, 'a')},
      {std::string(10300, 'a'), std::string(10239, 'a')},
      {chinese, chinese.substr(0, 10238)},
      {"a" + chinese, ("a" + chinese).substr(0, 10239)},
      {"\"" + std::string(10300, 'a') + "\"", std::string(10239, 'a')},
  };
  for (const auto& c : cases) {
    Put("[s]\r\nk=" + c.stored + "\r\n");
    EXPECT_EQ(IniRead(wfile_, "s", "k"), c.expected) << c.stored.size();
  }
  // The limit holds for the default too, not just for text from the file.
  EXPECT_EQ(IniRead(wfile_, "s", "missing", std::string(20000, 'd')), std::string(10239, 'd'));
}

// One write and the exact bytes of the whole file afterwards, so that a change to neighbouring
// lines, blank lines or line ends fails the case as well.
struct WriteCase {
  const char* what;
  std::optional<std::string> before;  // nullopt: no file yet
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST_F(IniStoreTest, WritesOneValueAndKeepsTheRest) {
  // A changed file is written with CRLF throughout, while a value that already reads as requested
  // leaves even LF ends and odd spacing alone. A new key goes after the last non-blank line of its
  // section, which keeps the blank lines before the next header. Values with blanks at the ends,
  // or already in quotes, get an extra pair because reading takes one pair off: " v " with its
  // quotes is stored as "" v "".
  const WriteCase cases[] = {
      {"creates the file", std::nullopt, "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"GBK, no mark", std::nullopt, kConfig, "1", kSound, "[" + kConfig + "]\r\n1=" + kSound + "\r\n"},
      {"empty value", std::nullopt, "s", "k", "", "[s]\r\nk=\r\n"},
      {"new section at the end", "[s]\r\nk=v\r\n", "t", "k", "w", "[s]\r\nk=v\r\n[t]\r\nk=w\r\n"},
      {"new section after a last line without line end", "[s]\r\nk=v", "t", "j", "w",
       "[s]\r\nk=v\r\n[t]\r\nj=w\r\n"},
      {"new key after the section's last line", "[s]\r\na=1\r\n; note\r\n\r\n[t]\r\nb=2\r\n", "s", "k", "v",
       "[s]\r\na=1\r\n; note\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
      {"new key into an empty last section", "[s]\r\n\r\n", "S", "k", "v", "[s]\r\nk=v\r\n\r\n"},
      {"replaces, keeping the key's spelling", "[s]\r\n  Key = old  \r\nz=1\r\n", "S", "kEY", "new",
       "[s]\r\nKey=new\r\nz=1\r\n"},
      {"gives a key line without '=' its value", "[s]\r\nk\r\n", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"'=' and ';' in the value", "[s]\r\n", "s", "k", "a=b;c", "[s]\r\nk=a=b;c\r\n"},
      {"blanks at the ends: inside quotes", "[s]\r\n", "s", "k", " \t v w ", "[s]\r\nk=\" \t v w \"\r\n"},
      {"a quoted value: inside another pair", "[s]\r\n", "s", "k", "\" v \"", "[s]\r\nk=\"\" v \"\"\r\n"},
      {"inner blanks and a lone quote: bare", "[s]\r\n", "s", "k", "a b\"", "[s]\r\nk=a b\"\r\n"},
      {"an unchanged quoted value leaves the file alone", "[s]\n k = \" v\" \n", "s", "k", " v",
       "[s]\n k = \" v\" \n"},
      {"the value ends at a line break", "[s]\r\n", "s", "k", "a\r\nb=c", "[s]\r\nk=a\r\n"},
      {"names are trimmed", std::nullopt, " \x01s \t", "\tk ", "v", "[s]\r\nk=v\r\n"},
      {"duplicate section: the first one", "[s]\r\na=1\r\n[s]\r\nk=2\r\n", "s", "k", "3",
       "[s]\r\na=1\r\nk=3\r\n[s]\r\nk=2\r\n"},
      {"duplicate key: the first one", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3", "[s]\r\nk=3\r\nk=2\r\n"},
      {"LF file comes back CRLF", "[s]\nk=v\n; c\n\n[t]\nx=y", "s", "k", "w",
       "[s]\r\nk=w\r\n; c\r\n\r\n[t]\r\nx=y\r\n"},
      {"CR file comes back CRLF", "[s]\rk=v\r", "s", "k", "w", "[s]\r\nk=w\r\n"},
      {"unchanged value leaves the file alone", "[s]\n  k = v\n", "s", "k", "v", "[s]\n  k = v\n"},
      {"header with blanks inside", "[ s ]\r\nk=v\r\n", "s", "k", "w", "[ s ]\r\nk=w\r\n"},
      {"']' as trail byte", "[" + kTrailBracket + "]\r\n", kTrailBracket, "k", "v",
       "[" + kTrailBracket + "]\r\nk=v\r\n"},
      {"empty section: before the first header", "a=1\r\n\r\n[s]\r\nk=v\r\n", "", "j", "w",
       "a=1\r\nj=w\r\n\r\n[s]\r\nk=v\r\n"},
      {"empty section into a file that starts with a header", "[s]\r\n", "", "j", "w", "j=w\r\n[s]\r\n"},
      {"UTF-8 mark kept", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k", "w", "\xEF\xBB\xBF[s]\r\nk=w\r\n"},
      {"zero bytes of other lines kept", std::string("[s]\r\nk=a\0b\r\n", 12), "s", "j", "w",
       std::string("[s]\r\nk=a\0b\r\nj=w\r\n", 17)},
  };
  for (const WriteCase& c : cases) {
    std::error_code ignored;
    // Without this, a row whose `before` is nullopt would start from the file of the previous row
    // instead of from no file.
    fs::remove(file_, ignored);
    if (c.before) Put(*c.before);
    EXPECT_TRUE(IniWrite(wfile_, c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(Get(), c.after) << c.what;
  }
  // Checked once after the loop, as anything left by an earlier row would still be in the folder.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"}) << "temporary file left behind";
}

// Each name here would read back as something else. A '=' ends the key early, a line break splits
// the line, and a key starting with '[' turns into a header once its value holds a ']'. A section
// ending in a lone lead byte would take the closing ']' as its second byte. With the empty
// section, the key would land at the very start of this file, where its first three bytes count as
// a UTF-8 mark.
TEST_F(IniStoreTest, RefusesNamesThatCannotBeStored) {
  const struct {
    std::string section;
    std::string key;
  } cases[] = {{"s", ""},     {"s", "  "},    {"s", "a=b"},          {"s", "[k"},          {"s", "a\nb"},
               {"a\rb", "k"}, {"u\xF4", "k"}, {"\x81\x81\x81", "k"}, {"", "\xEF\xBB\xBFk"}};
  // The LF line ends are part of the check: a changed file is written with CRLF, so even a rewrite
  // that kept the values would be noticed.
  const std::string before = "[s]\nk=v\n";
  for (const auto& c : cases) {
    Put(before);
    EXPECT_FALSE(IniWrite(wfile_, c.section, c.key, "v")) << c.section << "/" << c.key;
    EXPECT_EQ(Get(), before);
  }
  EXPECT_FALSE(IniWrite(L"", "s", "k", "v"));
}

TEST_F(IniStoreTest, WrittenValuesReadBack) {
  // The rows share one file, and the checks after the loop refer to rows 0 and 1 by position. Keep
  // those two in place, and don't reuse their section and key in later rows.
  const struct {
    std::string section;
    std::string key;
    std::string value;
    // Empty means that the value itself must come back.
    std::string readBack;
  } cases[] = {
      {kConfig, "1", "D:\\" + kSound + "\\mp3\\" + kTrailBackslash + ".mp3", ""},
      {kTrailBracket, kTrailBackslash, kTrailUpperA + kTrailLowerA, ""},
      {"s", "k", "a=b;c", ""},
      {"s", "k", "", ""},
      // Blanks at the ends and a pair of quotes round the value are the value's own.
      {"s", "k", "  v  ", ""},
      {"s", "k", "'v'", ""},
      {"s", "k", "\"v\"", ""},
      {"s", "k", "\" \"", ""},
      {"s", "k", "\"", ""},
      {"s", "k", "'", ""},
      {"s", "k", "''", ""},
      {"s", "k", "\"a\" 'b'", ""},
      {"s", "k", "'a\"", ""},
      {"s", "k", " ", ""},
      {"s", "k", "\t\x0B\x0C\x1A", ""},
      {kConfig, "11", " " + kWelcome, ""},          // " 欢迎"
      {kConfig, "12", "'" + kApplause + "'", ""},   // "'掌声'"
      {kConfig, "13", kWelcome + "\xA1\xA1 ", ""},  // 欢迎, an ideographic space and a blank
      {"s", "long", " " + std::string(10237, 'x') + " ", ""},
      {"s", "long", std::string(10239, 'x'), ""},
  };
  for (const auto& c : cases) {
    // Fatal on failure, because the read below and the checks after the loop rely on this write.
    // The first "long" row is 1 + 10237 + 1 = 10239 bytes and is stored inside quotes, so it comes
    // back whole only if the quotes don't count towards the read limit.
    ASSERT_TRUE(IniWrite(wfile_, c.section, c.key, c.value));
    EXPECT_EQ(IniRead(wfile_, c.section, c.key, "d"), c.readBack.empty() ? c.value : c.readBack) << c.value;
  }
  // Keys of other sections survive the later writes.
  EXPECT_EQ(IniRead(wfile_, kConfig, "1"), cases[0].value);
  // The key's second byte is a backslash and the section's is ']', so this lookup also shows that
  // neither was taken for syntax during the later writes.
  EXPECT_EQ(IniRead(wfile_, kTrailBracket, kTrailBackslash), cases[1].value);
}

TEST_F(IniStoreTest, CreatesTheFileButNeverTheFolder) {
  const fs::path missing = dir_ / "data";
  EXPECT_FALSE(IniWrite((missing / "x.ini").wstring(), "s", "k", "v"));
  // A failed write must not leave a newly made folder behind.
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(IniWrite(wfile_, "s", "k", "v"));
  EXPECT_EQ(IniRead(wfile_, "s", "k"), "v");
  EXPECT_FALSE(IniWrite(dir_.wstring(), "s", "k", "v"));  // a folder in place of the file
  EXPECT_TRUE(fs::is_directory(dir_));
}

// On POSIX, renaming a new file over an old one needs write access to the folder, not to the old
// file. A store that replaces files this way therefore has to respect the file's own permission
// itself.
TEST_F(IniStoreTest, ReadOnlyFileIsLeftUntouched) {
  const std::string before = "[s]\r\nk=v\r\n";
  Put(before);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(IniWrite(wfile_, "s", "k", "w"));
  // Adding a key must be refused just like changing one.
  EXPECT_FALSE(IniWrite(wfile_, "s", "j", "w"));
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(IniRead(wfile_, "s", "k"), "v");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(IniStoreTest, ReadOnlyFolderLeavesTheFileIntact) {
  const std::string before = "[s]\r\nk=v\r\n";
  Put(before);
  // The file itself stays writable here, so what stands in the way is the folder, in which no new
  // file can be created. The outer optional tells whether the attempt ran, and the inner bool is
  // the result of IniWrite.
  const std::optional<bool> written =
      read_only_folder::With(dir_.string(), [&] { return IniWrite(wfile_, "s", "k", "w"); });
  ASSERT_TRUE(written.has_value()) << "the folder could not be made read-only here";
  EXPECT_FALSE(*written);
  // A failed attempt must not have emptied or half rewritten the file in place.
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

// Several values stored as one change: all of them, or none when any cannot be stored or the file cannot be
// written.
TEST_F(IniStoreTest, SeveralValuesAreWrittenAllOrNone) {
  const std::string before = "[a]\r\n1=old\r\n[b]\r\n1=old\r\n";
  Put(before);
  // Covers both kinds of change in one call: sections a and b have their value replaced, and c
  // doesn't exist yet, so it is appended.
  const platform::IniValue record[] = {{"a", "1", "new"}, {"b", "1", "-1"}, {"c", "1", "65"}};
  ASSERT_TRUE(platform::IniWriteAll(wfile_, record));
  EXPECT_EQ(Get(), "[a]\r\n1=new\r\n[b]\r\n1=-1\r\n[c]\r\n1=65\r\n");

  Put(before);
  // The key "k=v" can't be stored. It stands between two good values, so writing them one by one
  // would already have changed section a before the refusal.
  const platform::IniValue badMiddle[] = {{"a", "1", "x"}, {"b", "k=v", "y"}, {"c", "1", "z"}};
  EXPECT_FALSE(platform::IniWriteAll(wfile_, badMiddle));
  EXPECT_EQ(Get(), before);

  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(platform::IniWriteAll(wfile_, record));
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
  // Values the file already holds need no write, so they succeed even here.
  const platform::IniValue same[] = {{"a", "1", "old"}, {"b", "1", "old"}};
  EXPECT_TRUE(platform::IniWriteAll(wfile_, same));

  // As with a single value, the missing folder makes the call fail and is not created.
  EXPECT_FALSE(platform::IniWriteAll((dir_ / "data" / "x.ini").wstring(), record));
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

// Whatever bytes a file holds, a write keeps every other line and the new value reads back.
TEST_F(IniStoreTest, GarbageFilesKeepTheirLinesAndTakeTheNewValue) {
  // The fixed seed gives the same sequence on each run, so the round number printed on failure is
  // enough to reproduce the content.
  std::mt19937 random(20240611);
  // A brace list adds no terminating zero, so sizeof counts exactly the entries. ']' and '\x5D'
  // are the same byte, which makes it twice as likely as the others, both as a bracket and as a
  // second byte.
  const char alphabet[] = {'[', ']', '=', ';', '"',    '\'',   ' ',    '\t',   '\r',   '\n',   '\0',  's',
                           'S', 'k', 'K', 'v', '\x81', '\x5D', '\xA3', '\xC1', '\xFF', '\x1A', '\x7F'};
  for (int round = 0; round < 120; ++round) {
    // Lengths run from 0 to 79, so empty files are included.
    std::string content(random() % 80, ' ');
    for (char& c : content) c = alphabet[random() % sizeof alphabet];
    Put(content);
    (void)IniRead(wfile_, "s", "k", "d");
    ASSERT_TRUE(IniWrite(wfile_, "s", "k", "value")) << round;
    EXPECT_EQ(IniRead(wfile_, "s", "k", "d"), "value") << round;

    // Every line of the old file is still there, in order, except possibly the one that held the key.
    auto lines = [](const std::string& text) {
      std::vector<std::string> out;
      std::string current;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
          // Takes the LF of a CRLF pair along with its CR; otherwise each pair would yield an
          // extra empty line.
          if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
          out.push_back(current);
          current.clear();
        } else {
          current += text[i];
        }
      }
      if (!current.empty()) out.push_back(current);
      return out;
    };
    const std::vector<std::string> before = lines(content);
    const std::vector<std::string> after = lines(*Get());
    std::size_t missing = 0;
    std::size_t j = 0;
    for (const std::string& line : before) {
      // Searches onward from the last match, which enforces the order. When a line isn't found, j
      // stays put so that later lines can still match: with a, k=1, b before and a, k=value, b
      // after, a matches at 0, k=1 is counted missing, and b matches at 2.
      std::size_t k = j;
      while (k < after.size() && after[k] != line) ++k;
      if (k == after.size()) {
        ++missing;
      } else {
        j = k + 1;
      }
    }
    EXPECT_LE(missing, 1u) << round;
    // At most two lines may be added: a header for a new section and the key line under it.
    EXPECT_LE(after.size(), before.size() + 2) << round;
  }
}

}  // namespace
