// The page's tools under a pupil's hands: the picture button saves the
// program's picture; a storm of thousands of taps, key-bar presses, help
// sheets, recordings and pictures mixed breaks nothing and keeps memory flat
// (that presses while drawing skip no stage, presses.mjs shows).
//   node tests/web/storm.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless, within } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('storm.mjs');
const { check, status } = failures();
const kActions = 4000;
// Memory is read after a forced collection every kReadingEvery actions; what a
// page takes in its first kWarmUp actions (code compiled as it gets hot,
// caches filled) is warm-up.  After it the heaps may grow by no more than
// kMaxBytesPerAction an action, measured over at least kMeasuredActions:
// warmed up, the engine's own growth is a few bytes an action and levels
// off; a message kept per action adds some sixty, a picture or a GIF kept
// each time far more, and that never levels off.
const kReadingEvery = 250, kWarmUp = 1000, kMeasuredActions = 1500;
const kMaxBytesPerAction = 40;
// The program's WebAssembly memory only grows, to the most it has held: one
// step of growth is room for a long recording's GIF; a recording or a frame
// kept each time takes step after step.
const kMaxMemoryGrowth = 4 * 2 ** 20;
// The page's nodes and listeners come and go with a notice or a download's
// link; one kept per action adds hundreds.
const kMaxNodesGrowth = 40, kMaxListenersGrowth = 5;
const mb = bytes => `${(bytes / 1e6).toFixed(2)} MB`;

// A heap's objects and the bytes of the array buffers it holds.
const heldBy = ({ usedSize, backingStorageSize }) => usedSize + backingStorageSize;
// What the page holds after a forced collection: on its own thread the JS
// heap, the nodes and the event listeners; in the program's worker the JS
// heap and the WebAssembly memory.  The worker is reached through the page's
// session (playwright opens none for it) by the messages CDP relays to an
// attached target; the worker of a page opened again is attached by itself.
async function memoryReader(cdp) {
  let worker = null;
  cdp.on('Target.attachedToTarget', ({ sessionId, targetInfo }) => { if (targetInfo.type === 'worker') worker = sessionId; });
  cdp.on('Target.detachedFromTarget', ({ sessionId }) => { if (sessionId === worker) worker = null; });
  const answers = new Map();
  let asked = 0;
  cdp.on('Target.receivedMessageFromTarget', ({ message }) => {
    const { id, result, error } = JSON.parse(message);
    answers.get(id)?.({ result, error });
    answers.delete(id);
  });
  const inWorker = async (method, params = {}) => {
    for (let tries = 0; !worker && tries < 50; ++tries) await new Promise(resolve => setTimeout(resolve, 100));
    if (!worker) throw new Error('the program\'s worker is not attached');
    const id = ++asked;
    const answered = new Promise(resolve => answers.set(id, resolve));
    await cdp.send('Target.sendMessageToTarget', { sessionId: worker, message: JSON.stringify({ id, method, params }) });
    const { result, error } = await within(10, `the worker's ${method}`, answered);
    if (error) throw new Error(`the worker's ${method}: ${error.message}`);
    return result;
  };
  await cdp.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: false, flatten: false });
  await cdp.send('Performance.enable');
  return async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const pageHeap = heldBy(await cdp.send('Runtime.getHeapUsage'));
    const metrics = new Map((await cdp.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]));
    await inWorker('HeapProfiler.collectGarbage');
    const workerHeap = heldBy(await inWorker('Runtime.getHeapUsage'));
    const { result } = await inWorker('Runtime.evaluate', { expression: 'wasmMemory.buffer.byteLength', returnByValue: true });
    if (typeof result.value !== 'number') throw new Error('the worker holds no wasmMemory');
    return { pageHeap, workerHeap, wasmMemory: result.value, nodes: metrics.get('Nodes'),
             listeners: metrics.get('JSEventListeners') };
  };
}

// The readings after warm-up, each page load in a series of its own.
function seriesAfterWarmUp(readings) {
  const series = new Map();
  for (const reading of readings.filter(r => r.sinceLoad >= kWarmUp))
    series.set(reading.load, [...series.get(reading.load) ?? [], reading]);
  return [...series.values()];
}
const measuredActions = readings =>
  seriesAfterWarmUp(readings).reduce((sum, series) => sum + series.at(-1).action - series[0].action, 0);
// Bytes an action: the least-squares slope of `name` over the actions, one
// slope for all the series, each with a level of its own.
function slopeAfterWarmUp(readings, name) {
  let covariance = 0, variance = 0;
  for (const series of seriesAfterWarmUp(readings)) {
    const meanAction = series.reduce((sum, r) => sum + r.action, 0) / series.length;
    const meanValue = series.reduce((sum, r) => sum + r[name], 0) / series.length;
    for (const r of series) {
      covariance += (r.action - meanAction) * (r[name] - meanValue);
      variance += (r.action - meanAction) ** 2;
    }
  }
  return variance ? covariance / variance : NaN;
}
// How far `name` rises above its first reading after warm-up, in any series.
const growthAfterWarmUp = (readings, name) =>
  Math.max(0, ...seriesAfterWarmUp(readings).map(series => Math.max(...series.map(r => r[name])) - series[0][name]));
// Object URLs that the page has made and not yet revoked, counted in the page.
function countObjectURLs() {
  const kept = window.stormObjectURLs = new Set();
  const create = URL.createObjectURL, revoke = URL.revokeObjectURL;
  URL.createObjectURL = object => {
    const url = create(object);
    kept.add(url);
    return url;
  };
  URL.revokeObjectURL = url => {
    kept.delete(url);
    revoke(url);
  };
}

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
const ipad = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

try {
  // The picture button downloads the program's picture, named as the window names its pictures.
  {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    await page.goto(`${address}?pass-us=0`);
    await idle(page);
    const downloaded = page.waitForEvent('download', { timeout: 10000 });
    await page.locator('#picture').click();
    const picture = await downloaded;
    const bytes = readFileSync(await picture.path());
    const expected = Buffer.from((await page.evaluate(() => soridoraPage.picture())).split(',')[1], 'base64');
    check(/^soridora-\d{8}-\d{6}\.png$/.test(picture.suggestedFilename()), `the picture is named ${picture.suggestedFilename()}`);
    check(bytes.equals(expected), `the picture button's PNG (${bytes.length} bytes) is soridoraPage.picture()'s`);
    await context.close();
  }

  // The storm, on an iPad at the usual pace.
  const context = await browser.newContext(ipad);
  await context.addInitScript(countObjectURLs);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  let errors = 0;
  page.on('pageerror', error => { errors++; console.error(`page error: ${error.message}`); });
  page.on('download', download => download.cancel().catch(() => {}));
  await page.goto(address);
  await idle(page);
  const cdp = await context.newCDPSession(page);
  const memory = await memoryReader(cdp);
  const controls = ['#help', '#record', '#picture', ...['Up', 'Down', '1', '2', '3', 'Enter'].map(t => `#keybar [data-token="${t}"]`)];
  const boxes = await page.evaluate(selectors => selectors.map(selector => {
    const { left, top, width, height } = document.querySelector(selector).getBoundingClientRect();
    return { x: left + width / 2, y: top + height / 2 };
  }), controls);
  let seed = 12345;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  // A tap may end the program on 終了: the page is then opened again by the
  // test, not by a touch on 「もう一度始める」 that would land as it reloads.
  // Memory is read every kReadingEvery actions; a page opened again warms up
  // again (a new worker, its code compiled anew) and starts a series of its own.
  const readings = [];
  let ends = 0, loadedAt = 0;
  const read = async i => readings.push({ load: ends, action: i, sinceLoad: i - loadedAt,
                                          ...await within(20, `memory after ${i} actions`, memory()) });
  await read(0);
  for (let i = 1; i <= kActions || (measuredActions(readings) < kMeasuredActions && i <= kActions + 2000); ++i) {
    if (await page.evaluate(() => soridoraPage.state === 'ended')) {
      ends++;
      loadedAt = i - 1;
      await page.goto(address);
      await idle(page);
    }
    const where = random() < 0.3 ? boxes[Math.floor(random() * boxes.length)] : { x: random() * 1024, y: random() * 768 };
    // The lift is sent with the touch: each waits for a frame, and both in one frame are still a tap.
    await within(10, `action ${i}`, Promise.all([
      cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [where] }),
      cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] })]));
    if (i % kReadingEvery === 0) await read(i);
  }
  const measured = measuredActions(readings), last = readings.at(-1), actions = last.action;
  console.log(readings.map(r => `after ${r.action} actions: page ${mb(r.pageHeap)}, worker ${mb(r.workerHeap)}, ` +
                                `its memory ${mb(r.wasmMemory)}, ${r.nodes} nodes, ${r.listeners} listeners`).join('\n'));
  check(measured >= kMeasuredActions, `memory measured over ${measured} of ${actions} actions after warm-up (the program ended ${ends} times)`);
  for (const [name, what] of [['pageHeap', 'the page\'s heap'], ['workerHeap', 'the worker\'s heap']]) {
    const slope = slopeAfterWarmUp(readings, name);
    check(slope <= kMaxBytesPerAction, `${what} stays flat after warm-up: ${slope.toFixed(0)} bytes an action ` +
                                       `(at most ${kMaxBytesPerAction}), ${mb(readings[0][name])} then ${mb(last[name])}`);
  }
  for (const [name, what, most, show] of [['wasmMemory', 'the program\'s memory grows by', kMaxMemoryGrowth, mb],
                                          ['nodes', 'the page\'s nodes grow by', kMaxNodesGrowth, String],
                                          ['listeners', 'the page\'s event listeners grow by', kMaxListenersGrowth, String]]) {
    const growth = growthAfterWarmUp(readings, name);
    check(growth <= most, `after warm-up ${what} ${show(growth)} (at most ${show(most)})`);
  }
  // Whatever the storm left open is closed, and the program still answers.
  if (await page.isVisible('#help-sheet')) await page.keyboard.press('Escape');
  if ((await page.getAttribute('#record', 'aria-pressed')) === 'true') await page.locator('#record').tap();
  const state = await page.evaluate(() => soridoraPage.state);
  check(errors === 0 && ['waiting', 'running', 'ended'].includes(state),
        `after ${actions} actions the page is ${state}, with ${errors} errors (the program ended ${ends} times)`);
  // Every picture and recording downloaded lets its object URL go.
  const urlsKept = await page.waitForFunction(() => stormObjectURLs.size === 0, null, { timeout: 5000 })
    .then(() => 0, () => page.evaluate(() => stormObjectURLs.size));
  check(urlsKept === 0, `every object URL made for a download is revoked (${urlsKept} kept)`);

  // Then the same page goes on with the key bar as before the storm.
  await page.goto(`${address}?pass-us=0`);
  await idle(page);
  const keys = '1 Enter 1 Enter 1 Enter 1 Enter 1 Enter Enter';
  for (const key of keys.split(' ')) {
    await page.locator(`#keybar [data-token="${key}"]`).tap();
    await idle(page);
  }
  check(await showsHeadless(page, { soridora, pngCompare, keys, expected: join(out, 'after-storm-headless.png'),
                                    actual: join(out, 'after-storm.png') }),
        'after the storm the key bar takes the prism to its second stage');
  await context.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
