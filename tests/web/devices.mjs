// The page on the devices pupils and teachers have, emulated in headless
// Chromium: tablets and a phone driven by taps alone (on the captions, on
// the key bar, anywhere at a prompt) must show the headless picture of the
// same keys; on every device the picture fills the room it has, and the key
// bar shows where there is touch.  A storm of taps breaks nothing.
//   node tests/web/devices.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { idle, launchChromium, pageTestArguments, picturesMatch, runHeadless, within } from './browser.mjs';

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
  // The lesson of solids of revolution, opened by the address: its own menu's third item, 球.
  { name: 'revolved-sphere', lesson: 'revolution', keys: '3 Enter 1 Enter 3 Enter 1 Enter a a a a a',
    steps: [['cell', 16, 11], ['bar', '1'], ['bar', 'Enter'], ['bar', '3'], ['bar', 'Enter'], ['cell', 30, 17],
            ...Array(5).fill(['prompt'])] },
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
  await within(30, `${device.name}: opening the page`, page.goto(where).then(() => idle(page)));
  return { context, page };
}

// The picture's box on the screen, and the room the page gives it beside the key bar.
const geometry = page => within(10, 'the page\'s geometry', page.evaluate(() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  const bar = document.getElementById('keybar').getBoundingClientRect();
  const beside = document.body.classList.contains('bar-beside'), below = document.body.classList.contains('bar-below');
  const buttons = [...document.querySelectorAll('#keybar button')].map(b => b.getBoundingClientRect());
  return { box: { left: box.left, top: box.top, width: box.width, height: box.height },
           room: { width: innerWidth - (beside ? bar.width : 0), height: innerHeight - (below ? bar.height : 0) },
           barShown: beside || below, smallestButton: Math.min(...buttons.map(b => Math.min(b.width, b.height))) };
}));

async function tapCell(page, column, row) {
  const { box } = await geometry(page);
  await page.touchscreen.tap(box.left + (column * 8 + 4) * box.width / 640, box.top + (row * 16 + 8) * box.height / 400);
}

// Touches sent through the DevTools protocol, each given its time.  The one
// sent as the page reloads is never answered: once the page has loaded
// again, it counts as taken.  Any other touch left unanswered fails.
async function touchscreen(context, page) {
  const client = await context.newCDPSession(page);
  let loads = 0;
  page.on('framenavigated', frame => { if (frame === page.mainFrame()) loads++; });
  const started = () => page.waitForFunction(() => window.soridoraPage?.state, null, { timeout: 15000 });
  const send = async (type, touchPoints, what, loadsBefore) => {
    try {
      await within(5, what, client.send('Input.dispatchTouchEvent', { type, touchPoints }));
    } catch (error) {
      if (loads === loadsBefore) throw error;
      await within(20, `${what}: the page after its reload`, started());
    }
  };
  return {
    loads: () => loads,
    started,
    // A touch with these points, and its end; `loadsBefore`: the page's loads
    // before anything that might reload it came.
    tap: async (points, what, loadsBefore) => {
      await send('touchStart', points, what, loadsBefore);
      await send('touchEnd', [], `${what}, its end`, loadsBefore);
    },
  };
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
      const opened = lesson.lesson ? `${address}&lesson=${lesson.lesson}` : address;
      await within(30, `${device.name}: ${lesson.name}: opening the page`, page.goto(opened).then(() => idle(page)));
      for (const [n, [kind, ...where]] of lesson.steps.entries())
        await within(20, `${device.name}: ${lesson.name}: step ${n + 1}, ${[kind, ...where].join(' ')}`, (async () => {
          if (kind === 'cell') await tapCell(page, ...where);
          else if (kind === 'bar') await page.locator(`#keybar [data-token="${where[0]}"]`).tap({ timeout: 10000 });
          else await tapCell(page, 40, 20);
          await idle(page);
        })());
      const expected = join(out, `${lesson.name}-headless.png`), actual = join(out, `${device.name}-${lesson.name}.png`);
      runHeadless(soridora, ['--headless', ...(lesson.lesson ? ['--lesson', lesson.lesson] : []), '--keys', lesson.keys,
                             '--png', expected]);
      const png = await within(10, `${device.name}: ${lesson.name}: the page's picture`,
                               page.evaluate(() => soridoraPage.picture()));
      writeFileSync(actual, Buffer.from(png.split(',')[1], 'base64'));
      if (picturesMatch(pngCompare, expected, actual)) console.log(`ok ${device.name}: ${lesson.name} by taps alone`);
      else fail(`${device.name}: ${lesson.name} by taps: ${actual} differs from ${expected}`);
    }
    await context.close();
  }

  // A storm of taps and touches at the usual pace, during drawing and at key
  // waits, with several fingers at once: nothing breaks.  (A tap may end the
  // program on 終了, and one on 「もう一度始める」 reloads the page.)
  {
    const { context, page } = await open(devices[0], address.replace('?pass-us=0', ''));
    const fingers = await touchscreen(context, page);
    let roundsBefore = [0, 0];  // the page's loads at the start of the round before this one, and of this one
    for (let i = 0; i < 400; ++i) {
      roundsBefore = [roundsBefore[1], fingers.loads()];
      const points = Array.from({ length: 1 + (i % 3) }, () => ({ x: Math.random() * 1024, y: Math.random() * 768 }));
      await fingers.tap(points, `tap storm: touch ${i + 1} of 400`, roundsBefore[0]);
    }
    const state = await within(20, 'the page after the tap storm',
                               fingers.started().then(() => page.evaluate(() => soridoraPage.state)));
    if (!['waiting', 'running', 'ended'].includes(state)) fail(`after the tap storm the page is ${state}`);
    else console.log(`ok tap storm: the page is ${state}` +
                     (fingers.loads() ? `, reloaded ${fingers.loads()} times from 「もう一度始める」` : ''));
    await context.close();
  }

  // What the storm may come to: 終了, then 「もう一度始める」 with touches
  // right after it, as the page reloads.  It takes touches again.
  {
    const { context, page } = await open(devices[0]);
    const fingers = await touchscreen(context, page);
    for (let round = 1; round <= 3; ++round) {
      const what = `start again, round ${round}`;
      const { box } = await geometry(page);
      const end = { x: box.left + (16 * 8 + 4) * box.width / 640, y: box.top + (11 * 16 + 8) * box.height / 400 };
      await fingers.tap([end], `${what}: a tap on 終了`, fingers.loads());
      await page.waitForFunction(() => soridoraPage.state === 'ended', null, { timeout: 10000 });
      const again = await within(10, `${what}: 「もう一度始める」`, page.evaluate(() => {
        const button = document.getElementById('again').getBoundingClientRect();
        return { x: button.x + button.width / 2, y: button.y + button.height / 2 };
      }));
      const loadsBefore = fingers.loads();
      await fingers.tap([again], `${what}: a tap on 「もう一度始める」`, loadsBefore);
      for (let i = 0; i < 3; ++i)
        await fingers.tap([{ x: 40 + 300 * i, y: 600 }], `${what}: touch ${i + 1} after 「もう一度始める」`, loadsBefore);
      await within(20, `${what}: the page after its reload`, fingers.started().then(() => idle(page)));
      if (fingers.loads() === loadsBefore) fail(`${what}: the page did not reload`);
    }
    console.log('ok 「もう一度始める」 reloads the page, which takes touches again, three times');
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
