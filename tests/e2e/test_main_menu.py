"""The main menu "菜单按钮" of the real program, opened by the main-menu caption button with the real mouse:
its items in order, the start-with-Windows window writing the user's "Run" key and "xzk.ini" and telling the
truth (and taking an earlier version's machine-wide entry for on, and away when turned off),
the update notice, and "最小化到托盘" sliding the window away into the tray."""

import os
import subprocess
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

MENU_ITEMS = ["设置开机启动", "升级程序版本", "清理系统垃圾", "最小化到托盘", "退出软件程序"]
STARTUP_CAPTION = "开机启动项设置"
BM_GETCHECK = 0x00F0
RUN_PATH = r"software\microsoft\windows\CurrentVersion\Run"
USER_RUN_KEY, MACHINE_RUN_KEY = "HKCU\\" + RUN_PATH, "HKLM\\" + RUN_PATH


def checked():
    return h.send(STARTUP_CAPTION, "选择框1", BM_GETCHECK)["result"]


def tooltip_text():
    rows = h.probe("tooltips")
    return rows[0]["text"] if rows else None


def find_caption_button(tip):
    """Screen point of the caption button whose tooltip is `tip`, found by moving the real mouse along the
    caption band from the right: the strip's layout is the frame's, this test only needs the button."""
    left, top, right, _ = h.find_window(MAIN_CAPTION, True)["rect"]
    y = top + 10
    for x_ in range(right - 20, right - 260, -9):
        h.move(x_, y)
        try:
            h.poll(lambda: tooltip_text() == tip, 1.5, 0.1, f"the tooltip {tip!r}")
            return x_, y
        except AssertionError:
            continue
    raise AssertionError(f"no caption button with the tooltip {tip!r}")


def item_rect(menu, texts, text):
    index = texts.index(text)
    items = menu.get("items") or []
    if len(items) == len(texts) and items[index].get("rect"):
        return items[index]["rect"]
    left, top, right, bottom = menu["rect"]
    step = (bottom - top) / len(texts)
    return [left + 4, int(top + step * index + 3), right - 4, int(top + step * (index + 1) - 3)]


class MainMenuTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.program = self.start(fade=True)
        self.menu_button = find_caption_button("主菜单")

    def open_menu(self):
        # A click that lands while the window is still taking the foreground back (after the batch file's
        # console, say) can be spent on that; the button is clicked again only while no menu is open.
        menu = None
        for _ in range(3):
            if not h.menus():
                h.click(*self.menu_button)
            try:
                menu = h.poll(h.menus, 5, 0.2, "the main menu")[0]
                break
            except AssertionError:
                continue
        self.assertIsNotNone(menu, "the main menu did not open after three clicks")
        # The probe reads the items inside the program, which owns the menu.
        self.assertEqual([i.get("text") for i in menu.get("items") or []], MENU_ITEMS)
        self.assertTrue(all(i.get("rect") for i in menu["items"]), f"items without a place: {menu['items']}")
        return menu

    def choose(self, text):
        h.click_rect(item_rect(self.open_menu(), MENU_ITEMS, text))
        h.poll(lambda: not h.menus(), 10, 0.2, "the menu to close")

    def reg(self, *args):
        return subprocess.run([os.environ["WINE"], "reg", *args], capture_output=True, encoding="gbk", text=True,
                              errors="replace", stdin=subprocess.DEVNULL)

    def run_value(self, key=USER_RUN_KEY):
        out = self.reg("query", key, "/v", "lxyt")
        line = next((l for l in out.stdout.splitlines() if "lxyt" in l), None)
        return line.split("REG_SZ", 1)[1].strip() if line and "REG_SZ" in line else None

    def startup_window(self):
        return h.poll(lambda: h.find_window(STARTUP_CAPTION, True), 10, 0.2, "the start-with-Windows window")

    def test_start_with_windows_writes_the_entry_and_remembers_the_choice(self):
        self.addCleanup(self.reg, "delete", USER_RUN_KEY, "/v", "lxyt", "/f")
        self.choose("设置开机启动")
        window = self.startup_window()
        self.assertEqual(window["rect"][2] - window["rect"][0], 182)
        self.assertEqual(window["rect"][3] - window["rect"][1], 83)
        self.assertEqual(checked(), 0, "a missing xzk.ini reads as off")
        h.click_rect(h.control("选择框1", STARTUP_CAPTION)["rect"])
        h.poll(lambda: checked() == 1, 5, 0.1, "the box to be checked")
        h.click_rect(h.control("按钮1", STARTUP_CAPTION)["rect"])
        box = x.wait_msgbox("已选中开机启动，下次开机将启动此程序！")
        self.assertEqual(box["caption"], "开机启动已开启")
        # Written before the message was shown, in quotes, naming the program folder's fixed file name, under
        # the user's key only: a machine-wide entry would start the program at every user's log-on.
        program = h.windows_path(os.path.join(self.folder, h.EXE_NAME))
        self.assertEqual(self.run_value(), f'"{program}"')
        self.assertIsNone(self.run_value(MACHINE_RUN_KEY), "written under the machine's key")
        self.assertEqual(h.ini_value(self.data("xzk.ini"), "选择框配置", "选择框1选择"), "真")
        x.dismiss_msgbox(box)
        h.poll(lambda: not h.find_window(STARTUP_CAPTION), 10, 0.2, "the window to go")

        # Opened again: the box is checked; unchecked and confirmed, the entry goes.
        self.choose("设置开机启动")
        self.startup_window()
        self.assertEqual(checked(), 1)
        h.click_rect(h.control("选择框1", STARTUP_CAPTION)["rect"])
        h.poll(lambda: checked() == 0, 5, 0.1, "the box to be cleared")
        h.click_rect(h.control("按钮1", STARTUP_CAPTION)["rect"])
        box = x.wait_msgbox("已取消开机启动，下次开机将不在启动此程序！")
        self.assertEqual(box["caption"], "开机启动已取消")
        self.assertIsNone(self.run_value())
        self.assertEqual(h.ini_value(self.data("xzk.ini"), "选择框配置", "选择框1选择"), "假")
        x.dismiss_msgbox(box)

    def test_esc_closes_the_start_with_windows_window_storing_nothing(self):
        self.choose("设置开机启动")
        self.startup_window()
        h.click_rect(h.control("选择框1", STARTUP_CAPTION)["rect"])
        h.poll(lambda: checked() == 1, 5, 0.1, "the box to be checked")
        h.key("Escape")
        h.poll(lambda: not h.find_window(STARTUP_CAPTION), 10, 0.2, "the window to go")
        self.assertFalse(h.msgboxes(), "Esc confirmed the choice")
        self.assertFalse(os.path.exists(self.data("xzk.ini")), "Esc stored the choice")
        self.assertIsNone(self.run_value(), "Esc wrote the registry entry")
        # The main window works again: the window's modal loop ended with it.
        self.choose("设置开机启动")
        self.startup_window()
        self.assertEqual(checked(), 0)

    def test_an_earlier_machine_wide_entry_counts_as_on_and_goes_when_turned_off(self):
        program = h.windows_path(os.path.join(self.folder, h.EXE_NAME))
        self.addCleanup(self.reg, "delete", MACHINE_RUN_KEY, "/v", "lxyt", "/f")
        self.addCleanup(self.reg, "delete", USER_RUN_KEY, "/v", "lxyt", "/f")
        self.reg("add", MACHINE_RUN_KEY, "/v", "lxyt", "/d", program, "/f")
        self.assertEqual(self.run_value(MACHINE_RUN_KEY), program, "the earlier version's entry was not set up")
        self.choose("设置开机启动")
        self.startup_window()
        self.assertEqual(checked(), 1, "an entry that starts the program is on, with no xzk.ini")
        h.click_rect(h.control("选择框1", STARTUP_CAPTION)["rect"])
        h.poll(lambda: checked() == 0, 5, 0.1, "the box to be cleared")
        h.click_rect(h.control("按钮1", STARTUP_CAPTION)["rect"])
        box = x.wait_msgbox("已取消开机启动，下次开机将不在启动此程序！")
        self.assertEqual(box["caption"], "开机启动已取消")
        self.assertIsNone(self.run_value(MACHINE_RUN_KEY), "the machine-wide entry stayed")
        self.assertIsNone(self.run_value())
        self.assertEqual(h.ini_value(self.data("xzk.ini"), "选择框配置", "选择框1选择"), "假")
        x.dismiss_msgbox(box)

    def test_update_notice_and_slide_to_the_tray(self):
        self.choose("升级程序版本")
        box = x.wait_msgbox("当前版本 2026年 v 2.0.0.1")
        self.assertEqual(box["caption"], "暂无更新，敬请期待！")
        x.dismiss_msgbox(box)
        # "清理系统垃圾" is test_temp_cleanup's, on a drive of its own.
        self.choose("最小化到托盘")
        gone = h.poll(lambda: (lambda w: w if w and not w["visible"] else None)(h.find_window(MAIN_CAPTION)), 10,
                      0.1, "the window to hide")
        self.assertEqual(gone["rect"][:2], [400 + 255, 220 + 255], "slid away down and right")
        self.assertTrue(self.program.alive())


    def test_exit_item_fades_the_window_out_and_ends_the_program(self):
        window = h.find_window(MAIN_CAPTION, True)
        # Sampled from before the click until the window is destroyed.
        watch = h.watch(hex(window["hwnd"]), 30000, 20).started()
        self.choose("退出软件程序")
        fade = watch.result()
        self.assertTrue(self.program.wait(15), "the program did not end after 退出软件程序")
        alphas = [s["alpha"] for s in fade if s.get("exists") and s.get("alpha") is not None]
        self.assertEqual(alphas, sorted(alphas, reverse=True), f"opacity rose during the fade-out: {alphas}")
        self.assertGreaterEqual(len({a for a in alphas if 0 < a < 230}), 3,
                                f"the window did not fade out gradually: {alphas}")
        # The sampling ends with the window: gone, or (when the program's end cut the sampler short) faded
        # out and hidden.
        last = fade[-1]
        self.assertTrue(not last["exists"] or (not last["visible"] and last.get("alpha") == 0),
                        f"the fade did not reach its end: {fade[-3:]}")


class LinksTest(h.ProgramTestCase):
    """The contact buttons and the tray's shop item hand their address to the system's handler for its scheme.
    The test registers a handler of its own (a batch file that writes what it was given) in the prefix's
    classes, so the address is read back from a file instead of a browser; the prefix's own handlers are put
    back afterwards."""

    SCHEMES = ("https", "tencent")

    def setUp(self):
        super().setUp()
        self.received = os.path.join(self.work, "received.txt")
        handler = os.path.join(self.work, "handler.bat")
        with open(handler, "wb") as f:
            # %1 keeps its quotes, so an "&" in the address stays text.
            f.write(b'@echo off\r\necho %1>> "' + h.windows_path(self.received).encode("gbk") + b'"\r\n')
        self.saved = {scheme: self.command_of(scheme) for scheme in self.SCHEMES}
        for scheme in self.SCHEMES:
            self.addCleanup(self.put_back, scheme)
            self.reg("add", rf"HKCR\{scheme}", "/v", "URL Protocol", "/d", "", "/f")
            self.reg("add", rf"HKCR\{scheme}\shell\open\command", "/ve", "/d", f'"{h.windows_path(handler)}" "%1"',
                     "/f")
        self.start(fade=True)

    def reg(self, *args):
        return subprocess.run([os.environ["WINE"], "reg", *args], capture_output=True, encoding="gbk",
                              errors="replace", stdin=subprocess.DEVNULL).stdout

    def command_of(self, scheme):
        out = self.reg("query", rf"HKCR\{scheme}\shell\open\command", "/ve")
        line = next((l for l in out.splitlines() if "REG_SZ" in l), None)
        return line.split("REG_SZ", 1)[1].strip() if line else None

    def put_back(self, scheme):
        if self.saved[scheme] is None:
            self.reg("delete", rf"HKCR\{scheme}", "/f")
        else:
            self.reg("add", rf"HKCR\{scheme}\shell\open\command", "/ve", "/d", self.saved[scheme], "/f")

    def lines(self):
        try:
            with open(self.received, encoding="gbk", errors="replace") as f:
                return [l.strip().strip('"') for l in f if l.strip()]
        except FileNotFoundError:
            return []

    def test_contact_buttons_and_the_tray_item_open_their_addresses(self):
        steps = [("淘宝", "https://"), ("旺旺", "https://"), ("QQ", "tencent://")]
        for n, (button, scheme) in enumerate(steps, 1):
            h.click_rect(h.control(button)["rect"])
            got = h.poll(lambda: self.lines() if len(self.lines()) >= n else None, 20, 0.2, f"the address of {button}")
            self.assertTrue(got[n - 1].startswith(scheme), f"{button} opened {got[n - 1]!r}")
        shop = self.lines()[0]
        self.assertEqual(self.lines()[1], shop, "音频商城 and 旺旺沟通 open the same shop page")
        h.click_tray(button=3)
        menu = h.poll(h.menus, 10, 0.2, "the tray menu")[0]
        h.click_rect(item_rect(menu, h.TRAY_MENU_ITEMS, "音视频设备网"))
        got = h.poll(lambda: self.lines() if len(self.lines()) >= 4 else None, 20, 0.2, "the tray item's address")
        self.assertEqual(got[3], shop)


if __name__ == "__main__":
    unittest.main()
