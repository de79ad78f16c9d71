"""The drawn tab bar on "图片框1" with the real mouse: each tab shows its page of "选择夹1" (the sound buttons
of pages 1 to 3, the song list on page 4) and is drawn selected; a click in the gap between two tabs and a
click on the selected tab change nothing."""

import time

import numpy as np

import e2e_extras as x
import harness as h
from harness import MAIN_CAPTION

TAB_W, TAB_H, GAP = 65, 50, 5
TABS = ["常用音效", "主持音效", "自定音效", "基调查询"]
# A control that is shown on each page only.
PAGE_CONTROL = ["按钮1", "按钮21", "按钮41", "列表框1"]


def tab_box(host, tab):
    """Screen box of a 1-based tab inside the host's rectangle."""
    left, top = host[0], host[1]
    x0 = left + (TAB_W + GAP) * (tab - 1)
    return (x0, top, x0 + TAB_W, top + TAB_H)


def visible(name):
    return x.control_state(name, MAIN_CAPTION, "visible")


def crop(shot, box):
    return shot[box[1]:box[3], box[0]:box[2]].astype(np.int16)


class TabBarTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        with open(self.data("pf.ini"), "wb") as f:
            f.write("[配置]\r\n1=蓝色风格\r\n".encode("gbk"))
        h.move(200, 700)
        self.program = self.start(fade=True)
        self.host = h.control("图片框1")["rect"]

    def selected_look(self, tab):
        """How much brighter the upper half of a tab is than the same place under the mouse-free bar of a
        tab known to be plain: the selected tab has a white glass band there."""
        shot = h.screenshot()
        box = tab_box(self.host, tab)
        band = crop(shot, (box[0] + 3, box[1] + 2, box[2] - 3, box[1] + 5))
        return float(band.mean())

    def test_each_tab_shows_its_page_and_is_drawn_selected(self):
        h.poll(lambda: visible("按钮1"), 10, 0.2, "page 1 at the start")
        began = []
        for tab in [2, 3, 4, 1, 3]:
            box = tab_box(self.host, tab)
            t0 = time.monotonic()
            h.click(*h.center(box))
            h.poll(lambda: x.control_state("选择夹1", MAIN_CAPTION, "cursel") == tab - 1, 5, 0.05,
                   f"tab {TABS[tab - 1]} to choose page {tab}")
            h.poll(lambda: visible(PAGE_CONTROL[tab - 1]), 5, 0.05, f"the controls of page {tab}")
            began.append(time.monotonic() - t0)
            for other in range(1, 5):
                if other != tab:
                    self.assertFalse(visible(PAGE_CONTROL[other - 1]), f"page {other} hidden behind page {tab}")
            # Away from the bar, so no hover glow: the chosen tab alone has the bright band.
            h.move(200, 700)
            looks = h.poll(lambda: (lambda v: v if max(v) == v[tab - 1] and v[tab - 1] - sorted(v)[-2] > 8 else None)(
                [self.selected_look(t) for t in range(1, 5)]), 5, 0.1, f"tab {tab} drawn selected")
        print(f"\n[tab click to page shown, with probes: {', '.join(f'{1000 * s:.0f}' for s in began)} ms]")

    def test_gap_and_selected_tab_clicks_change_nothing(self):
        h.click(*h.center(tab_box(self.host, 2)))
        h.poll(lambda: x.control_state("选择夹1", MAIN_CAPTION, "cursel") == 1, 5, 0.05, "page 2")
        # Page 1 by the tab control's own header, then the drawn bar's selected tab 2 again: the page stays
        # 1, since clicking the selected tab calls nothing.
        x.show_page(1)
        h.click(*h.center(tab_box(self.host, 2)))
        gap = tab_box(self.host, 2)[2] + 2, self.host[1] + TAB_H // 2
        h.click(*gap)
        h.holds(lambda: x.control_state("选择夹1", MAIN_CAPTION, "cursel") == 0, 1.5, 0.1, "page 1 staying chosen")
        self.assertTrue(self.program.alive())
