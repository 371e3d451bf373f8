#!/usr/bin/env bash
# Times the whole program, reading included, on generated 902-vertex
# networks: the median wall time of RUNS runs for each network, with the
# peak memory of one run. Several programs given after the build directory
# are run interleaved, so that their figures are comparable.
#
#   bench/whole_program.sh [RUNS] [BUILD_DIR] [PROGRAM...]
set -euo pipefail

runs=${1:-21}
build=${2:-build}
shift $(($# > 2 ? 2 : $#))
programs=("$@")
((${#programs[@]} > 0)) || programs=("$build/maxflow")

generate=$(realpath "$build/bench/maxflow_generate")
for i in "${!programs[@]}"; do programs[i]=$(realpath "${programs[i]}"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program takes names of at most 19 characters: run it beside the files.
cd "$work"

"$generate" dense 902 0 1000000 1 >dense.txt
"$generate" sparse 902 5000 1000000 3 >sparse.txt
"$generate" layered 902 0 1000 4 >layered.txt
"$generate" sparse 902 5000000 1000 5 >huge.txt

median_ms() { sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'; }

printf '%-10s %-28s %10s %10s\n' network program "median ms" "peak KiB"
for network in dense sparse layered huge; do
  echo "$network.txt" >input
  declare -A times=()
  for ((i = 0; i < runs; i++)); do
    for program in "${programs[@]}"; do
      start=$(date +%s%N)
      "$program" <input >/dev/null
      finish=$(date +%s%N)
      times[$program]+="$(((finish - start) / 1000)) "
    done
  done
  for program in "${programs[@]}"; do
    peak=$( { /usr/bin/time -f '%M' "$program" <input >/dev/null; } 2>&1 | tail -1)
    printf '%-10s %-28s %10s %10s\n' "$network" "$program" \
      "$(tr ' ' '\n' <<<"${times[$program]}" | grep . | median_ms)" "$peak"
  done
  unset times
done
