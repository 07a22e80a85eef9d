#!/usr/bin/env python3
"""The web game's figures (scripts/measure-web.sh): transfer size, first
frame, title, frame rate in play, main-thread time per frame."""
import argparse
import importlib.util
import json
import os
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cdp  # noqa: E402

# Times each animation frame's callbacks (the game's frame: events, steps,
# drawing), and counts the frames.
PROBE = """
(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frameMs = [];
  window.__frames = 0;
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    window.__frameMs.push(performance.now() - start);
    window.__frames++;
  });
})();
"""


def load_server():
    spec = importlib.util.spec_from_file_location("serve_web", os.path.join(HERE, "serve-web.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def log_time(page, text):
    """The game's log time (seconds of the day) of the first console line containing `text`."""
    for _, line in page.console:
        if text in line:
            h, m, s = line.split(" ", 1)[0].split(":")
            return int(h) * 3600 + int(m) * 60 + float(s)
    return None


# A trivial page on the same screen: a canvas at the device's pixel ratio,
# cleared by WebGL every animation frame. Its frame rate is the machine's
# and the browser's, without the game.
TRIVIAL = """
(() => {
  const c = document.createElement('canvas');
  c.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh';
  c.width = Math.round(innerWidth * devicePixelRatio);
  c.height = Math.round(innerHeight * devicePixelRatio);
  document.body.appendChild(c);
  const gl = c.getContext('webgl');
  window.__frames = 0;
  const frame = (t) => {
    window.__frames++;
    gl.clearColor((t % 1000) / 1000, 0.4, 0.6, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
})();
"""


def trivial_frame_rate(screen, seconds):
    with cdp.Browser() as browser:
        page = browser.new_page()
        width, height, scale = screen
        page.set_device(width, height, scale, mobile=scale > 1, touch=scale > 1)
        page.navigate("about:blank")
        page.wait_for("document.readyState === 'complete'", 10)
        page.evaluate(TRIVIAL)
        time.sleep(1.0)
        f0, t0 = page.evaluate("[window.__frames, performance.now()]")
        time.sleep(seconds)
        f1, t1 = page.evaluate("[window.__frames, performance.now()]")
        browser.close_page(page)
    return (f1 - f0) / ((t1 - t0) / 1000.0)


def one_run(serve, root, play_seconds, screen, query=""):
    server = serve.make_server(root)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    serve.Handler.sent.clear()
    figures = {}
    with cdp.Browser() as browser:
        page = browser.new_page()
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        width, height, scale = screen
        page.set_device(width, height, scale, mobile=scale > 1, touch=scale > 1)
        figures["load average at the start"] = os.getloadavg()[0]
        page.navigate(base + "?report&autoplay&seed=4" + query)
        page.wait_for("window.kolva && window.kolva.started", 30, "the game to start")
        figures["first frame (s)"] = page.wait_for("window.kolva.firstFrameMs", 10) / 1000.0
        deadline = time.monotonic() + 30
        while True:
            r = json.loads(page.evaluate("window.kolva.report()"))
            if r["state"] == "TitleScreen":
                break
            assert time.monotonic() < deadline, "no title"
            time.sleep(0.02)
        title = page.evaluate("performance.now()") / 1000.0
        splash = (log_time(page, "Entered state TitleScreen") or 0) - (log_time(page, "Entered state SplashScreen") or 0)
        figures["title (s)"] = title
        figures["title less the splash (s)"] = title - splash
        # The offline copy: the worker installs from what the page loaded.
        page.evaluate("navigator.serviceWorker && navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        time.sleep(1.0)
        with serve.Handler.sent_lock:
            sent = dict(serve.Handler.sent)
        figures["transfer (MB)"] = sum(sent.values()) / 1e6
        figures["wasm (MB gzip)"] = sent.get("/kolva.wasm", 0) / 1e6
        figures["data (MB gzip)"] = sent.get("/kolva.data", 0) / 1e6
        # In play: the bot runs level 1.
        deadline = time.monotonic() + 40
        while json.loads(page.evaluate("window.kolva.report()"))["subState"] != "GameLoop":
            assert time.monotonic() < deadline, "no run"
            time.sleep(0.2)
        time.sleep(2.0)
        page.evaluate("window.__frameMs = []; window.__frames = 0; window.__t0 = performance.now()")
        time.sleep(play_seconds)
        frames, ms, t0 = page.evaluate("[window.__frames, window.__frameMs, window.__t0]")
        elapsed = (page.evaluate("performance.now()") - t0) / 1000.0
        ms.sort()
        canvas = page.evaluate("[canvas.width, canvas.height, kolva.pixelRatio(), kolva.glRenderer]")
        figures["frames a second in play"] = frames / elapsed
        figures["main thread per frame, median (ms)"] = ms[len(ms) // 2]
        figures["main thread per frame, p99 (ms)"] = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
        figures["load average at the end"] = os.getloadavg()[0]
        errors = list(page.errors)
        browser.close_page(page)
    server.shutdown()
    return figures, sent, errors, canvas


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--play-seconds", type=float, default=10.0)
    parser.add_argument("--screen", default="915x412@2.625",
                        help="CSS pixels and pixel ratio (the default: a phone with a notch)")
    parser.add_argument("--query", default="", help="more URL parameters for the game, e.g. '&pixel-ratio=2.625'")
    args = parser.parse_args()
    serve = load_server()
    runs = []
    size, scale = args.screen.split("@") if "@" in args.screen else (args.screen, "1")
    width, height = (int(v) for v in size.split("x"))
    screen = (width, height, float(scale))
    canvas = None
    for i in range(args.runs):
        figures, sent, errors, canvas = one_run(serve, args.root, args.play_seconds, screen, args.query)
        figures["a trivial page's frames a second"] = trivial_frame_rate(screen, 5.0)
        runs.append(figures)
        print(f"run {i + 1}: " + ", ".join(f"{k} {v:.3g}" for k, v in figures.items()), flush=True)
        if errors:
            print(f"  console errors: {errors[:3]}")
    print(f"the canvas: {canvas[0]}x{canvas[1]} pixels (pixel ratio {canvas[2]:.3g}), WebGL by {canvas[3]}")
    print("files sent on the first visit (bytes, gzip where taken):")
    for path, size in sorted(sent.items(), key=lambda kv: -kv[1]):
        print(f"  {size:>9}  {path}")
    print(f"median of {args.runs} runs (screen {args.screen}, this machine's headless Chromium, "
          f"software WebGL):")
    for key in runs[0]:
        print(f"  {key}: {statistics.median(r[key] for r in runs):.3g}")


if __name__ == "__main__":
    main()
