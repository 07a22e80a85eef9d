// The page around the web game: turns the URL's parameters into the game's
// command line, keeps the saves in IndexedDB, fits the canvas to the window
// at the device's pixel ratio, tells the game its safe area, asks a portrait
// phone to turn, offers fullscreen, and exposes window.kolva for
// play-testing (report(), the run report as JSON text).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const SAVES = '/saves';
  const REPORT_FILE = '/kolva-report.json';
  const INPUT_FILE = '/kolva-input.txt';
  const canvas = document.getElementById('canvas');
  const reportBox = document.getElementById('kolva-report');
  const loading = document.getElementById('kolva-loading');
  const progress = document.getElementById('kolva-progress');
  const rotate = document.getElementById('kolva-rotate');
  const fullscreen = document.getElementById('kolva-fullscreen');
  const errorBox = document.getElementById('kolva-error');

  // The pixel ratio the canvas is drawn at: the device's, except where
  // WebGL draws on the CPU (a machine without a GPU: SwiftShader, llvmpipe).
  // There every pixel of every layer is painted by the processor, and the
  // browser reads the canvas back for its own software compositing on the
  // page's main thread: a page that only clears its canvas spends 4 ms of
  // every frame on it at 1.5 million pixels, 11.5 ms at a phone's 2.6
  // million, leaving the game too little of a 60 Hz frame. So the canvas
  // keeps to SOFTWARE_PIXELS and the browser scales it up to the screen. ?pixel-ratio=N sets the ratio
  // outright. SDL reads the ratio from window.devicePixelRatio (when the
  // window opens and at each resize), so the page answers it there.
  const SOFTWARE_PIXELS = 1.5e6;
  const glRenderer = (() => {
    try {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      const lose = gl && gl.getExtension('WEBGL_lose_context');
      if (lose) {
        lose.loseContext();
      }
      return name;
    } catch (e) {
      return '';
    }
  })();
  const softwareGl = /swiftshader|llvmpipe|softpipe|software|basic render/i.test(glRenderer);
  const askedRatio = Number(params.get('pixel-ratio')) || 0;
  const deviceRatio = (() => {
    for (let o = window; o; o = Object.getPrototypeOf(o)) {
      const d = Object.getOwnPropertyDescriptor(o, 'devicePixelRatio');
      if (d && d.get) {
        return () => d.get.call(window) || 1;
      }
    }
    return () => 1;
  })();
  function pixelRatio() {
    const device = deviceRatio();
    if (askedRatio > 0) {
      return askedRatio;
    }
    if (!softwareGl) {
      return device;
    }
    const cssPixels = Math.max(1, innerWidth * innerHeight);
    return Math.min(device, Math.sqrt(SOFTWARE_PIXELS / cssPixels));
  }
  if (askedRatio > 0 || softwareGl) {
    try {
      Object.defineProperty(window, 'devicePixelRatio', { get: pixelRatio, configurable: true });
    } catch (e) {
      console.warn('Kolva: the canvas is drawn at the device\'s pixel ratio: ' + e);
    }
  }

  const kolva = {
    /** WebGL's renderer as the browser names it, and whether it draws on the CPU. */
    glRenderer,
    softwareGl,
    /** The pixel ratio the canvas is drawn at now (see pixelRatio()). */
    pixelRatio,
    started: false,
    finished: false,
    exitCode: null,
    firstFrameMs: null,
    /** The run report (the fields of --report) of the game as it is now, as JSON text. */
    report() {
      if (!kolva.started) {
        return '';
      }
      return Module.UTF8ToString(Module._kolva_report());
    },
    /** Resolves once the saves folder has been written to IndexedDB. */
    syncSaves() {
      return syncSaves();
    },
  };
  window.kolva = kolva;

  // The play-testing options of the command line, as URL parameters:
  // ?seed=4&autoplay&frames=3000&report, ?input=<url of a script>, ?developer.
  function commandLine() {
    const args = ['--data', '/data', '--prefs-dir', SAVES];
    const valued = ['seed', 'frames', 'autoplay-delay', 'world', 'loop', 'log-level', 'device-language', 'show-panel'];
    for (const name of valued) {
      if (params.has(name)) {
        args.push('--' + name, params.get(name));
      }
    }
    for (const name of ['autoplay', 'developer']) {
      if (params.has(name)) {
        args.push('--' + name);
      }
    }
    if (params.has('input')) {
      args.push('--input', INPUT_FILE);
    }
    if (params.has('report')) {
      args.push('--report', REPORT_FILE);
    }
    args.push('--windowed', Math.max(1, innerWidth) + 'x' + Math.max(1, innerHeight));
    return args;
  }

  // Saves: IndexedDB under the settings folder, read before the game starts.
  // The game writes each file whole (a temporary file renamed over the old
  // one), so a sync after it copies whole files; IndexedDB takes a sync in
  // one transaction, so a tab closed mid-save keeps the old or the new store.
  let syncing = null;
  let syncAgain = false;
  let syncTimer = 0;
  function syncSaves() {
    if (!kolva.savesMounted) {
      return Promise.resolve();
    }
    if (syncing) {
      syncAgain = true;
      return syncing;
    }
    syncing = new Promise((resolve) => {
      Module.FS.syncfs(false, (err) => {
        if (err) {
          console.warn('Kolva: the saves could not be written to IndexedDB: ' + err);
        }
        resolve();
      });
    }).then(() => {
      syncing = null;
      if (syncAgain) {
        syncAgain = false;
        return syncSaves();
      }
      return undefined;
    });
    return syncing;
  }
  function savesChanged(path) {
    if (typeof path === 'string' && path.startsWith(SAVES + '/')) {
      clearTimeout(syncTimer);
      syncTimer = setTimeout(syncSaves, 50);
    }
  }
  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(SAVES);
    try {
      FS.mount(FS.filesystems.IDBFS, {}, SAVES);
    } catch (e) {
      console.warn('Kolva: no IndexedDB, the saves last as long as the page: ' + e);
      return;
    }
    // Every finished save ends in a rename (or a close of a file written
    // in place): either one starts a sync.
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      savesChanged(to);
      return result;
    };
    const close = FS.close;
    FS.close = function (stream) {
      const path = stream && stream.path;
      const result = close.apply(this, arguments);
      if (stream && (stream.flags & 3) !== 0) {
        savesChanged(path);
      }
      return result;
    };
    Module.addRunDependency('kolva-saves');
    FS.syncfs(true, (err) => {
      if (err) {
        console.warn('Kolva: the saves could not be read from IndexedDB: ' + err);
      }
      kolva.savesMounted = true;
      Module.removeRunDependency('kolva-saves');
    });
  }
  function fetchInput() {
    if (!params.has('input')) {
      return;
    }
    Module.addRunDependency('kolva-input');
    fetch(params.get('input'))
      .then((r) => (r.ok ? r.text() : Promise.reject(new Error('HTTP ' + r.status))))
      .then((text) => Module.FS.writeFile(INPUT_FILE, text))
      .catch((e) => console.error('Kolva: cannot fetch the input script ' + params.get('input') + ': ' + e))
      .finally(() => Module.removeRunDependency('kolva-input'));
  }

  // The safe area (CSS env(safe-area-inset-*)) in canvas pixels.
  const probe = document.getElementById('kolva-safe-area');
  function updateSafeArea() {
    if (!kolva.started) {
      return;
    }
    const style = getComputedStyle(probe);
    const scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : devicePixelRatio || 1;
    const px = (v) => (parseFloat(v) || 0) * scale;
    Module._kolva_set_safe_area(px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight),
                                px(style.paddingBottom));
  }

  // A phone held upright is asked to turn: the runner needs the width (a
  // letterboxed strip across a portrait screen is too small to play). The
  // game is paused meanwhile, as when the page is hidden.
  const portraitPhone = matchMedia('(orientation: portrait) and (pointer: coarse)');
  let rotatePaused = false;
  function updateOrientation() {
    const ask = portraitPhone.matches;
    rotate.hidden = !ask;
    if (kolva.started && ask !== rotatePaused) {
      rotatePaused = ask;
      Module._kolva_set_focus(ask ? 0 : 1, 0);
    }
  }

  function updateFullscreenButton() {
    const enabled = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    const active = document.fullscreenElement || document.webkitFullscreenElement;
    fullscreen.hidden = !enabled || !!active;
  }
  fullscreen.addEventListener('click', (event) => {
    event.stopPropagation();
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) {
      return;
    }
    Promise.resolve(request.call(root, { navigationUI: 'hide' }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
    canvas.focus();
  });
  for (const kind of ['pointerdown', 'touchstart', 'mousedown']) {
    fullscreen.addEventListener(kind, (e) => e.stopPropagation());
  }
  document.addEventListener('fullscreenchange', updateFullscreenButton);
  document.addEventListener('webkitfullscreenchange', updateFullscreenButton);

  function onResize() {
    updateOrientation();
    // The canvas's size follows in the game's own resize handling (SDL);
    // the safe area after it.
    requestAnimationFrame(updateSafeArea);
  }
  addEventListener('resize', onResize);
  addEventListener('orientationchange', onResize);
  portraitPhone.addEventListener && portraitPhone.addEventListener('change', onResize);
  // A hidden page pauses the game as focus lost does on the desktop, and
  // its sound stops; both come back when it shows.
  document.addEventListener('visibilitychange', () => {
    const hidden = document.visibilityState === 'hidden';
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (kolva.started && !kolva.finished) {
      Module._kolva_set_focus(hidden ? 0 : 1, hidden ? 1 : 0);
    }
    if (audio) {
      (hidden ? audio.suspend() : audio.resume()).catch(() => {});
    }
    if (hidden) {
      syncSaves();
    }
  });
  addEventListener('pagehide', () => syncSaves());

  // The sound starts at the first gesture that lets a page play sound.
  // SDL's own listener resumes the sound once, at the first touchstart,
  // keydown or mousedown; but a touchstart does not let a page play sound
  // (the touch's end does), so on a phone SDL's one try fails. The page
  // tries again at every gesture until the sound runs; the gesture still
  // reaches the game (the listeners only listen).
  const GESTURES = ['pointerup', 'touchend', 'keydown', 'mousedown', 'click'];
  function startSound() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio || document.visibilityState === 'hidden') {
      return;
    }
    if (audio.state === 'running') {
      for (const kind of GESTURES) {
        removeEventListener(kind, startSound, true);
      }
      return;
    }
    audio.resume().catch(() => {});
  }
  for (const kind of GESTURES) {
    addEventListener(kind, startSound, { capture: true, passive: true });
  }

  function showError(text) {
    errorBox.textContent = text;
    errorBox.hidden = false;
  }
  function writeReport() {
    if (!params.has('report')) {
      return;
    }
    let text = '';
    try {
      text = kolva.finished ? Module.FS.readFile(REPORT_FILE, { encoding: 'utf8' }) : kolva.report();
    } catch (e) {
      text = kolva.report();
    }
    reportBox.textContent = text;
  }
  // The game's log: its error lines are the console's errors.
  function log(text) {
    if (/\[(error|critical)\]/.test(text)) {
      console.error(text);
    } else if (/\[warning\]/.test(text)) {
      console.warn(text);
    } else {
      console.log(text);
    }
  }

  window.Module = {
    canvas,
    arguments: commandLine(),
    preRun: [mountSaves, fetchInput],
    print: log,
    printErr: log,
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.style.width = Math.round((100 * Number(m[1])) / Math.max(1, Number(m[2]))) + '%';
      }
    },
    onAbort(what) {
      showError('Kolva stopped: ' + what);
    },
    kolvaStarted() {
      kolva.started = true;
      loading.classList.add('done');
      updateSafeArea();
      updateOrientation();
      requestAnimationFrame(() => {
        kolva.firstFrameMs = performance.now();
      });
      if (params.has('report')) {
        setInterval(() => kolva.finished || writeReport(), 1000);
      }
      registerWorker();
    },
    kolvaFinished(code) {
      kolva.finished = true;
      kolva.exitCode = code;
      writeReport();
      syncSaves();
    },
  };
  addEventListener('error', (e) => showError('Kolva stopped: ' + (e.message || e)));

  // The offline copy: registered once the game runs, so the worker finds
  // the files the page just loaded in the browser's cache instead of
  // downloading them a second time. Browsers keep workers only for HTTPS
  // and localhost.
  function registerWorker() {
    if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw')) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Kolva: no offline copy: ' + e));
    }
  }

  updateOrientation();
  updateFullscreenButton();
  const script = document.createElement('script');
  script.src = 'kolva.js';
  script.async = true;
  document.body.appendChild(script);
})();
