#include "app/soundpad/single_instance.h"

namespace soundpad {

std::wstring SingleInstanceName(std::wstring_view exeFileName) {
  // "Local\" keeps the object to the session; the rest of a kernel object's name may not hold a backslash,
  // which a file name never does, but a stray one is kept out all the same.
  std::wstring name = L"Local\\LanxiSoundBoard.";
  for (wchar_t c : exeFileName) name += c == L'\\' ? L'_' : c;
  return name;
}

}  // namespace soundpad
