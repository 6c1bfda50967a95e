// The page on the devices pupils and teachers have, emulated in headless
// Chromium: tablets and a phone driven by taps alone (on the captions, on
// the key bar, anywhere at a prompt) must show the headless picture of the
// same keys; on every device the picture fills the room it has, and the key
// bar shows where there is touch.  A storm of taps breaks nothing.
//   node tests/web/devices.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { idle, launchChromium, pageTestArguments, picturesMatch } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('devices.mjs');

const devices = [
  { name: 'ipad-landscape', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { name: 'ipad-portrait', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: 'chromebook', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, hasTouch: false },
  { name: 'laptop-125', viewport: { width: 1536, height: 864 }, deviceScaleFactor: 1.25, hasTouch: false },
];

// Each step is a tap on a text cell of the picture, on a key bar button, or
// anywhere on the picture at a prompt; `keys` are the keys they stand for.
const lessons = [
  { name: 'prism', keys: '1 Enter 1 Enter 1 Enter 3 Enter 1 Enter a a a a a a',
    steps: [['cell', 20, 7], ['cell', 16, 7], ['bar', '1'], ['bar', 'Enter'], ['bar', '3'], ['bar', 'Enter'],
            ['cell', 30, 17], ...Array(6).fill(['prompt'])] },
  { name: 'lifted-cylinder', keys: '2 Enter 2 Enter 1 Enter 3 Enter 1 Enter a',
    steps: [['cell', 20, 9], ['cell', 17, 9], ['bar', '1'], ['bar', 'Enter'], ['bar', 'Down'], ['bar', 'Down'],
            ['bar', 'Enter'], ['cell', 29, 17], ['prompt']] },
];

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/?pass-us=0`;
const browser = await launchChromium();
let failures = 0;
const fail = message => { console.error(`FAIL ${message}`); failures++; };

async function open(device, where = address) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.on('pageerror', error => fail(`${device.name}: page error: ${error.message}`));
  await page.goto(where);
  await idle(page);
  return { context, page };
}

// The picture's box on the screen, and the room the page gives it beside the key bar.
const geometry = page => page.evaluate(() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  const bar = document.getElementById('keybar').getBoundingClientRect();
  const beside = document.body.classList.contains('bar-beside'), below = document.body.classList.contains('bar-below');
  const buttons = [...document.querySelectorAll('#keybar button')].map(b => b.getBoundingClientRect());
  return { box: { left: box.left, top: box.top, width: box.width, height: box.height },
           room: { width: innerWidth - (beside ? bar.width : 0), height: innerHeight - (below ? bar.height : 0) },
           barShown: beside || below, smallestButton: Math.min(...buttons.map(b => Math.min(b.width, b.height))) };
});

async function tapCell(page, column, row) {
  const { box } = await geometry(page);
  await page.touchscreen.tap(box.left + (column * 8 + 4) * box.width / 640, box.top + (row * 16 + 8) * box.height / 400);
}

try {
  for (const device of devices) {
    const { context, page } = await open(device);
    const { box, room, barShown, smallestButton } = await geometry(page);
    const share = Math.max(box.width / room.width, box.height / room.height);
    if (share < 0.95) fail(`${device.name}: the picture covers ${(share * 100).toFixed(1)}% of its room`);
    if (box.left < 0 || box.top < 0 || box.left + box.width > room.width + 0.5 || box.top + box.height > room.height + 0.5)
      fail(`${device.name}: the picture ${JSON.stringify(box)} is cut off in ${JSON.stringify(room)}`);
    if (barShown !== device.hasTouch) fail(`${device.name}: the key bar is ${barShown ? 'shown' : 'hidden'}`);
    if (barShown && smallestButton < 44) fail(`${device.name}: a key bar button is ${smallestButton}px`);
    console.log(`ok ${device.name}: the picture covers ${(share * 100).toFixed(1)}% of its room` +
                (barShown ? ' beside the key bar' : ''));
    if (!device.hasTouch) {
      await context.close();
      continue;
    }
    for (const lesson of lessons) {
      await page.goto(address);
      await idle(page);
      for (const [kind, ...where] of lesson.steps) {
        if (kind === 'cell') await tapCell(page, ...where);
        else if (kind === 'bar') await page.locator(`#keybar [data-token="${where[0]}"]`).tap();
        else await tapCell(page, 40, 20);
        await idle(page);
      }
      const expected = join(out, `${lesson.name}-headless.png`), actual = join(out, `${device.name}-${lesson.name}.png`);
      execFileSync(soridora, ['--headless', '--keys', lesson.keys, '--png', expected]);
      const png = await page.evaluate(() => soridoraPage.picture());
      writeFileSync(actual, Buffer.from(png.split(',')[1], 'base64'));
      if (picturesMatch(pngCompare, expected, actual)) console.log(`ok ${device.name}: ${lesson.name} by taps alone`);
      else fail(`${device.name}: ${lesson.name} by taps: ${actual} differs from ${expected}`);
    }
    await context.close();
  }

  // A storm of taps and touches at the usual pace, during drawing and at key
  // waits, with several fingers at once: nothing breaks.  (A tap may end the
  // program on 終了, and one on "start again" begins it anew.)
  const { context, page } = await open(devices[0], address.replace('?pass-us=0', ''));
  const client = await context.newCDPSession(page);
  for (let i = 0; i < 400; ++i) {
    const points = Array.from({ length: 1 + (i % 3) }, () => ({ x: Math.random() * 1024, y: Math.random() * 768 }));
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  const state = await page.evaluate(() => soridoraPage.state);
  if (!['waiting', 'running', 'ended'].includes(state)) fail(`after the tap storm the page is ${state}`);
  else console.log(`ok tap storm: the page is ${state}`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
