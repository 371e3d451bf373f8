#!/usr/bin/env bash
# Times Graphviz's layouts of the program's picture on generated networks of
# growing size, dot against sfdp, to choose where the program switches from
# one to the other. Each layout gets at most LIMIT seconds.
#
#   bench/pictures.sh [BUILD_DIR] [LIMIT]
set -euo pipefail

build=$(realpath "${1:-build}")
limit=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "| vertices | edges | engine | seconds |"
echo "|---|---|---|---|"
for size in "20 60" "30 100" "40 150" "60 150" "60 250" "100 300" "100 1000" "902 5000"; do
  read -r vertices edges <<<"$size"
  "$build/bench/maxflow_generate" sparse "$vertices" "$edges" 100 7 >net.txt
  "$build/maxflow" --no-trace --dot=net.dot net.txt >/dev/null 2>&1
  for engine in dot sfdp; do
    start=$(date +%s.%N)
    if timeout "$limit" dot -K"$engine" -Tsvg net.dot >net.svg 2>/dev/null; then
      seconds=$(echo "$(date +%s.%N) - $start" | bc)
      printf '| %s | %s | %s | %.2f |\n' "$vertices" "$edges" "$engine" "$seconds"
    else
      printf '| %s | %s | %s | over %s |\n' "$vertices" "$edges" "$engine" "$limit"
    fi
  done
done
