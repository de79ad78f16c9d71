"""More ways to drive the program from outside, on top of harness: the slot menu, the open-file dialog, tab
pages, typing any text with real keys, message boxes, a second Wine program to hold the keyboard focus, a
stand-in web browser, and snapshots of a folder tree."""

import hashlib
import os
import subprocess
import time

import harness as h
from harness import MAIN_CAPTION

NAMING_CAPTION = "设定按钮名称"
HOTKEY_CAPTION = "选择快捷键组合（无=不需组合）"
WM_NULL = 0x0000
SLOT_MENU = ["自定义音效", "设置快捷键"]


# ---------------------------------------------------------------- controls

def find_control(name, caption=MAIN_CAPTION):
    """The control's state, or None when it is not there (yet); a probe that gives no answer fails."""
    try:
        return h.control(name, caption)
    except h.NotThere:
        return None


def control_state(name, caption, field):
    found = find_control(name, caption)
    return None if found is None else found.get(field)


# ---------------------------------------------------------------- pop-up menus and pages

def menu_item_point(menu, index, count):
    """Screen point of item `index` of a pop-up menu of `count` plain items. The menu belongs to another
    process, so when its item rects cannot be read the items share the menu's height (2 px frame)."""
    items = menu.get("items") or []
    if len(items) == count and items[index].get("rect"):
        return h.center(items[index]["rect"])
    left, top, right, bottom = menu["rect"]
    step = (bottom - top - 4) / count
    return (left + right) // 2, int(top + 2 + step * index + step / 2)


def slot_menu_command(slot, command, buttons=None):
    """Right-clicks a slot button with the real mouse and clicks a command of the menu that pops up."""
    button = (buttons or h.controls())[f"按钮{slot}"]
    h.click(*h.center(button["rect"]), button=3)
    menu = h.poll(h.menus, 10, 0.1, "the slot menu")[0]
    h.click(*menu_item_point(menu, SLOT_MENU.index(command), len(SLOT_MENU)))
    h.poll(lambda: not h.menus(), 10, 0.1, "the slot menu to close")


def page1_buttons():
    """The main window's controls once the twenty sound buttons of the first page are all shown."""
    names = [f"按钮{n}" for n in range(1, 21)]
    return h.poll(lambda: (lambda c: c if all(n in c and c[n]["visible"] for n in names) else None)(
        h.controls()), 15, 0.3, "the page 1 slot buttons")


def import_for_slot(case, slot, source):
    """Slot menu → 自定义音效 → the file's Windows path typed into the dialog's file name box → Return; gives the
    naming window that follows."""
    slot_menu_command(slot, "自定义音效")
    dialog = h.poll(lambda: next((w for w in h.windows(cls="#32770") if w["visible"]), None), 20, 0.2,
                    "the open-file dialog")
    edits = [c for c in h.probe("controls", hex(dialog["hwnd"])) if c["class"] == "Edit" and c["visible"]]
    case.assertTrue(edits, "the open-file dialog has no file name box")
    h.click_rect(edits[-1]["rect"])
    type_keys(h.windows_path(source))
    h.key("Return")
    h.poll(lambda: not [w for w in h.windows(cls="#32770") if w["visible"] and w["hwnd"] == dialog["hwnd"]],
           10, 0.2, "the open-file dialog to close")
    return h.wait_window(NAMING_CAPTION, True, 10)


def tab_header_point(tab_rect, page):
    """Centre of the header of a 1-based page of a tab control whose headers are the one-digit titles
    "1" to "4" (each header about 54 px wide, starting at the control's left edge)."""
    left, top = tab_rect[0], tab_rect[1]
    return left + 28 + 54 * (page - 1), top + 10


def show_page(page, tab="选择夹1"):
    """Switches the main tab control to a 1-based page with a real click on its header."""
    h.focus(h.find_window(MAIN_CAPTION, True))
    rect = h.control(tab)["rect"]
    h.click(*tab_header_point(rect, page))
    h.poll(lambda: control_state(tab, MAIN_CAPTION, "cursel") == page - 1, 5, 0.1, f"page {page} of {tab}")


def choose_combo_item(caption, name, index):
    """Opens a drop-down list with a real click and clicks its item `index`."""
    box = h.control(name, caption)
    h.click_rect(box["rect"])
    lists = h.poll(lambda: [w for w in h.windows(cls="ComboLBox") if w["visible"]], 10, 0.1, "the drop-down list")
    left, top, right, bottom = lists[0]["rect"]
    height = box.get("itemheight") or 16
    y = top + 1 + height * index + height // 2
    if y >= bottom:
        raise AssertionError("the item is outside the visible part of the list")
    h.click((left + right) // 2, y)
    h.poll(lambda: control_state(name, caption, "cursel") == index, 5, 0.1, f"item {index} chosen in {name}")


# ---------------------------------------------------------------- typing

def type_keys(text, delay_ms=None):
    """Real key presses for `text`. xdotool types a character outside the keyboard map by binding a spare key
    code to it for the moment; Wine reads the new binding only when it has seen the map change, so such
    characters need time between them."""
    if delay_ms is None:
        delay_ms = 150 if any(ord(c) > 0x7E for c in text) else 30
    h.xdotool("type", "--delay", delay_ms, text)


def clear_focused_edit():
    h.xdotool("key", "--delay", 30, "ctrl+a", "BackSpace")


def type_into(read_text, text, clear=True):
    """Types `text` with real keys into the control that has the keyboard focus and checks it arrived, reading
    it back with `read_text()`; retries slower, clearing first (with `clear`, the first try clears too).
    Returns True once the keys got it there; raises AssertionError when they never did (the text is never set
    some other way: what is checked is that a user can type it)."""
    for attempt, delay in enumerate((None, 300, 600)):
        if clear or attempt:
            clear_focused_edit()
        type_keys(text, delay)
        try:
            h.poll(lambda: read_text() == text, 3 + 2 * attempt, 0.1, "the typed text")
            return True
        except AssertionError:
            continue
    raise AssertionError(f"real keys did not type {text!r} (the control shows {read_text()!r})")


def key_at(*keys):
    """Presses keys (xdotool names) once each; returns the moment they were sent (monotonic seconds)."""
    before = time.monotonic()
    h.xdotool("key", *keys)
    return (before + time.monotonic()) / 2


# ---------------------------------------------------------------- message boxes

def wait_msgbox(text, timeout=10):
    """The visible message box that shows `text`."""
    def find():
        return [b for b in h.msgboxes() if text in b["texts"]]
    return h.poll(find, timeout, 0.1, f"a message box saying {text!r}")[0]


def wait_any_msgbox(timeout=10):
    return h.poll(h.msgboxes, timeout, 0.1, "a message box")[0]


def dismiss_msgbox(box):
    """Clicks the box's only button and waits for the box to go."""
    h.click_rect(box["buttons"][0]["rect"])
    h.poll(lambda: not [b for b in h.msgboxes() if b["hwnd"] == box["hwnd"]], 10, 0.1, "the message box to close")


# ---------------------------------------------------------------- other programs

def start_notepad(case):
    """A second Wine program of the same prefix, given the X keyboard focus: global hotkeys fire under Wine only
    while X delivers the keys to some window of the prefix, and this one is not the program's."""
    before = {w["hwnd"] for w in h.windows()}
    p = h.Process([os.environ["WINE"], "notepad"], pid_file=os.path.join(case.work, "notepad.pid"),
                  log=os.path.join(case.work, "notepad.log"), cwd=case.work)
    case.addCleanup(p.stop)
    window = h.poll(lambda: next((w for w in h.windows() if w["visible"] and w["hwnd"] not in before
                                  and w["class"] == "Notepad"), None), 30, 0.2, "notepad")
    return p, window


def wait_hotkeys_registered(timeout=20):
    """Waits until the program's hidden hotkey window, which holds the global hotkeys, has been made and has
    registered the saved ones. The program loads it once its main window has painted, some way after the window
    shows (on a busy machine a second or more), and a key pressed before that is no hotkey yet. The window can
    be found while it is still being made; a message sent to it is answered only once its thread is done
    making it, its hotkeys registered."""
    h.wait_window(HOTKEY_CAPTION, False, timeout)
    h.send(HOTKEY_CAPTION, "", WM_NULL)


def focus_window(window):
    """X focus on a top-level window; when Wine does not take it as the foreground window, a click into it."""
    def in_front():
        found = next((w for w in h.windows() if w["hwnd"] == window["hwnd"]), None)
        return found and found["foreground"]
    h.focus(window)
    try:
        h.poll(in_front, 3, 0.1)
    except AssertionError:
        h.click_rect(window["rect"])
        h.poll(in_front, 10, 0.1, f"{window['caption']!r} in front")


class StandInBrowser:
    """Replaces the web browser that Wine's URL handler (winebrowser, behind the https and http classes)
    starts with a script that writes the address it gets into a file. Restores the setting on stop()."""

    KEY = r"HKCU\Software\Wine\WineBrowser"

    def __init__(self, folder):
        self.script = os.path.join(folder, "stand-in-browser.sh")
        self.out = os.path.join(folder, "url.txt")
        with open(self.script, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" > '{self.out}.tmp' && mv '{self.out}.tmp' '{self.out}'\n")
        os.chmod(self.script, 0o755)
        self.previous = self._query()
        self._reg("add", self.KEY, "/v", "Browsers", "/t", "REG_SZ", "/d", self.script, "/f")

    def _reg(self, *args):
        return subprocess.run([os.environ["WINE"], "reg", *args], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60)

    def _query(self):
        out = self._reg("query", self.KEY, "/v", "Browsers")
        if out.returncode != 0:
            return None
        for line in out.stdout.decode("gbk", "replace").splitlines():
            parts = line.split("REG_SZ")
            if len(parts) == 2 and "Browsers" in parts[0]:
                return parts[1].strip()
        return None

    def url(self, timeout=20):
        """The address the last opened page was given."""
        h.poll(lambda: os.path.exists(self.out), timeout, 0.1, "the stand-in browser to be started")
        with open(self.out, "rb") as f:
            return f.read().decode("utf-8").rstrip("\n")

    def stop(self):
        if self.previous is None:
            self._reg("delete", self.KEY, "/v", "Browsers", "/f")
        else:
            self._reg("add", self.KEY, "/v", "Browsers", "/t", "REG_SZ", "/d", self.previous, "/f")


# ---------------------------------------------------------------- files

def tree_snapshot(folder, skip=(".log", ".pid", ".raw")):
    """{relative path: content digest} of every file below folder (folders end in "/"), leaving out the
    harness's own logs, pid files and recordings."""
    result = {}
    for root, dirs, files in os.walk(folder):
        rel = os.path.relpath(root, folder)
        for d in dirs:
            result[os.path.normpath(os.path.join(rel, d)) + "/"] = ""
        for name in files:
            if name.endswith(skip):
                continue
            with open(os.path.join(root, name), "rb") as f:
                result[os.path.normpath(os.path.join(rel, name))] = hashlib.sha1(f.read()).hexdigest()
    return result


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def ini_lines(path):
    """The raw GBK lines of a settings file, without their line ends."""
    if not os.path.exists(path):
        return []
    return read_bytes(path).replace(b"\r\n", b"\n").split(b"\n")
