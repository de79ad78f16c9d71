#include "app/shell/skin_styles.h"

namespace shell {
namespace {

// Indices into kSkinStyles in the order a saved value is compared at start-up.
constexpr int kStartupOrder[] = {2, 3, 4, 1, 0, 5};

}  // namespace

std::optional<int> MatchSavedStyle(const std::function<std::wstring()>& readSaved) {
  for (int index : kStartupOrder) {
    if (readSaved() == kSkinStyles[index].stored) return index;
  }
  return std::nullopt;
}

}  // namespace shell
