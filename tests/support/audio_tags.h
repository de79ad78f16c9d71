#pragma once
// Tags as players and shops write them around MP3 audio, made on the spot: an ID3v2 tag carrying a cover
// picture of any size, and the APEv2 and ID3v1 tags found at the end of files.
#include <cstdint>
#include <cstring>
#include <vector>

namespace test_support {

// Two MPEG-1 layer III frame headers (128 kbit/s, 44.1 kHz) with zeroed bodies behind `prefix`: what a
// content sniffer takes for MPEG audio.
inline std::vector<uint8_t> MpegFrames(std::vector<uint8_t> prefix) {
  for (int frame = 0; frame < 2; ++frame) {
    const size_t start = prefix.size();
    prefix.resize(start + 417, 0);
    prefix[start] = 0xFF, prefix[start + 1] = 0xFB, prefix[start + 2] = 0x90, prefix[start + 3] = 0x00;
  }
  return prefix;
}

// An ID3v2.4 tag whose body is `bodySize` zero bytes (below 16 KB).
inline std::vector<uint8_t> EmptyId3v2Tag(size_t bodySize) {
  std::vector<uint8_t> tag = {'I', 'D', '3', 4, 0, 0, 0, 0};
  tag.push_back(static_cast<uint8_t>(bodySize >> 7));
  tag.push_back(static_cast<uint8_t>(bodySize & 0x7F));
  tag.resize(10 + bodySize, 0);
  return tag;
}

// Picture bytes that look like a JPEG and are full of 0xFF bytes, as the first MPEG frame search meets
// them inside real cover pictures.
inline std::vector<uint8_t> PictureBytes(size_t size) {
  std::vector<uint8_t> b(size);
  uint32_t x = 0x12345678u;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1664525u + 1013904223u;
    b[i] = (i % 7 == 0) ? 0xFF : static_cast<uint8_t>(x >> 24);
  }
  if (size >= 4) b[0] = 0xFF, b[1] = 0xD8, b[2] = 0xFF, b[3] = 0xE0;
  return b;
}

// An ID3v2 tag (version 3, or 4 with a footer) holding a title and an APIC frame of `pictureBytes` bytes.
// `statedExtra` is added to the size the header states, for tags that claim more than they hold.
inline std::vector<uint8_t> Id3v2Tag(size_t pictureBytes, int version = 3, uint32_t statedExtra = 0) {
  std::vector<uint8_t> frames;
  auto frame = [&frames, version](const char* id, const std::vector<uint8_t>& body) {
    frames.insert(frames.end(), id, id + 4);
    const auto n = static_cast<uint32_t>(body.size());
    if (version >= 4) {  // synchsafe frame sizes from version 4 on
      for (int shift : {21, 14, 7, 0}) frames.push_back(static_cast<uint8_t>((n >> shift) & 0x7F));
    } else {
      for (int shift : {24, 16, 8, 0}) frames.push_back(static_cast<uint8_t>(n >> shift));
    }
    frames.push_back(0), frames.push_back(0);
    frames.insert(frames.end(), body.begin(), body.end());
  };
  const char title[] = "\x03tagged tone";
  frame("TIT2", std::vector<uint8_t>(title, title + sizeof title - 1));
  // Text encoding, the MIME type with its terminating zero, front cover, empty description.
  std::vector<uint8_t> apic = {0x00, 'i', 'm', 'a', 'g', 'e', '/', 'j', 'p', 'e', 'g', 0x00, 0x03, 0x00};
  const auto picture = PictureBytes(pictureBytes);
  apic.insert(apic.end(), picture.begin(), picture.end());
  frame("APIC", apic);
  frames.resize(frames.size() + 256, 0);  // padding, as taggers leave it
  const uint32_t stated = static_cast<uint32_t>(frames.size()) + statedExtra;
  std::vector<uint8_t> tag = {
      'I', 'D', '3', static_cast<uint8_t>(version), 0, static_cast<uint8_t>(version >= 4 ? 0x10 : 0)};
  for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<uint8_t>((stated >> shift) & 0x7F));
  tag.insert(tag.end(), frames.begin(), frames.end());
  if (version >= 4) {
    tag.insert(tag.end(), {'3', 'D', 'I', static_cast<uint8_t>(version), 0, 0x10});
    const std::vector<uint8_t> size(tag.begin() + 6,
                                    tag.begin() + 10);  // the footer repeats the header's size
    tag.insert(tag.end(), size.begin(), size.end());
  }
  return tag;
}

// An APEv2 tag with header and footer, holding one text item.
inline std::vector<uint8_t> Apev2Tag() {
  std::vector<uint8_t> items;
  const char key[] = "Title";
  const char value[] = "tagged tone";
  auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(items, sizeof value - 1), put32(items, 0);
  items.insert(items.end(), key, key + sizeof key);
  items.insert(items.end(), value, value + sizeof value - 1);
  auto block = [&](uint32_t flags) {
    std::vector<uint8_t> b = {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'};
    put32(b, 2000), put32(b, static_cast<uint32_t>(items.size()) + 32), put32(b, 1), put32(b, flags);
    b.resize(b.size() + 8, 0);
    return b;
  };
  std::vector<uint8_t> tag = block(0xA0000000u);  // header: has header, is header
  tag.insert(tag.end(), items.begin(), items.end());
  const auto footer = block(0x80000000u);  // footer: has header
  tag.insert(tag.end(), footer.begin(), footer.end());
  return tag;
}

// A 128-byte ID3v1 tag.
inline std::vector<uint8_t> Id3v1Tag() {
  std::vector<uint8_t> tag(128, 0);
  std::memcpy(tag.data(), "TAGtagged tone", 14);
  return tag;
}

}  // namespace test_support
