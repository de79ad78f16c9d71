#include "platform/window_subclass.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The window's mark that its chain is the one in the table: a window handle can be reused by a new window
// once the old one is gone, and the new one must not be taken for the old.
constexpr wchar_t kChainProperty[] = L"LanxiSubclassChain";

struct Link {
  SubclassProcedure procedure;  // null once removed, until the chain is tidied
  UINT_PTR id;
  DWORD_PTR refData;
};

struct Chain {
  WNDPROC original = nullptr;
  std::vector<Link> links;  // the last installed at the back: it runs first
  int running = 0;          // messages inside the chain now, on the window's thread
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<HWND, std::shared_ptr<Chain>>& Table() {
  static std::unordered_map<HWND, std::shared_ptr<Chain>> table;
  return table;
}

// The procedures running on this thread, innermost last: where DefSubclass goes on from.
struct Frame {
  HWND window;
  Chain* chain;
  std::size_t index;
};
thread_local std::vector<Frame> tFrames;

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

std::shared_ptr<Chain> Find(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto found = Table().find(window);
  return found == Table().end() ? nullptr : found->second;
}

// Under the table's lock, with nothing of the chain running: drops the removed links, and once none is left
// gives the window its own procedure back where nobody has subclassed it above the chain.
void TidyLocked(HWND window, const std::shared_ptr<Chain>& chain) {
  if (chain->running > 0) return;
  std::erase_if(chain->links, [](const Link& link) { return link.procedure == nullptr; });
  if (!chain->links.empty()) return;
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != &ChainProc) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
  RemovePropW(window, kChainProperty);
  Table().erase(window);
}

// Runs the message through the chain's procedures below position `below`, the window's own last.
LRESULT CallBelow(HWND window, Chain& chain, std::size_t below, UINT message, WPARAM wParam, LPARAM lParam) {
  Link link{};
  std::size_t index = below;
  WNDPROC original;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    original = chain.original;
    if (index > chain.links.size()) index = chain.links.size();
    while (index > 0 && chain.links[index - 1].procedure == nullptr) --index;
    if (index > 0) link = chain.links[index - 1];
  }
  if (index == 0) return CallWindowProcW(original, window, message, wParam, lParam);
  tFrames.push_back(Frame{window, &chain, index - 1});
  const LRESULT result = link.procedure(window, message, wParam, lParam, link.id, link.refData);
  tFrames.pop_back();
  return result;
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Chain> chain;
  std::size_t top;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    auto found = Table().find(window);
    if (found == Table().end()) return DefWindowProcW(window, message, wParam, lParam);
    chain = found->second;
    ++chain->running;
    top = chain->links.size();
  }
  const LRESULT result = CallBelow(window, *chain, top, message, wParam, lParam);
  std::lock_guard<std::mutex> guard(TableLock());
  --chain->running;
  if (message == WM_NCDESTROY) {
    // The window is gone: its chain with it, once the outermost message of the chain has ended.
    if (chain->running == 0) {
      RemovePropW(window, kChainProperty);
      auto found = Table().find(window);
      if (found != Table().end() && found->second == chain) Table().erase(found);
    } else {
      for (Link& link : chain->links) link.procedure = nullptr;
    }
  } else {
    TidyLocked(window, chain);
  }
  return result;
}

}  // namespace

bool SetSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR refData) {
  if (!procedure || !IsWindow(window)) return false;
  std::lock_guard<std::mutex> guard(TableLock());
  auto& table = Table();
  auto found = table.find(window);
  if (found != table.end() && GetPropW(window, kChainProperty) != found->second.get()) {
    table.erase(found);  // a window gone without its last message, whose handle a new window has now
    found = table.end();
  }
  if (found == table.end()) {
    auto chain = std::make_shared<Chain>();
    SetLastError(0);
    const LONG_PTR original = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProc));
    if (original == 0 && GetLastError() != 0) return false;
    chain->original = reinterpret_cast<WNDPROC>(original);
    SetPropW(window, kChainProperty, chain.get());
    found = table.emplace(window, std::move(chain)).first;
  }
  for (Link& link : found->second->links) {
    if (link.procedure == procedure && link.id == id) {
      link.refData = refData;
      return true;
    }
  }
  found->second->links.push_back(Link{procedure, id, refData});
  return true;
}

bool RemoveSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto found = Table().find(window);
  if (found == Table().end()) return false;
  const std::shared_ptr<Chain> chain = found->second;
  bool removed = false;
  for (Link& link : chain->links) {
    if (link.procedure == procedure && link.id == id) {
      link.procedure = nullptr;
      removed = true;
    }
  }
  if (removed) TidyLocked(window, chain);
  return removed;
}

bool FindSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR* refData) {
  if (!window || !procedure) return false;
  // The table alone answers: a window's chain leaves it with the window's last message, so a handle found
  // here is the window that was subclassed (asking the window for its mark would be a call to the server
  // under Wine, at every lookup).
  std::lock_guard<std::mutex> guard(TableLock());
  auto found = Table().find(window);
  if (found == Table().end()) return false;
  for (const Link& link : found->second->links) {
    if (link.procedure == procedure && link.id == id) {
      if (refData) *refData = link.refData;
      return true;
    }
  }
  return false;
}

LRESULT DefSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (auto frame = tFrames.rbegin(); frame != tFrames.rend(); ++frame) {
    if (frame->window == window)
      return CallBelow(window, *frame->chain, frame->index, message, wParam, lParam);
  }
  // Not from inside the chain: the window's own procedure, as it would have had the message.
  if (std::shared_ptr<Chain> chain = Find(window)) {
    return CallWindowProcW(chain->original, window, message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

namespace testing {
std::size_t SubclassedWindowCount() {
  std::lock_guard<std::mutex> guard(TableLock());
  return Table().size();
}
}  // namespace testing

}  // namespace platform
