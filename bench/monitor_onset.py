#!/usr/bin/python3
"""Trigger-to-onset latency on the main output and on the monitor, and how far apart the two onsets of one
press are, measured in recordings of both devices.

    /usr/bin/python3 bench/monitor_onset.py BUILD/bench/monitor_latency.exe [--count 20]

Run inside the Wine environment (source scripts/wine-env.sh; wine_env_up). A second PulseAudio null sink,
"monitor", is loaded for the monitor and unloaded afterwards; the environment's "test" sink is the main
output. Both sinks' monitors are recorded with parec while monitor_latency.exe plays a tone through the
engine with the monitor open and prints the QueryPerformanceCounter value of every press. Both recordings
take their clock from the arrival times of their chunks (CLOCK_MONOTONIC_RAW, which Wine's counter follows),
the way bench/audio_onset.py does. Prints figures; not a test.
"""

import argparse
import os
import statistics
import subprocess
import threading
import time

from audio_onset import CHANNELS, RATE, onsets, record

MONITOR_ARGS = ["sink_name=monitor", "norewinds=1", "channels=2", "sink_properties=device.description=MonitorSink"]


def pactl(*args):
    return subprocess.run(["pactl", *args], capture_output=True, text=True, timeout=30)


def start_recording(source):
    proc = subprocess.Popen(["parec", "--raw", "-d", source, "--format=s16le", f"--rate={RATE}",
                             f"--channels={CHANNELS}", "--latency-msec=20"], stdout=subprocess.PIPE)
    chunks, arrivals = [], []
    reader = threading.Thread(target=record, args=(proc, chunks, arrivals), daemon=True)
    reader.start()
    return proc, reader, chunks, arrivals


def stop_recording(recording):
    proc, reader, chunks, arrivals = recording
    proc.terminate()
    proc.wait()
    reader.join(timeout=2)
    samples = memoryview(b"".join(chunks)).cast("h")
    return onsets(samples, arrivals)


def summary(name, values):
    values = sorted(values)
    if not values:
        print(f"{name:28s} none")
        return
    p90 = values[min(len(values) - 1, int(0.9 * len(values)))]
    print(f"{name:28s} n={len(values):3d}  median {statistics.median(values):6.1f} ms  p90 {p90:6.1f} ms"
          f"  min {values[0]:6.1f} ms  max {values[-1]:6.1f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--monitor-rate", type=int, default=48000,
                        help="the monitor sink's rate; another than the main sink's 48000 makes the monitor convert")
    args = parser.parse_args()

    module = pactl("load-module", "module-null-sink", f"rate={args.monitor_rate}", *MONITOR_ARGS).stdout.strip()
    pactl("set-default-sink", "test")
    try:
        time.sleep(1.5)  # the device list the engine sees is at most a second old
        main_rec = start_recording("test.monitor")
        monitor_rec = start_recording("monitor.monitor")
        time.sleep(1.0)
        wine = os.environ.get("WINE", "wine")
        run = subprocess.run([wine, args.exe, "TestSink", "MonitorSink", str(args.count), "--onset"],
                             capture_output=True, text=True, timeout=600)
        out = run.stdout
        time.sleep(0.5)
        main_onsets = stop_recording(main_rec)
        monitor_onsets = stop_recording(monitor_rec)
    finally:
        if module:
            pactl("unload-module", module)

    if run.returncode != 0:
        print(f"{os.path.basename(args.exe)} ended with {run.returncode}: {run.stderr.strip()[-400:]}")
        return 1
    qpf = None
    presses = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "qpf":
            qpf = int(parts[1])
        elif len(parts) == 2 and parts[0] == "press" and qpf:
            presses.append(int(parts[1]) / qpf)
        elif parts and not parts[0] in ("now", "press", "qpf"):
            print(line)
    to_main, to_monitor, apart = [], [], []
    for t in presses:
        a = [o - t for o in main_onsets if 0 <= o - t < 1.0]
        b = [o - t for o in monitor_onsets if 0 <= o - t < 1.0]
        if a:
            to_main.append(1000 * a[0])
        if b:
            to_monitor.append(1000 * b[0])
        if a and b:
            apart.append(1000 * (b[0] - a[0]))
    print(f"recorded: {len(main_onsets)} onsets on the main sink, {len(monitor_onsets)} on the monitor sink, "
          f"{len(presses)} presses")
    summary("trigger -> onset, main", to_main)
    summary("trigger -> onset, monitor", to_monitor)
    summary("onset monitor - main", apart)
    return 0 if presses else 1


if __name__ == "__main__":
    raise SystemExit(main())
