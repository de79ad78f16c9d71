#!/usr/bin/env bash
# Builds the WAVE reader's libFuzzer target with AddressSanitizer and UBSan and runs it for a bounded time.
#   bash tools/run-fuzz.sh [seconds]      (default 60; exit status non-zero when a crash was found)
# The corpus grows in build/fuzz/corpus between runs; a crashing input is left in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
  tests/fuzz/wav_reader_fuzz.cpp audio/wav_reader.cpp audio/channel_fold.cpp audio/content_sniffer.cpp \
  audio/resampler.cpp -o "$out/wav_reader_fuzz"

# Seeds: one small file of each sample format the reader knows, plus the MP3 fixtures for the sniffer.
if [ -z "$(ls -A "$out/corpus")" ]; then
  for format in "-b 8 -c 1" "-b 16 -c 2" "-b 24 -c 2" "-b 32 -c 1" "-e floating-point -b 32 -c 2" \
              "-e floating-point -b 64 -c 1" "-b 16 -c 6"; do
    name=$(echo "$format" | tr -d ' -')
    # shellcheck disable=SC2086
    sox -n -r 8000 $format "$out/corpus/seed$name.wav" synth 0.005 sine 440 2>/dev/null
  done
  cp tests/data/*.mp3 "$out/corpus/"
fi

"$out/wav_reader_fuzz" "$out/corpus" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" -print_final_stats=1
