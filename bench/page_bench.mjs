// Measures the web page in headless Chromium and prints each figure beside
// its target: the download, the time from navigation to the first key wait
// (cold), the main thread's share of wall time while the prism is drawn at
// 速い, 狭い, 高い, the frames shown meanwhile, long tasks, the CPU at a key
// wait, and the time from a key press to the changed picture.  Exits 1 when
// a figure misses its target by more than a shared machine's noise.
//   node bench/page_bench.mjs WEB_DIR      (make bench runs it)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../tools/serve.mjs';
import { keyForPage, launchChromium } from '../tests/web/browser.mjs';

const webDir = process.argv[2];
if (!webDir) {
  console.error('usage: node bench/page_bench.mjs WEB_DIR');
  process.exit(2);
}
const kColdRuns = 9;
const kPollMs = 5;  // how often the benchmark looks at the page: no animation frames of its own
const kIdleSeconds = 3;
const kFrameMs = 1000 / 60;
const toTitle = 'Enter Enter 1 Enter 1 Enter 3'.split(' ');  // prism, 速い, 狭い; 高い is the key that starts it
const kPrismPrompts = 7;

// Watches the page from before its own script runs: when it first waits for
// a key, every frame it draws, every key and every long task.
function instrument() {
  const bench = window.soridoraBench = {
    firstWaitAt: null, draws: [], keys: [], taps: [], longTasks: [], rafs: [], counting: false,
    countFrames(on) {
      bench.counting = on;
      const tick = now => { if (bench.counting) { bench.rafs.push(now); requestAnimationFrame(tick); } };
      if (on) requestAnimationFrame(tick);
    },
  };
  let watched;
  Object.defineProperty(window, 'soridoraPage', {
    configurable: true,
    get: () => watched,
    set(page) {
      let { state, framesDrawn } = page;
      Object.defineProperty(page, 'state', {
        get: () => state,
        set(value) {
          if (value === 'waiting' && bench.firstWaitAt === null) bench.firstWaitAt = performance.now();
          state = value;
        },
      });
      Object.defineProperty(page, 'framesDrawn', {
        get: () => framesDrawn,
        set(value) { framesDrawn = value; bench.draws.push(page.lastDrawnAt); },
      });
      watched = page;
    },
  });
  addEventListener('keydown', event => bench.keys.push(event.timeStamp), true);
  addEventListener('pointerdown', event => bench.taps.push(event.timeStamp), true);
  new PerformanceObserver(list => bench.longTasks.push(...list.getEntries().map(entry => entry.duration)))
    .observe({ type: 'longtask', buffered: true });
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
  console.log(`${what.padEnd(52)} ${figure.padStart(12)}   target ${goal.padEnd(12)} ${verdict}`);
}

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find(metric => metric.name === 'TaskDuration').value;
}

// The CPU seconds of every renderer process so far.
async function rendererCpu(browserCdp) {
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter(info => info.type === 'renderer').reduce((sum, info) => sum + info.cpuTime, 0);
}

const idle = page => page.waitForFunction(
    () => soridoraPage.state === 'waiting' && !soridoraPage.keysWaiting() && !soridoraPage.framePending(),
    null, { timeout: 20000, polling: kPollMs });

const wasm = readFileSync(join(webDir, 'soridora.wasm'));
const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  console.log('web page in headless Chromium, default pace\n');
  report('soridora.wasm', wasm.length / 1024, 'KiB', 350, 'lower', 0);
  report('soridora.wasm gzipped (level 9)', gzipSync(wasm, { level: 9 }).length / 1024, 'KiB', 150, 'lower', 0);

  const context = await browser.newContext();
  const page = await context.newPage();
  page.on('pageerror', error => { console.error(`page error: ${error.message}`); missed++; });
  await page.addInitScript(instrument);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const browserCdp = await browser.newBrowserCDPSession();
  await page.goto(address);
  await idle(page);

  // At the title's key wait the page should sleep, once the browser's
  // optimising compiler is done with the program's code (about a second of
  // background work after a load).
  await page.waitForTimeout(2000);
  // The main thread's busy time and the renderer's CPU as shares of wall, in per cent, over a quiet while.
  const quietShares = async () => {
    const start = { task: await taskSeconds(cdp), cpu: await rendererCpu(browserCdp), wall: Date.now() };
    await page.waitForTimeout(kIdleSeconds * 1000);
    const wall = (Date.now() - start.wall) / 1000;
    return { busy: 100 * (await taskSeconds(cdp) - start.task) / wall,
             cpu: 100 * (await rendererCpu(browserCdp) - start.cpu) / wall };
  };
  const idleShares = await quietShares();
  report('main thread busy at a key wait', idleShares.busy, '%', 1, 'lower', 1, 2);
  report('renderer CPU at a key wait', idleShares.cpu, '%', 1, 'lower', 1, 2);

  const latencies = [], slowestKey = { ms: -1 };
  // The first picture drawn after the key, less the key's time.
  const pressAndMeasure = async key => {
    const count = await page.evaluate(() => soridoraBench.keys.length);
    await page.keyboard.press(keyForPage(key));
    await page.waitForFunction(count => {
      const key = soridoraBench.keys[count];
      return key !== undefined && soridoraBench.draws.some(drawn => drawn >= key);
    }, count, { timeout: 20000, polling: kPollMs });
    const ms = await page.evaluate(count => {
      const key = soridoraBench.keys[count];
      return soridoraBench.draws.find(drawn => drawn >= key) - key;
    }, count);
    latencies.push(ms);
    if (ms > slowestKey.ms) Object.assign(slowestKey, { ms, key, at: latencies.length });
  };

  // The prism from the title, each prompt answered as soon as it is shown.
  // Counting frames takes the main thread's own frames, so the busy share
  // is measured on a run without.
  const drawPrism = async countFrames => {
    await page.goto(address);
    await idle(page);
    for (const key of toTitle) {
      await pressAndMeasure(key);
      await idle(page);
    }
    await page.evaluate(countFrames => {
      soridoraBench.longTasks.length = 0;
      soridoraBench.countFrames(countFrames);
    }, countFrames);
    const start = { task: await taskSeconds(cdp), wall: Date.now(), draws: await page.evaluate(() => soridoraBench.draws.length) };
    await pressAndMeasure('Enter');
    for (let prompt = 0; prompt < kPrismPrompts; prompt++) {
      await page.waitForFunction(() => soridoraPage.state === 'waiting' && !soridoraPage.framePending(), null,
                                 { timeout: 60000, polling: kPollMs });
      await pressAndMeasure('Enter');
    }
    await idle(page);
    const wall = (Date.now() - start.wall) / 1000;
    const busy = await taskSeconds(cdp) - start.task;
    return page.evaluate(({ start, wall, busy }) => {
      soridoraBench.countFrames(false);
      const rafs = soridoraBench.rafs.splice(0);
      return { wall, busyShare: busy / wall, pictures: soridoraBench.draws.length - start.draws,
               fps: (rafs.length - 1) / ((rafs.at(-1) - rafs[0]) / 1000),
               worstGap: Math.max(...rafs.slice(1).map((at, i) => at - rafs[i])),
               longTasks: soridoraBench.longTasks.length, longest: Math.max(0, ...soridoraBench.longTasks) };
    }, { start, wall, busy });
  };

  const quiet = await drawPrism(false);
  const counted = await drawPrism(true);
  console.log(`\nthe prism at 速い, 狭い, 高い: ${quiet.wall.toFixed(1)} s, ${quiet.pictures} pictures drawn`);
  report('main thread busy while it is drawn', 100 * quiet.busyShare, '%', 5, 'lower', 2);
  report('frames per second (a second run, counting)', counted.fps, 'fps', 60, 'higher', 3);
  report('longest time between two frames', counted.worstGap, 'ms', 1.5 * kFrameMs, 'lower', kFrameMs);
  const longTasks = quiet.longTasks + counted.longTasks;
  report(`long tasks (longest ${Math.max(quiet.longest, counted.longest).toFixed(0)} ms)`, longTasks, 'tasks', 0, 'lower', 0, 0);
  report(`key press to changed picture (median of ${latencies.length})`, median(latencies), 'ms', kFrameMs, 'lower', 0);
  report(`key press to changed picture (slowest: key ${slowestKey.at}, ${slowestKey.key})`, slowestKey.ms, 'ms', kFrameMs, 'lower', kFrameMs);

  // A tap on the caption of the main menu's second item marks it: the first
  // picture drawn after the tap, less the tap's time.
  const tapLatencies = [];
  for (let run = 0; run < 5; run++) {
    await page.goto(address);
    await idle(page);
    const box = await page.evaluate(() => {
      const { left, top, width, height } = document.getElementById('screen').getBoundingClientRect();
      return { left, top, width, height };
    });
    const count = await page.evaluate(() => soridoraBench.taps.length);
    await page.mouse.click(box.left + (20 * 8 + 4) * box.width / 640, box.top + (9 * 16 + 8) * box.height / 400);
    await page.waitForFunction(count => {
      const tap = soridoraBench.taps[count];
      return tap !== undefined && soridoraBench.draws.some(drawn => drawn >= tap);
    }, count, { timeout: 20000, polling: kPollMs });
    tapLatencies.push(await page.evaluate(count => {
      const tap = soridoraBench.taps[count];
      return soridoraBench.draws.find(drawn => drawn >= tap) - tap;
    }, count));
  }
  report(`tap to changed picture (slowest of ${tapLatencies.length})`, Math.max(...tapLatencies), 'ms', kFrameMs, 'lower', kFrameMs);

  // Paused in the middle of the prism's first sweep, the page sleeps.
  await page.goto(address);
  await idle(page);
  for (const key of [...toTitle, 'Enter', 'Enter', 'Enter']) {
    await page.keyboard.press(keyForPage(key));
    await idle(page);
  }
  await page.waitForTimeout(300);
  await page.keyboard.press('Pause');
  await page.waitForTimeout(500);
  const pausedShares = await quietShares();
  report('main thread busy while paused', pausedShares.busy, '%', 0.1, 'lower', 0.2, 2);
  report('renderer CPU while paused', pausedShares.cpu, '%', 0.1, 'lower', 0.4, 2);
  await page.keyboard.press('Pause');
  await context.close();

  // Cold: a new context each time, so nothing is cached.  The server has
  // compressed its files once before, as a server with gzipped files would.
  await (await fetch(address + 'soridora.wasm', { headers: { 'Accept-Encoding': 'gzip' } })).arrayBuffer();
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
