/*
 * Decodes MPEG Layer III audio to 16-bit PCM through the Windows audio compression manager and
 * hands it to a sink piece by piece. Both decode entry points come down to a list of parts, and
 * each part is fed from the file to its own codec stream in pieces of up to 64 KiB. The sink sees
 * Begin and then Adds for a part, and can stop the whole decode by returning false from either.
 * End follows only when the last part was decoded to its end.
 */
#include "audio/acm_mp3_decoder.h"

#include <algorithm>
#include <vector>

#include "audio/pcm_sound.h"
#include "platform/system_calls.h"

namespace audio {
namespace {

constexpr size_t kInputBytes = 64 * 1024;

// Moves the handle's own file pointer before reading, so two threads must not read through one
// handle at once. At the end of the file it succeeds with `*read` 0.
bool ReadAt(HANDLE file, uint64_t offset, uint8_t* buffer, DWORD size, DWORD* read) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ReadFile(file, buffer, size, read, nullptr);
}

// What one part's decode came to.
enum class PartResult { kFailed, kBrokeOff, kEnded, kStopped };

// Decodes one part through a codec stream opened for its format. `frames` counts the frames handed to the
// sink, at most `maxFrames`.
PartResult DecodePart(HANDLE file, const MpegSegment& part, uint64_t maxFrames, PcmSink& sink,
                      uint64_t* frames) {
  const MpegFrameHeader& header = part.first;
  MPEGLAYER3WAVEFORMAT mp3 = {};
  mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  mp3.wfx.nChannels = static_cast<WORD>(header.channels);
  mp3.wfx.nSamplesPerSec = header.rate;
  mp3.wfx.nAvgBytesPerSec = header.kbps * 1000 / 8;
  mp3.wfx.nBlockAlign = 1;
  mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  mp3.wID = MPEGLAYER3_ID_MPEG;
  mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  // Bytes in one unpadded frame, rounded down: MPEG-1 at 128 kbps and 44100 Hz gives 144 * 128000
  // / 44100 = 417.
  mp3.nBlockSize = static_cast<WORD>((header.mpeg1 ? 144 : 72) * header.kbps * 1000 / header.rate);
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
  if (platform::sys::acmStreamOpen(&stream, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0,
                                   ACM_STREAMOPENF_NONREALTIME) != 0)
    return PartResult::kFailed;
  DWORD outputBytes = 0;
  // Sized for a full input buffer; the loop never converts more than that at once, so `output`
  // needs no growing.
  if (platform::sys::acmStreamSize(stream, static_cast<DWORD>(kInputBytes), &outputBytes,
                                   ACM_STREAMSIZEF_SOURCE) != 0 ||
      outputBytes == 0) {
    platform::sys::acmStreamClose(stream, 0);
    return PartResult::kFailed;
  }
  std::vector<uint8_t> input(kInputBytes);
  std::vector<uint8_t> output(outputBytes);
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  h.pbSrc = input.data();
  h.cbSrcLength = static_cast<DWORD>(kInputBytes);
  h.pbDst = output.data();
  h.cbDstLength = outputBytes;
  PartResult result = PartResult::kFailed;
  bool begun = false;
  if (platform::sys::acmStreamPrepareHeader(stream, &h, 0) == 0) {
    // Stays the result when a read or conversion fails, or when `maxFrames` ends the loop.
    result = PartResult::kBrokeOff;
    uint64_t offset = part.begin;
    size_t held = 0;  // input bytes left over from the last conversion, at the start of `input`
    while (*frames < maxFrames) {
      DWORD read = 0;
      const auto room = static_cast<DWORD>(std::min<uint64_t>(kInputBytes - held, part.end - offset));
      if (room > 0 && !ReadAt(file, offset, input.data() + held, room, &read)) break;
      offset += read;
      // A read of 0 bytes also counts as the end, for a file that is shorter than the part claims.
      const bool atEnd = offset >= part.end || read == 0;
      h.cbSrcLength = static_cast<DWORD>(held + read);
      if (h.cbSrcLength == 0) {
        result = PartResult::kEnded;
        break;
      }
      // Before the end only whole blocks are converted and the rest is held back; the last call
      // lets the codec finish what remains.
      const DWORD flags = atEnd ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
      if (platform::sys::acmStreamConvert(stream, &h, flags) != 0) break;
      const size_t outFrames = h.cbDstLengthUsed / pcm.nBlockAlign;
      if (outFrames > 0) {
        // Begun only once frames exist, so a part that decodes to nothing never reaches the sink.
        if (!begun && !sink.Begin(header.rate, header.channels)) {
          result = PartResult::kStopped;
          break;
        }
        begun = true;
        const size_t take = static_cast<size_t>(std::min<uint64_t>(outFrames, maxFrames - *frames));
        *frames += take;
        if (!sink.Add(reinterpret_cast<const int16_t*>(output.data()), take)) {
          result = PartResult::kStopped;
          break;
        }
      }
      // If 65469 of 65536 bytes were used, 67 move to the front and the next read asks for at most
      // 65469.
      held = h.cbSrcLength - h.cbSrcLengthUsed;
      if (held > 0)
        std::move(input.begin() + h.cbSrcLengthUsed, input.begin() + h.cbSrcLength, input.begin());
      // At the end, a piece the codec takes nothing more of is the last.
      if (atEnd && (held == 0 || h.cbSrcLengthUsed == 0)) {
        result = PartResult::kEnded;
        break;
      }
    }
    // The header must be unprepared with the source length it was prepared with, which the loop
    // has overwritten.
    h.cbSrcLength = static_cast<DWORD>(kInputBytes);
    platform::sys::acmStreamUnprepareHeader(stream, &h, 0);
  }
  platform::sys::acmStreamClose(stream, 0);
  return result;
}

}  // namespace

bool ReadFileBytes(void* file, uint64_t offset, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    // The cap keeps the size within a DWORD; 40 MiB is read as 16, 16 and 8.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 16u << 20));
    DWORD read = 0;
    if (!ReadAt(static_cast<HANDLE>(file), offset + done, buffer + done, chunk, &read) || read == 0)
      return false;
    done += read;
  }
  return true;
}

bool DecodeMp3WithAcm(HANDLE file, uint64_t begin, uint64_t end, PcmSink& sink) {
  return DecodeMp3WithAcm(file, ScanMpegSegments(&ReadFileBytes, file, AudioSpan{begin, end}), sink);
}

bool DecodeMp3WithAcm(HANDLE file, const std::vector<MpegSegment>& segments, PcmSink& sink) {
  if (segments.empty()) return false;
  for (const MpegSegment& part : segments)
    if (part.format.layer != 3) return false;
  // Every part to the end of the file, however long: the sink decides how much of it is held at once.
  uint64_t total = 0;
  bool ended = false;
  for (const MpegSegment& part : segments) {
    uint64_t frames = 0;
    const PartResult result = DecodePart(file, part, UINT64_MAX, sink, &frames);
    total += frames;
    // A part that fails, breaks off or is stopped also ends the parts after it.
    if (result != PartResult::kEnded) break;
    ended = &part == &segments.back();
  }
  if (ended) sink.End();
  // True even for a decode cut short, as long as some frames were handed over; only End tells the
  // sink it is whole.
  return total > 0;
}

}  // namespace audio
