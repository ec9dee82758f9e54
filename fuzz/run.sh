#!/usr/bin/env bash
# Runs libFuzzer targets side by side for SECONDS seconds each, from their seed
# corpora (new inputs go to BUILD/fuzz-work, never into the sources). Fails on
# any crash, leak, timeout or sanitizer report and shows the fuzzer's log.
# Usage: fuzz/run.sh BUILD SECONDS FUZZER...
set -euo pipefail
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

pids=()
for fuzzer in "$@"; do
  name=${fuzzer%_fuzzer}
  work=$build/fuzz-work/$name
  mkdir -p "$work/corpus" "$work/artifacts" "$work/seeds"
  # NAME.seeds.sh writes seeds made on the spot into the folder it is given.
  if [[ -x $here/$name.seeds.sh ]]; then "$here/$name.seeds.sh" "$work/seeds"; fi
  dict=()
  if [[ -f $here/$name.dict ]]; then dict=(-dict="$here/$name.dict"); fi
  # NAME.options: flags of that fuzzer alone, later ones overriding earlier.
  options=()
  if [[ -f $here/$name.options ]]; then
    read -r -a options <<<"$(grep -v '^#' "$here/$name.options" | tr '\n' ' ')" || true
  fi
  "$build/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "${dict[@]}" "${options[@]}" \
    "$work/corpus" "$here/corpus/$name" "$work/seeds" >"$work/log.txt" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
i=0
for fuzzer in "$@"; do
  name=${fuzzer%_fuzzer}
  log=$build/fuzz-work/$name/log.txt
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$fuzzer: no fault in ${runs:-?} runs over ${seconds} s ($(grep -c '' "$log") log lines)"
  else
    failed=$((failed + 1))
    echo "$fuzzer: FAILED; the end of its log ($log):"
    tail -n 60 "$log"
    ls "$build/fuzz-work/$name/artifacts/" || true
  fi
  i=$((i + 1))
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
