"""The step-by-step page as a classroom in headless Chromium: the searches
take by take, the exercise mode and the printed handout.

Walks every take of every search of small networks and compares what the
page shows with the trace of the same run, line by line, and with the rule
of the search worked out here from the network and the augmentations.
Answers the exercises of the twelve-vertex page by pointer and by keyboard,
plays through the takes, prints the page to PDF, and runs past the page's room
for takes. Exits with 77 (skipped) where Selenium or Chromium is missing, but
fails so in CI. PART is searches, exercises, questions or prints; none runs them
all.

    classroom_page_test.py MAXFLOW EXAMPLES_FOLDER SCREENSHOT_FOLDER [PART]...
"""
import base64
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from page_browser import (browser, expect, failures, generated_page, module_value, page_of,
                          random_network, requests_made, script_errors,
                          skip_without_chromium)
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

UNLIMITED = 2147483647


def traced_searches(program, network):
    """Every search of a traced run: for each take the vertex, the val and
    intree rows before it, and the lines of its pass."""
    lines = subprocess.run([program, "--trace", network], capture_output=True, text=True,
                           check=True, stdin=subprocess.DEVNULL).stdout.split("\n")
    searches, takes = [], None
    for i, line in enumerate(lines):
        if line.startswith("val    = "):
            if takes is None:
                takes = []
                searches.append(takes)
            takes.append({"val": [int(x) for x in line.split("=")[1].split()],
                          "intree": [int(x) for x in lines[i + 1].split("=")[1].split()],
                          "k": int(lines[i + 2].split("=")[1]), "lines": []})
        elif line.startswith("       ") and takes:
            takes[-1]["lines"].append(line.strip())
        elif line.startswith("Flow augmented by") or line.startswith("After "):
            takes = None
    return searches


def augmentations_of(program, network):
    text = subprocess.run([program, "--no-trace", "--paths", network], capture_output=True,
                          text=True, check=True).stdout
    return [(int(m[1]), [int(v) for v in m[2].split()])
            for m in re.finditer(r"Augmentation \d+: (\d+) along ([\d ]+) \(", text)]


def residual_rule(data, augmentations):
    """The residual capacity from a to b after the augmentations, worked out
    from the capacities: max(capacity, 0) less the flow."""
    capacity, flow = {}, {}
    for tail, head, c in data["edges"]:
        capacity[(tail, head)] = c
        capacity.setdefault((head, tail), -c)
    for amount, path in augmentations:
        for a, b in zip(path, path[1:]):
            flow[(a, b)] = flow.get((a, b), 0) + amount
            flow[(b, a)] = -flow[(a, b)]
    return lambda a, b: max(capacity.get((a, b), 0), 0) - flow.get((a, b), 0)


def page_step(driver, n, k, vertices):
    driver.execute_script(f"location.hash = '#step={n}.{k}'")
    WebDriverWait(driver, 5).until(lambda d: d.find_element(By.ID, "take").text.startswith(
        f"take {k} of"))
    return driver.execute_script("""
        const vals = [], tree = [];
        for (let v = 1; v <= arguments[0]; v++) {
          const g = document.getElementById('v' + v), text = g.querySelector('.val').textContent;
          vals.push(text === '' ? 0 : text === 'val \u221e' ? %d : Number(text.slice(4)));
          tree.push(g.classList.contains('in-tree') ? 1 : 0);
        }
        return {vals, tree, taking: [...document.querySelectorAll('.vertex.taking')].map(g => Number(g.id.slice(1))),
                lines: [...document.querySelectorAll('#pass li')].map(li => li.textContent),
                caption: document.getElementById('caption').textContent};""" % UNLIMITED,
                                 vertices)


def widest_outside(vals, tree):
    """The vertex the search takes next: the largest val outside the tree, the lowest on a tie."""
    best = 0
    for v, value in enumerate(vals, start=1):
        if not tree[v - 1] and value > (vals[best - 1] if best else 0):
            best = v
    return best


def check_search_steps(driver, program, network, name):
    """Every take of every search on the page against the trace and the rule."""
    url = page_of(program, network, network + ".html")
    driver.get(url)
    data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
    searches = traced_searches(program, network)
    augmentations = augmentations_of(program, network)
    vertices = len(searches[0][0]["val"])
    expect(len(searches) == len(data["frames"]) + 1,
           f"{name}: the trace has {len(searches)} searches, the page {len(data['frames']) + 1}")
    for n, takes in enumerate(searches):
        residual = residual_rule(data, augmentations[:n])
        before = takes[0]["val"]
        for k, take in enumerate(takes, start=1):
            where = f"{name}, #step={n}.{k}"
            shown = page_step(driver, n, k, vertices)
            expect(shown["taking"] == [take["k"]], f"{where}: takes {shown['taking']}, the trace {take['k']}")
            expect(shown["lines"] == take["lines"],
                   f"{where}: the pass {shown['lines']}, the trace {take['lines']}")
            tree_after = [1 if v == take["k"] else x for v, x in enumerate(take["intree"], start=1)]
            expect(shown["tree"] == tree_after, f"{where}: tree {shown['tree']}, the trace {tree_after}")
            if k < len(takes):
                expect(shown["vals"] == takes[k]["val"],
                       f"{where}: vals {shown['vals']}, the trace {takes[k]['val']}")
            # The pass by the rule: an offer is capped by the vertex that
            # makes it, raises only a larger val, and the widest goes next.
            wanted = list(before)
            for i in range(1, vertices + 1):
                offer = min(before[take["k"] - 1], residual(take["k"], i))
                if not tree_after[i - 1] and offer > wanted[i - 1]:
                    wanted[i - 1] = offer
            expect(shown["vals"] == wanted, f"{where}: vals {shown['vals']}, by the rule {wanted}")
            following = takes[k]["k"] if k < len(takes) else None
            chosen = widest_outside(wanted, tree_after)
            if following is not None:
                expect(chosen == following, f"{where}: the rule takes {chosen} next, the trace {following}")
                expect(f"Next: {following}," in shown["caption"], f"{where}: caption {shown['caption']!r}")
            elif n < len(searches) - 1:
                expect(chosen == data["sink"] and "the search has reached it" in shown["caption"],
                       f"{where}: the last take of a search that reaches the sink: {shown['caption']!r}")
            else:
                expect(chosen == 0 and "the sink cannot be reached" in shown["caption"],
                       f"{where}: the last take of the last search: {shown['caption']!r}")
            for cap, room, offer, i in re.findall(r"min\((\S+), (\d+)\) = (\d+) to (\d+)", shown["caption"]):
                expect(int(offer) == min(UNLIMITED if cap == "\u221e" else int(cap), int(room)) and
                       int(room) == residual(take["k"], int(i)) and int(offer) == wanted[int(i) - 1],
                       f"{where}: caption offers min({cap}, {room}) = {offer} to {i}")
            before = wanted


def check_step_address(driver, url):
    """#step=3.2 opens that take, and the last search, which fails, has its takes too."""
    driver.get(url + "#step=3.2")
    driver.refresh()
    caption = driver.find_element(By.ID, "caption").text
    expect(caption.startswith("Take 2: vertex "), "#step=3.2 opens: " + caption)
    expect(driver.find_element(By.ID, "take").text.startswith("take 2 of"),
           "#step=3.2 says where it is: " + driver.find_element(By.ID, "take").text)
    driver.execute_script("location.hash = '#step=7.1'")
    body = driver.find_element(By.TAG_NAME, "body")
    for _ in range(40):
        if "the sink cannot be reached" in driver.find_element(By.ID, "caption").text:
            break
        body.send_keys(Keys.ARROW_RIGHT)
    expect("the sink cannot be reached" in driver.find_element(By.ID, "caption").text,
           "the last search ends on the sink out of reach")
    body.send_keys(Keys.ARROW_RIGHT)
    expect(driver.find_element(By.ID, "caption").text == "Maximum flow 23 = capacity of the cut 23",
           "after the last take comes the cut")
    body.send_keys("s")
    expect(driver.find_element(By.ID, "search").get_attribute("aria-pressed") == "true" and
           driver.find_element(By.ID, "take").text.startswith("take 1 of"),
           "s at the cut opens the last search")
    body.send_keys("s")
    expect(driver.find_element(By.ID, "take").text == "", "s again closes it")


def arc_id(data, a, b):
    """The drawn arc of the residual network from a to b."""
    for i, (tail, head, _) in enumerate(data["edges"]):
        if (tail, head) == (a, b):
            return f"e{i}"
    for i, (tail, head, _) in enumerate(data["edges"]):
        if (tail, head) == (b, a):
            return f"r{i}"
    raise ValueError((a, b))


def check_exercise(driver, url, screenshot):
    """Every augmentation answered by pointer, with one wrong vertex and one
    wrong amount; then one search take answered by keyboard alone."""
    # A link into an exercise opens at its start, whatever step it names.
    driver.get(url + "#step=5&mode=exercise")
    driver.refresh()
    expect(driver.find_element(By.ID, "frame").text == "Frame 0" and "Augmentation" not in
           driver.find_element(By.ID, "caption").text,
           f"a link into an exercise opens at its start ({driver.find_element(By.ID, 'frame').text!r})")
    driver.get(url + "#mode=exercise")
    driver.refresh()
    data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
    body = driver.find_element(By.TAG_NAME, "body")
    feedback = lambda: driver.find_element(By.ID, "feedback").text
    click = lambda selector: driver.find_element(By.CSS_SELECTOR, selector).click()
    expect(driver.find_element(By.ID, "feedback").get_attribute("role") == "status",
           "feedback is a status that a screen reader reads")
    expect(driver.find_element(By.ID, "frame").text == "Frame 0" and
           not driver.find_element(By.ID, "slider").is_displayed(),
           "exercise mode starts at frame 0, and tells no count of frames")
    # End offers to skip the questions on the way, and stays where asked to.
    body.send_keys(Keys.END)
    offer = driver.find_element(By.ID, "skip-text").text
    expect(driver.find_element(By.ID, "skip").is_displayed() and
           offer.startswith("Skip ahead? The questions on the way count as given up.") and
           "Augmentation" not in driver.find_element(By.ID, "caption").text,
           f"End offers to skip the questions, and shows nothing of them ({offer!r})")
    body.send_keys(Keys.ARROW_RIGHT)
    expect(driver.find_element(By.ID, "frame").text == "Frame 0" and
           not driver.find_element(By.ID, "question").text,
           "the offer holds the page where it is")
    driver.find_element(By.ID, "skip-no").click()
    expect(not driver.find_element(By.ID, "skip").is_displayed() and
           driver.find_element(By.ID, "frame").text == "Frame 0", "stay stays at frame 0")
    for n, frame in enumerate(data["frames"], start=1):
        body.send_keys(Keys.ARROW_RIGHT)
        expect(driver.find_element(By.ID, "question").text.startswith(
            "Question: click the vertices of the next widest path"), f"frame {n}: asks for the path")
        expect("Augmentation" not in driver.find_element(By.ID, "caption").text,
               f"frame {n}: the answer stays hidden before it is given")
        path = frame["path"]
        if n == 2:
            wrong = next(v for v in range(1, 13) if v not in path)
            click(f"#v{wrong}")
            expect(feedback().startswith("Not quite: ") and len(feedback()) > 30,
                   f"a wrong vertex is not quite, with a reason: {feedback()!r}")
            if n == 2:
                driver.save_screenshot(os.path.join(screenshot, "steps-exercise.png"))
        for v in path[1:]:
            click(f"#v{v}")
        expect(feedback().startswith("Right: the widest path is"), f"frame {n}: path {feedback()!r}")
        i = next(j for j, step in enumerate(frame["steps"]) if step[2] == 1)
        click(f"#{arc_id(data, path[i], path[i + 1])} text")
        expect(feedback().startswith("Right: "), f"frame {n}: bottleneck {feedback()!r}")
        amount = driver.find_element(By.ID, "amount")
        if n == 4:
            amount.send_keys(str(frame["amount"] + 5) + Keys.ENTER)
            expect(feedback().startswith("Not quite: "), f"a wrong amount: {feedback()!r}")
            amount.clear()
        amount.send_keys(str(frame["amount"]) + Keys.ENTER)
        expect(feedback().startswith("Right: the path carries"), f"frame {n}: amount {feedback()!r}")
        expect(driver.find_element(By.ID, "caption").text.startswith(f"Augmentation {n} of 7"),
               f"frame {n} is shown once answered")
    body.send_keys(Keys.ARROW_RIGHT)
    score = driver.find_element(By.ID, "score").text
    expect(score == "Paths 6 of 7 right, bottlenecks 7 of 7, amounts 6 of 7",
           f"the score at the end: {score!r}")

    # A search take by keyboard alone: open the searches, step to the
    # question, Tab to the vertex and press Enter.
    driver.execute_script("location.hash = '#step=0&mode=exercise'")
    body.send_keys("s")
    body.send_keys(Keys.ARROW_RIGHT)
    expect(driver.find_element(By.ID, "question").text.startswith("Question: which vertex"),
           "the search asks which vertex it takes next")
    wanted = data["frames"][0]["takes"][1][0]
    for _ in range(120):
        if driver.execute_script("return document.activeElement.id") == f"v{wanted}":
            break
        driver.switch_to.active_element.send_keys(Keys.TAB)
    driver.switch_to.active_element.send_keys(Keys.ENTER)
    expect(feedback().startswith("Right: "), f"a take answered by keyboard: {feedback()!r}")
    expect(driver.find_element(By.ID, "take").text.startswith("take 2 of"),
           "the take is shown once answered")

    # Skipped to the end, every question on the way counts as given up.
    driver.get("about:blank")
    driver.get(url + "#mode=exercise")
    driver.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
    driver.find_element(By.ID, "skip-yes").click()
    count = len(data["frames"])
    scores = driver.execute_script("return maxflow.scores().widest")
    expect(driver.find_element(By.ID, "frame").text == f"Frame {count + 1} of {count + 1}" and
           all(scores[kind] == [0, count] for kind in ["path", "bottleneck", "amount"]),
           f"skipped to the end, {count} of each question given up ({scores})")
    expect(driver.find_element(By.ID, "score").text ==
           f"Paths 0 of {count} right, bottlenecks 0 of {count}, amounts 0 of {count}",
           f"and the score says so ({driver.find_element(By.ID, 'score').text!r})")


def text_outside_drawing(driver):
    """What the page says in words, outside the drawing and the data."""
    return driver.execute_script("""
        return [...document.body.children].filter(e => e.id !== 'network' && e.tagName !== 'SCRIPT')
          .map(e => e.innerText || '').join('\\n');""")


def first_tied_take(searches):
    """The first take, from the second of a search on, whose vertex ties in
    val with another outside the tree: (search, take, the tied vertices)."""
    for n, takes in enumerate(searches):
        for k in range(2, len(takes) + 1):
            vals, tree = takes[k - 1]["val"], takes[k - 1]["intree"]
            outside = [(vals[v - 1], v) for v in range(1, len(vals) + 1) if not tree[v - 1]]
            best = max((value for value, _ in outside), default=0)
            tied = [v for value, v in outside if value == best and best > 0]
            if len(tied) > 1:
                return n, k, tied
    return None


def check_questions_keep_answers(driver, program, network, url):
    """At a question nothing outside the drawing gives its answer; the keys
    that would show or leave it wait; each wrong answer is not quite, with
    its reason, and looks other than the focus."""
    data_of = lambda: json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
    feedback = lambda: driver.find_element(By.ID, "feedback").text
    question = lambda: driver.find_element(By.ID, "question").text
    click = lambda selector: driver.find_element(By.CSS_SELECTOR, selector).click()
    driver.get(url + "#step=0&mode=exercise")
    driver.refresh()
    data = data_of()
    body = driver.find_element(By.TAG_NAME, "body")

    # A path question, half answered: the arrows, r, s, Home and End wait.
    path = data["frames"][0]["path"]
    body.send_keys(Keys.ARROW_RIGHT)
    click(f"#v{path[1]}")
    for key, name in [(Keys.ARROW_RIGHT, "right arrow"), ("r", "r"), ("s", "s"),
                      (Keys.ARROW_LEFT, "left arrow"), (Keys.END, "End"), (Keys.HOME, "Home")]:
        body.send_keys(key)
        words = text_outside_drawing(driver)
        chosen = driver.execute_script("return document.querySelectorAll('.vertex.chosen').length")
        expect(question().startswith("Question: click the vertices") and chosen == 2,
               f"{name} during a path question keeps it and its progress: {question()!r}, {chosen}")
        expect("waits for the answer" in feedback(), f"{name}: the page says it waits: {feedback()!r}")
        expect("The next search finds" not in words and " ".join(map(str, path)) not in words,
               f"{name} during a path question does not show the path")
    wrong = next(v for v in range(1, 13) if v not in path)
    click(f"#v{wrong}")
    expect(feedback().startswith("Not quite: "), f"a vertex off the path: {feedback()!r}")
    expect("wrong" in driver.find_element(By.ID, f"v{wrong}").get_attribute("class"),
           "a wrong vertex is marked as wrong, not as chosen")
    for v in path[2:]:
        click(f"#v{v}")
    steps = data["frames"][0]["steps"]
    narrow = next(i for i, step in enumerate(steps) if step[2] == 1)
    wide = next((i for i, step in enumerate(steps) if step[2] != 1), None)
    if wide is not None:
        click(f"#{arc_id(data, path[wide], path[wide + 1])} text")
        expect(feedback().startswith("Not quite: ") and "the path has an arc with less" in feedback(),
               f"an arc of the path that is not the bottleneck: {feedback()!r}")
    labels = driver.execute_script(
        "return [...document.querySelectorAll('.edge[tabindex]')].map(g => g.getAttribute('aria-label'))")
    expect(labels and all(re.match(r"arc \d+ to \d+, residual capacity \d+$", l) for l in labels),
           f"the arcs of the bottleneck question are named with their residual capacity: {labels[:3]}")
    expect(not driver.find_elements(By.CSS_SELECTOR, ".vertex[tabindex]"),
           "during the bottleneck question, Tab reaches the arcs only")
    click(f"#{arc_id(data, path[narrow], path[narrow + 1])} text")
    amount = driver.find_element(By.ID, "amount")
    amount.send_keys(Keys.ENTER)
    expect(feedback().startswith("Type the amount as a whole number"),
           f"an empty amount gets a sentence: {feedback()!r}")
    amount.send_keys(str(data["frames"][0]["amount"] + 3) + Keys.ENTER)
    expect(feedback().startswith("Not quite: ") and "more than the bottleneck" in feedback(),
           f"a wrong amount: {feedback()!r}")

    # A take question at a tie: nothing says which comes next; the higher
    # of the tied vertices is not quite, the lower right.
    tied = first_tied_take(traced_searches(program, network))
    expect(tied is not None, "the twelve-vertex run has a take at a tie")
    if tied:
        n, k, vertices = tied
        # An address in exercise mode starts at its first question: the take
        # is reached outside it, and exercise mode turned on there.
        driver.execute_script(f"location.hash = '#step={n}.{k - 1}'")
        body.send_keys("e")
        body.send_keys(Keys.ARROW_RIGHT)
        expect(question().startswith("Question: which vertex"), f"take {n}.{k} asks: {question()!r}")
        words = text_outside_drawing(driver)
        expect("Next:" not in words and "New max is now" not in words,
               f"the take question gives no answer: {words[:300]!r}")
        expect(not driver.find_elements(By.CSS_SELECTOR, ".vertex.next-take"),
               "the next take is not marked while it is asked for")
        body.send_keys("r")
        expect(question().startswith("Question: which vertex") and
               "Next:" not in text_outside_drawing(driver), "r during a take question waits")
        click(f"#v{vertices[-1]}")
        expect(feedback().startswith("Not quite: ") and "a tie goes to the lower number" in feedback(),
               f"the higher of tied vertices {vertices}: {feedback()!r}")
        click(f"#v{vertices[0]}")
        expect(feedback().startswith("Right: "), f"the lower of tied vertices {vertices}: {feedback()!r}")
        expect(driver.find_elements(By.CSS_SELECTOR, ".vertex.next-take") or
               "the sink cannot be reached" in driver.find_element(By.ID, "caption").text or
               "has reached it" in driver.find_element(By.ID, "caption").text,
               "once answered, the take marks the vertex taken next")


def check_every_reader(driver, url):
    """Buttons named in words, a caption that is announced, toggles that say
    their state, shortcuts after the slider, ordinals in English."""
    driver.get(url)
    driver.refresh()
    names = driver.execute_script("""
        return [...document.querySelectorAll('button')].filter(b => !b.hidden && b.offsetParent)
          .map(b => b.getAttribute('aria-label') || b.textContent);""")
    expect(all(re.search(r"[A-Za-z]", name) for name in names), f"button names: {names}")
    expect(driver.find_element(By.ID, "caption").get_attribute("aria-live") == "polite",
           "the caption is a polite live region")
    slider = driver.find_element(By.ID, "slider")
    slider.click()
    slider.send_keys(Keys.ARROW_LEFT)
    view = driver.find_element(By.ID, "view")
    driver.switch_to.active_element.send_keys("r")
    expect(view.get_attribute("aria-pressed") == "true" and view.text == "residual network",
           f"r after the slider shows the residual network, and the toggle says so: "
           f"{view.get_attribute('aria-pressed')}, {view.text!r}")
    driver.execute_script("location.hash = '#step=3'")
    described = driver.execute_script("""
        const g = [...document.querySelectorAll('.vertex')].find(g => g.querySelector('.order').textContent === '#2');
        g.dispatchEvent(new PointerEvent('pointerover', {bubbles: true}));
        return document.getElementById('info').textContent;""")
    expect("taken 2nd" in described, f"ordinals in English: {described!r}")
    driver.execute_script("location.hash = '#step=3&view=residual'")
    expect(driver.find_element(By.ID, "residual-legend").is_displayed() and
           not driver.find_element(By.ID, "legend").is_displayed(),
           "the residual view has a legend of its own")


def check_phone(program, url, screenshots):
    """At 390 by 844 with touch: the drawing fits under the controls, two
    fingers pinch it, and a tap 5 px beside an edge's middle reaches it."""
    driver = browser(size="390,844")
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        driver.get(url + "#step=5")
        driver.refresh()
        box = driver.execute_script("""
            const r = document.getElementById('network').getBoundingClientRect();
            return {top: r.top, bottom: r.bottom, height: innerHeight};""")
        expect(box["top"] < box["height"] * 0.4 and box["bottom"] <= box["height"] + 1,
               f"on a phone the drawing fits the screen under the controls: {box}")
        edit = driver.execute_script("return document.getElementById('edit').getBoundingClientRect().bottom")
        expect(edit <= box["top"], f"edit sits with the controls, above the drawing ({edit}, {box})")
        note = driver.find_element(By.ID, "zoom-note")
        expect(note.is_displayed() and note.text.startswith("At this size the labels are"),
               f"where the labels are too small to read, the page says so ({note.text!r})")
        driver.save_screenshot(os.path.join(screenshots, "steps-phone.png"))
        width = lambda: driver.execute_script("return document.getElementById('network').viewBox.baseVal.width")
        before = width()
        middle = driver.execute_script("""
            const r = document.getElementById('network').getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""")
        touch = lambda kind, points: driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})
        x, y = middle
        touch("touchStart", [(x - 20, y), (x + 20, y)])
        for spread in range(25, 101, 15):
            touch("touchMove", [(x - spread, y), (x + spread, y)])
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        expect(width() < before * 0.7, f"a pinch zooms in: the view {before:.0f} wide, then {width():.0f}")
        driver.find_element(By.ID, "zoom-fit").click()
        beside = driver.execute_script("""
            const g = document.getElementById('e0'), path = g.querySelector('path');
            const length = path.getTotalLength(), m = path.getPointAtLength(length / 2),
                  n = path.getPointAtLength(length / 2 + 1), ctm = path.getScreenCTM();
            const at = (p) => ({x: ctm.a * p.x + ctm.c * p.y + ctm.e, y: ctm.b * p.x + ctm.d * p.y + ctm.f});
            const a = at(m), b = at(n), d = Math.hypot(b.x - a.x, b.y - a.y);
            return [a.x - (b.y - a.y) / d * 5, a.y + (b.x - a.x) / d * 5];""")
        touch("touchStart", [tuple(beside)])
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        info = driver.find_element(By.ID, "info")
        expect(info.is_displayed() and info.text.startswith("Edge "),
               f"a tap 5 px beside an edge reaches it: {info.text!r}")
        # Beside every edge, on either side, at the fitted view and zoomed
        # in: the nearest edge, not the topmost wide stroke.
        data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
        for zoomed in (False, True):
            if zoomed:
                driver.find_element(By.ID, "zoom-in").click()
            missed = []
            for i, (t, h, _) in enumerate(data["edges"]):
                for side in (5, -5):
                    beside = driver.execute_script("""
                        const path = document.querySelector('#e' + arguments[0] + ' path');
                        const length = path.getTotalLength(), ctm = path.getScreenCTM();
                        const m = path.getPointAtLength(length / 2),
                              n = path.getPointAtLength(length / 2 + 1);
                        const at = (p) => ({x: ctm.a * p.x + ctm.c * p.y + ctm.e,
                                            y: ctm.b * p.x + ctm.d * p.y + ctm.f});
                        const a = at(m), b = at(n), d = Math.hypot(b.x - a.x, b.y - a.y);
                        const x = a.x - (b.y - a.y) / d * arguments[1],
                              y = a.y + (b.x - a.x) / d * arguments[1];
                        if (x <= 0 || y <= 0 || x >= innerWidth || y >= innerHeight) return null;
                        // A tap on a label picks the label's edge.
                        const under = document.elementFromPoint(x, y);
                        if (under && under.tagName === 'text') return null;
                        // The edges nearest the tap, on the screen, by their drawn
                        // lines: within a pixel of the nearest, a tie.
                        const distances = [];
                        document.querySelectorAll('.edge:not(.reverse) path:not(.hit)').forEach((line) => {
                          const l = line.getTotalLength(), c = line.getScreenCTM();
                          let best = Infinity;
                          for (let k = 0; k <= 400; k++) {
                            const p = line.getPointAtLength(l * k / 400);
                            best = Math.min(best, Math.hypot(c.a * p.x + c.c * p.y + c.e - x,
                                                             c.b * p.x + c.d * p.y + c.f - y));
                          }
                          distances.push([Number(line.parentNode.id.slice(1)), best]);
                        });
                        const least = Math.min(...distances.map(([, d]) => d));
                        return [x, y, distances.filter(([, d]) => d <= least + 1).map(([e]) => e)];""",
                        i, side)
                    if beside is None:
                        continue
                    x, y, nearest = beside
                    touch("touchStart", [(x, y)])
                    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
                    if not any(info.text.startswith(f"Edge {data['edges'][e][0]} \u2192 {data['edges'][e][1]}:")
                               for e in nearest):
                        missed.append((i, side, nearest, info.text[:20]))
            expect(not missed, f"a tap 5 px beside each edge reaches it{' zoomed in' if zoomed else ''}: "
                               f"missed {missed}")
    finally:
        driver.quit()


def check_play_through_takes(driver, url):
    driver.get(url + "#step=0.1")
    driver.refresh()
    driver.find_element(By.CSS_SELECTOR, "#speed option[value='2']").click()
    driver.find_element(By.ID, "play").click()
    take = lambda: driver.find_element(By.ID, "take").text
    WebDriverWait(driver, 3).until(lambda d: take().startswith("take 2 of"))
    driver.find_element(By.ID, "play").click()
    expect(driver.find_element(By.ID, "play").text == "play", "play goes through the takes and pauses")


def pdf_number_heights(pdf):
    """The sheets' sizes and the heights, in points, of every number that
    pdftotext finds in the PDF; None without poppler-utils."""
    if not shutil.which("pdftotext"):
        print("pdftotext (poppler-utils) is not installed: the printed numbers are not measured")
        return None
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "handout.pdf")
        with open(path, "wb") as out:
            out.write(pdf)
        subprocess.run(["pdftotext", "-bbox", path, path + ".html"], check=True)
        with open(path + ".html", encoding="utf-8") as text:
            boxes = text.read()
    sizes = [(float(w), float(h)) for w, h in re.findall(r'<page width="([\d.]+)" height="([\d.]+)"', boxes)]
    heights = [float(y1) - float(y0) for y0, y1 in re.findall(
        r'<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">\d+(?:/\d+)?</word>', boxes)]
    return sizes, heights


def check_handout(driver, url, thirty):
    """Printed to PDF: landscape sheets, one a frame while the takes are not
    asked for; each sheet has its caption; on a 30-vertex network the
    numbers are 8 pt or more; a large handout is announced first."""
    driver.get(url)
    frames = len(json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
                 ["frames"]) + 2
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
    pages = len(re.findall(rb"/Type\s*/Page[^s]", pdf))
    expect(pages == frames, f"the handout has {pages} pages for {frames} frames")
    measured = pdf_number_heights(pdf)
    if measured:
        expect(all(w > h for w, h in measured[0]), f"the sheets are landscape: {measured[0][:2]}")
    driver.execute_script("window.dispatchEvent(new Event('beforeprint'))")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    sheets = driver.execute_script("""
        return [...document.querySelectorAll('#handout .sheet')].map(s => ({
          caption: s.querySelector('.caption').textContent,
          shown: s.querySelector('.caption').getBoundingClientRect().height > 0,
          pictures: s.querySelectorAll('svg').length,
          legend: s.querySelector('ul') !== null, text: s.textContent}));""")
    expect(len(sheets) == frames, f"{len(sheets)} sheets for {frames} frames")
    expect(sheets and sheets[0]["legend"] and sheets[0]["caption"].startswith("The network:"),
           "the first sheet has the legend and the network")
    expect(sheets and sheets[-1]["caption"].startswith("Maximum flow"), "the last sheet has the result")
    expect(sheets and "The cut edges, red and dashed" in sheets[-1]["text"],
           "the last sheet names the cut edges by colour and dash")
    expect(all(s["shown"] and s["pictures"] == 1 for s in sheets), "every sheet shows its caption and picture")
    expect(not driver.find_element(By.ID, "network").is_displayed(), "the page itself is not printed")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
    driver.execute_script("window.dispatchEvent(new Event('afterprint'))")
    expect(not driver.find_elements(By.ID, "handout"), "the handout goes after printing")
    # The takes too, when asked: more than 40 sheets, which the page
    # announces before it prints.
    driver.find_element(By.ID, "print-takes").click()
    driver.find_element(By.ID, "print").click()
    note = driver.find_element(By.ID, "print-note")
    expect(note.is_displayed() and re.match(r"Printing makes \d+ sheets", note.text),
           f"a large handout is announced first: {note.text!r}")
    driver.get(thirty)
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
    measured = pdf_number_heights(pdf)
    if measured:
        expect(measured[1] and min(measured[1]) >= 8,
               f"the printed numbers of 30 vertices are 8 pt or more: {sorted(measured[1])[:5]}")


def wide_network(seed=5, half=40, middle=600):
    """Every widest path is held by one of the middle edges: a run of about
    as many searches as middle edges, each taking most of the vertices."""
    chooser = random.Random(seed)
    sink = 2 * half + 2
    pairs = set()
    while len(pairs) < middle:
        pairs.add((chooser.randint(2, half + 1), chooser.randint(half + 2, 2 * half + 1)))
    records = [f"e 1 {a} 100000\n" for a in range(2, half + 2)]
    records += [f"e {a} {b} {chooser.randint(1, 100)}\n" for a, b in sorted(pairs)]
    records += [f"e {b} {sink} 100000\n" for b in range(half + 2, 2 * half + 2)]
    return (f"wide\n\nV E {sink} {len(records)}\ns 1 .\nt {sink} .\n" + "".join(records))


def check_take_room(driver, program, folder):
    """A run past the page's room for takes: the searches are held take by
    take while they fit, the rest whole only, and the page says so."""
    network = os.path.join(folder, "wide.txt")
    with open(network, "w", encoding="utf-8") as text:
        text.write(wide_network())
    url = page_of(program, network, os.path.join(folder, "wide.html"))
    with open(url[len("file://"):], encoding="utf-8") as text:
        data = json.loads(re.search(r'id="steps">(.*?)</script>', text.read(), re.S).group(1))
    held = [s["takes"] is not None for s in data["frames"] + [data["last"]]]
    first_dropped = held.index(False) if False in held else len(held)
    expect(0 < first_dropped < len(held) and not any(held[first_dropped:]),
           f"searches held take by take: {held.count(True)} first, then none of {len(held)}")
    kept = sum(1 + len(take[1]) // 2 + len(take[2])
               for s in data["frames"][:first_dropped] for take in s["takes"])
    expect(data["takeRoom"] / 2 < kept <= data["takeRoom"],
           f"{kept} takes, raised vals and choices held in a room of {data['takeRoom']}")
    driver.get(url + f"#step={first_dropped}")
    driver.refresh()
    driver.find_element(By.TAG_NAME, "body").send_keys("s")
    expect(driver.find_element(By.ID, "take").text.startswith(
        "This search is too large to show take by take"),
        "the page says when a search is too large: " + driver.find_element(By.ID, "take").text)
    expect(driver.find_element(By.ID, "frame").text.startswith(f"Frame {first_dropped} of"),
           "and stays at its frame")


def twelve_page(program, examples, folder):
    """The twelve-vertex page, made beside its network, so that the page
    names it as a user would; its network and address."""
    twelve = os.path.join(folder, "twelve-vertices.txt")
    shutil.copy(os.path.join(examples, "twelve-vertices.txt"), twelve)
    subprocess.run([program, "--no-trace", "--steps=twelve.html", "twelve-vertices.txt"],
                   check=True, capture_output=True, cwd=folder)
    return twelve, "file://" + os.path.join(folder, "twelve.html")


def check_searches(driver, program, examples, screenshots, folder):
    networks = []
    for name in ("tiny-network.txt", "sample-network.txt"):
        shutil.copy(os.path.join(examples, name), folder)
        networks.append(os.path.join(folder, name))
    for seed, (vertices, edges) in enumerate([(6, 10), (8, 16), (10, 24), (10, 30)], start=1):
        path = os.path.join(folder, f"random{seed}.txt")
        with open(path, "w", encoding="utf-8") as text:
            text.write(random_network(seed, vertices, edges, largest=6))
        networks.append(path)
    for network in networks:
        check_search_steps(driver, program, network, os.path.basename(network))


def check_exercises(driver, program, examples, screenshots, folder):
    _, url = twelve_page(program, examples, folder)
    check_step_address(driver, url)
    driver.get(url + "#step=2.3")
    driver.refresh()
    driver.save_screenshot(os.path.join(screenshots, "steps-search.png"))
    check_exercise(driver, url, screenshots)


def check_questions(driver, program, examples, screenshots, folder):
    twelve, url = twelve_page(program, examples, folder)
    check_questions_keep_answers(driver, program, twelve, url)
    check_every_reader(driver, url)
    check_play_through_takes(driver, url)


def check_exercise_handout(driver, url):
    """Printed during an exercise: the questions up to the one asked next,
    a sheet each, and none of the answers; "print the key" prints the
    answers. No count of augmentations is told before it is reached, and
    the page is not edited under the exercise."""
    driver.get(url + "#mode=exercise")
    data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
    driver.find_element(By.ID, "next").click()
    caption = driver.find_element(By.ID, "caption").text
    expect(caption.startswith("Before augmentation 1: ") and " of " not in caption.split(":")[0],
           f"the question tells no count of augmentations ({caption!r})")
    expect(driver.find_element(By.ID, "frame").text == "Frame 0",
           f"nor does the frame ({driver.find_element(By.ID, 'frame').text!r})")
    handout = """
        window.dispatchEvent(new Event('beforeprint'));
        const sheets = [...document.querySelectorAll('#handout .sheet')].map((s) => s.textContent);
        window.dispatchEvent(new Event('afterprint'));
        return sheets;"""
    sheets = driver.execute_script(handout)
    expect(len(sheets) == 1 and sheets[0].find("Question 1: ") >= 0 and
           "Then go on the same way, from your own answers" in sheets[0],
           f"at the first question, its sheet alone, which tells no count ({sheets})")
    driver.execute_script("for (let i = 0; i < 3; i++) document.getElementById('reveal').click();"
                          "document.getElementById('next').click()")
    sheets = driver.execute_script(handout)
    expect(len(sheets) == 2 and sheets[1].find("Question 2: ") >= 0,
           f"once the first is answered, the second's sheet too ({[s[:40] for s in sheets]})")
    answers = [f"along {' '.join(map(str, frame['path']))}" for frame in data["frames"]]
    given = [s for s in sheets if any(a in s for a in answers) or "Augmentation 1 of" in s or
             "Maximum flow" in s]
    expect(not given, f"no sheet gives an answer ({given[:1]})")
    expect(driver.find_element(By.ID, "question").text.startswith("Question: click the vertices"),
           "the question is still open after printing")
    # The key, printed apart, holds the answers.
    key = driver.execute_script("""
        let sheets = [];
        window.print = () => {
          window.dispatchEvent(new Event('beforeprint'));
          sheets = [...document.querySelectorAll('#handout .sheet')].map((s) => s.textContent);
          window.dispatchEvent(new Event('afterprint'));
        };
        document.getElementById('print-key').click();
        return sheets;""")
    expect(key and key[0].startswith("The answers: ") and
           all(any(f"along {' '.join(map(str, frame['path']))}" in s for s in key)
               for frame in data["frames"]),
           f"the key holds every augmentation's path ({key[:1]})")
    # No edit under an exercise.
    ActionChains(driver).send_keys("d").perform()
    expect(not driver.find_element(By.ID, "editor").is_displayed() and
           driver.find_element(By.ID, "feedback").text.startswith("Leave exercise mode first"),
           "the editor does not open under an exercise")


def check_opened_readable(driver, url, screenshots):
    """A drawing whose labels would be under 11 px at its fitted size opens
    at the size where they are 12 px, the whole in a corner; fit shows the
    whole, without the corner."""
    driver.get(url)
    shown = lambda: driver.execute_script("""
        const svg = document.getElementById('network'), box = svg.getBoundingClientRect();
        const v = svg.viewBox.baseVal, o = document.getElementById('overview');
        return [12 * Math.min(box.width / v.width, box.height / v.height),
                getComputedStyle(o).display !== 'none'];""")
    opened, corner = shown()
    driver.save_screenshot(os.path.join(screenshots, "steps-opened-readable.png"))
    driver.find_element(By.ID, "zoom-fit").click()
    fitted, fitted_corner = shown()
    expect(not fitted_corner, f"fit shows the whole, without the corner ({fitted:.1f} px)")
    if fitted < 11:
        expect(abs(opened - 12) < 0.01 and corner,
               f"a page whose labels are {fitted:.1f} px at fit opens with them 12 px high, the "
               f"whole in a corner ({opened:.1f} px, corner {corner})")
    else:
        expect(opened == fitted and not corner, f"a page readable at fit opens fitted ({opened})")


def check_prints(driver, program, examples, screenshots, folder):
    _, url = twelve_page(program, examples, folder)
    check_exercise_handout(driver, url)
    thirty = os.path.join(folder, "thirty.txt")
    with open(thirty, "w", encoding="utf-8") as text:
        text.write(random_network(6, 30, 70))
    thirty_page = page_of(program, thirty, thirty + ".html")
    check_handout(driver, url, thirty_page)
    check_opened_readable(driver, thirty_page, screenshots)
    check_take_room(driver, program, folder)
    check_phone(program, url, screenshots)


# The parts, each a test of its own, so that each takes a short time and
# they run in parallel.
RULES = ["widest", "shortest", "depth-first", "scaling", "dinic", "push-relabel"]
# In a page with the engine, the rule arguments[0] chosen in its menu, and
# $ for the page's elements, which the page's start puts anew.
CHOOSE_RULE = """
    const rules = document.getElementById('algorithm');
    if (rules.value !== arguments[0]) {
      rules.value = arguments[0];
      rules.dispatchEvent(new Event('change'));
    }
    const $ = (id) => document.getElementById(id);"""


def check_every_take(driver, program, examples, folder, practice, with_examples):
    """Every rule's page, on the examples and on the practice networks
    numbered `practice` (50 in all, in two parts, each well within its
    time), stepped frame by frame and take by take, its searches open, to
    the end: no script error on the way."""
    networks = [os.path.join(examples, name) for name in
                ("twelve-vertices.txt", "sample-network.txt", "tiny-network.txt")
                if with_examples]
    kinds = ["layered", "grid", "sparse", "bipartite", "slow"]
    for i in practice:
        path = os.path.join(folder, f"practice{i}.txt")
        with open(path, "w", encoding="utf-8") as text:
            text.write(subprocess.run([program, f"--generate={kinds[i % 5]},{6 + i % 15},{i},"
                                                f"{1 + i % 3}"], check=True, capture_output=True,
                                      text=True).stdout)
        networks.append(path)
    walk = """
        const errors = [];
        window.addEventListener('error', (e) => errors.push(e.message));""" + CHOOSE_RULE + """
        $('first').click();
        if (!$('search').hidden) $('search').click();
        const place = () => ['frame', 'take', 'caption'].map((id) => $(id).textContent).join('|');
        let steps = 0;
        for (let last = ''; place() !== last && steps < 5000; steps++) {
          last = place();
          $('next').click();
        }
        return [$('algorithm').value, steps, errors, place()];"""
    stepped = 0
    for i, network in enumerate(networks):
        # One page a network, solved again by each rule in the page; without
        # the engine, a page a rule.
        page = os.path.join(folder, f"takes-{i}.html")
        subprocess.run([program, "-n", "--steps=" + page, network], check=True,
                       capture_output=True)
        driver.get("file://" + page)
        engine = driver.find_element(By.ID, "algorithm").is_displayed()
        for rule in RULES:
            if not engine:
                page = os.path.join(folder, f"takes-{i}-{rule}.html")
                subprocess.run([program, "-n", "-a", rule, "--steps=" + page, network],
                               check=True, capture_output=True)
                driver.get("file://" + page)
            shown, steps, errors, place = driver.execute_script(walk, rule)
            stepped += steps
            expect(shown == rule and not errors,
                   f"{os.path.basename(network)} by {rule} ({shown}): no script error on the way "
                   f"({errors[:2]}, at {place})")
    expect(stepped > 1500, f"every take stepped ({stepped} steps)")


def snapshot(driver):
    """What the page shows in words, and the marks on the drawing: the
    caption, the step, the list under it, the frame, the box under the
    pointer, and every element's classes."""
    return driver.execute_script("""
        const text = (id) => document.getElementById(id).textContent;
        const info = document.getElementById('info');
        return {words: ['caption', 'take', 'pass', 'frame', 'question'].map(text),
                info: info.hidden ? '' : info.textContent,
                marks: [...document.querySelectorAll('#network .vertex, #network .edge')]
                  .map((g) => g.id + ':' + [...g.classList].filter((c) =>
                    !['selected', 'focus', 'quiet', 'faint'].includes(c)).sort().join(' '))};""")


# A print in the page that keeps what its handout's sheets say.
CAPTURE_PRINT = ("window.printed = []; window.print = () => {"
                 "window.dispatchEvent(new Event('beforeprint'));"
                 "window.printed = [...document.querySelectorAll('#handout .sheet')]"
                 ".map((s) => s.textContent);"
                 "window.dispatchEvent(new Event('afterprint')); };")


def check_modes(driver, program, examples, screenshots, folder):
    """Exercise mode, a question open, by every rule: every control and
    key, the box under the pointer, the rule's menu and a print, and none
    shows the answer or moves the page. What counts as the answer of each
    kind: of a path, its vertices (the caption of its augmentation, its
    arcs marked); of a take or an active vertex, the vertex (marked next,
    or named); of a level or a height, the number; of a push, its arc; so
    the page's words and marks must stay as the question left them."""
    twelve = os.path.join(folder, "modes.html")
    subprocess.run([program, "-n", "--steps=" + twelve, os.path.join(examples,
                    "twelve-vertices.txt")], check=True, capture_output=True)
    generated = generated_page(program, "layered,12,3,2", folder, "modes-practice")
    keys = [Keys.ARROW_RIGHT, Keys.ARROW_LEFT, Keys.END, Keys.HOME, "r", "s", "p", "c", "d",
            "+", "-", "0"]
    buttons = ["next", "previous", "last", "first", "play", "view", "search", "compare",
               "print"]
    def actions_on(body):
        acts = [(f"key {key!r}", lambda key=key: body.send_keys(key)) for key in keys]
        acts += [(f"button {b}", lambda b=b: driver.execute_script(
            "const b = document.getElementById(arguments[0]); if (!b.hidden) b.click();", b))
            for b in buttons]
        acts.append(("the slider to its end", lambda: driver.execute_script("""
            const s = document.getElementById('slider');
            s.value = s.max; s.dispatchEvent(new Event('input'));""")))
        acts.append(("another rule in the menu", lambda: driver.execute_script("""
            const m = document.getElementById('algorithm');
            const other = [...m.options].find((o) => o.value !== m.value);
            if (!m.hidden && other) { m.value = other.value; m.dispatchEvent(new Event('change')); }""")))
        acts.append(("the pointer over every edge and vertex", lambda: driver.execute_script("""
            for (const g of document.querySelectorAll('#network .vertex, #network .edge'))
              g.dispatchEvent(new PointerEvent('pointerover', {bubbles: true}));""")))
        return acts

    def unmoved(what, asked):
        data = json.loads(driver.find_element(By.ID, "steps").get_attribute("textContent"))
        shown = int(driver.find_element(By.ID, "frame").text.split()[1])
        # What the frames after the one shown say, and the questions after
        # the one asked, whose sheets draw its answer: no sheet may.
        later = [f"Augmentation {n} of" for n in range(shown + 1, len(data["frames"]) + 1)]
        later += [f"Question {n}: " for n in range(shown + 2, len(data["frames"]) + 2)]
        later.append("Maximum flow")
        for name, act in actions_on(driver.find_element(By.TAG_NAME, "body")):
            driver.execute_script(CAPTURE_PRINT)
            act()
            printed = driver.execute_script("return window.printed")
            told = [s[:60] for s in printed if any(text in s for text in later)]
            expect(not told, f"{what}: {name} prints no later frame ({told[:2]})")
            now = snapshot(driver)
            expect(now["words"] == asked["words"],
                   f"{what}: {name} leaves the question and its words ({now['words']} against "
                   f"{asked['words']})")
            expect(not now["info"], f"{what}: {name}: the box under the pointer stays hidden "
                                    f"({now['info']!r})")
            changed = [a + " -> " + b for a, b in zip(asked["marks"], now["marks"]) if a != b]
            expect(not changed, f"{what}: {name} marks nothing new on the drawing ({changed[:4]})")

    # A practice question open, of each kind, on the widest rule's run.
    driver.get("file://" + twelve)
    if driver.find_element(By.ID, "algorithm").is_displayed():
        for kind in ["prove", "find-fault", "fill-residual"]:
            driver.execute_script("document.getElementById('first').click();"
                                  "document.getElementById('next').click();"
                                  "document.getElementById(arguments[0]).click()", kind)
            practice = snapshot(driver)
            practice["words"].append(driver.find_element(By.ID, "practice-question").text)
            expect(practice["words"][-1], f"{kind}: a practice question is asked")
            for name, act in actions_on(driver.find_element(By.TAG_NAME, "body")):
                driver.execute_script(CAPTURE_PRINT)
                act()
                printed = driver.execute_script("return window.printed")
                expect(all(s.startswith(practice["words"][-1]) for s in printed) and
                       len(printed) <= 1, f"practice {kind}: {name} prints the question alone "
                                          f"({[s[:50] for s in printed]})")
                now = snapshot(driver)
                now["words"].append(driver.find_element(By.ID, "practice-question").text)
                expect(now["words"] == practice["words"] and not now["info"] and
                       now["marks"] == practice["marks"],
                       f"practice {kind}: {name} leaves the question as it was asked "
                       f"({now['words']} against {practice['words']}, {now['info']!r})")
            driver.execute_script("document.getElementById('practice-close').click()")
    for page, rule in [(p, r) for p in (twelve, generated) for r in RULES]:
        driver.get("about:blank")
        driver.get("file://" + page)
        select = driver.find_element(By.ID, "algorithm")
        if not select.is_displayed():
            if rule != "widest":
                continue
        else:
            Select(select).select_by_value(rule)
        driver.execute_script("document.getElementById('exercise-mode').click();"
                              "document.getElementById('first').click()")
        for _ in range(40):
            if driver.find_element(By.ID, "question").text:
                break
            driver.execute_script("document.getElementById('next').click()")
        asked = snapshot(driver)
        expect(asked["words"][4].startswith("Question: "), f"{rule}: a question is asked "
                                                          f"({asked['words']})")
        if not asked["words"][4]:
            continue
        unmoved(f"{os.path.basename(page)} by {rule}", asked)
        driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ESCAPE)


def check_question_counts(driver, program, examples, screenshots, folder):
    """An exercise walked to its end, each answer shown: the questions of
    each kind are as many as the frames that ask them, by each rule that
    asks them, on the examples and on practice networks."""
    networks = [os.path.join(examples, name) for name in ("twelve-vertices.txt",
                                                          "sample-network.txt")]
    for i, kind in enumerate(["layered", "grid", "sparse", "bipartite", "slow"]):
        path = os.path.join(folder, f"counted{i}.txt")
        with open(path, "w", encoding="utf-8") as text:
            text.write(subprocess.run([program, f"--generate={kind},{8 + 2 * i},{40 + i},2"],
                                      check=True, capture_output=True, text=True).stdout)
        networks.append(path)
    for i, network in enumerate(networks):
        page = os.path.join(folder, f"counted-{i}.html")
        subprocess.run([program, "-n", "--steps=" + page, network], check=True,
                       capture_output=True)
        for rule in ["widest", "scaling", "dinic", "shortest", "depth-first"]:
            driver.get("file://" + page)
            if not driver.find_element(By.ID, "algorithm").is_displayed():
                return
            counted = driver.execute_script(CHOOSE_RULE + module_value("page_model.js", "pageModel") + """
                $('exercise-mode').click();
                $('first').click();
                for (let steps = 0; steps < 20000; steps++) {
                  if ($('question').textContent) $('reveal').click();
                  else if ($('frame').textContent.includes(' of ')) break;
                  else $('next').click();
                }
                const data = JSON.parse($('steps').textContent);
                const model = pageModel(data);
                let levels = 0, takes = 0;
                for (let n = 1; n <= model.count; n++) if (model.levelAskedBefore(n)) levels += 1;
                if (model.visitRule)
                  for (let n = 0; n <= model.count; n++) takes += Math.max(0, model.takeCount(n) - 1);
                return [maxflow.scores()[arguments[0]], model.count, levels, takes];""", rule)
            score, count, levels, takes = counted
            where = f"{os.path.basename(network)} by {rule}"
            if rule in ("shortest", "depth-first"):
                expect(score["take"][1] == takes, f"{where}: {takes} take questions ({score})")
            else:
                expect(score["path"][1] == score["bottleneck"][1] == score["amount"][1] == count,
                       f"{where}: a path, a bottleneck and an amount for each of the {count} "
                       f"augmentations ({score})")
                expect(score["level"][1] == levels, f"{where}: {levels} levels asked ({score})")


PARTS = {"searches": check_searches, "exercises": check_exercises, "questions": check_questions,
         "prints": check_prints, "takes": lambda driver, program, examples, screenshots, folder: check_every_take(
             driver, program, examples, folder, range(0, 25), True),
         "more-takes": lambda driver, program, examples, screenshots, folder: check_every_take(
             driver, program, examples, folder, range(25, 50), False),
         "modes": check_modes,
         "counts": check_question_counts}


def main():
    program, examples, screenshots = (os.path.abspath(a) for a in sys.argv[1:4])
    parts = sys.argv[4:] or list(PARTS)
    skip_without_chromium()
    folder = tempfile.mkdtemp()
    driver = browser()
    try:
        for part in parts:
            PARTS[part](driver, program, examples, screenshots, folder)
        outside = [u for u in requests_made(driver) if not u.startswith("file://")]
        expect(not outside, f"requests that leave the page: {outside}")
        errors = script_errors(driver)
        expect(not errors, f"script errors: {errors[:3]}")
    finally:
        driver.quit()
    shutil.rmtree(folder)
    sys.exit(1 if failures else 0)


main()
