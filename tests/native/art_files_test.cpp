// The embedded pictures are drawn by tools/make-art.sh and committed; these tests catch a redraw that changes
// a picture's format or size, drops its alpha, or leaves art.rc pointing at a missing file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "resources/art_ids.h"

namespace {

namespace fs = std::filesystem;

// The tests read the pictures and art.rc from the source tree, not from a built program.
const fs::path kResources = fs::path(LANXI_SOURCE_DIR) / "resources";

// A file that cannot be opened gives an empty vector. The decoders refuse that by their length
// checks, so a missing picture shows up as a failed decode.
std::vector<unsigned char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller must make sure that four bytes exist at `at`. Each byte is widened before its shift
// so that a high top byte does not land in an int's sign bit. Bytes 00 00 02 E6 give 2 * 256 + 230
// = 742.
uint32_t BigEndian32(const std::vector<unsigned char>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// kPngWithAlpha takes any PNG with transparency, a palette one included, while kPngRgba insists on
// 8-bit RGBA. A JPEG is checked for its size alone.
enum class Kind { kPngWithAlpha, kPngRgba, kJpeg };

struct Picture {
  std::string path;  // under resources/art
  Kind kind;
  int width;
  int height;
};

struct Decoded {
  bool ok = false;
  int width = 0;
  int height = 0;
  bool alpha = false;  // RGBA, or a palette with a transparency chunk
  bool rgba8 = false;  // colour type 6 at 8 bits per channel
};

// The 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
// 4. This puts the width at 16, the height at 20, the depth at 24 and the colour type at 25.
// Pixels and checksums are not examined.
Decoded DecodePngHeader(const std::vector<unsigned char>& b) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Decoded d;
  if (b.size() < 33 || !std::equal(kSignature, kSignature + 8, b.begin())) return d;
  d.width = static_cast<int>(BigEndian32(b, 16));
  d.height = static_cast<int>(BigEndian32(b, 20));
  const int depth = b[24], colourType = b[25];
  d.rgba8 = colourType == 6 && depth == 8;
  d.alpha = colourType == 6 || colourType == 4;
  for (size_t at = 8; at + 8 <= b.size();) {  // walk the chunks looking for tRNS
    const uint32_t length = BigEndian32(b, at);
    if (std::string(b.begin() + at + 4, b.begin() + at + 8) == "tRNS") d.alpha = true;
    // The stored length counts only the data, so 12 is added for the length, type and checksum
    // fields. From IHDR at 8 with length 13 the walk goes to 33.
    at += 12 + static_cast<size_t>(length);
  }
  d.ok = true;
  return d;
}

// Steps over the segments behind the two-byte start marker until a frame header gives the size.
// The result stays not ok if a segment does not begin with 0xFF or the bytes run out first.
Decoded DecodeJpegHeader(const std::vector<unsigned char>& b) {
  Decoded d;
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return d;
  for (size_t at = 2; at + 9 < b.size();) {
    if (b[at] != 0xFF) return d;
    const unsigned char marker = b[at + 1];
    const size_t length = (size_t{b[at + 2]} << 8) | b[at + 3];
    // The height is stored before the width, behind the length and one precision byte. Marker
    // 0xC4, a Huffman table, lies outside the range and is stepped over like any other segment.
    if (marker >= 0xC0 && marker <= 0xC2) {  // baseline, extended or progressive frame header
      d.height = (b[at + 5] << 8) | b[at + 6];
      d.width = (b[at + 7] << 8) | b[at + 8];
      d.ok = true;
      return d;
    }
    // A segment's length includes its own two bytes but not the marker. A segment at 2 with length
    // 16 is followed by one at 20.
    at += 2 + length;
  }
  return d;
}

// The expected sizes are written out here, so a deliberate change of a picture's size must be made
// in this table too.
std::vector<Picture> AllPictures() {
  std::vector<Picture> list = {
      {"tabs/common.png", Kind::kPngWithAlpha, 64, 64},
      {"tabs/host.png", Kind::kPngWithAlpha, 64, 64},
      {"tabs/custom.png", Kind::kPngWithAlpha, 64, 64},
      {"tabs/songkey.png", Kind::kPngWithAlpha, 64, 64},
      {"skins/blue.png", Kind::kPngRgba, 742, 541},
      {"skins/green.jpg", Kind::kJpeg, 953, 700},
      {"skins/purple.jpg", Kind::kJpeg, 220, 220},
      {"skins/elegant.jpg", Kind::kJpeg, 973, 593},
      {"skins/default.jpg", Kind::kJpeg, 550, 380},
      {"buttons/skin_caption.png", Kind::kPngWithAlpha, 26, 18},
      {"buttons/contact_online.png", Kind::kPngWithAlpha, 32, 32},
      {"buttons/contact_wangwang.png", Kind::kPngWithAlpha, 32, 32},
      {"buttons/contact_shop.png", Kind::kPngWithAlpha, 32, 32},
      {"buttons/remote_search.png", Kind::kPngWithAlpha, 32, 32},
      {"banner.png", Kind::kPngWithAlpha, 8, 64},
      {"caption/help.png", Kind::kPngWithAlpha, 26, 18},
      {"caption/main_menu.png", Kind::kPngWithAlpha, 26, 18},
      {"caption/minimize.png", Kind::kPngWithAlpha, 26, 18},
      {"caption/maximize.png", Kind::kPngWithAlpha, 26, 18},
      {"caption/restore.png", Kind::kPngWithAlpha, 26, 18},
      {"caption/close.png", Kind::kPngWithAlpha, 38, 18},
  };
  // Frame files are numbered from 1 with two digits: 1 gives 01.png and 10 gives 10.png.
  for (int k = 1; k <= art::kSplashFrameCount; ++k) {
    const std::string name = (k < 10 ? "0" : "") + std::to_string(k);
    list.push_back(
        {"splash/" + name + ".png", Kind::kPngWithAlpha, art::kSplashFrameWidth, art::kSplashFrameHeight});
  }
  return list;
}

TEST(ArtFiles, EveryPictureHasItsFormatSizeAndAlpha) {
  for (const Picture& p : AllPictures()) {
    SCOPED_TRACE(p.path);
    const std::vector<unsigned char> bytes = ReadAll(kResources / "art" / p.path);
    const Decoded d = p.kind == Kind::kJpeg ? DecodeJpegHeader(bytes) : DecodePngHeader(bytes);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, p.width);
    EXPECT_EQ(d.height, p.height);
    if (p.kind == Kind::kPngWithAlpha) {
      EXPECT_TRUE(d.alpha);
    }
    if (p.kind == Kind::kPngRgba) {
      EXPECT_TRUE(d.rgba8);
    }
  }
}

// Icon directory: 6-byte header (reserved 0, type 1, count), then 16-byte entries whose first byte is the
// width (0 meaning 256).
std::vector<int> IconSizes(const fs::path& path) {
  // An unreadable file or a wrong header gives an empty list, which cannot equal the sizes a test
  // expects.
  const std::vector<unsigned char> b = ReadAll(path);
  std::vector<int> sizes;
  if (b.size() < 6 || b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0) return sizes;
  const int count = b[4] | (b[5] << 8);
  // An entry is read only if all its 16 bytes are present, so a directory cut short yields fewer
  // sizes than its count states.
  for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(b.size()); ++i) {
    const int w = b[6 + 16 * i], h = b[7 + 16 * i];
    // An image that is not square is listed as -1, which matches no expected size.
    sizes.push_back(w == h ? (w == 0 ? 256 : w) : -1);
  }
  return sizes;
}

// The lists are compared in directory order, so the same images in another order fail as well.
TEST(ArtFiles, IconsHoldTheirSizes) {
  EXPECT_EQ(IconSizes(kResources / "art/app.ico"), (std::vector<int>{16, 32, 48, 64, 256}));
  EXPECT_EQ(IconSizes(kResources / "art/tray.ico"), (std::vector<int>{64}));
}

TEST(ArtFiles, ResourceScriptNamesOnlyExistingFilesAndEveryFrame) {
  std::ifstream in(kResources / "art.rc");
  ASSERT_TRUE(in.good());
  // Group 1 is the resource id and group 3 the quoted path, relative to resources. The backslash
  // before the last quote keeps the raw string from ending there.
  const std::regex entry(R"(^(\w+)\s+(ICON|RCDATA)\s+"([^"]+)\")");
  int frames = 0;
  uintmax_t totalBytes = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, entry)) continue;
    const fs::path file = kResources / m[3].str();
    SCOPED_TRACE(line);
    // This has to stop the test, because file_size throws for a file that does not exist.
    ASSERT_TRUE(fs::is_regular_file(file));
    totalBytes += fs::file_size(file);
    if (m[3].str().starts_with("art/splash/")) {
      // Splash lines must stand in frame order with numeric ids: the first one carries
      // SplashFrameId(1), the next SplashFrameId(2).
      EXPECT_EQ(m[1].str(), std::to_string(art::SplashFrameId(frames + 1)));
      ++frames;
    }
  }
  EXPECT_EQ(frames, art::kSplashFrameCount);
  EXPECT_LT(totalBytes, 2u * 1024 * 1024);  // the icons count twice (129 and "DEFAULT_ICON"), still small
}

}  // namespace
