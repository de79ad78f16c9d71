#!/usr/bin/python3
"""Start-up figures of the real program under Wine: the opening animation, the main window's creation
handler with the time of each of its steps, the first paint and the work left for after it, the working set
once started, the wall-clock time from launching Wine to the main window being visible, and the time the
song list takes to load from a long "data\\dat.txt".

    /usr/bin/python3 bench/startup.py [--runs 5] [--lines 10000] [--program-dir DIR]

The program reports its own timings through OutputDebugStringW ("lanxi-timing: ..." lines). Wine 8 prints
the wide form on its exception channel, e.g. 0024:warn:seh:OutputDebugStringA "lanxi-timing: handler_ms=..\n",
and the narrow form on the debugstr channel; both are switched on for the program's stderr. Every start gets a fresh copy of the program folder; each program
is stopped by its pid. Run inside the Wine environment (scripts/wine-env.sh, wine_env_up), or on its own:
then it brings up a private environment under build/env-bench and takes it down at the end.
Prints figures; it is not a test.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE_NAME = "澜汐音效台.exe"
FOLDER_NAME = "澜汐音效台"
MAIN_CAPTION = "澜汐主持音效精简版 v8.2.14"
# The opening animation by design: 27 frames of 100 ms, then a 100 ms wait before the main window loads.
SPLASH_DESIGN_MS = 27 * 100 + 100
TIMING = re.compile(r"lanxi-timing: ([^\"\\]*)")


# ---------------------------------------------------------------- the Wine environment

def wine_env_script(command):
    return ["bash", "-c", f'source "{ROOT}/scripts/wine-env.sh" && {command}']


def own_env():
    env = dict(os.environ)
    env.setdefault("LANXI_ENV_DIR", os.path.join(ROOT, "build", "env-bench"))
    env.setdefault("LANXI_WINEPREFIX", os.path.join(ROOT, "build", "wine", "prefix-bench"))
    return env


def env_up():
    """Brings the environment up in a helper shell and takes over the variables it exported."""
    env = own_env()
    out = subprocess.run(wine_env_script("wine_env_up >&2 && env -0"), env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, check=False)
    if out.returncode != 0:
        sys.exit("startup bench: the Wine environment did not come up")
    for item in out.stdout.split(b"\0"):
        name, sep, value = item.partition(b"=")
        if sep:
            os.environ[name.decode()] = value.decode("utf-8", "replace")


def env_down():
    subprocess.run(wine_env_script("wine_env_down"), env=own_env(), stdin=subprocess.DEVNULL, check=False)


# ---------------------------------------------------------------- processes

# The end-to-end harness knows how to stop a Wine program with everything it started.
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import _kill_tree as kill_tree  # noqa: E402


def main_window_shown():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(MAIN_CAPTION) + "$"],
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=10, check=False).stdout
    return bool(out.split())


def read_timings(log):
    figures = {}
    try:
        with open(log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
    except OSError:
        return figures
    for match in TIMING.finditer(text):
        for pair in match.group(1).split():
            name, _, value = pair.partition("=")
            try:
                figures[name] = float(value)
            except ValueError:
                pass
    return figures


# ---------------------------------------------------------------- song list

TITLES = ["青花瓷", "稻香", "晴天", "七里香", "小幸运", "后来", "十年", "演员", "平凡之路", "夜空中最亮的星",
          "红豆", "月亮代表我的心", "甜蜜蜜", "童话", "江南", "告白气球", "成都", "体面", "光年之外", "起风了",
          "凉凉", "匆匆那年", "当你老了", "老男孩", "南山南", "消愁", "海阔天空", "光辉岁月", "真的爱你",
          "千里之外", "菊花台", "东风破", "发如雪", "简单爱", "倔强", "突然好想你", "大鱼", "漠河舞厅", "孤勇者",
          "少年", "学猫叫", "520我爱你", "爱你一万年", "小苹果", "卷珠帘", "传奇", "因为爱情", "青春修炼手册",
          "花海", "听妈妈的话", "好久不见", "明天你好", "父亲", "时间都去哪儿了"]
VERSIONS = ["", "(Live)", " 女声版", " 男声版", " DJ版", " 伴奏"]
KEYS = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
SCALES = ["大调", "小调"]


def song_file_bytes(count):
    """GBK lines laid out under the list's column title "歌曲名                基调     音阶    ": the title
    padded to 22 bytes, the key to 9, then the scale; each line ends with CR LF."""
    lines = []
    for i in range(count):
        title = (TITLES[i % len(TITLES)] + VERSIONS[(i // len(TITLES)) % len(VERSIONS)]).encode("gbk")
        title += b" " * max(1, 22 - len(title))
        key = KEYS[(i * 7) % len(KEYS)].encode("ascii").ljust(9)
        lines.append(title + key + SCALES[(i // 3) % 2].encode("gbk") + b"\r\n")
    return b"".join(lines)


# ---------------------------------------------------------------- one start

def fresh_folder(program_dir, work, song_bytes):
    folder = os.path.join(work, FOLDER_NAME)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copytree(program_dir, folder)
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    for stale in ("路径.ini", "配置.ini", "标题.ini", "热键.ini", "pf.ini", "dat.txt", "gjbg.ini"):
        path = os.path.join(data, stale)
        if os.path.exists(path):
            os.remove(path)
    if song_bytes is not None:
        with open(os.path.join(data, "dat.txt"), "wb") as f:
            f.write(song_bytes)
    return folder


def start_once(program_dir, work, song_bytes, timeout=60):
    """One start of the program in a fresh folder; returns its figures (empty when it failed to start)."""
    folder = fresh_folder(program_dir, work, song_bytes)
    log = os.path.join(work, "program.log")
    env = dict(os.environ, WINEDEBUG="-all,warn+seh,warn+debugstr")
    want = {"handler_ms", "later.tray_ms"} | ({"songs_loaded_ms"} if song_bytes is not None else set())
    with open(log, "wb") as log_file:
        launched = time.monotonic()
        program = subprocess.Popen([os.environ["WINE"], os.path.join(folder, EXE_NAME)], cwd=work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log_file,
                                   start_new_session=True)
    figures = {}
    try:
        end = launched + timeout
        visible_ms = None
        while time.monotonic() < end and program.poll() is None:
            if visible_ms is None and main_window_shown():
                visible_ms = (time.monotonic() - launched) * 1000.0
            figures = read_timings(log)
            if visible_ms is not None and want <= figures.keys():
                break
            time.sleep(0.02)
        if visible_ms is not None:
            figures["visible_ms"] = visible_ms
    finally:
        kill_tree(program.pid)
        program.wait(10)
        # The next start must not meet this copy in its single-instance check: wait until Wine has let go
        # of it (its window gone), then a little longer.
        end = time.monotonic() + 10
        while main_window_shown() and time.monotonic() < end:
            time.sleep(0.1)
        time.sleep(0.5)
    if not (want | {"visible_ms"}) <= figures.keys():
        print(f"  a start failed (see {log}): {figures}", flush=True)
        return {}
    return figures


def run_case(label, program_dir, runs, song_bytes):
    work_root = os.path.join(ROOT, "build", "bench-startup", label)
    results = []
    # The first start after the environment came up pays for Wine's caches; it is shown on its own.
    cold = start_once(program_dir, os.path.join(work_root, "cold"), song_bytes)
    for i in range(runs):
        figures = start_once(program_dir, os.path.join(work_root, f"run{i + 1}"), song_bytes)
        if figures:
            results.append(figures)
    return cold, results


def summary(results, name):
    values = [r[name] for r in results if name in r]
    if not values:
        return "n/a"
    return f"median {statistics.median(values):8.1f}, max {max(values):8.1f}"


def print_case(title, cold, results, runs):
    print(f"{title}: {len(results)} of {runs} starts measured")
    print(f"  splash (design {SPLASH_DESIGN_MS} ms)      ms: {summary(results, 'splash_ms')}")
    print(f"  creation handler               ms: {summary(results, 'handler_ms')}")
    print(f"  working set after start-up     KB: {summary(results, 'working_set_kb')}")
    print(f"  launch to main window visible  ms: {summary(results, 'visible_ms')}")
    for r in results:
        if "songs_loaded_ms" in r:
            r["after_songs_ms"] = r["splash_ms"] + r["handler_ms"] - r["songs_loaded_ms"]
    print(f"  handler after the song list    ms: {summary(results, 'after_songs_ms')}")
    steps = [name for name in (results[0] if results else {}) if name.startswith("step.")]
    if steps:
        print("  creation handler, step by step (each from the end of the one before):")
        for name in steps:
            label = name[len("step."):-len("_ms")] if name.endswith("_ms") else name[len("step."):]
            print(f"    {label:<30} ms: {summary(results, name)}")
    later = [name for name in (results[0] if results else {}) if name.startswith("later.")]
    if later:
        for r in results:
            if "first_paint_done_ms" in r:
                r["paint_after_handler_ms"] = r["first_paint_done_ms"] - r["splash_ms"] - r["handler_ms"]
        print("  after the creation handler, once the window has painted:")
        print(f"    {'first paint (handler end to done)':<30} ms: {summary(results, 'paint_after_handler_ms')}")
        for name in later:
            label = name[len("later."):-len("_ms")] if name.endswith("_ms") else name[len("later."):]
            print(f"    {label:<30} ms: {summary(results, name)}")
    if cold:
        print(f"  first (cold) start: splash {cold.get('splash_ms', 0):.1f} ms, handler {cold.get('handler_ms', 0):.1f}"
              f" ms, visible after {cold.get('visible_ms', 0):.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--lines", type=int, default=10000)
    parser.add_argument("--program-dir", help="the built program folder (default: build/<win preset>/" + FOLDER_NAME + ")")
    args = parser.parse_args()

    own = not (os.environ.get("WINE") and os.environ.get("DISPLAY"))
    if own:
        env_up()
    try:
        program_dir = args.program_dir or os.path.join(ROOT, "build", os.environ["LANXI_WIN_BUILD"], FOLDER_NAME)
        if not os.path.isfile(os.path.join(program_dir, EXE_NAME)):
            sys.exit(f"startup bench: no {EXE_NAME} in {program_dir}")
        load = " ".join(f"{x:.2f}" for x in os.getloadavg())
        print(f"start-up of {os.path.join(program_dir, EXE_NAME)} under {os.environ['WINE']}"
              f" ({os.cpu_count()} CPUs, load average {load})", flush=True)
        cold, empty = run_case("empty", program_dir, args.runs, None)
        print_case("no song list", cold, empty, args.runs)
        song_bytes = song_file_bytes(args.lines)
        cold, full = run_case(f"songs{args.lines}", program_dir, args.runs, song_bytes)
        print_case(f"song list of {args.lines} lines ({len(song_bytes)} bytes)", cold, full, args.runs)

        # The song list loads inside the creation handler, which starts when the splash ends; songs_loaded is
        # counted from process start. Its distance from the handler start, minus the same distance without a
        # song file, is the load itself.
        def load_offsets(results):
            return [r["songs_loaded_ms"] - r["splash_ms"] for r in results if "songs_loaded_ms" in r]
        base, loaded = load_offsets(empty), load_offsets(full)
        if base and loaded:
            load = [x - statistics.median(base) for x in loaded]
            print(f"song list load at start-up ({args.lines} lines): median {statistics.median(load):.1f} ms,"
                  f" max {max(load):.1f} ms (songs_loaded minus handler start, less the empty case's"
                  f" {statistics.median(base):.1f} ms)")
        if empty and full:
            difference = statistics.median(r["handler_ms"] for r in full) - statistics.median(
                r["handler_ms"] for r in empty)
            print(f"creation handler, {args.lines} lines against none: {difference:+.1f} ms (median difference)")
    finally:
        if own:
            env_down()


if __name__ == "__main__":
    main()
