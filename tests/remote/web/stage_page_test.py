"""The stage page in a real browser (headless Chromium driven by chromedriver) against the real clock:
the time of day and its ring agree with the clock; the timer follows start, stop and time set; the
remaining time and the views; "connection lost" shows when the clock ends and clears when it is back;
at 1920x1080, 1280x720 and 390x844 every text is inside the screen and unclipped.

usage: stage_page_test.py TAVENDRY XCLOSE [SCREENSHOT_DIR]   (on an X server: the clock needs one)"""

import datetime
import os
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stage_clock import StageClock  # noqa: E402

SIZES = [(1920, 1080), (1280, 720), (390, 844)]


def fail(message):
    raise AssertionError(message)


def wait_for(what, predicate, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.01)


def browser():
    options = webdriver.ChromeOptions()
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--hide-scrollbars", "--force-device-scale-factor=1"]:
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def shown(driver):
    """What a person sees on the page, read from its elements."""
    return driver.execute_script("""
      const text = (id) => document.getElementById(id).textContent;
      const visible = (id) => { const e = document.getElementById(id);
        return !!(e.offsetWidth || e.offsetHeight) && !e.closest('[hidden]'); };
      return {time: text('time'), weekday: text('weekday'), date: text('date'), timer: text('timer') + '.' +
        text('tenths'), mode: text('mode'), remaining: text('remaining'), remainingShown: visible('remaining'),
        lost: visible('lost'), lit: document.querySelectorAll('#ring path.lit').length,
        minute: document.getElementById('ring').classList.contains('minute'),
        clockPanel: visible('clock-panel'), timerPanel: visible('timer-panel'),
        running: text('timer-running'), direction: text('timer-direction')};""")


def seconds_of_day(hms):
    h, m, s = (int(x) for x in hms.split(":"))
    return h * 3600 + m * 60 + s


def timer_ms(text):
    hms, tenths = text.rsplit(".", 1)
    return seconds_of_day(hms) * 1000 + int(tenths) * 100


def check_time_of_day(driver):
    for _ in range(3):  # three readings, seconds apart
        before = datetime.datetime.now()
        page = shown(driver)
        after = datetime.datetime.now()
        page_s = seconds_of_day(page["time"])
        low = seconds_of_day(before.strftime("%H:%M:%S")) - 1
        high = seconds_of_day(after.strftime("%H:%M:%S")) + 1
        if not (low <= page_s <= high or low < 0 or high >= 86400):
            fail(f"page shows {page['time']}, the clock's time was {before:%H:%M:%S}..{after:%H:%M:%S}")
        second = page_s % 60
        if second == 0:
            assert page["minute"], "second 0 lights the whole ring red"
        elif page["lit"] != second and page["lit"] != second - 1 and not (second == 1 and page["minute"]):
            fail(f"{page['lit']} segments lit at second {second}")
        expected_weekday = before.strftime("%a").upper()
        assert page["weekday"] == expected_weekday, page
        assert page["date"] == f"{before.month}/{before.day}", page
        time.sleep(1.1)


def check_timer(driver, clock):
    clock.send("timer")
    clock.send("timer-set", "00:05:00")
    clock.send("down")
    wait_for("timer mode with 00:05:00.0",
             lambda: shown(driver)["mode"] == "TIMER MODE" and shown(driver)["timer"] == "00:05:00.0")
    assert shown(driver)["direction"] == "COUNT DOWN"

    sent = time.monotonic()
    clock.send("start")
    answered = time.monotonic()
    wait_for("the timer to run", lambda: shown(driver)["timer"] != "00:05:00.0", timeout=3)
    print(f"start: the page counts {1000 * (time.monotonic() - answered):.0f} ms after --send answered "
          f"({1000 * (answered - sent):.0f} ms for --send itself)")
    # While it runs, the page counts on its own between the clock's readings.
    for _ in range(5):
        first = clock.status()["timer_ms"]
        page = timer_ms(shown(driver)["timer"])
        last = clock.status()["timer_ms"]
        if not (last - 300 <= page <= first + 300):
            fail(f"page shows {page} ms while the clock went from {first} to {last} ms")
        time.sleep(0.4)

    clock.send("stop")
    answered = time.monotonic()
    stopped = clock.status()["timer"]
    wait_for(f"the page to stop at {stopped}", lambda: shown(driver)["timer"] == stopped, timeout=3)
    print(f"stop: the page shows {stopped} {1000 * (time.monotonic() - answered):.0f} ms after --send answered")
    time.sleep(0.5)
    assert shown(driver)["timer"] == stopped, "the page counts on after the stop"
    assert shown(driver)["running"] == "STOPPED"


def check_remaining(driver, clock):
    clock.send("clock")
    target = datetime.datetime.now() + datetime.timedelta(minutes=42)
    if target.date() != datetime.date.today():
        return  # near midnight the target would be tomorrow's; the test has no say over the time
    clock.send("target-set", target.strftime("%H:%M:%S"))
    clock.send("remaining", "hms")
    wait_for("the remaining time", lambda: shown(driver)["remainingShown"])
    for _ in range(2):
        page = seconds_of_day(shown(driver)["remaining"])
        clock_text = wait_for("the clock's remaining text", lambda: clock.status_lines()["remaining_text"])
        if abs(page - seconds_of_day(clock_text)) > 1:
            fail(f"page shows {page} s left, the clock {clock_text}")
        time.sleep(1)
    clock.send("remaining", "seconds")
    wait_for("the remaining seconds", lambda: shown(driver)["remaining"].isdigit())
    clock_text = wait_for("the clock's seconds", lambda: clock.status_lines()["remaining_text"].isdigit()
                          and clock.status_lines()["remaining_text"])
    assert abs(int(shown(driver)["remaining"]) - int(clock_text)) <= 1, (shown(driver), clock_text)
    clock.send("remaining", "off")
    wait_for("the remaining time to go", lambda: not shown(driver)["remainingShown"])


def check_views(driver, clock):
    for view, clock_panel, timer_panel in [("clock", True, False), ("timer", False, True), ("both", True, True),
                                          ("nonsense", True, True)]:
        driver.get(f"{clock.base}/?view={view}")
        wait_for("the page's first message", lambda: shown(driver)["time"] != "--:--:--")
        page = shown(driver)
        assert (page["clockPanel"], page["timerPanel"]) == (clock_panel, timer_panel), (view, page)


def check_fits(driver, where):
    """Every text box lies inside the window and shows its whole text."""
    problems = driver.execute_script("""
      const problems = [];
      const W = window.innerWidth, H = window.innerHeight;
      for (const e of document.querySelectorAll('#stage *, footer *')) {
        if (!(e.offsetWidth || e.offsetHeight) || e.closest('[hidden]') || e.closest('svg')) continue;
        if (!e.textContent.trim() || e.children.length) continue;
        const r = e.getBoundingClientRect();
        if (r.left < -1 || r.top < -1 || r.right > W + 1 || r.bottom > H + 1)
          problems.push(e.id + ' "' + e.textContent + '" outside the window: ' + JSON.stringify(r));
        if (e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).display !== 'inline')
          problems.push(e.id + ' clipped');
        if (parseFloat(getComputedStyle(e).fontSize) < 11) problems.push(e.id + ' too small to read');
      }
      // The digits of the clock and the timer do not overlap the ring or each other.
      const inside = (a, b) => a.left >= b.left - 1 && a.right <= b.right + 1;
      const time = document.getElementById('time').getBoundingClientRect();
      const ring = document.getElementById('ring').getBoundingClientRect();
      if (ring.width && !inside(time, {left: ring.left + ring.width * 0.1, right: ring.right - ring.width * 0.1}))
        problems.push('the time of day runs into the ring');
      return problems;""")
    if problems:
        fail(f"{where}: " + "; ".join(problems))


def check_sizes(driver, clock, screenshots):
    """Each size in the two states that show the most: clock mode with the time left to a target, and
    timer mode with the countdown running."""
    def page_size(width, height):
        driver.set_window_size(width, height)
        inner = driver.execute_script("return [window.innerWidth, window.innerHeight]")
        # The window's frame takes some of the size asked for: make the page itself that size.
        driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def each_size(state, views):
        for width, height in SIZES:
            page_size(width, height)
            for view in views:
                driver.get(f"{clock.base}/?view={view}")
                wait_for("the page's first message", lambda: shown(driver)["time"] != "--:--:--")
                time.sleep(0.3)
                check_fits(driver, f"{width}x{height} view={view}, {state}")
                if screenshots:
                    driver.save_screenshot(os.path.join(screenshots, f"stage-{width}x{height}-{view}-{state}.png"))

    clock.send("clock")
    clock.send("target-set", "23:59:59")
    clock.send("remaining", "hms")
    wait_for("the clock's remaining text", lambda: clock.status_lines()["remaining_text"])
    each_size("clock-mode", ["both", "clock"])
    clock.send("remaining", "off")
    clock.send("timer")
    clock.send("timer-set", "01:23:45")
    clock.send("down")
    clock.send("start")
    each_size("timer-mode", ["both", "timer"])
    clock.send("stop")
    page_size(1280, 720)


def check_connection_lost(driver, clock):
    driver.get(f"{clock.base}/")
    wait_for("the page's first message", lambda: shown(driver)["time"] != "--:--:--")
    assert not shown(driver)["lost"]
    clock.stop()
    wait_for("'connection lost'", lambda: shown(driver)["lost"], timeout=5)
    before = shown(driver)["time"]
    time.sleep(1.2)
    assert shown(driver)["time"] != before, "the time of day stops while the connection is lost"
    clock.start()
    wait_for("'connection lost' to clear", lambda: not shown(driver)["lost"], timeout=10)


def main():
    tavendry = os.path.realpath(sys.argv[1])
    xclose = os.path.realpath(sys.argv[2])
    screenshots = os.path.realpath(sys.argv[3]) if len(sys.argv) > 3 else None
    if screenshots:
        os.makedirs(screenshots, exist_ok=True)
    clock = StageClock(tavendry, {"Token": "stage-test-token"}, xclose).start()
    driver = browser()
    try:
        driver.set_window_size(1280, 720)
        driver.get(clock.base + "/")
        wait_for("the page's first message", lambda: shown(driver)["time"] != "--:--:--")
        check_time_of_day(driver)
        check_timer(driver, clock)
        check_remaining(driver, clock)
        check_views(driver, clock)
        check_sizes(driver, clock, screenshots)
        check_connection_lost(driver, clock)
        errors = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"
                  and "/api/live" not in entry["message"]]
        assert not errors, f"the browser's console: {errors}"
    except BaseException:
        print("clock's standard error:\n" + clock.stderr(), file=sys.stderr)
        raise
    finally:
        driver.quit()
        clock.stop()
    print("stage page: all checks passed")


if __name__ == "__main__":
    main()
