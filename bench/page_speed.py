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
engine solves the network again and hands back its run, and the page draws
it and starts again on it (the median and the slowest of 25). Then, at 12
to 902 vertices, the medians of a step, a take, the residual view and an
edit, with the time each page took to open; at 300 vertices, a step and
another rule with a rule beside; and the engine's solve against the
command line's on a dense 902-vertex network.

    bench/page_speed.py [BUILD_DIR]

With --table, only the table of speeds: at 30, 300 and 902 vertices,
sparse, and 300 dense, the page's size, the time it takes to open, and the
medians of a step, a rule changed, a rule beside the first time and an
edit, each from the event to the next frame painted; the dense 902-vertex
page only written and measured, but opened too with --dense902.

    bench/page_speed.py [BUILD_DIR] --table [--dense902]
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

from page_timing import KEY, TIMED, chromium

build = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")), "build"))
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


EDIT = """
    const edges = document.querySelectorAll('#network .edge:not(.reverse) text');
    edges[(i * 7) % edges.length].dispatchEvent(new MouseEvent('click', {bubbles: true}));
    document.getElementById('capacity').value = String(10 + (i % 5) * 20);
    document.getElementById('capacity-form').requestSubmit();"""


def frame_speeds(driver, html, repeats):
    """The medians of a step forward (from the first frame), a take (in
    the first search), the residual view turned on or off, and an edit,
    in ms; and the seconds the page took to open."""
    started = time.monotonic()
    driver.get("file://" + html + "#step=0")
    driver.execute_script("return document.getElementById('frame').textContent")
    opened = time.monotonic() - started
    step = driver.execute_script(TIMED, KEY % "ArrowLeft" + KEY % "ArrowRight" +
                                 "if (i % 2) return;", repeats)
    view = driver.execute_script(TIMED, KEY % "r", repeats)
    driver.get("file://" + html + "#step=0.1")
    take = driver.execute_script(TIMED, KEY % "ArrowRight" + KEY % "ArrowLeft", repeats)
    driver.execute_script("document.getElementById('edit').click()")
    edit = driver.execute_script(TIMED, EDIT, repeats)
    # The step above timed two steps, and the take two takes.
    return step / 2, take / 2, view, edit, opened


def compare_speeds(driver, html, repeats):
    """At frame 4, with another rule beside: the medians of a step, of
    another rule drawn beside (each solved the first time), and of the
    rules drawn beside again (solved before), in ms; and compare opened."""
    driver.get("about:blank")
    driver.get("file://" + html + "#step=4")
    opened = driver.execute_script(TIMED, KEY % "c", 1)
    step = driver.execute_script(TIMED, KEY % "ArrowRight" + KEY % "ArrowLeft", repeats) / 2
    choose = """const s = document.getElementById('compare-with');
        s.value = ['dinic', 'scaling', 'push-relabel', 'depth-first'][i %% 4];
        s.dispatchEvent(new Event('change'));%s"""
    solved = driver.execute_script(TIMED, choose % "", 4)
    again = driver.execute_script(TIMED, choose % "", repeats)
    return opened, step, solved, again


# From an event to the next frame painted: the median of `repeats` of
# `act`, a script run in the page, each timed to the task after the next
# animation frame, when the browser has painted.
PAINTED = """
    const [act, repeats, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
    const run = new Function("i", act);
    const times = [];
    const once = (i) => {
      if (i === repeats) {
        times.sort((a, b) => a - b);
        done(times[Math.floor(times.length / 2)]);
        return;
      }
      const started = performance.now();
      run(i);
      requestAnimationFrame(() => setTimeout(() => {
        times.push(performance.now() - started);
        once(i + 1);
      }, 0));
    };
    once(0);"""
RULES = """const m = document.getElementById('algorithm');
    m.value = ['dinic', 'scaling', 'shortest', 'widest'][i % 4];
    m.dispatchEvent(new Event('change'));"""
BESIDE = """const s = document.getElementById('compare-with');
    s.value = ['dinic', 'scaling', 'push-relabel', 'shortest'][i % 4];
    s.dispatchEvent(new Event('change'));"""


def painted_speeds(driver, html, repeats):
    """The seconds a page takes to open (to its first frame painted), and
    the medians, in ms to the next frame painted, of a step, a rule
    changed in the menu, a rule put beside the first time (each solved
    then), and an edit (a capacity typed)."""
    driver.get("about:blank")
    started = time.monotonic()
    driver.get("file://" + html + "#step=0")
    driver.execute_async_script("requestAnimationFrame(() => setTimeout(arguments[0], 0))")
    opened = time.monotonic() - started
    step = driver.execute_async_script(PAINTED, KEY % "ArrowRight", repeats)
    rule = driver.execute_async_script(PAINTED, RULES, 4)
    driver.get("about:blank")
    driver.get("file://" + html + "#step=0")
    driver.execute_script(KEY % "c")
    beside = driver.execute_async_script(PAINTED, BESIDE, 4)
    driver.get("about:blank")
    driver.get("file://" + html + "#step=0")
    driver.execute_script("document.getElementById('edit').click()")
    edit = driver.execute_async_script(PAINTED, EDIT, repeats)
    return opened, step, rule, beside, edit


# The networks of the table of speeds: sparse at 30, 300 and 902 vertices,
# and dense at 300 and 902.
TABLE = [("30 vertices, sparse", ("sparse", 30, 90, 100, 11)),
         ("300, sparse", ("sparse", 300, 900, 100, 11)),
         ("902, sparse", ("sparse", 902, 3000, 100, 11)),
         ("300, dense (13,411 edges)", ("sparse", 300, 16000, 100, 5)),
         ("902, dense (121,929 edges)", ("sparse", 902, 145000, 100, 5))]


def speeds_table(dense902):
    """The table of speeds, each page opened and acted on in Chromium but
    the dense 902-vertex one, whose page is only written and measured
    unless `dense902` (it may take minutes to open)."""
    driver = chromium()
    driver.set_script_timeout(1800)
    driver.set_page_load_timeout(1800)
    print("| network | page | open | a step | a rule changed | a rule beside, first time | "
          "an edit |\n|---|---|---|---|---|---|---|")
    try:
        for name, recipe in TABLE:
            html, size, *_ = page(generated(*recipe), "table-" + "-".join(map(str, recipe)))
            if recipe[2] > 100000 and not dense902:
                print(f"| {name} | {size / 1e6:.1f} MB | - | - | - | - | - |")
                continue
            opened, step, rule, beside, edit = painted_speeds(driver, html, 9)
            print(f"| {name} | {size / 1e6:.1f} MB | {opened:.2f} s | {step:.0f} ms | "
                  f"{rule:.0f} ms | {beside:.0f} ms | {edit:.0f} ms |", flush=True)
    finally:
        driver.quit()
        shutil.rmtree(folder)


if "--table" in sys.argv:
    speeds_table("--dense902" in sys.argv)
    sys.exit(0)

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

driver = chromium()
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
    speeds = []
    for name, network in [("12 vertices", twelve[0])] + [
            (f"{v}, sparse (`sparse {v} {e} 100 11`)", page(generated("sparse", v, e, 100, 11),
                                                            f"speed{v}")[0])
            for v, e in [(30, 90), (100, 400), (300, 900), (902, 3000)]] + [
            ("300, dense (`sparse 300 16000 100 5`, 13,411 edges)",
             page(generated("sparse", 300, 16000, 100, 5), "dense300")[0])]:
        speeds.append((name, frame_speeds(driver, network, 9)))
    beside = compare_speeds(driver, page(generated("sparse", 300, 900, 100, 11),
                                         "compare300")[0], 9)
    # The engine's solve in the page against the whole command line, on
    # the dense 902-vertex network.
    dense = os.path.join(folder, "dense902.txt")
    with open(dense, "w", encoding="utf-8") as text:
        text.write(generated("dense", 902, 400000, 1000, 7))
    driver.get("file://" + twelve[0])
    with open(dense, encoding="utf-8") as text:
        solves = driver.execute_script("""
            const times = [];
            for (let i = 0; i < 5; i++) {
              const started = performance.now();
              maxflow.solve(arguments[0]);
              times.push(performance.now() - started);
            }
            return times.sort((a, b) => a - b);""", text.read())
    whole = []
    for _ in range(5):
        started = time.monotonic()
        subprocess.run([program, "--json", "--cut", "--flows", dense], check=True,
                       capture_output=True)
        whole.append((time.monotonic() - started) * 1000)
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
print("\n| network | page opened | one step | a take | residual view | an edit |")
print("|---|---|---|---|---|---|")
for name, (step, take, view, edit, opened) in speeds:
    print(f"| {name} | {opened:.1f} s | {step:.1f} ms | {take:.1f} ms | {view:.1f} ms | "
          f"{edit:.1f} ms |")
print(f"\ndense902: the engine's solve in the page {statistics.median(solves):.0f} ms, the "
      f"command line's whole run (--json --cut --flows) {statistics.median(whole):.0f} ms "
      f"(medians of 5): {statistics.median(solves) / statistics.median(whole):.1f}x")
print(f"\n300 vertices, sparse, with another rule beside: compare opened in {beside[0]:.0f} ms; "
      f"a step {beside[1]:.1f} ms; another rule beside, solved the first time "
      f"{beside[2]:.1f} ms, solved before {beside[3]:.1f} ms (medians)")
