#pragma once
// Pictures held as encoded bytes (PNG, JPEG and the other formats GDI+ decodes), their decoding into
// bitmaps that live on their own, and PNG encoding.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/gdiplus/gdiplus.h"

namespace skin::gdiplus {

using Bytes = std::vector<std::uint8_t>;

// The largest picture decoded: a user may pick any file as a skin, and a picture whose decoded pixels would
// not fit a 32-bit process must be refused before GDI+ tries to hold them.
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = 25'000'000;

// An IStream over a private copy of encoded bytes, kept in a global memory block for as long as this object
// lives (the stream itself does not own the block).
class LoadStream {
 public:
  LoadStream(const void* data, size_t size);
  ~LoadStream();
  LoadStream(const LoadStream&) = delete;
  LoadStream& operator=(const LoadStream&) = delete;
  IStream* Stream() const { return stream_; }
  size_t Size() const { return size_; }

 private:
  HGLOBAL block_ = nullptr;
  IStream* stream_ = nullptr;
  size_t size_ = 0;
};

// A stream on growable, zero-initialised global memory that an image can be saved into; Content() gives
// back everything written.
class SaveStream {
 public:
  SaveStream();
  ~SaveStream();
  SaveStream(const SaveStream&) = delete;
  SaveStream& operator=(const SaveStream&) = delete;
  IStream* Stream() const { return stream_; }
  Bytes Content() const;

 private:
  IStream* stream_ = nullptr;
};

// The installed image encoder whose format identifier is `formatGuid` (text such as
// "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}"); false when none is installed.
bool FindEncoder(const wchar_t* formatGuid, CLSID* encoder);

inline constexpr wchar_t kPngFormat[] = L"{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";

// The image encoded as PNG; empty bytes on failure. An opaque bitmap is written without an alpha channel,
// which makes the file smaller and the encoding faster.
Bytes EncodePng(Gdiplus::Image& image);
Bytes EncodePng(Gdiplus::Bitmap& bitmap, bool opaque);

inline constexpr wchar_t kJpegFormat[] = L"{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";

// The image encoded as JPEG at the given quality (0 to 100); any alpha is dropped. Empty bytes on failure.
Bytes EncodeJpeg(Gdiplus::Image& image, int quality);

// Decodes encoded picture bytes into a 32-bit premultiplied-ARGB bitmap of its own (no stream stays behind
// it, and the pixels are decoded now rather than at the first draw). nullptr when the bytes are not a
// picture GDI+ decodes, or when the picture passes the size bound above. `hasAlpha`, when given, tells
// whether the picture has an alpha channel (a PNG with alpha, say; a JPEG has none).
std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const void* data, size_t size, bool* hasAlpha = nullptr);
inline std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const Bytes& bytes) {
  return DecodePicture(bytes.data(), bytes.size());
}

// A whole file's bytes; empty when it cannot be read, is larger than `limit` or there is no memory for it.
Bytes ReadFileBytes(const std::wstring& path, size_t limit = 256u << 20);

// The bytes of an RCDATA resource of the executable; empty when it is missing.
Bytes ResourceBytes(int id);

}  // namespace skin::gdiplus
