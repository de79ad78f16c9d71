#!/usr/bin/env bash
# Builds the libFuzzer targets of every parser that reads a user's files (AddressSanitizer, UBSan) and runs
# each for its share of a time budget of fuzzing (two targets at a time, see LANXI_FUZZ_JOBS below):
#   bash tools/run-fuzz.sh [seconds] [target...]   (default: 60 s over all targets)
# Exit status is non-zero when a target fails to build or finds a crash. Each target keeps a growing working
# corpus in build/fuzz/<target>/corpus, seeded from tests/fuzz/corpus/<target>; a crashing input is left in
# build/fuzz/<target>/ and the run's log in build/fuzz/<target>/fuzz.log.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
out=build/fuzz

# target | sources besides tests/fuzz/<target>_fuzz.cpp | longest input
declare -A sources=(
  [wav_reader]="audio/wav_reader.cpp audio/channel_fold.cpp audio/content_sniffer.cpp audio/mpeg_frame_header.cpp audio/resampler.cpp"
  [audio_tags]="audio/audio_tags.cpp audio/content_sniffer.cpp audio/mpeg_frame_header.cpp audio/mpeg_segments.cpp"
  [ini_store]="platform/ini_store.cpp"
  [song_file]="app/songs/song_file.cpp"
  [song_search]="app/songs/song_search.cpp app/songs/song_initials.cpp app/songs/pinyin_table.cpp"
  [key_chart_file]="app/songs/key_chart_file.cpp"
  [slot_paths]="app/soundpad/slot_paths.cpp"
  [slot_name_check]="app/soundpad/slot_name_check.cpp app/soundpad/slot_paths.cpp"
  [picture_scale]="skin/picture_scale.cpp"
  [saved_device]="app/soundpad/saved_device.cpp"
)
declare -A max_len=([wav_reader]=16384 [audio_tags]=16384 [ini_store]=8192 [picture_scale]=10000)
all=(wav_reader audio_tags ini_store song_file song_search key_chart_file slot_paths slot_name_check picture_scale
  saved_device)
targets=("$@"); [ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
share=$((seconds / ${#targets[@]})); [ "$share" -ge 1 ] || share=1

build() { # target -> binary, rebuilt when a source or header is newer
  local target=$1 dir=$out/$1 binary=$out/$1/$1_fuzz
  local files=(tests/fuzz/"$target"_fuzz.cpp ${sources[$target]})
  mkdir -p "$dir"
  if [ -x "$binary" ] && [ -z "$(find "${files[@]}" platform/*.h audio/*.h app/songs/*.h app/soundpad/*.h skin/*.h \
        -newer "$binary" 2>/dev/null)" ]; then
    return 0
  fi
  # One object per source, so that a compiler cache (where there is one) can keep them between runs.
  local flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
               -Wall -Wextra -Wno-missing-field-initializers -Werror)
  local compiler=(clang++) file objects=()
  command -v ccache >/dev/null 2>&1 && compiler=(ccache clang++)
  : >"$dir/build.log"
  for file in "${files[@]}"; do
    objects+=("$dir/obj/${file%.cpp}.o")
    mkdir -p "$(dirname "${objects[-1]}")"
    "${compiler[@]}" "${flags[@]}" -I. -c "$file" -o "${objects[-1]}" >>"$dir/build.log" 2>&1 || return 1
  done
  clang++ "${flags[@]}" "${objects[@]}" -o "$binary" >>"$dir/build.log" 2>&1
}

seed() { # target -> working corpus holding at least the seeds of the repository
  local target=$1 corpus=$out/$1/corpus
  mkdir -p "$corpus"
  if [ -d tests/fuzz/corpus/"$target" ]; then cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null; fi
  if [ "$target" = wav_reader ] && [ ! -e "$corpus/seedb16c2.wav" ]; then
    # One small file of each sample format the reader knows, plus the MP3 fixtures for the sniffer.
    for format in "-b 8 -c 1" "-b 16 -c 2" "-b 24 -c 2" "-b 32 -c 1" "-e floating-point -b 32 -c 2" \
                "-e floating-point -b 64 -c 1" "-b 16 -c 6"; do
      # shellcheck disable=SC2086
      sox -n -r 8000 $format "$corpus/seed$(echo "$format" | tr -d ' -').wav" synth 0.005 sine 440 2>/dev/null
    done
    cp tests/data/*.mp3 "$corpus/"
  fi
}

# Runs one target for its share; prints its one-line outcome and fails when it found a crash.
fuzz() { # target
  local target=$1
  seed "$target"
  local dict=(); [ -f tests/fuzz/"$target".dict ] && dict=(-dict=tests/fuzz/"$target".dict)
  local log=$out/$target/fuzz.log status runs cov
  "$out/$target/${target}_fuzz" "$out/$target/corpus" "${dict[@]}" -max_total_time="$share" \
    -max_len="${max_len[$target]:-4096}" -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$out/$target/" \
    -print_final_stats=1 >"$log" 2>&1
  status=$?
  runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
  cov=$(grep -oE '(DONE|pulse|NEW|REDUCE|INITED) +cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -n1 |
    sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+)/cov \1, ft \2, corpus \3/')
  if [ $status -eq 0 ]; then
    echo "fuzz $target: ${runs:-?} runs in $share s, ${cov:-no coverage line}: ok"
  else
    echo "fuzz $target: FAILED after ${runs:-?} runs (exit $status), log $log:"
    grep -E 'ERROR|_fuzz: |SUMMARY|Test unit written|^artifact_prefix' "$log" | head -n 8 | sed 's/^/  /'
    return 1
  fi
}

# Builds, then fuzzing runs, go LANXI_FUZZ_JOBS (default 2, one per core) at a time: each target still gets its
# whole share of the budget, the run ends sooner. Outcomes are printed in the order of the targets.
jobs_at_once=${LANXI_FUZZ_JOBS:-2}
in_parallel() { # step target... -> runs `step target` for each, jobs_at_once at a time; fails if one failed
  local target status=0
  for target in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n; done
    mkdir -p "$out/$target"
    { "$1" "$target" >"$out/$target/$1.out" 2>&1; echo $? >"$out/$target/$1.status"; } &
  done
  wait
}

failed=0
runnable=()
for target in "${targets[@]}"; do
  if [ -z "${sources[$target]+set}" ]; then echo "fuzz $target: no such target"; failed=1; continue; fi
  runnable+=("$target")
done
in_parallel build "${runnable[@]}"
built=()
for target in "${runnable[@]}"; do
  if [ "$(cat "$out/$target/build.status")" = 0 ]; then
    built+=("$target")
  else
    echo "fuzz $target: BUILD FAILED"; cat "$out/$target/build.log"; failed=1
  fi
done
in_parallel fuzz "${built[@]}"
for target in "${built[@]}"; do
  cat "$out/$target/fuzz.out"
  [ "$(cat "$out/$target/fuzz.status")" = 0 ] || failed=1
done
exit $failed
