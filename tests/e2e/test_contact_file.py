"""The distributor's "data\\联系方式.ini" (GBK) sets the addresses the contact buttons and the tray's shop item
open, and the lines of the custom-software notice; an address that is no web or chat link is not taken."""

import unittest

import e2e_extras as x
import harness as h
import test_main_menu as menu_tests

SHOP = "https://shop.example.net/澜汐?id=7"
CHAT = "tencent://message/?Menu=yes&uin=123456"
PHONE_LINE = "联系电话：010-12345678"


class ContactFileTest(menu_tests.LinksTest):

    # The built-in addresses are the other test's.
    test_contact_buttons_and_the_tray_item_open_their_addresses = None

    def start(self, *args, **kwargs):
        with open(self.data("联系方式.ini"), "wb") as f:
            f.write(("[联系方式]\r\n"
                     f"商城网址={SHOP}\r\n"
                     f"聊天链接={CHAT}\r\n"
                     f'第4行="    {PHONE_LINE}"\r\n').encode("gbk"))
        return super().start(*args, **kwargs)

    def test_the_file_sets_the_addresses_and_the_notice(self):
        steps = [("淘宝", SHOP), ("旺旺", SHOP), ("QQ", CHAT)]
        for n, (button, address) in enumerate(steps, 1):
            h.click_rect(h.control(button)["rect"])
            got = h.poll(lambda: self.lines() if len(self.lines()) >= n else None, 20, 0.2, f"the address of {button}")
            self.assertEqual(got[n - 1], address, f"{button} opened another address")

        h.click_tray(button=3)
        menu = h.poll(h.menus, 10, 0.2, "the tray menu")[0]
        h.click_rect(menu_tests.item_rect(menu, h.TRAY_MENU_ITEMS, "音频软件定制"))
        notice = lambda: [(b, t) for b in h.msgboxes() for t in b["texts"] if "专业音视频软件定制" in t]
        box, text = h.poll(notice, 20, 0.2, "the custom-software notice")[0]
        self.assertIn("\r\n\r\n    " + PHONE_LINE + "\r\n\r\n", text, "line 4 is the file's, with its spaces")
        x.dismiss_msgbox(box)

        # An address that would start a program, name a share or put words on the handler's command line is
        # not taken: the built-in address opens instead.
        refused = [("C:\\windows\\system32\\winver.exe", "淘宝", "https://shop.lanxi-studio.example/"),
                   ("http://\\\\server\\share\\x.exe", "旺旺", "https://shop.lanxi-studio.example/"),
                   ('tencent://message/?uin=1" & calc & "', "QQ", "tencent://message/?Menu=yes&uin=0")]
        for n, (address, button, built_in) in enumerate(refused, 4):
            key = "聊天链接" if button == "QQ" else "商城网址"
            with open(self.data("联系方式.ini"), "wb") as f:
                f.write(f"[联系方式]\r\n{key}={address}\r\n".encode("gbk"))
            h.click_rect(h.control(button)["rect"])
            got = h.poll(lambda: self.lines() if len(self.lines()) >= n else None, 20, 0.2, f"{button}'s address")
            self.assertEqual(got[n - 1], built_in, f"{button} opened {got[n - 1]!r} for {address!r}")


if __name__ == "__main__":
    unittest.main()
