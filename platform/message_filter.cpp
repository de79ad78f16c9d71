#include "platform/message_filter.h"

namespace platform {
namespace {

testing::MessageFilterFn gReplacement = nullptr;

// Looked up by name, so that the program still starts on a system without the call.
testing::MessageFilterFn SystemFilter() {
  static const testing::MessageFilterFn filter = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<testing::MessageFilterFn>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")))
                  : nullptr;
  }();
  return filter;
}

}  // namespace

void LetMessagesThrough(HWND window, std::initializer_list<UINT> messages) {
  const testing::MessageFilterFn filter = gReplacement ? gReplacement : SystemFilter();
  if (!filter || !window) return;
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
  for (UINT message : messages) filter(window, message, kAllow, nullptr);
}

namespace testing {
void ReplaceMessageFilter(MessageFilterFn filter) { gReplacement = filter; }
}  // namespace testing

}  // namespace platform
