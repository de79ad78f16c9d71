#include "audio/mf_decoder.h"

#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mferror.h>
#include <mfreadwrite.h>
#include <mmreg.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "audio/channel_fold.h"
#include "audio/com_thread.h"
#include "audio/mf_library.h"

namespace audio {
namespace {

constexpr DWORD kAudioStream = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);

bool StartMediaFoundation() {
  // Started once for the life of the process: a start costs tens of milliseconds and every sound uses it.
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    const MfLibrary* mf = MediaFoundationLibrary();
    started = mf != nullptr && SUCCEEDED(mf->startup(MF_VERSION, MFSTARTUP_LITE));
  });
  return started;
}

std::wstring Widen(const char* ascii) { return std::wstring(ascii, ascii + std::strlen(ascii)); }

// The media source for the file, with the container named by content: the MIME type on the byte stream and
// a made-up file name with the matching extension, and leave to try other parsers when those fail.
IMFMediaSource* OpenSource(const std::wstring& path, AudioContainer container) {
  IMFByteStream* stream = nullptr;
  const MfLibrary& mf = *MediaFoundationLibrary();
  if (FAILED(mf.createFile(MF_ACCESSMODE_READ, MF_OPENMODE_FAIL_IF_NOT_EXIST, MF_FILEFLAGS_NONE, path.c_str(),
                           &stream)))
    return nullptr;
  IMFAttributes* attributes = nullptr;
  if (SUCCEEDED(stream->QueryInterface(IID_PPV_ARGS(&attributes)))) {
    attributes->SetString(MF_BYTESTREAM_CONTENT_TYPE, Widen(ContainerMimeType(container)).c_str());
    attributes->Release();
  }
  IMFSourceResolver* resolver = nullptr;
  IUnknown* object = nullptr;
  IMFMediaSource* source = nullptr;
  MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
  const std::wstring hint = L"sound" + Widen(ContainerExtension(container));
  if (SUCCEEDED(mf.createSourceResolver(&resolver)) &&
      SUCCEEDED(resolver->CreateObjectFromByteStream(
          stream, hint.c_str(),
          MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ |
              MF_RESOLUTION_CONTENT_DOES_NOT_HAVE_TO_MATCH_EXTENSION_OR_MIME_TYPE,
          nullptr, &type, &object)) &&
      object != nullptr) {
    object->QueryInterface(IID_PPV_ARGS(&source));
  }
  SafeRelease(object);
  SafeRelease(resolver);
  SafeRelease(stream);
  return source;
}

// Asks the reader for 16-bit PCM, else 32-bit float, at the file's own rate and channels.
bool SelectPcmOutput(IMFSourceReader* reader) {
  for (const GUID& subtype : {MFAudioFormat_PCM, MFAudioFormat_Float}) {
    IMFMediaType* type = nullptr;
    if (FAILED(MediaFoundationLibrary()->createMediaType(&type))) return false;
    type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
    type->SetGUID(MF_MT_SUBTYPE, subtype);
    type->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, IsEqualGUID(subtype, MFAudioFormat_PCM) ? 16 : 32);
    const HRESULT hr = reader->SetCurrentMediaType(kAudioStream, nullptr, type);
    type->Release();
    if (SUCCEEDED(hr)) return true;
  }
  return false;
}

struct OutputFormat {
  bool isFloat = false;
  uint32_t bits = 0;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t mask = 0;
};

bool ReadOutputFormat(IMFSourceReader* reader, OutputFormat* format) {
  IMFMediaType* type = nullptr;
  if (FAILED(reader->GetCurrentMediaType(kAudioStream, &type))) return false;
  GUID subtype = {};
  type->GetGUID(MF_MT_SUBTYPE, &subtype);
  format->isFloat = IsEqualGUID(subtype, MFAudioFormat_Float);
  format->bits = MFGetAttributeUINT32(type, MF_MT_AUDIO_BITS_PER_SAMPLE, 0);
  format->channels = MFGetAttributeUINT32(type, MF_MT_AUDIO_NUM_CHANNELS, 0);
  format->rate = MFGetAttributeUINT32(type, MF_MT_AUDIO_SAMPLES_PER_SECOND, 0);
  format->mask = MFGetAttributeUINT32(type, MF_MT_AUDIO_CHANNEL_MASK, 0);
  const bool pcm = format->isFloat || IsEqualGUID(subtype, MFAudioFormat_PCM);
  type->Release();
  const bool bitsOk = format->isFloat ? format->bits == 32 : format->bits == 16;
  return pcm && bitsOk && format->channels >= 1 &&
         format->channels <= static_cast<uint32_t>(kMaxFoldChannels) && format->rate >= kMinRate &&
         format->rate <= kMaxRate;
}

// The format after the decoder announced a change. The decoder keeps the output type asked for when it
// can, so the new one is read first; when it cannot, PCM is asked for again at the new rate and channels.
bool ReadChangedFormat(IMFSourceReader* reader, OutputFormat* format) {
  return ReadOutputFormat(reader, format) || (SelectPcmOutput(reader) && ReadOutputFormat(reader, format));
}

// Hands the frames of one decoded buffer to the sink, folded to its channels, at most `maxFrames` in all;
// false once the sink wants no more or the cap is reached.
bool PassFrames(const BYTE* data, DWORD bytes, const OutputFormat& format, const ChannelFold& fold,
                uint64_t maxFrames, uint64_t* done, std::vector<int16_t>* scratch, PcmSink& sink) {
  const size_t bytesPerFrame = format.channels * (format.bits / 8);
  const int outChannels = fold.OutChannels();
  size_t frames = bytes / bytesPerFrame;
  if (*done + frames > maxFrames) frames = static_cast<size_t>(maxFrames - *done);
  scratch->resize(frames * outChannels);
  int16_t* dst = scratch->data();
  float in[kMaxFoldChannels];
  float out[2];
  for (size_t f = 0; f < frames; ++f) {
    const BYTE* frame = data + f * bytesPerFrame;
    for (uint32_t ch = 0; ch < format.channels; ++ch) {
      if (format.isFloat) {
        std::memcpy(&in[ch], frame + ch * 4, 4);
      } else {
        int16_t v;
        std::memcpy(&v, frame + ch * 2, 2);
        in[ch] = v / 32768.0f;
      }
    }
    fold.Fold(in, out);
    for (int ch = 0; ch < outChannels; ++ch) *dst++ = FloatToInt16(out[ch]);
  }
  *done += frames;
  if (frames > 0 && !sink.Add(scratch->data(), frames)) return false;
  return *done < maxFrames;
}

// One decoded buffer's frames, from a sample the reader returned (released here).
bool PassSample(IMFSample* sample, const OutputFormat& format, const ChannelFold& fold, uint64_t maxFrames,
                uint64_t* done, std::vector<int16_t>* scratch, PcmSink& sink) {
  bool more = true;
  IMFMediaBuffer* buffer = nullptr;
  if (SUCCEEDED(sample->ConvertToContiguousBuffer(&buffer))) {
    BYTE* data = nullptr;
    DWORD length = 0;
    if (SUCCEEDED(buffer->Lock(&data, nullptr, &length))) {
      more = PassFrames(data, length, format, fold, maxFrames, done, scratch, sink);
      buffer->Unlock();
    }
    buffer->Release();
  }
  sample->Release();
  return more;
}

// Reads every sample, following changes of the output format: the sample that announces a change is
// already in the new format, and so is the rest until the next. The sink is begun at the first frames, so a
// decoder that finds the true rate in its first frame (HE-AAC doubles it) begins it only once. The file is
// read to its end, however long: the sink decides how much of it is held at once.
bool ReadAll(IMFSourceReader* reader, PcmSink& sink) {
  OutputFormat format;
  if (!ReadOutputFormat(reader, &format)) return false;
  ChannelFold fold(static_cast<int>(format.channels), format.mask);
  bool begun = false;
  const uint64_t maxFrames = UINT64_MAX;
  uint64_t done = 0;  // frames of the current part
  uint64_t total = 0;
  std::vector<int16_t> scratch;
  for (;;) {
    DWORD flags = 0;
    IMFSample* sample = nullptr;
    // A read error in the middle (a damaged frame, a truncated file) ends the sound where it broke.
    if (FAILED(reader->ReadSample(kAudioStream, 0, nullptr, &flags, nullptr, &sample))) break;
    if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) {
      OutputFormat next;
      if (!ReadChangedFormat(reader, &next)) {
        if (sample != nullptr) sample->Release();
        break;
      }
      const ChannelFold nextFold(static_cast<int>(next.channels), next.mask);
      const bool sinkFormatChanged = next.rate != format.rate || nextFold.OutChannels() != fold.OutChannels();
      if (begun && done > 0) {
        total += done;
        done = 0;
      }
      format = next;
      fold = nextFold;
      if (begun && sinkFormatChanged && !sink.Begin(format.rate, fold.OutChannels())) {
        if (sample != nullptr) sample->Release();
        break;
      }
    }
    bool more = true;
    if (sample != nullptr) {
      if (!begun && !sink.Begin(format.rate, fold.OutChannels())) {
        sample->Release();
        break;
      }
      begun = true;
      more = PassSample(sample, format, fold, maxFrames, &done, &scratch, sink);
    }
    if (done >= maxFrames || (flags & MF_SOURCE_READERF_ENDOFSTREAM)) {
      sink.End();
      break;
    }
    if (!more || (flags & MF_SOURCE_READERF_ERROR)) break;
  }
  return total + done > 0;
}

}  // namespace

bool WarmUpMediaFoundation() { return EnsureComOnThisThread() && StartMediaFoundation(); }

bool DecodeSourceReader(IMFSourceReader* reader, PcmSink& sink) {
  return SelectPcmOutput(reader) && ReadAll(reader, sink);
}

bool DecodeWithMediaFoundation(const std::wstring& path, AudioContainer container, PcmSink& sink) {
  if (!EnsureComOnThisThread() || !StartMediaFoundation()) return false;
  IMFMediaSource* source = OpenSource(path, container);
  if (source == nullptr) return false;
  IMFSourceReader* reader = nullptr;
  bool decoded = false;
  if (SUCCEEDED(MediaFoundationLibrary()->createSourceReaderFromMediaSource(source, nullptr, &reader))) {
    reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    if (SUCCEEDED(reader->SetStreamSelection(kAudioStream, TRUE))) decoded = DecodeSourceReader(reader, sink);
    reader->Release();
  }
  // The source holds the file and decoder threads until it is shut down.
  source->Shutdown();
  source->Release();
  return decoded;
}

}  // namespace audio
