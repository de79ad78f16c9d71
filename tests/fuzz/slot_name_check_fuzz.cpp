// libFuzzer target: the check of a typed slot name, on UTF-16-like units and on GBK bytes.
// Whatever a check accepts is one plain file name in the sound folder: not empty, no separator, no
// character Windows forbids or treats specially, no device name, only characters of the Basic
// Multilingual Plane, short enough for the folder it goes to. An accepted name
// stays accepted in a shorter folder, a GBK name is judged like the same name in units, and an accepted
// GBK name survives as a whole file name when its slot path is re-based.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/soundpad/slot_name_check.h"
#include "app/soundpad/slot_paths.h"

namespace {

using soundpad::NameProblem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "slot_name_check_fuzz: %s\n", what);
  __builtin_trap();
}

wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool IsDeviceName(std::wstring_view name) {
  std::wstring base(name.substr(0, name.find(L'.')));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) c = Upper(c);
  if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL") return true;
  if (base.size() != 4 || (base.substr(0, 3) != L"COM" && base.substr(0, 3) != L"LPT")) return false;
  return (base[3] >= L'0' && base[3] <= L'9') || base[3] == L'\u00B9' || base[3] == L'\u00B2' ||
         base[3] == L'\u00B3';
}

void CheckAccepted(std::wstring_view name, std::size_t folderLength) {
  if (name.empty()) Fail("an empty name was accepted");
  for (wchar_t c : name) {
    const auto unit = static_cast<std::uint32_t>(c);
    if (unit < 0x20) Fail("a control character was accepted");
    if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) {
      Fail("a forbidden character was accepted");
    }
    if (unit > 0xFFFF || (unit >= 0xD800 && unit <= 0xDFFF)) Fail("a character outside the BMP was accepted");
  }
  if (IsDeviceName(name)) Fail("a device name was accepted");
  if (folderLength + 1 + name.size() + soundpad::kSoundExtension.size() > soundpad::kMaxPathLength) {
    Fail("a name too long for its folder was accepted");
  }
}

void CheckResult(std::wstring_view name, std::size_t folderLength, NameProblem problem) {
  if ((problem == NameProblem::kOk) != soundpad::NameProblemMessage(problem).empty()) {
    Fail("a problem without a message, or a message without a problem");
  }
  if (problem != NameProblem::kOk) return;
  CheckAccepted(name, folderLength);
  for (std::size_t shorter : {std::size_t{0}, folderLength / 2}) {
    if (soundpad::CheckSlotName(name, shorter) != NameProblem::kOk) Fail("a shorter folder refused the name");
  }
}

// The GBK name in units, each two-byte character standing for some CJK character; false when the bytes
// are not well-formed GBK, which the check refuses as kNotGbk whatever else is wrong with the name.
bool ToUnits(std::string_view gbk, std::wstring& units) {
  units.clear();
  for (std::size_t p = 0; p < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[p]);
    if (lead < 0x80) {
      units += static_cast<wchar_t>(lead);
      ++p;
      continue;
    }
    if (lead == 0x80 || lead == 0xFF || p + 1 >= gbk.size()) return false;
    const auto trail = static_cast<unsigned char>(gbk[p + 1]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    units += static_cast<wchar_t>(0x4E00 + ((lead << 8 | trail) % 0x5000));
    p += 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::size_t folderLength = input.ConsumeIntegralInRange<std::size_t>(0, 300);
  const bool asGbk = input.ConsumeBool();

  if (!asGbk) {
    std::wstring name;
    while (input.remaining_bytes() > 0 && name.size() < 300) {
      // Mostly ASCII and the units the rules are about, sometimes any value a wchar_t holds.
      const std::uint32_t unit = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint32_t>(0, 0x7F)
                                                     : input.ConsumeIntegral<std::uint32_t>() % 0x110000;
      name += static_cast<wchar_t>(unit);
    }
    CheckResult(name, folderLength, soundpad::CheckSlotName(name, folderLength));
    return 0;
  }

  const std::string gbk = input.ConsumeRemainingBytesAsString();
  const NameProblem problem = soundpad::CheckSlotNameGbk(gbk, folderLength);
  std::wstring units;
  if (!ToUnits(gbk, units)) {
    if (problem != NameProblem::kNotGbk) Fail("malformed GBK was not refused as such");
    return 0;
  }
  if (problem != soundpad::CheckSlotName(units, folderLength)) Fail("GBK bytes and units judged differently");
  CheckResult(units, folderLength, problem);
  if (problem == NameProblem::kOk) {
    const std::string path = soundpad::NamedSlotPath("C:\\\xB3\xCC\xD0\xF2", gbk);
    if (soundpad::NormaliseSlotPath(path, "D:\\x") != "D:\\x\\mp3\\" + gbk + ".mp3") {
      Fail("an accepted name is not one whole file name");
    }
  }
  return 0;
}
