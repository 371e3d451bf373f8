"""--json, parsed by Python's json module, says what the text reports say.

The cut, the flows and the paths of the JSON document must be those of
--cut, --flows and --paths.

Runs the program on the sample network, the twelve-vertex example and
random networks, with --cut --flows once as text and once as JSON, and
compares every number.

    json_reports.py MAXFLOW EXAMPLES_FOLDER
"""
import json
import os
import random
import subprocess
import sys
import tempfile


def run(program, *arguments):
    done = subprocess.run([program, *arguments], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{arguments}: status {done.returncode}: {done.stderr}")
    return done.stdout


def text_reports(output):
    """The result, the cut and the flows of the text output."""
    lines = output.split("\n")
    words = lines[1].split()
    report = {"augmentations": int(words[1]), "maximum_flow": int(words[-1])}
    at = lines.index("Cut edges (tail head capacity):")
    side = lines[at - 1].split(":")[1].split()
    edges = []
    at += 1
    while not lines[at].startswith("Cut capacity:"):
        edges.append([int(word) for word in lines[at].split()])
        at += 1
    report["cut"] = {"source_side": [int(v) for v in side], "edges": edges,
                     "capacity": int(lines[at].split(":")[1])}
    at = lines.index("Edge flows (tail head capacity flow):") + 1
    report["flows"] = [[int(word) for word in line.split()] for line in lines[at:] if line]
    return report


def random_network(seed):
    chance = random.Random(seed)
    vertices = chance.randint(2, 30)
    records = [(chance.randint(1, vertices), chance.randint(1, vertices),
                chance.randint(-3, 20)) for _ in range(chance.randint(0, 80))]
    sink = chance.randint(2, vertices)
    lines = ["random", "", f"V E {vertices} {len(records)}", "s 1 .", f"t {sink} ."]
    lines += [f"e {a} {b} {c}" for a, b, c in records]
    return "\n".join(lines) + "\n"


def check(program, path):
    document = json.loads(run(program, "--json", "--cut", "--flows", path))
    expected = text_reports(run(program, "--no-trace", "--cut", "--flows", path))
    for key, value in expected.items():
        if document[key] != value:
            sys.exit(f"{path}: {key} is {document[key]} in JSON, {value} in the text")
    if document["cut"]["capacity"] != document["maximum_flow"]:
        sys.exit(f"{path}: the cut's capacity differs from the maximum")
    paths = json.loads(run(program, "--json", "--paths", path))["paths"]
    lines = [line for line in run(program, "--no-trace", "--paths", path).split("\n")
             if line.startswith("Augmentation ")]
    as_text = [f"Augmentation {n}: {p['amount']} along {' '.join(map(str, p['vertices']))}"
               for n, p in enumerate(paths, start=1)]
    if [line[:line.index(" (total")] for line in lines] != as_text:
        sys.exit(f"{path}: the paths in JSON differ from --paths")
    if sum(p["amount"] for p in paths) != document["maximum_flow"]:
        sys.exit(f"{path}: the paths do not add up to the maximum")


def main():
    program, examples = sys.argv[1], sys.argv[2]
    check(program, os.path.join(examples, "sample-network.txt"))
    check(program, os.path.join(examples, "twelve-vertices.txt"))
    with tempfile.TemporaryDirectory() as folder:
        for seed in range(60):
            path = os.path.join(folder, f"random{seed}.txt")
            with open(path, "w", encoding="ascii") as out:
                out.write(random_network(seed))
            check(program, path)


main()
