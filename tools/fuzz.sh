#!/usr/bin/env bash
# Runs the fuzzers for as long as wanted, after the usual set-up and build:
#   tools/fuzz.sh SECONDS [NAME...]
# NAME is atlas, png, questions, script, record or wordlibrary (default: all,
# each in its own process). New inputs are kept in build/fuzz/NAME, findings
# (crash-*, leak-*, timeout-*) in build/fuzz/findings; a finding stops its fuzzer.
set -eo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: tools/fuzz.sh SECONDS [NAME...]}"
shift
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(atlas png questions script record wordlibrary)
. tools/deps.sh
laotie_install_deps
laotie_build
dir="$(realpath "${LAOTIE_BUILD_DIR:-build}")"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
mkdir -p "$dir/fuzz/findings"
pids=()
for name in "${names[@]}"; do
  case "$name" in
    record|wordlibrary) bin="$dir/tests/state/fuzz_$name"; seeds=() ;;
    *) bin="$dir/asan/tests/fuzz/fuzz_$name"; seeds=("tests/fuzz/corpus/$name") ;;
  esac
  [ -x "$bin" ] || { echo "tools/fuzz.sh: no fuzzer $name ($bin)" >&2; exit 2; }
  extra=()
  [ "$name" = record ] && extra=(-len_control=0 -max_len=1000)
  mkdir -p "$dir/fuzz/$name"
  "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}" \
    -artifact_prefix="$dir/fuzz/findings/$name-" "$dir/fuzz/$name" "${seeds[@]}" \
    >"$dir/fuzz/$name.log" 2>&1 &
  pids+=($!)
  echo "fuzzing $name for $seconds s (log: $dir/fuzz/$name.log)"
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
ls "$dir/fuzz/findings"
exit $status
