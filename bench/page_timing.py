"""What the page benchmarks share: headless Chromium, and the script that
times an act in the page until the page is laid out again."""
import shutil

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# From an event to the page laid out again: the median of `repeats` of
# `act`, a script run in the page that acts and then forces the layout.
TIMED = """
    const [act, repeats] = arguments;
    const run = new Function("i", act);
    const times = [];
    for (let i = 0; i < repeats; i++) {
      const started = performance.now();
      run(i);
      document.getElementById('network').getBoundingClientRect();
      void document.body.offsetHeight;
      times.push(performance.now() - started);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];"""
KEY = "document.dispatchEvent(new KeyboardEvent('keydown', {key: '%s'}));"


def chromium():
    """Debian's Chromium, headless, in a window of 1400 by 1000."""
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1400,1000"]:
        options.add_argument(flag)
    return webdriver.Chrome(options=options,
                            service=Service(executable_path=shutil.which("chromedriver")))
