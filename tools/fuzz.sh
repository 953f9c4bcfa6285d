#!/usr/bin/env bash
# Builds the loaders' fuzzers with clang (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer),
# replays every committed corpus (seeds and regression inputs), then fuzzes each target for
# FUZZ_SECONDS (default 60). Exits non-zero on any crash, leak, sanitizer report or time-out.
#   FUZZ_BUILD_DIR  build folder (default build-fuzz)        FUZZ_TARGETS  names (default: all)
#   FUZZ_SECONDS    fuzzing time per target (0: replay only) FUZZ_JOBS     targets fuzzed at once
# Needs clang-22 and libclang-rt-22-dev (tools/setup.sh installs them). New inputs found while
# fuzzing stay in the build folder; findings go to <build>/fuzz-artifacts/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
corpora=$root/tests/fuzz/corpus
targets=${FUZZ_TARGETS:-$(cd "$corpora" && ls -d -- */ | tr -d /)}

for tool in clang-22 clang++-22; do
    command -v "$tool" > /dev/null || { echo "fuzz.sh: $tool is missing (apt-get install clang-22 libclang-rt-22-dev)" >&2; exit 1; }
done

export CC=clang-22 CXX=clang++-22
BUILD_DIR=$build BUILD_TYPE=RelWithDebInfo CMAKE_ARGS="-C $root/tests/fuzz/Sanitizers.cmake" \
    bash "$root/tools/build.sh" --target fuzzers

# Every report is fatal and ends the process with a symbolised stack. Leaks are checked when each
# fuzzer exits (LeakSanitizer at exit): libFuzzer's own check after every input sees these loaders
# allocate more than they free within nearly every input (the rest is freed later, outside it) and
# then scans the whole heap each time, which cuts the runs tenfold.
symbolizer=$(command -v llvm-symbolizer-22 || command -v llvm-symbolizer || command -v addr2line || true)
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:leak_check_at_exit=1:allocator_may_return_null=1${symbolizer:+:external_symbolizer_path=$symbolizer}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${symbolizer:+:external_symbolizer_path=$symbolizer}
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -detect_leaks=0)

# The fuzzers' scratch files (a fuzzer ended by a finding leaves them behind), in memory where the
# machine has a memory file system: the preset targets write a file for every input, and a disk's
# file system makes that the slowest part of the run.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=$(mktemp -d /dev/shm/velorin-fuzz-tmp.XXXXXX)
else
    export TMPDIR=$build/fuzz-tmp
    rm -rf "$TMPDIR"
    mkdir -p "$TMPDIR"
fi
trap 'rm -rf "$TMPDIR"' EXIT

failed=()
for name in $targets; do
    fuzzer=$build/tests/fuzz/fuzz_$name
    [ -x "$fuzzer" ] || { echo "fuzz.sh: no fuzzer for $name" >&2; exit 1; }
    mapfile -t inputs < <(find "$corpora/$name" -type f | sort)
    echo "== replay $name: ${#inputs[@]} inputs"
    if ! "$root/tools/fresh-home" "$fuzzer" "${limits[@]}" "${inputs[@]}" > "$build/fuzz-replay-$name.log" 2>&1; then
        tail -n 60 "$build/fuzz-replay-$name.log"
        failed+=("replay $name")
    fi
done

if [ "$seconds" -gt 0 ] && [ ${#failed[@]} -eq 0 ]; then
    # The targets run side by side, each in its own working corpus seeded from the committed one.
    pids=()
    names=()
    for name in $targets; do
        work=$build/fuzz-corpus/$name
        artifacts=$build/fuzz-artifacts/$name
        mkdir -p "$work" "$artifacts"
        json=()
        case $name in
            # Inputs up to 64 KB, a few times the largest seed: every input is read whole, and at
            # megabytes a run got through a few hundred of them. Documents nested far too deep
            # for that size stay covered by the committed regression inputs, replayed whole above
            # (the copies libFuzzer reads from the corpus here are cut to the limit).
            state_blob | preset | sound_preset) json=(-dict="$root/tests/fuzz/json.dict" -max_len=65536) ;;
        esac
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
        echo "== fuzz $name for ${seconds}s"
        "$root/tools/fresh-home" "$build/tests/fuzz/fuzz_$name" "${limits[@]}" "${json[@]}" -max_total_time="$seconds" \
            -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$corpora/$name" \
            > "$build/fuzz-$name.log" 2>&1 &
        pids+=($!)
        names+=("$name")
    done
    for i in "${!pids[@]}"; do
        name=${names[$i]}
        if wait "${pids[$i]}"; then
            echo "== $name: $(grep -E '^stat::number_of_executed_units' "$build/fuzz-$name.log" | awk '{print $2}') runs, no finding"
        else
            tail -n 80 "$build/fuzz-$name.log"
            echo "== $name: FINDING, input saved in $build/fuzz-artifacts/$name/"
            failed+=("fuzz $name")
        fi
    done
fi

if [ ${#failed[@]} -gt 0 ]; then
    printf 'fuzz.sh: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
if [ "$seconds" -gt 0 ]; then
    echo "fuzz.sh: every corpus replayed cleanly and ${seconds}s of fuzzing per target found nothing"
else
    echo "fuzz.sh: every corpus replayed cleanly"
fi
