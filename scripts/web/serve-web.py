#!/usr/bin/env python3
"""Serves the web game (build-web/) over HTTP, compressed with gzip where the
browser takes it, with the types a browser wants (application/wasm).

  serve-web.py --root build-web [--host 127.0.0.1] [--port 8080]

Port 0 picks a free port; the address is printed either way. --host 0.0.0.0
lets a phone on the same network reach it (the game itself needs nothing
else: the page works over plain HTTP, except its offline copy, which
browsers keep only for localhost and HTTPS).
"""
import argparse
import functools
import gzip
import http.server
import os
import socketserver
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".css": "text/css",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSIBLE = {".wasm", ".js", ".data", ".html", ".css", ".svg", ".webmanifest", ".json", ".txt"}


class GzipCache:
    """Each file's gzip text, made once per version of the file."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = {}

    def get(self, path):
        stat = os.stat(path)
        key = (stat.st_mtime_ns, stat.st_size)
        with self._lock:
            entry = self._entries.get(path)
            if entry and entry[0] == key:
                return entry[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with self._lock:
            self._entries[path] = (key, body)
        return body


class Handler(http.server.SimpleHTTPRequestHandler):
    gzip_cache = GzipCache()
    # Bytes of response bodies sent, by path (the measurement reads them).
    sent_lock = threading.Lock()
    sent = {}

    def count(self, size):
        with self.sent_lock:
            path = self.path.split("?", 1)[0]
            self.sent[path] = self.sent.get(path, 0) + size

    def copyfile(self, source, outputfile):
        data = source.read()
        self.count(len(data))
        outputfile.write(data)

    def log_message(self, fmt, *args):  # quiet unless asked
        if self.server.verbose:
            super().log_message(fmt, *args)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def end_headers(self):
        # The page and its service worker are checked at every load, so a new
        # build reaches players; the worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and os.path.isfile(os.path.join(path, "index.html")) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or ext not in COMPRESSIBLE or not os.path.isfile(path):
            return super().do_GET()
        try:
            body = self.gzip_cache.get(path)
        except OSError:
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.count(len(body))
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    verbose = False


def make_server(root, host="127.0.0.1", port=0, verbose=False):
    """A server of `root` on host:port (0: a free one); .server_address says which."""
    handler = functools.partial(Handler, directory=os.path.abspath(root))
    server = Server((host, port), handler)
    server.verbose = verbose
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"serve-web: no web game in {args.root}/ (make web builds it)")
    server = make_server(args.root, args.host, args.port, args.verbose)
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host in ("0.0.0.0", "") else host
    print(f"Serving {args.root}/ at http://{shown}:{port}/ (Ctrl+C stops)", flush=True)
    if host in ("0.0.0.0", ""):
        print("From a phone on the same network: http://<this computer's address>:%d/" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
