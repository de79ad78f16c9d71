/*
 * Wraps one Windows tooltip window and feeds it the mouse messages it needs to time and place its
 * tips. Create comes first; until then the tool calls do nothing or report failure. Adding a tool
 * registers it with the tooltip and then subclasses the window under the mouse, the owner or the
 * control, so that RelayMouse forwards its mouse messages. Destroy undoes both, and runs at the
 * start of Create and in the destructor too.
 */
#include "skin/gdiplus/tooltip.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/window_subclass.h"

namespace skin::gdiplus {
namespace {

// The tooltip sees the mouse over a tool's window through a procedure of the process's own subclass chain.
// Its own subclassing (TTF_SUBCLASS) would keep its link in a window property that every message of the
// window reads again, and the sound buttons and the main window, which carry tools, get many messages.
LRESULT CALLBACK RelayMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR tooltip) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      // The tooltip expects a whole MSG, but a window procedure gets only parts of it, so time and
      // screen position are taken from the message being handled.
      const DWORD at = GetMessagePos();
      MSG relayed{window,
                  message,
                  wParam,
                  lParam,
                  static_cast<DWORD>(GetMessageTime()),
                  POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))}};
      SendMessageW(reinterpret_cast<HWND>(tooltip), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
      break;
    }
    default:
      break;
  }
  // The message goes on down the chain in every case; the tooltip only looks on.
  return platform::DefSubclass(window, message, wParam, lParam);
}

// The owner and the id together name a tool, so later calls must build the same pair as the one
// that added it. With the flags left at zero the id is a plain number and the tool a rectangle.
TTTOOLINFOW ToolInfo(HWND owner, UINT id) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = owner;
  info.uId = id;
  return info;
}

}  // namespace

TooltipControl::~TooltipControl() { Destroy(); }

bool TooltipControl::Create(HWND owner, bool balloon) {
  Destroy();
  // TTS_NOPREFIX keeps an ampersand in the text visible instead of treating it as a shortcut mark.
  DWORD style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | (balloon ? TTS_BALLOON : 0);
  tooltip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  owner_ = tooltip_ ? owner : nullptr;
  return tooltip_ != nullptr;
}

// A window is subclassed once however many tools it carries. One that could not be subclassed is
// not recorded, so the next tool added for it tries again.
void TooltipControl::Relay(HWND window) {
  if (std::find(relayed_.begin(), relayed_.end(), window) != relayed_.end()) return;
  if (platform::SetSubclass(window, &RelayMouse, reinterpret_cast<UINT_PTR>(tooltip_),
                            reinterpret_cast<DWORD_PTR>(tooltip_)))
    relayed_.push_back(window);
}

// The tooltip's handle is also the subclass id, so the procedures are removed while tooltip_ still
// holds it.
void TooltipControl::Destroy() {
  for (HWND window : relayed_)
    platform::RemoveSubclass(window, &RelayMouse, reinterpret_cast<UINT_PTR>(tooltip_));
  relayed_.clear();
  // Windows destroys an owned pop-up along with its owner, so the tooltip may already be gone
  // here.
  if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  owner_ = nullptr;
}

bool TooltipControl::AddTool(UINT id, const RECT& rect, const std::wstring& text) {
  if (!tooltip_) return false;
  TTTOOLINFOW info = ToolInfo(owner_, id);
  info.rect = rect;
  // The cast is there only because the structure's field is not const; the text is not written to.
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  if (SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) == 0) return false;
  Relay(owner_);
  return true;
}

// The owner's relay stays in place, as other tools may still depend on it; Destroy removes it.
void TooltipControl::DeleteTool(UINT id) {
  if (!tooltip_) return;
  TTTOOLINFOW info = ToolInfo(owner_, id);
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void TooltipControl::MoveTool(UINT id, const RECT& rect) {
  if (!tooltip_) return;
  TTTOOLINFOW info = ToolInfo(owner_, id);
  info.rect = rect;
  SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void TooltipControl::SetToolText(UINT id, const std::wstring& text) {
  if (!tooltip_) return;
  TTTOOLINFOW info = ToolInfo(owner_, id);
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

bool TooltipControl::AddControlTool(HWND control, const std::wstring& text) {
  if (!tooltip_) return false;
  TTTOOLINFOW info = ToolInfo(owner_, 0);
  // With this flag the id is the control's window handle and no rectangle is needed, so moving the
  // control needs no MoveTool.
  info.uFlags = TTF_IDISHWND;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  if (SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) == 0) return false;
  // Mouse messages over a child control go to that control and not to the owner, so it needs a
  // relay of its own.
  Relay(control);
  return true;
}

void TooltipControl::SetControlToolText(HWND control, const std::wstring& text) {
  if (!tooltip_) return;
  TTTOOLINFOW info = ToolInfo(owner_, 0);
  info.uFlags = TTF_IDISHWND;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

std::wstring TooltipControl::ControlToolText(HWND control) const {
  if (!tooltip_) return {};
  // The tooltip copies at most this many characters (its own limit for a tool's text).
  wchar_t buffer[1024] = {};
  TTTOOLINFOW info = ToolInfo(owner_, 0);
  info.uFlags = TTF_IDISHWND;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = buffer;
  SendMessageW(tooltip_, TTM_GETTEXTW, sizeof(buffer) / sizeof(buffer[0]), reinterpret_cast<LPARAM>(&info));
  return buffer;
}

void TooltipControl::SetColours(COLORREF background, COLORREF text) {
  if (!tooltip_) return;
  SendMessageW(tooltip_, TTM_SETTIPBKCOLOR, background, 0);
  SendMessageW(tooltip_, TTM_SETTIPTEXTCOLOR, text, 0);
}

void TooltipControl::SetMaxWidth(int width) {
  // Setting a width also lets the tip wrap into several lines; without one it stays on a single
  // line.
  if (tooltip_) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, width);
}

}  // namespace skin::gdiplus
