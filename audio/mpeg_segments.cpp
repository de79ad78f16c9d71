#include "audio/mpeg_segments.h"

#include <algorithm>
#include <optional>

#include "audio/pcm_sound.h"

namespace audio {
namespace {

// The file is read in pieces this large. A piece starts a little before the byte asked for, so that
// stepping back after looking a few frames ahead finds its bytes still at hand.
constexpr size_t kPieceBytes = 128 * 1024;
constexpr size_t kLookBehindBytes = 16 * 1024;
// Enough of a frame to tell an information frame by its tag.
constexpr size_t kInfoTagBytes = 4 + 2 + 32 + 8;

class ByteWindow {
 public:
  ByteWindow(ReadBytesFn read, void* context, AudioSpan span) : read_(read), context_(context), span_(span) {}

  // `size` bytes at `offset`, fewer where the audio ends (`*got` says how many); null on a read error.
  const uint8_t* At(uint64_t offset, size_t size, size_t* got) {
    if (offset >= span_.end) {
      *got = 0;
      return nullptr;
    }
    const uint64_t want = std::min<uint64_t>(size, span_.end - offset);
    if (offset < start_ || offset + want > start_ + bytes_.size()) {
      start_ = std::max(span_.begin, offset > kLookBehindBytes ? offset - kLookBehindBytes : 0);
      bytes_.resize(static_cast<size_t>(std::min<uint64_t>(kPieceBytes, span_.end - start_)));
      if (!read_(context_, start_, bytes_.data(), bytes_.size())) {
        bytes_.clear();
        *got = 0;
        return nullptr;
      }
    }
    *got = static_cast<size_t>(want);
    return bytes_.data() + (offset - start_);
  }

  std::optional<MpegFrameHeader> HeaderAt(uint64_t offset) {
    size_t got = 0;
    const uint8_t* p = At(offset, 4, &got);
    MpegFrameHeader header;
    if (p == nullptr || got < 4 || !ReadMpegFrameHeader(p, &header)) return std::nullopt;
    return header;
  }

 private:
  ReadBytesFn read_;
  void* context_;
  AudioSpan span_;
  uint64_t start_ = 0;
  std::vector<uint8_t> bytes_;
};

// True when a run of frames of one format starts at `offset`: kMpegRunFrames of them, or, when `shortRun`,
// fewer that end where the audio ends (the last one may be cut short). Only the first part of a file may be
// that short: a few header-like bytes in junk at the end must not make a part of their own.
bool RunAt(ByteWindow& window, uint64_t offset, uint64_t end, bool shortRun, MpegFrameHeader* first) {
  const auto header = window.HeaderAt(offset);
  if (!header) return false;
  const MpegFormat format = FormatOf(*header);
  uint64_t next = offset + header->length;
  for (int n = 1; n < kMpegRunFrames; ++n) {
    if (next + 4 > end) {
      if (!shortRun) return false;
      break;
    }
    const auto following = window.HeaderAt(next);
    if (!following || !(FormatOf(*following) == format)) return false;
    next += following->length;
  }
  *first = *header;
  return true;
}

// The next run of frames at or after `offset`, stepping over ID3v2 tags whole: a joined file carries its
// later parts' tags between the parts.
std::optional<uint64_t> FindRun(ByteWindow& window, uint64_t offset, uint64_t end, bool shortRun,
                                MpegFrameHeader* first) {
  for (uint64_t at = offset; at + 4 <= end;) {
    size_t got = 0;
    const uint8_t* p = window.At(at, 10, &got);
    if (p == nullptr) return std::nullopt;
    if (p[0] == 'I') {
      const uint64_t tag = Id3v2TagBytes(p, got);
      if (tag > 0 && tag <= end - at) {
        at += tag;
        continue;
      }
    }
    if (p[0] == 0xFF && RunAt(window, at, end, shortRun, first)) return at;
    ++at;
  }
  return std::nullopt;
}

}  // namespace

std::vector<MpegSegment> ScanMpegSegments(ReadBytesFn read, void* context, AudioSpan span) {
  std::vector<MpegSegment> segments;
  if (span.empty()) return segments;
  ByteWindow window(read, context, span);
  const uint64_t end = span.end;
  double seconds = 0;  // playing time of the frames taken so far
  uint64_t at = span.begin;
  std::optional<MpegSegment> current;
  while (at + 4 <= end && seconds < kMaxSoundSeconds) {
    if (current) {
      const auto header = window.HeaderAt(at);
      if (header && FormatOf(*header) == current->format) {
        if (at + header->length > end) break;  // a last frame cut short holds nothing to decode
        at += header->length;
        current->end = at;
        ++current->frames;
        current->samples += header->samples;
        seconds += static_cast<double>(header->samples) / header->rate;
        continue;
      }
    }
    // Out of step with the frames (or not yet in step): tags, junk, or a part in another format.
    MpegFrameHeader first;
    const bool firstPart = segments.empty() && (!current || current->frames == 0);
    const auto found = FindRun(window, at, end, firstPart, &first);
    if (!found) break;
    at = *found;
    if (current && FormatOf(first) == current->format) continue;  // junk within a part
    if (current && current->frames > 0) segments.push_back(*current);
    // A part's information frame decodes to a frame of silence in the middle of the sound: left out.
    size_t got = 0;
    const uint8_t* p = window.At(at, kInfoTagBytes, &got);
    if (p != nullptr && at + first.length <= end && IsInformationFrame(p, got, first)) {
      at += first.length;
      const auto after = window.HeaderAt(at);
      if (after && FormatOf(*after) == FormatOf(first)) first = *after;
    }
    current = MpegSegment{at, at, FormatOf(first), first, 0, 0};
  }
  // The scan looks no further than a sound is kept whole, so the start of a long file is not held up by
  // reading the whole of it: its last part found runs on to the end of the audio.
  if (current && current->frames > 0) {
    if (seconds >= kMaxSoundSeconds) current->end = end;
    segments.push_back(*current);
  }
  return segments;
}

}  // namespace audio
