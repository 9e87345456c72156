#!/usr/bin/env bash
# Runs each PNG reading benchmark in a process of its own, three times, and prints each run's time
# and peak: a surface reuses memory an earlier one in the process let go of, which would spare
# our reader the first touch that the others pay.
set -euo pipefail
bench="${1:?build folder}/bench/png_read_bench"
for name in BM_FirstTouch BM_OurReader/1 BM_Toolkit/1 BM_Stb/1 BM_OurReader/16 BM_Toolkit/16 \
    BM_Stb/16; do
  for run in 1 2 3; do
    "$bench" --benchmark_filter="^${name}/iterations" 2>/dev/null | sed "s/\x1b\[[0-9;]*m//g" |
      awk -v n="$name" '$1 ~ /^BM_/ { printf "%-16s %8s ms  peak %8s MiB\n", n, $2, $NF }'
  done
done
