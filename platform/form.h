#pragma once
// The form layer: the program's windows are declared as tables of controls (kind, name, place, size,
// caption) and their events arrive as callbacks. Controls are the real Win32 standard controls, so code that
// finds controls by class name (the skin engine) sees what it expects. Every window and control carries its
// program name ("按钮5", "组合框1") as the window property "LanxiName" (a global atom), which lets tests
// and tools find a control without knowing its handle.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace form {

enum class Kind {
  Button,
  RadioButton,
  CheckBox,
  Label,             // static text
  TransparentLabel,  // static text drawn over the parent's background
  Edit,              // single-line edit box
  ListBox,           // extended multiple selection, not sorted
  ComboBox,          // drop-down list that cannot be typed into
  Slider,            // trackbar
  Tab,               // tab control; its pages hold the controls whose parent names it
  PictureBox,
  Canvas,
};

struct ControlSpec {
  Kind kind;
  std::wstring name;
  int x, y, width, height;
  std::wstring caption;
  // Name of the tab control that holds this control and the 1-based page it is on; empty = the window.
  std::wstring parent;
  int page = 0;
  // Tab page titles, for Kind::Tab.
  std::vector<std::wstring> items;
  DWORD extraStyle = 0;
};

struct FormSpec {
  std::wstring caption;
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  int width = 0, height = 0;  // the whole window: no system frame, the skin draws its frame inside it
  bool minimizeBox = false;   // the window can be minimised (the skin then shows a minimise button)
  bool maximizeBox = false;   // the window can be maximised (the skin then shows a maximise button)
  bool layered = false;       // created with WS_EX_LAYERED (for fading)
  bool toolWindow = false;    // no taskbar button
  std::vector<ControlSpec> controls;
};

inline constexpr wchar_t kNameProperty[] = L"LanxiName";

// Events of a control, as the windows of the program use them.
using Handler = std::function<void()>;
using PointHandler = std::function<void(POINT screen)>;
using ValueHandler = std::function<void(LPARAM value)>;

class Form {
 public:
  explicit Form(FormSpec layout);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Creates the window and its controls and runs the created handler. The window is shown afterwards
  // unless `hidden`. Returns false if the window could not be created.
  bool Load(bool hidden);
  bool IsLoaded() const { return hwnd_ != nullptr; }
  void Destroy();

  HWND Hwnd() const { return hwnd_; }
  HWND Control(std::wstring_view name) const;
  const FormSpec& Layout() const { return spec_; }

  void Show();
  void Hide();
  bool IsVisible() const;
  void SetTopmost(bool topmost);
  void SetOpacity(BYTE alpha);  // layered windows only; safe to call from any thread

  // The tag text: a free text per window that commands use to pass a slot number along.
  const std::wstring& Tag() const { return tag_; }
  void SetTag(std::wstring tag) { tag_ = std::move(tag); }

  std::wstring Text(std::wstring_view control) const;
  void SetText(std::wstring_view control, std::wstring_view text);
  void SelectPage(std::wstring_view tabControl, int page);  // 0-based

  // Window events.
  Handler onCreated;
  std::function<bool()> onCloseRequest;  // return false to refuse the close
  Handler onDestroyed;

  // Control events, by control name.
  void OnClick(std::wstring_view control, Handler handler);
  void OnRightButtonUp(std::wstring_view control, PointHandler handler);
  void OnTextChanged(std::wstring_view control, Handler handler);
  void OnGotFocus(std::wstring_view control, Handler handler);
  void OnItemSelected(std::wstring_view control, Handler handler);  // user picked an item
  void OnDropDown(std::wstring_view control, Handler handler);      // a combo box's list is about to open
  void OnDoubleClick(std::wstring_view control, Handler handler);
  void OnPositionChanged(std::wstring_view control, ValueHandler handler);  // slider position
  // A control that receives `message` (for instance a hotkey feedback) raises this with wParam.
  void OnControlMessage(std::wstring_view control, UINT message, ValueHandler handler);

  // Menu commands posted to the window by pop-up menus (see ShowPopupMenu).
  void OnCommand(UINT id, Handler handler);
  // Any other message of the window itself; the handler's result is returned to the sender.
  void OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);

  // Timers run on the GUI thread. Returns the timer id.
  UINT_PTR StartTimer(UINT periodMs, Handler handler);
  void StopTimer(UINT_PTR id);

  // Runs `job` on the GUI thread of this window (from any thread; does not wait).
  void Post(std::function<void()> job);
  // Runs `job` once, on the GUI thread, as soon as no window of the thread waits to be painted: after the
  // paints that are due now, a window just shown and its controls included.
  void AfterPaint(Handler job);

  // The number of form windows alive in the process; the message loop ends when it drops to zero.
  static int LiveWindowCount();

 private:
  struct ControlInfo;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR refData);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleCommand(WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND CreateControl(const ControlSpec& layout, HWND parent);
  void Subclass(HWND control);
  void ShowPageControls(HWND tab);
  ControlInfo* Info(HWND control);
  void ReleaseControls();

  FormSpec spec_;
  HWND hwnd_ = nullptr;
  std::wstring tag_;
  std::unordered_map<HWND, std::unique_ptr<ControlInfo>> controls_;
  std::unordered_map<std::wstring, HWND> byName_;
  std::unordered_map<UINT, Handler> commands_;
  std::unordered_map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messages_;
  std::unordered_map<UINT_PTR, Handler> timers_;
  UINT_PTR nextTimerId_ = 1;
  HFONT font_ = nullptr;
};

// Sets the "LanxiName" property of a window (a global atom, released by ClearProgramName).
void SetProgramName(HWND hwnd, std::wstring_view name);
void ClearProgramName(HWND hwnd);

// Runs the message loop until the last form window is gone.
int RunMessageLoop();

// While a long job runs on the GUI thread: handles waiting messages if keyboard or mouse input is pending.
void YieldToPendingInput();

}  // namespace form
