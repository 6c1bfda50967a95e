// The program's side of the page, at the head of soridora.js (--pre-js):
// the picture, the queue of keys and the waits that hand control back to the
// browser.  The program calls these through self.soridoraProgram (page.cpp).
// soridora.js runs in a worker, drawing on the canvas the page handed over,
// so that the page's main thread does no more than take keys; where a
// browser cannot hand over a canvas it runs beside the page.  Either way it
// talks to the page (index.html) through a message port:
//   from the page  { key }                       a key number typed
//   to the page    { state, framePending }       'running', 'waiting' for a key
//                  { keysHandled }               keys taken or dropped so far
//                  { framesDrawn, drawnAt }      a picture drawn (drawnAt: ms since the epoch)
//                  { beep: [frequency, seconds, fade, loudness] }
//                  { ended: status }
// The program's main() waits until startProgram has been called.
let programStarted = false, programAwaited = false;
Module.preRun = [() => {
  if (programStarted) return;
  programAwaited = true;
  addRunDependency('page');
}];

// The page fetches and compiles soridora.wasm while this script loads.
let resolveWasm;
const compiledWasm = new Promise(resolve => { resolveWasm = resolve; });
Module.instantiateWasm = (imports, receiveInstance) => {
  compiledWasm.then(module => WebAssembly.instantiate(module, imports)).then(instance => receiveInstance(instance));
  return {};
};

// canvas: where to draw; port: to the page; search: the page's query;
// wasm: soridora.wasm, compiled.
function startProgram(canvas, port, search, wasm) {
  resolveWasm(wasm);
  const context = canvas.getContext('2d');
  const keys = [];            // key numbers typed, not yet taken by the program
  const kMaxKeys = 64;        // the program keeps its own, smaller type-ahead bound
  let keysHandled = 0;
  let wake = null;            // ends the wait in progress
  const picture = new ImageData(640, 400);  // what the program drew
  let changed = null;         // the box of it not yet drawn on the canvas
  const kFrameMs = 1000 / 60;
  let state = 'starting';
  let framesDrawn = 0;

  const tell = message => port.postMessage(message);
  function setState(value) {
    if (value === state) return;
    state = value;
    tell({ state, framePending: changed !== null });
  }

  port.onmessage = ({ data }) => {
    if (keys.length < kMaxKeys) keys.push(data.key);
    else tell({ keysHandled: ++keysHandled });
    if (wake) wake();
  };

  let lastDrawnAt = -Infinity;
  function draw() {
    context.putImageData(picture, 0, 0, changed.left, changed.top, changed.right - changed.left,
                         changed.bottom - changed.top);
    changed = null;
    lastDrawnAt = performance.now();
    tell({ framesDrawn: ++framesDrawn, drawnAt: performance.timeOrigin + lastDrawnAt });
  }

  // A wait of no time is a bare turn of the event loop: the runtime asks for
  // one at most once a frame, so that the browser draws and takes keys.
  const turn = new MessageChannel();

  self.soridoraProgram = {
    takeKey() {
      if (!keys.length) return 0;
      tell({ keysHandled: ++keysHandled });
      return keys.shift();
    },
    wait(milliseconds) {
      return new Promise(resolve => {
        let timer = null;
        const done = () => {
          wake = null;
          if (timer !== null) clearTimeout(timer);
          turn.port1.onmessage = null;
          setState('running');
          resolve();
        };
        wake = done;
        if (keys.length) return done();
        if (milliseconds < 0) setState('waiting');
        else if (milliseconds === 0) { turn.port1.onmessage = done; turn.port2.postMessage(0); }
        else timer = setTimeout(done, milliseconds);
      });
    },
    present(rgba, left, top, width, height) {
      for (let y = 0; y < height; ++y)
        picture.data.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), ((top + y) * 640 + left) * 4);
      if (!changed) {
        changed = { left, top, right: left + width, bottom: top + height };
        // The first picture after a frame or more without one (a key's answer)
        // is drawn at once; the rest at most once a frame.
        if (performance.now() - lastDrawnAt >= kFrameMs) draw();
        else requestAnimationFrame(draw);
      } else {
        changed.left = Math.min(changed.left, left);
        changed.top = Math.min(changed.top, top);
        changed.right = Math.max(changed.right, left + width);
        changed.bottom = Math.max(changed.bottom, top + height);
      }
    },
    beep(frequency, seconds, fade, loudness) { tell({ beep: [frequency, seconds, fade, loudness] }); },
    // ?pass-us=N as on the command line; 10 otherwise.
    passUs() {
      const asked = new URLSearchParams(search).get('pass-us');
      const value = asked === null ? NaN : Number(asked);
      return Number.isInteger(value) && value >= 0 && value <= 1e6 ? value : 10;
    },
    ended(status) { tell({ ended: status }); },
  };
  programStarted = true;
  if (programAwaited) removeRunDependency('page');
}

// In a worker the page's first message hands over the canvas.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope)
  self.onmessage = ({ data }) => startProgram(data.canvas, self, data.search, data.wasm);
