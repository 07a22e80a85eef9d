#!/usr/bin/env python3
"""make test-web: plays the web game (build-web/) in headless Chromium through
its DevTools protocol, served on 127.0.0.1 at a free port, and checks that:
  - the page reaches the title with no console error, and draws (the
    canvas is not blank);
  - the first key starts the sound and still presses the button it hit;
  - on a phone's screen, a touch tap starts the sound and another jumps;
  - an autoplay run reaches level 2, with the desktop's headless run's
    state hash at its end (every object's place);
  - a scripted run ends on the results with its score, with the same state
    hash as the desktop build's headless run of the same script; after a
    reload the best score is still there (IndexedDB);
  - a run pauses while its tab is hidden and runs no burst of catch-up
    steps when it shows again;
  - with animation frames at 200 a second the game still runs 60 +- 1
    steps a second.
Prints one line per check and "N passed, N failed" at the end; exit 1 on a
failure.

  test-web.py --root build-web [--desktop build/kolva] [--shots DIR]
"""
import argparse
import importlib.util
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cdp  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(SOURCE, "tests", "web", "die-on-the-first-pit.txt")
SCRIPT_STEPS = 1800
TITLE_READY_STEP = 400
AUTOPLAY_SEED = 4
AUTOPLAY_STEPS = 3600  # level 2 comes at about step 3230


def load_server():
    spec = importlib.util.spec_from_file_location("serve_web", os.path.join(HERE, "serve-web.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def png_colours(path, samples=4000):
    """How many distinct colours a spread of the PNG's pixels has."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = {2: 3, 6: 4}[kind]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    step = max(1, (width * height) // samples)
    colours = set()
    for n in range(0, width * height, step):
        y, x = divmod(n, width)
        colours.add(rows[y][x * bpp:x * bpp + 3])
    return len(colours)


class Run:
    def __init__(self, root, desktop, shots):
        self.root = root
        self.desktop = desktop
        self.shots = shots
        self.passed = 0
        self.failed = 0
        self.lock = threading.Lock()
        self.server = load_server().make_server(root)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def with_browser(self, name, function):
        with cdp.Browser() as browser:
            self.check(name, lambda: function(browser))

    def check(self, name, function):
        started = time.monotonic()
        try:
            detail = function()
        except Exception as e:  # a failed check names itself and goes on
            with self.lock:
                self.failed += 1
                print(f"FAIL {name}: {e}", flush=True)
                if not isinstance(e, (AssertionError, cdp.CdpError)):
                    traceback.print_exc()
            return
        with self.lock:
            self.passed += 1
            print(f"ok   {name} ({time.monotonic() - started:.1f} s){': ' + detail if detail else ''}", flush=True)

    @staticmethod
    def report(page):
        text = page.evaluate("window.kolva && window.kolva.report()")
        return json.loads(text) if text else None

    def open(self, browser, query="", width=1280, height=720, scale=1.0, mobile=False):
        page = browser.new_page()
        page.set_device(width, height, scale, mobile=mobile, touch=mobile)
        page.navigate(self.base + query)
        return page

    def wait_state(self, page, state, timeout, sub=None):
        deadline = time.monotonic() + timeout
        while True:
            r = self.report(page)
            if r and r["state"] == state and (sub is None or r["subState"] == sub):
                return r
            if time.monotonic() > deadline:
                raise AssertionError(f"no {state}/{sub} after {timeout} s (last: {r and (r['state'], r['subState'])})")
            time.sleep(0.1)

    def wait_steps(self, page, steps, timeout=60):
        """Waits until the game has run `steps` steps (game time, whatever the
        machine's speed)."""
        deadline = time.monotonic() + timeout
        while True:
            r = self.report(page)
            if r and r["steps"] >= steps:
                return r
            assert time.monotonic() < deadline, f"the game ran only {r and r['steps']} steps in {timeout} s"
            time.sleep(0.05)

    def press_start(self, page):
        """Enter on the title once its buttons answer (the script presses at
        step 400 too)."""
        self.wait_state(page, "TitleScreen", 30)
        self.wait_steps(page, TITLE_READY_STEP)
        page.key("Enter", "Enter", 13)

    def no_errors(self, page, what):
        assert not page.errors, f"{what}: console errors: {page.errors[:5]}"

    # The checks.

    def title_and_first_key(self, browser):
        page = self.open(browser, "?report")
        page.wait_for("window.kolva && window.kolva.started", 30, "the game to start")
        first = page.wait_for("window.kolva.firstFrameMs", 10, "the first frame")
        self.wait_state(page, "TitleScreen", 30)
        self.wait_steps(page, TITLE_READY_STEP - 30)
        shot = os.path.join(self.shots, "web-title.png")
        page.screenshot(shot)
        colours = png_colours(shot)
        assert colours >= 50, f"the canvas looks blank ({colours} colours in {shot})"
        self.no_errors(page, "the title")
        audio = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        before = page.evaluate(audio)
        self.press_start(page)
        r = self.wait_state(page, "Gameplay", 40)
        after = page.wait_for(f"({audio}) === 'running' && 'running'", 5, "the sound to start")
        assert before != "running", f"the sound ran before any gesture ({before})"
        self.no_errors(page, "the first key")
        browser.close_page(page)
        return f"first frame {first:.0f} ms after navigation, {colours} colours, sound {before} -> {after}, " \
               f"the key pressed Start ({r['state']})"

    def touch_jumps(self, browser):
        # A phone: 915x412 CSS pixels at 2.625, touch only, a notch on the left.
        page = browser.new_page()
        page.set_device(915, 412, 2.625, mobile=True, touch=True)
        page.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"left": 34, "bottom": 12}})
        page.navigate(self.base + "?report&seed=3")
        page.wait_for("window.kolva && window.kolva.started", 30, "the game to start")
        self.wait_state(page, "TitleScreen", 30)
        # A tap on the title's grass: the browser lets the sound start at a
        # touch's end, not at its start (SDL's own try).
        page.tap(457, 395)
        page.wait_for("Module.SDL2.audioContext.state === 'running'", 5, "a tap to start the sound")
        self.press_start(page)  # the intro runs into the game loop
        r = self.wait_state(page, "Gameplay", 40, "GameLoop")
        self.wait_steps(page, r["steps"] + 120)  # into the run
        before = self.report(page)["player"]
        page.tap(457, 150)
        deadline = time.monotonic() + 5
        while True:
            player = self.report(page)["player"]
            if player and player["jumpCount"] > (before["jumpCount"] if before else 0):
                break
            assert time.monotonic() < deadline, f"a tap did not jump (player {player})"
            time.sleep(0.02)
        size, ratio, software = page.evaluate(
            "[[canvas.width, canvas.height], kolva.pixelRatio(), kolva.softwareGl]")
        # The device's ratio; where WebGL draws on the CPU (as here without a
        # GPU), as near it as its pixel budget allows.
        assert ratio == 2.625 or (software and 1 <= ratio < 2.625), f"the canvas's pixel ratio is {ratio}"
        want = [915 * ratio, 412 * ratio]
        assert all(abs(a - b) <= 1 for a, b in zip(size, want)), f"the canvas is {size}, not the screen's {want}"
        page.screenshot(os.path.join(self.shots, "web-phone-jump.png"))
        self.no_errors(page, "the touch run")
        browser.close_page(page)
        return f"a tap started the sound; jumpCount {player['jumpCount']}, canvas {size[0]}x{size[1]} " \
               f"(pixel ratio {ratio:.3g})"

    def autoplay_level_two(self, browser):
        page = self.open(browser, f"?report&autoplay&seed={AUTOPLAY_SEED}&frames={AUTOPLAY_STEPS}")
        page.wait_for("window.kolva && window.kolva.started", 30, "the game to start")
        page.wait_for("window.kolva.finished", AUTOPLAY_STEPS / 30 + 60, "the autoplay run to end")
        r = json.loads(page.evaluate("document.getElementById('kolva-report').textContent"))
        run = r["run"]
        assert run and run["level"] >= 2, f"the bot did not reach level 2 (last {run}, runs {r['runs']})"
        page.screenshot(os.path.join(self.shots, "web-level-2.png"))
        self.no_errors(page, "the autoplay run")
        browser.close_page(page)
        desktop = self.desktop_report(["--autoplay", "--seed", str(AUTOPLAY_SEED)], AUTOPLAY_STEPS) \
            if self.desktop else None
        same = ""
        if desktop:
            # The run is the headless one's, to every object's place (the
            # hash); the fields first, as they say more when they differ.
            for field in ("steps", "state", "subState", "run", "player", "runs", "hash"):
                assert r[field] == desktop[field], f"{field}: {r[field]} in the browser, {desktop[field]} headless"
            same = ", as headless to the hash " + r["hash"]
        return f"level {run['level']} with {run['points']} points at step {r['steps']}{same}"

    def desktop_report(self, options, steps):
        """The report of the desktop game's headless run with `options`."""
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "report.json")
            subprocess.run([self.desktop, "--headless", *options, "--frames", str(steps),
                            "--report", out, "--prefs-dir", folder, "--log-level", "error"],
                           check=True, env=dict(os.environ, XDG_STATE_HOME=folder))
            with open(out) as f:
                return json.load(f)

    def scripted_run_and_reload(self, browser):
        page = self.open(browser, f"?report&frames={SCRIPT_STEPS}&input=script.txt")
        page.wait_for("window.kolva && window.kolva.finished", 150, "the scripted run to end")
        text = page.evaluate("document.getElementById('kolva-report').textContent")
        r = json.loads(text)
        assert page.evaluate("window.kolva.exitCode") == 0, "the run did not end cleanly"
        assert r["state"] == "Leaderboards", f"the run ended on {r['state']}, not the results"
        assert r["runs"] and r["runs"][-1]["points"] > 0, f"no scored run: {r['runs']}"
        points = r["runs"][-1]["points"]
        assert r["settings"]["highscore"] == str(points), f"best {r['settings']['highscore']}, run {points}"
        assert json.loads(page.evaluate("window.kolva.report()"))["hash"] == r["hash"], "report() and the pre differ"
        desktop = self.desktop_report(["--input", SCRIPT], SCRIPT_STEPS) if self.desktop else None
        if desktop:
            assert r["steps"] == desktop["steps"], f"{r['steps']} steps in the browser, {desktop['steps']} headless"
            assert r["hash"] == desktop["hash"], f"hash {r['hash']} in the browser, {desktop['hash']} headless"
        page.evaluate("window.kolva.syncSaves()", await_promise=True)
        self.no_errors(page, "the scripted run")
        page.navigate(self.base + "?report")
        page.wait_for("window.kolva && window.kolva.started", 30, "the reloaded game to start")
        best = self.report(page)["settings"]["highscore"]
        assert best == str(points), f"after a reload the best score is {best}, not {points}"
        self.no_errors(page, "the reload")
        browser.close_page(page)
        return f"{points} points, hash {r['hash']}" + (" as headless" if desktop else "") + f"; best {best} after reload"

    # Animation frames at 250 a second, as a 240 Hz phone gives them: this
    # Chromium's headless mode keeps its 60 Hz pace even with
    # --disable-frame-rate-limit --disable-gpu-vsync, so the page's frames
    # come from a timer instead, with the same timestamps a display's would
    # have.
    FAST_FRAMES = """
      (() => {
        let queue = [];
        window.__frames = 0;
        window.requestAnimationFrame = (callback) => { queue.push(callback); return queue.length; };
        window.cancelAnimationFrame = () => {};
        const tick = () => {
          const now = performance.now(), run = queue;
          queue = [];
          window.__frames++;
          for (const callback of run) callback(now);
          setTimeout(tick, 4);
        };
        setTimeout(tick, 4);
      })();
    """

    def steady_steps(self):
        flags = ["--disable-frame-rate-limit", "--disable-gpu-vsync"]
        with cdp.Browser(flags) as browser:
            page = browser.new_page()
            page.send("Page.addScriptToEvaluateOnNewDocument", {"source": self.FAST_FRAMES})
            # A small screen, so software WebGL can draw hundreds of frames a
            # second on a busy machine.
            page.set_device(320, 180, 1)
            page.navigate(self.base + "?report&seed=5")
            page.wait_for("window.kolva && window.kolva.started", 30, "the game to start")
            self.wait_state(page, "TitleScreen", 20)
            sample = "[performance.now(), JSON.parse(window.kolva.report()).steps, window.__frames]"
            t0, s0, f0 = page.evaluate(sample)
            time.sleep(5.0)
            t1, s1, f1 = page.evaluate(sample)
            seconds = (t1 - t0) / 1000.0
            rate, fps = (s1 - s0) / seconds, (f1 - f0) / seconds
            assert fps > 90, f"the frames did not come fast ({fps:.0f} animation frames a second)"
            assert abs(rate - 60.0) <= 1.0, f"{rate:.2f} steps a second at {fps:.0f} frames a second"
            self.no_errors(page, "the fast frames")
            browser.close_page(page)
            return f"{rate:.2f} steps a second at {fps:.0f} animation frames a second"

    def hidden_tab_pauses(self, browser):
        page = self.open(browser, "?report&seed=6", 640, 360)
        page.wait_for("window.kolva && window.kolva.started", 30, "the game to start")
        self.press_start(page)
        r = self.wait_state(page, "Gameplay", 40, "GameLoop")
        self.wait_steps(page, r["steps"] + 60)
        other = browser.new_page("about:blank")
        browser.activate(other)
        page.wait_for("document.visibilityState === 'hidden'", 5, "the tab to be hidden")
        time.sleep(2.0)
        hidden = self.report(page)
        browser.activate(page)
        page.wait_for("document.visibilityState === 'visible'", 5, "the tab to show again")
        sample = "[performance.now(), JSON.parse(window.kolva.report()).steps]"
        w0, s0 = page.evaluate(sample)
        time.sleep(0.5)
        w1, s1 = page.evaluate(sample)
        back = self.report(page)
        burst, expected = s1 - s0, 60.0 * (w1 - w0) / 1000.0
        assert hidden["paused"], f"the run did not pause while the tab was hidden ({hidden['subState']})"
        assert back["paused"], "the run went on by itself when the tab came back"
        assert burst <= expected + 3, f"{burst} steps in {(w1 - w0) / 1000:.2f} s after coming back: a burst"
        self.no_errors(page, "the hidden tab")
        browser.close_page(other)
        browser.close_page(page)
        return f"paused while hidden; {burst} steps in the {(w1 - w0) / 1000:.2f} s after coming back"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--desktop", default="build/kolva", help="the desktop game, for the hash; '' skips it")
    parser.add_argument("--shots", default=None, help="where the screenshots go (default: ROOT/test-shots)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "kolva.wasm")):
        sys.exit(f"test-web: no web game in {args.root}/ (make web builds it)")
    shots = args.shots or os.path.join(args.root, "test-shots")
    os.makedirs(shots, exist_ok=True)
    # The script is served beside the game, as a play-tester would put it.
    with open(SCRIPT) as f, open(os.path.join(args.root, "script.txt"), "w") as out:
        out.write(f.read())
    desktop = args.desktop if args.desktop and os.access(args.desktop, os.X_OK) else None
    run = Run(args.root, desktop, shots)
    started = time.monotonic()
    # The autoplay run plays a minute in real time: in a browser of its own
    # (a tab that another hides would pause), beside the other checks.
    autoplay = threading.Thread(target=lambda: run.with_browser(
        "an autoplay run reaches level 2, as headless", run.autoplay_level_two))
    autoplay.start()
    with cdp.Browser() as browser:
        run.check("the title, drawn, with no console error; the first key starts the sound and presses Start",
                  lambda: run.title_and_first_key(browser))
        run.check("a touch tap starts the sound, another jumps, on a phone-sized screen with a notch",
                  lambda: run.touch_jumps(browser))
        run.check("a scripted run ends on the results, as headless; the best score survives a reload",
                  lambda: run.scripted_run_and_reload(browser))
        run.check("a hidden tab pauses the run; no catch-up burst when it shows again",
                  lambda: run.hidden_tab_pauses(browser))
    autoplay.join()
    run.check("60 steps a second at 200 animation frames a second", run.steady_steps)
    print(f"test-web: {time.monotonic() - started:.0f} s, screenshots in {shots}")
    print(f"{run.passed} passed, {run.failed} failed")
    run.server.shutdown()
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
