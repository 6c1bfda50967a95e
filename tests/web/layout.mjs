// The page on a pupil's phone and tablet: taps that land on an item's whole
// band, a phone held sideways with the picture as tall as the room and no
// tool over it, the hint to turn a phone, the help sheet that pauses, the
// pace in force, reduced motion, and Japanese names for every control.
//   node tests/web/layout.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless, typeKeys } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('layout.mjs');
const { check, status } = failures();

const touch = { hasTouch: true, isMobile: true };
const devices = [
  { name: 'phone-sideways', viewport: { width: 802, height: 293 }, deviceScaleFactor: 3, ...touch },
  { name: 'phone-upright', viewport: { width: 393, height: 727 }, deviceScaleFactor: 2.75, ...touch },
  { name: 'ipad-landscape', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, ...touch },
  { name: 'ipad-portrait', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, ...touch },
  { name: 'chromebook', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, hasTouch: false },
];

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

async function open(device, query = '?pass-us=0') {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  page.on('pageerror', error => check(false, `${device.name ?? 'page'}: page error: ${error.message}`));
  await page.goto(address + query);
  await idle(page);
  return { context, page };
}

// The picture's box, and the boxes of the tools and key-bar buttons that are shown.
const boxes = page => page.evaluate(() => {
  const plain = ({ left, top, right, bottom, width, height }) => ({ left, top, right, bottom, width, height });
  const shown = element => element.getClientRects().length > 0;
  return {
    picture: plain(document.getElementById('screen').getBoundingClientRect()),
    controls: [...document.querySelectorAll('#tools > *, #keybar button')].filter(shown)
      .map(element => ({ name: element.getAttribute('aria-label'), ...plain(element.getBoundingClientRect()) })),
    over: document.body.classList.contains('tools-over'),
  };
});
const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

// A tap at picture pixel (x, y).
async function tapPicture(page, x, y) {
  const { picture } = await boxes(page);
  await page.touchscreen.tap(picture.left + (x + 0.5) * picture.width / 640, picture.top + (y + 0.5) * picture.height / 400);
}

try {
  for (const device of devices) {
    const { context, page } = await open(device);
    const { picture, controls, over } = await boxes(page);
    const covering = controls.filter(control => overlaps(control, picture)).map(control => control.name);
    check(!over && !covering.length, `${device.name}: no tool or key over the picture${covering.length ? ` (${covering})` : ''}`);
    if (device.name === 'phone-sideways')
      check(Math.abs(picture.height - 293) < 0.5, `${device.name}: the picture is as tall as the room (${picture.height} of 293)`);
    const small = controls.filter(control => Math.min(control.width, control.height) < 44).map(control => control.name);
    check(!small.length, `${device.name}: every control at least 44 px${small.length ? ` (not ${small})` : ''}`);
    await context.close();
  }

  // Taps between items and beside a short caption choose the nearer item.
  const ipad = devices[2];
  for (const [where, x, y, keys] of [
    ['the upper half of the blank row between items 1 and 2', 20 * 8, 8 * 16 + 3, '1 Enter'],
    ['the lower half of the blank row between items 2 and 3', 20 * 8, 10 * 16 + 12, '3 Enter'],
    ['right of the short caption 終了, under the longest', 30 * 8, 11 * 16 + 8, '3 Enter'],
  ]) {
    const { context, page } = await open(ipad);
    await tapPicture(page, x, y);
    await idle(page);
    const expected = join(out, `tap-${keys.replace(' ', '-')}-headless.png`), actual = join(out, `tap-${x}-${y}.png`);
    check(await showsHeadless(page, { soridora, pngCompare, keys, expected, actual }), `a tap on ${where} chooses as ${keys}`);
    await context.close();
  }

  // An upright phone suggests turning it, until it is turned or the hint tapped away.
  {
    const { context, page } = await open(devices[1]);
    check(await page.isVisible('#turn-hint'), 'an upright phone shows the hint to turn it');
    await page.locator('#turn-hint').tap();
    check(!(await page.isVisible('#turn-hint')), 'a tap puts the hint away');
    await context.close();
    const turned = await open(devices[1]);
    await turned.page.setViewportSize({ width: 727, height: 393 });
    await turned.page.setViewportSize({ width: 393, height: 727 });
    check(!(await turned.page.isVisible('#turn-hint')), 'a phone turned once no longer shows the hint');
    await turned.context.close();
  }

  // On a first visit with touch, one line says how to go on, until the first press; not again after.
  {
    const { context, page } = await open(ipad);
    check(await page.isVisible('#touch-hint'), 'a first visit with touch says how to go on');
    await page.locator('#keybar [data-token="Down"]').tap();
    check(!(await page.isVisible('#touch-hint')), 'the first press puts the line away');
    await page.reload();
    await idle(page);
    check(!(await page.isVisible('#touch-hint')), 'the next visit does not say it again');
    await context.close();
  }

  // The help sheet opens over the picture and holds the program while open;
  // Esc and a tap outside it close it, and the program goes on.
  {
    // The prism at 遅い and ゆっくり: its base takes a second or two to draw.
    const { context, page } = await open(ipad);
    await typeKeys(page, '1 Enter 1 Enter 3 Enter 1 Enter 1');
    await page.selectOption('#pace', '0.5');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => soridoraPage.state === 'running');
    await page.locator('#help').tap();
    check(await page.isVisible('#help-sheet'), 'help: the sheet opens');
    await page.waitForFunction(() => document.getElementById('pause').getAttribute('aria-pressed') === 'true');
    const framesDrawn = () => page.evaluate(() => soridoraPage.drawn().then(drawn => drawn.framesDrawn));
    const drawn = await framesDrawn();
    await page.waitForTimeout(500);
    check(await framesDrawn() === drawn, 'help: nothing is drawn while it is open');
    await page.keyboard.press('Escape');
    check(!(await page.isVisible('#help-sheet')), 'help: Esc closes it');
    await page.waitForFunction(() => document.getElementById('pause').getAttribute('aria-pressed') === 'false');
    await page.waitForFunction(n => soridoraPage.drawn().then(now => now.framesDrawn > n), drawn);
    check(true, 'help: the program goes on once it is closed');
    await page.locator('#help').tap();
    await page.touchscreen.tap(5, 5);
    check(!(await page.isVisible('#help-sheet')), 'help: a tap outside closes it');
    await context.close();
  }

  // The pace control shows the pace in force, also one from the address.
  for (const [query, shown] of [['?pace=0.75', '0.75倍'], ['?pace=2', 'はやい'], ['?pass-us=0', '一度に'], ['', 'ふつう']]) {
    const { context, page } = await open(devices[4], query);
    const text = await page.evaluate(() => document.getElementById('pace').selectedOptions[0].textContent);
    check(text === shown, `the pace control shows ${shown} for "${query}" (${text})`);
    await context.close();
  }

  // Under reduced motion each stage appears at once: the prism at 遅い, from
  // the address, reaches its first key wait in far less time than at the
  // usual pace, with the same picture.
  {
    const timeToFirstStage = async motion => {
      const context = await browser.newContext({ ...ipad, reducedMotion: motion });
      const page = await context.newPage();
      const started = Date.now();
      await page.goto(`${address}?solid=prism&speed=3`);
      await idle(page);
      return { context, page, took: Date.now() - started };
    };
    const usual = await timeToFirstStage('no-preference');
    await usual.context.close();
    const { context, page, took } = await timeToFirstStage('reduce');
    const expected = join(out, 'reduced-headless.png'), actual = join(out, 'reduced.png');
    const same = await showsHeadless(page, { soridora, pngCompare, keys: '1 Enter 1 Enter 3 Enter 1 Enter 1 Enter', expected, actual });
    check(same && took < usual.took / 2, `reduced motion: the first stage at once (${took} ms, ${usual.took} ms at the usual pace)`);
    const text = await page.evaluate(() => document.getElementById('pace').selectedOptions[0].textContent);
    check(text === '一度に', `reduced motion: the pace control says 一度に (${text})`);
    await context.close();
  }

  // Every control is named in Japanese; the key bar keeps its tokens.
  {
    const { context, page } = await open(ipad);
    const names = await page.evaluate(() => [...document.querySelectorAll('#tools > *, #keybar button')]
      .map(control => control.getAttribute('aria-label')));
    const expected = ['上', '下', '1', '2', '3', '4', '5', '決定', '速さ', '一時停止', '録画', '画像を保存', 'キーのボタン', '全画面', '使い方'];
    check(JSON.stringify(names) === JSON.stringify(expected), `the controls' names: ${names.join(' ')}`);
    const tokens = await page.evaluate(() => [...document.querySelectorAll('#keybar button')].map(b => b.dataset.token).join(' '));
    check(tokens === 'Up Down 1 2 3 4 5 Enter', `the key bar's tokens: ${tokens}`);
    // The live region says the highlighted item, and the prompt, as text.
    const spoken = () => page.evaluate(() => document.getElementById('spoken').textContent);
    check(await spoken() === '母線の移動シミュ－レション', `the live region at the title: ${await spoken()}`);
    await page.locator('#keybar [data-token="Down"]').tap();
    await idle(page);
    check(await spoken() === '底面の移動シミュ－レション', `the live region after 下: ${await spoken()}`);
    await page.locator('#keybar [data-token="Up"]').tap();
    await idle(page);
    // Tab goes from the picture to the tools and back to the picture.
    const focused = [];
    for (let i = 0; i < names.length + 1; ++i) {
      await page.keyboard.press('Tab');
      focused.push(await page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.id));
    }
    check(focused.includes('速さ') && focused.includes('使い方'), `Tab reaches the tools: ${focused.join(' ')}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
