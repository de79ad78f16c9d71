// libFuzzer target: the device opened at start-up from whatever "配置.ini" holds ("通道" and "通道标识")
// and whatever devices there are. Checked (UBSan ends the run on any overflow):
// - the number read is the value of the text's leading decimal digits, the largest int when that is more,
//   0 when the text starts with anything else;
// - for any saved number, also one no text gives, the device is the default (-1), the silent device (0) or
//   a number, and the item shown is an index or -1;
// - a saved id that one of the devices has opens that device and shows its item, unless number and id
//   agree on an earlier duplicate of the id;
// - without a saved number the default device opens, its item the first.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/soundpad/saved_device.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "saved_device_fuzz: %s\n", what);
  __builtin_trap();
}

int LeadingDigits(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Ids from a small alphabet, so that the saved id often is one of the devices' and duplicates occur.
std::wstring SmallId(FuzzedDataProvider& input) {
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 2);
  std::wstring id;
  for (std::size_t i = 0; i < length; ++i)
    id += static_cast<wchar_t>(L'a' + input.ConsumeIntegralInRange(0, 2));
  return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool numberSaved = input.ConsumeBool();
  const bool fromText = input.ConsumeBool();
  const std::wstring savedId = SmallId(input);
  const std::wstring defaultId = SmallId(input);
  std::vector<std::wstring> items(input.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (std::wstring& item : items) item = SmallId(input);
  int number = 0;
  if (fromText) {
    const std::string text = input.ConsumeRemainingBytesAsString();
    number = soundpad::SavedDeviceNumber(text);
    if (number != LeadingDigits(text)) Fail("the number is not the text's leading digits");
  } else {
    number = input.ConsumeIntegral<int>();
  }

  const soundpad::DeviceToOpen chosen =
      soundpad::ChooseSavedDevice(numberSaved, number, savedId, items, defaultId);
  if (chosen.device < -1) Fail("a device number below the default's");
  if (chosen.selectIndex < -1) Fail("an item index below -1");
  if (!numberSaved && (chosen.device != -1 || chosen.selectIndex != 0))
    Fail("nothing saved, yet not the default");
  if (numberSaved && !savedId.empty()) {
    std::size_t first = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == savedId) {
        first = i;
        break;
      }
    }
    if (first < items.size()) {
      const bool agreed = number >= 1 && static_cast<std::size_t>(number) <= items.size() &&
                          items[static_cast<std::size_t>(number) - 1] == savedId;
      const int index = agreed ? number - 1 : static_cast<int>(first);
      if (chosen.device != index + 1 || chosen.selectIndex != index)
        Fail("the saved id's device was not chosen");
    } else if (chosen.device != -1) {
      Fail("a device gone since it was saved, yet not the default");
    }
  }
  return 0;
}
