// A command-line look into the running program from outside, for the end-to-end tests. It runs under the same
// Wine as the program and prints one UTF-8 JSON object per line on standard output.
//
//   probe windows                          every top-level window, hidden ones too
//   probe controls WIN                     every descendant of WIN with its state
//   probe control WIN CTL                  one control with its state
//   probe send WIN CTL MSG WPARAM LPARAM   SendMessageW (with a 5 s timeout); prints the result
//   probe post WIN CTL MSG WPARAM LPARAM   PostMessageW
//   probe settext WIN CTL TEXT             WM_SETTEXT
//   probe answer WIN CTL MSG WPARAM LPARAM posts MSG to CTL, then times WIN's answer to a WM_NULL ("ms")
//   probe menu                             visible pop-up menus ("#32768") with their items
//   probe msgbox                           visible dialog boxes ("#32770") with their texts and buttons
//   probe watch WIN MS STEP [appear]       samples WIN's opacity, visibility and place every STEP ms for MS;
//                                          with "appear", first prints {"waiting":true} and waits up to MS
//                                          for WIN to appear, sampling from its first moment
//   probe info                             code page and screen size
//   probe processes                        every Windows process: pid and executable file name
//   probe at X Y                           the top-level window a click at screen point X, Y would reach
//   probe place WIN X Y W H                moves WIN (any program's) to the top of the Z order, not activated
//   probe tray                             the tray icons of Wine's own tray window, with their screen places
//   probe regpost WIN NAME                 posts the registered window message NAME to WIN
//   probe modules PID                      the file names of the modules loaded in process PID
//   probe serve                            answers many commands, one a line on standard input (UTF-8, the
//                                          arguments separated by U+001F), until standard input closes
//
// Every command ends its answer with the line {"end":N}, N the number of lines before it: an answer without
// it was cut short (the probe did not get to run to its end) and must be asked again, never read as "none".
//
// WIN is a window caption (exact), optionally followed by "@pid" (the Windows process id), or a handle
// written "0x...". CTL is a control's program name (window property "LanxiName", a global atom), or empty for
// WIN itself. Numbers are decimal or 0x-hexadecimal.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr UINT kTimeoutMs = 5000;
constexpr UINT kMnGetHMenu = 0x01E1;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                 nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

std::string Quote(const std::wstring& text) {
  std::string out = "\"";
  for (unsigned char c : Utf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Num(long long value) { return std::to_string(value); }

std::string Bool(bool value) { return value ? "true" : "false"; }

std::string Hwnd(HWND hwnd) { return Num(static_cast<long long>(reinterpret_cast<UINT_PTR>(hwnd))); }

// A JSON array of values already written as JSON. Built by appending: GCC 12 warns wrongly (-Wrestrict) about
// the copy in a string literal + a temporary string.
std::string ArrayJson(std::initializer_list<std::string> values) {
  std::string out = "[";
  for (const std::string& value : values) {
    if (out.size() > 1) out += ',';
    out += value;
  }
  return out + "]";
}

std::string RectJson(const RECT& rc) {
  return ArrayJson({Num(rc.left), Num(rc.top), Num(rc.right), Num(rc.bottom)});
}

// One JSON object built field by field.
class Json {
 public:
  Json& Add(const char* key, const std::string& rawValue) {
    if (!body_.empty()) body_ += ',';
    body_ += '"';
    body_ += key;
    body_ += "\":";
    body_ += rawValue;
    return *this;
  }
  std::string Text() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

int gLinesPrinted = 0;

void PrintLine(const std::string& line) {
  ++gLinesPrinted;
  std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

long long ParseNumber(const wchar_t* text) { return static_cast<long long>(std::wcstoll(text, nullptr, 0)); }

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return buf;
}

// The window text without sending a message (safe on a hung window): what the window manager keeps.
std::wstring CaptionOf(HWND hwnd) {
  wchar_t buf[1024] = {};
  InternalGetWindowText(hwnd, buf, 1024);
  return buf;
}

// The text the control itself reports (edit boxes keep their own text).
std::wstring TextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length))
    return CaptionOf(hwnd);
  std::wstring buf(length + 2, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG,
                      kTimeoutMs, &copied);
  buf.resize(wcsnlen(buf.c_str(), buf.size()));
  return buf;
}

std::wstring LanxiName(HWND hwnd) {
  auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, L"LanxiName")));
  if (atom == 0) return {};
  wchar_t buf[256] = {};
  GlobalGetAtomNameW(atom, buf, 256);
  return buf;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs, &result)) return -1;
  return static_cast<LRESULT>(result);
}

// A plain CALLBACK function: on i686 a lambda would have the wrong calling convention.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&all));
  return all;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

// "caption", "caption@pid" or "0xHANDLE"; a visible match wins over a hidden one.
HWND FindWindowSpec(const std::wstring& window) {
  if (window.rfind(L"0x", 0) == 0)
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(ParseNumber(window.c_str())));
  std::wstring caption = window;
  DWORD pid = 0;
  size_t at = window.rfind(L'@');
  if (at != std::wstring::npos) {
    caption = window.substr(0, at);
    pid = static_cast<DWORD>(ParseNumber(window.c_str() + at + 1));
  }
  HWND hidden = nullptr;
  for (HWND hwnd : TopLevelWindows()) {
    if (CaptionOf(hwnd) != caption) continue;
    if (pid != 0 && ProcessOf(hwnd) != pid) continue;
    if (IsWindowVisible(hwnd)) return hwnd;
    if (!hidden) hidden = hwnd;
  }
  return hidden;
}

HWND FindControl(HWND window, const std::wstring& name) {
  if (name.empty()) return window;
  for (HWND hwnd : Descendants(window))
    if (LanxiName(hwnd) == name) return hwnd;
  return nullptr;
}

void AddLayered(Json& json, HWND hwnd) {
  LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  json.Add("exstyle", Num(static_cast<long long>(exStyle)));
  json.Add("layered", Bool(exStyle & WS_EX_LAYERED));
  BYTE alpha = 0;
  DWORD flags = 0;
  COLORREF key = 0;
  if ((exStyle & WS_EX_LAYERED) && GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) &&
      (flags & LWA_ALPHA))
    json.Add("alpha", Num(alpha));
  else
    json.Add("alpha", "null");
}

Json WindowJson(HWND hwnd) {
  Json json;
  RECT rc{}, client{};
  GetWindowRect(hwnd, &rc);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  json.Add("hwnd", Hwnd(hwnd))
      .Add("caption", Quote(CaptionOf(hwnd)))
      .Add("class", Quote(ClassOf(hwnd)))
      .Add("name", Quote(LanxiName(hwnd)))
      .Add("pid", Num(ProcessOf(hwnd)))
      .Add("rect", RectJson(rc))
      .Add("client", ArrayJson({Num(origin.x), Num(origin.y), Num(client.right), Num(client.bottom)}))
      .Add("visible", Bool(IsWindowVisible(hwnd)))
      .Add("enabled", Bool(IsWindowEnabled(hwnd)))
      .Add("iconic", Bool(IsIconic(hwnd)))
      .Add("owner", Hwnd(GetWindow(hwnd, GW_OWNER)))
      .Add("foreground", Bool(GetForegroundWindow() == hwnd))
      .Add(
          "xid",
          Num(static_cast<long long>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "__wine_x11_whole_window")))));
  AddLayered(json, hwnd);
  // The skin's number of a window it draws (0: not skinned).
  json.Add("skin", Num(static_cast<long long>(reinterpret_cast<INT_PTR>(GetPropW(hwnd, L"Hw_lbID")))));
  return json;
}

std::string ItemsJson(HWND hwnd, UINT countMsg, UINT lenMsg, UINT textMsg) {
  LRESULT count = Send(hwnd, countMsg);
  std::string out = "[";
  for (LRESULT i = 0; i < count && i < 100000; ++i) {
    LRESULT length = Send(hwnd, lenMsg, i);
    std::wstring text(length > 0 ? length + 2 : 2, L'\0');
    if (length > 0) Send(hwnd, textMsg, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcsnlen(text.c_str(), text.size()));
    if (i) out += ',';
    out += Quote(text);
  }
  return out + "]";
}

Json ControlJson(HWND hwnd, HWND top) {
  Json json;
  std::wstring cls = ClassOf(hwnd);
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  RECT rel = rc;
  MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&rel), 2);
  json.Add("hwnd", Hwnd(hwnd))
      .Add("parent", Hwnd(GetParent(hwnd)))
      .Add("name", Quote(LanxiName(hwnd)))
      .Add("class", Quote(cls))
      .Add("id", Num(GetDlgCtrlID(hwnd)))
      .Add("rect", RectJson(rc))
      .Add("rel", RectJson(rel))
      .Add("visible", Bool(IsWindowVisible(hwnd)))
      .Add("enabled", Bool(IsWindowEnabled(hwnd)))
      .Add("focused", Bool(false))
      .Add("style", Num(static_cast<long long>(GetWindowLongPtrW(hwnd, GWL_STYLE))))
      .Add("text", Quote(TextOf(hwnd)));
  if (_wcsicmp(cls.c_str(), L"ListBox") == 0) {
    LRESULT count = Send(hwnd, LB_GETCOUNT);
    std::string selected = "[";
    for (LRESULT i = 0; i < count && i < 100000; ++i)
      selected += std::string(i ? "," : "") + Bool(Send(hwnd, LB_GETSEL, i) > 0);
    json.Add("items", ItemsJson(hwnd, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT))
        .Add("selected", selected + "]")
        .Add("cursel", Num(Send(hwnd, LB_GETCURSEL)))
        .Add("topindex", Num(Send(hwnd, LB_GETTOPINDEX)))
        .Add("itemheight", Num(Send(hwnd, LB_GETITEMHEIGHT)));
  } else if (_wcsicmp(cls.c_str(), L"ComboBox") == 0) {
    json.Add("items", ItemsJson(hwnd, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT))
        .Add("cursel", Num(Send(hwnd, CB_GETCURSEL)))
        .Add("dropped", Bool(Send(hwnd, CB_GETDROPPEDSTATE) > 0))
        .Add("itemheight", Num(Send(hwnd, CB_GETITEMHEIGHT, 0)));
  } else if (_wcsicmp(cls.c_str(), TRACKBAR_CLASSW) == 0) {
    json.Add("pos", Num(Send(hwnd, TBM_GETPOS)))
        .Add("min", Num(Send(hwnd, TBM_GETRANGEMIN)))
        .Add("max", Num(Send(hwnd, TBM_GETRANGEMAX)))
        .Add("pagesize", Num(Send(hwnd, TBM_GETPAGESIZE)))
        .Add("linesize", Num(Send(hwnd, TBM_GETLINESIZE)));
  } else if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0) {
    json.Add("cursel", Num(Send(hwnd, TCM_GETCURSEL))).Add("count", Num(Send(hwnd, TCM_GETITEMCOUNT)));
  } else if (_wcsicmp(cls.c_str(), L"Button") == 0) {
    json.Add("checked", Num(Send(hwnd, BM_GETCHECK)));
  }
  return json;
}

int Fail(const std::wstring& message) {
  PrintLine(Json().Add("error", Quote(message)).Text());
  return 2;
}

// In Z order, topmost first ("z" counts from 0 at the top).
int CmdWindows() {
  int z = 0;
  for (HWND hwnd : TopLevelWindows()) PrintLine(WindowJson(hwnd).Add("z", Num(z++)).Text());
  return 0;
}

int CmdProcesses() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return Fail(L"no process snapshot");
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    PrintLine(Json().Add("pid", Num(entry.th32ProcessID)).Add("exe", Quote(entry.szExeFile)).Text());
  CloseHandle(snapshot);
  return 0;
}

int CmdAt(long long x, long long y) {
  POINT pt{static_cast<LONG>(x), static_cast<LONG>(y)};
  HWND hit = WindowFromPoint(pt);
  HWND top = hit ? GetAncestor(hit, GA_ROOT) : nullptr;
  if (!top) return Fail(L"no window at that point");
  PrintLine(WindowJson(top).Text());
  return 0;
}

int CmdPlace(const std::wstring& window, long long x, long long y, long long w, long long h) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  BOOL ok = SetWindowPos(top, HWND_TOP, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                         static_cast<int>(h), SWP_NOACTIVATE);
  PrintLine(Json().Add("hwnd", Hwnd(top)).Add("ok", Bool(ok)).Text());
  return 0;
}

// Without a tray of the X desktop, Wine shows the tray icons in a window of its own, "Wine System Tray",
// one child window per icon, in the order the icons were added.
int CmdTray() {
  for (HWND tray : TopLevelWindows()) {
    if (ClassOf(tray) != L"__winex11_standalone_tray" || !IsWindowVisible(tray)) continue;
    for (HWND icon : Descendants(tray)) {
      if (!IsWindowVisible(icon)) continue;
      RECT rc{};
      GetWindowRect(icon, &rc);
      PrintLine(Json()
                    .Add("hwnd", Hwnd(icon))
                    .Add("tray", Hwnd(tray))
                    .Add("class", Quote(ClassOf(icon)))
                    .Add("rect", RectJson(rc))
                    .Text());
    }
  }
  return 0;
}

int CmdControls(const std::wstring& window) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &gui);
  for (HWND hwnd : Descendants(top)) {
    std::string line = ControlJson(hwnd, top).Text();
    if (hwnd == gui.hwndFocus) line.replace(line.find("\"focused\":false"), 15, "\"focused\":true");
    PrintLine(line);
  }
  return 0;
}

int CmdControl(const std::wstring& window, const std::wstring& name) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  HWND target = FindControl(top, name);
  if (!target) return Fail(L"no control " + name);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &gui);
  // Who has the mouse and whether a menu loop runs: what decides where the mouse's messages go.
  std::string line = ControlJson(target, top)
                         .Add("captured", Bool(target == gui.hwndCapture))
                         .Add("capture", Hwnd(gui.hwndCapture))
                         .Add("inmenu", Bool((gui.flags & GUI_INMENUMODE) != 0))
                         .Text();
  if (target == gui.hwndFocus) line.replace(line.find("\"focused\":false"), 15, "\"focused\":true");
  PrintLine(line);
  return 0;
}

int CmdMessage(bool post, const std::wstring& window, const std::wstring& name, const wchar_t* msg,
               const wchar_t* wParam, const wchar_t* lParam) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  HWND target = FindControl(top, name);
  if (!target) return Fail(L"no control " + name);
  auto m = static_cast<UINT>(ParseNumber(msg));
  auto w = static_cast<WPARAM>(ParseNumber(wParam));
  auto l = static_cast<LPARAM>(ParseNumber(lParam));
  Json json;
  json.Add("hwnd", Hwnd(target));
  if (post) {
    json.Add("ok", Bool(PostMessageW(target, m, w, l)));
  } else {
    DWORD_PTR result = 0;
    BOOL ok = SendMessageTimeoutW(target, m, w, l, SMTO_NORMAL, kTimeoutMs, &result) != 0;
    json.Add("ok", Bool(ok)).Add("result", Num(static_cast<long long>(static_cast<LRESULT>(result))));
  }
  PrintLine(json.Text());
  return 0;
}

// Posts `msg` to the control, then asks its window a WM_NULL: how long the window's thread takes to answer,
// the posted message's handling included (a click posted as BM_CLICK is handled first).
int CmdAnswer(const std::wstring& window, const std::wstring& name, const wchar_t* msg, const wchar_t* wParam,
              const wchar_t* lParam) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  HWND target = FindControl(top, name);
  if (!target) return Fail(L"no control " + name);
  LARGE_INTEGER start, end, perSecond;
  QueryPerformanceFrequency(&perSecond);
  QueryPerformanceCounter(&start);
  const BOOL posted =
      PostMessageW(target, static_cast<UINT>(ParseNumber(msg)), static_cast<WPARAM>(ParseNumber(wParam)),
                   static_cast<LPARAM>(ParseNumber(lParam)));
  DWORD_PTR result = 0;
  const BOOL answered =
      posted && SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result) != 0;
  QueryPerformanceCounter(&end);
  const double ms =
      1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(perSecond.QuadPart);
  wchar_t text[32];
  std::swprintf(text, 32, L"%.3f", ms);
  PrintLine(Json().Add("hwnd", Hwnd(target)).Add("ok", Bool(answered)).Add("ms", Utf8(text)).Text());
  return 0;
}

int CmdSetText(const std::wstring& window, const std::wstring& name, const std::wstring& text) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  HWND target = FindControl(top, name);
  if (!target) return Fail(L"no control " + name);
  LRESULT result = Send(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  PrintLine(Json().Add("hwnd", Hwnd(target)).Add("result", Num(result)).Text());
  return 0;
}

struct MenuItem {
  std::wstring text;
  int id = 0;
  RECT rect{};
  bool haveRect = false;
};

HMODULE RemoteModule(HANDLE process, const wchar_t* name) {
  HMODULE modules[1024];
  DWORD needed = 0;
  if (!EnumProcessModules(process, modules, sizeof modules, &needed)) return nullptr;
  for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 1024; ++i) {
    wchar_t base[MAX_PATH] = {};
    GetModuleBaseNameW(process, modules[i], base, MAX_PATH);
    if (_wcsicmp(base, name) == 0) return modules[i];
  }
  return nullptr;
}

// Runs a function of this program's address space at `start` in `process`, with `param` written there first;
// the thread's exit code, or nothing.
bool RunRemote(HANDLE process, UINT_PTR start, const void* param, size_t bytes, DWORD& exitCode) {
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return false;
  bool ok = WriteProcessMemory(process, remote, param, bytes, nullptr) != 0;
  if (ok) {
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(start),
                                       remote, 0, nullptr);
    ok = thread && WaitForSingleObject(thread, kTimeoutMs) == WAIT_OBJECT_0 &&
         GetExitCodeThread(thread, &exitCode);
    if (thread) CloseHandle(thread);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return ok;
}

// A menu's items can only be read in the process that made it: menu_reader.dll (beside this program) is
// loaded there and reads them into memory shared with this one.
bool ReadMenuRemotely(DWORD pid, HMENU menu, std::vector<MenuItem>& items) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dll = self;
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"menu_reader.dll";
  HMODULE local = LoadLibraryW(dll.c_str());
  FARPROC readMenu = local ? GetProcAddress(local, "ReadMenuInto") : nullptr;
  if (!readMenu) return false;
  const UINT_PTR offset = reinterpret_cast<UINT_PTR>(readMenu) - reinterpret_cast<UINT_PTR>(local);
  HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                   PROCESS_VM_WRITE | PROCESS_VM_READ,
                               FALSE, pid);
  if (!process) return false;
  HMODULE remote = RemoteModule(process, L"menu_reader.dll");
  DWORD exitCode = 0;
  if (!remote) {
    const auto loadLibrary =
        reinterpret_cast<UINT_PTR>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
    if (RunRemote(process, loadLibrary, dll.c_str(), (dll.size() + 1) * sizeof(wchar_t), exitCode))
      remote = RemoteModule(process, L"menu_reader.dll");
  }
  bool ok = false;
  if (remote) {
    struct Request {
      UINT64 menu;
      wchar_t mappingName[64];
    } request{static_cast<UINT64>(reinterpret_cast<UINT_PTR>(menu)), {}};
    std::swprintf(request.mappingName, 64, L"LanxiProbeMenu-%lu", GetCurrentProcessId());
    constexpr DWORD kBytes = 65536;
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBytes, request.mappingName);
    auto* view =
        mapping ? static_cast<wchar_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kBytes)) : nullptr;
    if (view &&
        RunRemote(process, reinterpret_cast<UINT_PTR>(remote) + offset, &request, sizeof request, exitCode) &&
        exitCode != 0xFFFFFFFF) {
      ok = true;
      std::wstring all(view, wcsnlen(view, kBytes / sizeof(wchar_t)));
      for (size_t start = 0, end; (end = all.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        std::wstring line = all.substr(start, end - start);
        const size_t tab1 = line.find(L'\t'), tab2 = line.find(L'\t', tab1 + 1);
        if (tab1 == std::wstring::npos || tab2 == std::wstring::npos) continue;
        MenuItem item;
        item.text = line.substr(0, tab1);
        item.id = static_cast<int>(ParseNumber(line.c_str() + tab1 + 1));
        int have = 0;
        std::swscanf(line.c_str() + tab2 + 1, L"%ld,%ld,%ld,%ld,%d", &item.rect.left, &item.rect.top,
                     &item.rect.right, &item.rect.bottom, &have);
        item.haveRect = have != 0;
        items.push_back(item);
      }
    }
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
  }
  CloseHandle(process);
  return ok;
}

// Visible pop-up menus with their items; a menu of another process is read inside that process.
int CmdMenu() {
  for (HWND hwnd : TopLevelWindows()) {
    if (ClassOf(hwnd) != L"#32768" || !IsWindowVisible(hwnd)) continue;
    Json json = WindowJson(hwnd);
    auto menu = reinterpret_cast<HMENU>(Send(hwnd, kMnGetHMenu));
    json.Add("hmenu", Num(static_cast<long long>(reinterpret_cast<UINT_PTR>(menu))));
    std::vector<MenuItem> items;
    int count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i) {
      MenuItem item;
      wchar_t text[512] = {};
      GetMenuStringW(menu, i, text, 512, MF_BYPOSITION);
      item.text = text;
      item.id = static_cast<int>(GetMenuItemID(menu, i));
      item.haveRect = GetMenuItemRect(nullptr, menu, i, &item.rect) != 0;
      items.push_back(item);
    }
    bool remote = false;
    if (count <= 0 && menu && ProcessOf(hwnd) != GetCurrentProcessId()) {
      remote = ReadMenuRemotely(ProcessOf(hwnd), menu, items);
      if (remote) count = static_cast<int>(items.size());
    }
    json.Add("count", Num(count)).Add("read_in_owner", Bool(remote));
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
      out +=
          std::string(i ? "," : "") + Json()
                                          .Add("text", Quote(items[i].text))
                                          .Add("id", Num(items[i].id))
                                          .Add("rect", items[i].haveRect ? RectJson(items[i].rect) : "null")
                                          .Text();
    }
    json.Add("items", out + "]");
    PrintLine(json.Text());
  }
  return 0;
}

int CmdMsgBox() {
  for (HWND hwnd : TopLevelWindows()) {
    if (ClassOf(hwnd) != L"#32770" || !IsWindowVisible(hwnd)) continue;
    Json json = WindowJson(hwnd);
    std::string texts = "[", buttons = "[";
    for (HWND child : Descendants(hwnd)) {
      std::wstring cls = ClassOf(child);
      if (_wcsicmp(cls.c_str(), L"Static") == 0) {
        std::wstring text = TextOf(child);
        if (!text.empty()) {
          if (texts.size() > 1) texts += ',';
          texts += Quote(text);
        }
      } else if (_wcsicmp(cls.c_str(), L"Button") == 0 && IsWindowVisible(child)) {
        RECT rc{};
        GetWindowRect(child, &rc);
        if (buttons.size() > 1) buttons += ',';
        buttons += Json()
                       .Add("text", Quote(TextOf(child)))
                       .Add("id", Num(GetDlgCtrlID(child)))
                       .Add("rect", RectJson(rc))
                       .Text();
      }
    }
    json.Add("texts", texts + "]").Add("buttons", buttons + "]");
    PrintLine(json.Text());
  }
  return 0;
}

// Samples a window from inside Wine, far finer than one probe run per sample could.
int CmdWatch(const std::wstring& window, long long durationMs, long long stepMs, bool appear) {
  LARGE_INTEGER freq, start, now;
  QueryPerformanceFrequency(&freq);
  HWND top = FindWindowSpec(window);
  if (!top && appear) {
    PrintLine(Json().Add("waiting", Bool(true)).Text());
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(durationMs);
    while (!top && GetTickCount64() < until) {
      Sleep(2);
      top = FindWindowSpec(window);
    }
  }
  if (!top) return Fail(L"no window " + window);
  QueryPerformanceCounter(&start);
  for (;;) {
    QueryPerformanceCounter(&now);
    double ms =
        1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(freq.QuadPart);
    // One look at whether the window is there per sample: a window destroyed between two looks would give a
    // sample that says it exists without its state, and end the sampling without the sample that says it is
    // gone. Destroyed right after the look, it reads as hidden, and the next sample says it is gone.
    const bool exists = IsWindow(top);
    Json json;
    json.Add("t", Num(static_cast<long long>(ms))).Add("exists", Bool(exists));
    if (exists) {
      RECT rc{};
      GetWindowRect(top, &rc);
      json.Add("visible", Bool(IsWindowVisible(top))).Add("rect", RectJson(rc));
      AddLayered(json, top);
    }
    PrintLine(json.Text());
    if (!exists || ms >= static_cast<double>(durationMs)) break;
    Sleep(static_cast<DWORD>(stepMs));
  }
  return 0;
}

// The window's region: which of its corners and its centre lie inside it (window coordinates).
int CmdRegion(const std::wstring& window) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  RECT rc{};
  GetWindowRect(top, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(top, region);
  auto inside = [&](int x, int y) { return kind == ERROR || PtInRegion(region, x, y); };
  PrintLine(Json()
                .Add("has_region", Bool(kind != ERROR))
                .Add("corners", ArrayJson({Bool(inside(0, 0)), Bool(inside(w - 1, 0)), Bool(inside(0, h - 1)),
                                           Bool(inside(w - 1, h - 1))}))
                .Add("centre", Bool(inside(w / 2, h / 2)))
                .Text());
  DeleteObject(region);
  return 0;
}

// Visible tooltip windows and the text they show.
int CmdTooltips() {
  for (HWND hwnd : TopLevelWindows()) {
    if (_wcsicmp(ClassOf(hwnd).c_str(), L"tooltips_class32") != 0 || !IsWindowVisible(hwnd)) continue;
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    PrintLine(Json()
                  .Add("hwnd", Hwnd(hwnd))
                  .Add("owner", Hwnd(GetWindow(hwnd, GW_OWNER)))
                  .Add("text", Quote(TextOf(hwnd)))
                  .Add("rect", RectJson(rc))
                  .Text());
  }
  return 0;
}

int CmdRegisteredPost(const std::wstring& window, const std::wstring& name) {
  HWND top = FindWindowSpec(window);
  if (!top) return Fail(L"no window " + window);
  const UINT message = RegisterWindowMessageW(name.c_str());
  PrintLine(
      Json().Add("hwnd", Hwnd(top)).Add("ok", Bool(message && PostMessageW(top, message, 0, 0))).Text());
  return 0;
}

// Holds a global hotkey (the system's modifier flags) as another program would, until the probe is ended:
// prints whether the system granted it, then waits.
int CmdHoldHotkey(long long modifiers, long long key) {
  const bool held = RegisterHotKey(nullptr, 1, static_cast<UINT>(modifiers), static_cast<UINT>(key)) != 0;
  PrintLine(Json().Add("held", Bool(held)).Text());
  if (!held) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
  }
  return 0;
}

// Another program that holds a file open and shares it with nobody, as an editor or a sync tool may: every
// other open of it fails until this ends.
int CmdHoldFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  PrintLine(Json().Add("held", Bool(file != INVALID_HANDLE_VALUE)).Text());
  if (file == INVALID_HANDLE_VALUE) return 1;
  Sleep(INFINITE);
  return 0;
}

int CmdModules(long long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, static_cast<DWORD>(pid));
  if (!process) return Fail(L"cannot open the process");
  HMODULE modules[1024];
  DWORD needed = 0;
  if (!EnumProcessModules(process, modules, sizeof modules, &needed)) {
    CloseHandle(process);
    return Fail(L"cannot list the modules");
  }
  const DWORD count = needed / sizeof(HMODULE);
  for (DWORD i = 0; i < count && i < 1024; ++i) {
    wchar_t name[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
    GetModuleFileNameExW(process, modules[i], path, MAX_PATH);
    PrintLine(Json().Add("module", Quote(name)).Add("path", Quote(path)).Text());
  }
  CloseHandle(process);
  return 0;
}

int CmdInfo() {
  PrintLine(
      Json()
          .Add("acp", Num(GetACP()))
          .Add("screen", ArrayJson({Num(GetSystemMetrics(SM_CXSCREEN)), Num(GetSystemMetrics(SM_CYSCREEN))}))
          .Text());
  return 0;
}

}  // namespace

int Run(const std::vector<std::wstring>& args) {
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::wstring(); };
  const std::wstring cmd = arg(0);
  if (cmd == L"windows") return CmdWindows();
  if (cmd == L"controls" && args.size() >= 2) return CmdControls(arg(1));
  if (cmd == L"control" && args.size() >= 3) return CmdControl(arg(1), arg(2));
  if ((cmd == L"send" || cmd == L"post") && args.size() >= 6)
    return CmdMessage(cmd == L"post", arg(1), arg(2), args[3].c_str(), args[4].c_str(), args[5].c_str());
  if (cmd == L"settext" && args.size() >= 4) return CmdSetText(arg(1), arg(2), arg(3));
  if (cmd == L"answer" && args.size() >= 6)
    return CmdAnswer(arg(1), arg(2), args[3].c_str(), args[4].c_str(), args[5].c_str());
  if (cmd == L"menu") return CmdMenu();
  if (cmd == L"msgbox") return CmdMsgBox();
  if (cmd == L"watch" && args.size() >= 4)
    return CmdWatch(arg(1), ParseNumber(args[2].c_str()), ParseNumber(args[3].c_str()), arg(4) == L"appear");
  if (cmd == L"info") return CmdInfo();
  if (cmd == L"region" && args.size() >= 2) return CmdRegion(arg(1));
  if (cmd == L"tooltips") return CmdTooltips();
  if (cmd == L"processes") return CmdProcesses();
  if (cmd == L"at" && args.size() >= 3)
    return CmdAt(ParseNumber(args[1].c_str()), ParseNumber(args[2].c_str()));
  if (cmd == L"place" && args.size() >= 6)
    return CmdPlace(arg(1), ParseNumber(args[2].c_str()), ParseNumber(args[3].c_str()),
                    ParseNumber(args[4].c_str()), ParseNumber(args[5].c_str()));
  if (cmd == L"tray") return CmdTray();
  if (cmd == L"regpost" && args.size() >= 3) return CmdRegisteredPost(arg(1), arg(2));
  if (cmd == L"modules" && args.size() >= 2) return CmdModules(ParseNumber(args[1].c_str()));
  if (cmd == L"holdhotkey" && args.size() >= 3)
    return CmdHoldHotkey(ParseNumber(args[1].c_str()), ParseNumber(args[2].c_str()));
  if (cmd == L"holdfile" && args.size() >= 2) return CmdHoldFile(arg(1));
  return Fail(
      L"usage: probe "
      L"windows|controls|send|post|settext|answer|menu|msgbox|watch|info|region|tooltips|processes|at|place|"
      L"tray|"
      L"regpost|modules|holdhotkey|holdfile|serve ...");
}

int Answer(const std::vector<std::wstring>& args) {
  gLinesPrinted = 0;
  int code = Run(args);
  const int lines = gLinesPrinted;
  PrintLine(Json().Add("end", Num(lines)).Text());
  return code;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

// One start of Wine answers a whole test's questions: starting a Windows program under Wine takes far longer
// than any question. The commands that keep running (watch, holdhotkey) are started on their own.
int Serve() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(in, buf, sizeof buf, &got, nullptr) && got > 0) {
    pending.append(buf, got);
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::wstring> args;
      for (size_t start = 0;;) {
        const size_t cut = line.find('\x1f', start);
        args.push_back(Wide(line.substr(start, cut == std::string::npos ? std::string::npos : cut - start)));
        if (cut == std::string::npos) break;
        start = cut + 1;
      }
      if (!args.empty() &&
          (args[0] == L"watch" || args[0] == L"holdhotkey" || args[0] == L"holdfile" || args[0] == L"serve"))
        args = {L"?"};
      Answer(args);
    }
  }
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == L"serve") return Serve();
  return Answer(args);
}
