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
# drawing), counts the frames and the WebGL draw calls.
PROBE = """
(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frameMs = [];
  window.__frames = 0;
  window.__draws = 0;
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    window.__frameMs.push(performance.now() - start);
    window.__frames++;
  });
  for (const name of ['WebGLRenderingContext', 'WebGL2RenderingContext']) {
    const proto = window[name] && window[name].prototype;
    for (const call of proto ? ['drawArrays', 'drawElements'] : []) {
      const original = proto[call];
      proto[call] = function (...args) {
        window.__draws++;
        return original.apply(this, args);
      };
    }
  }
})();
"""

# What Chromium's threads did, from a trace of a few seconds: the page's
# main thread's whole frame (the callbacks, then the commit, which on a
# machine without a GPU waits for the canvas's pixels to be read back for
# the software compositor) and the GPU process's (WebGL's drawing).
TRACE_CATEGORIES = ["toplevel", "gpu", "cc", "blink", "devtools.timeline"]


def thread_times(page, seconds):
    page.send("Tracing.start", {"traceConfig": {"includedCategories": TRACE_CATEGORIES},
                                "transferMode": "ReportEvents"})
    time.sleep(seconds)
    page.send("Tracing.end")
    deadline = time.monotonic() + 60
    while not any(e.get("method") == "Tracing.tracingComplete" for e in page.events):
        assert time.monotonic() < deadline, "the trace did not end"
        time.sleep(0.1)
    events = [e for m in page.events if m.get("method") == "Tracing.dataCollected" for e in m["params"]["value"]]
    page.events.clear()
    names = {(e["pid"], e["tid"]): e["args"]["name"] for e in events
             if e.get("ph") == "M" and e.get("name") == "thread_name"}
    busy, readback, callbacks = {}, {}, {}
    stamps = [e["ts"] for e in events if e.get("ph") == "X"]
    span = (max(stamps) - min(stamps)) / 1e6 if stamps else seconds
    for e in events:
        if e.get("ph") != "X" or "dur" not in e:
            continue
        thread = (e["pid"], e["tid"])
        if e.get("cat") == "toplevel":
            busy[thread] = busy.get(thread, 0) + e["dur"]
        elif e["name"] == "GLES2::ReadPixels":
            readback[thread] = readback.get(thread, 0) + e["dur"]
        elif e["name"] == "FrameRequestCallbackCollection::ExecuteFrameCallbacks":
            callbacks[thread] = callbacks.get(thread, 0) + 1
    main = max((t for t in busy if names.get(t) == "CrRendererMain"), key=lambda t: busy[t], default=None)
    gpu = [t for t in busy if names.get(t) == "CrGpuMain"]
    frames = max(1, callbacks.get(main, 0))
    return {
        "main thread's whole frame (ms)": busy.get(main, 0) / 1e3 / frames,
        "main thread waiting for the canvas's readback (ms)": readback.get(main, 0) / 1e3 / frames,
        "GPU process per frame (ms)": sum(busy[t] for t in gpu) / 1e3 / frames,
        "frames a second in the trace": frames / span,
    }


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


# A trivial page on the same screen: a canvas of the game's size (in
# pixels), cleared by WebGL every animation frame. Its frame rate and
# threads' times are the machine's and the browser's, without the game.
TRIVIAL = """
(() => {
  const c = document.createElement('canvas');
  c.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh';
  c.width = WIDTH;
  c.height = HEIGHT;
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


def trivial_frame_rate(screen, canvas, seconds, gpu_compositing):
    with cdp.Browser(gpu_compositing=gpu_compositing) as browser:
        page = browser.new_page()
        width, height, scale = screen
        page.set_device(width, height, scale, mobile=scale > 1, touch=scale > 1)
        page.navigate("about:blank")
        page.wait_for("document.readyState === 'complete'", 10)
        page.evaluate(TRIVIAL.replace("WIDTH", str(canvas[0])).replace("HEIGHT", str(canvas[1])))
        time.sleep(1.0)
        f0, t0 = page.evaluate("[window.__frames, performance.now()]")
        time.sleep(seconds)
        f1, t1 = page.evaluate("[window.__frames, performance.now()]")
        threads = thread_times(page, 3.0)
        browser.close_page(page)
    return (f1 - f0) / ((t1 - t0) / 1000.0), threads


def one_run(serve, root, play_seconds, screen, query, gpu_compositing):
    server = serve.make_server(root)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    serve.Handler.sent.clear()
    figures = {}
    with cdp.Browser(gpu_compositing=gpu_compositing) as browser:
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
        page.evaluate("window.__frameMs = []; window.__frames = 0; window.__draws = 0; "
                      "window.__t0 = performance.now()")
        time.sleep(play_seconds)
        frames, ms, t0, draws = page.evaluate("[window.__frames, window.__frameMs, window.__t0, window.__draws]")
        elapsed = (page.evaluate("performance.now()") - t0) / 1000.0
        threads = thread_times(page, 3.0)
        ms.sort()
        canvas = page.evaluate("[canvas.width, canvas.height, kolva.pixelRatio(), kolva.glRenderer]")
        figures["frames a second in play"] = frames / elapsed
        figures["main thread per frame, median (ms)"] = ms[len(ms) // 2]
        figures["main thread per frame, p99 (ms)"] = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
        figures["WebGL draw calls per frame"] = draws / max(1, frames)
        figures.update(threads)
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
    parser.add_argument("--gpu-compositing", action="store_true",
                        help="the browser composites with its GPU process's GL (SwiftShader here), not on the CPU")
    parser.add_argument("--query", default="", help="more URL parameters for the game, e.g. '&pixel-ratio=2.625'")
    args = parser.parse_args()
    serve = load_server()
    runs = []
    size, scale = args.screen.split("@") if "@" in args.screen else (args.screen, "1")
    width, height = (int(v) for v in size.split("x"))
    screen = (width, height, float(scale))
    canvas = None
    for i in range(args.runs):
        figures, sent, errors, canvas = one_run(serve, args.root, args.play_seconds, screen, args.query,
                                                  args.gpu_compositing)
        trivial, trivial_threads = trivial_frame_rate(screen, canvas, 5.0, args.gpu_compositing)
        figures["a trivial page's frames a second"] = trivial
        figures.update({"a trivial page's " + k: v for k, v in trivial_threads.items()
                        if not k.startswith("frames")})
        runs.append(figures)
        print(f"run {i + 1}: " + ", ".join(f"{k} {v:.3g}" for k, v in figures.items()), flush=True)
        if errors:
            print(f"  console errors: {errors[:3]}")
    print(f"the canvas: {canvas[0]}x{canvas[1]} pixels (pixel ratio {canvas[2]:.3g}), WebGL by {canvas[3]}")
    print("files sent on the first visit (bytes, gzip where taken):")
    for path, size in sorted(sent.items(), key=lambda kv: -kv[1]):
        print(f"  {size:>9}  {path}")
    print(f"median of {args.runs} runs (screen {args.screen}, this machine's headless Chromium, "
          f"software WebGL, {'composited by the GPU process' if args.gpu_compositing else 'software compositing'}):")
    for key in runs[0]:
        print(f"  {key}: {statistics.median(r[key] for r in runs):.3g}")


if __name__ == "__main__":
    main()
