#include "skin/controls/properties.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace skin::prop {
namespace {

// Keyed by window and by the property's name, by its text (the names are the constants of properties.h).
using Key = std::pair<UINT_PTR, std::wstring_view>;
// What the window carries: `present` false once removed (or read as none), so that setting a value it already
// holds, or removing one it does not have, asks nothing of the window.
struct Value {
  INT_PTR value = 0;
  bool present = false;
};
using Values = std::map<Key, Value>;

struct Kept {
  std::mutex lock;
  Values values;
  // Past this many values, those of windows that are gone without a Forget are dropped; it doubles when most
  // of them belong to live windows, so that the sweep stays rare.
  size_t sweepAbove = 4096;
};

Kept& TheKept() {
  static Kept kept;
  return kept;
}

Key KeyOf(HWND window, const wchar_t* name) { return {reinterpret_cast<UINT_PTR>(window), name}; }

void EraseWindow(Values& values, HWND window) {
  const auto id = reinterpret_cast<UINT_PTR>(window);
  values.erase(values.lower_bound({id, std::wstring_view()}),
               values.lower_bound({id + 1, std::wstring_view()}));
}

void Keep(Kept& kept, Key key, Value value) {
  Values& values = kept.values;
  if (values.size() >= kept.sweepAbove) {
    for (auto it = values.begin(); it != values.end();) {
      it = IsWindow(reinterpret_cast<HWND>(it->first.first)) ? std::next(it) : values.erase(it);
    }
    kept.sweepAbove = std::max<size_t>(4096, values.size() * 2);
  }
  values[key] = value;
}

}  // namespace

void Set(HWND window, const wchar_t* name, INT_PTR value) {
  if (!window || !name) return;
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> guard(kept.lock);
  const Key key = KeyOf(window, name);
  if (auto it = kept.values.find(key);
      it != kept.values.end() && it->second.present && it->second.value == value && IsWindow(window)) {
    return;  // the window holds it already
  }
  if (SetPropW(window, name, reinterpret_cast<HANDLE>(value))) {
    Keep(kept, key, {value, true});
  } else {
    kept.values.erase(key);  // not set: read from the window next time
  }
}

INT_PTR Get(HWND window, const wchar_t* name) {
  if (!window || !name) return 0;
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> guard(kept.lock);
  const Key key = KeyOf(window, name);
  if (!IsWindow(window)) {
    EraseWindow(kept.values, window);  // gone without a Forget: none of its values holds any more
    return 0;
  }
  if (auto it = kept.values.find(key); it != kept.values.end()) return it->second.value;
  // Read once from the window (0 when it has none) and kept: every change comes through here.
  const auto value = reinterpret_cast<INT_PTR>(GetPropW(window, name));
  Keep(kept, key, {value, value != 0});
  return value;
}

INT_PTR Remove(HWND window, const wchar_t* name) {
  if (!window || !name) return 0;
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> guard(kept.lock);
  const Key key = KeyOf(window, name);
  auto it = kept.values.find(key);
  if (it != kept.values.end() && !it->second.present && IsWindow(window)) return 0;  // it has none
  const auto removed = reinterpret_cast<INT_PTR>(RemovePropW(window, name));
  if (IsWindow(window)) {
    Keep(kept, key, {});
  } else {
    EraseWindow(kept.values, window);
  }
  return removed;
}

void Forget(HWND window) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> guard(kept.lock);
  EraseWindow(kept.values, window);
}

size_t KeptCount() {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> guard(kept.lock);
  return kept.values.size();
}

}  // namespace skin::prop
