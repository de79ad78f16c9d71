// What the Windows tests of saves share: the message boxes a save shows, answered and kept, and the bytes of
// the settings files it writes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// A message box shown on this thread, as the host saw it.
struct SeenBox {
  std::wstring caption;
  std::wstring text;
};

// Answers every message box of this thread with OK while it lives, and keeps what they said. Its timer ticks
// inside the boxes' own modal loops.
class BoxAnswerer {
 public:
  BoxAnswerer();
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  std::vector<SeenBox> seen;

 private:
  UINT_PTR timer_;
};

// The whole file, or "<missing>" when it cannot be opened.
std::string FileBytes(const std::wstring& path);

// Writes the file anew with `bytes`, read-only or not before.
void PutFile(const std::wstring& path, const std::string& bytes);

}  // namespace testing_support
