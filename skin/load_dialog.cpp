/*
 * Registers a window class whose procedure frees what was attached to the window as properties (a
 * thread, an image and its stream memory) when the window is destroyed, and turns a press in the
 * client area into a window drag if a property allows it.
 */
#include "skin/load_dialog.h"

#include <objbase.h>

#include "skin/gdiplus/gdiplus.h"

namespace skin {
namespace {

constexpr wchar_t kTimeDimension[] = L"{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
constexpr wchar_t kThreadProperty[] = L"Comet_Thread";
constexpr wchar_t kImageProperty[] = L"Comet_Image";
constexpr wchar_t kStreamProperty[] = L"Comet_Stream";
constexpr wchar_t kHitMoveProperty[] = L"CometHitMove";

GUID gTimeDimension{};

LRESULT CALLBACK LoadDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY: {
      // The animation thread watches its window and ends when the window is gone; it is waited for briefly.
      if (HANDLE thread = RemovePropW(hwnd, kThreadProperty)) {
        WaitForSingleObject(thread, 1000);
        CloseHandle(thread);
      }
      // RemovePropW returns the value and detaches it in one step. The image goes before the
      // stream memory, which GDI+ may still read from while the image exists.
      if (auto* image = static_cast<Gdiplus::Image*>(RemovePropW(hwnd, kImageProperty))) delete image;
      if (HGLOBAL stream = RemovePropW(hwnd, kStreamProperty)) GlobalFree(stream);
      break;
    }
    case WM_LBUTTONDOWN: {
      LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
      if (reinterpret_cast<INT_PTR>(GetPropW(hwnd, kHitMoveProperty)) == 1) {
        // With the capture released, a simulated press on the caption makes the system run its own
        // move loop.
        ReleaseCapture();
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      }
      return result;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterLoadDialogClass() {
  CLSIDFromString(const_cast<LPOLESTR>(kTimeDimension), &gTimeDimension);
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &LoadDialogProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kLoadDialogClass;
  // A repeated registration counts as success.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

const GUID& TimeDimensionId() { return gTimeDimension; }

}  // namespace skin
