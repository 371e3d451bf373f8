#!/usr/bin/python3
"""How long --check-score takes on receipts made to be slow: a 1.3 MB
network (a chain through 902 vertices, its one augmenting path, and 99,099
arcs back) with many short residual answers, which a check that works out
every path's residuals before it reads the answer pays for; and the same
network with every question its page asks, each answered as long as it can
be.
Medians of hyperfine's runs, for each program given, side by side.

    bench/score_speed.py PROGRAM [OTHER_PROGRAM...]
"""
import hashlib
import json
import os
import random
import subprocess
import sys
import tempfile

VERTICES = 902
BACK_ARCS = 99_099


def network():
    lines = [f"p max {VERTICES} {VERTICES - 1 + BACK_ARCS}", "n 1 s", f"n {VERTICES} t"]
    lines += [f"a {v} {v + 1} 1000" for v in range(1, VERTICES)]
    pairs = set()
    draw = random.Random(1)
    while len(pairs) < BACK_ARCS:
        tail = draw.randint(3, VERTICES)
        head = draw.randint(1, tail - 2)
        pairs.add((tail, head))
    lines += [f"a {t} {h} 1" for t, h in sorted(pairs)]
    return "\n".join(lines) + "\n"


def receipt(text, answers):
    body = json.dumps({"saved": "maxflow step-by-step page", "version": 2,
                       "network": {"name": "chain", "format": "dimacs", "text": text},
                       "recipe": None, "edges": [], "answers": answers,
                       "tally": {"cut": [0, 0], "fault": [0, 0], "residual": [0, 0]},
                       "summary": "Proofs 0 of 0, faults 0 of 0, residual networks 0 of 0 right."},
                      separators=(",", ":"))
    digest = hashlib.sha256(body.encode()).hexdigest()
    return '{"receipt":' + body + ',"sha256":"' + digest + '"}\n'


def residual(question, typed):
    return {"question": question, "kind": "residual", "algorithm": "widest", "frame": 1,
            "typed": typed}


# Every question the widest rule's page asks of the chain, each answered as
# long as it can be: a cut at each of its 3 frames around all but the sink,
# 3 faults answered by the whole chain as a path, and the residual network
# after its one augmentation.
def longest_answers():
    side = list(range(1, VERTICES))
    answers = [{"question": n + 1, "kind": "cut", "algorithm": "widest", "frame": n, "side": side}
               for n in range(3)]
    answers += [{"question": 4 + k, "kind": "fault", "algorithm": "widest", "fault": k + 1,
                 "path": list(range(1, VERTICES + 1))} for k in range(3)]
    return answers + [residual(7, ["0"] * 2 * (VERTICES - 1))]


def median(program, score, folder):
    out = os.path.join(folder, "times.json")
    subprocess.run(["hyperfine", "--runs", "5", "--warmup", "1", "-N", "-i", "--export-json", out,
                    f"{program} --check-score={score}"], check=True, capture_output=True)
    with open(out, encoding="utf-8") as file:
        return json.load(file)["results"][0]["median"]


def main():
    programs = sys.argv[1:]
    folder = tempfile.mkdtemp()
    text = network()
    cases = {
        "200 residual answers of 75 bytes":
            [residual(i + 1, ["1"]) for i in range(200)],
        "the 7 questions the page asks, each answered at its longest": longest_answers(),
    }
    print("| receipt | size | " + " | ".join(programs) + " |")
    print("|---|---|" + "---|" * len(programs))
    for name, answers in cases.items():
        score = os.path.join(folder, "score.json")
        with open(score, "w", encoding="utf-8") as file:
            file.write(receipt(text, answers))
        size = os.path.getsize(score) / 1e6
        times = [f"{median(p, score, folder):.3f} s" for p in programs]
        print(f"| {name} | {size:.2f} MB | " + " | ".join(times) + " |")


main()
