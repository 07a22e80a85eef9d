"""A small client of Chromium's DevTools protocol, for the web game's tests
and measurements: starts a headless Chromium of its own (a fresh profile,
no network of its own), opens pages, evaluates script, waits for
conditions and keeps the console's errors.

Uses python3-websocket (Debian's websocket-client). The browser is
`chromium` on PATH, or $KOLVA_CHROMIUM.
"""
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class CdpError(RuntimeError):
    pass


def find_chromium():
    path = os.environ.get("KOLVA_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise CdpError("no chromium on PATH (scripts/install-deps.sh --web installs it; or set KOLVA_CHROMIUM)")
    return path


class Browser:
    """A headless Chromium for as long as the `with` block lasts."""

    def __init__(self, extra_flags=(), width=1280, height=720, headless=True, gpu_compositing=False):
        """`gpu_compositing`: the browser composites its pages with its GPU
        process's GL (SwiftShader on a machine without a GPU) as on a
        machine with one, rather than on the CPU, which reads every WebGL
        canvas back each frame."""
        self.extra_flags = list(extra_flags)
        self.gpu_compositing = gpu_compositing
        self.headless = headless
        self.width = width
        self.height = height
        self.process = None
        self.profile = None
        self.port = None

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="kolva-chromium-")
        flags = [
            find_chromium(),
            "--disable-quic",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            "--mute-audio",
            "--autoplay-policy=document-user-activation-required",
            "--remote-debugging-port=0",
            "--remote-debugging-address=127.0.0.1",
            f"--user-data-dir={self.profile}",
            f"--window-size={self.width},{self.height}",
        ]
        # Chromium refuses to start as root with its sandbox on; ordinary
        # users keep the sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        if self.gpu_compositing:
            flags += ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
        else:
            flags.append("--disable-gpu")
        if self.headless:
            flags.append("--headless")
        flags += self.extra_flags
        flags.append("about:blank")
        self.process = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise CdpError(f"chromium exited at start (code {self.process.returncode})")
            try:
                with open(port_file) as f:
                    self.port = int(f.readline().strip())
                break
            except (OSError, ValueError):
                time.sleep(0.05)
        if self.port is None:
            raise CdpError("chromium did not open its DevTools port in 30 s")
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def new_page(self, url="about:blank"):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}", method="PUT")
        with urllib.request.urlopen(request, timeout=10) as r:
            target = json.load(r)
        return Page(target["webSocketDebuggerUrl"], target["id"], self)

    def activate(self, page):
        """Brings `page`'s tab to the front (the others become hidden)."""
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/activate/{page.target_id}", timeout=10).read()

    def close_page(self, page):
        page.close()
        try:
            urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{page.target_id}", timeout=10).read()
        except OSError:
            pass


class Page:
    """One tab: commands, and the events the test reads (console errors)."""

    def __init__(self, ws_url, target_id, browser):
        self.target_id = target_id
        self.browser = browser
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.lock = threading.Lock()
        self.replies = {}
        self.events = []
        self.errors = []
        self.console = []
        self.cond = threading.Condition(self.lock)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.recv())
            except Exception:
                with self.cond:
                    self.cond.notify_all()
                return
            with self.cond:
                if "id" in message:
                    self.replies[message["id"]] = message
                else:
                    self._on_event(message)
                self.cond.notify_all()

    def _on_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        self.events.append(message)
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
            if params.get("type") == "error":
                self.errors.append("console.error: " + text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.errors.append("exception: " + text)
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            if entry.get("level") == "error":
                self.errors.append(f"log ({entry.get('source')}): {entry.get('text')} {entry.get('url', '')}")

    def send(self, method, params=None, timeout=60):
        with self.cond:
            self.next_id += 1
            ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        with self.cond:
            while ident not in self.replies:
                left = deadline - time.monotonic()
                if left <= 0 or not self.reader.is_alive():
                    raise CdpError(f"{method}: no answer")
                self.cond.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise CdpError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def evaluate(self, expression, await_promise=False, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise CdpError(f"{expression}: {details.get('exception', {}).get('description') or details.get('text')}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what=None, poll=0.1):
        """Waits until `expression` is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise CdpError(f"timed out after {timeout} s waiting for {what or expression}")
            time.sleep(poll)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def set_device(self, width, height, scale, mobile=False, touch=False):
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": mobile})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5 if touch else 1})

    def tap(self, x, y):
        """A touch at CSS pixel (x, y): pressed and lifted."""
        point = [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def key(self, key, code, keycode):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode})

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
