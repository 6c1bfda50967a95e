// The program's side of the page, at the head of soridora.BUILD.js (--pre-js):
// the picture, the queue of keys and the waits that hand control back to the
// browser.  The program calls these through self.soridoraProgram (page.cpp).
// soridora.js runs in a worker, drawing on the canvas the page handed over,
// so that the page's main thread does no more than take keys; where a
// browser cannot hand over a canvas it runs beside the page.  Either way it
// talks to the page (index.html) through a message port:
//   from the page  { key }                       a key typed, by its name ('Up', 'Enter', 'F3', 'a')
//                  { press }                     a key's name pressed on a button: only at a key wait
//                  { tap: [x, y] }               a tap at a pixel of the picture
//                  { size: [width, height] }     the screen's size in device pixels
//                  { pace }                      a pace chosen on the page: a factor (2: twice as
//                                                fast; 0: each stage at once)
//                  { picture: id }               asks for the picture as a PNG
//                  { report: id }                asks what has been drawn
//   to the page    { loaded }                    the worker has its script (before anything else)
//                  { pictureSize: [width, height] }  the picture's own size, as the program opens it
//                  { state, framePending }       'running', 'waiting' for a key
//                  { keysHandled }               keys taken or dropped so far
//                  { framePending: false }       the picture waited on is drawn
//                  { report: id, framesDrawn, drawTimes, framePending }
//                                                what has been drawn (drawTimes: ms since the epoch)
//                  { beep: [frequency, seconds, fade, loudness] }
//                  { icon: [rgba, width, height] }
//                  { paused }                    the program's clock held or going
//                  { spoken }                    the item newly highlighted, or the prompt, at a key wait
//                  { paceInForce }               the pace the program started at, as a factor
//                  { picture: id, blob }         the picture asked for
//                  { notice }                    a line to show for a while
//                  { ended: status }
//                  { failed: reason }            the program's code would not start
// The program's main() waits until startProgram has been called.
let programStarted = false, programAwaited = false;
Module.preRun = [() => {
  if (programStarted) return;
  programAwaited = true;
  addRunDependency('page');
}];

// The page fetches and compiles soridora.wasm while this script loads.  Code
// of another build than this script's does not link, which the page says.
let resolveWasm, tellFailure;
const compiledWasm = new Promise(resolve => { resolveWasm = resolve; });
Module.instantiateWasm = (imports, receiveInstance) => {
  compiledWasm.then(module => WebAssembly.instantiate(module, imports)).then(instance => receiveInstance(instance),
                                                                            error => tellFailure(error));
  return {};
};

// A canvas off the screen, in a worker or beside the page.
function offscreen(width, height) {
  if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
  return Object.assign(document.createElement('canvas'), { width, height });
}

function pngOf(canvas) {
  if (canvas.convertToBlob) return canvas.convertToBlob({ type: 'image/png' });
  return new Promise(resolve => canvas.toBlob(resolve, 'image/png'));
}

// canvas: where to draw; port: to the page; search: the page's query;
// languages: the browser's, most wanted first ("ja-JP,en-US"); lessMotion:
// whether the pupil's system asks for less motion; wasm: soridora.wasm,
// compiled.
function startProgram(canvas, port, search, languages, lessMotion, wasm) {
  resolveWasm(wasm);
  const context = canvas.getContext('2d');
  const keys = [];            // keys and taps typed, not yet taken by the program
  const kMaxKeys = 64;        // the program keeps its own, smaller type-ahead bound
  let keysHandled = 0;
  let wake = null;            // ends the wait in progress
  const kFrameMs = 1000 / 60;
  let state = 'starting';
  let framesDrawn = 0;

  // The program's picture, at the size the program opens it with, held by
  // pictureCanvas as the program presents it.  The canvas on the screen
  // holds it at the largest whole factor that the screen's device pixels
  // hold, drawn with nearest neighbour and only where it changed; the
  // browser scales the canvas the rest of the way smoothly, so the picture
  // stays sharp and a frame costs only its changed box, whatever the size of
  // the screen.
  let pictureCanvas = null, pictureContext = null;
  let screenSize = null;      // the screen's size in device pixels, as the page tells it
  let whole = 1;              // the canvas's factor
  let changed = null;         // the box of the picture not yet drawn on the screen

  const tell = message => port.postMessage(message);
  tellFailure = error => tell({ failed: String(error) });
  function setState(value) {
    if (value === state) return;
    state = value;
    tell({ state, framePending: changed !== null });
  }

  function resize() {
    if (!pictureCanvas || !screenSize) return;
    const width = pictureCanvas.width, height = pictureCanvas.height;
    const factor = Math.max(1, Math.min(Math.floor(screenSize[0] / width), Math.floor(screenSize[1] / height)));
    if (factor === whole && canvas.width === width * factor) return;
    whole = factor;
    canvas.width = width * whole;
    canvas.height = height * whole;
    context.imageSmoothingEnabled = false;
    if (framesDrawn) context.drawImage(pictureCanvas, 0, 0, canvas.width, canvas.height);
  }

  let chosenPace = null;      // a pace chosen and not yet taken
  let recordAsked = false;    // the record button pressed, not yet taken
  port.onmessage = ({ data }) => {
    if ('size' in data) {
      screenSize = data.size;
      return resize();
    }
    if ('pace' in data) return void (chosenPace = data.pace);
    if ('record' in data) {
      recordAsked = true;
      return void (wake && wake());
    }
    if ('picture' in data) return void pngOf(pictureCanvas).then(blob => tell({ picture: data.picture, blob }));
    if ('report' in data) return tell({ report: data.report, framesDrawn, drawTimes, framePending: changed !== null });
    if (!('key' in data) && !('press' in data) && !('tap' in data)) return;
    if (keys.length < kMaxKeys) keys.push(data);
    else tell({ keysHandled: ++keysHandled });
    if (wake) wake();
  };

  // What has been drawn, for tests and benchmarks that ask ({ report }):
  // the page's main thread is told nothing per frame.
  let lastDrawnAt = -Infinity;
  const drawTimes = [];       // when the latest pictures were drawn, in ms since the epoch
  const kDrawTimesKept = 4096;
  // (No destructuring here: the web build's minifier of this script does not know it.)
  function draw() {
    const box = changed, width = box.right - box.left, height = box.bottom - box.top;
    context.drawImage(pictureCanvas, box.left, box.top, width, height,
                      box.left * whole, box.top * whole, width * whole, height * whole);
    changed = null;
    lastDrawnAt = performance.now();
    ++framesDrawn;
    if (drawTimes.push(performance.timeOrigin + lastDrawnAt) > kDrawTimesKept) drawTimes.shift();
    // A picture completed at a key wait is said once, for whoever waits for it.
    if (state === 'waiting') tell({ framePending: false });
  }

  // A wait of no time is a bare turn of the event loop: the runtime asks for
  // one at most once a frame, so that the browser draws and takes keys.
  const turn = new MessageChannel();

  self.soridoraProgram = {
    openPicture(width, height) {
      pictureCanvas = offscreen(width, height);
      pictureContext = pictureCanvas.getContext('2d');
      tell({ pictureSize: [width, height] });
      resize();
    },
    takeInput() {
      if (!keys.length) return null;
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
    // rgba: the changed box's pixels, in the program's memory, put as they are.
    present(rgba, left, top, width, height) {
      const box = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height);
      pictureContext.putImageData(box, left, top);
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
    setIcon(rgba, width, height) { tell({ icon: [rgba.slice(), width, height] }); },
    showPaused(paused) { tell({ paused: !!paused }); },
    say(text) { tell({ spoken: text }); },
    // The pace factor chosen on the page since it was last asked, or -1.
    takePace() {
      const pace = chosenPace ?? -1;
      chosenPace = null;
      return pace;
    },
    showPace(factor) { tell({ paceInForce: factor }); },
    // Whether the record button has been pressed since it was last asked.
    takeRecord() {
      const asked = recordAsked;
      recordAsked = false;
      return asked;
    },
    showRecording(recording) { tell({ recording: !!recording }); },
    // A finished recording, an animated GIF.
    saveRecording(bytes) { tell({ recorded: new Blob([bytes], { type: 'image/gif' }) }); },
    // The query of the page's address: the program reads its settings from it.
    address: search,
    // The browser's languages: the program chooses its messages' from them.
    languages,
    // Whether the pupil's system asks for less motion (1) or not (0).
    lessMotion: lessMotion ? 1 : 0,
    notice(text) { tell({ notice: text }); },
    ended(status) { tell({ ended: status }); },
  };
  programStarted = true;
  if (programAwaited) removeRunDependency('page');
}

// In a worker the page hands over the canvas once the worker says it has
// loaded: a browser may refuse a worker (one from a page on a disk), and the
// page then runs the program beside itself, on the canvas it still has.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  self.onmessage = ({ data }) => startProgram(data.canvas, self, data.search, data.languages, data.lessMotion, data.wasm);
  self.postMessage({ loaded: true });
}
