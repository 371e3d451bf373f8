#!/usr/bin/env bash
# Times the whole program, reading included, with hyperfine on generated
# 902-vertex networks, side by side with the straightforward build and,
# where they were built, the LEMON and Boost.Graph peers. Prints a Markdown
# table of medians with the peak memory of one run of each, and checks that
# every program finds the same maximum.
#
#   bench/whole_program.sh [RUNS] [BUILD_DIR]
set -euo pipefail

runs=${1:-21}
build=$(realpath "${2:-build}")
program=$build/maxflow
straightforward=$build/bench/maxflow_straightforward
peer=$build/bench/peers/maxflow_peer
generate=$build/bench/maxflow_generate
for tool in hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "whole_program.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The straightforward build asks for a name of at most 19 characters: the
# files are named so, and everything runs in their folder.
cd "$work"
"$generate" dense 902 0 1000000 1 >dense.txt
"$generate" dense 902 0 10 2 >dense10.txt
"$generate" sparse 902 5000 1000000 3 >sparse.txt
"$generate" layered 902 0 1000 4 >layered.txt
"$generate" bipartite 902 5000 1000000 6 >bipartite.txt
"$generate" sparse 902 5000000 1000 5 >huge.txt

maximum_of() { "$@" | grep -Eo '[0-9]+$' | tail -1; }

echo "| network | program | median ms | peak MiB |"
echo "|---|---|---|---|"
for network in dense dense10 sparse layered bipartite huge; do
  file=$network.txt
  echo "$file" >"$network.in"
  names=("maxflow" "straightforward")
  commands=("$program $file" "$straightforward < $network.in")
  if [[ -x $peer ]]; then
    names+=("LEMON Preflow" "Boost push-relabel")
    commands+=("$peer lemon $file" "$peer boost $file")
  fi
  expected=$(maximum_of "$program" "$file")
  for command in "${commands[@]:1}"; do
    got=$(maximum_of bash -c "$command")
    [[ $got == "$expected" ]] || { echo "maximum $got differs from $expected: $command" >&2; exit 1; }
  done
  # The straightforward build reads the file name from standard input, so it
  # runs through a shell; the others run without one, whose start-up
  # hyperfine could not take out of runs of a few milliseconds precisely.
  direct=("${commands[0]}" "${commands[@]:2}")
  hyperfine --style none -N --warmup 2 --runs "$runs" --export-json "$network.direct.json" \
    "${direct[@]}" >/dev/null
  hyperfine --style none --warmup 2 --runs "$runs" --export-json "$network.shell.json" \
    "${commands[1]}" >/dev/null
  peaks=()
  for command in "${commands[@]}"; do
    peaks+=("$( { /usr/bin/time -f '%M' bash -c "exec $command" >/dev/null; } 2>&1 | tail -1)")
  done
  python3 - "$network" "$network.direct.json" "$network.shell.json" "${names[@]}" -- \
    "${peaks[@]}" <<'PY'
import json, sys
network = sys.argv[1]
direct = json.load(open(sys.argv[2]))["results"]
results = direct[:1] + json.load(open(sys.argv[3]))["results"] + direct[1:]
rest = sys.argv[4:]
names, peaks = rest[:rest.index("--")], rest[rest.index("--") + 1:]
for name, result, peak in zip(names, results, peaks):
    ms = result["median"] * 1000
    digits = 2 if ms < 10 else 1
    print(f"| {network} | {name} | {ms:.{digits}f} | {int(peak) / 1024:.1f} |")
PY
done
