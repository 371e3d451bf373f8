#!/usr/bin/python3
"""The time from an edit in the step-by-step page to the page drawn again,
in headless Chromium, at 30 and 100 vertices.

Each edit is a capacity typed into the field over an edge's label and sent,
as a user does it: the engine solves the network again, writes its page,
and the page starts again on it and is laid out (performance.now() from the
submit to the layout). Prints the median and the slowest of 25 edits, and
the sizes of the engine and of the twelve-vertex page.

    bench/edit_speed.py [BUILD_DIR]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
program = os.path.join(build, "maxflow")
generate = os.path.join(build, "bench", "maxflow_generate")
here = os.path.dirname(os.path.abspath(__file__))
folder = tempfile.mkdtemp()


def page(arguments, name):
    network = os.path.join(folder, name + ".txt")
    with open(network, "w", encoding="utf-8") as text:
        text.write(subprocess.run([generate, *map(str, arguments)], check=True,
                                  capture_output=True, text=True).stdout)
    html = os.path.join(folder, name + ".html")
    subprocess.run([program, "--no-trace", "--steps=" + html, network], check=True,
                   capture_output=True)
    return html


twelve = os.path.join(folder, "twelve.html")
subprocess.run([program, "--steps=" + twelve, "twelve-vertices.txt"], check=True,
               capture_output=True, cwd=os.path.join(here, "..", "examples"))
print(f"engine {os.path.getsize(os.path.join(build, 'engine', 'maxflow.wasm')):,} bytes, "
      f"twelve-vertex page {os.path.getsize(twelve):,} bytes")

options = webdriver.ChromeOptions()
options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1400,1000"]:
    options.add_argument(flag)
driver = webdriver.Chrome(options=options,
                          service=Service(executable_path=shutil.which("chromedriver")))
try:
    for vertices, arguments in [(30, ("sparse", 30, 90, 100, 17)),
                                (100, ("sparse", 100, 400, 100, 11))]:
        driver.get("file://" + page(arguments, f"v{vertices}"))
        times = driver.execute_script("""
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
            return times;""")
        print([round(t) for t in times])
        print(f"{vertices} vertices: an edit drawn again in {statistics.median(times):.1f} ms "
              f"(median of {len(times)}), slowest {max(times):.1f} ms")
finally:
    driver.quit()
shutil.rmtree(folder)
