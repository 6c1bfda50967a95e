// Measures the web page in headless Chromium and prints each figure beside
// its target: the download; the CPU of all of Chromium's processes and
// threads (read from /proc) while the prism is drawn at 速い, 狭い, 高い (the
// median of three sweeps), at a key wait and while paused, each of the last two less the same browser
// showing a blank page, on a desktop and on an emulated iPad (2 device pixels
// to a CSS pixel); the frames drawn meanwhile; the time from a key press to
// the changed picture; the time from navigation to the first key wait
// (cold).  Beside the sweep's figure: the window's for the same sweep (run
// by the window's bench, given as WINDOW_BENCH) and where the page's CPU
// went, thread by thread; at the end of each device, a bare canvas drawing
// as many frames a second from a worker in the same browser (what Chromium
// itself costs a frame, whatever is drawn).  Exits 1 when a figure misses
// its target by more than a shared machine's noise.
//   node bench/page_bench.mjs WEB_DIR [WINDOW_BENCH]     (make bench runs it)
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from '../tools/serve.mjs';
import { builtIn } from '../tools/web_bundle.mjs';
import { keyForPage, launchChromium } from '../tests/web/browser.mjs';

const [webDir, windowBench] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: node bench/page_bench.mjs WEB_DIR [WINDOW_BENCH]');
  process.exit(2);
}
const kColdRuns = 9;
const kPollMs = 5;        // how often the benchmark looks for the picture after a key
const kIdlePollMs = 50;   // and for a key wait: its looks cost the page's main thread too
const kQuietSeconds = 8;
const kSettleSeconds = 10;  // after the sweep, before the key wait is measured
const kSweeps = 3;
const kFrameMs = 1000 / 60;
const kLookMs = 250;       // how often Chromium's threads are read while one is measured
const toTitle = 'Enter Enter 1 Enter 1 Enter 3'.split(' ');  // prism, 速い, 狭い; 高い is the key that starts it
const kPrismPrompts = 7;

const devices = [
  { name: 'desktop', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  { name: 'iPad', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
];

// Watches the page from before its own script runs: when it first waits for
// a key, and when each key was pressed (on the epoch's clock).
function instrument() {
  const bench = window.soridoraBench = {
    firstWaitAt: null, keys: [], waiters: [],
    // Until the program waits for a key with every key typed taken: told by
    // the page, never looked for, so that waiting costs the page nothing.
    untilWaiting: () => new Promise(resolve => {
      if (watched.state === 'waiting' && !watched.keysWaiting()) resolve();
      else bench.waiters.push(resolve);
    }),
  };
  let watched;
  Object.defineProperty(window, 'soridoraPage', {
    configurable: true,
    get: () => watched,
    set(page) {
      let { state } = page;
      Object.defineProperty(page, 'state', {
        get: () => state,
        set(value) {
          if (value === 'waiting' && bench.firstWaitAt === null) bench.firstWaitAt = performance.now();
          state = value;
          if (value === 'waiting' && !page.keysWaiting()) for (const resolve of bench.waiters.splice(0)) resolve();
        },
      });
      watched = page;
    },
  });
  addEventListener('keydown', event => bench.keys.push(performance.timeOrigin + event.timeStamp), true);
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let missed = 0;

// One figure: `better` is 'lower' or 'higher'; `noise` is how far past the
// target a shared machine may push it before it counts as missed.
function report(what, value, unit, target, better, noise, decimals = 1) {
  const over = better === 'lower' ? value - target : target - value;
  const verdict = over <= 0 ? 'ok' : over <= noise ? 'over, within noise' : 'MISSED';
  if (verdict === 'MISSED') missed++;
  const sign = better === 'lower' ? '≤' : '≥';
  const figure = `${value.toFixed(decimals)} ${unit}`, goal = `${sign} ${target.toFixed(decimals)} ${unit}`;
  console.log(`${what.padEnd(60)} ${figure.padStart(12)}   target ${goal.padEnd(12)} ${verdict}`);
}

// The processes below this one: Chromium's, all of them.
function descendants() {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* a process that has just ended */ }
  }
  const found = [];
  const walk = pid => { for (const child of children.get(pid) ?? []) { found.push(child); walk(child); } };
  walk(process.pid);
  return found;
}

// Every thread of Chromium's processes, with its name and the nanoseconds it
// has run so far: /proc/PID/task/TID/schedstat is exact, where the clock
// ticks of /proc/PID/stat are too coarse for a fraction of a per cent.
function chromiumThreads() {
  const threads = new Map();
  for (const pid of descendants()) {
    try {
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const task = `/proc/${pid}/task/${tid}`;
        const ns = Number(readFileSync(`${task}/schedstat`, 'utf8').split(' ')[0]);
        threads.set(`${pid}/${tid}`, { name: readFileSync(`${task}/comm`, 'utf8').trim(), ns });
      }
    } catch { /* a process or thread that has just ended */ }
  }
  return threads;
}

// What Chromium's threads do, by their names.
const kThreadRoles = [
  ['the program\'s worker', name => name.startsWith('DedicatedWorker')],
  ['display compositor', name => name.startsWith('VizCompositor')],
  ['messages between processes', name => /^Chrome_(Child)?IOT/.test(name)],
  ['main threads', name => name === 'chromium'],
  ['others', () => true],
];

// Chromium's CPU as a share of one core, in per cent, while `during` runs,
// and the same by the threads' roles.  The threads are read every kLookMs
// meanwhile, so that one that ends is counted up to its last reading (this
// process's own reading costs Chromium nothing).
async function cpuShare(during) {
  const first = chromiumThreads(), last = new Map(first);
  const look = () => { for (const [id, thread] of chromiumThreads()) last.set(id, thread); };
  const timer = setInterval(look, kLookMs);
  const startedAt = Date.now();
  let result;
  try {
    result = await during();
  } finally {
    clearInterval(timer);
  }
  look();
  const wall = (Date.now() - startedAt) / 1000;
  const byRole = new Map(kThreadRoles.map(([role]) => [role, 0]));
  let ns = 0;
  for (const [id, { name, ns: now }] of last) {
    const used = now - (first.get(id)?.ns ?? 0);
    const [role] = kThreadRoles.find(([, matches]) => matches(name));
    byRole.set(role, byRole.get(role) + used);
    ns += used;
  }
  const share = used => 100 * used / 1e9 / wall;
  return { share: share(ns), byRole: [...byRole].map(([role, used]) => [role, share(used)]), wall, result };
}
const quietly = page => () => page.waitForTimeout(kQuietSeconds * 1000);

const idle = page => page.waitForFunction(
    () => soridoraPage.state === 'waiting' && !soridoraPage.keysWaiting() && !soridoraPage.framePending(),
    null, { timeout: 30000, polling: kIdlePollMs });
const drawn = page => page.evaluate(() => soridoraPage.drawn());

// A figure beside the page's, for comparison: it has no target here.
function beside(what, value, unit, remark, decimals = 1) {
  console.log(`  ${what.padEnd(58)} ${`${value.toFixed(decimals)} ${unit}`.padStart(12)}   ${remark}`);
}

// The window's CPU for the same sweep, from the window's bench, in a virtual
// display where there is none; before Chromium starts, so that neither costs
// the other.
function windowShare() {
  const virtualDisplay = fileURLToPath(new URL('../tests/virtual_display.sh', import.meta.url));
  const [command, ...args] = process.env.DISPLAY ? [windowBench] : [virtualDisplay, '-screen 0 1280x1024x24', windowBench];
  const run = spawnSync(command, [...args, '--prism-share'], { encoding: 'utf8', timeout: 180000 });
  const share = Number.parseFloat(run.stdout);
  if (run.status === 0 && Number.isFinite(share)) return share;
  console.error(`the window's bench gave no figure: ${run.error ?? run.stderr}`);
  missed++;
  return null;
}

// Chromium's own cost of the frames: a bare canvas of the page's canvas's
// size and place, drawn from a worker every `intervalMs`, a 20 x 20 square
// put at a new place each time.
async function bareCanvasShare(context, canvasBox, intervalMs) {
  const page = await context.newPage();
  try {
    await page.setContent('<body style="margin:0; background:#000"><canvas></canvas></body>');
    return (await cpuShare(() => page.evaluate(([box, ms, seconds]) => new Promise((resolve, reject) => {
      const canvas = document.querySelector('canvas');
      Object.assign(canvas.style, { position: 'absolute', left: `${box.left}px`, top: `${box.top}px`,
                                    width: `${box.width}px`, height: `${box.height}px` });
      [canvas.width, canvas.height] = [box.canvasWidth, box.canvasHeight];
      const offscreen = canvas.transferControlToOffscreen();
      const source = `onmessage = ({ data: { canvas, ms, seconds } }) => {
        const context = canvas.getContext('2d'), square = new ImageData(20, 20);
        square.data.fill(255);
        let x = 0;
        const drawing = setInterval(() => context.putImageData(square, x = (x + 3) % (canvas.width - 20), 100), ms);
        setTimeout(() => { clearInterval(drawing); postMessage(0); }, seconds * 1000);
      };`;
      const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      worker.onmessage = () => resolve();
      worker.onerror = event => reject(new Error(`the bare canvas's worker: ${event.message}`));
      setTimeout(() => reject(new Error('the bare canvas\'s worker gave no answer')), (seconds + 10) * 1000);
      worker.postMessage({ canvas: offscreen, ms, seconds }, [offscreen]);
    }), [canvasBox, intervalMs, kQuietSeconds]))).share;
  } finally {
    await page.close();
  }
}

const program = builtIn(webDir);
const wasm = readFileSync(join(webDir, program.wasm));
const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const windowFigure = windowBench ? windowShare() : null;
const browser = await launchChromium();
try {
  console.log('web page in headless Chromium, default pace; CPU of all of Chromium\'s processes from /proc\n');
  report('soridora.wasm', wasm.length / 1024, 'KiB', 350, 'lower', 0);
  report('soridora.wasm gzipped (level 9)', gzipSync(wasm, { level: 9 }).length / 1024, 'KiB', 150, 'lower', 0);

  for (const device of devices) {
    const context = await browser.newContext(device);
    const page = await context.newPage();
    page.on('pageerror', error => { console.error(`page error: ${error.message}`); missed++; });
    await page.addInitScript(instrument);

    // The same browser showing a blank page: what the figures at rest are above.
    // (Once the new context's own start-up work is done.)
    await page.goto('about:blank');
    await page.waitForTimeout(5000);
    const blank = (await cpuShare(quietly(page))).share;

    // The time from each key to the first picture drawn after it.
    const latencies = [];
    const pressAndMeasure = async key => {
      const count = await page.evaluate(() => soridoraBench.keys.length);
      await page.keyboard.press(keyForPage(key));
      const deadline = Date.now() + 30000;
      for (;;) {
        const ms = await page.evaluate(count => soridoraPage.drawn().then(({ drawTimes }) => {
          const key = soridoraBench.keys[count];
          const after = key === undefined ? undefined : drawTimes.find(drawnAt => drawnAt >= key);
          return after === undefined ? null : after - key;
        }), count);
        if (ms !== null) {
          latencies.push(ms);
          break;
        }
        if (Date.now() > deadline) throw new Error(`no picture drawn after the key ${key}`);
        await new Promise(resolve => setTimeout(resolve, kPollMs));
      }
    };

    // The prism from the title, each prompt answered as soon as it is shown,
    // kSweeps times (back from its last prompt to the menu and the prism's
    // settings between them); the sweep of the median CPU is the one told.
    await page.goto(address);
    await idle(page);
    const untilWaiting = () => page.evaluate(() => soridoraBench.untilWaiting());
    const sweeps = [];
    for (let run = 0; run < kSweeps; run++) {
      for (const key of run ? toTitle.slice(1) : toTitle) {
        await pressAndMeasure(key);
        await idle(page);
      }
      const before = await drawn(page);
      const sweep = await cpuShare(async () => {
        await pressAndMeasure('Enter');
        for (let prompt = 0; prompt < kPrismPrompts; prompt++) {
          await untilWaiting();
          await pressAndMeasure('Enter');
        }
        await untilWaiting();
      });
      sweeps.push({ ...sweep, frames: (await drawn(page)).framesDrawn - before.framesDrawn });
    }
    const sweep = [...sweeps].sort((a, b) => a.share - b.share)[Math.floor(kSweeps / 2)], { frames } = sweep;
    console.log(`\n${device.name} (${device.viewport.width} x ${device.viewport.height}, ${device.deviceScaleFactor} device ` +
                `pixels a CSS pixel): the prism at 速い, 狭い, 高い in ${sweep.wall.toFixed(1)} s, ` +
                `${frames} frames drawn (${(frames / sweep.wall).toFixed(1)} a second)`);
    report(`Chromium CPU while the prism is drawn (median of ${kSweeps})`, sweep.share, '% core', 5, 'lower', 2);
    if (windowFigure !== null)
      beside('the window, the same sweep (its process)', windowFigure, '% core', 'its own bench\'s target ≤ 1.5 % core', 2);
    else console.log('  the window, the same sweep: not measured (give the window\'s bench)');
    // The page's canvas: its place in CSS pixels, its size the largest whole factor of the picture.
    const canvasBox = await page.evaluate(() => {
      const { left, top, width, height } = document.getElementById('screen').getBoundingClientRect();
      const factor = Math.max(1, Math.floor(Math.min(width * devicePixelRatio / 640, height * devicePixelRatio / 400)));
      return { left, top, width, height, canvasWidth: 640 * factor, canvasHeight: 400 * factor };
    });
    console.log(`  where the page's went: ${sweep.byRole.map(([role, share]) => `${role} ${share.toFixed(1)} %`).join(', ')}`);

    // At a key wait that lasts, as a pupil reads the prompt: once the
    // browser's own work after the sweep is done (the optimising compiler's
    // on the program's code, the collector's on the benchmark's reports,
    // several seconds of it in the renderer's threads).
    await page.waitForTimeout(kSettleSeconds * 1000);
    report(`Chromium CPU at a key wait, above a blank page (${blank.toFixed(2)} %)`,
           (await cpuShare(quietly(page))).share - blank, '% core', 0.5, 'lower', 0.5, 2);

    // Paused in the middle of the prism's first sweep, drawn again from the
    // menu it came back to (a new load would bring the compiler's work back).
    for (const key of [...toTitle.slice(1), 'Enter', 'Enter']) {
      await page.keyboard.press(keyForPage(key));
      await idle(page);
    }
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    await page.keyboard.press('Pause');
    await page.waitForFunction(() => document.getElementById('pause').getAttribute('aria-pressed') === 'true');
    await page.waitForTimeout(500);
    report(`Chromium CPU while paused, above a blank page`, (await cpuShare(quietly(page))).share - blank, '% core', 0.5,
           'lower', 0.5, 2);
    // Beside the page paused, which costs next to nothing.
    const bareShare = await bareCanvasShare(context, canvasBox, 1000 * sweep.wall / frames);
    await page.keyboard.press('Pause');
    report(`key press to changed picture (median of ${latencies.length})`, median(latencies), 'ms', kFrameMs, 'lower', 0);
    report('key press to changed picture (slowest)', Math.max(...latencies), 'ms', kFrameMs, 'lower', kFrameMs);
    beside(`the sweep's frames on a bare ${canvasBox.canvasWidth} x ${canvasBox.canvasHeight} canvas from a worker`,
           bareShare, '% core', 'Chromium\'s own cost of the frames, beside the sweep\'s');
    await context.close();
  }

  // Cold: a new context each time, so nothing is cached.  The server has
  // compressed its files once before, as a server with gzipped files would.
  await (await fetch(address + program.wasm, { headers: { 'Accept-Encoding': 'gzip' } })).arrayBuffer();
  const coldMs = [];
  for (let run = 0; run < kColdRuns; run++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(instrument);
    await page.goto(address);
    await page.waitForFunction(() => soridoraBench.firstWaitAt !== null);
    coldMs.push(await page.evaluate(() => soridoraBench.firstWaitAt));
    await context.close();
  }
  console.log();
  report(`navigation to the first key wait, cold (median of ${kColdRuns})`, median(coldMs), 'ms', 100, 'lower', 50);
} finally {
  await browser.close();
  server.close();
}
process.exit(missed ? 1 : 0);
