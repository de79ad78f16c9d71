"""Start-up and shutdown of the real program: the main window, slot path re-basing, the single-instance
refusal, hiding on close, the tray exit with its fade-out, and starts with a missing or read-only data folder."""

import os
import shutil
import subprocess
import time
import unittest

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

WM_COMMAND = 0x0111
EXIT_COMMAND = 40005  # "完全退出程序"

# Old "路径.ini" values and the file name each must keep ("" = the slot has no file).
OLD_PATHS = {
    "1": ("D:\\旧电脑\\音效\\掌声.mp3", "掌声.mp3"),      # another folder, another drive
    "2": ("鼓声.mp3", "鼓声.mp3"),                        # a bare name
    "3": ("C:\\音效库\\", ""),                             # a folder with its trailing backslash
    "7": ("E:\\moved\\sub dir\\笑声 1.wav", "笑声 1.wav"),  # blanks in folder and name
    "60": ("Z:\\a\\b\\c\\最后.mp3", "最后.mp3"),
}


class StartupTest(h.ProgramTestCase):

    def seed_old_paths(self, folder=None):
        h.write_ini(self.data("路径.ini", folder), {"配置": {k: v for k, (v, _) in OLD_PATHS.items()}})

    def assert_slot_paths(self, folder):
        """Keys 1 to 60 of section 配置, each the current program folder + \\mp3\\ + the old file name."""
        sound_dir = self.program_dir(folder) + "\\mp3\\"
        expected = {str(n): sound_dir + OLD_PATHS.get(str(n), ("", ""))[1] for n in range(1, 61)}
        # The paths are rebased on a worker beside the window's first paint: on a busy machine the file may
        # still be partly old when the window shows.
        try:
            h.poll(lambda: h.read_ini(self.data("路径.ini", folder)).get("配置") == expected, 15, 0.2,
                   "the slot paths to be rebased")
        except AssertionError:
            pass  # what is wrong is told below, key by key
        ini = h.read_ini(self.data("路径.ini", folder))  # decodes as GBK, so a wrong encoding fails here
        self.assertIn("配置", ini)
        keys = ini["配置"]
        self.assertEqual(sorted(keys, key=int), [str(n) for n in range(1, 61)])
        for n in range(1, 61):
            with self.subTest(slot=n):
                self.assertEqual(keys[str(n)], sound_dir + OLD_PATHS.get(str(n), ("", ""))[1])

    def test_first_start_shows_main_window_and_rebases_slot_paths(self):
        folder = self.new_folder("测试 目录/澜汐 音效台")  # GBK path with blanks
        self.seed_old_paths(folder)
        program = self.start(folder, wait=False)
        # The fade-in starts as the window is created, before it is shown: follow it from then on.
        created = h.wait_program_window(program, MAIN_CAPTION, visible=None)
        fade = h.watch(hex(created["hwnd"]), 6000, 20)
        self.wait_main(program)
        samples = [s for s in fade.result() if s.get("exists") and s.get("alpha") is not None]
        window = h.find_window(MAIN_CAPTION, True)
        self.assertEqual(window["rect"], [50, 50, 644, 410])
        self.assertEqual(window["client"][2:], [594, 360])
        self.assertTrue(window["layered"], "the main window fades in through a layered window")
        # The fade-in only ever rises, passes through many steps and ends fully opaque.
        alphas = [s["alpha"] for s in samples]
        self.assertTrue(alphas, "no opacity could be read")
        # A freshly created, still hidden window may read opaque until the fade sets it transparent.
        start = next((i for i, s in enumerate(samples) if s["alpha"] < 255 or s["visible"]), len(samples))
        alphas = alphas[start:]
        self.assertEqual(alphas, sorted(alphas), f"opacity went down during the fade-in: {alphas}")
        self.assertGreaterEqual(len({a for a in alphas if 0 < a < 255}), 5, f"no gradual fade-in: {alphas}")
        self.assertEqual(h.find_window(MAIN_CAPTION, True)["alpha"], 255)
        rising = [s["t"] for s in samples if 0 < s["alpha"] < 255]
        print(f"\nfade-in: seen rising for {rising[-1] - rising[0]} ms")
        # Fully opaque now: the skin, the tab bar and the buttons are on screen, not a blank face.
        shot = h.screenshot(window["rect"])
        self.assertGreater(float(shot.std()), 8.0, "the main window looks blank")
        self.assert_slot_paths(folder)
        self.assertTrue(program.alive())

    def test_second_start_refuses_and_ends_while_first_runs(self):
        first = self.start()
        first_window = h.find_window(MAIN_CAPTION, True)
        for dismiss in ("click OK", "Return"):
            with self.subTest(dismiss=dismiss):
                second = self.start(wait=False)
                box = h.poll(lambda: [b for b in h.msgboxes() if b["caption"] == "提示："], 40, 0.25,
                             "the message box of the second copy")[0]
                self.assertIn("程序已经在运行!", box["texts"])
                self.assertEqual(len(box["buttons"]), 1, box["buttons"])
                self.assertTrue(second.alive(), "the second copy must wait for the box to be closed")
                if dismiss == "click OK":
                    h.click_rect(box["buttons"][0]["rect"])
                else:
                    h.focus(box)
                    h.key("Return")
                self.assertTrue(second.wait(15), "the second copy did not end after its message box closed")
                self.assertTrue(first.alive())
                now = h.find_window(MAIN_CAPTION, True)
                self.assertIsNotNone(now, "the first copy's window went away")
                self.assertEqual(now["hwnd"], first_window["hwnd"])
                self.assertFalse([b for b in h.msgboxes() if b["caption"] == "提示："])
                self.stop_programs(second)  # gone from Wine's process list before the next copy counts

    def test_two_starts_close_together_leave_exactly_one_running(self):
        # The start-with-Windows entry and a double-click at log-on: half a second apart, and at once.
        for gap in (0.5, 0.0):
            with self.subTest(gap=gap):
                first = self._launch(self.folder)
                if gap:
                    time.sleep(gap)  # the distance between the two starts is the case itself
                second = self._launch(self.folder)
                pair = (first, second)
                going_on, window = h.poll(lambda: shown_main_window(pair), 60, 0.25, "one copy's main window")
                refused = second if going_on is first else first
                if gap:
                    self.assertIs(going_on, first, "the copy started first must be the one that goes on")
                box = h.poll(lambda: [b for b in h.msgboxes() if b["caption"] == "提示："], 40, 0.25,
                             "the refused copy's message box")
                self.assertEqual(len(box), 1, f"one message, from one copy: {box}")
                self.assertIn("程序已经在运行!", box[0]["texts"])
                self.assertNotEqual(box[0]["pid"], window["pid"], "the copy that goes on showed the message")
                self.assertTrue(refused.alive(), "the refused copy must wait for its box to be closed")
                h.click_rect(box[0]["buttons"][0]["rect"])
                self.assertTrue(refused.wait(15), "the refused copy did not end after its message box closed")
                h.holds(lambda: going_on.alive() and shown_main_window([going_on]) and
                        not [b for b in h.msgboxes() if b["caption"] == "提示："] and
                        len([w for w in h.windows(MAIN_CAPTION) if w["visible"]]) == 1, 1.5, 0.25,
                        "one copy running, its window shown, no second message")
                self.stop_programs(*pair)

    def test_a_killed_copy_does_not_block_the_next_start(self):
        # Killed outright, as by the task manager or a crash: nothing of it is left to clean up.
        self.stop_programs(self.start())
        after = self.start()
        h.holds(lambda: after.alive() and not [b for b in h.msgboxes() if b["caption"] == "提示："], 1.5, 0.25,
                "the next start running with no message")

    def test_copy_under_another_name_is_not_refused(self):
        self.start()
        other = os.path.join(self.folder, "澜汐音效台副本.exe")
        shutil.copy(os.path.join(self.folder, h.EXE_NAME), other)
        second = h.Process([os.environ["WINE"], other], pid_file=os.path.join(self.work, "copy.pid"),
                           log=os.path.join(self.work, "copy.log"), cwd=self.work)
        self.programs.append(second)
        h.wait_program_window(second, MAIN_CAPTION, visible=True)
        self.assertNotEqual(second.win_pid, self.programs[0].win_pid)
        self.assertEqual(len([w for w in h.windows(MAIN_CAPTION) if w["visible"]]), 2, "two main windows")
        self.assertFalse([b for b in h.msgboxes() if b["caption"] == "提示："])
        self.assertTrue(second.alive())

    def test_close_request_hides_to_tray_and_keeps_running(self):
        program = self.start(fade=True)
        for how in ("WM_CLOSE", "Alt+F4"):
            with self.subTest(close=how):
                window = h.find_window(MAIN_CAPTION, True)
                self.assertIsNotNone(window, "the window should be shown before closing it")
                if how == "WM_CLOSE":
                    h.post(MAIN_CAPTION, "", h.WM_CLOSE)
                else:
                    self.focus_main()
                    h.key("alt+F4")
                h.poll(lambda: h.find_window(MAIN_CAPTION, False), 10, 0.2, "the window to hide")
                # A left click on the tray icon shows the same window again, centred on the 1280 x 800 screen:
                # so the close request neither ended the program nor destroyed the window.
                h.click_tray()
                shown = h.poll(lambda: (lambda w: w if w and w["rect"] == [343, 220, 937, 580] else None)(
                    h.find_window(MAIN_CAPTION, True)), 10, 0.2, "the window shown centred")
                self.assertEqual(shown["hwnd"], window["hwnd"])
                self.assertTrue(program.alive(), "a close request must not end the program")
                self.assertEqual(len(h.windows(MAIN_CAPTION, pid=program.win_pid)), 1)

    def focus_main(self):
        """X focus on the main window; without a window manager a click on a neutral spot makes sure."""
        window = h.find_window(MAIN_CAPTION, True)
        h.focus(window)
        if not h.find_window(MAIN_CAPTION, True)["foreground"]:
            label = h.control("透明标签1")
            h.click_rect(label["rect"])
        h.poll(lambda: h.find_window(MAIN_CAPTION, True)["foreground"], 5, 0.2, "the main window in front")

    def test_tray_exit_fades_out_and_ends(self):
        program = self.start(fade=True)
        window = h.find_window(MAIN_CAPTION, True)
        menu = open_tray_menu()
        self.assertEqual(menu["pid"], program.win_pid)
        item = tray_item_rect(menu, "完全退出程序")
        self.assertTrue(program.alive())
        clicked = h.click_rect(item)
        fade = h.watch(hex(window["hwnd"]), 20000, 20).result()
        self.assertTrue(program.wait(15), "the program did not end after 完全退出程序")
        alphas = [s["alpha"] for s in fade if s.get("exists") and s.get("alpha") is not None]
        self.assertTrue(alphas, f"no opacity samples during the fade-out: {fade[:3]}")
        self.assertEqual(alphas, sorted(alphas, reverse=True), f"opacity rose during the fade-out: {alphas}")
        between = sorted({a for a in alphas if 0 < a < 230})
        self.assertGreaterEqual(len(between), 5, f"the window did not fade gradually: {alphas}")
        gone = next((s["t"] for s in fade if not s["exists"]), None)
        fading = [s["t"] for s in fade if s.get("alpha") is not None and s["alpha"] < 250]
        self.assertIsNotNone(gone, "the window outlived the sampler")
        print(f"\nfade-out: {len(alphas)} samples; opacity below 250 for {gone - fading[0]} ms until the window "
              f"was destroyed; program ended {(time.monotonic() - clicked):.2f} s after the click")

    def test_a_second_exit_command_during_the_fade_is_ignored(self):
        program = self.start(fade=True)
        window = h.find_window(MAIN_CAPTION, True)
        fade = h.watch(hex(window["hwnd"]), 20000, 20)
        h.post(MAIN_CAPTION, "", WM_COMMAND, EXIT_COMMAND)
        h.poll(lambda: (lambda w: w is None or (w["alpha"] or 255) < 240)(h.find_window(MAIN_CAPTION)), 10, 0.05,
               "the fade-out to begin")
        h.post(MAIN_CAPTION, "", WM_COMMAND, EXIT_COMMAND)
        self.assertTrue(program.wait(15), "the program did not end after two exit commands")
        self.assertEqual(program.popen.returncode, 0)
        alphas = [s["alpha"] for s in fade.result() if s.get("exists") and s.get("alpha") is not None]
        self.assertEqual(alphas, sorted(alphas, reverse=True), f"a second fade began: {alphas}")

    def test_tray_events_and_menu_show_and_hide_the_window(self):
        program = self.start(fade=True)
        home = [50, 50, 644, 410]
        centred = [343, 220, 937, 580]
        slid_away = [400 + 255, 220 + 255, 400 + 255 + 594, 220 + 255 + 360]
        # (what, action, visible and place afterwards, whether the action changes nothing at all)
        steps = [
            ("显示程序窗口 on a shown window: stays put", lambda: tray_command("显示程序窗口"), True, home, True),
            ("隐藏程序窗口: slides away and hides", lambda: tray_command("隐藏程序窗口"), False, slid_away, False),
            ("显示程序窗口: shown centred", lambda: tray_command("显示程序窗口"), True, centred, False),
            ("left click: hides", lambda: h.click_tray(), False, centred, False),
            ("left click: shows centred", lambda: h.click_tray(), True, centred, False),
            ("隐藏程序窗口 again", lambda: tray_command("隐藏程序窗口"), False, slid_away, False),
            # Two left-button releases: it shows (centred) and hides again; the double click itself does nothing.
            ("double click: toggles twice", lambda: h.click_tray(double=True), False, centred, False),
        ]
        for what, act, visible, rect, unchanged in steps:
            with self.subTest(what):
                act()
                state = lambda: (lambda w: w and w["visible"] == visible and w["rect"] == rect)(
                    h.find_window(MAIN_CAPTION))
                h.poll(state, 15, 0.2, what)
                if unchanged:
                    h.holds(state, 1.0, 0.2, what)
                self.assertTrue(program.alive())

    def test_tray_menu_leaves_a_covered_window_behind_and_works_while_hidden(self):
        program = self.start(fade=True)
        main = h.find_window(MAIN_CAPTION, True)
        _, notepad = x.start_notepad(self)
        # Another program's window over the main window (not over the tray window at the top left).
        h.place(notepad, 30, 48, 640, 400)
        x.focus_window(notepad)

        def covered():
            """Notepad above the main window in the Z order and on top where they overlap, and the main window
            not the foreground window (Windows raises the foreground window to the top; Wine, with no window
            manager, makes it foreground without raising it, so this is checked on its own)."""
            now = {w["hwnd"]: w for w in h.windows()}
            return now[notepad["hwnd"]]["z"] < now[main["hwnd"]]["z"] and not now[main["hwnd"]]["foreground"] \
                and h.window_at(*h.center(main["rect"]))["hwnd"] == notepad["hwnd"]
        h.poll(covered, 10, 0.2, "notepad over the main window")
        menu = open_tray_menu()
        self.assertTrue(covered(), "the tray menu brought the main window forward")
        h.click_rect(tray_item_rect(menu, "显示程序窗口"))
        h.poll(lambda: not h.menus(), 10, 0.2, "the tray menu to close")
        h.holds(lambda: covered() and h.find_window(MAIN_CAPTION, True)["rect"] == main["rect"], 1.5, 0.2,
                "the covered main window staying behind notepad, where it was")

        # Hidden in the tray, the same menu shows it again, centred.
        tray_command("隐藏程序窗口")
        h.poll(lambda: h.find_window(MAIN_CAPTION, False), 15, 0.2, "the main window to hide")
        tray_command("显示程序窗口")
        h.poll(lambda: (lambda w: w and w["rect"] == [343, 220, 937, 580])(h.find_window(MAIN_CAPTION, True)),
               15, 0.2, "the main window shown centred")
        self.assertTrue(program.alive())

    def test_moved_program_folder_keeps_slot_file_names(self):
        self.seed_old_paths()
        self.stop_programs(self.start())
        moved = os.path.join(self.work, "别的 地方", "澜汐音效台")
        os.makedirs(os.path.dirname(moved))
        shutil.move(self.folder, moved)
        self.start(moved)
        self.assert_slot_paths(moved)

    def test_missing_or_read_only_data_folder_starts_with_defaults(self):
        for case in ("missing", "read-only"):
            with self.subTest(data=case):
                folder = self.new_folder(case)
                data = os.path.join(folder, "data")
                before = None
                if case == "missing":
                    shutil.rmtree(data)
                else:
                    self.seed_old_paths(folder)
                    with open(os.path.join(data, "路径.ini"), "rb") as f:
                        before = f.read()
                    if os.geteuid() == 0 and not lock_folder(data):
                        h.cannot_run(self, "cannot make a folder read-only for root here (chattr +i failed)")
                    if os.geteuid() != 0:
                        os.chmod(os.path.join(data, "路径.ini"), 0o444)
                        os.chmod(data, 0o555)
                    self.addCleanup(unlock_folder, data)
                program = self.start(folder)
                # A data folder that cannot take a file is said once, after the window shows, with its cause.
                said = "程序文件夹中没有 data 文件夹" if case == "missing" else "data 文件夹无法写入"
                notice = h.poll(lambda: [b for b in h.msgboxes() if any(said in t for t in b["texts"])], 30, 0.2,
                                "the notice of the data folder")[0]
                x.dismiss_msgbox(notice)
                self.wait_opaque()
                h.holds(lambda: program.alive() and h.find_window(MAIN_CAPTION, True) and not h.msgboxes(), 1.0,
                        0.2, "the notice said once")
                devices = h.control("组合框1")
                self.assertEqual(h.control("滑块条1")["pos"], 100)
                if case == "missing":
                    self.assertFalse(os.path.exists(data), "the program must not create its data folder")
                else:
                    with open(os.path.join(data, "路径.ini"), "rb") as f:
                        self.assertEqual(f.read(), before, "a read-only data folder was written to")
                self.assertTrue(devices["visible"])
                self.stop_programs(program)


def shown_main_window(programs):
    """(program, window) for the first of `programs` whose main window is shown, or None."""
    if not any(p.alive() for p in programs):
        raise AssertionError("every copy ended: none goes on")
    shown = [w for w in h.windows(MAIN_CAPTION) if w["visible"]]
    for program in programs:
        tree = set(h.process_tree(program.pid))
        for w in shown:
            if program.win_pid == w["pid"] or h.unix_pid_of(w.get("xid")) in tree:
                program.win_pid = w["pid"]
                h.use_program(w["pid"])
                return program, w
    return None


def open_tray_menu():
    """Right-clicks the tray icon with the real mouse; returns the menu that pops up."""
    h.click_tray(button=3)
    return h.poll(h.menus, 10, 0.2, "the tray menu")[0]


def tray_command(text):
    """A command of the tray menu, chosen with the real mouse."""
    menu = open_tray_menu()
    h.click_rect(tray_item_rect(menu, text))
    h.poll(lambda: not h.menus(), 10, 0.2, "the tray menu to close")


def tray_item_rect(menu, text):
    """Screen rect of a tray menu item. Menus live in their own process, so when the item rects cannot be
    read from outside, the five items (no separators) share the menu's height equally."""
    index = h.TRAY_MENU_ITEMS.index(text)
    items = menu.get("items") or []
    if len(items) == len(h.TRAY_MENU_ITEMS) and items[index].get("rect"):
        return items[index]["rect"]
    left, top, right, bottom = menu["rect"]
    step = (bottom - top) / len(h.TRAY_MENU_ITEMS)
    return [left + 4, int(top + step * index + 3), right - 4, int(top + step * (index + 1) - 3)]


def lock_folder(path):
    names = [os.path.join(path, n) for n in os.listdir(path)] + [path]
    return subprocess.run(["chattr", "+i", *names], capture_output=True).returncode == 0


def unlock_folder(path):
    if os.path.isdir(path):
        subprocess.run(["chattr", "-R", "-i", path], capture_output=True)
        try:
            os.chmod(path, 0o755)
        except OSError:
            pass


if __name__ == "__main__":
    unittest.main()
