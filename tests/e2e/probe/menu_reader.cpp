// Loaded by the probe into the process that owns a pop-up menu, to read the menu's items there: a menu's
// items can only be read by the process that made it. ReadMenuInto runs on a thread the probe starts in that
// process; it writes one line per item ("text<TAB>id<TAB>left,top,right,bottom<TAB>flags") into the shared
// memory the probe named, and returns the number of items, or 0xFFFFFFFF when it could not.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// What the probe writes into this process before it starts the thread.
struct Request {
  UINT64 menu;
  wchar_t mappingName[64];
};

constexpr DWORD kMappingBytes = 65536;

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI ReadMenuInto(void* param) {
  const auto* request = static_cast<const Request*>(param);
  auto menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(request->menu));
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, request->mappingName);
  if (!mapping) return 0xFFFFFFFF;
  auto* out = static_cast<wchar_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kMappingBytes));
  if (!out) {
    CloseHandle(mapping);
    return 0xFFFFFFFF;
  }
  const size_t room = kMappingBytes / sizeof(wchar_t) - 1;
  size_t used = 0;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count && used < room; ++i) {
    wchar_t text[512] = {};
    GetMenuStringW(menu, i, text, 512, MF_BYPOSITION);
    for (wchar_t* c = text; *c; ++c)
      if (*c == L'\t' || *c == L'\n') *c = L' ';
    RECT rc{};
    const bool haveRect = GetMenuItemRect(nullptr, menu, i, &rc) != 0;
    wchar_t line[700];
    const int n = std::swprintf(line, 700, L"%ls\t%d\t%ld,%ld,%ld,%ld,%d\t%u\n", text,
                                static_cast<int>(GetMenuItemID(menu, i)), rc.left, rc.top, rc.right,
                                rc.bottom, haveRect ? 1 : 0, GetMenuState(menu, i, MF_BYPOSITION));
    if (n <= 0 || used + static_cast<size_t>(n) > room) break;
    std::wmemcpy(out + used, line, n);
    used += static_cast<size_t>(n);
  }
  out[used] = L'\0';
  UnmapViewOfFile(out);
  CloseHandle(mapping);
  return count < 0 ? 0xFFFFFFFF : static_cast<DWORD>(count);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
