#pragma once
// The parts of an MPEG audio file that each have one format. Files made by joining MP3s end to end (a
// 22.05 kHz mono lead-in before a 44.1 kHz stereo sound, as effect packs are often made) change their rate
// and channels from one part to the next; a decoder opened for the first part's format cannot decode the
// rest, so each part is decoded on its own. Tags and junk between the parts are stepped over.
#include <cstdint>
#include <vector>

#include "audio/audio_tags.h"
#include "audio/mpeg_frame_header.h"

namespace audio {

struct MpegSegment {
  uint64_t begin = 0;  // the first frame with sound (an encoder's information frame in front is left out)
  uint64_t end = 0;    // just past the last whole frame
  MpegFormat format;
  MpegFrameHeader first;  // the header of the frame at `begin`
  uint64_t frames = 0;    // frames in [begin, end)
  uint64_t samples = 0;   // samples per channel they decode to
};

// A new part is taken only where this many frames of its format follow one another (or where a shorter
// run reaches the end of the audio): a header-like pattern in a tag, a picture or junk rarely chains so.
inline constexpr int kMpegRunFrames = 4;

// Walks the frame headers of the audio in `span` and returns its parts in order, up to the playing time a
// sound is kept whole (kMaxSoundSeconds); when the audio goes on beyond, the last part found ends where the
// audio does (its `frames` and `samples` count what was walked). Empty when no run of frames is found.
std::vector<MpegSegment> ScanMpegSegments(ReadBytesFn read, void* context, AudioSpan span);

}  // namespace audio
