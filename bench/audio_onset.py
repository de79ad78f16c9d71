#!/usr/bin/python3
"""Trigger-to-onset latency of the audio engine and of PlaySound, measured in a recording of the output.

    /usr/bin/python3 bench/audio_onset.py BUILD/bench/audio_latency.exe [--count 20]

Run inside the Wine environment (source scripts/wine-env.sh; wine_env_up). The PulseAudio null sink's monitor
is recorded with parec while audio_latency.exe --onset plays a tone through each method and prints the
QueryPerformanceCounter value of every trigger. Wine's counter follows CLOCK_MONOTONIC_RAW, so each trigger
lines up with the recording, whose clock is taken from the arrival times of its chunks near each onset. An
onset is the first sample above a threshold after a stretch of quiet; the engine's presses cut off a sound
playing on too quietly to count, so that a queue filled ahead shows. Prints figures; not a test.
"""

import argparse
import os
import statistics
import subprocess
import threading
import time

RATE = 48000
CHANNELS = 2
THRESHOLD = 1500        # of 32768: the tone plays at a third of full scale
SILENCE_BEFORE = 0.1    # seconds of quiet that must precede an onset


def record(proc, chunks, arrivals):
    total = 0
    while True:
        data = proc.stdout.read(960)
        if not data:
            return
        chunks.append(data)
        total += len(data)
        arrivals.append((time.clock_gettime(time.CLOCK_MONOTONIC_RAW), total // (2 * CHANNELS)))


def frame_time(arrivals, frame):
    """When `frame` was captured. A chunk arrives no earlier than its frames were captured, so the earliest
    arrival minus its frame offset bounds the recording's start; taken over the chunks within a second of the
    frame, so a stall or a dropped stretch of the recording does not shift later onsets."""
    near = [t - f / RATE for t, f in arrivals if abs(f - frame) <= RATE]
    return min(near) + frame / RATE


def onsets(samples, arrivals):
    found = []
    quiet = 0
    need = int(SILENCE_BEFORE * RATE)
    for i in range(0, len(samples), CHANNELS):
        v = abs(samples[i])
        if v >= THRESHOLD:
            if quiet >= need:
                found.append(frame_time(arrivals, i // CHANNELS))
            quiet = 0
        else:
            quiet += 1
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--count", type=int, default=20)
    args = parser.parse_args()

    parec = subprocess.Popen(
        ["parec", "--raw", "-d", "test.monitor", "--format=s16le", f"--rate={RATE}", f"--channels={CHANNELS}",
         "--latency-msec=20"], stdout=subprocess.PIPE)
    chunks, arrivals = [], []
    reader = threading.Thread(target=record, args=(parec, chunks, arrivals), daemon=True)
    reader.start()
    time.sleep(1.0)
    wine = os.environ.get("WINE", "wine")
    before = time.clock_gettime(time.CLOCK_MONOTONIC_RAW)
    out = subprocess.run([wine, args.exe, "--onset", str(args.count)], capture_output=True, text=True,
                         timeout=300).stdout
    time.sleep(0.5)
    parec.terminate()
    parec.wait()
    reader.join(timeout=2)

    qpf = None
    triggers = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) != 2:
            continue
        if parts[0] == "qpf":
            qpf = int(parts[1])
        elif parts[0] == "now":
            now = int(parts[1]) / qpf
            print(f"clock check: program's counter {now:.3f} s, Linux CLOCK_MONOTONIC_RAW before launch "
                  f"{before:.3f} s (the first must follow the second closely)")
        else:
            triggers.setdefault(parts[0], []).append(int(parts[1]) / qpf)

    raw = b"".join(chunks)
    samples = memoryview(raw).cast("h")
    found = onsets(samples, arrivals)
    print(f"recorded {len(samples) // CHANNELS / RATE:.1f} s, {len(found)} onsets")
    for method, times in triggers.items():
        latencies = []
        for t in times:
            after = [o - t for o in found if 0 <= o - t < 1.0]
            if after:
                latencies.append(1000 * after[0])
        if not latencies:
            print(f"{method:10s} no onsets found")
            continue
        latencies.sort()
        p90 = latencies[min(len(latencies) - 1, int(0.9 * len(latencies)))]
        print(f"{method:10s} n={len(latencies):3d}/{len(times)}  trigger -> onset  median {statistics.median(latencies):6.1f} ms"
              f"  p90 {p90:6.1f} ms  min {latencies[0]:6.1f} ms  max {latencies[-1]:6.1f} ms")


if __name__ == "__main__":
    main()
