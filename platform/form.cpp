#include "platform/form.h"
#include "platform/gdi_helpers.h"
#include "platform/window_subclass.h"

#include <commctrl.h>
#include <windowsx.h>

namespace form {
namespace {

constexpr wchar_t kFormClass[] = L"LanxiForm";
// The lParam is a heap-allocated std::function that the receiver deletes, so this message may be
// sent only by Form::Post.
constexpr UINT kRunJobMessage = WM_APP + 0x300;
// Together with ControlProc this identifies the subclass; RemoveWindowSubclass needs the same pair
// that SetWindowSubclass was given.
constexpr UINT_PTR kControlSubclassId = 0x4C58;  // "LX"

// Raised in Form::Load and lowered in WM_NCDESTROY. It is a plain int without a lock, so forms
// must be created and destroyed on one thread.
int gLiveWindows = 0;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Only success is remembered: after a failed registration the next call tries again.
bool RegisterFormClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;  // each window is taken over by Form::WindowProc right after creation
  wc.hInstance = Instance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(129));
  registered = RegisterClassExW(&wc) != 0;
  return registered;
}

struct ClassInfo {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ClassInfo ClassFor(Kind kind) {
  switch (kind) {
    case Kind::Button:
      return {L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0};
    // An automatic radio button, as the skin's radio painter takes it; the form keeps the group itself too.
    case Kind::RadioButton:
      return {L"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
    case Kind::CheckBox:
      return {L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case Kind::Label:
      return {L"Static", SS_LEFT | SS_NOTIFY, 0};
    case Kind::TransparentLabel:
      return {L"Static", SS_LEFT | SS_NOTIFY, 0};
    case Kind::Edit:
      return {L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::ListBox:
      return {L"ListBox",
              LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case Kind::ComboBox:
      return {L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case Kind::Slider:
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 0};
    case Kind::Tab:
      return {WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0};
    case Kind::PictureBox:
      return {L"Static", SS_NOTIFY, 0};
    case Kind::Canvas:
      return {L"Static", SS_NOTIFY, 0};
  }
  return {L"Static", 0, 0};
}

}  // namespace

struct Form::ControlInfo {
  Kind kind;
  std::wstring name;
  HWND tab = nullptr;  // the tab control holding it, if any
  int page = 0;        // 1-based page on that tab control
  Handler onClick, onTextChanged, onGotFocus, onItemSelected, onDoubleClick, onDropDown;
  PointHandler onRightButtonUp;
  ValueHandler onPositionChanged;
  // Keyed by message number. A handler found here receives only wParam, and the control itself
  // does not see the message.
  std::unordered_map<UINT, ValueHandler> onMessage;
};

namespace {

// The name of a window that has none yet.
void AddProgramName(HWND hwnd, std::wstring_view name) {
  std::wstring text(name);
  // The property holds the number of a global atom, not a pointer. Such an atom outlives the
  // process unless it is deleted, so each one added here needs its ClearProgramName. If no atom is
  // made, as for a name over 255 characters, the window gets no property.
  ATOM atom = GlobalAddAtomW(text.c_str());
  if (atom) SetPropW(hwnd, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

}  // namespace

void SetProgramName(HWND hwnd, std::wstring_view name) {
  // The old atom has to be released first; overwriting the property would lose its number.
  ClearProgramName(hwnd);
  AddProgramName(hwnd, name);
}

void ClearProgramName(HWND hwnd) {
  // Without the property this yields 0 and nothing is deleted, so a repeated call has no effect.
  auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropW(hwnd, kNameProperty)));
  if (atom) GlobalDeleteAtom(atom);
}

Form::Form(FormSpec layout) : spec_(std::move(layout)) {}

Form::~Form() {
  // The window goes first because its controls still use font_. DestroyWindow delivers WM_DESTROY
  // and WM_NCDESTROY before it returns, so onDestroyed runs while the members still exist.
  Destroy();
  if (font_) DeleteObject(font_);
}

int Form::LiveWindowCount() { return gLiveWindows; }

bool Form::Load(bool hidden) {
  if (hwnd_) return true;
  RegisterFormClass();
  DWORD exStyle = spec_.toolWindow ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  if (spec_.layered) exStyle |= WS_EX_LAYERED;
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU;
  if (spec_.minimizeBox) style |= WS_MINIMIZEBOX;
  if (spec_.maximizeBox) style |= WS_MAXIMIZEBOX;
  // A pop-up window has no default place of its own: one without a stated place opens centred.
  int x = spec_.x, y = spec_.y;
  if (x == CW_USEDEFAULT) x = (GetSystemMetrics(SM_CXSCREEN) - spec_.width) / 2;
  if (y == CW_USEDEFAULT) y = (GetSystemMetrics(SM_CYSCREEN) - spec_.height) / 2;
  HWND hwnd = CreateWindowExW(exStyle, kFormClass, spec_.caption.c_str(), style, x, y, spec_.width,
                              spec_.height, nullptr, nullptr, Instance(), this);
  if (!hwnd) return false;
  // The class procedure is DefWindowProcW, so WM_NCCREATE never reached us: take the window over now.
  hwnd_ = hwnd;
  ++gLiveWindows;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::WindowProc));
  if (spec_.layered) SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
  AddProgramName(hwnd, spec_.caption);
  // A tool window has no taskbar button and no place in Alt+Tab, where the icon would show; giving it one
  // costs the making of the small icon and, under Wine, its pictures for the X server.
  HICON icon = spec_.toolWindow ? nullptr : LoadIconW(Instance(), MAKEINTRESOURCEW(129));
  if (icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  CreateControls();
  if (onCreated) onCreated();
  if (hwnd_ && !hidden) Show();
  return hwnd_ != nullptr;
}

// Closes without asking onCloseRequest, unlike WM_CLOSE. hwnd_ becomes null in WM_NCDESTROY, so a
// second call does nothing.
void Form::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

// Gives null for an unknown name, and the On... methods then silently ignore the call. If two
// controls share a name, the one created last is found.
HWND Form::Control(std::wstring_view name) const {
  auto it = byName_.find(std::wstring(name));
  return it == byName_.end() ? nullptr : it->second;
}

void Form::Show() {
  if (hwnd_) ShowWindow(hwnd_, SW_SHOW);
}

void Form::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Form::IsVisible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Form::SetTopmost(bool topmost) {
  if (hwnd_) {
    SetWindowPos(hwnd_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Takes effect only on a window that has WS_EX_LAYERED, which Load sets from spec_.layered.
void Form::SetOpacity(BYTE alpha) {
  HWND hwnd = hwnd_;
  if (hwnd) SetLayeredWindowAttributes(hwnd, 0, alpha, LWA_ALPHA);
}

// An empty control name means the form's own caption, here and in SetText.
std::wstring Form::Text(std::wstring_view control) const {
  HWND hwnd = control.empty() ? hwnd_ : Control(control);
  if (!hwnd) return {};
  return platform::WindowText(hwnd);
}

void Form::SetText(std::wstring_view control, std::wstring_view text) {
  HWND hwnd = control.empty() ? hwnd_ : Control(control);
  if (hwnd) SetWindowTextW(hwnd, std::wstring(text).c_str());
}

// Here `page` counts from 0, while ControlInfo::page counts from 1: page 0 shows the controls
// whose page is 1. TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the controls have to be switched
// explicitly.
void Form::SelectPage(std::wstring_view tabControl, int page) {
  HWND tab = Control(tabControl);
  if (!tab) return;
  TabCtrl_SetCurSel(tab, page);
  ShowPageControls(tab);
}

void Form::OnClick(std::wstring_view control, Handler handler) {
  if (auto* info = Info(Control(control))) info->onClick = std::move(handler);
}
void Form::OnRightButtonUp(std::wstring_view control, PointHandler handler) {
  HWND hwnd = Control(control);
  if (auto* info = Info(hwnd)) {
    info->onRightButtonUp = std::move(handler);
    Subclass(hwnd);
  }
}
void Form::OnTextChanged(std::wstring_view control, Handler handler) {
  if (auto* info = Info(Control(control))) info->onTextChanged = std::move(handler);
}
void Form::OnGotFocus(std::wstring_view control, Handler handler) {
  if (auto* info = Info(Control(control))) info->onGotFocus = std::move(handler);
}
void Form::OnItemSelected(std::wstring_view control, Handler handler) {
  if (auto* info = Info(Control(control))) info->onItemSelected = std::move(handler);
}
void Form::OnDropDown(std::wstring_view control, Handler handler) {
  if (auto* info = Info(Control(control))) info->onDropDown = std::move(handler);
}
void Form::OnDoubleClick(std::wstring_view control, Handler handler) {
  if (auto* info = Info(Control(control))) info->onDoubleClick = std::move(handler);
}
void Form::OnPositionChanged(std::wstring_view control, ValueHandler handler) {
  if (auto* info = Info(Control(control))) info->onPositionChanged = std::move(handler);
}
void Form::OnControlMessage(std::wstring_view control, UINT message, ValueHandler handler) {
  HWND hwnd = Control(control);
  if (auto* info = Info(hwnd)) {
    info->onMessage[message] = std::move(handler);
    Subclass(hwnd);
  }
}

void Form::Subclass(HWND control) {
  platform::SetSubclass(control, &Form::ControlProc, kControlSubclassId, reinterpret_cast<DWORD_PTR>(this));
}
void Form::OnCommand(UINT id, Handler handler) { commands_[id] = std::move(handler); }
void Form::OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
  messages_[message] = std::move(handler);
}

// Repeats until StopTimer or the end of the window. Returns 0 when there is no window.
UINT_PTR Form::StartTimer(UINT periodMs, Handler handler) {
  if (!hwnd_) return 0;
  UINT_PTR id = nextTimerId_++;
  timers_[id] = std::move(handler);
  SetTimer(hwnd_, id, periodMs, nullptr);
  return id;
}

void Form::StopTimer(UINT_PTR id) {
  if (hwnd_) KillTimer(hwnd_, id);
  // A WM_TIMER already in the queue survives KillTimer; with the entry gone it finds no handler
  // and does nothing.
  timers_.erase(id);
}

// Runs the job later, from the message loop. Ownership passes to the message once it is posted; if
// posting fails the job is deleted here, and without a window it is dropped.
void Form::Post(std::function<void()> job) {
  HWND hwnd = hwnd_;
  if (!hwnd) return;
  auto* heapJob = new std::function<void()>(std::move(job));
  if (!PostMessageW(hwnd, kRunJobMessage, 0, reinterpret_cast<LPARAM>(heapJob))) delete heapJob;
}

void Form::AfterPaint(Handler job) {
  // The system hands a thread its timer messages only once none of its windows waits for a paint.
  auto timer = std::make_shared<UINT_PTR>(0);
  *timer = StartTimer(1, [this, timer, job = std::move(job)] {
    StopTimer(*timer);
    if (job) job();
  });
}

Form::ControlInfo* Form::Info(HWND control) {
  auto it = controls_.find(control);
  return it == controls_.end() ? nullptr : it->second.get();
}

void Form::CreateControls() {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = GB2312_CHARSET;
  lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
  if (!font_) font_ = CreateFontIndirectW(&lf);
  for (const ControlSpec& layout : spec_.controls) {
    HWND parent = hwnd_;
    if (!layout.parent.empty()) {
      // Only controls already created are found, so a parent must stand before its children in the
      // layout; otherwise they land on the form itself.
      parent = Control(layout.parent);
      if (!parent) parent = hwnd_;
    }
    CreateControl(layout, parent);
  }
  for (auto& [hwnd, info] : controls_) {
    if (info->kind == Kind::Tab) ShowPageControls(hwnd);
  }
}

HWND Form::CreateControl(const ControlSpec& layout, HWND parent) {
  ClassInfo cls = ClassFor(layout.kind);
  int height = layout.height;
  if (layout.kind == Kind::ComboBox) height += 200;  // the height of a combo box includes its drop-down list
  // A control on a page other than the tab control's current one is made hidden, as ShowPageControls would
  // leave it: made visible and hidden again, it would cost two more moves of a window, which add up over a
  // window of pages.
  DWORD visible = WS_VISIBLE;
  if (parent != hwnd_) {
    const ControlInfo* tab = Info(parent);
    if (tab && tab->kind == Kind::Tab && layout.page != TabCtrl_GetCurSel(parent) + 1) visible = 0;
  }
  HWND hwnd = CreateWindowExW(cls.exStyle, cls.className, layout.caption.c_str(),
                              WS_CHILD | visible | cls.style | layout.extraStyle, layout.x, layout.y,
                              layout.width, height, parent, nullptr, Instance(), nullptr);
  if (!hwnd) return nullptr;
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  AddProgramName(hwnd, layout.name);
  auto info = std::make_unique<ControlInfo>();
  info->kind = layout.kind;
  info->name = layout.name;
  if (parent != hwnd_) {
    info->tab = parent;
    info->page = layout.page;
  }
  if (layout.kind == Kind::Tab) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(layout.items[i].c_str());
      TabCtrl_InsertItem(hwnd, static_cast<int>(i), &item);
    }
  }
  if (layout.kind == Kind::Slider) SendMessageW(hwnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  // Tab controls pass their pages' notifications on; other controls are subclassed only once an event needs
  // it, because every message to a subclassed window pays for the subclass lookup (dearly under Wine), and a
  // list of thousands of songs is filled and searched message by message.
  if (layout.kind == Kind::Tab) Subclass(hwnd);
  byName_[layout.name] = hwnd;
  controls_[hwnd] = std::move(info);
  return hwnd;
}

void Form::ShowPageControls(HWND tab) {
  int page = TabCtrl_GetCurSel(tab) + 1;
  for (auto& [hwnd, info] : controls_) {
    if (info->tab == tab) ShowWindow(hwnd, info->page == page ? SW_SHOW : SW_HIDE);
  }
}

void Form::ReleaseControls() {
  for (auto& [hwnd, info] : controls_) {
    platform::RemoveSubclass(hwnd, &Form::ControlProc, kControlSubclassId);
    ClearProgramName(hwnd);
  }
  controls_.clear();
  byName_.clear();
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandleMessage(msg, wParam, lParam);
}

LRESULT CALLBACK Form::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR refData) {
  auto* self = reinterpret_cast<Form*>(refData);
  ControlInfo* info = self->Info(hwnd);
  if (info) {
    switch (msg) {
      case WM_RBUTTONUP:
        if (info->onRightButtonUp) {
          POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          ClientToScreen(hwnd, &pt);
          LRESULT result = platform::DefSubclass(hwnd, msg, wParam, lParam);
          PointHandler handler = info->onRightButtonUp;
          handler(pt);
          return result;
        }
        break;
      case WM_COMMAND:
      case WM_NOTIFY:
      case WM_HSCROLL:
      case WM_VSCROLL:
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_DRAWITEM:
        // Controls on tab pages are children of the tab control: their notifications belong to the form.
        if (info->kind == Kind::Tab) return SendMessageW(self->hwnd_, msg, wParam, lParam);
        break;
      default: {
        auto it = info->onMessage.find(msg);
        if (it != info->onMessage.end()) {
          ValueHandler handler = it->second;
          handler(static_cast<LPARAM>(wParam));
          return 0;
        }
        break;
      }
    }
  }
  return platform::DefSubclass(hwnd, msg, wParam, lParam);
}

LRESULT Form::HandleCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  if (!control) {
    auto it = commands_.find(LOWORD(wParam));
    if (it != commands_.end()) {
      Handler handler = it->second;
      handler();
    }
    return 0;
  }
  ControlInfo* info = Info(control);
  if (!info) return 0;
  // Handlers are copied before they run: a handler may replace the handler table of this control.
  auto run = [](const Handler& h) {
    if (h) {
      Handler copy = h;
      copy();
    }
  };
  UINT code = HIWORD(wParam);
  switch (info->kind) {
    case Kind::Button:
    case Kind::CheckBox:
      if (code == BN_CLICKED) run(info->onClick);
      break;
    case Kind::RadioButton:
      if (code == BN_CLICKED) {
        HWND parent = GetParent(control);
        for (auto& [hwnd, other] : controls_) {
          if (other->kind == Kind::RadioButton && GetParent(hwnd) == parent) {
            SendMessageW(hwnd, BM_SETCHECK, hwnd == control ? BST_CHECKED : BST_UNCHECKED, 0);
          }
        }
        run(info->onClick);
      }
      break;
    case Kind::Edit:
      if (code == EN_CHANGE) run(info->onTextChanged);
      if (code == EN_SETFOCUS) run(info->onGotFocus);
      break;
    case Kind::ListBox:
      if (code == LBN_DBLCLK) run(info->onDoubleClick);
      if (code == LBN_SETFOCUS) run(info->onGotFocus);
      if (code == LBN_SELCHANGE) run(info->onItemSelected);
      break;
    case Kind::ComboBox:
      if (code == CBN_SELCHANGE) run(info->onItemSelected);
      if (code == CBN_SETFOCUS) run(info->onGotFocus);
      if (code == CBN_DROPDOWN) run(info->onDropDown);
      break;
    case Kind::Label:
    case Kind::TransparentLabel:
    case Kind::PictureBox:
    case Kind::Canvas:
      if (code == STN_CLICKED) run(info->onClick);
      if (code == STN_DBLCLK) run(info->onDoubleClick);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  auto custom = messages_.find(msg);
  if (custom != messages_.end()) {
    auto handler = custom->second;
    return handler(wParam, lParam);
  }
  switch (msg) {
    case WM_COMMAND:
      return HandleCommand(wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL: {
      ControlInfo* info = Info(reinterpret_cast<HWND>(lParam));
      if (info && info->kind == Kind::Slider && info->onPositionChanged) {
        LPARAM pos = SendMessageW(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0);
        ValueHandler handler = info->onPositionChanged;
        handler(pos);
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlInfo* info = Info(header->hwndFrom);
      if (info && info->kind == Kind::Tab && header->code == TCN_SELCHANGE)
        ShowPageControls(header->hwndFrom);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      ControlInfo* info = Info(reinterpret_cast<HWND>(lParam));
      if (info && info->kind == Kind::TransparentLabel) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    case WM_TIMER: {
      auto it = timers_.find(wParam);
      if (it != timers_.end()) {
        Handler handler = it->second;
        handler();
      }
      return 0;
    }
    case kRunJobMessage: {
      std::unique_ptr<std::function<void()>> job(reinterpret_cast<std::function<void()>*>(lParam));
      if (job && *job) (*job)();
      return 0;
    }
    case WM_CLOSE:
      if (onCloseRequest && !onCloseRequest()) return 0;
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (onDestroyed) {
        Handler handler = onDestroyed;
        handler();
      }
      for (auto& [id, handler] : timers_) KillTimer(hwnd, id);
      timers_.clear();
      ReleaseControls();
      ClearProgramName(hwnd);
      return 0;
    case WM_NCDESTROY: {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
      if (--gLiveWindows == 0) PostQuitMessage(0);
      return result;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int RunMessageLoop() {
  MSG msg;
  // Ends on WM_QUIT, where GetMessageW gives 0, and on an error, where it gives -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void YieldToPendingInput() {
  // Reports only waiting keyboard or mouse-button input. Once there is some, the loop below
  // dispatches everything queued, timers and posted jobs included, so handlers may run, or windows
  // vanish, inside the caller's work.
  if (!GetInputState()) return;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Removing WM_QUIT here would hide it from RunMessageLoop, so it is posted again with the
      // same exit code.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace form
