// The web build in headless Chromium: the page, typed into as a pupil would,
// must show exactly the picture of the headless program given the same keys.
//   node tests/web/e2e.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { idle, keyForPage, launchChromium, pageTestArguments, showsHeadless, typeKeys } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('e2e.mjs');

const cases = [
  { name: 'title', keys: '' },
  { name: 'settings', keys: 'Enter Enter Down' },
  { name: 'back-to-main-menu', keys: 'Enter Enter 1 Enter 4 Enter Down' },
  { name: 'prism', keys: 'Enter Enter 1 Enter 3 Enter 1 Enter a a a a a a a' },
  { name: 'lifted-cylinder', keys: '2 Enter 2 Enter 1 Enter 2 Enter 3 Enter a a' },
  // Every other animation, since each waits from code of its own.
  { name: 'cylinder', keys: 'Enter 2 Enter 1 Enter 2 Enter 2 Enter a a a' },
  { name: 'pyramid', keys: 'Enter 3 Enter 2 Enter 1 Enter 1 Enter a a a a a a a' },
  { name: 'cone', keys: 'Enter 4 Enter 3 Enter 3 Enter 3 Enter a a a Down Enter' },
  { name: 'lifted-prism', keys: '2 Enter Enter 1 Enter 1 Enter 2 Enter a a Up Enter 2 Enter' },
  // The lesson of solids of revolution, opened by the address as by --lesson.
  { name: 'revolution', lesson: 'revolution', keys: 'Down Down' },
  { name: 'revolved-sphere', lesson: 'revolution', keys: '3 Enter 1 Enter 3 Enter 1 Enter a a a a a' },
];

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
let failures = 0;
const fail = message => { console.error(`FAIL ${message}`); failures++; };

// The program runs in a worker where the browser can hand the canvas to
// one, else beside the page; both must draw the same.
const ways = [
  { how: 'in a worker', workers: 1 },
  { how: 'beside the page', workers: 0, prepare: () => { delete window.OffscreenCanvas; } },
];

try {
  let page;
  for (const { how, workers, prepare } of ways) {
    page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    page.on('pageerror', error => fail(`${how}: page error: ${error.message}`));
    if (prepare) await page.addInitScript(prepare);
    for (const { name, keys, lesson } of cases) {
      const expected = join(out, `${name}-headless.png`), actual = join(out, `${name}-page.png`);
      await page.goto(`${address}?pass-us=0${lesson ? `&lesson=${lesson}` : ''}`);
      await idle(page);
      if (page.workers().length !== workers) fail(`${how}: ${page.workers().length} workers, not ${workers}`);
      await typeKeys(page, keys);
      const args = lesson ? ['--lesson', lesson] : [];
      if (await showsHeadless(page, { soridora, pngCompare, keys, expected, actual, args })) console.log(`ok ${name} ${how}: the page shows the headless picture`);
      else fail(`${name} ${how}: the page's picture ${actual} differs from ${expected}`);
    }
  }

  // The picture fills the room the tools' strip leaves it here (1400 x 900
  // without touch, where a strip leaves a larger picture than a column):
  // under the tools, to the foot, centred, at its own shape; the end of the program is said.
  const look = await page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height,
             toolsBottom: document.getElementById('tools').getBoundingClientRect().bottom };
  });
  const top = look.toolsBottom + 4;  // the strip's gap
  if (Math.abs(look.top - top) > 0.5 || Math.abs(look.top + look.height - 900) > 1 ||
      Math.abs(look.left - (1400 - look.width) / 2) > 1 || Math.abs(look.height - look.width * 400 / 640) > 1)
    fail(`the picture stands at ${JSON.stringify(look)}, not centred from ${top} px under the tools to the foot`);
  // The record button, and Shift+F12, record the program's frames as an
  // animated GIF, downloaded under a picture's name once stopped (that it
  // holds the headless recording's frames, record.mjs shows).
  for (const [how, start, stop] of [
    ['the Record button', () => page.getByRole('button', { name: '録画' }).click(),
     () => page.getByRole('button', { name: '録画' }).click()],
    ['Shift+F12', () => page.keyboard.press('Shift+F12'), () => page.keyboard.press('Shift+F12')],
  ]) {
    await page.goto(`${address}?pass-us=10`);
    await idle(page);
    await start();
    if (!(await page.waitForSelector('#recording', { state: 'visible', timeout: 5000 }).then(() => true, () => false)))
      fail(`${how}: no mark while recording within 5 s`);
    await page.keyboard.press(keyForPage('Down'));
    await page.waitForTimeout(1500);
    const downloaded = page.waitForEvent('download', { timeout: 10000 });
    await stop();
    const gif = await downloaded;
    const bytes = readFileSync(await gif.path());
    const name = gif.suggestedFilename();
    if (!/^soridora-\d{8}-\d{6}\.gif$/.test(name)) fail(`${how}: the recording is named ${name}`);
    else if (bytes.subarray(0, 6).toString('latin1') !== 'GIF89a') fail(`${how}: ${name} is not a GIF`);
    else if (await page.isVisible('#recording')) fail(`${how}: the mark stays after the recording stopped`);
    else console.log(`ok ${how}: a GIF recording of ${bytes.length} bytes as ${name}`);
  }

  await page.goto(`${address}?pass-us=0`);
  await idle(page);
  await page.keyboard.press('3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => soridoraPage.state === 'ended', null, { timeout: 10000 });
  if (!(await page.isVisible('#ended'))) fail('the page does not say that the program has ended');
  else console.log('ok ended: the page says so and offers to start again');
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
