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


def one_run(serve, root, play_seconds, screen):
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
        page.navigate(base + "?report&autoplay&seed=4")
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
        figures["frames a second in play"] = frames / elapsed
        figures["main thread per frame, median (ms)"] = ms[len(ms) // 2]
        figures["main thread per frame, p99 (ms)"] = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
        errors = list(page.errors)
        browser.close_page(page)
    server.shutdown()
    return figures, sent, errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--play-seconds", type=float, default=10.0)
    parser.add_argument("--screen", default="915x412@2.625",
                        help="CSS pixels and pixel ratio (the default: a phone with a notch)")
    args = parser.parse_args()
    serve = load_server()
    runs = []
    for i in range(args.runs):
        size, scale = args.screen.split("@") if "@" in args.screen else (args.screen, "1")
        width, height = (int(v) for v in size.split("x"))
        figures, sent, errors = one_run(serve, args.root, args.play_seconds, (width, height, float(scale)))
        runs.append(figures)
        print(f"run {i + 1}: " + ", ".join(f"{k} {v:.3g}" for k, v in figures.items()), flush=True)
        if errors:
            print(f"  console errors: {errors[:3]}")
    print("files sent on the first visit (bytes, gzip where taken):")
    for path, size in sorted(sent.items(), key=lambda kv: -kv[1]):
        print(f"  {size:>9}  {path}")
    print(f"median of {args.runs} runs (screen {args.screen}, this machine's headless Chromium, "
          f"software WebGL; load average {os.getloadavg()[0]:.1f}):")
    for key in runs[0]:
        print(f"  {key}: {statistics.median(r[key] for r in runs):.3g}")


if __name__ == "__main__":
    main()
