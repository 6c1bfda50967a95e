// The one file, build-web/soridora.html, as a teacher hands it out: opened
// from a disk (a file: address) it runs the program, typed into, exactly as
// the headless program draws it, and asks for nothing: every request the page
// makes is recorded.  So wherever the browser refuses it a worker, and when
// a course's site serves the file.
//   node tests/web/one_file.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless, typeKeys } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('one_file.mjs');
const { fail, check, status } = failures();

const oneFile = resolve(webDir, 'soridora.html');
const kMaxBytes = 550 * 1024;
const { size } = statSync(oneFile);
check(size <= kMaxBytes, `soridora.html is ${(size / 1024).toFixed(1)} KiB (at most ${kMaxBytes / 1024})`);

const cases = [
  { name: 'title', keys: '' },
  { name: 'prism', keys: 'Enter Enter 1 Enter 3 Enter 1 Enter a a a a a a a' },
  { name: 'cone', keys: 'Enter 4 Enter 3 Enter 3 Enter 3 Enter a a a Down Enter' },
];

// How the program runs: in a worker; beside the page, in a browser that
// cannot hand a canvas over, or that refuses a worker at once or fails to
// load it.
const ways = [
  { how: 'in a worker', workers: 1 },
  { how: 'beside the page', workers: 0, prepare: () => { delete window.OffscreenCanvas; } },
  { how: 'with the worker refused', workers: 0,
    prepare: () => { window.Worker = class { constructor() { throw new DOMException('refused', 'SecurityError'); } }; } },
  { how: 'with the worker failing to load', workers: 0, prepare: () => {
    const RealWorker = window.Worker;
    window.Worker = class extends RealWorker {
      constructor() { super(URL.createObjectURL(new Blob(['throw new Error("refused")'], { type: 'text/javascript' }))); }
    };
  } },
];

const browser = await launchChromium();
const server = await serve(webDir, 0);
const served = `http://127.0.0.1:${server.address().port}/soridora.html`;
try {
  for (const { how, workers, prepare } of ways) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    page.on('pageerror', error => fail(`${how}: page error: ${error.message}`));
    const address = `${pathToFileURL(oneFile).href}?pass-us=0`;
    const requests = [];
    context.on('request', request => requests.push(request.url()));
    if (prepare) await page.addInitScript(prepare);
    for (const { name, keys } of cases) {
      await page.goto(address);
      await idle(page);
      await typeKeys(page, keys);
      const pictures = { expected: join(out, `${name}-headless.png`), actual: join(out, `${name}-${how.replaceAll(' ', '-')}.png`) };
      check(await showsHeadless(page, { soridora, pngCompare, keys, ...pictures }),
            `${name} ${how}: the one file from a disk shows the headless picture`);
    }
    check(page.workers().length === workers, `${how}: ${page.workers().length} workers, ${workers} expected`);
    const others = requests.filter(url => url !== address && !url.startsWith('blob:'));
    check(others.length === 0, `${how}: the one file asks for nothing${others.length ? `, yet asked for ${others}` : ''}`);
    await context.close();
  }

  // Put on a course's web site, the file works as it does from a disk, and
  // registers no service worker.
  const context = await browser.newContext();
  const page = await context.newPage();
  const requests = [];
  context.on('request', request => requests.push(request.url()));
  await page.goto(`${served}?pass-us=0`);
  await idle(page);
  const keys = 'Enter 2 Enter 1 Enter 2 Enter 2 Enter a a a';
  await typeKeys(page, keys);
  check(await showsHeadless(page, { soridora, pngCompare, keys, expected: join(out, 'cylinder-headless.png'),
                                    actual: join(out, 'cylinder-served.png') }),
        'served, the one file shows the headless picture');
  const registrations = await page.evaluate(() => navigator.serviceWorker.getRegistrations().then(list => list.length));
  const others = requests.filter(url => !url.startsWith(served) && !url.startsWith('blob:'));
  check(registrations === 0 && others.length === 0,
        `served, the one file asks for nothing more and keeps no service worker (${others}, ${registrations})`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
