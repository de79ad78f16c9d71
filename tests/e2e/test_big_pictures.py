"""A photo of 25 megapixels (made by ImageMagick) as the custom skin, through the real skin menu and open-file
dialog: the copy in data\\zdpf\\皮肤.jpg is scaled to fit the screen, keeping its aspect; the picture shows; six
such photos chosen one after the other leave the program running; and the next start shows its window within
the time of an ordinary start. A missing zdpf folder is made; a saved picture that cannot be opened leaves the
plain background and the host is told once the window shows."""

import os
import shutil
import subprocess

import e2e_extras as x
import harness as h
import test_skin_menu as menu

# A photo's size and a camera's aspect: 6124 x 4082 is 25.0 megapixels.
PHOTO = (6124, 4082)
# An ordinary start shows the window in about 6 s here, a loaded machine's in under 15; with the photo kept
# whole, the start took 36 s.
START_DEADLINE = 25
SAVED_PICTURE_LOST = "无法打开，现在使用纯色背景"


def screen_size():
    out = h.xdotool("getdisplaygeometry").split()
    return int(out[0]), int(out[1])


def picture_size(path):
    out = subprocess.run(["identify", "-format", "%w %h %m", path], check=True, capture_output=True,
                         text=True).stdout.split()
    return int(out[0]), int(out[1]), out[2]


class BigPicturesTest(h.ProgramTestCase):
    choose = menu.SkinMenuTest.choose
    pick_in_dialog = menu.SkinMenuTest.pick_in_dialog
    stored = menu.SkinMenuTest.stored
    wait_picture = menu.SkinMenuTest.wait_picture

    def photo(self):
        path = os.path.join(self.work, "photo0.jpg")
        # Grain like a camera's: the file is about 20 MB and compresses as a photo does.
        subprocess.run(["convert", "-size", f"{PHOTO[0]}x{PHOTO[1]}", "gradient:#2050c0-#d09030",
                        "-attenuate", "0.6", "+noise", "Gaussian", "-quality", "92", path], check=True)
        return path

    def copy(self):
        return self.data(os.path.join("zdpf", "皮肤.jpg"))

    def test_a_large_photo_is_kept_fitted_and_the_next_start_is_quick(self):
        photo = self.photo()
        # Five more photos: the same picture with a different byte after its end, so that each is a file of
        # its own to the program, as six photos of a camera would be.
        photos = [photo]
        for i in range(1, 6):
            photos.append(os.path.join(self.work, f"photo{i}.jpg"))
            shutil.copyfile(photo, photos[-1])
            with open(photos[-1], "ab") as f:
                f.write(bytes([i]))
        picture = menu.stretched(photo)
        self.program = self.start(fade=True)
        screen = screen_size()
        for i, path in enumerate(photos):
            self.choose("自定皮肤")
            self.pick_in_dialog(path)
            h.poll(lambda: self.stored() == "自定义" and os.path.exists(self.copy()), 60, 0.2,
                   f"photo {i} to be kept as the custom skin")
            self.assertTrue(self.program.alive(), f"the program after photo {i}")
            width, height, kind = h.poll(lambda: picture_size(self.copy()), 10, 0.2, "a readable copy")
            self.assertLessEqual(width, screen[0])
            self.assertLessEqual(height, screen[1])
            self.assertTrue(width == screen[0] or height == screen[1], "as large as fits the screen")
            self.assertAlmostEqual(width / height, PHOTO[0] / PHOTO[1], delta=0.01)
            self.assertEqual(kind, "JPEG")
            self.wait_picture(picture, [], f"photo {i} under the window")
        self.assertLess(os.path.getsize(self.copy()), os.path.getsize(photo))
        self.stop_programs()
        program = self.start(wait=False)
        self.wait_main(program, timeout=START_DEADLINE)
        self.wait_opaque()
        self.wait_picture(picture, [], "the photo again after a restart")

    def test_a_missing_picture_folder_is_made(self):
        self.program = self.start(fade=True)
        shutil.rmtree(self.data("zdpf"))
        path = os.path.join(self.work, "mine.png")
        subprocess.run(["convert", "-size", "400x300", "gradient:#20c040-#c02080", path], check=True)
        self.choose("自定皮肤")
        self.pick_in_dialog(path)
        h.poll(lambda: self.stored() == "自定义", 10, 0.1, "pf.ini to hold 自定义")
        with open(path, "rb") as a, open(self.copy(), "rb") as b:
            self.assertEqual(a.read(), b.read(), "the copy in the folder made for it")
        self.wait_picture(menu.stretched(path), [], "the picture under the window")
        self.assertFalse(h.msgboxes(), "nothing to tell: the copy was made")

    def test_a_saved_picture_that_cannot_be_opened_is_told(self):
        with open(self.copy(), "wb") as f:
            f.write(b"not a picture")
        h.write_ini(self.data("pf.ini"), {"配置": {"1": "自定义"}})
        self.program = self.start(fade=True)
        box = h.poll(lambda: [b for b in h.msgboxes() if any(SAVED_PICTURE_LOST in t for t in b["texts"])],
                     20, 0.2, "the message that the saved picture cannot be opened")[0]
        x.dismiss_msgbox(box)
        self.assertTrue(self.program.alive())
        self.assertEqual(self.stored(), "自定义", "the choice stays for the host to make again")
