#!/usr/bin/python3
"""How long a 30-vertex practice network takes to make and draw, in
headless Chromium: from the press of "make it" until the page is laid out
again on the new network (the engine makes it, solves it and hands back its
run, the page draws it and starts again on it), by kind, the median of 9;
the engine's generate alone; and the command line's --generate, the whole
process.

    bench/practice_speed.py [BUILD_DIR]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from page_timing import chromium

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
program = os.path.join(build, "maxflow")
examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
folder = tempfile.mkdtemp()
html = os.path.join(folder, "twelve.html")
subprocess.run([program, "-n", "--steps=" + html, "twelve-vertices.txt"], check=True,
               capture_output=True, cwd=examples)
KINDS = ["layered", "grid", "sparse", "bipartite", "slow"]

driver = chromium()
made, generated = {}, {}
try:
    driver.get("file://" + html)
    for kind in KINDS:
        times = []
        for seed in range(1, 10):
            times.append(driver.execute_script("""
                document.getElementById('practice').click();
                document.getElementById('practice-kind').value = arguments[0];
                document.getElementById('practice-vertices').value = '30';
                document.getElementById('practice-seed').value = String(arguments[1]);
                document.getElementById('practice-difficulty').value = '3';
                const started = performance.now();
                document.getElementById('practice-form').requestSubmit();
                document.getElementById('network').getBoundingClientRect();
                void document.body.offsetHeight;
                return performance.now() - started;""", kind, seed))
        made[kind] = statistics.median(times)
        generated[kind] = driver.execute_script("""
            const times = [];
            for (let seed = 1; seed < 10; seed++) {
              const started = performance.now();
              engine.generate(arguments[0] + ',30,' + seed + ',3');
              times.push(performance.now() - started);
            }
            return times.sort((a, b) => a - b)[4];""", kind)
finally:
    driver.quit()
whole = {}
for kind in KINDS:
    times = []
    for seed in range(1, 22):
        started = time.monotonic()
        subprocess.run([program, f"--generate={kind},30,{seed},3"], check=True,
                       capture_output=True)
        times.append((time.monotonic() - started) * 1000)
    whole[kind] = statistics.median(times)
shutil.rmtree(folder)
print("| 30 vertices, difficulty 3 | made and drawn in the page | the engine's generate | "
      "maxflow --generate, the whole process |")
print("|---|---|---|---|")
for kind in KINDS:
    print(f"| {kind} | {made[kind]:.1f} ms | {generated[kind]:.2f} ms | {whole[kind]:.1f} ms |")
