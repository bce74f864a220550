#!/usr/bin/env bash
# Fuzzes the three readers (catalogue file, selection file, KAVRO.INI) with libFuzzer under
# AddressSanitizer and UBSan, for a bounded time: SECONDS per reader, 60 unless given. Needs
# clang (./scripts/setup.sh fuzz installs it and then runs this). Inputs that reach new code
# are kept in build-fuzz/corpus/<reader>; an input that crashes or breaks a property is left
# in build-fuzz/crashes/ and the script fails. Add such an input to fuzz/seeds/<reader>/ once
# mended, so that every test run replays it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-60}
readers=(catalogue selection profile)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAVRO_FUZZ=ON >/dev/null
cmake --build "$build" --target "${readers[@]/%/_fuzzer}"

mkdir -p "$build/crashes"
failed=()
for reader in "${readers[@]}"; do
    corpus="$build/corpus/$reader"
    mkdir -p "$corpus"
    echo "Fuzzing the $reader reader for $seconds seconds"
    "$build/bin/${reader}_fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$reader-" \
        "$corpus" "$root/fuzz/seeds/$reader" || failed+=("$reader")
done
if ((${#failed[@]})); then
    echo "Failed: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
fi
echo "No crash and no broken property in ${#readers[@]} readers."
