#pragma once
// A "ToolTips_class32" pop-up for one owner window: tools are rectangles of the owner's client area, each
// with its id and text. The owner's mouse messages (and a control tool's) are passed on to the tooltip.
#include <windows.h>

#include <string>
#include <vector>

namespace skin::gdiplus {

class TooltipControl {
 public:
  TooltipControl() = default;
  ~TooltipControl();
  TooltipControl(const TooltipControl&) = delete;
  TooltipControl& operator=(const TooltipControl&) = delete;

  // Always shown, also while the owner is not the active window; a balloon on request.
  bool Create(HWND owner, bool balloon = false);
  void Destroy();
  HWND Hwnd() const { return tooltip_; }

  bool AddTool(UINT id, const RECT& rect, const std::wstring& text);
  void DeleteTool(UINT id);
  void MoveTool(UINT id, const RECT& rect);
  void SetToolText(UINT id, const std::wstring& text);
  // A whole control as one tool (its tip shows wherever the mouse rests on it, wherever the control moves).
  bool AddControlTool(HWND control, const std::wstring& text);
  void SetControlToolText(HWND control, const std::wstring& text);
  std::wstring ControlToolText(HWND control) const;
  void SetColours(COLORREF background, COLORREF text);
  void SetMaxWidth(int width);

 private:
  // Passes the mouse messages of `window` on to the tooltip from now on.
  void Relay(HWND window);

  HWND tooltip_ = nullptr;
  HWND owner_ = nullptr;
  std::vector<HWND> relayed_;  // the windows whose mouse messages reach the tooltip
};

}  // namespace skin::gdiplus
