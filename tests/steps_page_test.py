"""The step-by-step page of the twelve-vertex example in headless Chromium.

Steps through the page with the keyboard and checks every frame against the
seven augmentations, the last frame against --cut, the frame in the
address, the page without JavaScript, and that the page asks for nothing
from outside itself. Checks that nothing collides on any frame of the
examples and of random networks of up to 30 vertices, with Graphviz's layout
and with the program's own, that a large network fills the drawing, that
the view zooms and moves, and the residual network against the program's
rule, and that a network of more than 20,000 edges is drawn at first with
the edges that carry flow. Takes a screenshot of the cancelling
augmentation. Exits with 77 (skipped) where Selenium or Chromium is
missing, but fails so in CI. PART is walk, examples, random25, random30,
random60, views or large; none runs them all.

    steps_page_test.py MAXFLOW TWELVE_VERTICES_FILE SCREENSHOT [PART]...
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from page_browser import (browser, expect, failures, page_of, random_network, requests_made,
                          script_errors, skip_without_chromium)
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

AUGMENTATIONS = [  # amount, path from the source, total after it
    (6, [1, 2, 6, 10, 12], 6), (6, [1, 4, 7, 11, 12], 12), (4, [1, 2, 5, 9, 12], 16),
    (3, [1, 3, 6, 9, 12], 19), (2, [1, 3, 7, 4, 8, 11, 12], 21), (1, [1, 3, 7, 10, 9, 12], 22),
    (1, [1, 3, 7, 11, 12], 23)]

def classes_of(driver, selector, wanted):
    """The ids of the elements that `selector` finds with the class `wanted`,
    asked of the page at once."""
    return set(driver.execute_script(
        "return [...document.querySelectorAll(arguments[0])]"
        ".filter(e => e.classList.contains(arguments[1])).map(e => e.id);", selector, wanted))


def pairs_of(driver, ids, data):
    return {tuple(data["edges"][int(i[1:])][:2]) for i in ids}


def cut_report(program, network):
    text = subprocess.run([program, "--no-trace", "--cut", network], capture_output=True,
                          text=True, check=True).stdout.split("\n")
    side = {int(v) for v in text[3].split(":")[1].split()}
    edges = set()
    for line in text[5:]:
        if line.startswith("Cut capacity"):
            break
        tail, head, _ = line.split()
        edges.add((int(tail), int(head)))
    return side, edges


# s -> a 5, a -> b 4, b -> a 3, b -> t 4, s -> b 3, a -> t 3: the second
# augmentation runs from b to a, against the flow of a -> b.
OPPOSITE_ARCS = "p max 4 6\nn 1 s\nn 4 t\na 1 2 5\na 2 3 4\na 3 2 3\na 3 4 4\na 1 3 3\na 2 4 3\n"


def check_opposite_arcs(program, folder):
    """The page of a DIMACS network with opposite arcs: its flows are those of --flows."""
    network = os.path.join(folder, "opposite.max")
    with open(network, "w", encoding="utf-8") as text:
        text.write(OPPOSITE_ARCS)
    page = os.path.join(folder, "opposite.html")
    subprocess.run([program, "-F", "dimacs", "--steps=" + page, network], check=True,
                   capture_output=True)
    report = subprocess.run([program, "-F", "dimacs", "--no-trace", "--flows", network],
                            check=True, capture_output=True, text=True).stdout
    flows = {tuple(map(int, line.split())) for line in report.split("\n")
             if len(line.split()) == 4 and line[0].isdigit()}
    driver = browser()
    try:
        driver.get("file://" + page)
        data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
        shown = set()
        for i, (tail, head, capacity) in enumerate(data["edges"]):
            label = driver.find_element(By.CSS_SELECTOR, f"#e{i} text").text
            flow, shown_capacity = map(int, label.split("/"))
            shown.add((tail, head, shown_capacity, flow))
        expect(shown == flows, f"opposite arcs: the page shows {sorted(shown)}, --flows {sorted(flows)}")
        body = driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.HOME)
        body.send_keys(Keys.ARROW_RIGHT)
        body.send_keys(Keys.ARROW_RIGHT)
        cancels = pairs_of(driver, classes_of(driver, ".edge", "cancels"), data)
        expect(cancels == {(2, 3)}, f"opposite arcs: frame 2 cancels on {sorted(cancels)}")
    finally:
        driver.quit()


HERE = os.path.dirname(os.path.abspath(__file__))
# Runs the program as if Graphviz were not on the machine.
WITHOUT_GRAPHVIZ = {"PATH": "/nonexistent"}


def go_to(driver, frame, last, view=""):
    driver.execute_script(f"location.hash = '#step={frame}{view}'")
    WebDriverWait(driver, 5).until(
        lambda d: d.find_element(By.ID, "frame").text == f"Frame {frame} of {last}")


def check_collisions(driver, url, what, examples):
    """Nothing collides on any frame; on the examples every label is 10 px high or more."""
    with open(os.path.join(HERE, "page_overlaps.js"), encoding="utf-8") as text:
        count_overlaps = text.read()
    driver.get(url)
    data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
    last = len(data["frames"]) + 1
    for frame in range(last + 1):
        for view in ("", "&view=residual"):
            go_to(driver, frame, last, view)
            found = driver.execute_script(count_overlaps)
            for kind, items in found.items():
                # Graphviz's layouts may run a residual arc, drawn beside its
                # edge, over a box; the own layout leaves room for it.
                if kind == "throughVertices" and "Graphviz" in what and view:
                    continue
                expect(not items, f"{what}, frame {frame}{view}: {len(items)} {kind} collide: "
                                  f"{items[:3]}")
    if examples:
        go_to(driver, 1, last)
        small = driver.execute_script(
            "return [...document.querySelectorAll('#network text')].filter(t => t.textContent"
            ".trim() && !t.closest('[display=none]') && t.getBoundingClientRect().height < 10)"
            ".map(t => t.textContent);")
        expect(not small, f"{what}: labels under 10 px high: {small[:5]}")


def check_fills_drawing(driver, url, what):
    driver.get(url)
    spans = driver.execute_script(
        "const svg = document.getElementById('network').getBoundingClientRect();"
        "const boxes = [...document.querySelectorAll('.vertex rect')].map(r => r.getBoundingClientRect());"
        "const left = Math.min(...boxes.map(b => b.left)), right = Math.max(...boxes.map(b => b.right));"
        "const top = Math.min(...boxes.map(b => b.top)), bottom = Math.max(...boxes.map(b => b.bottom));"
        "return [(right - left) / svg.width, (bottom - top) / svg.height];")
    expect(spans[0] >= 0.5 and spans[1] >= 0.5,
           f"{what}: the vertices span {spans[0]:.2f} of the width and {spans[1]:.2f} of the height")


def check_zoom(driver, url):
    driver.get(url)
    view = lambda: [float(x) for x in driver.execute_script(
        "return document.getElementById('network').getAttribute('viewBox')").split()]
    body = driver.find_element(By.TAG_NAME, "body")
    before = view()
    body.send_keys("+")
    expect(view()[2] < before[2], f"+ zooms in: {before} then {view()}")
    body.send_keys("0")
    expect(view() == before, f"0 fits the network again: {view()}")
    driver.execute_script(
        "const svg = document.getElementById('network'), box = svg.getBoundingClientRect();"
        "svg.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, clientX: box.left + box.width / 2,"
        " clientY: box.top + box.height / 2, bubbles: true, cancelable: true}));")
    expect(view()[2] < before[2], f"the wheel zooms in: {view()}")
    zoomed = view()
    ActionChains(driver).move_to_element(driver.find_element(By.ID, "network")) \
        .click_and_hold().move_by_offset(120, 40).release().perform()
    expect(view()[0] < zoomed[0] and view()[2] == zoomed[2], f"dragging moves the view: {view()}")
    driver.find_element(By.ID, "zoom-fit").click()
    expect(view() == before, "the fit button shows the whole network")


def residuals_after(network, augmentations):
    """The residual capacity of every ordered pair with room, by the rule of the tables."""
    capacity, flow = {}, {}
    with open(network, encoding="utf-8") as text:
        tokens = text.read().split("\n", 2)[2].split()
    for i in range(10, len(tokens), 4):
        a, b, c = int(tokens[i + 1]), int(tokens[i + 2]), int(tokens[i + 3])
        capacity[(a, b)], capacity[(b, a)] = c, -c
    for amount, path, _ in augmentations:
        for a, b in zip(path, path[1:]):
            flow[(a, b)] = flow.get((a, b), 0) + amount
            flow[(b, a)] = -flow[(a, b)]
    rests = {pair: max(c, 0) - flow.get(pair, 0) for pair, c in capacity.items()}
    return {(a, b, r) for (a, b), r in rests.items() if r > 0 and a != b}


def check_residual_view(driver, url, network):
    driver.get(url + "#step=3&view=residual")
    driver.refresh()
    expect(driver.find_element(By.ID, "caption").text.startswith(
        "The residual network after 3 augmentations"), "#step=3&view=residual opens that view")
    data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
    go_to(driver, 5, len(data["frames"]) + 1, "&view=residual")
    shown, reverse = set(), set()
    for g in driver.find_elements(By.CSS_SELECTOR, ".edge.residual"):
        if g.get_attribute("display") == "none":
            continue
        tail, head, _ = data["edges"][int(g.get_attribute("id")[1:])]
        pair = (tail, head) if g.get_attribute("id")[0] == "e" else (head, tail)
        shown.add(pair + (int(g.find_element(By.TAG_NAME, "text").text),))
        if g.get_attribute("id")[0] == "r":
            reverse.add(pair)
    wanted = residuals_after(network, AUGMENTATIONS[:5])
    expect(shown == wanted, f"residual view of frame 5: {sorted(shown ^ wanted)} differ")
    expect((7, 4) in reverse, "the arc 7 -> 4 is drawn as a reverse arc")


def check_play(driver, url):
    """Play advances by itself at the speed chosen and stops at the cut."""
    driver.get(url + "#step=0")
    driver.refresh()
    driver.find_element(By.CSS_SELECTOR, "#speed option[value='2']").click()
    driver.find_element(By.ID, "play").click()
    frame = lambda: driver.find_element(By.ID, "frame").text
    WebDriverWait(driver, 3).until(lambda d: frame() != "Frame 0 of 8")
    expect(driver.find_element(By.ID, "play").text == "pause", "play turns into pause")
    WebDriverWait(driver, 10).until(lambda d: frame() == "Frame 8 of 8")
    expect(driver.find_element(By.ID, "play").text == "play", "play stops at the cut")
    driver.execute_script("return new Promise(r => setTimeout(r, 800))")
    expect(frame() == "Frame 8 of 8", "play stays at the last frame")


def collision_pages(program, network, folder, which):
    """The examples' pages, or a random network's of `which` vertices."""
    if which == "examples":
        examples = os.path.dirname(network)
        return [(os.path.join(examples, name), True) for name in sorted(os.listdir(examples))
                if name.endswith(".txt")]
    seed = {25: 1, 30: 2, 60: 3}[which]
    path = os.path.join(folder, f"random{which}.txt")
    with open(path, "w", encoding="utf-8") as text:
        text.write(random_network(seed, which, 2 * which))
    return [(path, False)]


def check_readable_pages(program, network, folder, which):
    driver = browser()
    try:
        for path, example in collision_pages(program, network, folder, which):
            for env, layout in ((None, "Graphviz"), (WITHOUT_GRAPHVIZ, "own layout")):
                page = os.path.join(folder, os.path.basename(path) + "-" + layout[:3] + ".html")
                check_collisions(driver, page_of(program, path, page, env),
                                 f"{os.path.basename(path)} ({layout})", example)
    finally:
        driver.quit()


def check_every_label(driver, url):
    """A large network shows the labels of what the frame is about alone,
    until "every label" is asked for, which then holds from step to step
    and rule to rule."""
    driver.get(url + "#step=0")
    quiet = lambda: driver.execute_script(
        "return document.querySelectorAll('#network .edge.quiet').length")
    expect(quiet() > 100, f"a large network's labels are quiet at first ({quiet()})")
    driver.find_element(By.ID, "all-labels").click()
    expect(quiet() == 0, f"every label asked for, none is quiet ({quiet()})")
    driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT)
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("dinic")
    expect(quiet() == 0 and driver.find_element(By.ID, "all-labels").is_selected(),
           f"and stays so after a step and another rule ({quiet()})")
    driver.find_element(By.ID, "all-labels").click()
    expect(quiet() > 100, f"let go of, the labels are quiet again ({quiet()})")


def check_views(program, network, folder):
    """A large network fills the drawing; zoom, the residual view and play."""
    driver = browser()
    try:
        large = os.path.join(folder, "large.txt")
        with open(large, "w", encoding="utf-8") as text:
            text.write(random_network(7, 176, 500))
        for env, layout in ((None, "Graphviz"), (WITHOUT_GRAPHVIZ, "own layout")):
            page = os.path.join(folder, "large-" + layout[:3] + ".html")
            check_fills_drawing(driver, page_of(program, large, page, env), f"176 vertices ({layout})")
        check_every_label(driver, "file://" + page)
        twelve = page_of(program, network, os.path.join(folder, "twelve-dot.html"))
        check_zoom(driver, twelve)
        check_residual_view(driver, twelve, network)
        check_play(driver, twelve)
        own = page_of(program, network, os.path.join(folder, "twelve-own.html"), WITHOUT_GRAPHVIZ)
        driver.get(own)
        expect(driver.find_element(By.ID, "layout").text.startswith("Layout: the program's own"),
               "without Graphviz the page says whose layout it is")
        errors = script_errors(driver)
        expect(not errors, f"script errors: {errors[:3]}")
    finally:
        driver.quit()


def check_large(program, folder):
    """A network of more than 20,000 edges is drawn at first with the edges
    that carry flow in some frame and the cut's alone, which keeps its page
    small; "draw every edge" draws the rest, and the page steps on."""
    large = os.path.join(folder, "dense.txt")
    with open(large, "w", encoding="utf-8") as text:
        text.write(random_network(11, 250, 20500))
    url = page_of(program, large, os.path.join(folder, "dense.html"), WITHOUT_GRAPHVIZ)
    driver = browser()
    try:
        driver.get(url + "#step=0")
        data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
        carrying = {edge for frame in data["frames"] for edge, _ in frame["flows"]}
        carrying |= {edge for edge, flow in data["final"]["flows"] if flow} | set(data["cutEdges"])
        drawn = driver.execute_script(
            "return [...document.querySelectorAll('#network .edge:not(.reverse)')].map((g) => "
            "Number(g.id.slice(1)))")
        expect(len(data["edges"]) == 20500 and sorted(drawn) == sorted(data["drawn"]) and
               carrying <= set(drawn) and len(drawn) < len(data["edges"]) / 4,
               f"the edges that carry flow and the cut's are drawn, not the others "
               f"({len(drawn)} of {len(data['edges'])}, {len(carrying - set(drawn))} missing)")
        expect(os.path.getsize(url[len("file://"):]) < 4_000_000,
               f"the page stays small ({os.path.getsize(url[len('file://'):])} bytes)")
        button = driver.find_element(By.ID, "every-edge")
        expect(button.is_displayed(), "it offers to draw every edge")
        driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT)
        expect(driver.find_element(By.ID, "caption").text.startswith("Augmentation 1 of "),
               f"it steps ({driver.find_element(By.ID, 'caption').text[:40]!r})")
        button.click()
        every = driver.execute_script(
            "return document.querySelectorAll('#network .edge:not(.reverse)').length")
        expect(every == len(data["edges"]) and not button.is_displayed(),
               f"asked, it draws every edge ({every})")
        driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT, "r")
        expect(driver.find_element(By.ID, "caption").text.startswith("The residual network after 2 "),
               f"and steps on, in the residual view too "
               f"({driver.find_element(By.ID, 'caption').text[:40]!r})")
        errors = script_errors(driver)
        expect(not errors, f"script errors: {errors[:3]}")
    finally:
        driver.quit()


def check_walk(program, network, screenshot, folder):
    """The twelve-vertex page stepped through, with and without JavaScript."""
    page = os.path.join(folder, "twelve.html")
    # Run beside the network, so that the page names it as a user would.
    subprocess.run([program, "--steps=" + page, os.path.basename(network)], check=True,
                   capture_output=True, cwd=os.path.dirname(network))
    url = "file://" + page
    side, cut_edges = cut_report(program, network)
    with open(page, encoding="utf-8") as text:
        html = text.read()
    expect(not re.search(r"\b(src|href)\s*=|https?:|url\((?!#)", html),
           "the page refers to nothing outside itself")
    expect("default-src 'none'" in html, "the page's policy refuses outside requests")

    driver = browser()
    try:
        driver.get(url)
        data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
        caption = lambda: driver.find_element(By.ID, "caption").text
        body = driver.find_element(By.TAG_NAME, "body")
        expect(caption() == "Maximum flow 23 = capacity of the cut 23", "opens at the last frame")
        body.send_keys(Keys.HOME)
        expect(caption().startswith("The network: 12 vertices, 21 edges"), "frame 0: " + caption())
        expect(not classes_of(driver, ".edge", "path"), "frame 0 highlights no path")
        for number, (amount, path, total) in enumerate(AUGMENTATIONS, start=1):
            body.send_keys(Keys.ARROW_RIGHT)
            # Augmentation 5 runs against the edge 4 -> 7 and says so.
            cancelled = " 7 \u2192 4 cancels 2 of the flow on 4 \u2192 7." if number == 5 else ""
            wanted = (f"Augmentation {number} of 7: {amount} along "
                      f"{' '.join(map(str, path))}.{cancelled} Total {total}.")
            expect(caption() == wanted, f"frame {number}: {caption()!r}, not {wanted!r}")
            steps = set(zip(path, path[1:]))
            on_path = pairs_of(driver, classes_of(driver, ".edge", "path"), data)
            along = {(a, b) for a, b in steps if (a, b) in on_path}
            against = {(b, a) for a, b in steps if (b, a) in on_path}
            expect(along | against == on_path and len(on_path) == len(path) - 1,
                   f"frame {number}: path edges {sorted(on_path)}")
            cancels = pairs_of(driver, classes_of(driver, ".edge", "cancels"), data)
            expect(cancels == ({(4, 7)} if number == 5 else set()),
                   f"frame {number}: cancelling steps {sorted(cancels)}")
            expect(classes_of(driver, ".edge", "bottleneck"), f"frame {number}: no bottleneck")
            if number == 5:
                driver.save_screenshot(screenshot)
        body.send_keys(Keys.ARROW_RIGHT)
        expect(caption() == "Maximum flow 23 = capacity of the cut 23", "last frame: " + caption())
        shown_side = {int(i[1:]) for i in classes_of(driver, ".vertex", "source-side")}
        expect(shown_side == side, f"source side {sorted(shown_side)}, --cut says {sorted(side)}")
        shown_cut = pairs_of(driver, classes_of(driver, ".edge", "cut"), data)
        expect(shown_cut == cut_edges, f"cut edges {sorted(shown_cut)}, --cut says {sorted(cut_edges)}")
        driver.get(url + "#step=3")
        driver.refresh()
        expect(caption().startswith("Augmentation 3 of 7: 4 along 1 2 5 9 12."),
               "#step=3 opens: " + caption())
        outside = [u for u in requests_made(driver) if not u.startswith("file://")]
        expect(not outside, f"requests that leave the page: {outside}")
    finally:
        driver.quit()

    driver = browser(javascript=False)
    try:
        driver.get(url)
        caption = driver.find_element(By.ID, "caption").text
        expect(caption == "Maximum flow 23 = capacity of the cut 23", "without JavaScript: " + caption)
        shown_side = {int(i[1:]) for i in classes_of(driver, ".vertex", "source-side")}
        expect(shown_side == side, "without JavaScript the source side shows")
        expect(not driver.find_element(By.ID, "controls").is_displayed(),
               "without JavaScript the controls are hidden")
    finally:
        driver.quit()
    check_opposite_arcs(program, folder)


# The parts, each a test of its own, so that each takes a short time and
# they run in parallel.
PARTS = {
    "walk": check_walk,
    "examples": lambda program, network, _, folder: check_readable_pages(
        program, network, folder, "examples"),
    **{f"random{n}": lambda program, network, _, folder, n=n: check_readable_pages(
        program, network, folder, n) for n in (25, 30, 60)},
    "views": lambda program, network, _, folder: check_views(program, network, folder),
    "large": lambda program, network, _, folder: check_large(program, folder),
}


def main():
    program, network, screenshot = sys.argv[1:4]
    parts = sys.argv[4:] or list(PARTS)
    skip_without_chromium()
    folder = tempfile.mkdtemp()
    for part in parts:
        PARTS[part](program, network, screenshot, folder)
    shutil.rmtree(folder)
    sys.exit(1 if failures else 0)


main()
