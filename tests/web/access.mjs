// The page for a pupil who uses a keyboard or a screen reader, and for one
// with a keyboard on a touch device: a ring on the picture when the keyboard
// brings the focus to it (not as the page opens), Tab through the tools before the key bar, the key
// bar named apart from the button that shows it and kept when a key is
// typed on a touch device, the live region saying a menu's prompt and a
// list's heading where they are new, the item that became highlighted and
// each prompt, without the screen's marks, and the end of the program said in
// Japanese, where Enter starts it again.
//   node tests/web/access.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, typeKeys, within } from './browser.mjs';

const { webDir, out } = pageTestArguments('access.mjs');
const { check, status } = failures();

const desktop = { name: 'desktop', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false };
const ipad = { name: 'ipad', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/?pass-us=0`;
const browser = await launchChromium();

async function open(device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  page.on('pageerror', error => check(false, `${device.name}: page error: ${error.message}`));
  await within(30, `${device.name}: opening the page`, page.goto(address).then(() => idle(page)));
  return { context, page };
}

// The names of what Tab brings the focus to, `count` times from where it is.
async function tabStops(page, count) {
  const stops = [];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press('Tab');
    stops.push(await page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.id));
  }
  return stops;
}
const tools = ['速さ', '一時停止', '録画', '画像を保存', 'キーのボタン', '全画面', '使い方'];
const keys = ['上', '下', '1', '2', '3', '4', '5', '決定'];
const spoken = page => page.evaluate(() => document.getElementById('spoken').textContent);
// Whether the picture shows its focus ring.
const ringShown = page => within(10, 'the picture\'s ring', page.evaluate(() => {
  const canvas = document.getElementById('screen'), style = getComputedStyle(canvas);
  return document.activeElement === canvas && style.outlineStyle === 'solid' && parseFloat(style.outlineWidth) >= 2;
}));
async function tabToPicture(page) {
  await within(20, 'Tab to the picture', (async () => {
    for (let i = 0; i < 20 && await page.evaluate(() => document.activeElement?.id) !== 'screen'; ++i)
      await page.keyboard.press('Tab');
  })());
}
const barShown = page => page.evaluate(() => document.getElementById('keybar').getClientRects().length > 0);

try {
  // Without touch: Tab goes round the tools and back to the picture, which shows a ring.
  {
    const { context, page } = await open(desktop);
    const stops = await within(20, 'desktop: Tab round the page', tabStops(page, tools.length + 2));
    const back = stops.indexOf('ソリドーラの画面');
    check(JSON.stringify(stops.slice(0, tools.length)) === JSON.stringify(tools) && back > tools.length - 1,
          `desktop: Tab goes through the tools and back to the picture (${stops.join(' ')})`);
    await tabToPicture(page);
    const ring = await within(10, 'desktop: the picture\'s ring', page.evaluate(() => {
      const canvas = document.getElementById('screen'), style = getComputedStyle(canvas);
      const { left, top } = canvas.getBoundingClientRect();
      return { focused: document.activeElement === canvas, visible: canvas.matches(':focus-visible'),
               style: style.outlineStyle, width: parseFloat(style.outlineWidth), box: { left, top } };
    }));
    check(ring.focused && ring.visible && ring.style === 'solid' && ring.width >= 2,
          `desktop: the picture shows a ring when Tab brings the focus to it (${JSON.stringify(ring)})`);
    await page.screenshot({ path: join(out, 'desktop-picture-focused.png') });
    await page.mouse.click(ring.box.left + 10, ring.box.top + 10);
    check(!(await ringShown(page)), 'desktop: a click on the picture leaves it focused without the ring');
    await page.keyboard.press('Tab');
    await tabToPicture(page);
    check(await ringShown(page), 'desktop: Tab back to the picture shows the ring again');
    check(!(await barShown(page)), 'desktop: no key bar without touch');
    await context.close();
  }

  // A pace chosen with the mouse gives the keys back to the program: the
  // next Enter goes on in the menu.  One chosen with the keys leaves the
  // focus on the control, where the next arrow chooses again.
  {
    const { context, page } = await open(desktop);
    const where = () => page.evaluate(() => ({ focused: document.activeElement?.id, pace: document.getElementById('pace').value }));
    const byMouse = await within(20, 'desktop: a pace chosen with the mouse, then Enter', (async () => {
      const before = await where();
      await page.click('#pace');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('Enter');
      // The choice comes from the control's list a moment after the key.
      await page.waitForFunction(pace => document.getElementById('pace').value !== pace, before.pace, { timeout: 5000 })
        .catch(() => {});
      const chosen = await where();
      await page.keyboard.press('Enter');
      await idle(page);
      return { before: before.pace, ...chosen, said: await spoken(page) };
    })());
    check(byMouse.focused === 'screen' && byMouse.pace !== byMouse.before && byMouse.said === '角柱',
          `desktop: after a pace chosen with the mouse the picture has the focus and Enter opens the lesson ` +
          `(${JSON.stringify(byMouse)})`);
    const byKeys = await within(20, 'desktop: a pace chosen with the keys', (async () => {
      await page.focus('#pace');
      const before = await where();
      await page.keyboard.press('ArrowUp');
      return { before: before.pace, ...(await where()) };
    })());
    check(byKeys.focused === 'pace' && byKeys.pace !== byKeys.before,
          `desktop: a pace chosen with the arrow keys keeps the focus on the control (${JSON.stringify(byKeys)})`);
    await context.close();
  }

  // Without touch the page opens with the focus on the picture, ringless
  // until Tab moves the focus: on a Chromebook, a laptop, a projector.
  for (const [name, width, height] of [['chromebook', 1366, 768], ['laptop', 1280, 800], ['projector', 1920, 1080]]) {
    const { context, page } = await open({ name, viewport: { width, height }, deviceScaleFactor: 1, hasTouch: false });
    const opened = await ringShown(page), focused = await page.evaluate(() => document.activeElement?.id);
    if (name === 'projector') await page.screenshot({ path: join(out, 'projector-opened.png') });
    await within(10, `${name}: Tab round to the picture`, page.keyboard.press('Tab'));
    await tabToPicture(page);
    check(focused === 'screen' && !opened && await ringShown(page),
          `${name}: the picture has the focus without a ring as the page opens, and a ring after Tab (${focused}, ${opened})`);
    await context.close();
  }

  // With touch: the tools, then the key bar, named apart from the tool that shows it.
  {
    const { context, page } = await open(ipad);
    check(!(await ringShown(page)), 'ipad: no ring on the picture before Tab');
    const stops = await within(20, 'ipad: Tab through the page', tabStops(page, tools.length + keys.length));
    check(JSON.stringify(stops) === JSON.stringify([...tools, ...keys]),
          `ipad: Tab goes through the tools, then the key bar (${stops.join(' ')})`);
    const names = await within(10, 'ipad: the names', Promise.all([
      page.getByRole('group', { name: 'プログラムのキー', exact: true }).count(),
      page.getByRole('button', { name: 'キーのボタン', exact: true }).count(),
      page.getByRole('group', { name: 'キーのボタン', exact: true }).count(),
    ]));
    check(JSON.stringify(names) === '[1,1,0]',
          `ipad: the key bar is the group プログラムのキー, the tool that shows it the button キーのボタン (${names})`);
    await context.close();
  }

  // A key typed on a touch device leaves the key bar where it is; the live
  // region says a new prompt or heading, the item that became highlighted,
  // each prompt, and no full-width marks.
  {
    const { context, page } = await open(ipad);
    const before = await page.evaluate(() => JSON.stringify(document.getElementById('screen').getBoundingClientRect()));
    const said = [];
    const title = await within(10, 'ipad: the live region at the title', spoken(page));
    check(title === '勉強することを 上下で選び、エンターキーを押しましょう\n母線の移動シミューレション',
          `ipad: at the title the live region says the menu's prompt, then its item (${JSON.stringify(title)})`);
    for (const [typed, expected] of [
      ['1 Enter', '角柱'],  // the solid menu's prompt is the title's, said already
      ['1 Enter', '上下キーで選び、エンターキーを押しましょう\n移動速度\n速い'],  // the new prompt, the heading, the item
      ['1 Enter', '横幅間隔\n狭い'],  // the spacing list's heading and item, not the speed still highlighted above it
      ['Down', '普通'],
      ['Up 1 Enter', '立体高さ\n低い'],
      ['1 Enter', 'エンターキーを押しましょう'],  // the prism's first prompt
    ]) {
      await typeKeys(page, typed);
      const text = await within(10, `ipad: the live region after ${typed}`, spoken(page));
      said.push(text);
      check(text === expected, `ipad: after "${typed}" the live region says ${expected} (${JSON.stringify(text)})`);
    }
    check(!said.some(text => /[\uff01-\uff5e\u2190-\u21ff\u2500-\u25ff]/.test(text)),
          `ipad: nothing said holds a full-width mark, an arrow or a shape (${said.join(' / ')})`);
    // The next prompt is the same text: the region is written anew, so that it is said again.
    await within(10, 'ipad: watching the live region', page.evaluate(() => {
      window.writtenSpoken = [];
      new MutationObserver(() => writtenSpoken.push(document.getElementById('spoken').textContent))
        .observe(document.getElementById('spoken'), { childList: true, characterData: true, subtree: true });
    }));
    await typeKeys(page, 'a');
    const written = await within(10, 'ipad: the next prompt said', page.waitForFunction(
        () => writtenSpoken.at(-1) === 'エンターキーを押しましょう' && writtenSpoken.length >= 2, null, { timeout: 5000 })
      .then(() => page.evaluate(() => writtenSpoken)).catch(() => page.evaluate(() => writtenSpoken)));
    check(written.at(-1) === 'エンターキーを押しましょう' && written.length >= 2,
          `ipad: the next prompt, the same text, is written anew (${JSON.stringify(written)})`);
    const after = await page.evaluate(() => JSON.stringify(document.getElementById('screen').getBoundingClientRect()));
    check(await barShown(page) && after === before, `ipad: the key bar stays, the picture where it was, after keys typed`);
    await context.close();
  }

  // The end of the program, said in Japanese, with the focus on its button
  // to start again: Enter starts again, with no Tab first.
  {
    const { context, page } = await open(desktop);
    await typeKeys(page, '3 Enter');
    await within(10, 'the end screen', page.waitForSelector('#ended', { state: 'visible' }));
    const end = await page.evaluate(() => document.getElementById('ended').innerText);
    check(/プログラムは終了しました/.test(end) && /もう一度始める/.test(end) && !/[A-Za-z]/.test(end),
          `the end is said in Japanese alone (${JSON.stringify(end)})`);
    const focused = await page.evaluate(() => document.activeElement?.textContent);
    check(focused === 'もう一度始める', `the end screen has the focus on もう一度始める (${focused})`);
    const again = await within(20, 'Enter on the end screen', (async () => {
      const reloaded = page.waitForEvent('load', { timeout: 10000 });
      await page.keyboard.press('Enter');
      await reloaded;
      await idle(page);
      return page.evaluate(() => soridoraPage.state);
    })()).catch(error => error.message);
    check(again === 'waiting', `Enter on the end screen starts the program again (${again})`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
