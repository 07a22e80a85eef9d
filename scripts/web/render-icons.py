#!/usr/bin/env python3
"""Draws the web app's PNG icons from its SVG with headless Chromium:
  render-icons.py web/page/icon.svg build-web   (icon-192.png, icon-512.png)
Skips an icon newer than the SVG."""
import base64
import os
import pathlib
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402


def main():
    svg, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2])
    sizes = [s for s in (192, 512)
             if not (out / f"icon-{s}.png").exists() or (out / f"icon-{s}.png").stat().st_mtime < svg.stat().st_mtime]
    if not sizes:
        return
    with tempfile.TemporaryDirectory() as folder, cdp.Browser() as browser:
        shutil.copy(svg, os.path.join(folder, "icon.svg"))
        html = pathlib.Path(folder, "icon.html")
        html.write_text('<!doctype html><html><body style="margin:0;overflow:hidden">'
                        '<img src="icon.svg" style="display:block;width:100vw;height:100vh"></body></html>')
        page = browser.new_page()
        for size in sizes:
            page.set_device(size, size, 1)
            page.navigate(html.as_uri())
            page.wait_for("document.readyState === 'complete' && document.images[0].complete", 20)
            data = page.send("Page.captureScreenshot", {"format": "png"})["data"]
            (out / f"icon-{size}.png").write_bytes(base64.b64decode(data))
        browser.close_page(page)


if __name__ == "__main__":
    main()
