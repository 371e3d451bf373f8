#!/usr/bin/python3
"""Sizes and drawing times of the step-by-step page, in headless Chromium.

Prints the size of the twelve-vertex example's page (every take held), of a
902-vertex page that reaches the room for takes, and how long each step of a
100-vertex page takes to draw (performance.now() from the key to the page
laid out again), stepping through every take and augmentation; and how long
the handouts of 30, 100 and 300 vertices take to print to PDF, with their
sheets and sizes; and the time from an edit to the page drawn again at 30
and 100 vertices, with the size of the engine. Each edit is a capacity
typed into the field over an edge's label and sent, as a user does it: the
engine solves the network again and writes its page, and the page starts
again on it and is laid out (the median and the slowest of 25).

    bench/page_speed.py [BUILD_DIR]
"""
import base64
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
program = os.path.join(build, "maxflow")
generate = os.path.join(build, "bench", "maxflow_generate")
here = os.path.dirname(os.path.abspath(__file__))
folder = tempfile.mkdtemp()


def page(network_text, name):
    network = os.path.join(folder, name + ".txt")
    with open(network, "w", encoding="utf-8") as text:
        text.write(network_text)
    html = os.path.join(folder, name + ".html")
    subprocess.run([program, "--no-trace", "--steps=" + html, network], check=True,
                   capture_output=True)
    with open(html, encoding="utf-8") as text:
        data = json.loads(re.search(r'id="steps">(.*?)</script>', text.read(), re.S).group(1))
    searches = data["frames"] + [data["last"]]
    kept = [s["takes"] for s in searches if s["takes"] is not None]
    takes = sum(len(json.dumps(t, separators=(",", ":"))) for t in kept)
    return html, os.path.getsize(html), takes, len(kept), len(searches)


def generated(*arguments):
    return subprocess.run([generate, *map(str, arguments)], check=True, capture_output=True,
                          text=True).stdout


with open(os.path.join(here, "..", "examples", "twelve-vertices.txt"), encoding="utf-8") as f:
    twelve = page(f.read(), "twelve")
limit = page(generated("frames", 902, 10, 1000, 9), "limit")
hundred = page(generated("sparse", 100, 400, 100, 11), "hundred")
thirty = page(generated("sparse", 30, 90, 100, 17), "thirty")
handouts = [(30, thirty), (100, hundred),
            (300, page(generated("sparse", 300, 900, 100, 11), "three-hundred"))]
print("| page | size | of which the takes | searches held take by take |")
print("|---|---|---|---|")
for name, (_, size, takes, kept, searches) in (
        ("twelve-vertex example", twelve), ("`frames 902 10 1000 9`", limit),
        ("`sparse 100 400 100 11`", hundred)):
    print(f"| {name} | {size / 1000:,.0f} KB | {takes / 1000:,.0f} KB | {kept} of {searches} |")

options = webdriver.ChromeOptions()
options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1400,1000"]:
    options.add_argument(flag)
driver = webdriver.Chrome(options=options,
                          service=Service(executable_path=shutil.which("chromedriver")))
driver.set_script_timeout(600)
try:
    driver.get("file://" + hundred[0] + "#step=0.1")
    # Each step timed from the key to the page laid out again, its script,
    # style and layout.
    times = driver.execute_script("""
        const frame = document.getElementById('frame'), last = document.getElementById('slider').max;
        const times = [];
        for (let i = 0; i < 5000 && frame.textContent !== 'Frame ' + last + ' of ' + last; i++) {
          const started = performance.now();
          document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}));
          document.getElementById('network').getBoundingClientRect();
          void document.body.offsetHeight;
          times.push(performance.now() - started);
        }
        return times;""")
    printed = []
    for vertices, (html, *_) in handouts:
        driver.get("file://" + html)
        started = time.monotonic()
        pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
        printed.append((vertices, time.monotonic() - started, len(re.findall(rb"/Type\s*/Page[^s]", pdf)),
                        len(pdf)))
    edits = []
    for vertices, (html, *_) in [(30, thirty), (100, hundred)]:
        driver.get("file://" + html)
        edits.append((vertices, driver.execute_script("""
            document.getElementById('edit').click();
            const times = [];
            for (let i = 0; i < 25; i++) {
              const edges = document.querySelectorAll('#network .edge:not(.reverse) text');
              edges[(i * 7) % edges.length].dispatchEvent(new MouseEvent('click', {bubbles: true}));
              document.getElementById('capacity').value = String(10 + (i % 5) * 20);
              const started = performance.now();
              document.getElementById('capacity-form').requestSubmit();
              document.getElementById('network').getBoundingClientRect();
              void document.body.offsetHeight;
              times.push(performance.now() - started);
            }
            return times;""")))
finally:
    driver.quit()
shutil.rmtree(folder)
times.sort()
print(f"\n100-vertex page, {len(times)} steps (takes and frames): median "
      f"{statistics.median(times):.2f} ms, 95th percentile {times[int(len(times) * 0.95)]:.2f} ms, "
      f"slowest {times[-1]:.2f} ms")
print("\n| handout | print to PDF | sheets | PDF size |\n|---|---|---|---|")
for vertices, seconds, sheets, size in printed:
    print(f"| {vertices} vertices | {seconds:.1f} s | {sheets} | {size / 1e6:.1f} MB |")
print(f"\nthe engine: {os.path.getsize(os.path.join(build, 'engine', 'maxflow.wasm')):,} bytes")
for vertices, times in edits:
    print(f"{vertices} vertices: an edit drawn again in {statistics.median(times):.1f} ms "
          f"(median of {len(times)}), slowest {max(times):.1f} ms")
