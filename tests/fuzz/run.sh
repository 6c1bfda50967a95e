#!/usr/bin/env bash
# Runs the key-storm fuzz target for SECONDS in JOBS processes that share one
# corpus, then says how fast it went, the longest input it kept and the
# coverage it reached.  New inputs go to BUILD/corpus, the logs to BUILD/logs
# and anything found to BUILD/crash-* (and leak-, timeout-, oom-); the seeds
# beside this script stay as they are.
# Usage: run.sh BUILD SECONDS JOBS
set -euo pipefail
build=$(realpath "$1") seconds=$2 jobs=$3
here=$(realpath "$(dirname "$0")")
mkdir -p "$build/corpus" "$build/logs"
rm -f "$build"/logs/fuzz-*.log
echo "fuzzing for $seconds s in $jobs processes; logs in $build/logs"
# Inputs take their whole length from the start (-len_control=0): the
# program's depths are many keys away, and a slow growth of the length
# never reaches them.
status=0
(cd "$build/logs" && "$build/tests/soridora_fuzz" -max_total_time="$seconds" -max_len=1024 -len_control=0 \
    -dict="$here/keys.dict" -jobs="$jobs" -workers="$jobs" -print_final_stats=1 -artifact_prefix="$build/" \
    "$build/corpus" "$here/corpus" >/dev/null 2>&1) || status=$?

executed=$(cat "$build"/logs/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n + 0}')
longest=$(find "$build/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
long=$(find "$build/corpus" -type f -size +99c | wc -l)
coverage=$(cat "$build"/logs/fuzz-*.log | sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/p' | sort -n | tail -n 1)
echo "fuzz: $executed inputs in $seconds s ($((executed / seconds)) a second);" \
     "the corpus has $(find "$build/corpus" -type f | wc -l) inputs, $long of them of 100 keys or more," \
     "the longest of ${longest:-0} keys; coverage: ${coverage% *} edges, ${coverage#* } features"
found=$(find "$build" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' \
        -o -maxdepth 1 -name 'oom-*')
if [ -n "$found" ]; then
    echo "fuzz: found, see $build/logs:"
    echo "$found"
    exit 1
fi
exit "$status"
