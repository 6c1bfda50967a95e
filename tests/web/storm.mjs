// The page's tools under a pupil's hands: the picture button saves the
// program's picture; a storm of thousands of taps, key-bar presses, help
// sheets, recordings and pictures mixed breaks nothing and keeps memory flat
// (that presses while drawing skip no stage, presses.mjs shows).
//   node tests/web/storm.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('storm.mjs');
const { check, status } = failures();
const kActions = 2000;

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
const ipad = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// Each step within its own time, named when it gives no answer.
const within = (what, promise, ms = 10000) => Promise.race([
  promise, new Promise((_, failed) => setTimeout(() => failed(new Error(`${what}: no answer within ${ms} ms`)), ms))]);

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
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  let errors = 0;
  page.on('pageerror', error => { errors++; console.error(`page error: ${error.message}`); });
  page.on('download', download => download.cancel().catch(() => {}));
  await page.goto(address);
  await idle(page);
  const cdp = await context.newCDPSession(page);
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await cdp.send('Runtime.getHeapUsage')).usedSize;
  };
  const heapBefore = await heap();
  const controls = ['#help', '#record', '#picture', ...['Up', 'Down', '1', '2', '3', 'Enter'].map(t => `#keybar [data-token="${t}"]`)];
  const boxes = await page.evaluate(selectors => selectors.map(selector => {
    const { left, top, width, height } = document.querySelector(selector).getBoundingClientRect();
    return { x: left + width / 2, y: top + height / 2 };
  }), controls);
  let seed = 12345;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  // A tap may end the program on 終了: the page is then opened again by the
  // test, not by a touch on 「もう一度始める」 that would land as it reloads.
  let ends = 0;
  for (let i = 0; i < kActions; ++i) {
    if (await page.evaluate(() => soridoraPage.state === 'ended')) {
      ends++;
      await page.goto(address);
      await idle(page);
    }
    const where = random() < 0.3 ? boxes[Math.floor(random() * boxes.length)] : { x: random() * 1024, y: random() * 768 };
    await within(`action ${i}`, cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [where] })
      .then(() => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] })));
  }
  // Whatever the storm left open is closed, and the program still answers.
  if (await page.isVisible('#help-sheet')) await page.keyboard.press('Escape');
  if ((await page.getAttribute('#record', 'aria-pressed')) === 'true') await page.locator('#record').tap();
  const state = await page.evaluate(() => soridoraPage.state);
  check(errors === 0 && ['waiting', 'running', 'ended'].includes(state),
        `after ${kActions} actions the page is ${state}, with ${errors} errors (the program ended ${ends} times)`);
  const heapAfter = await heap();
  check(heapAfter < heapBefore * 1.5 + 2e6, `memory stays flat: ${(heapBefore / 1e6).toFixed(1)} MB, then ${(heapAfter / 1e6).toFixed(1)} MB`);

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
