"""How soon a press is heard. A slot is clicked while another slot's sound plays (the press cuts it off, as
on air) and the new sound's onset is found in the sink's recording. The recorder's clock is checked against
a reference tone that the test itself plays into the same sink at a known moment: the difference between
the two is the program's own part. Measured twice in one run: once with the program buffering the plain
way (the system's smallest buffer, kept full while a sound plays) and once as it normally does, with only a
period and a small margin queued. Checks that every press is heard, in both ways; prints the figures. How
soon is a speed, and speeds are compared by the benchmark (bench/audio_onset.py), not here: a busy machine
moves them."""

import fcntl
import os
import statistics
import subprocess
import threading
import time

import numpy as np

import harness as h

BACKGROUND_HZ, PRESSED_HZ, REFERENCE_HZ = 440, 1500, 3000
PRESSES = 8
F_SETPIPE_SZ = 1031  # Linux fcntl: the pipe's capacity
# What the reference path holds ahead of a tone: a 4096-byte pipe of 16-bit stereo at 48 kHz and pacat's
# 10 ms.
REFERENCE_QUEUE_MS = 4096 / 4 / 48 + 10


def onset_of(rec, after, hz, timeout=5, what="a tone"):
    """Monotonic time of the first 10 ms block (stepping 2.5 ms) whose sound is mostly `hz`, looking from
    0.2 s before `after`: the recorder's clock is only known to some tens of ms, and a tone that is absent
    before its trigger may well seem to start a little earlier."""
    block, step = h.RATE // 100, h.RATE // 400
    begin = rec.index(after - 0.2)

    def found():
        rec.live()
        s = rec.samples[begin:]
        for start in range(0, len(s) - block, step):
            part = s[start:start + block]
            if h.rms(part) > 0.02 and h.tone_share(part, hz) > 0.5:
                return rec.start_time + (begin + start) / h.RATE
        return None
    return h.poll(found, timeout, 0.05, what)


class ReferenceTone:
    """Feeds the sink from this process through pacat and plays a short tone on request; play() returns the
    monotonic time its first sample was handed over. The feed is paced by pacat itself through a pipe of
    one page, so what is queued ahead of the tone stays the same all along; pacing by the clock instead lets
    every underrun of the stream add to the queue for good."""

    def __init__(self):
        self.proc = subprocess.Popen(["pacat", "--playback", "-d", "test", "--raw", "--format=s16le",
                                      f"--rate={h.RATE}", "--channels=2", "--latency-msec=10"],
                                     stdin=subprocess.PIPE)
        fcntl.fcntl(self.proc.stdin.fileno(), F_SETPIPE_SZ, 4096)
        self.lock = threading.Lock()
        self.pending = None   # samples of the tone still to write
        self.started = None   # when its first sample was written
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self._feed, daemon=True)
        self.thread.start()

    def _feed(self):
        chunk = h.RATE // 400  # 2.5 ms
        silence = np.zeros(chunk * 2, dtype="<i2").tobytes()
        while not self.stop.is_set():
            data, first = silence, False
            with self.lock:
                if self.pending is not None:
                    first = self.started is None
                    part, self.pending = self.pending[:chunk], self.pending[chunk:]
                    if len(self.pending) == 0:
                        self.pending = None
                    data = np.repeat(part, 2).astype("<i2").tobytes().ljust(chunk * 4, b"\0")
            try:
                self.proc.stdin.write(data)  # blocks while the pipe is full
                self.proc.stdin.flush()
            except (BrokenPipeError, ValueError):
                return
            if first:
                self.started = time.monotonic()

    def play(self, timeout=2):
        n = int(h.RATE * 0.1)
        tone = (0.5 * 32767 * np.sin(2 * np.pi * REFERENCE_HZ * np.arange(n) / h.RATE)).astype(np.int16)
        with self.lock:
            self.started, self.pending = None, tone
        return h.poll(lambda: self.started, timeout, 0.002, "the reference tone to be handed to the sink")

    def close(self):
        self.stop.set()
        self.thread.join(timeout=2)
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.proc.terminate()
        self.proc.wait(timeout=10)


class PressLatencyTest(h.ProgramTestCase):

    def setUp(self):
        super().setUp()
        mp3 = os.path.join(self.folder, "mp3")
        for name, source in {"背景.wav": h.tone("bg440_long", (6, BACKGROUND_HZ)),
                             "按下.wav": h.tone("press1500", (0.4, PRESSED_HZ))}.items():
            with open(source, "rb") as src, open(os.path.join(mp3, name), "wb") as dst:
                dst.write(src.read())
        h.write_ini(self.data("路径.ini"), {"配置": {"5": "背景.wav", "6": "按下.wav"}})
        self.reference = ReferenceTone()
        self.addCleanup(self.reference.close)
        self.rec = h.Recording(os.path.join(self.work, "rec.raw")).start()
        self.addCleanup(lambda: self.rec.proc.stop())

    def measure(self, plain):
        """Clicks slot 6 PRESSES times, each while slot 5 plays; returns (press latencies, reference
        latencies) in ms."""
        if plain:
            os.environ["LANXI_AUDIO_PLAIN_BUFFERING"] = "1"
        try:
            program = self.start()
        finally:
            os.environ.pop("LANXI_AUDIO_PLAIN_BUFFERING", None)
        buttons = h.poll(lambda: (lambda c: c if all(n in c and c[n]["visible"] for n in ("按钮5", "按钮6"))
                                  else None)(h.controls()), 15, 0.3, "slots 5 and 6")
        presses, references = [], []
        for i in range(PRESSES):
            t5 = h.click_rect(buttons["按钮5"]["rect"])
            onset_of(self.rec, t5, BACKGROUND_HZ, what=f"press {i}: slot 5 to be heard")
            # Somewhere in the middle of slot 5's sound, at a varying moment of the device period.
            self.rec.wait_covered(t5 + 0.3 + 0.013 * i)
            t6 = h.click_rect(buttons["按钮6"]["rect"])
            o6 = onset_of(self.rec, t6, PRESSED_HZ, what=f"press {i}: slot 6 to be heard")
            presses.append(1000 * (o6 - t6))
            # The reference, once slot 6's short sound is over.
            self.rec.wait_covered(o6 + 0.6)
            tr = self.reference.play()
            references.append(1000 * (onset_of(self.rec, tr, REFERENCE_HZ, what="the reference tone") - tr))
        self.stop_programs(program)
        return presses, references

    def test_every_press_is_heard_with_either_buffering(self):
        for plain in (True, False):
            # measure() fails when a press is not heard.
            presses, references = self.measure(plain)
            self.assertEqual(len(presses), PRESSES)
            own = [p - r for p, r in zip(presses, references)]
            label = "plain buffering" if plain else "short target   "
            print(f"\n[{label}: click -> onset median {statistics.median(presses):5.1f} ms "
                  f"(min {min(presses):5.1f}, max {max(presses):5.1f}); reference tone -> onset median "
                  f"{statistics.median(references):5.1f} ms; click -> onset less reference -> onset: median "
                  f"{statistics.median(own):5.1f} ms (the reference itself queues about {REFERENCE_QUEUE_MS:.0f} ms)]")
