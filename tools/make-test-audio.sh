#!/usr/bin/env bash
# Makes the small audio fixtures the engine tests decode with the system's decoders. WAVE fixtures are
# written by the tests themselves; MP3 needs an encoder, so its outputs are committed:
#   tests/data/tone-440hz-mono.mp3    0.5 s, 440 Hz sine at half scale, 44.1 kHz mono, 64 kbit/s
#   tests/data/tone-1khz-stereo.mp3   0.5 s, 1 kHz sine at half scale, 48 kHz stereo, 96 kbit/s
#   tests/data/joined-22k-mono-44k-stereo.mp3   two MP3s joined end to end, as effect packs are made: 0.5 s
#       of 440 Hz at 22.05 kHz mono, 32 kbit/s (its ID3v1 tag behind it), then 0.5 s of 1 kHz at 44.1 kHz
#       stereo, 96 kbit/s (its ID3v2 tag in front); each part has its encoder's information frame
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
sox -n -r 22050 -c 1 -b 16 "$tmp/c.wav" synth 0.5 sine 440 vol 0.5
lame --quiet --noreplaygain --resample 22.05 -b 32 -m m --id3v1-only --tt "lead-in" "$tmp/c.wav" "$tmp/c.mp3"
sox -n -r 44100 -c 2 -b 16 "$tmp/d.wav" synth 0.5 sine 1000 vol 0.5
lame --quiet --noreplaygain --resample 44.1 -b 96 -m j --id3v2-only --tt "effect" "$tmp/d.wav" "$tmp/d.mp3"
cat "$tmp/c.mp3" "$tmp/d.mp3" > "$out/joined-22k-mono-44k-stereo.mp3"
ls -l "$out"/*.mp3
