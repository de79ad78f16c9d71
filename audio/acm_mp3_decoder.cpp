#include "audio/acm_mp3_decoder.h"

#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <vector>

#include "audio/pcm_sound.h"

namespace audio {
namespace {

constexpr size_t kInputBytes = 64 * 1024;
// Frames are searched for this far into the audio, past padding or junk left behind the tags.
constexpr size_t kSyncSearchBytes = 64 * 1024;

struct FrameHeader {
  uint32_t rate = 0;
  int channels = 0;
  uint32_t kbps = 0;
  bool v1 = false;
};

// A Layer-3 frame header at p, as far as the codec needs it.
bool ReadLayer3Header(const uint8_t* p, FrameHeader* header) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: III
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static constexpr uint32_t kV1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr uint32_t kV2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr uint32_t kRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  header->v1 = version == 3;
  header->kbps = header->v1 ? kV1[bitrateIndex] : kV2[bitrateIndex];
  header->rate = kRates[version][rateIndex];
  header->channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
  return true;
}

bool ReadAt(HANDLE file, uint64_t offset, uint8_t* buffer, DWORD size, DWORD* read) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ReadFile(file, buffer, size, read, nullptr);
}

}  // namespace

bool DecodeMp3WithAcm(HANDLE file, uint64_t begin, uint64_t end, PcmSink& sink) {
  if (end <= begin) return false;
  std::vector<uint8_t> input(kInputBytes);
  DWORD got = 0;
  if (!ReadAt(file, begin, input.data(),
              static_cast<DWORD>(std::min<uint64_t>(kSyncSearchBytes, end - begin)), &got) ||
      got < 4)
    return false;
  FrameHeader header;
  size_t sync = 0;
  while (sync + 4 <= got && !ReadLayer3Header(input.data() + sync, &header)) ++sync;
  if (sync + 4 > got) return false;

  MPEGLAYER3WAVEFORMAT mp3 = {};
  mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  mp3.wfx.nChannels = static_cast<WORD>(header.channels);
  mp3.wfx.nSamplesPerSec = header.rate;
  mp3.wfx.nAvgBytesPerSec = header.kbps * 1000 / 8;
  mp3.wfx.nBlockAlign = 1;
  mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  mp3.wID = MPEGLAYER3_ID_MPEG;
  mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  mp3.nBlockSize = static_cast<WORD>((header.v1 ? 144 : 72) * header.kbps * 1000 / header.rate);
  mp3.nFramesPerBlock = 1;
  mp3.nCodecDelay = 0;
  WAVEFORMATEX pcm = {};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = mp3.wfx.nChannels;
  pcm.nSamplesPerSec = header.rate;
  pcm.wBitsPerSample = 16;
  pcm.nBlockAlign = static_cast<WORD>(2 * header.channels);
  pcm.nAvgBytesPerSec = pcm.nBlockAlign * header.rate;
  HACMSTREAM stream = nullptr;
  if (acmStreamOpen(&stream, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
    return false;
  DWORD outputBytes = 0;
  std::vector<uint8_t> output;
  if (acmStreamSize(stream, static_cast<DWORD>(kInputBytes), &outputBytes, ACM_STREAMSIZEF_SOURCE) != 0 ||
      outputBytes == 0) {
    acmStreamClose(stream, 0);
    return false;
  }
  output.resize(outputBytes);
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  h.pbSrc = input.data();
  h.cbSrcLength = static_cast<DWORD>(kInputBytes);
  h.pbDst = output.data();
  h.cbDstLength = outputBytes;
  bool begun = false;
  uint64_t frames = 0;
  const uint64_t maxFrames = MaxFramesAt(header.rate);
  if (acmStreamPrepareHeader(stream, &h, 0) == 0) {
    uint64_t offset = begin + sync;
    size_t held = 0;  // input bytes left over from the last conversion, at the start of `input`
    bool more = true;
    bool atEnd = false;
    bool ended = false;
    while (more && frames < maxFrames) {
      DWORD read = 0;
      const auto room = static_cast<DWORD>(std::min<uint64_t>(kInputBytes - held, end - offset));
      if (room > 0 && !ReadAt(file, offset, input.data() + held, room, &read)) break;
      offset += read;
      atEnd = offset >= end || read == 0;
      h.cbSrcLength = static_cast<DWORD>(held + read);
      if (h.cbSrcLength == 0) break;
      const DWORD flags = atEnd ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
      if (acmStreamConvert(stream, &h, flags) != 0) break;
      const size_t outFrames = h.cbDstLengthUsed / pcm.nBlockAlign;
      if (outFrames > 0) {
        if (!begun && !sink.Begin(header.rate, header.channels)) break;
        begun = true;
        const size_t take = static_cast<size_t>(std::min<uint64_t>(outFrames, maxFrames - frames));
        more = sink.Add(reinterpret_cast<const int16_t*>(output.data()), take);
        frames += take;
      }
      held = h.cbSrcLength - h.cbSrcLengthUsed;
      if (held > 0)
        std::move(input.begin() + h.cbSrcLengthUsed, input.begin() + h.cbSrcLength, input.begin());
      // At the end, a piece the codec takes nothing more of is the last.
      if (atEnd && (held == 0 || h.cbSrcLengthUsed == 0)) {
        ended = true;
        break;
      }
    }
    if (ended || frames >= maxFrames) sink.End();
    h.cbSrcLength = static_cast<DWORD>(kInputBytes);
    acmStreamUnprepareHeader(stream, &h, 0);
  }
  acmStreamClose(stream, 0);
  return frames > 0;
}

}  // namespace audio
