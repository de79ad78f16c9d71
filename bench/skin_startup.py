#!/usr/bin/python3
"""Start-up of the real program under Wine with a built-in skin against a custom picture: the style with the
largest built-in picture ("淡雅风格", 973 x 593), then a 25-megapixel photo (made by ImageMagick) as the custom
skin. The photo is first laid in data\\zdpf\\皮肤.jpg whole, as an earlier version kept it; that start makes
it fit the screen once (shown apart), and the starts measured after it find the copy as the program left it,
as they do after the host chose the photo from the skin menu.

    /usr/bin/python3 bench/skin_startup.py [--runs 5] [--program-dir DIR]

Prints, for each case, the launch-to-visible time, the creation handler and its saved-skin step and the
working set (medians and maxima of --runs fresh starts, see bench/startup.py), then the custom picture's
start against the built-in one's. Prints figures; it is not a test.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys

import startup as st

PHOTO = (6124, 4082)
_setup = None  # what a fresh program folder gets besides the built program


def _fresh_folder(program_dir, work, song_bytes, _original=st.fresh_folder):
    folder = _original(program_dir, work, song_bytes)
    if _setup:
        _setup(os.path.join(folder, "data"))
    return folder


st.fresh_folder = _fresh_folder


def style(value):
    def setup(data):
        with open(os.path.join(data, "pf.ini"), "wb") as f:
            f.write(f"[配置]\r\n1={value}\r\n".encode("gbk"))
    return setup


def custom(picture):
    def setup(data):
        style("自定义")(data)
        os.makedirs(os.path.join(data, "zdpf"), exist_ok=True)
        shutil.copyfile(picture, os.path.join(data, "zdpf", "皮肤.jpg"))
    return setup


def measure(label, setup, program_dir, runs):
    global _setup
    _setup = setup
    cold, results = st.run_case(label, program_dir, runs, None)
    return cold, results


def median(results, name):
    values = [r[name] for r in results if name in r]
    return statistics.median(values) if values else None


def print_case(title, results, runs):
    print(f"{title}: {len(results)} of {runs} starts measured")
    print(f"  launch to main window visible  ms: {st.summary(results, 'visible_ms')}")
    print(f"  creation handler               ms: {st.summary(results, 'handler_ms')}")
    print(f"    its saved-skin step          ms: {st.summary(results, 'step.saved_skin_ms')}")
    print(f"  working set after start-up     KB: {st.summary(results, 'working_set_kb')}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program-dir")
    args, _ = parser.parse_known_args()  # --lines of bench/startup.py means nothing here
    own = not (os.environ.get("WINE") and os.environ.get("DISPLAY"))
    if own:
        st.env_up()
    try:
        program_dir = args.program_dir or os.path.join(st.ROOT, "build", os.environ["LANXI_WIN_BUILD"], st.FOLDER_NAME)
        if not os.path.isfile(os.path.join(program_dir, st.EXE_NAME)):
            sys.exit(f"skin start-up bench: no {st.EXE_NAME} in {program_dir}")
        work = os.path.join(st.ROOT, "build", "bench-skin-startup")
        os.makedirs(work, exist_ok=True)
        photo = os.path.join(work, "photo.jpg")
        # Grain like a camera's, so that it compresses (and decodes) as a photo does: about 20 MB.
        subprocess.run(["convert", "-size", f"{PHOTO[0]}x{PHOTO[1]}", "gradient:#2050c0-#d09030", "-attenuate", "0.6",
                        "+noise", "Gaussian", "-quality", "92", photo], check=True)
        load = " ".join(f"{x:.2f}" for x in os.getloadavg())
        print(f"skin start-up of {os.path.join(program_dir, st.EXE_NAME)} ({os.cpu_count()} CPUs, load average"
              f" {load}); photo {PHOTO[0]} x {PHOTO[1]}, {os.path.getsize(photo)} bytes", flush=True)

        _, builtin = measure("builtin", style("淡雅风格"), program_dir, args.runs)
        print_case("built-in style 淡雅风格", builtin, args.runs)

        # One start with the whole photo: the program makes its copy fit, and that copy is kept for the rest.
        global _setup
        _setup = custom(photo)
        first_work = os.path.join(st.ROOT, "build", "bench-startup", "photo-whole")
        first = st.start_once(program_dir, first_work, None, timeout=120)
        kept = os.path.join(work, "kept.jpg")
        shutil.copyfile(os.path.join(first_work, st.FOLDER_NAME, "data", "zdpf", "皮肤.jpg"), kept)
        size = subprocess.run(["identify", "-format", "%w x %h", kept], capture_output=True, text=True).stdout
        print(f"the photo kept whole, first start: visible after {first.get('visible_ms', 0):.1f} ms, saved-skin"
              f" step {first.get('step.saved_skin_ms', 0):.1f} ms; the copy it left: {size}, "
              f"{os.path.getsize(kept)} bytes")

        _, photo_results = measure("photo", custom(kept), program_dir, args.runs)
        print_case("custom picture (the 25-megapixel photo as the program keeps it)", photo_results, args.runs)
        for name, label in (("visible_ms", "launch to visible"), ("handler_ms", "creation handler")):
            a, b = median(builtin, name), median(photo_results, name)
            if a and b:
                print(f"custom against built-in, {label}: {b:.1f} / {a:.1f} ms = {b / a:.2f}x")
    finally:
        if own:
            st.env_down()


if __name__ == "__main__":
    main()
