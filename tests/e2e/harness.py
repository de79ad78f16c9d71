"""Drives the real program under Wine from outside: program folders, processes, the probe, X input,
screenshots, GBK settings files and the sound that reaches the PulseAudio sink.

The environment comes from scripts/wine-env.sh (WINE, WINEPREFIX, DISPLAY, PULSE_SERVER) and from ctest
(LANXI_PROGRAM_DIR, LANXI_PROBE, LANXI_BUILD_DIR). One test file by hand, in one shell:

    source scripts/wine-env.sh; wine_env_up
    ctest --test-dir build/windows-x64 -R e2e_test_startup --output-on-failure
    wine_env_down

Each test works in build/.../e2e-work/<class.test>/ (a copy of the program folder, logs, pid files and
recordings), left in place for a look after a failure and removed when the test runs again."""

import atexit
import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import threading
import time
import unittest

import numpy as np

MAIN_CAPTION = "澜汐主持音效精简版 v8.2.14"
EXE_NAME = "澜汐音效台.exe"
WM_CLOSE = 0x0010
WM_APP = 0x8000
TRAY_MESSAGE = WM_APP + 1
WM_LBUTTONUP = 0x0202
WM_LBUTTONDBLCLK = 0x0203
WM_RBUTTONUP = 0x0205
TRAY_MENU_ITEMS = ["音视频设备网", "音频软件定制", "显示程序窗口", "隐藏程序窗口", "完全退出程序"]
RATE = 48000
HERE = os.path.dirname(os.path.abspath(__file__))


def env_missing():
    """The reason these tests cannot run here, or None."""
    for name in ("WINE", "DISPLAY", "PULSE_SERVER", "LANXI_PROGRAM_DIR", "LANXI_PROBE"):
        if not os.environ.get(name):
            return f"{name} is not set: run through ctest inside the Wine environment (scripts/wine-env.sh)"
    if not os.path.isfile(os.path.join(os.environ["LANXI_PROGRAM_DIR"], EXE_NAME)):
        return "the program is not built"
    return None


def strict():
    """In CI and in the full run (scripts/test.sh) every check must run: a missing program, tool or environment
    fails the test instead of skipping it."""
    return os.environ.get("CI", "").lower() == "true" or os.environ.get("LANXI_STRICT") == "1"


def cannot_run(case, reason):
    """A check that cannot run here: fails in the strict runs (see strict()), skips otherwise. `case` is the
    test case, or None in setUpClass."""
    if strict():
        raise AssertionError(f"cannot run: {reason}")
    if case is None:
        raise unittest.SkipTest(reason)
    case.skipTest(reason)


def build_dir():
    return os.environ.get("LANXI_BUILD_DIR") or os.path.join(HERE, "..", "..", "build")


def windows_path(path):
    """How Wine names a Linux path (drive Z: maps the Linux root)."""
    return "Z:" + os.path.realpath(path).replace("/", "\\")


# ---------------------------------------------------------------- processes

_live = set()  # every process started here, stopped at exit whatever happens


def process_tree(pid):
    """The pid and every Linux process below it, parents first."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat", "rb") as f:
                    fields = f.read().rsplit(b")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    order, todo = [], [pid]
    while todo:
        p = todo.pop()
        order.append(p)
        todo.extend(children.get(p, []))
    return order


def _is_wine_desktop(pid):
    """Whether a Linux process is Wine's desktop process ("explorer.exe /desktop")."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"explorer.exe" in f.read().lower()
    except OSError:
        return False


def _kill_tree(pid):
    """SIGKILL a process and everything below it (wine programs may start helpers)."""
    for p in process_tree(pid):
        try:
            os.kill(p, signal.SIGKILL)
        except OSError:
            pass


def _kill_group(pgid):
    """SIGKILL every process of a process group but Wine's desktop process. A Wine program started while no
    desktop process runs starts one in its own group; killed with it, the desktop leaves Wine's record of its
    pointer-clipping window behind, and every later program of that Wine server that moves a window by the
    mouse ends on an X protocol error (Wine unmaps a window that is gone). Left alone, the desktop process ends
    by itself a few seconds after the last program."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.getpgid(int(entry)) != pgid or _is_wine_desktop(entry):
                continue
            os.kill(int(entry), signal.SIGKILL)
        except OSError:
            pass


class Process:
    """A process we started, remembered in a pid file, always stopped by its pid."""

    def __init__(self, argv, pid_file=None, log=None, cwd=None, stdout=None, env=None):
        self.log_path = log
        self.log_file = open(log, "ab") if log else subprocess.DEVNULL
        self.popen = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                                      stdout=stdout if stdout is not None else self.log_file,
                                      stderr=self.log_file, start_new_session=True, env=env)
        self.pid = self.popen.pid
        self.win_pid = None  # the Windows process id, once a window of it was seen (see wait_program_window)
        self.pid_file = pid_file
        if pid_file:
            with open(pid_file, "w") as f:
                f.write(f"{self.pid}\n")
        _live.add(self)

    def alive(self):
        return self.popen.poll() is None

    def log_tail(self, size=2000):
        """The last bytes the process wrote to its log, as text ("" without a log)."""
        path = self.log_path
        if not path or not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            f.seek(max(0, os.path.getsize(path) - size))
            return f.read().decode("utf-8", "replace").strip()

    def wait(self, timeout):
        try:
            self.popen.wait(timeout=timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self):
        if self.alive():
            _kill_tree(self.pid)
            _kill_group(self.pid)
            self.wait(10)
        if self.log_file is not subprocess.DEVNULL:
            self.log_file.close()
            self.log_file = subprocess.DEVNULL
        if self.pid_file and os.path.exists(self.pid_file):
            os.remove(self.pid_file)
        _live.discard(self)


@atexit.register
def _stop_everything():
    for p in list(_live):
        p.stop()


def poll(fn, timeout, interval=0.1, what="condition"):
    """Calls fn until it returns something truthy; returns that, or raises AssertionError at the timeout."""
    end = time.monotonic() + timeout
    while True:
        value = fn()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def holds(fn, seconds, interval=0.1, what="condition"):
    """Checks that fn() stays truthy for `seconds` (for "nothing happens" checks, where there is no state to
    wait for); raises AssertionError at the first time it does not."""
    end = time.monotonic() + seconds
    while True:
        value = fn()
        if not value:
            raise AssertionError(f"{what} did not hold")
        if time.monotonic() > end:
            return value
        time.sleep(interval)


# ---------------------------------------------------------------- probe

PROBE_DEADLINE = 60  # seconds one probe question may take, retries included, before the check fails


class ProbeError(Exception):
    """The probe gave no complete answer before its deadline: the check cannot be decided, so it fails."""


class NotThere(AssertionError):
    """The probe answered, and the window or control asked for does not exist."""


def _rows_of(lines):
    """The probe's rows without the end line, or None when the answer was cut short."""
    rows = []
    for line in lines:
        line = line.strip()
        if line.startswith("{"):
            try:
                rows.append(json.loads(line))
            except json.JSONDecodeError:
                return None
    if not rows or rows[-1].get("end") != len(rows) - 1:
        return None
    return rows[:-1]


def _probe_once(argv, timeout):
    """One run of the probe: its rows without the end line, or None when the answer was cut short."""
    try:
        out = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             timeout=timeout, cwd=build_dir()).stdout
    except subprocess.TimeoutExpired:
        return None
    return _rows_of(out.decode("utf-8", "replace").splitlines())


class _ProbeServer:
    """One probe under Wine that answers question after question ("probe serve"): a Wine start costs far more
    than an answer. When it does not answer in time it is stopped, and the next question starts a new one."""

    def __init__(self):
        self.proc = None
        self.lock = threading.Lock()
        self.buffer = b""

    def _start(self):
        self.proc = subprocess.Popen([os.environ["WINE"], os.environ["LANXI_PROBE"], "serve"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     cwd=build_dir(), start_new_session=True)
        self.buffer = b""

    def stop(self):
        if self.proc is not None:
            _kill_tree(self.proc.pid)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
            for stream in (self.proc.stdin, self.proc.stdout):
                try:
                    stream.close()
                except OSError:
                    pass
            self.proc = None

    def ask(self, args, timeout):
        """The rows of one answer, or None when none came complete within `timeout` seconds."""
        with self.lock:
            if self.proc is None or self.proc.poll() is not None:
                self.stop()
                self._start()
            try:
                self.proc.stdin.write("\x1f".join(str(a) for a in args).encode("utf-8") + b"\n")
                self.proc.stdin.flush()
            except OSError:
                self.stop()
                return None
            end = time.monotonic() + timeout
            lines = []
            fd = self.proc.stdout.fileno()
            while True:
                while b"\n" in self.buffer:
                    line, self.buffer = self.buffer.split(b"\n", 1)
                    text = line.decode("utf-8", "replace")
                    lines.append(text)
                    if text.startswith('{"end":'):
                        rows = _rows_of(lines)
                        if rows is None:
                            self.stop()
                        return rows
                left = end - time.monotonic()
                if left <= 0 or not select.select([fd], [], [], left)[0]:
                    self.stop()
                    return None
                chunk = os.read(fd, 65536)
                if not chunk:
                    self.stop()
                    return None
                self.buffer += chunk


_server = _ProbeServer()
atexit.register(_server.stop)


def probe(*args, deadline=PROBE_DEADLINE):
    """Asks the probe under Wine; returns its JSON lines as dicts. The probe ends every answer with a count
    line; an answer without it (on a loaded machine Wine sometimes fails to start the probe, or it runs
    into its time limit) is asked again until the deadline, then ProbeError. So an empty list always means
    "there is none", never "the probe said nothing". One probe process answers all questions of a test run
    (LANXI_PROBE_SERVER=0: one probe run per question)."""
    argv = [os.environ["WINE"], os.environ["LANXI_PROBE"], *[str(a) for a in args]]
    serve = os.environ.get("LANXI_PROBE_SERVER", "1") != "0"
    end = time.monotonic() + deadline
    tries = 0
    while True:
        tries += 1
        timeout = max(5.0, min(30.0, end - time.monotonic()))
        rows = _server.ask(args, timeout) if serve else _probe_once(argv, timeout)
        if rows is not None:
            return rows
        if time.monotonic() > end:
            raise ProbeError(f"probe {' '.join(str(a) for a in args)}: no complete answer within {deadline} s "
                             f"({tries} tries)")
        time.sleep(min(1.0, 0.2 * tries))


# The program a test drives: its windows are addressed as "caption@pid", so that a window of another copy (the
# dying program of the test before, a second copy started on purpose) never answers for it.
_target = {"pid": None}


def use_program(win_pid):
    _target["pid"] = win_pid


def window_arg(caption):
    """The probe's window argument for a caption of the program under test."""
    if _target["pid"] is None or caption.startswith("0x") or "@" in caption:
        return caption
    return f"{caption}@{_target['pid']}"


def windows(caption=None, cls=None, pid=None):
    """Top-level windows of every process (in Z order, topmost first), filtered by caption, class and pid."""
    return [w for w in probe("windows") if (caption is None or w["caption"] == caption) and
            (cls is None or w["class"] == cls) and (pid is None or w["pid"] == pid)]


def find_window(caption=MAIN_CAPTION, visible=None, pid=None):
    """A window of the program under test (or of process `pid`) with that caption; a visible one first."""
    pid = pid if pid is not None else _target["pid"]
    found = [w for w in windows(caption, pid=pid) if visible is None or w["visible"] == visible]
    found.sort(key=lambda w: not w["visible"])
    return found[0] if found else None


def wait_window(caption=MAIN_CAPTION, visible=True, timeout=30):
    return poll(lambda: find_window(caption, visible), timeout, 0.2, f"window {caption!r} visible={visible}")


def unix_pid_of(xid):
    """The Linux process behind an X window (winex11 sets _NET_WM_PID on every window it creates)."""
    if not xid:
        return None
    out = xdotool("getwindowpid", xid, check=False).strip()
    return int(out) if out.isdigit() else None


class EndedBeforeWindow(AssertionError):
    """A started program ended before the window waited for showed; the message carries the end of its log."""

    def __init__(self, program):
        self.code = program.popen.returncode
        super().__init__(f"the program ended (exit code {self.code}) before its window showed; "
                         f"its output ended with: {program.log_tail()!r}")


def wait_program_window(program, caption=MAIN_CAPTION, visible=True, timeout=40):
    """Waits for a window of a program we started; learns the program's Windows process id from it (through
    the X window's Linux pid) and makes it the program under test."""
    def found():
        if not program.alive():
            raise EndedBeforeWindow(program)
        tree = set(process_tree(program.pid))
        for w in windows(caption):
            if (visible is None or w["visible"] == visible) and (program.win_pid == w["pid"] or
                                                                  unix_pid_of(w.get("xid")) in tree):
                program.win_pid = w["pid"]
                return w
        return None
    window = poll(found, timeout, 0.25, f"the window {caption!r} of the started program")
    use_program(program.win_pid)
    return window


def _answer(rows, what):
    if not rows:
        raise NotThere(f"{what}: the probe found nothing")
    if "error" in rows[0]:
        raise NotThere(f"{what}: {rows[0]['error']}")
    return rows


def controls(caption=MAIN_CAPTION):
    """Program name -> control dict (unnamed controls are left out)."""
    rows = probe("controls", window_arg(caption))
    errors = [r for r in rows if "error" in r]
    if errors:
        raise NotThere(f"controls of {caption!r}: {errors[0]['error']}")
    return {r["name"]: r for r in rows if r.get("name")}


def control(name, caption=MAIN_CAPTION):
    return _answer(probe("control", window_arg(caption), name), f"no control {name!r} in {caption!r}")[0]


def send(caption, name, msg, wparam=0, lparam=0, post=False):
    return _answer(probe("post" if post else "send", window_arg(caption), name, msg, wparam, lparam),
                   f"{'post' if post else 'send'} {msg:#x} to {name!r} of {caption!r}")[0]


def post(caption, name, msg, wparam=0, lparam=0):
    return send(caption, name, msg, wparam, lparam, post=True)


def settext(caption, name, text):
    return _answer(probe("settext", window_arg(caption), name, text), f"settext {name!r} of {caption!r}")[0]


def menus():
    return probe("menu")


def msgboxes():
    return probe("msgbox")


def processes():
    return probe("processes")


def window_at(x, y):
    """The top-level window that a click at screen point x, y reaches."""
    return _answer(probe("at", x, y), f"the window at {x}, {y}")[0]


def place(window, x, y, width, height):
    """Moves a top-level window (a probe window dict, any program's) to the top of the Z order at x, y."""
    return _answer(probe("place", hex(window["hwnd"]), x, y, width, height), f"place {window['caption']!r}")[0]


def watch(caption, duration_ms, step_ms=20, appear=False):
    """Starts sampling a window in the background; .result() gives the samples. With `appear`, the window
    need not be there yet: the probe waits up to duration_ms for it, and returns once it is waiting (so
    that what makes the window can follow)."""
    class Watch:
        def __init__(self):
            args = [window_arg(caption), str(duration_ms), str(step_ms)] + (["appear"] if appear else [])
            self.proc = subprocess.Popen([os.environ["WINE"], os.environ["LANXI_PROBE"], "watch", *args],
                                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, cwd=build_dir(), start_new_session=True)
            self.early = b""
            if appear:
                self._read_until(b'"waiting"')

        def _read_until(self, mark):
            fd = self.proc.stdout.fileno()
            end = time.monotonic() + PROBE_DEADLINE
            while mark not in self.early and b'"end"' not in self.early:
                left = end - time.monotonic()
                if left <= 0 or not select.select([fd], [], [], left)[0]:
                    _kill_tree(self.proc.pid)
                    raise ProbeError(f"watch {caption!r}: the probe did not start")
                chunk = os.read(fd, 65536)
                if not chunk:
                    break
                self.early += chunk

        def started(self):
            """Returns once the first sample was taken (what the sampling should see can follow)."""
            self._read_until(b'"t":')
            return self

        def result(self, timeout=None):
            try:
                out, _ = self.proc.communicate(timeout=timeout or duration_ms / 1000 + 20)
            except subprocess.TimeoutExpired:
                _kill_tree(self.proc.pid)
                out, _ = self.proc.communicate()
            rows = []
            for line in (self.early + out).decode("utf-8", "replace").splitlines():
                if line.startswith("{"):
                    try:
                        row = json.loads(line)
                    except json.JSONDecodeError:
                        break
                    if "waiting" not in row:
                        rows.append(row)
            # Cut short (killed at the timeout, or Wine did not start it): what was sampled is still good, but
            # an answer without a single sample cannot stand for "nothing seen".
            if rows and "end" in rows[-1]:
                rows.pop()
            if not rows or "error" in rows[0]:
                raise ProbeError(f"watch {caption!r}: {rows[0]['error'] if rows else 'no samples'}")
            return rows
    return Watch()


def center(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


# ---------------------------------------------------------------- X input and screen

def xdotool(*args, check=True):
    """Runs xdotool; without check, a failure or a hang (a --sync that never sees its event) gives ""."""
    try:
        return subprocess.run(["xdotool", *[str(a) for a in args]], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=20, check=check).stdout.decode()
    except subprocess.TimeoutExpired:
        if check:
            raise
        return ""


def mouse_at():
    found = dict(part.split(":") for part in xdotool("getmouselocation").split() if ":" in part)
    return int(found["x"]), int(found["y"])


# The last few points the real pointer was sent to, the newest last (see rest_on).
_moved_to = []


def move(x, y):
    # --sync waits for a motion event, which never comes when the pointer is already there.
    if mouse_at() != (int(x), int(y)):
        xdotool("mousemove", "--sync", x, y)
    _moved_to[:] = (_moved_to + [(int(x), int(y))])[-3:]


def rest_on(rect):
    """Moves the real pointer onto a window's rectangle, to a pixel by its centre that none of the last few moves
    went to, and returns that point. Wine learns where the pointer is only from its own windows: a pointer sent
    to a bare point of the screen and back to the pixel it left brings the program no mouse move at all (Wine
    drops a move that changes neither the cursor's place as it knows it nor the window under it), so a tooltip
    or a hover look would never hear that the mouse came back."""
    cx, cy = center(rect)
    point = next(p for p in ((cx + dx, cy) for dx in range(len(_moved_to) + 1)) if p not in _moved_to)
    move(*point)
    return point


def click(x, y, button=1):
    """A real X click at a screen point; returns the time the click was sent (monotonic seconds)."""
    move(x, y)
    before = time.monotonic()
    xdotool("click", button)
    return (before + time.monotonic()) / 2


def click_rect(rect):
    return click(*center(rect))


def x_rect(xid):
    """Where the X server shows an X window: [left, top, right, bottom] on the screen, or None."""
    out = xdotool("getwindowgeometry", "--shell", xid, check=False) if xid else ""
    found = dict(line.split("=", 1) for line in out.split() if "=" in line)
    try:
        x, y, width, height = (int(found[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    except (KeyError, ValueError):
        return None
    return [x, y, x + width, y + height]


def wait_shown_where_placed(window, timeout=10):
    """Waits until the X server shows a top-level window (a probe window dict) where Windows has placed it.
    Wine moves a window's X window a moment after the move itself: its request waits in the program's X
    queue until the program next reads its events. A press at a spot a window has just moved to can
    otherwise, on a busy machine, meet the bare screen and never reach the program, as no press on Windows
    could."""
    def current():
        return next((w for w in windows() if w["hwnd"] == window["hwnd"]), None)

    def agreed():
        now = current()
        return now if now and x_rect(now.get("xid")) == now["rect"] else None
    try:
        return poll(agreed, timeout, 0.05, f"the X window of {window['caption']!r} to stand where it was placed")
    except AssertionError:
        now = current()
        placed = now["rect"] if now else None
        shown = x_rect(now.get("xid")) if now else None
        raise AssertionError(f"{window['caption']!r} is placed at {placed} but shown at {shown}")


def drag(start, dx, dy, window):
    """A real-mouse drag of a top-level window (a probe window dict) from a screen point by dx, dy, in two
    moves. The press must reach that window: nothing may cover the start, and the X server must show the
    window where it stands."""
    reached = window_at(*start)
    if reached["hwnd"] != window["hwnd"]:
        raise AssertionError(f"a press at {start} would reach {reached['caption']!r} ({reached['class']}), "
                             f"not {window['caption']!r}")
    wait_shown_where_placed(window)
    move(*start)
    xdotool("mousedown", 1)
    xdotool("mousemove", "--sync", start[0] + dx // 2, start[1] + dy // 2)
    xdotool("mousemove", "--sync", start[0] + dx, start[1] + dy)
    xdotool("mouseup", 1)


def key(*keys):
    xdotool("key", "--delay", 30, *keys)


def focus(window):
    """Gives X input focus to a top-level window (a probe window dict); no window manager runs here."""
    xid = window.get("xid")
    if not xid:
        found = xdotool("search", "--onlyvisible", "--name", "^" + re.escape(window["caption"]) + "$", check=False)
        xid = int(found.split()[0]) if found.split() else 0
    if not xid:
        raise AssertionError(f"no X window for {window['caption']!r}")
    xdotool("windowfocus", "--sync", xid, check=False)


# ---------------------------------------------------------------- the tray icon

def tray_icon(timeout=20):
    """Screen rect of the program's tray icon. No tray runs on the test display, so Wine shows the icons in a
    window of its own ("Wine System Tray", top left of the screen), one child window per icon; the mouse
    works on them as on the notification area of Windows. Only the program under test has an icon here."""
    icons = poll(lambda: probe("tray"), timeout, 0.2, "a tray icon")
    if len(icons) != 1:
        raise AssertionError(f"expected one tray icon (the program's), found {len(icons)}: {icons}")
    return icons[0]["rect"]


def click_tray(button=1, double=False):
    """Clicks the program's tray icon with the real mouse, as a user would; returns the moment of the click."""
    rect = tray_icon()
    x, y = center(rect)
    reached = window_at(x, y)
    if reached["class"] != "__winex11_standalone_tray":
        raise AssertionError(f"the tray icon at {x}, {y} is covered by {reached['caption']!r} ({reached['class']})")
    move(x, y)
    before = time.monotonic()
    if double:
        xdotool("click", "--repeat", 2, "--delay", 80, button)
    else:
        xdotool("click", button)
    return (before + time.monotonic()) / 2


def screenshot(rect=None):
    """The screen (or a rect of it) as an H x W x 3 uint8 array."""
    info = probe("info")
    width, height = info[0]["screen"] if info else (1280, 800)
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True,
                         timeout=30, check=True).stdout
    img = np.frombuffer(raw, np.uint8)[: width * height * 3].reshape(height, width, 3)
    if rect:
        img = img[rect[1]:rect[3], rect[0]:rect[2]]
    return img


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as reading its pixels needs.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_x = {}


def grab(rect):
    """A rect of the screen as an H x W x 3 uint8 array, read straight from the X server (XGetImage): some
    milliseconds, where starting a screenshot program takes a good part of a second on a busy machine."""
    if "lib" not in _x:
        lib = ctypes.CDLL("libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        display = lib.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not display:
            raise AssertionError("cannot open the X display")
        _x.update(lib=lib, display=display, root=lib.XDefaultRootWindow(display))
    lib = _x["lib"]
    left, top, right, bottom = rect
    width, height = right - left, bottom - top
    image = lib.XGetImage(_x["display"], _x["root"], left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        raise AssertionError(f"cannot read the screen at {rect}")
    try:
        im = image.contents
        if im.bits_per_pixel != 32:
            raise AssertionError(f"screen of {im.bits_per_pixel} bits per pixel")
        raw = np.ctypeslib.as_array(im.data, shape=(im.bytes_per_line * height,)).copy()
    finally:
        # XDestroyImage is a macro over the image's own destroy function; freeing data and struct is the same.
        lib.XFree(image.contents.data)
        lib.XFree(image)
    pixels = raw.reshape(height, -1)[:, :width * 4].reshape(height, width, 4)
    return pixels[:, :, 2::-1].copy()  # BGRX in memory on a little-endian server: to RGB


# ---------------------------------------------------------------- GBK INI files

def read_ini(path):
    """{section: {key: value}} with the Windows profile rules that matter here: GBK bytes, case-insensitive
    section and key names (kept as written), blanks around keys and values dropped, ';' comment lines."""
    result = {}
    if not os.path.exists(path):
        return result
    with open(path, "rb") as f:
        text = f.read().decode("gbk")
    section = None
    for line in re.split(r"\r\n|\n|\r", text):
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("["):
            name = line[1:line.index("]")] if "]" in line else line[1:]
            section = result.setdefault(name.strip(), {})
        elif section is not None:
            k, _, v = line.partition("=")
            section[k.strip()] = v.strip()
    return result


def ini_value(path, section, key):
    for s, keys in read_ini(path).items():
        if s.lower() == section.lower():
            for k, v in keys.items():
                if k.lower() == key.lower():
                    return v
    return None


def write_ini(path, sections):
    """Writes {section: {key: value}} as GBK bytes with CRLF, the way the Windows profile functions do."""
    lines = []
    for s, keys in sections.items():
        lines.append(f"[{s}]")
        lines.extend(f"{k}={v}" for k, v in keys.items())
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


# ---------------------------------------------------------------- sound

def tone(name, *segments, mp3=False):
    """A stereo 44.1 kHz test file made of (seconds, hertz) segments at -6 dBFS (hertz 0: silence), cached
    under the build folder. Returns its path. Test files running at once may make the same tone: each makes
    it under names of its own process and moves it in place whole."""
    folder = os.path.join(build_dir(), "e2e-tones")
    os.makedirs(folder, exist_ok=True)
    wav = os.path.join(folder, name + ".wav")
    mine = f".{os.getpid()}"
    if not os.path.exists(wav):
        parts = []
        for i, (seconds, hz) in enumerate(segments):
            part = os.path.join(folder, f"{name}{mine}.part{i}.wav")
            synth = ["synth", str(seconds), "sine", str(hz), "gain", "-6"] if hz else ["trim", "0", str(seconds)]
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", part, *synth], check=True)
            parts.append(part)
        if len(parts) == 1:
            os.replace(parts[0], wav + mine + ".tmp.wav")
        else:
            subprocess.run(["sox", *parts, wav + mine + ".tmp.wav"], check=True)
            for p in parts:
                os.remove(p)
        os.replace(wav + mine + ".tmp.wav", wav)
    if not mp3:
        return wav
    out = os.path.join(folder, name + ".mp3")
    if not os.path.exists(out):
        subprocess.run(["lame", "--quiet", "-b", "128", wav, out + mine + ".tmp"], check=True)
        os.replace(out + mine + ".tmp", out)
    return out


class Recording:
    """What one PulseAudio source (a sink monitor) carried from start() to stop(), as mono float samples.
    start_time lines the samples up with time.monotonic(): a thread watches the file grow and keeps the
    earliest possible start (data can only arrive late, never early)."""

    def __init__(self, path, device="test.monitor"):
        self.path, self.device = path, device
        self.start_time = None
        self.samples = None

    def start(self):
        self._file = open(self.path, "wb")
        self.proc = Process(["parec", "--raw", "-d", self.device, "--format=s16le", f"--rate={RATE}",
                             "--channels=2", "--latency-msec=20"], stdout=self._file)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._clock, daemon=True)
        self._thread.start()
        poll(lambda: self.start_time is not None and os.path.getsize(self.path) > RATE * 4 // 20, 10, 0.01,
             "the recorder")
        return self

    def _clock(self):
        while not self._stop.is_set():
            size = os.path.getsize(self.path)
            now = time.monotonic()
            if size > 0:
                estimate = now - size / (RATE * 4)
                if self.start_time is None or estimate < self.start_time:
                    self.start_time = estimate
            time.sleep(0.002)

    def stop(self):
        self._stop.set()
        self._thread.join()
        self.proc.stop()
        self._file.close()
        raw = np.fromfile(self.path, dtype="<i2")
        raw = raw[: len(raw) // 2 * 2].reshape(-1, 2)
        self.samples = raw[:, 0].astype(np.float64) / 32768.0
        return self

    def live(self):
        """Takes in what has been recorded so far (the recorder keeps going); returns self."""
        raw = np.fromfile(self.path, dtype="<i2")
        raw = raw[: len(raw) // 2 * 2].reshape(-1, 2)
        self.samples = raw[:, 0].astype(np.float64) / 32768.0
        return self

    def covers(self, t):
        return os.path.getsize(self.path) // 4 >= self.index(t)

    def wait_covered(self, t, timeout=20):
        """Waits until the recording holds the sound of monotonic moment t (the sink runs in real time, so
        this is a wait of about t - now, longer when the machine is busy)."""
        poll(lambda: self.covers(t), timeout, 0.02, "the recording to reach the moment")
        self.live()

    def wait_block(self, after, test, timeout=10, block=0.02, what="a sound"):
        """Waits for the first block of `block` seconds after `after` for which test(samples) holds, reading
        the recording as it grows; returns that block's monotonic time."""
        def found():
            self.live()
            t = after
            while self.covers(t + block):
                if test(self.span(t, t + block)):
                    return t
                t += block
            return None
        return poll(found, timeout, 0.05, what)

    def wait_onset(self, after, timeout=10, what="the sound to start"):
        """Waits for a sound to start after `after`; returns its onset (monotonic seconds)."""
        return poll(lambda: self.live().onset(after), timeout, 0.05, what)

    def wait_silence(self, after, timeout=10, what="silence", threshold=0.003):
        """Waits for the sound to stop after `after`; returns the first silent 20 ms block's time."""
        return self.wait_block(after, lambda s: rms(s) < threshold, timeout, 0.02, what)

    def index(self, t):
        """Sample index of a monotonic time."""
        return max(0, int(round((t - self.start_time) * RATE)))

    def span(self, t0, t1):
        return self.samples[self.index(t0):self.index(t1)]

    def onset(self, after, threshold=0.05):
        """Monotonic time of the first 5 ms block after `after` whose RMS passes threshold, or None."""
        block = RATE // 200
        s = self.samples[self.index(after):]
        n = len(s) // block
        if n == 0:
            return None
        levels = np.sqrt(np.mean(s[: n * block].reshape(n, block) ** 2, axis=1))
        hits = np.nonzero(levels > threshold)[0]
        if len(hits) == 0:
            return None
        return self.start_time + (self.index(after) + hits[0] * block) / RATE

    def silent_until(self, after, threshold=0.01):
        """Monotonic time of the last block louder than threshold after `after`, or `after` when none."""
        block = RATE // 200
        s = self.samples[self.index(after):]
        n = len(s) // block
        if n == 0:
            return after
        levels = np.sqrt(np.mean(s[: n * block].reshape(n, block) ** 2, axis=1))
        hits = np.nonzero(levels > threshold)[0]
        return after if len(hits) == 0 else self.start_time + (self.index(after) + (hits[-1] + 1) * block) / RATE

    def sounding_until(self, after, quiet=1.0, timeout=20, threshold=0.003):
        """The end of a sound heard after `after`: the end of its last block louder than threshold, once `quiet`
        seconds have passed silent after it. A dropout of the output on a busy machine (a silent block or two
        amid the sound) is not taken for the end, as the first silent block would be."""
        def ended():
            last = self.live().silent_until(after, threshold)
            return last if last > after and self.covers(last + quiet) else None
        return poll(ended, timeout, 0.05, "the sound to end")

    def levels(self, t0, t1, step=0.1):
        """The RMS level of each `step` seconds from t0 to t1, rounded: what a failure message can show."""
        out, t = [], t0
        while t < t1 and self.covers(t + step):
            out.append(round(rms(self.span(t, t + step)), 3))
            t += step
        return out


def rms(samples):
    return float(np.sqrt(np.mean(np.square(samples)))) if len(samples) else 0.0


def dominant_frequency(samples):
    """The strongest frequency (Hz) of a stretch of samples, with sub-bin accuracy."""
    if len(samples) < 256:
        return 0.0
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples))))
    spectrum[:3] = 0
    k = int(np.argmax(spectrum))
    if 0 < k < len(spectrum) - 1:
        a, b, c = np.log(spectrum[k - 1:k + 2] + 1e-12)
        k += 0.5 * (a - c) / (a - 2 * b + c) if (a - 2 * b + c) != 0 else 0
    return k * RATE / len(samples)


def band_level(samples, hz, width=15.0):
    """Amplitude-like level of the band hz +- width (a pure tone's share of the spectrum)."""
    if len(samples) < 256:
        return 0.0
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples))))
    freqs = np.fft.rfftfreq(len(samples), 1 / RATE)
    band = (freqs > hz - width) & (freqs < hz + width)
    return float(np.sqrt(np.sum(spectrum[band] ** 2)) / len(samples))


def tone_share(samples, hz):
    """The share (0 to 1) of a stretch's energy that lies in the main lobe around hz: about 1 for a pure tone
    of that frequency, about 0 when it is absent."""
    if len(samples) < 256:
        return 0.0
    power = np.abs(np.fft.rfft(samples * np.hanning(len(samples)))) ** 2
    freqs = np.fft.rfftfreq(len(samples), 1 / RATE)
    width = max(15.0, 2.5 * RATE / len(samples))
    total = float(np.sum(power))
    return float(np.sum(power[np.abs(freqs - hz) < width])) / total if total > 0 else 0.0


# ---------------------------------------------------------------- test case base

# Tests that ran a start, or themselves, once more because Wine ended their program (test id -> how often);
# run_file.py writes them beside each test's outcome, and the run's report names them.
RUN_AGAIN = {}


def _count_run_again(test_id):
    RUN_AGAIN[test_id] = RUN_AGAIN.get(test_id, 0) + 1


class ProgramTestCase(unittest.TestCase):
    """Each test gets a fresh copy of the program folder under the build folder, and every program it started
    is stopped in cleanup, whatever the outcome."""

    folder_name = "澜汐音效台"

    @classmethod
    def setUpClass(cls):
        reason = env_missing()
        if reason:
            cannot_run(None, reason)

    def setUp(self):
        use_program(None)
        self.work = os.path.join(build_dir(), "e2e-work", self.id().split(".", 1)[-1])
        self._unlock(self.work)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.programs = []
        self.addCleanup(self._stop_programs)
        self.folder = self.new_folder(self.folder_name)

    # What Xlib prints when an X request of a process fails and nobody expected it; it then ends the process
    # with exit code 1. Wine hands unexpected X errors on to it.
    X_ERROR = "X Error of failed request"

    def _ended_by_x_error(self):
        """The log of a program of this test that Wine ended on an X protocol error, or None."""
        for p in self.programs:
            if not p.alive() and p.popen.returncode == 1:
                log = p.log_tail(4000)
                if self.X_ERROR in log:
                    return log
        return None

    def _callTestMethod(self, method):
        # A program that Wine ended on an X protocol error (a failed request of its X driver, which Windows
        # has not got) fails the check it was in for a reason outside the program. The test then runs once
        # more from a fresh setUp, with a printed line and the first program's log; any other failure, or the
        # same end twice, fails as it is.
        # The method is called here, not through unittest's own caller, so that a failure's traceback still
        # reaches the test's line.
        try:
            method()
            return
        except Exception:
            log = self._ended_by_x_error()
            if log is None:
                raise
            print(f"\n[Wine ended the program on an X protocol error; running the test once more. Its log "
                  f"ended with:\n{log}\n]", flush=True)
            _count_run_again(self.id())
        self.doCleanups()
        self.setUp()
        method()

    def new_folder(self, relative):
        """A fresh copy of the built program folder at work/relative."""
        dest = os.path.join(self.work, relative)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copytree(os.environ["LANXI_PROGRAM_DIR"], dest)
        for stale in ("data/路径.ini", "data/配置.ini", "data/标题.ini"):
            if os.path.exists(os.path.join(dest, stale)):
                os.remove(os.path.join(dest, stale))
        return dest

    @staticmethod
    def _unlock(path):
        if os.path.isdir(path):
            subprocess.run(["chattr", "-R", "-i", path], capture_output=True)

    def _stop_programs(self):
        self.stop_programs()

    def stop_programs(self, *programs):
        """Stops programs of this test (all by default) and waits until Wine has forgotten them: the next start's
        single-instance check must not meet a stopped one that Wine has not let go of yet."""
        programs = programs or list(self.programs)
        for p in programs:
            p.stop()
        gone = {p.win_pid for p in programs if p.win_pid is not None}
        names = {os.path.basename(p.popen.args[-1]) for p in programs}
        living = {p.win_pid for p in self.programs if p.alive() and p.win_pid is not None}
        # Processes of these names that are not another living program of this test.
        left = lambda: [r for r in processes() if r["pid"] in gone or (r["exe"] in names and r["pid"] not in living)]
        poll(lambda: not left(), 30, 0.2, "the stopped programs to leave Wine's process list")
        if _target["pid"] in gone:
            use_program(None)

    def start(self, folder=None, wait=True, fade=False):
        """Starts the program of a folder under Wine. With wait, returns once its main window is shown."""
        folder = folder or self.folder
        p = self._launch(folder)
        if wait:
            began = time.monotonic()
            try:
                self.wait_main(p)
            except EndedBeforeWindow as e:
                # Exit code 1 before any window is Wine's own: its X driver ends a process that cannot open the
                # display, and its loader ends so on a failed start. The program never ends with 1 (it returns
                # 0, or the quit message's 0), so this start is tried once more and the first one's log shown.
                if e.code != 1:
                    raise
                print(f"\n[the start ended in Wine before any window ({e}); starting again]")
                _count_run_again(self.id())
                p = self._launch(folder)
                self.wait_main(p)
            print(f"\n[program up: main window shown {time.monotonic() - began:.1f} s after the start]")
            if fade:
                self.wait_opaque()
        return p

    def _launch(self, folder):
        n = len(self.programs)
        # Wine's diagnostics (a display it cannot open, a missing library) go to the program's log.
        env = dict(os.environ, WINEDEBUG="-all,err+winediag")
        p = Process([os.environ["WINE"], os.path.join(folder, EXE_NAME)], pid_file=os.path.join(self.work, f"program{n}.pid"),
                    log=os.path.join(self.work, f"program{n}.log"), cwd=self.work, env=env)
        self.programs.append(p)
        return p

    def wait_main(self, program, timeout=40):
        """Waits for the program's main window to show and makes the program the one under test."""
        return wait_program_window(program, MAIN_CAPTION, True, timeout)

    def wait_opaque(self, timeout=10):
        def opaque():
            w = find_window(MAIN_CAPTION, True)
            return w and (w["alpha"] in (None, 255))
        poll(opaque, timeout, 0.2, "the fade-in to end")

    def data(self, name, folder=None):
        return os.path.join(folder or self.folder, "data", name)

    def program_dir(self, folder=None):
        return windows_path(folder or self.folder)
