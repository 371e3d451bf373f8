"""What the browser tests of the step-by-step page share: the browser, the
checks that collect failures, the pages and the networks they are made of.
Exits with 77 (skipped) where Selenium is missing, or fails in CI."""
import json
import os
import random
import shutil
import subprocess
import sys


def skip(reason):
    """Skips the test (status 77) for what is missing; in CI, where
    .ci/install-deps installs it, fails instead."""
    if os.environ.get("CI") == "true":
        print(f"FAILED: {reason}, which .ci/install-deps installs for CI")
        sys.exit(1)
    print(f"skipped: {reason} (.ci/install-deps installs it)")
    sys.exit(77)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    skip("python3-selenium is not installed")

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def skip_without_chromium():
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        skip("chromium or chromedriver is not installed")


def browser(javascript=True, size="1400,1000"):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=" + size]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    # Leaving a page with unsaved edits asks first: the tests leave.
    options.set_capability("unhandledPromptBehavior", "accept")
    if not javascript:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    service = Service(executable_path=shutil.which("chromedriver"))
    return webdriver.Chrome(options=options, service=service)


def module_value(file, name):
    """A script that binds `name`, as the page's module steps/`file` exports
    it, for a test that works in the page as the page does: the modules
    name nothing in the page's own scope."""
    with open(os.path.join(os.path.dirname(__file__), "..", "steps", file), encoding="utf-8") as f:
        text = f.read()
    return (f"const {name} = (() => {{ const module = {{ exports: {{}} }};\n"
            f"(function (module) {{\n{text}\n}})(module);\nreturn module.exports.{name}; }})();\n")


def requests_made(driver):
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def script_errors(driver):
    return [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


def page_of(program, network, page, env=None):
    subprocess.run([program, "--no-trace", "--steps=" + page, network], check=True,
                   capture_output=True, env=env)
    return "file://" + page


def generated_page(program, recipe, folder, name):
    """The page that --steps writes of the file --generate=RECIPE writes,
    as NAME.html in the folder."""
    made = os.path.join(folder, name + ".txt")
    with open(made, "w", encoding="utf-8") as text:
        text.write(subprocess.run([program, "--generate=" + recipe], check=True,
                                  capture_output=True, text=True).stdout)
    page = os.path.join(folder, name + ".html")
    subprocess.run([program, "-n", "--steps=" + page, made], check=True, capture_output=True)
    return page


def random_network(seed, vertices, edges, largest=20):
    """A network of the program's own format with `edges` different pairs."""
    chooser = random.Random(seed)
    pairs = set()
    while len(pairs) < edges:
        a, b = chooser.sample(range(1, vertices + 1), 2)
        if (b, a) not in pairs:
            pairs.add((a, b))
    records = "".join(f"e {a} {b} {chooser.randint(1, largest)}\n" for a, b in sorted(pairs))
    return f"random\n\nV E {vertices} {edges}\ns 1 .\nt {vertices} .\n" + records
