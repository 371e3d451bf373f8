#!/usr/bin/python3
"""Each rule's page of a 300-vertex network (`maxflow_generate sparse 300
900 100 11`) in headless Chromium: its size, a step in the middle of its
run (forward and back, halved; the median of 15), and the page's own rule
changed in its menu (the engine solves the network again and the page
starts again on it; the median of 6).

    bench/rule_speed.py [BUILD_DIR]
"""
import os
import shutil
import subprocess
import sys
import tempfile

from page_timing import KEY, TIMED, chromium

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
program = os.path.join(build, "maxflow")
CHOOSE = """const s = document.getElementById('algorithm');
    s.value = ['dinic', 'scaling'][i % 2];
    s.dispatchEvent(new Event('change'));"""
RULES = ["widest", "shortest", "depth-first", "scaling", "dinic", "push-relabel"]

folder = tempfile.mkdtemp()
network = os.path.join(folder, "sparse300.txt")
with open(network, "w", encoding="utf-8") as text:
    text.write(subprocess.run([os.path.join(build, "bench", "maxflow_generate"), "sparse", "300",
                               "900", "100", "11"], check=True, capture_output=True,
                              text=True).stdout)
driver = chromium()
rows = []
try:
    for rule in RULES:
        html = os.path.join(folder, rule + ".html")
        subprocess.run([program, "-n", "-a", rule, "--steps=" + html, network], check=True,
                       capture_output=True)
        driver.get("file://" + html)
        last = int(driver.execute_script("return document.getElementById('slider').max"))
        driver.get(f"file://{html}#step={last // 2}")
        step = driver.execute_script(TIMED, KEY % "ArrowRight" + KEY % "ArrowLeft", 15) / 2
        changed = driver.execute_script(TIMED, CHOOSE, 6)
        rows.append((rule, os.path.getsize(html), step, changed))
finally:
    driver.quit()
shutil.rmtree(folder)
print("| rule | page | a step mid-run | the page's rule changed |")
print("|---|---|---|---|")
for rule, size, step, changed in rows:
    print(f"| {rule} | {size / 1000:,.0f} KB | {step:.1f} ms | {changed:.0f} ms |")
