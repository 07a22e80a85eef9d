#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, all at once, on
# the shipped data as seeds; fails when any finds a crash, a leak, undefined
# behaviour or a hang. Usage: run-fuzzers.sh BUILD_DIR [SECONDS]
# New inputs go to BUILD_DIR/fuzz-corpus/<target>, findings to
# BUILD_DIR/fuzz-findings/<target>/ and each run's output to
# BUILD_DIR/fuzz-findings/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}

# target: the seed files, from the shipped data where it has them.
seeds_DataFile_fuzz=$(find data -name '*.json' | sort)
seeds_Template_fuzz=$(find data/templates -name '*.json' | sort)
seeds_Localization_fuzz=$(find data/text -name '*.txt' | sort)
seeds_PreferenceStore_fuzz="fuzz/seeds/preferences.json data/settings/defaults.json"
seeds_SafeArea_fuzz="fuzz/seeds/safe-area.txt"
seeds_SvgDocument_fuzz=$(find data/sprites -name '*.svg' | sort)
# No sound ships as a file: a short 16-bit stereo WAV is written here, and
# ffmpeg writes the reader's one format (16-bit stereo at 48 kHz, with the
# LIST chunk ffmpeg puts before the data, and the extended format chunk of
# three channels) beside ones it refuses (other rates, channels, bits), so
# the fuzzer starts inside every branch of the reader.
generated="$build/fuzz-generated"
rm -rf "$generated"
mkdir -p "$build/fuzz-seeds" "$generated/wav" "$generated/video"
printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x80\xbb\x00\x00\x00\xee\x02\x00\x04\x00\x10\x00data\x08\x00\x00\x00\x00\x40\x00\xc0\xff\x7f\x00\x80' >"$generated/wav/tone.wav"
wav() {  # name, then ffmpeg's output options
  local name=$1
  shift
  ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=0.005" "$@" -y "$generated/wav/$name.wav"
}
wav s16-stereo-48k -ac 2 -c:a pcm_s16le
wav s16-mono-48k -ac 1 -c:a pcm_s16le
wav s16-three-48k -ac 3 -c:a pcm_s16le
wav s16-stereo-44k -ac 2 -ar 44100 -c:a pcm_s16le
wav u8-stereo-48k -ac 2 -c:a pcm_u8
wav f32-stereo-48k -ac 2 -c:a pcm_f32le
seeds_WavDecoder_fuzz=$(find "$generated/wav" -name '*.wav' | sort)
# Input scripts: the play-testing fixtures and one line of every kind.
seeds_InputScript_fuzz="fuzz/seeds/input-script.txt $(find tests/fixtures/playtest -name '*.txt' | sort | tr '\n' ' ')"
seeds_AnimatorController_fuzz=$(find data/animators tests/fixtures/animators -name '*.json' | sort)
seeds_GameData_fuzz="data/game/gamedata.json"
# Tiny clips of the codec the game's clips use, in MP4; one is 20 pixels
# wide, not a whole number of the blocks FFmpeg's converter writes.
for size in 16x16 48x32 20x14; do
  ffmpeg -loglevel error -f lavfi -i "testsrc=size=$size:rate=12:duration=0.25" -c:v mpeg4 -bf 2 \
    -y "$generated/video/clip-$size.mp4"
done
seeds_VideoContainer_fuzz=$(find "$generated/video" -name '*.mp4' | sort)
targets="DataFile_fuzz Template_fuzz Localization_fuzz PreferenceStore_fuzz SafeArea_fuzz SvgDocument_fuzz WavDecoder_fuzz
  InputScript_fuzz AnimatorController_fuzz GameData_fuzz VideoContainer_fuzz"

pids=()
for target in $targets; do
  binary="$build/fuzz/$target"
  [ -x "$binary" ] || { echo "run-fuzzers: $binary is not built" >&2; exit 1; }
  seeds="$build/fuzz-seeds/$target"
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings"
  var="seeds_$target"
  for file in ${!var}; do
    cp "$file" "$seeds/$(echo "$file" | tr / _)"
  done
  "$binary" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$findings.log" 2>&1 &
  pids+=("$!")
done

failed=0
set -- $targets
for pid in "${pids[@]}"; do
  target=$1
  shift
  if wait "$pid"; then
    echo "fuzz: $target ran ${seconds} s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "$build/fuzz-findings/$target.log" | grep -o '[0-9]*$') inputs, nothing found"
  else
    failed=1
    echo "fuzz: $target FOUND A PROBLEM; its log:" >&2
    tail -n 60 "$build/fuzz-findings/$target.log" >&2
  fi
done
exit $failed
