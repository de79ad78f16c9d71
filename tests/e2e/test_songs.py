"""The song page with the real mouse and keyboard: the initial-letter search typed into the search box, adding,
deleting and saving lines (the exact GBK bytes of dat.txt), the web search handed to the default browser, and
a key chart cell typed in and found again after a restart."""

import os
import unittest
import urllib.parse

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

PROMPT = "输入首字母查询"
SONGS = ["青花瓷   C  大调", "稻香     G  大调", "晴天     G  大调", "七里香   C  大调", "夜曲     A  小调",
         "520      D  大调", "后来     F  大调", "月亮代表我的心  C  大调"]
NEW_LINE = "新歌 E 小调"


def gbk_lines(lines):
    return b"".join(line.encode("gbk") + b"\r\n" for line in lines)


class SongPageCase(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        # An empty line in the middle adds no item and is gone after a save.
        with open(self.data("dat.txt"), "wb") as f:
            f.write(gbk_lines(SONGS[:3]) + b"\r\n" + gbk_lines(SONGS[3:]))

    def open_song_page(self):
        h.poll(lambda: x.find_control("选择夹1"), 15, 0.3, "the main tab control")
        x.show_page(4)
        h.poll(lambda: x.control_state("列表框1", MAIN_CAPTION, "visible"), 5, 0.1, "the song list")

    def song_list(self):
        return h.poll(lambda: x.find_control("列表框1"), 5, 0.1, "the song list")

    def search_text(self):
        return x.control_state("编辑框1", MAIN_CAPTION, "text")

    def selected(self):
        return [i for i, on in enumerate(self.song_list()["selected"]) if on]

    def item_point(self, index, box=None):
        """Centre of a visible list item (the list has a 2 px sunken edge)."""
        box = box or self.song_list()
        height = box["itemheight"] or 14
        row = index - box["topindex"]
        y = box["rect"][1] + 2 + height * row + height // 2
        self.assertLess(y, box["rect"][3] - 2, f"item {index} is not in view")
        return (box["rect"][0] + box["rect"][2]) // 2, y

    def click_button(self, name):
        h.click_rect(h.control(name)["rect"])

    def assert_prompt_back(self):
        h.poll(lambda: self.search_text() == PROMPT, 5, 0.1, "the prompt back in the search box")
        self.assertEqual(self.selected(), [], "the prompt selects nothing")


class SongListTest(SongPageCase):

    def test_search_add_delete_save(self):
        self.start()
        self.open_song_page()
        self.assertEqual(self.song_list()["items"], SONGS)
        self.assertEqual(self.search_text(), PROMPT)

        # Clicking into the box empties it; each typed letter searches again.
        h.click_rect(h.control("编辑框1")["rect"])
        h.poll(lambda: self.search_text() == "", 5, 0.1, "the search box to empty on focus")
        for typed, expected in (("qhc", [0]), ("hc", [0]), ("520", [5]), ("qt", [2])):
            with self.subTest(search=typed):
                x.clear_focused_edit()
                h.poll(lambda: self.selected() == [], 5, 0.1, "an empty search to select nothing")
                x.type_keys(typed)
                h.poll(lambda: self.search_text() == typed, 5, 0.1, "the typed search")
                h.poll(lambda: self.selected() == expected, 5, 0.1, f"{typed} to select {expected}")

        # 添加 takes the box's text as a new last line.
        read = self.search_text
        x.type_into(read, NEW_LINE)
        self.click_button("按钮71")
        self.assert_prompt_back()
        lines = SONGS + [NEW_LINE]
        self.assertEqual(self.song_list()["items"], lines)

        # Items 2, 5 and 7: a click and two Ctrl+clicks, then 删除.
        box = self.song_list()
        h.click(*self.item_point(1, box))
        for index in (4, 6):
            h.move(*self.item_point(index, box))
            h.xdotool("keydown", "ctrl", "click", "1", "keyup", "ctrl")
        h.poll(lambda: self.selected() == [1, 4, 6], 5, 0.1, "items 2, 5 and 7 selected")
        self.click_button("按钮72")
        self.assert_prompt_back()
        lines = [line for i, line in enumerate(lines) if i not in (1, 4, 6)]
        self.assertEqual(self.song_list()["items"], lines)

        self.click_button("按钮73")
        box = x.wait_msgbox("保存完毕")
        self.assertEqual(box["caption"], "保存基调")
        self.assertEqual(x.read_bytes(self.data("dat.txt")), gbk_lines(lines))
        x.dismiss_msgbox(box)
        self.assert_prompt_back()

    def test_web_search_of_a_double_clicked_line(self):
        browser = x.StandInBrowser(self.work)
        self.addCleanup(browser.stop)
        self.start()
        self.open_song_page()
        h.move(*self.item_point(0))
        h.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        h.poll(lambda: self.search_text() == SONGS[0], 5, 0.1, "the double-clicked line in the search box")
        self.click_button("按钮74")
        query = urllib.parse.quote((SONGS[0] + "简谱").encode("utf-8"), safe="")
        self.assertEqual(browser.url(), "https://www.baidu.com/s?wd=" + query)
        self.assert_prompt_back()


class ExactBytesTest(SongPageCase):

    # Lines another editor or a damaged file may leave: bytes that are not GBK are kept as they are.
    ODD_LINES = [
        b"\x80 stray byte",
        "青花瓷".encode("gbk") + b"\xff   C  " + "大调".encode("gbk"),
        b"\xef\xbb\xbf" + "稻香 UTF-8".encode("utf-8"),
        b"\xa1\x20half a full-width space",
        b"cut off at the end \xc7",
    ]

    def setUp(self):
        super().setUp()
        # LF and CR LF endings mixed, and an empty line; saving writes CR LF and drops the empty line.
        with open(self.data("dat.txt"), "wb") as f:
            f.write(b"\n".join(self.ODD_LINES[:2]) + b"\n\r\n" + b"\r\n".join(self.ODD_LINES[2:]))

    def test_lines_that_are_not_gbk_are_saved_byte_for_byte(self):
        self.start()
        self.open_song_page()
        h.poll(lambda: len(self.song_list()["items"]) == len(self.ODD_LINES), 10, 0.1, "the odd lines listed")
        self.click_button("按钮73")
        box = x.wait_msgbox("保存完毕")
        self.assertEqual(x.read_bytes(self.data("dat.txt")), b"".join(line + b"\r\n" for line in self.ODD_LINES))
        x.dismiss_msgbox(box)
        self.assert_prompt_back()


class KeyChartCase(SongPageCase):

    TEXT = "夜曲 周"

    def cell_point(self, row, column):
        """Centre of a key chart cell: a 2 px edge, the 35 px pitch column, 80 px columns, 22 px rows."""
        left, top = h.control("高级表格1")["rect"][:2]
        return left + 2 + 35 + 80 * (column - 1) + 40, top + 2 + 22 * row + 11

    def editor_text(self):
        grid = x.find_control("高级表格1")
        if not grid:
            return None
        edits = [c for c in h.probe("controls", h.window_arg(MAIN_CAPTION)) if c.get("parent") == grid["hwnd"] and
                 c.get("class", "").lower() == "edit" and c.get("visible")]
        return edits[0]["text"] if edits else None

    def edit_cell(self, row, column, text=None):
        text = text or self.TEXT
        h.click(*self.cell_point(row, column))
        x.type_into(self.editor_text, text, clear=False)
        h.key("Return")
        h.poll(lambda: self.editor_text() is None, 5, 0.1, "the edit to end")

    def type_into_cell(self, row, column, text=None):
        text = text or self.TEXT
        self.edit_cell(row, column, text)
        encoded = text.encode("gbk")
        h.poll(lambda: os.path.exists(self.data("gjbg.ini")) and
               b"%d:%s\r\n" % (len(encoded), encoded) in x.read_bytes(self.data("gjbg.ini")), 10, 0.1,
               "the edited cell in gjbg.ini")


class KeyChartTest(KeyChartCase):

    def test_typed_cell_is_saved_and_shown_after_restart(self):
        self.start()
        self.open_song_page()
        self.type_into_cell(2, 2)  # C# row, second song column

        self.stop_programs()
        self.start()
        self.open_song_page()
        h.move(*self.cell_point(2, 2))
        h.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        shown = h.poll(self.editor_text, 5, 0.1, "the cell editor after a double click")
        self.assertEqual(shown, self.TEXT)
        h.key("Escape")


class KeyChartBackupTest(KeyChartCase):

    # A chart this program cannot read: an INI file that another tool left under the chart's name.
    DAMAGED = "[基调]\r\nC=青花瓷\r\n".encode("gbk") + b"\xff\x00 end"

    def test_a_chart_that_did_not_load_is_kept_beside_at_the_first_edit(self):
        with open(self.data("gjbg.ini"), "wb") as f:
            f.write(self.DAMAGED)
        with open(self.data("gjbg.ini.bak"), "wb") as f:
            f.write(b"an older backup")
        self.start()
        self.open_song_page()
        self.assertEqual(x.read_bytes(self.data("gjbg.ini")), self.DAMAGED, "loading alone changes nothing")
        self.type_into_cell(2, 2, "Ye Qu")
        self.assertEqual(x.read_bytes(self.data("gjbg.ini.bak")), self.DAMAGED)

    def test_a_chart_that_cannot_be_kept_is_not_overwritten_and_the_failure_is_shown(self):
        # A folder under the chart's name can be neither read, kept nor replaced.
        os.mkdir(self.data("gjbg.ini"))
        self.start()
        self.open_song_page()
        self.edit_cell(2, 2, "C major")
        box = x.wait_msgbox("保存失败：基调表文件无法写入，表格仍在程序中，请检查后再修改。")
        self.assertEqual(box["caption"], "保存基调")
        self.assertTrue(os.path.isdir(self.data("gjbg.ini")))
        self.assertFalse(os.path.exists(self.data("gjbg.ini.bak")))
        x.dismiss_msgbox(box)


class SongFileKeptTest(SongPageCase):
    """A dat.txt that is there but does not load as a song list is told once on the song page, and 保存 never
    replaces it silently: it is kept as dat.txt.bak first, and while it cannot even be read it is not written."""

    UNREADABLE = "歌曲列表文件 dat.txt 无法读取"
    NOT_TEXT = "歌曲列表文件 dat.txt 不是 GBK 文本"
    KEPT_BEFORE = "保存时会先把原来的文件另存为 dat.txt.bak"
    NOT_KEPT = "保存失败：原来的歌曲列表文件 dat.txt 无法读取"

    def wait_notice(self, text):
        box = h.poll(lambda: [b for b in h.msgboxes() if any(text in t for t in b["texts"])], 10, 0.1,
                     f"a message box saying {text!r}")[0]
        self.assertEqual(box["caption"], "提示")
        self.assertTrue(any(self.KEPT_BEFORE in t for t in box["texts"]), box["texts"])
        x.dismiss_msgbox(box)

    def add_line(self, text):
        h.settext(MAIN_CAPTION, "编辑框1", text)
        h.poll(lambda: self.search_text() == text, 5, 0.1, "the line in the search box")
        self.click_button("按钮71")
        self.assert_prompt_back()

    def save_and_expect(self, text):
        self.click_button("按钮73")
        box = h.poll(lambda: [b for b in h.msgboxes() if any(text in t for t in b["texts"])], 10, 0.1,
                     f"a message box saying {text!r}")[0]
        self.assertEqual(box["caption"], "保存基调")
        x.dismiss_msgbox(box)

    def test_a_utf16_song_file_is_told_and_kept_before_the_first_save(self):
        original = "\ufeff".encode("utf-16-le") + "\r\n".join(SONGS).encode("utf-16-le")
        with open(self.data("dat.txt"), "wb") as f:
            f.write(original)
        self.start()
        self.assertEqual(h.msgboxes(), [], "told before the song page is shown")
        self.open_song_page()
        self.wait_notice(self.NOT_TEXT)
        h.holds(lambda: not h.msgboxes(), 1.5, 0.2, "the notice to be said once")
        self.assertEqual(self.song_list()["items"], [], "no junk line from the UTF-16 text")
        self.add_line(NEW_LINE)
        self.save_and_expect("保存完毕")
        self.assertEqual(x.read_bytes(self.data("dat.txt.bak")), original)
        self.assertEqual(x.read_bytes(self.data("dat.txt")), gbk_lines([NEW_LINE]))

    def hold_song_file(self):
        """Another program that holds dat.txt open, sharing it with nobody; returns it (stop() lets go)."""
        out = os.path.join(self.work, "holder.out")
        with open(out, "wb") as f:
            holder = h.Process([os.environ["WINE"], os.environ["LANXI_PROBE"], "holdfile",
                                h.windows_path(self.data("dat.txt"))],
                               pid_file=os.path.join(self.work, "holder.pid"), cwd=h.build_dir(), stdout=f)
        self.addCleanup(holder.stop)

        def answer():
            with open(out, "rb") as f:
                text = f.read().decode("utf-8", "replace").replace(" ", "")
            if '"held":false' in text:
                raise AssertionError("the holder could not open dat.txt")
            return '"held":true' in text
        h.poll(answer, 60, 0.2, "the other program to hold dat.txt")
        return holder

    def test_a_song_file_held_by_another_program_is_never_written_over(self):
        original = gbk_lines(SONGS)
        with open(self.data("dat.txt"), "wb") as f:
            f.write(original)
        holder = self.hold_song_file()
        self.start()
        self.open_song_page()
        self.wait_notice(self.UNREADABLE)
        self.assertEqual(self.song_list()["items"], [])
        self.add_line(NEW_LINE)
        # Still held: it can be neither kept nor replaced, and the save says why.
        self.save_and_expect(self.NOT_KEPT)
        self.assertEqual(x.read_bytes(self.data("dat.txt")), original)
        self.assertFalse(os.path.exists(self.data("dat.txt.bak")))
        # Let go: the next save keeps it first.
        holder.stop()
        self.save_and_expect("保存完毕")
        self.assertEqual(x.read_bytes(self.data("dat.txt.bak")), original)
        self.assertEqual(x.read_bytes(self.data("dat.txt")), gbk_lines([NEW_LINE]))


class TextOutsideGbkTest(SongPageCase):
    """A song line or a chart cell with characters GBK cannot hold is refused with the character named,
    never stored as '?' under "保存完毕"."""

    def test_a_line_outside_gbk_is_refused(self):
        self.start()
        self.open_song_page()
        line = "사랑해 Zoë 🎤 E 小调"
        h.settext(MAIN_CAPTION, "编辑框1", line)
        h.poll(lambda: self.search_text() == line, 5, 0.1, "the line in the search box")
        self.click_button("按钮71")
        box = x.wait_msgbox("这一行无法保存：含有 GBK 编码不支持的字符 “사”。请换用其他字符。")
        self.assertEqual(box["caption"], "提示")
        x.dismiss_msgbox(box)
        self.assertEqual(self.song_list()["items"], SONGS, "the line was added")
        self.click_button("按钮73")
        x.dismiss_msgbox(x.wait_msgbox("保存完毕"))
        self.assertEqual(x.read_bytes(self.data("dat.txt")), gbk_lines(SONGS))


class ChartCellOutsideGbkTest(KeyChartCase):

    def test_a_cell_outside_gbk_is_refused_and_undone(self):
        self.start()
        self.open_song_page()
        self.type_into_cell(2, 2)
        saved = x.read_bytes(self.data("gjbg.ini"))
        self.edit_cell(3, 2, "Zoë")
        box = x.wait_msgbox("这一格无法保存，已恢复原样：含有 GBK 编码不支持的字符 “ë”。请换用其他字符。")
        x.dismiss_msgbox(box)
        self.assertEqual(x.read_bytes(self.data("gjbg.ini")), saved, "the chart file changed")
        h.move(*self.cell_point(3, 2))
        h.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        shown = h.poll(lambda: self.editor_text() is not None and [self.editor_text()], 5, 0.1, "the cell editor")
        self.assertEqual(shown, [""], "the cell keeps the refused text")
        h.key("Escape")


if __name__ == "__main__":
    unittest.main()
