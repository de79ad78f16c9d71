/*
 * Turns encoded picture bytes into bitmaps and back, using COM streams over global memory. Files
 * and resources are read into plain byte vectors; decoding wraps such bytes in a LoadStream and
 * copies the pixels out, so the result needs neither stream nor source bytes. Encoding looks up
 * the installed encoder, saves into a SaveStream and returns what was written. Failures come back
 * as null, false or empty bytes, and the GDI+ calls need a started Session.
 */
#include "skin/gdiplus/picture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace skin::gdiplus {

// The block must be movable for CreateStreamOnHGlobal, and a movable block of zero bytes would
// have no memory, so an empty input still gets one byte.
LoadStream::LoadStream(const void* data, size_t size) : size_(size) {
  block_ = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!block_) return;
  if (void* target = GlobalLock(block_)) {
    if (size) std::memcpy(target, data, size);
    GlobalUnlock(block_);
  }
  if (CreateStreamOnHGlobal(block_, FALSE, &stream_) != S_OK) stream_ = nullptr;
  if (stream_) {
    ULARGE_INTEGER length;
    // The block may be larger than asked for, and the stream starts out as long as the block. This
    // cuts it to the real length: for size 0 the one spare byte is hidden again.
    length.QuadPart = size;
    stream_->SetSize(length);
  }
}

LoadStream::~LoadStream() {
  // The stream works in the block without owning it, so it is released before the block is freed.
  if (stream_) stream_->Release();
  if (block_) GlobalFree(block_);
}

SaveStream::SaveStream() {
  // With no block given and TRUE passed, the stream allocates its own memory and frees it at the
  // last Release, so there is no block to keep here.
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream_) != S_OK) stream_ = nullptr;
}

SaveStream::~SaveStream() {
  if (stream_) stream_->Release();
}

// Copies straight from the stream's memory, so the position that saving left behind does not
// matter. The length comes from Stat, because the growing block can be larger than what was
// written.
Bytes SaveStream::Content() const {
  Bytes bytes;
  if (!stream_) return bytes;
  STATSTG stat{};
  if (stream_->Stat(&stat, STATFLAG_NONAME) != S_OK) return bytes;
  HGLOBAL block = nullptr;
  if (GetHGlobalFromStream(stream_, &block) != S_OK || !block) return bytes;
  size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
  if (const void* data = GlobalLock(block)) {
    bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    GlobalUnlock(block);
  }
  return bytes;
}

bool FindEncoder(const wchar_t* formatGuid, CLSID* encoder) {
  CLSID format{};
  if (CLSIDFromString(const_cast<LPOLESTR>(formatGuid), &format) != NOERROR) return false;
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  // The size is in bytes and exceeds count structures, since the strings they point to lie in the
  // same buffer. That is why it is not a vector of ImageCodecInfo.
  std::vector<std::uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].FormatID == format) {
      *encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

Bytes EncodePng(Gdiplus::Image& image) {
  CLSID png{};
  if (!FindEncoder(kPngFormat, &png)) return {};
  SaveStream target;
  if (!target.Stream() || image.Save(target.Stream(), &png, nullptr) != Gdiplus::Ok) return {};
  return target.Content();
}

Bytes EncodeJpeg(Gdiplus::Image& image, int quality) {
  CLSID jpeg{};
  if (!FindEncoder(kJpegFormat, &jpeg)) return {};
  // Out-of-range qualities are pulled in: 150 becomes 100 and -5 becomes 0. The parameter block
  // holds only a pointer to this variable, so it has to live until Save returns.
  ULONG value = static_cast<ULONG>(std::clamp(quality, 0, 100));
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Value = &value;
  SaveStream target;
  if (!target.Stream() || image.Save(target.Stream(), &jpeg, &parameters) != Gdiplus::Ok) return {};
  return target.Content();
}

Bytes EncodePng(Gdiplus::Bitmap& bitmap, bool opaque) {
  if (!opaque) return EncodePng(static_cast<Gdiplus::Image&>(bitmap));
  const INT width = static_cast<INT>(bitmap.GetWidth()), height = static_cast<INT>(bitmap.GetHeight());
  Gdiplus::Bitmap rgb(width, height, PixelFormat24bppRGB);
  // Without memory for the copy the original is encoded as it is: a larger file, but still a
  // picture.
  if (rgb.GetLastStatus() != Gdiplus::Ok) return EncodePng(static_cast<Gdiplus::Image&>(bitmap));
  {
    Gdiplus::Graphics graphics(&rgb);
    // The size is given so that pixels map one to one. Without it GDI+ scales by resolution: 300
    // pixels at 300 dpi would cover only 96 on a 96 dpi bitmap.
    graphics.DrawImage(&bitmap, 0, 0, width, height);
  }
  return EncodePng(static_cast<Gdiplus::Image&>(rgb));
}

std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const void* data, size_t size, bool* hasAlpha) {
  if (hasAlpha) *hasAlpha = false;
  if (!data || size == 0) return nullptr;
  LoadStream source(data, size);
  if (!source.Stream()) return nullptr;
  // GDI+ reads from the stream for as long as this bitmap lives, so source is declared first and
  // therefore destroyed last.
  std::unique_ptr<Gdiplus::Bitmap> encoded(Gdiplus::Bitmap::FromStream(source.Stream()));
  if (!encoded || encoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
  const UINT width = encoded->GetWidth(), height = encoded->GetHeight();
  // Both bounds are needed: 16384 by 16384 passes the side limit but has 268,435,456 pixels. 6000
  // by 4000 (24,000,000) is accepted, 6000 by 5000 (30,000,000) is not.
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      static_cast<std::uint64_t>(width) * height > kMaxPicturePixels) {
    return nullptr;
  }
  // Asked of the encoded picture, because the decoded bitmap's format has alpha whatever the
  // source was.
  if (hasAlpha) *hasAlpha = Gdiplus::IsAlphaPixelFormat(encoded->GetPixelFormat()) != FALSE;
  auto decoded = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(width), static_cast<INT>(height),
                                                   PixelFormat32bppPARGB);
  if (decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
  // The decoder writes its pixels, converted, straight into the new bitmap's memory. A picture that cannot
  // be decoded to its end (a truncated JPEG, say) fails here.
  Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  Gdiplus::BitmapData target{};
  if (decoded->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &target) != Gdiplus::Ok) {
    return nullptr;
  }
  // The copy carries the new bitmap's address and stride to the decoder as its output buffer, and
  // leaves target unchanged for its own UnlockBits.
  Gdiplus::BitmapData into = target;
  const bool ok = encoded->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                    PixelFormat32bppPARGB, &into) == Gdiplus::Ok;
  if (ok) encoded->UnlockBits(&into);
  decoded->UnlockBits(&target);
  if (!ok) return nullptr;
  return decoded;
}

Bytes ReadFileBytes(const std::wstring& path, size_t limit) {
  Bytes bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  // An empty file gives the same empty result as one that cannot be read.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
      static_cast<unsigned long long>(size.QuadPart) <= limit) {
    try {
      bytes.resize(static_cast<size_t>(size.QuadPart));
      DWORD got = 0;
      // A short read counts as a failure, so a caller does not get part of a file.
      if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
          got != bytes.size()) {
        bytes.clear();
      }
    } catch (const std::bad_alloc&) {
      bytes = Bytes();  // no room for it: as a file that cannot be read, and the file is closed
    }
  }
  CloseHandle(file);
  return bytes;
}

Bytes ResourceBytes(int id) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!resource) return {};
  HGLOBAL loaded = LoadResource(module, resource);
  // Resource memory belongs to the loaded module and is not freed here; the caller gets a copy.
  const auto* data = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  if (!data) return {};
  return Bytes(data, data + SizeofResource(module, resource));
}

}  // namespace skin::gdiplus
