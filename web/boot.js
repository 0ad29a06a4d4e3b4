// The page around the game: checks for WebGL2, downloads the game with a progress bar, starts it,
// and hands it the player's fingers, mouse and keys. Sections:
//   1. screens (loading, problem)   2. downloads   3. starting the game   4. input   5. sound
//   6. offline (the service worker) 7. replays: saved and dropped
//   8. the hooks browser tests and the figures script read
'use strict';

(() => {
  const canvas = document.getElementById('canvas');

  // ---- 1. Screens ----

  const showProblem = (text) => {
    document.getElementById('loading').hidden = true;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
    window.prowlProblem = text;
  };
  const showProgress = (fraction, text) => {
    document.getElementById('fill').style.width = `${Math.round(Math.min(1, fraction) * 100)}%`;
    if (text) document.getElementById('status').textContent = text;
  };

  // ---- 2. Downloads ----

  // The game's files and their sizes (uncompressed, as the reader counts), from index.html.
  const files = JSON.parse(document.getElementById('game-files').textContent);

  const fetchOk = async (url) => {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return response;
  };

  // A body read to its end as one ArrayBuffer; `onBytes` hears of every chunk, so the bar moves
  // while the big files come in.
  const readAll = async (body, onBytes) => {
    const chunks = [];
    let size = 0;
    for (const reader = body.getReader(); ;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.byteLength;
      onBytes(value.byteLength);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes.buffer;
  };

  const readResponse = async (response, onBytes) => {
    if (response.body) return readAll(response.body, onBytes);
    const whole = await response.arrayBuffer();
    onBytes(whole.byteLength);
    return whole;
  };

  // The two big files at once (index.html has asked for them with the game's script already, and
  // these requests take its answers over). The WebAssembly compiles while it downloads: one branch
  // of its body goes to the compiler, the other is counted for the bar and kept for the offline
  // store. The game's script runs once the package is here (it asks for it as it starts).
  const downloadGame = () => {
    const total = files.wasm.size + files.data.size;
    let received = 0;
    const onBytes = (n) => {
      received += n;
      const mb = (bytes) => (bytes / 1048576).toFixed(1);
      showProgress(0.95 * received / total, `Loading… ${mb(received)} of ${mb(total)} MB`);
    };
    const wasmResponse = fetchOk(files.wasm.name);
    const wasm = wasmResponse.then((response) => {
      if (!response.body || typeof WebAssembly.compileStreaming !== 'function') {
        return readResponse(response, onBytes).then((bytes) => ({ bytes, module: WebAssembly.compile(bytes) }));
      }
      const [toCompiler, toPage] = response.body.tee();
      const module = WebAssembly.compileStreaming(
        new Response(toCompiler, { headers: { 'Content-Type': 'application/wasm' } }));
      module.catch(() => {});  // told by the instantiation, which waits for it
      return readAll(toPage, onBytes).then((bytes) => ({ bytes, module }));
    });
    const data = fetchOk(files.data.name).then((response) => readResponse(response, onBytes));
    // Settled once the compiler has the WebAssembly's stream (or its download has failed).
    const compiling = wasmResponse.then(() => {});
    return { wasm, data, compiling };
  };

  // ---- 3. Starting the game ----

  // The page's query as the game's command line: ?scene=1&mode=2&autopilot is
  // --scene 1 --mode 2 --autopilot. The game checks every option and says what is wrong. The
  // developer log stays out of the player's console unless the query asks for it with ?log.
  const gameArguments = () => {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.search)) {
      if (name === 'log' && value === '') {
        args.push('--log', '-');
        continue;
      }
      args.push(`--${name}`);
      if (value !== '') args.push(value);
    }
    return args;
  };

  const start = ({ wasm, data }, packageBytes) => {
    window.Module = {
      canvas,
      arguments: gameArguments(),
      // The compiled module, instantiated with the game's imports once it is compiled.
      instantiateWasm: (imports, receive) => {
        wasm.then(({ module }) => module)
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((error) => {
            console.error(error);
            showProblem('The game could not be started in this browser. Reloading the page tries again.');
          });
        return {};
      },
      // The files the game reads, packed into prowl.data (app/WebFiles.cpp reads the pack).
      prowlPack: packageBytes,
      // A file the game asks for that is not in the pack: only a dropped replay (section 7).
      prowlFile: droppedReplay,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onAbort: (what) => showProblem(`Prowl stopped: ${what}. Reloading the page starts it again.`),
      // Called by the game (WebHost.cpp).
      prowlFirstFrame: () => {
        window.prowlFirstFrameTime = performance.now();
        canvas.style.visibility = '';
        document.getElementById('loading').hidden = true;
        sendCovered();
        sendSafeArea();
        // The offline store can wait until the game is on screen.
        setTimeout(() => keepForOffline(wasm, data), 0);
      },
      prowlProblem: (text) => {
        showProblem(text);
        keepForOffline(wasm, data);
      },
      prowlDownload: saveDownload,
    };
    const script = document.createElement('script');
    script.src = files.js.name;
    script.onerror = () => showProblem('The game could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
  };

  // The downloads start before anything else: index.html has asked for the files already (its
  // preload links), and these requests take them over as they come in.
  const game = downloadGame();

  // The game's own drawing context, made here with the game's attributes. The page waits while
  // the browser makes it, so it is asked for once the WebAssembly's compile has begun: the compile
  // and the rest of the downloads go on meanwhile. Asking for it is the check that the browser
  // draws WebGL 2 at all, and the game later finds it made, as a canvas has one context: no second
  // context is made for the check, and none is made again. It is made on a canvas of one pixel,
  // and its drawing buffer is grown at once to the size the game gives the canvas (WebHost.cpp:
  // its CSS size times the pixel ratio, at most 2). The buffer is a plain one (no multisampling,
  // no depth): the game draws into a multisampled target of its own, which the page does not wait
  // for, and resolves it into this buffer.
  const kMaxPixelRatio = 2;
  canvas.width = 1;
  canvas.height = 1;
  const fitCanvas = () => {
    const box = canvas.getBoundingClientRect();
    const ratio = Math.min(Math.max(window.devicePixelRatio || 1, 1), kMaxPixelRatio);
    canvas.width = Math.floor(Math.max(1, box.width) * ratio + 0.5);
    canvas.height = Math.floor(Math.max(1, box.height) * ratio + 0.5);
  };
  // Hidden under the loading screen until the game has drawn into it, so the browser does not
  // copy out an empty drawing buffer for the loading screen's frames.
  canvas.style.visibility = 'hidden';
  const makeContext = () => {
    const gameContext = canvas.getContext('webgl2', {
      alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true,
      preserveDrawingBuffer: false, powerPreference: 'high-performance', failIfMajorPerformanceCaveat: false,
    });
    if (!gameContext) {
      showProblem('Prowl draws with WebGL 2, which this browser does not offer or has switched off. ' +
        'A current Chrome, Firefox, Safari or Edge plays it; check that hardware acceleration is on.');
      return false;
    }
    fitCanvas();
    return true;
  };
  // The game reads the player's progress and settings from localStorage as it starts, and the
  // page's first look at its storage waits while the browser opens it: looked at here, while the
  // WebAssembly compiles, the wait is over before the game starts.
  const openStorage = () => {
    try {
      void localStorage.length;
    } catch (error) {
      // Storage refused to the page: the game finds it refused too and plays on in memory.
    }
  };
  const drawing = game.compiling.catch(() => {}).then(() => {
    openStorage();
    return makeContext();
  });

  Promise.all([drawing, game.data]).then(([canDraw, packageBytes]) => canDraw && start(game, packageBytes), () => {});
  Promise.all([game.wasm, game.data]).then(() => showProgress(0.97, 'Starting…'), (error) => {
    console.error(error);
    showProblem('The game could not be downloaded. Check the connection and reload the page; ' +
      'after one visit Prowl plays offline.');
  });

  // ---- 4. Input ----

  // Everything goes to the game only once it runs; earlier touches are the player's, not the game's.
  const running = () => (window.Module && window.Module.calledRun ? window.Module : null);
  const pointerPhase = { down: 0, move: 1, up: 2, cancel: 3 };
  const sendPointer = (phase, e) => {
    const m = running();
    if (!m) return;
    const box = canvas.getBoundingClientRect();
    m._prowl_pointer(phase, e.pointerId, e.clientX - box.left, e.clientY - box.top);
  };
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    sendPointer(pointerPhase.down, e);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (canvas.hasPointerCapture(e.pointerId)) sendPointer(pointerPhase.move, e);
  });
  // A pointer the browser takes away (a system gesture, a call) lets go and clicks nothing.
  const lift = (phase) => (e) => {
    if (!canvas.hasPointerCapture(e.pointerId)) return;
    canvas.releasePointerCapture(e.pointerId);
    sendPointer(phase, e);
  };
  canvas.addEventListener('pointerup', lift(pointerPhase.up));
  canvas.addEventListener('pointercancel', lift(pointerPhase.cancel));
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'contextmenu', 'dblclick'])
    document.addEventListener(type, (e) => e.cancelable && e.preventDefault(), { passive: false });

  // Key names as the game's key shortcuts know them; keys the game does not use stay the browser's.
  // The function keys reach the game and stay the browser's too: F5 reloads, F11 goes full screen.
  const isFunctionKey = (name) => /^F[0-9]+$/.test(name);
  const keyName = (code) => {
    const named = { Space: 'Space', Escape: 'Escape', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace',
      ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down' };
    if (named[code]) return named[code];
    const m = /^(?:Key([A-Z])|Digit([0-9])|(F[1-9]|F1[0-2]))$/.exec(code);
    return m ? m[1] || m[2] || m[3] : null;
  };
  const keysDown = new Set();
  const sendKey = (name, down) => {
    const m = running();
    if (!m) return;
    m.ccall('prowl_key', null, ['string', 'number'], [name, down ? 1 : 0]);
  };
  window.addEventListener('keydown', (e) => {
    const name = keyName(e.code);
    if (!name || e.ctrlKey || e.metaKey || e.altKey) return;
    if (!isFunctionKey(name)) e.preventDefault();
    if (e.repeat || keysDown.has(name)) return;
    keysDown.add(name);
    sendKey(name, true);
  });
  window.addEventListener('keyup', (e) => {
    const name = keyName(e.code);
    if (!name || !keysDown.delete(name)) return;
    if (!isFunctionKey(name)) e.preventDefault();
    sendKey(name, false);
  });
  // A page that loses the focus never hears the keys come up: let go of them now.
  const letGoOfKeys = () => {
    for (const name of keysDown) sendKey(name, false);
    keysDown.clear();
  };
  // A page the player left pauses the level (the game decides when it is in play); nothing
  // resumes by itself when they come back.
  const sendFocus = (has) => {
    const m = running();
    if (m) m.ccall('prowl_focus', null, ['number'], [has ? 1 : 0]);
  };
  const loseFocus = () => {
    letGoOfKeys();
    sendFocus(false);
  };
  window.addEventListener('blur', loseFocus);
  window.addEventListener('pagehide', loseFocus);
  window.addEventListener('focus', () => sendFocus(true));
  document.addEventListener('visibilitychange', () => (document.hidden ? loseFocus() : sendFocus(true)));
  // The "turn your phone sideways" overlay (index.html) hides the game while it shows.
  const upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  const sendCovered = () => {
    const m = running();
    if (m) m.ccall('prowl_covered', null, ['number'], [upright.matches ? 1 : 0]);
  };
  upright.addEventListener('change', sendCovered);
  // Installed to the home screen, the game holds the phone sideways itself (the manifest asks the
  // same); a browser tab may not lock the screen, and the overlay above asks instead.
  const installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  if (installed && screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
  // What a notch or rounded corners hide of the screen (env(safe-area-inset-*), read off an
  // invisible element of index.html padded by them): the game lays its buttons out clear of it.
  const sendSafeArea = () => {
    const m = running();
    if (!m) return;
    const padding = getComputedStyle(document.getElementById('safe-area'));
    const inset = (side) => parseFloat(padding[`padding${side}`]) || 0;
    m.ccall('prowl_safe_area', null, ['number', 'number', 'number', 'number'],
      [inset('Left'), inset('Top'), inset('Right'), inset('Bottom')]);
  };
  window.addEventListener('resize', sendSafeArea);

  // ---- 5. Sound ----

  // Browsers keep sound off until the player touches the page, and Safari stops it for a call
  // ('interrupted'); the next tap or key turns on every audio context the game has made.
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
  }
  const unlockSound = () => {
    for (const context of audioContexts) if (context.state !== 'running' && context.state !== 'closed') context.resume();
  };
  for (const type of ['pointerdown', 'keydown', 'touchend'])
    window.addEventListener(type, unlockSound, { capture: true });

  // ---- 6. Offline ----

  // The big files just downloaded go into the offline store of this build, and so does the
  // build.json asked for here, so the service worker (sw.js) stores only what is still missing and
  // a first visit downloads each file once. Once a page: after the game's first frame, or when the
  // game has a problem to tell.
  let keeping = false;
  async function keepForOffline(wasm, data) {
    if (keeping || !('serviceWorker' in navigator) || !('caches' in window)) return;
    keeping = true;
    try {
      const [{ bytes: wasmBytes }, dataBytes] = await Promise.all([wasm, data]);
      const answer = await fetch('build.json', { cache: 'no-cache' });
      const build = await answer.clone().json();
      // A server with a newer build by now: its service worker stores that build's own files.
      if (build.wasm.name === files.wasm.name) {
        const cache = await caches.open(`prowl-${build.build}`);
        const kinds = { [files.wasm.name]: [wasmBytes, 'application/wasm'], [files.data.name]: [dataBytes, 'application/octet-stream'] };
        for (const [name, [bytes, type]] of Object.entries(kinds))
          await cache.put(name, new Response(bytes, { headers: { 'Content-Type': type } }));
        await cache.put('build.json', answer);
      }
      await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.warn('offline play is off:', error);
    }
  }

  // ---- 7. Replays ----

  // SAVE REPLAY on the pause screen hands the replay's text here (WebReplaySaver.cpp): a download.
  function saveDownload(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const link = Object.assign(document.createElement('a'), { href: url, download: name });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // A replay file dropped on the page plays in it: the page keeps its text for this tab and
  // starts again with ?replay=, and the game reads it as a file beside the pack's.
  const kDroppedReplay = '/replays/dropped.replay';
  const kDroppedItem = 'prowl:dropped-replay';
  const kLargestDrop = 4 << 20;  // far above a level's few kilobytes; what a tab's storage holds
  function droppedReplay(path) {
    if (path !== kDroppedReplay || new URLSearchParams(location.search).get('replay') !== kDroppedReplay) return null;
    return sessionStorage.getItem(kDroppedItem);
  }
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    if (file.size > kLargestDrop) {
      showProblem(`${file.name} is too large to be a Prowl replay. Reload the page to play.`);
      return;
    }
    try {
      sessionStorage.setItem(kDroppedItem, await file.text());
    } catch (error) {
      showProblem(`The page cannot keep ${file.name} to play it (${error.message}). Reload the page to play.`);
      return;
    }
    location.search = `?replay=${kDroppedReplay}`;
  });

  // ---- 8. Hooks ----

  // The state of each of the game's audio contexts ("running", "suspended"...).
  window.prowlSound = () => audioContexts.map((context) => context.state);

  // The running game's state as the headless summary has it: scene, panels, hunger, the lion.
  window.prowlState = () => {
    const m = running();
    return m ? JSON.parse(m.UTF8ToString(m._prowl_state())) : null;
  };
})();
