#!/usr/bin/env bash
# Times the whole program, reading included, with hyperfine on generated
# 902-vertex networks, side by side with the straightforward build and,
# where they were built, the LEMON and Boost.Graph peers: widest-path
# augmentation with each library's Dijkstra (the same job) and each
# library's push-relabel. Checks that every program finds the same maximum,
# counts how often the widest-path peers make as many augmentations as the
# program, prints a Markdown table of medians with the peak memory of one
# run of each, and writes it, with the ratios, the machine and the commit,
# to the top of bench/RESULTS.md (the hand-kept section below it stays).
#
#   bench/whole_program.sh [RUNS] [BUILD_DIR]
set -euo pipefail

runs=${1:-21}
build=$(realpath "${2:-build}")
repository=$(realpath "$(dirname "$0")/..")
results_file=$repository/bench/RESULTS.md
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
"$generate" frames 902 10 1000 9 >frames10.txt
"$generate" frames 902 20 1000 10 >frames20.txt
# The public worst cases for augmenting paths (bench/adversaries/README.md),
# under names short enough for the straightforward build.
cp "$repository/bench/adversaries/anti-shortest-paths.txt" anti-sp.txt
cp "$repository/bench/adversaries/anti-widest-path.txt" anti-wp.txt
cp "$repository/bench/adversaries/anti-capacity-scaling.txt" anti-cs.txt

maximum_of() { "$@" | grep -Eo '[0-9]+$' | tail -1; }
augmentations_of() { "$@" | sed -n 's/^After \([0-9]*\) augmentations.*/\1/p; s/^augmentations //p'; }

networks=(dense dense10 sparse layered bipartite huge frames10 frames20 anti-sp anti-wp anti-cs)
for network in "${networks[@]}"; do
  file=$network.txt
  echo "$file" >"$network.in"
  names=("maxflow" "straightforward")
  commands=("$program $file" "$straightforward < $network.in")
  if [[ -x $peer ]]; then
    names+=("Boost widest path" "LEMON widest path" "LEMON Preflow" "Boost push-relabel")
    commands+=("$peer boost-widest $file" "$peer lemon-widest $file" "$peer lemon $file"
      "$peer boost $file")
  fi
  expected=$(maximum_of "$program" "$file")
  for command in "${commands[@]:1}"; do
    got=$(maximum_of bash -c "$command")
    [[ $got == "$expected" ]] || { echo "maximum $got differs from $expected: $command" >&2; exit 1; }
  done
  if [[ -x $peer ]]; then
    counts="$network $(augmentations_of "$program" "$file")"
    for library in boost-widest lemon-widest; do
      counts+=" $(augmentations_of "$peer" "$library" "$file")"
    done
    echo "$counts" >>counts.txt
  fi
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
    "${peaks[@]}" >>rows.json <<'PY'
import json, sys
network = sys.argv[1]
direct = json.load(open(sys.argv[2]))["results"]
results = direct[:1] + json.load(open(sys.argv[3]))["results"] + direct[1:]
rest = sys.argv[4:]
names, peaks = rest[:rest.index("--")], rest[rest.index("--") + 1:]
for name, result, peak in zip(names, results, peaks):
    print(json.dumps({"network": network, "program": name, "median": result["median"] * 1000,
                      "peak": int(peak) / 1024}))
PY
done

commit=$(git -C "$repository" rev-parse --short HEAD)
git -C "$repository" diff --quiet HEAD -- || commit="$commit with uncommitted changes"
machine=$(lscpu | sed -n 's/^Model name: *//p; s/^CPU family: *//p; s/^Model: *//p' | paste -sd,)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
touch counts.txt
python3 - rows.json counts.txt "$results_file" "$(date -u +%F)" "$machine" "$(nproc)" \
  "$("$compiler" --version | head -1)" "$commit" "$runs" <<'PY'
import json, sys
rows_file, counts_file, results_file, day, machine, cores, compiler, commit, runs = sys.argv[1:]
rows = [json.loads(line) for line in open(rows_file)]
counts = [line.split() for line in open(counts_file)]
def ms(value):
    return f"{value:.2f}" if value < 10 else f"{value:.1f}"
table = ["| network | program | median ms | peak MiB |", "|---|---|---|---|"]
table += [f"| {r['network']} | {r['program']} | {ms(r['median'])} | {r['peak']:.1f} |" for r in rows]
others = [p for p in dict.fromkeys(r["program"] for r in rows) if p != "maxflow"]
same_job = [p for p in others if "widest" in p]
columns = others + (["faster widest-path peer"] if same_job else [])
ratios = ["| network | " + " | ".join(columns) + " |", "|---|" + "---|" * len(columns)]
for network in dict.fromkeys(r["network"] for r in rows):
    median = {r["program"]: r["median"] for r in rows if r["network"] == network}
    if same_job:
        median["faster widest-path peer"] = min(median[p] for p in same_job)
    ratios.append(f"| {network} | " + " | ".join(f"{median['maxflow'] / median[p]:.2f}"
                                                 for p in columns) + " |")
agreement = ["| network | maxflow | Boost widest path | LEMON widest path |", "|---|---|---|---|"]
agreement += [f"| {c[0]} | {c[1]} | {c[2]} | {c[3]} |" for c in counts]
same = sum(c[1] == c[2] for c in counts) + sum(c[1] == c[3] for c in counts)
name, family, model = (machine.split(",") + ["", "", ""])[:3]
generated = f"""# Whole-program measurements

Written by `bench/whole_program.sh {runs}` on {day} at commit {commit}.

- Machine: {name} (family {family}, model {model}), {cores} cores.
- Compiler: {compiler}.

Medians of {runs} runs by hyperfine (the program and the peers without a shell; the straightforward
build, which reads the file name from standard input, through one); peak
memory from one run each. The networks, made by
`build/bench/maxflow_generate SHAPE VERTICES EDGES MAXCAPACITY SEED`
(source 1, sink 902; the source of frames is the first vertex of its
first frame):

- dense: `dense 902 0 1000000 1`, every pair joined once, 406,351 records;
- dense10: `dense 902 0 10 2`, the same with capacities 1 to 10;
- sparse: `sparse 902 5000 1000000 3`;
- layered: `layered 902 0 1000 4`, layers of 30, three edges a vertex into
  the next layer;
- bipartite: `bipartite 902 5000 1000000 6`, the source feeding one half,
  the other half feeding the sink, 5,000 random edges between the halves:
  every widest path is held by one middle edge, so a run needs 4,946
  augmentations;
- huge: `sparse 902 5000000 1000 5`, 5,000,000 records, 68 MB;
- frames10, frames20: `frames 902 10 1000 9` and `frames 902 20 1000 10`,
  after Goldfarb and Grigoriadis's GENRMF family, hard for augmenting-path
  algorithms: nine frames of 10 by 10 vertices and two of 20 by 20, each a
  grid of ample edges whose rows and columns alternate in direction (a pair
  holds one edge), each vertex joined to one of the next frame by a random
  permutation with a capacity from 1 to 1000;
- anti-sp, anti-wp, anti-cs: the public worst cases of
  `bench/adversaries/` (README.md there names their generators): built to
  defeat shortest augmenting paths, the most improving (widest) path, and
  capacity scaling; 878, 858 and 639 vertices, 4,808, 4,494 and 4,379
  augmentations.

Boost widest path and LEMON widest path do the program's job with the
library: widest-path augmentation by its Dijkstra over the bottleneck
semiring (Boost's `dijkstra_shortest_paths` on a compressed sparse row
residual graph filtered to positive residual capacity, LEMON's `Dijkstra`
with a max-heap on its `ResidualDigraph` of a static digraph), stopping
each search at the sink. LEMON Preflow and Boost push-relabel find the same
maximum by push-relabel, which neither finds nor counts widest paths.

The program's median as a fraction of each other program's (below 1: the
program is faster):

""" + "\n".join(ratios) + "\n\nMedians:\n\n" + "\n".join(table) + f"""

Augmentations made (ties may break otherwise in a peer's heap; the counts
agree in {same} of {2 * len(counts)} comparisons):

""" + "\n".join(agreement) + "\n"
marker = "## What limits each figure"
try:
    kept = open(results_file).read()
    kept = kept[kept.index(marker):] if marker in kept else marker + "\n"
except FileNotFoundError:
    kept = marker + "\n"
open(results_file, "w").write(generated + "\n" + kept)
print("\n".join(ratios) + "\n\n" + "\n".join(table) + "\n\n" + "\n".join(agreement))
PY
