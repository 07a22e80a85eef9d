#!/usr/bin/env bash
# Measures the web game (build-web/, made by make web) in headless Chromium:
# what a phone downloads on its first visit (gzip, as make serve-web sends
# it, the service worker's copy included), the first frame and the title
# after navigation, animation frames a second in play and the main thread's
# time per frame (median and p99). RUNS=3 runs, medians printed.
#   bash scripts/measure-web.sh [build-web] [SCREEN]
# SCREEN is CSS pixels and pixel ratio, 915x412@2.625 (a phone) by default;
# QUERY adds URL parameters ('&pixel-ratio=2.625': the device's full ratio
# even on software WebGL). Each run also times a trivial WebGL page on the
# same screen and says the load average, to tell the machine from the game.
# GPU_COMPOSITING=1 has the browser composite with its GPU process's GL
# (SwiftShader here) as on a machine with a GPU, instead of on the CPU,
# which reads the canvas back every frame on the page's main thread.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 scripts/web/measure-web.py --root "${1:-build-web}" --runs "${RUNS:-3}" --screen "${2:-915x412@2.625}" \
  --query "${QUERY:-}" ${GPU_COMPOSITING:+--gpu-compositing}
