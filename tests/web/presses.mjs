// No stage skipped on a tablet: presses of the key bar's 決定, a clicker's
// Page Down and taps on the picture, made while the program draws, count for
// nothing, so that the program stops at the stage that follows; keys typed on
// a keyboard are still typed ahead.
//   node tests/web/presses.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('presses.mjs');
const { check, status } = failures();

const ipad = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
// The prism at 遅い: its first stage takes seconds to draw at ゆっくり.
const toTheSweep = '1 Enter 1 Enter 3 Enter 1 Enter 1 Enter';

// Reaches the last key before the sweep at once, by the key bar or the
// keyboard, then starts the sweep at ゆっくり.
async function startTheSweep(page, by) {
  await page.goto(`${address}?pass-us=0`);
  await idle(page);
  const keys = toTheSweep.split(' ');
  for (const key of keys.slice(0, -1)) {
    if (by === 'bar') await page.locator(`#keybar [data-token="${key}"]`).tap();
    else await page.keyboard.press(key);
    await idle(page);
  }
  await page.selectOption('#pace', '0.5');
  if (by === 'bar') await page.locator('#keybar [data-token="Enter"]').tap();
  else await page.keyboard.press('Enter');
  await page.waitForFunction(() => soridoraPage.state === 'running');
}

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

// Four presses of one kind while the first stage is drawn.
const pressings = [
  ['four presses of 決定', page => page.locator('#keybar [data-token="Enter"]').tap()],
  ['four Page Downs of a clicker', page => page.keyboard.press('PageDown')],
  ['four taps on the picture', page => page.locator('#screen').tap({ position: { x: 500, y: 300 } })],
];

try {
  const context = await browser.newContext(ipad);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  page.on('pageerror', error => check(false, `page error: ${error.message}`));
  for (const [what, pressOnce] of pressings) {
    // On a loaded machine the stage may be drawn before the fourth press is
    // made; such a round tells nothing, and is made again.
    let drawing = false;
    for (let round = 0; round < 3 && !drawing; ++round) {
      await startTheSweep(page, 'bar');
      drawing = true;
      for (let i = 0; i < 4; ++i) {
        await pressOnce(page);
        drawing &&= await page.evaluate(() => soridoraPage.state === 'running');
      }
      // Presses that went through would have the program draw the next stages.
      if (!(await idle(page).then(() => true, () => false))) break;
    }
    if (!(await idle(page).then(() => true, () => false))) {
      check(false, `${what} while drawing: the program does not stop at the next key wait within 10 s`);
      continue;
    }
    const expected = join(out, 'first-stage-headless.png'), actual = join(out, `first-stage-${what.replaceAll(' ', '-')}.png`);
    check(drawing, `${what}: made while the program draws (in one of three rounds)`);
    check(await showsHeadless(page, { soridora, pngCompare, keys: toTheSweep, expected, actual }),
          `${what} while drawing: the program waits at the stage that follows (${actual} as ${expected})`);
  }

  // Enter typed on a keyboard while drawing is the program's key, typed ahead as always.
  await startTheSweep(page, 'keyboard');
  await page.keyboard.press('Enter');
  await idle(page);
  const expected = join(out, 'second-stage-headless.png'), actual = join(out, 'second-stage-typed.png');
  check(await showsHeadless(page, { soridora, pngCompare, keys: `${toTheSweep} Enter`, expected, actual }),
        'Enter typed on a keyboard is typed ahead');
  await context.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
