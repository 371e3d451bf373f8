"""The step-by-step page of the twelve-vertex example in headless Chromium.

Steps through the page with the keyboard and checks every frame against the
seven augmentations, the last frame against --cut, the frame in the
address, the page without JavaScript, and that the page asks for nothing
from outside itself. Takes a screenshot of the cancelling augmentation.
Exits with 77 (skipped) where Selenium or Chromium is missing.

    steps_page_test.py MAXFLOW TWELVE_VERTICES_FILE SCREENSHOT
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    from selenium import webdriver
    from selenium.webdriver.common.by import By
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("skipped: python3-selenium is not installed (.ci/install-deps installs it)")
    sys.exit(77)

AUGMENTATIONS = [  # amount, path from the source, total after it
    (6, [1, 2, 6, 10, 12], 6), (6, [1, 4, 7, 11, 12], 12), (4, [1, 2, 5, 9, 12], 16),
    (3, [1, 3, 6, 9, 12], 19), (2, [1, 3, 7, 4, 8, 11, 12], 21), (1, [1, 3, 7, 10, 9, 12], 22),
    (1, [1, 3, 7, 11, 12], 23)]

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def browser(javascript=True):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1200,1000"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    if not javascript:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    service = Service(executable_path=shutil.which("chromedriver"))
    return webdriver.Chrome(options=options, service=service)


def requests_made(driver):
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def classes_of(driver, selector, wanted):
    found = set()
    for element in driver.find_elements(By.CSS_SELECTOR, selector):
        if wanted in element.get_attribute("class").split():
            found.add(element)
    return found


def pairs_of(driver, elements, data):
    pairs = set()
    for element in elements:
        tail, head, _ = data["edges"][int(element.get_attribute("id")[1:])]
        pairs.add((tail, head))
    return pairs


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


def main():
    program, network, screenshot = sys.argv[1:4]
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("skipped: chromium or chromedriver is not installed (.ci/install-deps installs them)")
        sys.exit(77)
    folder = tempfile.mkdtemp()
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
            wanted = (f"Augmentation {number} of 7: {amount} along "
                      f"{' '.join(map(str, path))}. Total {total}.")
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
        shown_side = {int(e.get_attribute("id")[1:])
                      for e in classes_of(driver, ".vertex", "source-side")}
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
        shown_side = {int(e.get_attribute("id")[1:])
                      for e in classes_of(driver, ".vertex", "source-side")}
        expect(shown_side == side, "without JavaScript the source side shows")
        expect(not driver.find_element(By.ID, "controls").is_displayed(),
               "without JavaScript the controls are hidden")
    finally:
        driver.quit()
    check_opposite_arcs(program, folder)
    shutil.rmtree(folder)
    sys.exit(1 if failures else 0)


main()
