#!/usr/bin/env bash
# Builds the libFuzzer preset and fuzzes the scene loader for 60 seconds. Any crash,
# leak or sanitizer report ends the run with a non-zero status and fails the suite.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs="${GAME_JOBS:-2}"
seconds="${GAME_FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_scene_loader -j "$jobs"

fuzzer=build/fuzz/platform/content/fuzz/fuzz_scene_loader
work=build/fuzz/scene-corpus        # new inputs land here, not in the committed seeds
artifacts=build/fuzz/artifacts/
mkdir -p "$work" "$artifacts"

# A failure prints its report and leaves the input under build/fuzz/artifacts/.
# The seeds hold files built to exhaust memory or time (deep nesting, templates placing each
# other many times over, a clip crowded with events); a loader that stops at its limits
# handles each in a few megabytes, so a run that needs 1.5 GB (the sanitizer's quarantine and
# the growing corpus take about half of that) or one allocation of 512 MB is a failure.
# The length allows the largest seed whole.
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  "$fuzzer" "$work" tests/fuzz/corpus/scene \
    -dict=tests/fuzz/scene.dict \
    -max_total_time="$seconds" \
    -max_len=65536 \
    -timeout=10 \
    -rss_limit_mb=1536 \
    -malloc_limit_mb=512 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts"
