#!/usr/bin/env bash
# Makes the small audio fixtures the engine tests decode with the system's decoders. WAVE fixtures are
# written by the tests themselves; MP3 needs an encoder, so its outputs are committed:
#   tests/data/tone-440hz-mono.mp3    0.5 s, 440 Hz sine at half scale, 44.1 kHz mono, 64 kbit/s
#   tests/data/tone-1khz-stereo.mp3   0.5 s, 1 kHz sine at half scale, 48 kHz stereo, 96 kbit/s
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
sox -n -r 44100 -c 1 -b 16 "$tmp/a.wav" synth 0.5 sine 440 vol 0.5
lame --quiet --noreplaygain -t -b 64 -m m "$tmp/a.wav" "$out/tone-440hz-mono.mp3"
sox -n -r 48000 -c 2 -b 16 "$tmp/b.wav" synth 0.5 sine 1000 vol 0.5
lame --quiet --noreplaygain -t -b 96 -m j "$tmp/b.wav" "$out/tone-1khz-stereo.mp3"
ls -l "$out"/*.mp3
