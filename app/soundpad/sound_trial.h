#pragma once
// Whether the program can really play a file, told before it is imported: the file's first stretch is decoded
// the way a press would decode it. The content sniffing of sound_content.h only names the container; a file
// of a known container whose body no decoder on this system reads (Ogg, AMR, or M4A, WMA, FLAC and AAC where
// Media Foundation is missing, or a damaged file) would otherwise become a slot that never plays.
#include <functional>
#include <string>

#include "platform/form.h"

namespace soundpad {

// Decodes the first block of `path` into a sound that is dropped at once: nothing enters the engine's cache,
// and the decode stops as soon as the answer is known. Blocks; for a worker thread.
bool DecodesAsSound(const std::wstring& path);

// DecodesAsSound on a thread of its own, then `done` on the GUI thread of `window` with the answer, so the
// window goes on answering while a slow decoder starts. A file that plays is then measured to its end on
// that thread, for 音量均衡.
void TryDecodeThen(form::Form& window, const std::wstring& path, std::function<void(bool)> done);

}  // namespace soundpad
