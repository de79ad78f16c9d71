/*
 * Turns the bytes of a WAVE file into 16-bit samples: a walk over the RIFF chunks fills a
 * WavFormat, then each sample is read as a float with full scale at 1, and a ChannelFold brings
 * the frame to the output channels before it is stored. The header walk comes first, because the
 * block size, bit depth and speaker mask it finds steer the decoding. Nothing is kept here between
 * calls; a piecewise decode carries its progress in the PcmSound alone.
 */
#include "audio/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "audio/channel_fold.h"

namespace audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the KSDATAFORMAT_SUBTYPE GUIDs of the plain WAVE formats (after the 16-bit tag and
// two zero bytes): {xxxx0000-0000-0010-8000-00aa00389b71}.
constexpr uint8_t kSubtypeTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  // Widened before shifting: p[3] << 24 as a plain int would overflow for bytes from 0x80 up.
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Fields are stored before they are checked, so after false `format` may be partly filled.
bool ParseFmt(const uint8_t* body, uint32_t size, WavFormat* format) {
  if (size < 16) return false;
  uint16_t tag = Le16(body);
  format->channels = Le16(body + 2);
  format->rate = Le32(body + 4);
  format->blockAlign = Le16(body + 12);
  format->bitsPerSample = Le16(body + 14);
  format->speakerMask = 0;
  if (tag == kFormatExtensible) {
    // The extension adds 24 bytes to the basic 16: its own size field, then the 22 bytes that
    // field must announce.
    if (size < 40 || Le16(body + 16) < 22) return false;
    format->speakerMask = Le32(body + 20);
    const uint8_t* subtype = body + 24;
    if (subtype[2] != 0 || subtype[3] != 0 || std::memcmp(subtype + 4, kSubtypeTail, 12) != 0) return false;
    // The GUID starts with the plain format's tag, so the checks below serve both header kinds.
    tag = Le16(subtype);
  }
  if (tag != kFormatPcm && tag != kFormatFloat) return false;
  format->isFloat = tag == kFormatFloat;
  const uint16_t bits = format->bitsPerSample;
  const bool bitsOk =
      format->isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) return false;
  // AppendWavData unpacks a frame into an array of kMaxFoldChannels floats.
  if (format->channels == 0 || format->channels > kMaxFoldChannels) return false;
  if (format->rate < kMinRate || format->rate > kMaxRate) return false;
  // Some writers leave blockAlign wrong; the samples are packed as the bit depth says in every file seen.
  format->blockAlign = static_cast<uint16_t>(format->channels * (bits / 8));
  return true;
}

float SampleAt(const uint8_t* p, const WavFormat& format) {
  if (format.isFloat) {
    if (format.bitsPerSample == 32) {
      uint32_t raw = Le32(p);
      float f;
      std::memcpy(&f, &raw, sizeof f);
      return f;
    }
    uint64_t raw = uint64_t{Le32(p)} | (uint64_t{Le32(p + 4)} << 32);
    double d;
    std::memcpy(&d, &raw, sizeof d);
    return static_cast<float>(d);
  }
  switch (format.bitsPerSample) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1.0, 255 gives about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // Placed in the top three bytes so that the sign bit lands in bit 31: 00 00 80 becomes
      // 0x80000000, which is -1.0.
      int32_t v =
          static_cast<int32_t>((uint32_t{p[0]} << 8) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 24));
      return static_cast<float>(v / 2147483648.0);
    }
    default:
      return static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
  }
}

}  // namespace

bool ReadWavHeader(const uint8_t* head, size_t headSize, uint64_t fileSize, WavFormat* format) {
  if (head == nullptr || headSize < 12 || fileSize < headSize) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  bool haveFmt = false;
  uint64_t pos = 12;
  while (pos + 8 <= headSize) {
    const uint8_t* chunk = head + pos;
    const uint32_t size = Le32(chunk + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // ParseFmt reads up to 40 bytes, so the whole chunk must lie in `head`; the 64-bit sum
      // cannot wrap.
      if (body + size > headSize || !ParseFmt(head + body, size, format)) return false;
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFmt) return false;
      format->dataOffset = body;
      // A size of 0xFFFFFFFF in a 1044-byte file with its data at 44 becomes 1000.
      format->dataSize = std::min<uint64_t>(size, fileSize - std::min(body, fileSize));
      return true;
    }
    // Chunks start at even offsets: a 5-byte body at 20 puts the next header at 26.
    pos = body + size + (size & 1);
  }
  return false;
}

size_t AppendWavData(const WavFormat& format, const uint8_t* data, size_t size, uint64_t maxFrames,
                     PcmSound* sound) {
  // The block size must match the packed samples, or the reads below could leave the frame.
  if (data == nullptr || format.blockAlign == 0 || format.channels == 0 ||
      format.channels > kMaxFoldChannels || (format.bitsPerSample / 8) * format.channels != format.blockAlign)
    return 0;
  const ChannelFold fold(format.channels, format.speakerMask);
  const int outChannels = fold.OutChannels();
  if (sound->samples.empty()) {
    sound->rate = format.rate;
    sound->channels = static_cast<uint16_t>(outChannels);
  }
  if (sound->channels != outChannels) return 0;
  const uint64_t have = sound->Frames();
  const uint64_t room = maxFrames > have ? maxFrames - have : 0;
  // Rounds down to whole frames: 1003 bytes at 4 per frame give 250.
  const auto frames = static_cast<size_t>(std::min<uint64_t>(size / format.blockAlign, room));
  if (frames == 0) return 0;
  const size_t bytesPerSample = format.bitsPerSample / 8;
  const size_t start = sound->samples.size();
  sound->samples.resize(start + frames * outChannels);
  float in[kMaxFoldChannels];
  float out[2];
  // Taken after the resize, which may move the samples.
  int16_t* dst = sound->samples.data() + start;
  const uint8_t* src = data;
  for (size_t f = 0; f < frames; ++f) {
    for (int ch = 0; ch < format.channels; ++ch) in[ch] = SampleAt(src + ch * bytesPerSample, format);
    fold.Fold(in, out);
    for (int ch = 0; ch < outChannels; ++ch) *dst++ = FloatToInt16(out[ch]);
    src += format.blockAlign;
  }
  return frames;
}

bool DecodeWavData(const WavFormat& format, const uint8_t* data, size_t size, uint64_t maxFrames,
                   PcmSound* sound) {
  sound->samples.clear();
  // Caps the decode at the data chunk, as `data` may run on into chunks behind it.
  const uint64_t declared = format.blockAlign ? format.dataSize / format.blockAlign : 0;
  return AppendWavData(format, data, size, std::min(maxFrames, declared), sound) > 0;
}

bool DecodeWavFile(const uint8_t* file, size_t size, PcmSound* sound) {
  WavFormat format;
  if (!ReadWavHeader(file, size, size, &format)) return false;
  // The header walk leaves dataOffset at most `size`, so the subtraction cannot wrap.
  return DecodeWavData(format, file + format.dataOffset, static_cast<size_t>(size - format.dataOffset),
                       MaxFramesAt(format.rate), sound);
}

}  // namespace audio
