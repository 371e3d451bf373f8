"""The program in the page, in headless Chromium: the engine built to
WebAssembly against the command line, a network built and edited with the
pointer, files opened, dropped and saved, and the page without WebAssembly.

maxflow.solve is compared with the command line on random networks of
both formats (counts, maximum, cut and the trace byte for byte) and on
refused ones (the same message); after every edit made with the pointer,
the page's result is the command line's on maxflow.network(). Exits with
77 (skipped) where Selenium, Chromium or the engine is missing, but fails so
in CI. PART is solve, algorithms, pages, editing, files or keeping; none runs
them all.

    engine_page_test.py MAXFLOW EXAMPLES_FOLDER SCREENSHOT_FOLDER [PART]...
"""
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

from page_browser import (browser, expect, failures, generated_page, skip, module_value,
                          requests_made, script_errors, skip_without_chromium)
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.support.ui import Select
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

# The twelve-vertex page holds the engine (about 240 KB in base64) and the
# scripts of every rule's steps and exercises: a guard against a page that
# doubles, not a target.
PAGE_LIMIT = 520 * 1024


def command_line(program, text, dimacs, folder, name="network", *options):
    """What the command line says of the text, saved as `name`: its status,
    standard output and standard error."""
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    arguments = [program, *options] + (["--format=dimacs"] if dimacs else []) + [name]
    run = subprocess.run(arguments, capture_output=True, text=True, cwd=folder,
                         stdin=subprocess.DEVNULL)
    return run.returncode, run.stdout, run.stderr


def own_network(chooser):
    """A random network of the program's own format of up to 10 vertices,
    with negative capacities (edges the other way) and zeros among them."""
    n = chooser.randint(2, 10)
    records = []
    for _ in range(chooser.randint(0, n * (n - 1) // 2)):
        a, b = chooser.sample(range(1, n + 1), 2)
        records.append(f"e {a} {b} {chooser.choice([-3, 0, 1, 2, 5, 9, 17, 40])}")
    source, sink = chooser.sample(range(1, n + 1), 2)
    return (f"random\n\nV E {n} {len(records)}\ns {source} .\nt {sink} .\n" +
            "".join(r + "\n" for r in records))


def dimacs_network(chooser):
    """A random DIMACS network of up to 10 nodes rich in opposite arcs,
    some of them wide."""
    n = chooser.randint(2, 10)
    arcs = []
    for _ in range(chooser.randint(1, 3 * n)):
        a, b = chooser.sample(range(1, n + 1), 2)
        capacity = chooser.choice([1, 3, 8, 1000, 2147483647])
        arcs.append((a, b, capacity))
        if chooser.random() < 0.5:
            arcs.append((b, a, chooser.choice([2, 5, 2147483647])))
    return (f"c random\np max {n} {len(arcs)}\nn 1 s\nn {n} t\n" +
            "".join(f"a {a} {b} {c}\n" for a, b, c in arcs))


def dense_network(chooser):
    """A random DIMACS network of 12 to 60 nodes with about half of every
    pair joined: dense enough for the search through the table, whose
    vector pass an untraced run takes."""
    n = chooser.randint(12, 60)
    arcs = [(a, b, chooser.choice([1, 4, 9, 30, 1000]))
            for a in range(1, n + 1) for b in range(1, n + 1)
            if a != b and chooser.random() < 0.5]
    return (f"c dense\np max {n} {len(arcs)}\nn 1 s\nn {n} t\n" +
            "".join(f"a {a} {b} {c}\n" for a, b, c in arcs))


def engine_answers(driver, networks):
    """maxflow.solve on every (text, dimacs), or its error: without the
    trace, which searches as the command line does by default, and with the
    trace, whose text the answer gets."""
    return driver.execute_script("""
        return arguments[0].map(([text, dimacs]) => {
          try {
            const format = dimacs ? "dimacs" : "maxflow";
            const quiet = maxflow.solve(text, { format });
            const traced = maxflow.solve(text, { format, trace: true });
            const same = ["augmentations", "maximumFlow", "cut", "flows"].every(
              (key) => JSON.stringify(quiet[key]) === JSON.stringify(traced[key]));
            return same ? traced : { error: "the run without the trace differs" };
          } catch (error) { return { error: error.message }; }
        });""", networks)


def check_solve(driver, program, folder):
    chooser = random.Random(37)
    networks = [(own_network(chooser), False) for _ in range(200)]
    networks += [(dimacs_network(chooser), True) for _ in range(50)]
    networks += [(dense_network(chooser), True) for _ in range(12)]
    answers = engine_answers(driver, networks)
    mismatches = 0
    for (text, dimacs), answer in zip(networks, answers):
        status, out, err = command_line(program, text, dimacs, folder, "network", "--json",
                                        "--cut", "--flows")
        if status != 0:
            # Refused (parallel wide arcs past 2^31 - 1): the same message.
            if answer.get("error") != err.rstrip("\n"):
                mismatches += 1
                print(text, answer, err, sep="\n")
            continue
        report = json.loads(out)
        _, trace, _ = command_line(program, text, dimacs, folder, "network", "--trace")
        seen = (answer.get("augmentations"), answer.get("maximumFlow"),
                answer.get("cut"), answer.get("flows"), answer.get("trace"))
        wanted = (report["augmentations"], report["maximum_flow"],
                  {"sourceSide": report["cut"]["source_side"], "edges": report["cut"]["edges"],
                   "capacity": report["cut"]["capacity"]}, report["flows"], trace)
        if seen != wanted:
            mismatches += 1
            print(text, answer, report, sep="\n")
    expect(mismatches == 0, f"maxflow.solve gives the command line's run ({mismatches} of "
                            f"{len(networks)} differ)")
    refused = [
        ("t\n\nV E 3 1\ns 1 .\nt 3 .\ne 1 x 3\n", False),
        ("t\n\nV E 3 2\ns 1 .\nt 3 .\ne 1 2 3\n", False),
        ("t\n\nV E 2147483648 1\n", False),
        (("x" * 150) + "\nV E 3 1\ns 1 .\nt 3 .\ne 1 3 x\n", False),
        ("p max 3 1\nn 1 s\nn 3 t\na 1 4 2\n", True),
        ("p max 3 1\nn 1 s\nn 3 t\na 1 2 5x\n", True),
        ("c nothing\n", True),
        ("p max 903 1\n", True),
    ]
    answers = engine_answers(driver, refused)
    for (text, dimacs), answer in zip(refused, answers):
        status, _, err = command_line(program, text, dimacs, folder)
        expect(status == 1 and answer.get("error") == err.rstrip("\n"),
               f"a refused network gives the command line's message: {answer} / {err!r}")


ALGORITHMS = ["shortest", "depth-first", "scaling", "dinic", "push-relabel"]


def command_line_runs(program, networks, folder):
    """For each (text, dimacs) and algorithm: what --json --cut --flows and
    --trace by it say, each run in a folder of its own, several at once."""
    def runs(i, network):
        text, dimacs = network
        own = os.path.join(folder, f"network-{i}")
        os.makedirs(own, exist_ok=True)
        return [(command_line(program, text, dimacs, own, "network", "--json", "--cut",
                              "--flows", "-a", algorithm),
                 command_line(program, text, dimacs, own, "network", "--trace", "-a",
                              algorithm)[1])
                for algorithm in ALGORITHMS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(runs, range(len(networks)), networks))


def check_algorithms(driver, program, folder):
    """maxflow.solve by each algorithm gives the command line's run by it:
    its counts, maximum, cut, flows and trace, on 200 random networks in
    both formats."""
    chooser = random.Random(41)
    networks = [(own_network(chooser), False) for _ in range(100)]
    networks += [(dimacs_network(chooser), True) for _ in range(100)]
    told = command_line_runs(program, networks, folder)
    answers = driver.execute_script("""
        return arguments[0].flatMap(([text, dimacs]) => arguments[1].map((algorithm) => {
          try {
            return maxflow.solve(text, { format: dimacs ? "dimacs" : "maxflow", trace: true,
                                         algorithm });
          } catch (error) { return { error: error.message }; }
        }));""", networks, ALGORITHMS)
    mismatches = 0
    for i, (text, dimacs) in enumerate(networks):
        for j, algorithm in enumerate(ALGORITHMS):
            answer = answers[i * len(ALGORITHMS) + j]
            (status, out, err), trace = told[i][j]
            if status != 0:
                mismatches += answer.get("error") != err.rstrip("\n")
                continue
            report = json.loads(out)
            seen = [answer.get(key) for key in ("algorithm", "augmentations", "phases", "pushes",
                                                "relabels", "maximumFlow", "flows", "trace")]
            wanted = [report["algorithm"], report["augmentations"], report["phases"],
                      report["pushes"], report["relabels"], report["maximum_flow"],
                      report["flows"], trace]
            if seen != wanted or answer["cut"]["capacity"] != report["cut"]["capacity"]:
                mismatches += 1
                print(algorithm, text, answer, report, sep="\n")
    expect(mismatches == 0, f"maxflow.solve by each algorithm gives the command line's run "
                            f"({mismatches} of {len(networks) * len(ALGORITHMS)} differ)")
    answer = driver.execute_script("""
        try { return maxflow.solve("t\\n\\nV E 2 1\\ns 1 .\\nt 2 .\\ne 1 2 3\\n",
                                   { algorithm: "fastest" }); }
        catch (error) { return { error: error.message }; }""")
    expect(answer.get("error") == "maxflow: no algorithm is named 'fastest'",
           f"an unknown algorithm is refused: {answer}")


# The drawing of a page, element by element, with what each shows: the
# page's script draws it from the engine's run, the command line writes it.
DRAWING = """
    const page = new DOMParser().parseFromString(arguments[0], "text/html");
    const shown = ["id", "class", "display", "d", "transform", "marker-start", "marker-end",
                   "x", "y", "width", "height", "rx", "viewBox"];
    return [...page.querySelectorAll("#network, #network *")].map((e) =>
      [e.tagName.toLowerCase(), ...shown.map((a) => e.getAttribute(a)),
       e.children.length ? "" : e.textContent]);"""


def check_pages_of_each_algorithm(driver, program, examples, folder):
    """A page made by another algorithm keeps it: a network opened in it is
    solved by that algorithm, and the page's data is the command line's
    page's for that network, whatever the layout. Saved, its drawing and
    texts are those the command line writes with its own layout."""
    chooser = random.Random(44)
    networks = [(own_network(chooser), False) for _ in range(2)]
    networks += [(dimacs_network(chooser), True) for _ in range(3)]
    opened = 0
    for algorithm in ["widest"] + ALGORITHMS:
        page = os.path.join(folder, algorithm + ".html")
        subprocess.run([program, "-a", algorithm, "--steps=" + page, "twelve-vertices.txt"],
                       check=True, capture_output=True, cwd=examples)
        driver.get("file://" + page)
        check_flows_at_the_cut(driver, program, examples, algorithm)
        for text, dimacs in networks:
            status, _, _ = command_line(program, text, dimacs, folder, "network", "-n",
                                        "-a", algorithm, "--steps=made.html")
            if status != 0:
                continue  # refused: the solve part holds the engine to its refusals
            with open(os.path.join(folder, "made.html"), encoding="utf-8") as file:
                wanted = json.loads(re.search(r'id="steps">(.*?)</script>', file.read(),
                                              re.S).group(1))
            driver.execute_script("maxflow.open(arguments[0], { format: arguments[1], "
                                  "name: 'network' })", text, "dimacs" if dimacs else "maxflow")
            shown = page_data(driver)
            # The places are the layout's: the engine's own, Graphviz's here.
            shown.pop("places")
            wanted.pop("places")
            opened += 1
            expect(shown == wanted, f"{algorithm}: the page opened in the {algorithm} page is "
                                    f"the command line's ({text!r})")
            if opened % 3 == 1:
                check_drawing_written(driver, program, text, dimacs, algorithm, folder)
        note = driver.find_element(By.ID, "rule-note").text
        expect((note == "") == (algorithm == "widest"), f"{algorithm}: the page's note {note!r}")
        hidden = driver.execute_script(
            "return ['search', 'exercise-mode'].map((id) => document.getElementById(id).hidden)")
        searched = algorithm in ("widest", "shortest", "depth-first")
        expect(hidden == [not searched, False],
               f"{algorithm}: the searches are offered for the widest, shortest and depth-first "
               f"rules, the exercises for every rule ({hidden})")
    print(f"{opened} networks opened in the pages of each algorithm")
    expect(opened >= 3 * (len(ALGORITHMS) + 1), f"most random networks are read ({opened})")


def check_flows_at_the_cut(driver, program, examples, algorithm):
    """The page's last frame, and its residual view, show the run's final
    flow, as --json gives it; push-relabel's too, which has no frames."""
    report = json.loads(subprocess.run(
        [program, "-n", "-a", algorithm, "--json", "--flows", "twelve-vertices.txt"],
        check=True, capture_output=True, text=True, cwd=examples).stdout)
    wanted = [f"{flow}/{capacity}" for _, _, capacity, flow in report["flows"]]
    labels = ("return JSON.parse(document.getElementById('steps').textContent).edges.map("
              "(_, i) => "
              "document.querySelector('#e' + i + ' > text').textContent)")
    shown = driver.execute_script(labels)
    expect(shown == wanted, f"{algorithm}: the cut shows the final flows ({shown} / {wanted})")
    driver.find_element(By.ID, "view").click()
    rooms = driver.execute_script(labels)
    left = [str(capacity - flow) if capacity > flow else ""
            for _, _, capacity, flow in report["flows"]]
    expect(rooms == left, f"{algorithm}: the residual view at the cut shows the room left "
                          f"({rooms} / {left})")
    driver.find_element(By.ID, "view").click()


def check_drawing_written(driver, program, text, dimacs, algorithm, folder):
    """The page saved after an open holds the drawing, the texts and the
    data that the command line writes for the network with its own layout
    (no Graphviz on its path)."""
    with open(os.path.join(folder, "network"), "w", encoding="utf-8") as file:
        file.write(text)
    subprocess.run([program, "-n", "-a", algorithm, "--steps=own.html"] +
                   (["--format=dimacs"] if dimacs else []) + ["network"],
                   check=True, capture_output=True, cwd=folder, stdin=subprocess.DEVNULL,
                   env={**os.environ, "PATH": "/nonexistent"})
    with open(os.path.join(folder, "own.html"), encoding="utf-8") as file:
        written = file.read()
    saved = driver.execute_script("return maxflow.page()")
    expect(driver.execute_script(DRAWING, saved) == driver.execute_script(DRAWING, written),
           f"{algorithm}: the drawing saved is the command line's ({text!r})")
    # Opened again, the run keeps the drawing shown, and hands back none of
    # its own: the page saved still has it.
    driver.execute_script("maxflow.open(arguments[0], { format: arguments[1], name: 'network' })",
                          text, "dimacs" if dimacs else "maxflow")
    again = driver.execute_script("return maxflow.page()")
    expect(driver.execute_script(DRAWING, again) == driver.execute_script(DRAWING, written),
           f"{algorithm}: the drawing saved after the same network again is the command line's")
    parts = r'<h1 id="title">.*?</h1>|<p id="rule-note">.*?</p>|<p id="caption".*?</p>|' \
            r'<p id="explanation">.*?</p>|<ul id="legend">.*?</ul>|' \
            r'<input id="slider".*?>|<span id="frame">.*?</span>|id="steps">.*?</script>'
    expect(re.findall(parts, saved, re.S) == re.findall(parts, written, re.S),
           f"{algorithm}: the texts and data saved are the command line's ({text!r})")
    expect('<p id="layout">Layout: the program\'s own, in columns by distance from the source.'
           in saved, f"{algorithm}: the page saved names its layout")


def page_data(driver):
    return driver.execute_script("return JSON.parse(document.getElementById('steps').textContent)")


def check_result(driver, program, folder, what):
    """The page's result is the command line's on the network it shows."""
    text = driver.execute_script("return maxflow.network({format: 'dimacs'})")
    status, out, err = command_line(program, text, True, folder, "shown.max", "--json", "--cut")
    data = page_data(driver)
    report = json.loads(out) if status == 0 else {}
    shown = (data["total"], data["cut"], sorted(data["sourceSide"]), len(data["frames"]))
    wanted = (report.get("maximum_flow"), report.get("cut", {}).get("capacity"),
              sorted(report.get("cut", {}).get("source_side", [])), report.get("augmentations"))
    expect(status == 0 and shown == wanted, f"{what}: the page's result {shown} is the command "
                                            f"line's {wanted} {err}")
    caption = driver.find_element(By.ID, "caption").text
    expect(caption.startswith(f"Maximum flow {data['total']}"), f"{what}: caption {caption!r}")
    return data


def vertex_places(driver):
    return driver.execute_script("""
        return [...document.querySelectorAll('#network .vertex rect')].map((r) =>
          [r.parentNode.id, Number(r.getAttribute('x')), Number(r.getAttribute('y'))]);""")


def click_drawing(driver, x, y):
    """A click on the drawing at (x, y) of its own coordinates."""
    svg = driver.find_element(By.ID, "network")
    offset = driver.execute_script("""
        const svg = arguments[0], box = svg.getBoundingClientRect();
        const m = svg.getScreenCTM();
        return [arguments[1] * m.a + m.e - box.left - box.width / 2,
                arguments[2] * m.d + m.f - box.top - box.height / 2];""", svg, x, y)
    ActionChains(driver).move_to_element_with_offset(svg, *offset).click().perform()


def click_edge(driver, i):
    """A click on edge i, at a point of its line where the pointer finds it."""
    svg = driver.find_element(By.ID, "network")
    # In view first: the pointer finds only what the window shows.
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", svg)
    offset = driver.execute_script("""
        const svg = arguments[0], box = svg.getBoundingClientRect();
        const g = document.getElementById('e' + arguments[1]), line = g.querySelector('path');
        const m = line.getScreenCTM();
        for (const t of [0.3, 0.7, 0.2, 0.8, 0.4, 0.6]) {
          const p = line.getPointAtLength(line.getTotalLength() * t);
          const x = p.x * m.a + m.e, y = p.y * m.d + m.f;
          const found = document.elementFromPoint(x, y);
          if (found && found.closest('.edge') === g && found.tagName !== 'text')
            return [x - box.left - box.width / 2, y - box.top - box.height / 2];
        }
        return null;""", svg, i)
    expect(offset is not None, f"edge {i} can be clicked")
    if offset:
        ActionChains(driver).move_to_element_with_offset(svg, *offset).click().perform()


def drag(driver, source, target, by=None):
    chain = ActionChains(driver).click_and_hold(source).move_by_offset(5, 5)
    if by:
        chain.move_by_offset(*by)
    else:
        chain.move_to_element(target)
    chain.release().perform()


def vertex(driver, v):
    return driver.find_element(By.CSS_SELECTOR, f"#v{v} rect")


def click_vertex_box(driver, v):
    """A click on vertex v's box, left of its name, which covers the box's
    middle where the drawing is small."""
    box = vertex(driver, v)
    ActionChains(driver).move_to_element_with_offset(box, -box.size["width"] // 3, 0).click().perform()


def connector(driver, v):
    return driver.find_element(By.CSS_SELECTOR, f"#v{v} .connector")


def type_capacity(driver, value):
    field = driver.find_element(By.ID, "capacity")
    WebDriverWait(driver, 5).until(lambda d: field.is_displayed())
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(value, Keys.ENTER)


def check_editing(driver, program, folder, shots, start_page):
    driver.get(start_page)
    driver.find_element(By.ID, "edit").click()
    expect(driver.find_element(By.ID, "editor").is_displayed(), "edit shows the editor")
    check_result(driver, program, folder, "the start page")
    # Two vertices between the source and the sink, where the pointer
    # puts them.
    places = dict((v, (x, y)) for v, x, y in vertex_places(driver))
    (x1, y1), (x2, y2) = places["v1"], places["v2"]
    click_drawing(driver, (x1 + x2) / 2 + 40, y1 + 160)
    click_drawing(driver, (x1 + x2) / 2 + 40, y1 + 320)
    data = check_result(driver, program, folder, "two vertices added")
    expect(data["vertices"] == 4, f"two clicks add two vertices ({data['vertices']})")
    after = dict((v, (x, y)) for v, x, y in vertex_places(driver))
    expect(after["v1"] == places["v1"] and after["v2"] == places["v2"],
           f"the vertices that did not change keep their places {places} {after}")
    # Edges by dragging a vertex's dot to another vertex, each capacity
    # typed into the field that opens.
    for (a, b), capacity in [((1, 3), "7"), ((3, 2), "4"), ((1, 4), "5"), ((4, 2), "9"),
                             ((3, 4), "2")]:
        drag(driver, connector(driver, a), vertex(driver, b))
        type_capacity(driver, capacity)
        data = check_result(driver, program, folder, f"edge {a} -> {b} of {capacity}")
    expect(data["total"] == 11 and len(data["edges"]) == 5,
           f"the network built by the pointer carries 11 ({data['total']})")
    driver.save_screenshot(os.path.join(shots, "engine-editor.png"))
    # A capacity changed by clicking its label, and undone.
    label = driver.find_element(By.CSS_SELECTOR, "#e0 text")
    label.click()
    type_capacity(driver, "1")
    data = check_result(driver, program, folder, "a capacity changed")
    expect(data["total"] == 6, f"1 -> 3 down to 1 leaves 6 ({data['total']})")
    driver.save_screenshot(os.path.join(shots, "engine-edit-solved.png"))
    ActionChains(driver).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
    data = check_result(driver, program, folder, "the change undone")
    expect(data["total"] == 11, f"undo gives 11 back ({data['total']})")
    ActionChains(driver).key_down(Keys.CONTROL).send_keys("y").key_up(Keys.CONTROL).perform()
    expect(page_data(driver)["total"] == 6, "redo takes it again")
    driver.find_element(By.ID, "undo").click()
    # A refused capacity: the page's words beside the field, naming the
    # edge by its vertices, and the network unchanged.
    before = driver.execute_script("return maxflow.network({format: 'dimacs'})")
    driver.find_element(By.CSS_SELECTOR, "#e0 text").click()
    type_capacity(driver, "abc")
    message = driver.find_element(By.ID, "capacity-message").text
    wanted = (f"{data['edges'][0][0]} \u2192 {data['edges'][0][1]}: a capacity is a whole "
              f"number from 0 to 2147483647 (\"abc\")")
    expect(message == wanted, f"a refused capacity says {wanted!r} beside the field "
                              f"({message!r})")
    expect(driver.execute_script("return maxflow.network({format: 'dimacs'})") == before,
           "a refused capacity changes nothing")
    driver.save_screenshot(os.path.join(shots, "engine-refused-capacity.png"))
    type_capacity(driver, "2.5")
    expect("(\"2.5\")" in driver.find_element(By.ID, "capacity-message").text,
           "a capacity that is not whole is refused with what was typed")
    driver.find_element(By.ID, "capacity").send_keys(Keys.ESCAPE)
    # A loop is the program's warning, and no edit.
    drag(driver, connector(driver, 3), vertex(driver, 3), by=(-40, 0))
    expect(driver.find_element(By.ID, "edit-message").text ==
           "an edge from a vertex to itself is not allowed",
           "a loop is refused: " + driver.find_element(By.ID, "edit-message").text)
    # A vertex moved: it alone changes place.
    places = dict((v, (x, y)) for v, x, y in vertex_places(driver))
    drag(driver, vertex(driver, 4), None, by=(60, 30))
    after = dict((v, (x, y)) for v, x, y in vertex_places(driver))
    moved = [v for v in places if places[v] != after[v]]
    expect(moved == ["v4"], f"a dragged vertex moves, and no other ({places} {after})")
    check_result(driver, program, folder, "a vertex moved")
    # The sink moved to vertex 4, then an edge and a vertex deleted.
    click_vertex_box(driver, 4)
    driver.find_element(By.ID, "make-sink").click()
    data = check_result(driver, program, folder, "the sink made 4")
    expect(data["sink"] == 4 and data["source"] == 1, f"4 is the sink ({data['sink']})")
    click_edge(driver, 0)
    ActionChains(driver).send_keys(Keys.DELETE).perform()
    data = check_result(driver, program, folder, "an edge deleted")
    expect(len(data["edges"]) == 4, f"Delete removes the chosen edge ({len(data['edges'])})")
    click_vertex_box(driver, 2)
    driver.find_element(By.ID, "delete").click()
    data = check_result(driver, program, folder, "a vertex deleted")
    expect(data["vertices"] == 3, f"delete removes the chosen vertex ({data['vertices']})")
    click_vertex_box(driver, 1)
    driver.find_element(By.ID, "delete").click()
    expect("source" in driver.find_element(By.ID, "edit-message").text,
           "the source is not deleted")
    # Every view follows the edited run: the frames, the takes, exercise mode.
    driver.find_element(By.ID, "first").click()
    expect(driver.find_element(By.ID, "frame").text == f"Frame 0 of {len(data['frames']) + 1}",
           "the frames are the new run's")
    driver.find_element(By.ID, "search").click()
    expect(driver.find_element(By.ID, "take").text.startswith("take 1 of"),
           "the takes are the new run's")


def names_shown(driver):
    return driver.execute_script("""
        return [...document.querySelectorAll('#network .vertex .name')].map((t) => t.textContent);""")


def asks_before_leaving(driver):
    """Whether the page would ask before it is left (the driver answers
    such a question itself, so the page's listener is asked)."""
    return driver.execute_script("""
        const leaving = new Event("beforeunload", { cancelable: true });
        window.dispatchEvent(leaving);
        return leaving.defaultPrevented;""")


def check_keeping(driver, program, examples, folder, start_page):
    """A teacher's walk-through: the network built and named, reloaded and
    restored, a file opened over it and undone, its link opened in a new
    window; the same network and names throughout, solved as the command
    line solves it."""
    driver.get(start_page)
    driver.execute_script("localStorage.clear()")
    driver.get(start_page)
    driver.find_element(By.ID, "edit").click()
    places = dict((v, (x, y)) for v, x, y in vertex_places(driver))
    (x1, y1), (x2, y2) = places["v1"], places["v2"]
    click_drawing(driver, (x1 + x2) / 2 + 40, y1 + 160)
    click_drawing(driver, (x1 + x2) / 2 + 40, y1 + 320)
    # A click beside a chosen vertex lets it go and adds nothing; so does
    # Escape.
    vertex(driver, 3).click()
    expect(driver.find_elements(By.CSS_SELECTOR, ".vertex.selected"), "a click chooses a vertex")
    click_drawing(driver, (x1 + x2) / 2 + 240, y1 + 160)
    expect(not driver.find_elements(By.CSS_SELECTOR, ".selected") and
           page_data(driver)["vertices"] == 4,
           "a click beside the chosen vertex lets it go, and adds no vertex")
    vertex(driver, 3).click()
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    expect(not driver.find_elements(By.CSS_SELECTOR, ".selected"), "Escape lets it go")
    # Names, and edges: 1 -> 3 -> 2 and 1 -> 4 -> 2.
    for v, name in [(3, "Bonn"), (4, "K\u00f6ln")]:
        vertex(driver, v).click()
        field = driver.find_element(By.ID, "vertex-name")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(name, Keys.ENTER)
    for (a, b), capacity in [((1, 3), "7"), ((3, 2), "4"), ((1, 4), "5"), ((4, 2), "9")]:
        drag(driver, connector(driver, a), vertex(driver, b))
        type_capacity(driver, capacity)
    expect(names_shown(driver) == ["1", "2", "Bonn", "K\u00f6ln"],
           f"the names are shown ({names_shown(driver)})")
    data = check_result(driver, program, folder, "the named network")
    expect(data["total"] == 9, f"the named network carries 9 ({data['total']})")
    # A capacity of 0 deletes its edge, says so, and undo brings it back.
    label = driver.find_element(By.CSS_SELECTOR, "#e0 text")
    label.click()
    type_capacity(driver, "0")
    said = driver.find_element(By.ID, "edit-message").text
    expect(said == "0 deletes the edge 1 \u2192 Bonn (undo brings it back)",
           f"a capacity of 0 says it deletes the edge ({said!r})")
    driver.find_element(By.ID, "undo").click()
    expect(len(page_data(driver)["edges"]) == 4, "undo brings the edge back")
    # Deleting Bonn numbers Köln 3, and it keeps its name.
    vertex(driver, 3).click()
    driver.find_element(By.ID, "delete").click()
    expect(names_shown(driver) == ["1", "2", "K\u00f6ln"],
           f"the others keep their names ({names_shown(driver)})")
    driver.find_element(By.ID, "undo").click()
    built = driver.execute_script("return maxflow.network({format: 'dimacs'})")
    # The formats chosen stay chosen through an edit.
    Select(driver.find_element(By.ID, "save-format")).select_by_value("dimacs")
    drag(driver, vertex(driver, 4), None, by=(60, 0))
    expect(driver.find_element(By.ID, "save-format").get_attribute("value") == "dimacs",
           "the save format stays chosen through an edit")
    drag(driver, vertex(driver, 4), None, by=(-60, 0))
    built_places = vertex_places(driver)
    # Reloaded: the page asks before leaving, then offers the network back.
    expect(asks_before_leaving(driver), "leaving with edits not saved asks first")
    driver.refresh()
    restore = driver.find_element(By.ID, "restore")
    WebDriverWait(driver, 5).until(lambda d: restore.is_displayed())
    driver.find_element(By.ID, "restore-yes").click()
    expect(driver.execute_script("return maxflow.network({format: 'dimacs'})") == built and
           names_shown(driver) == ["1", "2", "Bonn", "K\u00f6ln"],
           "the network restored is the one built, with its names")
    expect(vertex_places(driver) == built_places, "and its vertices where they were")
    driver.find_element(By.ID, "save-network").click()
    expect(not asks_before_leaving(driver), "a network saved leaves without asking")
    # A file opened over it, and undone.
    with open(os.path.join(examples, "twelve-vertices.txt"), encoding="utf-8") as file:
        driver.execute_script("maxflow.open(arguments[0], {name: 'twelve-vertices.txt'})",
                              file.read())
    expect(page_data(driver)["vertices"] == 12, "a file opened shows its network")
    driver.find_element(By.ID, "edit").click()
    driver.find_element(By.ID, "undo").click()
    expect(driver.execute_script("return maxflow.network({format: 'dimacs'})") == built and
           names_shown(driver) == ["1", "2", "Bonn", "K\u00f6ln"],
           "undo brings back the network the file replaced")
    # The link, opened in a new window.
    driver.find_element(By.ID, "copy-link").click()
    link_field = driver.find_element(By.ID, "link")
    WebDriverWait(driver, 5).until(lambda d: link_field.get_attribute("value"))
    link = link_field.get_attribute("value")
    expect("#net=" in link, f"copy link gives an address with the network ({link[:80]})")
    driver.switch_to.new_window("window")
    driver.get(link)
    WebDriverWait(driver, 5).until(lambda d: names_shown(d) == ["1", "2", "Bonn", "K\u00f6ln"])
    expect(driver.execute_script("return maxflow.network({format: 'dimacs'})") == built,
           "the link opens the same network, with its names")
    expect(vertex_places(driver) == built_places, "its vertices where they were")
    data = check_result(driver, program, folder, "the network of the link")
    expect(data["total"] == 9, "the network of the link carries 9")
    # The page saved keeps the names too.
    downloads = tempfile.mkdtemp(dir=folder)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    driver.find_element(By.ID, "save-page").click()
    path = downloaded(downloads, "new-network.html")
    expect(path is not None, "save page writes the page")
    if path:
        driver.get("file://" + path)
        expect(names_shown(driver) == ["1", "2", "Bonn", "K\u00f6ln"] and
               driver.execute_script("return maxflow.network({format: 'dimacs'})") == built,
               f"the saved page opens to the network with its names ({names_shown(driver)})")


def address_of(driver, text):
    """The field of an address ("net=" and this) that holds `text`
    compressed, as the page writes it: made in the page, whatever the text."""
    return driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const bytes = new TextEncoder().encode(arguments[0]);
        new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw')))
          .arrayBuffer().then((packed) => {
            const u = new Uint8Array(packed);
            let t = '';
            for (let i = 0; i < u.length; i += 0x8000)
              t += String.fromCharCode.apply(null, u.subarray(i, i + 0x8000));
            done(btoa(t).replace(/\\+/g, '-').replace(/\\//g, '_').replace(/=+$/, ''));
          });""", text)


def opened(driver, url):
    """The page opened afresh at `url`, its edits let go of."""
    driver.get("about:blank")
    driver.get(url)


def kept_copies(driver):
    return driver.execute_script("""
        return Object.fromEntries(Object.keys(localStorage).filter((k) =>
          k.startsWith('maxflow-page:')).map((k) => [k, JSON.parse(localStorage[k]).network]));""")


def check_links(driver, program, examples, folder, page):
    """Links that cannot hurt: each refused with the rule it breaks, one
    that would unpack past its limit, one too slow for the page's rule, and
    one opened over the edits the browser kept, which stay kept."""
    sample = {"n": "sample", "s": 1, "t": 4, "v": [[0, 0], [200, 0], [200, 200], [400, 100]],
              "e": [[1, 2, 5], [1, 3, 2], [2, 4, 3], [3, 4, 7]]}
    message = lambda: driver.find_element(By.ID, "link-message").text
    for kept, said in [
            ({**sample, "v": [[0, 0], [1, 1], [200, 200], [400, 100]]},
             "1 covers 2: no two vertices stand on each other"),
            ({**sample, "n": "x" * 10000}, "a network's name has at most 255 characters"),
            ({**sample, "v": [[0, 0, "Bonn"], [200, 0], [200, 200, "Bonn"], [400, 100]]},
             "vertex 3: \"Bonn\" names 1 already"),
            ({**sample, "v": [[1e308, 0], [200, 0], [200, 200], [400, 100]]},
             "vertex 1 is placed at 1e+308, 0: a vertex stands at most 1000000 from the "
             "drawing's middle")]:
        opened(driver, page)
        opened(driver, page + "#net=" + address_of(driver, json.dumps(kept)))
        WebDriverWait(driver, 10).until(lambda d: message())
        expect(message() == f"The address's network cannot be opened: {said}. The page shows "
                            "its own." and page_data(driver)["vertices"] == 12,
               f"a link that breaks a rule is refused with it ({message()!r})")
    # 17 MB of "[" in an address of a few KB: stopped at 16 MB, the page
    # still answering.
    opened(driver, page)
    field = address_of(driver, "[" * (17 * 1024 * 1024))
    started = time.monotonic()
    opened(driver, page + "#net=" + field)
    WebDriverWait(driver, 20).until(lambda d: message())
    expect(message().startswith("The address's network cannot be opened: it unpacks to more "
                                "than 16 MB") and page_data(driver)["vertices"] == 12,
           f"a link that unpacks past its limit is refused ({message()!r}, "
           f"{time.monotonic() - started:.1f} s)")
    # The depth-first rule on capacities of a billion: the widest path's run
    # instead, and why.
    slow = {"n": "slow", "s": 1, "t": 4, "v": [[0, 100], [200, 0], [200, 200], [400, 100]],
            "e": [[1, 2, 10 ** 9], [1, 3, 10 ** 9], [2, 3, 1], [2, 4, 10 ** 9], [3, 4, 10 ** 9]]}
    opened(driver, page)
    opened(driver, page + "#algorithm=depth-first&net=" + address_of(driver, json.dumps(slow)))
    WebDriverWait(driver, 20).until(lambda d: page_data(d)["vertices"] == 4)
    said = driver.find_element(By.ID, "file-message").text
    expect(page_data(driver)["algorithm"] == "widest" and
           driver.find_element(By.ID, "algorithm").get_attribute("value") == "widest" and
           said.startswith("The depth-first rule could make up to 2,000,000,000 augmentations "
                           "on this network, each a search of its 5 edges"),
           f"a rule too slow for the page gives way to the widest path ({said!r})")
    # Small capacities keep the rule: the lesson of its slowness.
    opened(driver, page + "#algorithm=depth-first")
    WebDriverWait(driver, 10).until(lambda d: page_data(d)["algorithm"] == "depth-first")
    # Edits kept, then a link opened: the edits stay kept, and come back.
    opened(driver, page)
    driver.execute_script("localStorage.clear()")
    opened(driver, page)
    driver.find_element(By.ID, "edit").click()
    driver.find_element(By.ID, "command").send_keys("1 -> 12 5", Keys.ENTER)
    WebDriverWait(driver, 5).until(lambda d: len(page_data(d)["edges"]) == 22)
    edited = kept_copies(driver)
    expect(len(edited) == 1, f"the edit is kept ({list(edited)})")
    opened(driver, page + "#net=" + address_of(driver, json.dumps(sample)))
    WebDriverWait(driver, 10).until(lambda d: page_data(d)["vertices"] == 4)
    expect(kept_copies(driver) == edited, "a link opened keeps what was kept of another network")
    driver.find_element(By.ID, "edit").click()
    driver.find_element(By.ID, "command").send_keys("1 -> 4 9", Keys.ENTER)
    WebDriverWait(driver, 5).until(lambda d: len(page_data(d)["edges"]) == 5)
    both = kept_copies(driver)
    expect(len(both) == 2 and all(both[k] == v for k, v in edited.items()),
           f"the link's network, edited, is kept under its own key ({list(both)})")
    for url, edges in [(page, 22), (page + "#net=" + address_of(driver, json.dumps(sample)), 5)]:
        opened(driver, url)
        restore = driver.find_element(By.ID, "restore")
        WebDriverWait(driver, 10).until(lambda d: restore.is_displayed())
        driver.find_element(By.ID, "restore-yes").click()
        WebDriverWait(driver, 5).until(lambda d: len(page_data(d)["edges"]) == edges)
    expect(not script_errors(driver), f"no script error ({script_errors(driver)})")


def check_keyboard(driver, program, folder, start_page):
    """The six-vertex network of the textbooks built by the keyboard alone:
    d opens the editor, and each command typed into its field, which
    keeps the focus from one to the next."""
    driver.get(start_page)
    driver.execute_script("localStorage.clear()")
    driver.find_element(By.TAG_NAME, "body").send_keys("d")
    expect(driver.find_element(By.ID, "editor").is_displayed(), "d opens the editor")
    commands = ["vertex", "vertex", "vertex", "vertex", "sink 6", "1 -> 2 16", "1 -> 3 13",
                "2 -> 3 10", "3 -> 2 4", "2 -> 4 12", "4 -> 3 9", "3 -> 5 14", "5 -> 4 7",
                "4 -> 6 20", "5 -> 6 4", "name 1 s", "name 6 t"]
    driver.find_element(By.ID, "command").send_keys(commands[0], Keys.ENTER)
    for typed in commands[1:]:
        active = driver.switch_to.active_element
        expect(active.get_attribute("id") == "command", f"the command field has the focus "
                                                        f"before {typed!r}")
        active.send_keys(typed, Keys.ENTER)
    data = check_result(driver, program, folder, "the network built by keyboard")
    expect(data["vertices"] == 6 and len(data["edges"]) == 10 and data["total"] == 23,
           f"the six-vertex network carries 23 ({data['total']})")
    expect(names_shown(driver) == ["s", "2", "3", "4", "5", "t"],
           f"its vertices are named ({names_shown(driver)})")
    # Every vertex and edge is reached by Tab and named; Enter chooses an
    # edge, a second Enter opens its capacity.
    labels = driver.execute_script("""
        return [...document.querySelectorAll('#network .vertex, #network .edge:not(.reverse)')]
          .map((g) => [g.getAttribute('tabindex'), g.getAttribute('aria-label')]);""")
    expect(all(tab == "0" and label for tab, label in labels) and
           ["0", "edge s to 2, capacity 16"] in labels and ["0", "vertex 6, t"] in labels,
           f"every vertex and edge is reached by Tab and named ({labels[:3]})")
    driver.execute_script("document.getElementById('e0').focus()")
    ActionChains(driver).send_keys(Keys.ENTER).perform()
    ActionChains(driver).send_keys(Keys.ENTER).perform()
    type_capacity(driver, "15")
    expect(page_data(driver)["edges"][0][2] == 15 and page_data(driver)["total"] == 23,
           "Enter twice on an edge opens its capacity, and the keyboard changes it")
    driver.find_element(By.ID, "command").send_keys("7 -> 1 3", Keys.ENTER)
    message = driver.find_element(By.ID, "edit-message").text
    expect(message == "there is no vertex \"7\": the vertices are 1 to 6",
           f"a command that cannot be made says why ({message!r})")


def tap(driver, element):
    """A finger's tap on the middle of `element`."""
    x, y = driver.execute_script("""
        const r = arguments[0].getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];""", element)
    for kind, points in (("touchStart", [{"x": x, "y": y, "id": 0}]), ("touchEnd", [])):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def check_phone_walk(program, folder, start_page):
    """On a phone, 390 by 844 with touch: edit tapped with the controls above
    the drawing, a network built through the command field, its link opened:
    the same network, solved as the command line solves it."""
    driver = browser(size="390,844")
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": True, "maxTouchPoints": 5})
        driver.get(start_page)
        driver.execute_script("localStorage.clear()")
        driver.refresh()
        edit = driver.find_element(By.ID, "edit")
        top = driver.execute_script(
            "return document.getElementById('network').getBoundingClientRect().top")
        expect(edit.rect["y"] + edit.rect["height"] <= top and edit.rect["y"] < 844,
               f"edit sits above the drawing, on the screen ({edit.rect}, {top})")
        tap(driver, edit)
        expect(driver.find_element(By.ID, "editor").is_displayed(), "a tap on edit opens the editor")
        tap(driver, driver.find_element(By.ID, "command"))
        for typed in ["vertex", "1 -> 3 6", "3 -> 2 4", "1 -> 2 1", "name 3 Mitte"]:
            driver.switch_to.active_element.send_keys(typed, Keys.ENTER)
        data = check_result(driver, program, folder, "the network built on a phone")
        expect(data["total"] == 5, f"the phone's network carries 5 ({data['total']})")
        built = driver.execute_script("return maxflow.network({format: 'dimacs'})")
        tap(driver, driver.find_element(By.ID, "copy-link"))
        link_field = driver.find_element(By.ID, "link")
        WebDriverWait(driver, 5).until(lambda d: link_field.get_attribute("value"))
        driver.get(link_field.get_attribute("value"))
        WebDriverWait(driver, 5).until(lambda d: names_shown(d) == ["1", "2", "Mitte"])
        expect(driver.execute_script("return maxflow.network({format: 'dimacs'})") == built,
               "the link opens the phone's network, with its names")
        expect(not script_errors(driver), f"no script error on the phone {script_errors(driver)}")
    finally:
        driver.quit()


def check_engine_faults(driver):
    """A refusal, then a larger network; a network whose source is its sink."""
    answer = driver.execute_script("""
        try { maxflow.open("t\\n\\nV E 3 1\\ns 1 .\\nt 3 .\\ne 1 x 3\\n"); return "opened"; }
        catch (error) { return error.message; }""")
    expect(answer.startswith("network:6: expected the head"), f"a refusal ({answer!r})")
    count = 160
    text = (f"p max {count} {count - 1}\nn 1 s\nn {count} t\n" +
            "".join(f"a {v} {v + 1} {v}\n" for v in range(1, count)))
    driver.execute_script("maxflow.open(arguments[0], {format: 'dimacs'})", text)
    expect(page_data(driver)["vertices"] == count and page_data(driver)["total"] == 1,
           "after a refusal, a larger network opens")
    # A long name, accented, through the engine and every script: the
    # page names its network so, and its file's first line holds what the
    # reader skips.
    name = "\u00e9t\u00e9 " * 2500
    driver.execute_script("maxflow.open(arguments[0], {name: arguments[1]})",
                          "t\n\nV E 3 2\ns 1 .\nt 3 .\ne 1 2 4\ne 2 3 5\n", name)
    shown = page_data(driver)
    first = driver.execute_script("return maxflow.network()").split("\n")[0]
    expect(shown["name"] == name and shown["total"] == 4 and
           len(first.encode("utf-8")) <= 80 and name.startswith(first),
           f"a long name goes through the page ({len(shown['name'])} characters, the file's "
           f"first line {len(first.encode('utf-8'))} bytes)")
    # A network too dense to draw is opened only when asked again.
    count = 110
    arcs = [(a, b) for a in range(1, count + 1) for b in range(a + 1, count + 1)]
    dense = (f"p max {count} {len(arcs)}\nn 1 s\nn {count} t\n" +
             "".join(f"a {a} {b} {a + b}\n" for a, b in arcs))
    answer = driver.execute_script("""
        try { maxflow.open(arguments[0], {format: 'dimacs'}); return "opened"; }
        catch (error) { return error.message; }""", dense)
    expect(answer == "This network has 5,995 edges: a drawing of more than 5,000 takes the page "
                     "minutes to make and is too dense to read. Open it with {large: true}.",
           f"a network too dense to draw says its size first ({answer!r})")
    expect(page_data(driver)["vertices"] == 3, "and the page keeps the network it shows")
    answer = driver.execute_script("""
        try { return maxflow.solve("t\\n\\nV E 2 1\\ns 1 .\\nt 1 .\\ne 1 2 3\\n"); }
        catch (error) { return { error: error.message }; }""")
    expect(answer.get("maximumFlow") == 0 and answer.get("cut") is None,
           f"a network whose source is its sink has no cut, and no error ({answer})")


def downloaded(folder, name, timeout=10):
    path = os.path.join(folder, name)
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            return path
        time.sleep(0.1)
    return None


def check_files(driver, program, examples, folder, url):
    driver.get(url)
    downloads = tempfile.mkdtemp(dir=folder)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    # Opened by the control, in the format it says.
    Select(driver.find_element(By.ID, "open-format")).select_by_value("dimacs")
    driver.find_element(By.ID, "open-file").send_keys(
        os.path.join(examples, "sample-network.max"))
    WebDriverWait(driver, 5).until(lambda d: page_data(d)["name"] == "sample-network.max")
    data = check_result(driver, program, folder, "a DIMACS file opened")
    expect(data["total"] == 5, "the sample network opened as DIMACS carries 5")
    # A refused file: its message with its line.
    bad = os.path.join(folder, "bad.txt")
    with open(bad, "w", encoding="utf-8") as file:
        file.write("t\n\nV E 3 1\ns 1 .\nt 3 .\ne 1 x 3\n")
    Select(driver.find_element(By.ID, "open-format")).select_by_value("maxflow")
    driver.find_element(By.ID, "open-file").send_keys(bad)
    message = driver.find_element(By.ID, "file-message")
    WebDriverWait(driver, 5).until(lambda d: message.is_displayed())
    expect(message.text.startswith("bad.txt:6: expected the head of edge record 1"),
           f"a refused file shows its line ({message.text!r})")
    # Dropped on the page, in the program's own format.
    with open(os.path.join(examples, "twelve-vertices.txt"), encoding="utf-8") as file:
        twelve = file.read()
    driver.execute_script("""
        const transfer = new DataTransfer();
        transfer.items.add(new File([arguments[0]], "twelve-vertices.txt"));
        document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer,
                                                            bubbles: true, cancelable: true }));
        """, twelve)
    WebDriverWait(driver, 5).until(lambda d: page_data(d)["name"] == "twelve-vertices.txt")
    data = check_result(driver, program, folder, "a file dropped")
    expect(data["total"] == 23, "the dropped twelve-vertex network carries 23")
    # Saved in both formats, read by the command line.
    for format, name, dimacs in [("maxflow", "twelve-vertices.txt", False),
                                 ("dimacs", "twelve-vertices.max", True)]:
        Select(driver.find_element(By.ID, "save-format")).select_by_value(format)
        driver.find_element(By.ID, "save-network").click()
        path = downloaded(downloads, name)
        expect(path is not None, f"save network writes {name}")
        if path:
            with open(path, encoding="utf-8") as file:
                status, out, _ = command_line(program, file.read(), dimacs, folder, "saved",
                                              "--json", "--cut")
            expect(status == 0 and json.loads(out)["maximum_flow"] == 23,
                   f"the saved {format} file solves as the page does")
    # The page saved, opened again: the same network.
    network = driver.execute_script("return maxflow.network()")
    driver.find_element(By.ID, "save-page").click()
    path = downloaded(downloads, "twelve-vertices.html")
    expect(path is not None, "save page writes the page")
    if path:
        driver.get("file://" + path)
        expect(driver.execute_script("return maxflow.network()") == network,
               "the saved page opens to the same network")
        expect(not script_errors(driver), "the saved page runs without errors")
    expect(all(u.startswith(("file://", "blob:", "data:")) for u in requests_made(driver)),
           "no request leaves the file")


def check_without_webassembly(driver, url):
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                           {"source": "delete window.WebAssembly;"})
    driver.get(url)
    expect(not driver.find_element(By.ID, "files").is_displayed(),
           "without WebAssembly the page offers no editing")
    expect(driver.execute_script("return typeof window.maxflow") == "undefined",
           "without WebAssembly there is no window.maxflow")
    driver.find_element(By.ID, "first").click()
    driver.find_element(By.ID, "next").click()
    expect(driver.find_element(By.ID, "frame").text.startswith("Frame 1 of"),
           "without WebAssembly the page still plays its run")
    expect(not script_errors(driver), f"no script error without WebAssembly "
                                      f"{script_errors(driver)}")


def in_browser(check, url):
    """Runs `check(driver)` on the page at `url` in a browser of its own,
    and says whether the page's script failed meanwhile."""
    driver = browser()
    try:
        driver.get(url)
        check(driver)
        expect(not script_errors(driver), f"no script error {script_errors(driver)}")
    finally:
        driver.quit()


def check_files_and_plain_page(driver, program, examples, folder, url):
    check_files(driver, program, examples, folder, url)
    plain = browser()
    try:
        check_without_webassembly(plain, url)
    finally:
        plain.quit()


def rule_shown(driver):
    return driver.execute_script("""
        const data = JSON.parse(document.getElementById('steps').textContent);
        return [data.algorithm, document.getElementById('algorithm').value,
                document.getElementById('title').textContent, location.hash];""")


def check_rule_choice(driver, program, examples, folder, url):
    """The rule chosen in the page, or by the address, solves the network
    shown, as the command line solves it by that rule, and every view
    follows; an edit, and a network from a link, are solved by it too."""
    for algorithm in ALGORITHMS:
        driver.get(url)
        Select(driver.find_element(By.ID, "algorithm")).select_by_value(algorithm)
        shown, chosen, title, address = rule_shown(driver)
        expect(shown == chosen == algorithm and title.endswith(" on twelve-vertices.txt") and
               f"algorithm={algorithm}" in address,
               f"{algorithm} chosen: the page shows its run ({shown}, {chosen}, {title!r}, "
               f"{address!r})")
        page = os.path.join(folder, "by-rule.html")
        subprocess.run([program, "-n", "-a", algorithm, "--steps=" + page,
                        "twelve-vertices.txt"], check=True, capture_output=True, cwd=examples)
        with open(page, encoding="utf-8") as file:
            written = file.read()
        wanted = json.loads(re.search(r'id="steps">(.*?)</script>', written, re.S).group(1))
        data = page_data(driver)
        for kept in (data, wanted):
            kept.pop("places")
        expect(data == wanted, f"{algorithm} chosen: the page's run is the command line's")
        heading = re.search(r'<h1 id="title">(.*?)</h1>', written).group(1)
        expect(title == heading, f"{algorithm} chosen: titled as the command line titles it")
        check_flows_at_the_cut(driver, program, examples, algorithm)
    # The address changed by hand changes the rule.
    driver.execute_script("location.hash = 'step=2&algorithm=scaling'")
    time.sleep(0.3)
    frame = lambda: driver.find_element(By.ID, "frame").text
    expect(rule_shown(driver)[0] == "scaling" and frame().startswith("Frame 2 of"),
           f"#step=2&algorithm=scaling, typed, shows scaling there ({rule_shown(driver)}, "
           f"{frame()!r})")
    # The rule changed in the menu keeps the augmentation shown; the end
    # stays the end.
    driver.execute_script("location.hash = 'step=3&algorithm=scaling'")
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("dinic")
    caption = lambda: driver.find_element(By.ID, "caption").text
    expect(rule_shown(driver)[0] == "dinic" and frame().startswith("Frame 3 of") and
           caption().endswith("(Kept from the scaling rule: augmentation 3.)"),
           f"another rule chosen keeps the frame, and says so ({frame()!r}, {caption()!r})")
    driver.find_element(By.ID, "next").click()
    expect("Kept from" not in caption(), f"the next step says it no more ({caption()!r})")
    driver.find_element(By.ID, "last").click()
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("shortest")
    expect(frame() == "Frame 9 of 9" and caption().endswith("(Kept from the dinic rule: the end.)"),
           f"another rule chosen at the end stays at the end ({frame()!r}, {caption()!r})")
    # Push-relabel's steps are no augmentations: the end, and why.
    driver.find_element(By.ID, "first").click()
    driver.find_element(By.ID, "next").click()
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("push-relabel")
    expect(caption().endswith("(Kept from the shortest rule: the end, as its augmentation 1 has "
                              "no match here.)"), f"push-relabel at its end ({caption()!r})")
    # The page's own address of a take, opened afresh, opens there.
    driver.get("about:blank")
    driver.get(url + "#step=3.3&algorithm=shortest")
    WebDriverWait(driver, 5).until(lambda d: rule_shown(d)[0] == "shortest")
    take = driver.find_element(By.ID, "take").text
    expect(frame().startswith("Frame 3 of") and take.startswith("take 3 of"),
           f"#step=3.3&algorithm=shortest opens at that take ({frame()!r}, {take!r})")
    # Opened by the address on a rule; a network opened keeps the rule.
    driver.get("about:blank")
    driver.get(url + "#algorithm=dinic")
    time.sleep(0.3)
    expect(rule_shown(driver)[0] == "dinic", f"#algorithm=dinic opens on Dinic ({rule_shown(driver)})")
    driver.execute_script("maxflow.open(arguments[0], { format: 'dimacs', name: 'small' })",
                          "p max 4 5\nn 1 s\nn 4 t\na 1 2 3\na 1 3 2\na 2 3 1\na 2 4 2\na 3 4 3\n")
    expect(page_data(driver)["algorithm"] == "dinic", "a network opened is solved by the rule shown")
    # A link that carries the network, on a rule.
    link = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        maxflow.link().then((made) => done(made.address));""")
    driver.get("about:blank")
    driver.get(url + "#" + link + "&algorithm=shortest")
    time.sleep(0.5)
    data = page_data(driver)
    expect(data["algorithm"] == "shortest" and len(data["edges"]) == 5,
           f"a link with a network and a rule opens that network on it ({data['algorithm']}, "
           f"{len(data['edges'])} edges)")


def beside_shown(driver):
    """The drawing beside: each edge's label and classes, by edge, and its
    caption."""
    return driver.execute_script("""
        const other = document.getElementById('other');
        const edges = [...other.querySelectorAll('.edge:not(.reverse)')]
          .sort((a, b) => Number(a.id.slice(1)) - Number(b.id.slice(1)));
        return [edges.map((g) => [g.querySelector('text').textContent,
                                  g.classList.contains('path'), g.classList.contains('cut')]),
                document.getElementById('other-caption').textContent];""")


def check_push_relabel_steps(driver, program, examples, folder, shots):
    """Push-relabel's page plays its pushes and relabels in the order
    --trace prints them, each vertex with its height."""
    page = os.path.join(folder, "push-relabel.html")
    subprocess.run([program, "-n", "-a", "push-relabel", "--steps=" + page,
                    "twelve-vertices.txt"], check=True, capture_output=True, cwd=examples)
    trace = subprocess.run([program, "-a", "push-relabel", "--trace", "twelve-vertices.txt"],
                           check=True, capture_output=True, text=True, cwd=examples).stdout
    told = [line for line in trace.splitlines() if line.startswith(("Push ", "Relabel "))]
    driver.get("about:blank")
    driver.get("file://" + page + "#step=0")
    said = []
    while True:
        driver.find_element(By.ID, "next").click()
        caption = driver.find_element(By.ID, "caption").text
        if not caption.startswith("Step "):
            break
        said.append(caption.split(": ", 1)[1])
    played = [s for s in said if s.startswith(("push ", "relabel "))]
    driver.get("file://" + page + "#step=30")
    driver.save_screenshot(os.path.join(shots, "steps-push-relabel.png"))
    driver.get("file://" + page + "#step=" + str(len(said) + 1))
    expect(len(played) == len(told) and
           all(p.startswith(t[0].lower() + t[1:]) for p, t in zip(played, told)),
           f"push-relabel's frames play the pushes and relabels that --trace prints "
           f"({len(played)} / {len(told)})")
    heights = driver.execute_script(
        "return [...document.querySelectorAll('#network .vertex .val')].map((t) => t.textContent)")
    expect(all(h == "" for h in heights), "the cut shows no heights")
    driver.find_element(By.ID, "previous").click()
    heights = driver.execute_script(
        "return [...document.querySelectorAll('#network .vertex .val')].map((t) => t.textContent)")
    expect(all(h.startswith("h ") for h in heights), f"each vertex shows its height ({heights})")
    # Printed in exercise mode: a question of each step up to the one asked
    # next, asked of the step before, which gives no answer; skipped to the
    # end, of every step.
    driver.get("file://" + page + "#mode=exercise")
    printed = """
        window.dispatchEvent(new Event('beforeprint'));
        const sheets = [...document.querySelectorAll('#handout .sheet')].map((s) => s.textContent);
        window.dispatchEvent(new Event('afterprint'));
        return sheets;"""
    first = driver.execute_script(printed)
    expect(len(first) == 1 and "Question 1: after step 0" in first[0],
           f"at the start, push-relabel's handout asks the first step alone ({len(first)} sheets)")
    driver.execute_script("document.getElementById('last').click();"
                          "document.getElementById('skip-yes').click()")
    sheets = driver.execute_script(printed)
    expect(len(sheets) == len(said) + 1 and all(
        f"Question {n + 1}: after step {n}, each vertex with its height (h)" in sheet and
        "what does push-relabel do next" in sheet and "path" not in sheet
        for n, sheet in enumerate(sheets)), f"push-relabel's handout asks of each step "
                                                f"({len(sheets)} sheets: {sheets[:1]})")


def frames_of_own_page(driver, program, examples, folder, algorithm):
    """Each frame of the algorithm's own page, as beside_shown reads a
    drawing: its labels, path and cut by edge."""
    page = os.path.join(folder, algorithm + "-own.html")
    subprocess.run([program, "-n", "-a", algorithm, "--steps=" + page, "twelve-vertices.txt"],
                   check=True, capture_output=True, cwd=examples)
    driver.get("about:blank")
    driver.get("file://" + page + "#step=0")
    last = driver.execute_script("return Number(document.getElementById('slider').max)")
    frames = []
    for _ in range(last + 1):
        frames.append(driver.execute_script("""
            const edges = [...document.querySelectorAll('#network .edge:not(.reverse)')]
              .sort((a, b) => Number(a.id.slice(1)) - Number(b.id.slice(1)));
            return edges.map((g) => [g.querySelector('text').textContent,
                                     g.classList.contains('path'), g.classList.contains('cut')]);
            """))
        driver.find_element(By.ID, "next").click()
    return frames


def check_trace_beside_frames(driver, program, examples, folder):
    """Another rule's frame shows the lines --trace prints for it."""
    for algorithm, frame in [("scaling", 5), ("dinic", 3), ("push-relabel", 30)]:
        page = os.path.join(folder, algorithm + "-traced.html")
        subprocess.run([program, "-n", "-a", algorithm, "--steps=" + page,
                        "twelve-vertices.txt"], check=True, capture_output=True, cwd=examples)
        trace = subprocess.run([program, "-a", algorithm, "--trace", "twelve-vertices.txt"],
                               check=True, capture_output=True, text=True,
                               cwd=examples).stdout.splitlines()
        end = r"^(Push |Relabel |Global relabel|Gap at height )" \
            if algorithm == "push-relabel" else r"^Flow augmented "
        ends = [i for i, line in enumerate(trace) if re.match(end, line)]
        wanted = [line for line in trace[ends[frame - 2] + 1:ends[frame - 1] + 1] if line]
        driver.get("about:blank")
        driver.get("file://" + page + f"#step={frame}")
        shown = driver.execute_script(
            "return [...document.querySelectorAll('#pass li')].map((li) => li.textContent)")
        expect(shown == wanted, f"{algorithm}, frame {frame}: the lines --trace prints for it "
                                f"({shown} / {wanted})")


def check_visit_exercise(driver, program, examples, folder):
    """Exercise mode by the shortest rule asks for the vertex that leaves the
    queue next, judges each answer with its reason, and keeps the score of
    the rule apart."""
    page = os.path.join(folder, "shortest-exercise.html")
    subprocess.run([program, "-n", "-a", "shortest", "--steps=" + page, "twelve-vertices.txt"],
                   check=True, capture_output=True, cwd=examples)
    with open(page, encoding="utf-8") as file:
        taken = json.loads(re.search(r'id="steps">(.*?)</script>', file.read(),
                                     re.S).group(1))["frames"][0]["taken"]
    driver.get("about:blank")
    driver.get("file://" + page + "#mode=exercise")
    question = lambda: driver.find_element(By.ID, "question").text
    feedback = lambda: driver.find_element(By.ID, "feedback").text

    def step_until_asked(steps):
        for _ in range(steps):
            if question():
                return
            driver.find_element(By.ID, "next").click()

    def click_vertex(v):
        driver.execute_script("document.getElementById('v' + arguments[0]).dispatchEvent("
                              "new MouseEvent('click', {bubbles: true}))", v)

    for k in (2, 3):
        step_until_asked(3)
        expect(question() == "Question: which vertex leaves the queue next? Click it.",
               f"take {k}: the question of the queue ({question()!r})")
        expect(driver.execute_script("return document.querySelector('#network .next-take')")
               is None, f"take {k}: the drawing does not mark the vertex asked for")
        if k == 2:
            click_vertex(1)
            expect(feedback().startswith("Not quite: 1 has left the queue already."),
                   f"a vertex taken before is wrong, and why ({feedback()!r})")
        click_vertex(taken[k - 1])
        expect(feedback().startswith(f"Right: {taken[k - 1]} leaves the queue"),
               f"take {k}: the right vertex ({feedback()!r})")
    scores = driver.execute_script("return maxflow.scores()")
    expect(scores.get("shortest", {}).get("take") == [1, 2] and "widest" not in scores,
           f"the shortest rule's score, apart, on first answers ({scores})")
    # Dinic's: a vertex's level as its phase begins, typed.
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("dinic")
    driver.find_element(By.ID, "first").click()
    driver.find_element(By.ID, "next").click()
    asked = re.match(r"Question: a blocking flow begins\. What is the level of (\d+) ", question())
    expect(asked is not None, f"Dinic's question of a level ({question()!r})")
    if not asked:
        return
    level = driver.execute_script(
        "return JSON.parse(document.getElementById('steps').textContent).phases[0][2][arguments[0]]",
        int(asked.group(1)))
    for typed, said in [(level + 1, "Not quite: "), (level, f"Right: {asked.group(1)} is at level")]:
        driver.find_element(By.ID, "amount").clear()
        driver.find_element(By.ID, "amount").send_keys(str(typed))
        driver.find_element(By.CSS_SELECTOR, "#amount-form button").click()
        expect(feedback().startswith(said), f"level {typed} typed: {feedback()!r}")
    # Then the phase's first path, as every other: its answers shown.
    expect(question().startswith("Question: click the vertices of the next path of blocking "
                                 "flow 1,"), f"the phase's first path is asked too ({question()!r})")
    for _ in range(3):
        driver.find_element(By.ID, "reveal").click()
    expect(driver.find_element(By.ID, "caption").text.startswith("Augmentation 1 of 8"),
           f"the first augmentation is shown once answered ({driver.find_element(By.ID, 'caption').text!r})")
    scores = driver.execute_script("return maxflow.scores()")
    expect(scores["dinic"]["level"] == [0, 1] and scores["dinic"]["path"] == [0, 1] and
           scores["shortest"]["take"] == [1, 2],
           f"each rule's score kept apart as the rule changes ({scores})")
    # Push-relabel's: the vertex it turns to next.
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("push-relabel")
    driver.find_element(By.ID, "first").click()
    step_until_asked(12)
    expect(question() == "Question: which vertex does push-relabel work on next? Click it.",
           f"push-relabel's question of the next vertex ({question()!r})")
    step = int(re.search(r"before step (\d+)", driver.find_element(By.ID, "take").text).group(1))
    operations = driver.execute_script(
        "return JSON.parse(document.getElementById('steps').textContent).operations")
    click_vertex(12)
    expect(feedback().startswith("Not quite: the source and the sink are never active"),
           f"the sink is never active ({feedback()!r})")
    click_vertex(operations[step - 1][1])
    expect(feedback() == f"Right: push-relabel works on {operations[step - 1][1]} next.",
           f"the vertex of step {step} ({feedback()!r})")
    # Then, of a push, the arc it pushes on, clicked.
    kind, v, w = operations[step - 1][:3]
    if kind != "p":
        expect(False, f"step {step}, asked about, is a push ({operations[step - 1]})")
        return
    expect(question() == f"Question: {v} pushes next. Along which arc? Click it.",
           f"the question of the arc pushed on ({question()!r})")
    edges = driver.execute_script(
        "return JSON.parse(document.getElementById('steps').textContent).edges")
    edge_between = lambda a, b: next(i for i, (t, h, _) in enumerate(edges) if {t, h} == {a, b})
    click_edge(driver, next(i for i, (t, h, _) in enumerate(edges) if v not in (t, h)))
    expect(feedback().startswith(f"Not quite: that arc does not leave {v}"),
           f"an arc not out of {v} ({feedback()!r})")
    click_edge(driver, edge_between(v, w))
    expect(feedback().startswith(f"Right: {v} pushes "),
           f"the arc of push {step} ({feedback()!r})")
    scores = driver.execute_script("return maxflow.scores()['push-relabel']")
    expect(scores["active"] == [0, 1] and scores["push"] == [0, 1],
           f"push-relabel's score, a part for each question ({scores})")
    # Capacity scaling's: the path of the phase, vertex by vertex.
    Select(driver.find_element(By.ID, "algorithm")).select_by_value("scaling")
    driver.find_element(By.ID, "first").click()
    driver.find_element(By.ID, "next").click()
    asked = re.match(r"Question: click the vertices of the next path of phase \d+, the fewest arcs "
                     r"of residual capacity (\d+) or more, from the source 1 ", question())
    expect(asked is not None, f"capacity scaling's question of the path ({question()!r})")
    path = driver.execute_script(
        "return JSON.parse(document.getElementById('steps').textContent).frames[0].path")
    for v in path[1:]:
        click_vertex(v)
    expect(feedback() == "Right: the path is " + " \u2192 ".join(map(str, path)) + ".",
           f"the path of the first phase, clicked ({feedback()!r})")
    # The score saved holds every rule's answers, each judged again.
    downloads = tempfile.mkdtemp(dir=folder)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    driver.find_element(By.ID, "save-score").click()
    saved = downloaded(downloads, "twelve-vertices-score.json")
    checked = subprocess.run([program, "--check-score=" + str(saved)], capture_output=True,
                             text=True)
    for said in ["Recomputed, the exercise by the dinic rule: level 0 of 1, path 0 of 1, "
                 "bottleneck 0 of 1, amount 0 of 1 right.",
                 "Recomputed, the exercise by the push-relabel rule: active 0 of 1, push 0 of 1, ",
                 "Recomputed, the exercise by the scaling rule: path 1 of 1, bottleneck 0 of 0, ",
                 "Recomputed, the exercise by the shortest rule: take 1 of 2 right.",
                 "The file says the same."]:
        expect(said in checked.stdout and checked.returncode == 0,
               f"the exercise's score saved, checked: {said!r} ({checked.returncode}, "
               f"{checked.stdout!r} {checked.stderr!r})")


def check_side_by_side(driver, program, examples, folder, url, shots):
    """compare draws another rule beside the page's, frame by frame in step
    with it (the cut once a run has ended), each frame as that rule's own
    page draws it, with the table of every rule as --compare gives it; the
    address keeps the rule beside; exercise mode ends it."""
    report = json.loads(subprocess.run(
        [program, "-n", "--compare", "--json", "twelve-vertices.txt"], check=True,
        capture_output=True, text=True, cwd=examples).stdout)["comparison"]
    columns = ["maximum_flow", "augmentations", "phases", "pushes", "relabels", "arcs_examined"]
    wanted_table = [[row["algorithm"]] + ["-" if row[c] is None else str(row[c]) for c in columns]
                    for row in report]
    algorithms = ["depth-first", "push-relabel", "dinic"]
    own = {a: frames_of_own_page(driver, program, examples, folder, a) for a in algorithms}
    driver.get("about:blank")
    driver.get(url + "#step=0&compare=depth-first")
    main_last = driver.execute_script("return Number(document.getElementById('slider').max)")
    for algorithm in algorithms:
        # The first by the address, the others chosen beside the same page.
        Select(driver.find_element(By.ID, "compare-with")).select_by_value(algorithm)
        driver.find_element(By.ID, "first").click()
        table = driver.execute_script(
            "return [...document.querySelectorAll('#comparison tbody tr')].map((r) => "
            "[...r.cells].slice(0, 7).map((c) => c.textContent))")
        expect(table == wanted_table, f"the table of every rule is --compare's ({table})")
        beside_last = len(own[algorithm]) - 1
        for n in range(main_last + 1):
            at = beside_last if n >= main_last else min(n, beside_last)
            shown, caption = beside_shown(driver)
            expect(shown == own[algorithm][at],
                   f"{algorithm} beside, at frame {n}: its own page's frame {at} ({caption!r})")
            driver.find_element(By.ID, "next").click()
        expect(f"compare={algorithm}" in driver.execute_script("return location.hash"),
               "the address keeps the rule beside")
    driver.get("about:blank")
    driver.get(url + "#step=3&compare=depth-first")
    driver.save_screenshot(os.path.join(shots, "steps-compare.png"))
    driver.find_element(By.ID, "exercise-mode").click()
    expect(driver.find_element(By.ID, "side-by-side").get_attribute("hidden") is not None,
           "exercise mode ends the comparison, whose drawing would show the answers")


# The parts, each a test of its own, so that each takes a short time and
# they run in parallel.
def make_practice_network(driver, kind, vertices, seed, difficulty):
    """Makes a practice network with the page's form."""
    if driver.find_element(By.ID, "practice-form").get_attribute("hidden") is not None:
        driver.find_element(By.ID, "practice").click()
    Select(driver.find_element(By.ID, "practice-kind")).select_by_value(kind)
    for field, value in (("practice-vertices", vertices), ("practice-seed", seed)):
        driver.find_element(By.ID, field).clear()
        driver.find_element(By.ID, field).send_keys(str(value))
    Select(driver.find_element(By.ID, "practice-difficulty")).select_by_value(str(difficulty))
    driver.find_element(By.CSS_SELECTOR, "#practice-form button").click()


def hover_box(driver, element):
    """What the box under the pointer says over an element of the drawing,
    or nothing where it stays hidden."""
    return driver.execute_script("""
        document.getElementById(arguments[0]).dispatchEvent(
          new PointerEvent('pointerover', {bubbles: true}));
        const info = document.getElementById('info');
        return info.hidden ? '' : info.textContent;""", element)


def proved_and_checked(driver, program, folder, name, click):
    """The flow at the end proved by the program's own cut, then the score
    saved as `name` and checked: what --check-score says of it."""
    driver.find_element(By.ID, "last").click()
    driver.find_element(By.ID, "prove").click()
    for v in page_data(driver)["sourceSide"]:
        if v != page_data(driver)["source"]:
            click(f"v{v}")
    driver.find_element(By.ID, "check-cut").click()
    driver.find_element(By.ID, "practice-close").click()
    downloads = tempfile.mkdtemp(dir=folder)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    driver.find_element(By.ID, "save-score").click()
    saved = downloaded(downloads, name)
    return subprocess.run([program, "--check-score=" + saved], capture_output=True, text=True)


def check_practice(driver, program, folder, url, shots):
    """From "new practice network" to "save score": the network the page
    makes is the one --generate writes, it opens in exercise mode, each
    practice question is judged, and --check-score recomputes the saved
    score; a tampered score is told so."""
    for kind, vertices, seed, difficulty in [("layered", 10, 7, 2), ("grid", 14, 77, 1),
                                             ("sparse", 30, 123456789, 3),
                                             ("bipartite", 12, 5, 2), ("slow", 16, 3, 3)]:
        driver.get(url)
        make_practice_network(driver, kind, vertices, seed, difficulty)
        recipe = f"{kind},{vertices},{seed},{difficulty}"
        title = driver.find_element(By.ID, "title").text
        expect(title.endswith(f"on practice-{kind}-{vertices}-{seed}-{difficulty}.txt"),
               f"{recipe}: the page shows it ({title!r})")
        expect("mode=exercise" in driver.current_url, f"{recipe}: opened in exercise mode")
        made = subprocess.run([program, "--generate=" + recipe], check=True, capture_output=True,
                              text=True).stdout
        in_page = driver.execute_script("return maxflow.generate(arguments[0])", recipe)
        expect(in_page == made, f"{recipe}: the page's engine makes the bytes --generate writes")
        wanted = [[int(x) for x in line.split()[1:]] for line in made.splitlines()
                  if line.startswith("e ")]
        shown = page_data(driver)["edges"]
        expect(sorted(shown) == sorted(wanted), f"{recipe}: the page shows that network")
    refused = driver.execute_script("""
        document.getElementById('practice').click();
        document.getElementById('practice-vertices').value = '31';
        document.querySelector('#practice-form button').click();
        return document.getElementById('practice-message').textContent;""")
    expect(refused.startswith("The page makes practice networks of 4 to 30 vertices"),
           f"31 vertices refused in the page ({refused!r})")
    # The questions, on the layered network: printed, then its key.
    driver.get(url)
    make_practice_network(driver, "layered", 10, 7, 2)
    data = page_data(driver)
    sheets = driver.execute_script("""
        const printed = (key) => {
          let sheets = [];
          window.print = () => {
            window.dispatchEvent(new Event('beforeprint'));
            sheets = [...document.querySelectorAll('#handout .sheet')].map((s) => s.textContent);
            window.dispatchEvent(new Event('afterprint'));
          };
          document.getElementById(key ? 'print-key' : 'print').click();
          return sheets.filter((s) => s.startsWith('Practice '));
        };
        const before = printed(false);
        document.getElementById('last').click();
        document.getElementById('skip-yes').click();
        return [before, printed(false), printed(true)];""")
    early, questions, key = sheets
    expect(not early, f"before the exercise shows the maximum flow, no practice sheet, which "
                      f"would show it ({[q[:40] for q in early]})")
    expect(len(questions) == 5 and questions[0].startswith("Practice 1, prove it: this flow of "
                                                           f"value {data['total']} is maximum"),
           f"the handout asks the practice questions, a sheet each ({[q[:40] for q in questions]})")
    expect(all("____" in q for q in questions[1:2]) and not any("Right" in q for q in questions),
           "the questions give no answer")
    side = " ".join(map(str, data["sourceSide"]))
    expect(len(key) == 5 and key[0].startswith(f"Practice 1, the answer: the source side {side} ")
           and "____" not in key[1] and all(": what is wrong" not in k for k in key[2:]),
           f"the key answers each ({[k[:60] for k in key]})")
    feedback = lambda: driver.find_element(By.ID, "practice-feedback").text
    click = lambda id: driver.execute_script(
        "document.getElementById(arguments[0]).dispatchEvent(new MouseEvent('click', "
        "{bubbles: true}))", id)
    driver.find_element(By.ID, "exercise-mode").click()  # the page's own questions off
    driver.find_element(By.ID, "last").click()
    expect(hover_box(driver, "e0").startswith("Edge "), "the hover box tells an edge's numbers")
    # Prove it: first the source alone, then the program's minimum cut.
    driver.find_element(By.ID, "prove").click()
    driver.find_element(By.ID, "check-cut").click()
    first = feedback()
    for v in data["sourceSide"]:
        if v != data["source"]:
            click(f"v{v}")
    driver.find_element(By.ID, "check-cut").click()
    expect(feedback().endswith("they are equal, so no flow can be larger, and this one is "
                               "maximum. Every edge out of the side is saturated, and none into it "
                               "carries flow."), f"the minimum cut proves the flow ({feedback()!r})")
    driver.save_screenshot(os.path.join(shots, "steps-prove-it.png"))
    driver.find_element(By.ID, "practice-close").click()
    # Find the fault, three kinds in turn; the first answer a wrong vertex.
    for turn in range(3):
        driver.find_element(By.ID, "find-fault").click()
        expect(not hover_box(driver, "e0"), "the hover box keeps the run's own flow to itself")
        question = driver.find_element(By.ID, "practice-question").text
        expect(question.startswith("Find the fault: "), f"the question of a fault ({question!r})")
        flow = driver.execute_script(
            "return JSON.parse(document.getElementById('steps').textContent).edges.map((e, i) => "
            "document.getElementById('e' + i).querySelector('text').textContent)")
        faulty = [int(label.split("/")[0]) for label in flow]
        over = [i for i, (t, h, c) in enumerate(data["edges"]) if faulty[i] > c]
        balance = {}
        for (t, h, c), f in zip(data["edges"], faulty):
            balance[t] = balance.get(t, 0) - f
            balance[h] = balance.get(h, 0) + f
        unbalanced = [v for v, b in balance.items()
                      if b and v not in (data["source"], data["sink"])]
        if over:
            click_edge(driver, over[0])
        elif unbalanced:
            click(f"v{unbalanced[0]}")
        else:
            # A flow short of the maximum: the page's own augmenting path.
            path = driver.execute_script(
                module_value("page_proof.js", "proofModel") +
                "const d = JSON.parse(document.getElementById('steps').textContent);"
                "const flow = arguments[0];"
                "const m = proofModel(d);"
                "for (const f of d.frames) if (m.judgePath(flow, f.path).right) return f.path;"
                "return null;", faulty)
            expect(path is not None, "a short flow has an augmenting path among the run's")
            for v in path or []:
                click(f"v{v}")
        expect(feedback().startswith("Right: "), f"fault {turn + 1} found ({feedback()!r})")
        driver.find_element(By.ID, "practice-close").click()
    # Fill in the residual network after the first augmentation, first wrong.
    driver.find_element(By.ID, "first").click()
    driver.find_element(By.ID, "next").click()
    driver.find_element(By.ID, "fill-residual").click()
    expect(not hover_box(driver, "e0"), "the hover box keeps the residuals asked for to itself")
    fields = driver.find_elements(By.CSS_SELECTOR, "#residual-fields input")
    driver.find_element(By.CSS_SELECTOR, "#residual-form button").click()
    expect(feedback() == "Type a whole number for each arc, 0 where it has no room.",
           f"an empty field is no answer ({feedback()!r})")
    for field in fields:
        field.send_keys("999")
    driver.find_element(By.CSS_SELECTOR, "#residual-form button").click()
    expect(re.search(r"The reverse arc \d+ \u2192 \d+ should be \d+: the \d+ units? now on ",
                     feedback()) is not None, f"a wrong reverse arc named ({feedback()!r})")
    residual = driver.execute_script(
        module_value("page_model.js", "pageModel") +
        "const d = JSON.parse(document.getElementById('steps').textContent);"
        "const r = pageModel(d).residualsAfter(1), p = d.frames[0].path, out = [];"
        "p.slice(1).forEach((b, i) => out.push(r.get(p[i] + ' ' + b), r.get(b + ' ' + p[i])));"
        "return out")
    for field, room in zip(fields, residual):
        field.clear()
        field.send_keys(str(room))
    driver.find_element(By.CSS_SELECTOR, "#residual-form button").click()
    expect(feedback() == "Right: every residual capacity.", f"the residuals typed ({feedback()!r})")
    score = driver.find_element(By.ID, "practice-score").text
    expect(score == "Proofs 0 of 1, faults 3 of 3, residual networks 0 of 1 right.",
           f"the score counts each question's first answer ({score!r}; the first cut: {first!r})")
    driver.find_element(By.ID, "practice-close").click()
    # Saved, and checked by the command line; then tampered with.
    downloads = tempfile.mkdtemp(dir=folder)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    driver.find_element(By.ID, "save-score").click()
    saved = downloaded(downloads, "practice-layered-10-7-2-score.json")
    expect(saved is not None, "save score downloads the score")
    if not saved:
        return
    checked = subprocess.run([program, "--check-score=" + saved], capture_output=True, text=True)
    expect(checked.returncode == 0 and checked.stdout.endswith(
        "Recomputed: Proofs 0 of 1, faults 3 of 3, residual networks 0 of 1 right.\n"
        "The file says the same.\n") and "made again from its recipe, it is the same" in
        checked.stdout, f"--check-score recomputes the score ({checked.returncode}, "
                        f"{checked.stdout!r}, {checked.stderr!r})")
    with open(saved, encoding="utf-8") as file:
        text = file.read()
    tampered = os.path.join(folder, "tampered.json")
    with open(tampered, "w", encoding="utf-8") as file:
        file.write(text.replace('"right":false', '"right":true', 1))
    checked = subprocess.run([program, "--check-score=" + tampered], capture_output=True, text=True)
    expect(checked.returncode == 3 and "the digest does not match" in checked.stdout,
           f"a tampered score is told ({checked.returncode}, {checked.stdout!r})")
    # A page that --steps wrote of a file that --generate made keeps its
    # recipe: its handout has the practice sheets, and its score names it.
    assigned = generated_page(program, "grid,9,5,1", folder, "assigned")
    driver.get("file://" + assigned + "#mode=exercise")
    sheets = driver.execute_script("""
        document.getElementById('last').click();
        document.getElementById('skip-yes').click();
        window.print = () => {};
        window.dispatchEvent(new Event('beforeprint'));
        const sheets = [...document.querySelectorAll('#handout .sheet')].map((s) => s.textContent);
        window.dispatchEvent(new Event('afterprint'));
        return sheets.filter((s) => s.startsWith('Practice '));""")
    expect(len(sheets) >= 3, f"the page of a practice file prints its practice sheets "
                             f"({len(sheets)})")
    driver.find_element(By.ID, "exercise-mode").click()
    checked = proved_and_checked(driver, program, folder, "assigned-score.json", click)
    expect(checked.returncode == 0 and "The network is the practice network grid,9,5,1: made "
           "again from its recipe, it is the same" in checked.stdout,
           f"its score names the recipe ({checked.returncode}, {checked.stdout!r}, "
           f"{checked.stderr!r})")
    driver.get(url)
    make_practice_network(driver, "layered", 10, 7, 2)
    driver.find_element(By.ID, "exercise-mode").click()
    # The sink moved by an edit: another network, whose score starts again
    # and claims no recipe.
    driver.find_element(By.ID, "edit").click()
    driver.find_element(By.ID, "command").send_keys("sink 3", Keys.ENTER)
    driver.find_element(By.ID, "edit").click()
    score = driver.find_element(By.ID, "practice-score").text
    expect(score == "Proofs 0 of 0, faults 0 of 0, residual networks 0 of 0 right.",
           f"an edit starts the score again ({score!r})")
    checked = proved_and_checked(driver, program, folder, "practice-layered-10-7-2-score.json",
                                 click)
    expect(checked.returncode == 0 and "The network is no practice network (the file names no "
           "recipe): 10 vertices, the source 1, the sink 3, " in checked.stdout and
           "Recomputed: Proofs 1 of 1, faults 0 of 0" in checked.stdout,
           f"the edited network's score names no recipe ({checked.returncode}, "
           f"{checked.stdout!r}, {checked.stderr!r})")


PARTS = {
    "solve": lambda d, program, examples, shots, folder, pages:
        check_solve(d, program, folder),
    "algorithms": lambda d, program, examples, shots, folder, pages:
        check_algorithms(d, program, folder),
    "pages": lambda d, program, examples, shots, folder, pages:
        check_pages_of_each_algorithm(d, program, examples, folder),
    "editing": lambda d, program, examples, shots, folder, pages:
        check_editing(d, program, folder, shots, pages["start"]),
    "files": lambda d, program, examples, shots, folder, pages:
        check_files_and_plain_page(d, program, examples, folder, pages["twelve"]),
    "keeping": lambda d, program, examples, shots, folder, pages:
        check_keeping(d, program, examples, folder, pages["start"]) or
        check_keyboard(d, program, folder, pages["start"]) or check_engine_faults(d) or
        check_phone_walk(program, folder, pages["start"]),
    "rules": lambda d, program, examples, shots, folder, pages:
        check_rule_choice(d, program, examples, folder, pages["twelve"]) or
        check_side_by_side(d, program, examples, folder, pages["twelve"], shots) or
        check_push_relabel_steps(d, program, examples, folder, shots) or
        check_trace_beside_frames(d, program, examples, folder) or
        check_visit_exercise(d, program, examples, folder),
    "practice": lambda d, program, examples, shots, folder, pages:
        check_practice(d, program, folder, pages["twelve"], shots),
    "links": lambda d, program, examples, shots, folder, pages:
        check_links(d, program, examples, folder, pages["twelve"]),
}


def main():
    program, examples, shots = sys.argv[1:4]
    parts = sys.argv[4:] or list(PARTS)
    skip_without_chromium()
    folder = tempfile.mkdtemp()
    twelve = os.path.join(folder, "twelve.html")
    subprocess.run([program, "--steps=" + twelve, "twelve-vertices.txt"], check=True,
                   capture_output=True, cwd=examples)
    with open(twelve, encoding="utf-8") as file:
        if '<script type="application/wasm" id="engine"></script>' in file.read():
            skip("this build has no engine: clang++-14, the WASI libraries and binaryen "
                 "build it")
    size = os.path.getsize(twelve)
    print(f"the twelve-vertex page: {size} bytes")
    expect(size <= PAGE_LIMIT, f"the twelve-vertex page with the engine is at most 520 KB ({size})")
    start = os.path.join(folder, "new.html")
    subprocess.run([program, "--format=dimacs", "--steps=" + start, "new-network.max"],
                   check=True, capture_output=True, cwd=examples)
    pages = {"twelve": "file://" + twelve, "start": "file://" + start}
    for part in parts:
        in_browser(lambda d, part=part: PARTS[part](d, program, examples, shots, folder, pages),
                   pages["twelve"])
    if failures:
        print(f"{len(failures)} failed")
        sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()
