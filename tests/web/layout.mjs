// The page on a pupil's phone and tablet and a teacher's screen: taps that
// land on an item's whole band, a phone held sideways with the picture as
// tall as the room, no tool, mark or hint over the picture on any of them,
// a phone or tablet turned laid out as one opened so, the hint to turn a phone, the help sheet that opens at its top and pauses,
// the pace in force, reduced motion, and Japanese names for every control.
//   node tests/web/layout.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless, typeKeys, within } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('layout.mjs');
const { check, status } = failures();

const touch = { hasTouch: true, isMobile: true };
const devices = [
  { name: 'phone-sideways', viewport: { width: 802, height: 293 }, deviceScaleFactor: 3, ...touch },
  { name: 'phone-upright', viewport: { width: 393, height: 727 }, deviceScaleFactor: 2.75, ...touch },
  { name: 'ipad-landscape', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, ...touch },
  { name: 'ipad-portrait', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, ...touch },
  { name: 'chromebook', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, hasTouch: false },
  { name: 'desktop', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false },
  { name: 'narrow-phone', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, ...touch },
];

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

async function open(device, query = '?pass-us=0') {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  page.on('pageerror', error => check(false, `${device.name ?? 'page'}: page error: ${error.message}`));
  await within(30, `${device.name ?? 'page'}: opening ${query}`, page.goto(address + query).then(() => idle(page)));
  return { context, page };
}

// The picture's box, and the boxes of the tools, key-bar buttons, marks and hints that are shown.
const boxes = page => within(10, 'the boxes on the page', page.evaluate(() => {
  const plain = ({ left, top, right, bottom, width, height }) => ({ left, top, right, bottom, width, height });
  const shown = element => element.getClientRects().length > 0;
  const named = element => ({ name: element.getAttribute('aria-label') ?? element.id, ...plain(element.getBoundingClientRect()) });
  return {
    picture: plain(document.getElementById('screen').getBoundingClientRect()),
    controls: [...document.querySelectorAll('#tools > *, #keybar button')].filter(shown).map(named),
    marks: [...document.querySelectorAll('#status > *')].filter(shown).map(named),
    status: plain(document.getElementById('status').getBoundingClientRect()),
    view: { left: 0, top: 0, right: innerWidth, bottom: innerHeight },
  };
}));
const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;

// Every mark and hint that can show at once on the device, the program's
// refusal of `?solid=sphere` among them, held (not put away after its
// seconds) and laid out as a mark that comes is.
async function showEveryMark(page) {
  await within(10, 'the marks shown', page.evaluate(() => {
    const touch = matchMedia('(any-pointer: coarse)').matches;
    for (const id of ['paused', 'recording', 'notice', 'saved', touch ? 'touch-hint' : 'focus-hint']) {
      const mark = document.getElementById(id);
      clearTimeout(mark.hideTimer);
      mark.hidden = false;
    }
    document.getElementById('notice').textContent = soridoraPage.notice;
    document.getElementById('saved').textContent = '保存しました: soridora-20261222-112524.png';
    dispatchEvent(new Event('resize'));
  }));
}

// A tap at picture pixel (x, y).
async function tapPicture(page, x, y) {
  const { picture } = await boxes(page);
  await page.touchscreen.tap(picture.left + (x + 0.5) * picture.width / 640, picture.top + (y + 0.5) * picture.height / 400);
}

try {
  for (const device of devices) {
    const { context, page } = await open(device);
    const { picture, controls, view } = await boxes(page);
    const covering = controls.filter(control => overlaps(control, picture) || !inside(control, view)).map(control => control.name);
    check(!covering.length && inside(picture, view),
          `${device.name}: no tool or key over the picture or off the screen${covering.length ? ` (${covering})` : ''}`);
    if (device.name === 'phone-sideways')
      check(Math.abs(picture.height - 293) < 0.5, `${device.name}: the picture is as tall as the room (${picture.height} of 293)`);
    const small = controls.filter(control => Math.min(control.width, control.height) < 44).map(control => control.name);
    check(!small.length, `${device.name}: every control at least 44 px${small.length ? ` (not ${small})` : ''}`);
    // The key bar put away (or shown where there is no touch): the picture is
    // never smaller without it, and nothing stands over it either way.
    const barBefore = await page.isVisible('#keybar');
    await within(10, `${device.name}: the key bar's button`, page.click('#toggle-keybar'));
    const toggled = await boxes(page);
    const [withBar, withoutBar] = barBefore ? [picture, toggled.picture] : [toggled.picture, picture];
    const overPicture = toggled.controls.filter(control => overlaps(control, toggled.picture) || !inside(control, view))
      .map(control => control.name);
    check(withoutBar.width >= withBar.width - 0.5 && !overPicture.length,
          `${device.name}: the picture without the key bar (${withoutBar.width} x ${withoutBar.height}) as large as with it ` +
          `(${withBar.width} x ${withBar.height}), nothing over it${overPicture.length ? ` (${overPicture})` : ''}`);
    if (device.name === 'phone-sideways') await page.screenshot({ path: join(out, `${device.name}-keys-toggled.png`) });
    // The marks and hints, the refusal of a bad address among them, beside or under the picture.
    await within(30, `${device.name}: opening ?solid=sphere`, page.goto(`${address}?pass-us=0&solid=sphere`).then(() => idle(page)));
    await showEveryMark(page);
    const after = await boxes(page);
    const misplaced = after.marks.filter(mark => overlaps(mark, after.picture) ||
                                                 after.controls.some(control => overlaps(mark, control)) ||
                                                 !inside(mark, after.status) || !inside(mark, after.view)).map(mark => mark.name);
    check(after.marks.length >= 5 && !misplaced.length && !after.controls.some(control => overlaps(control, after.picture)),
          `${device.name}: ${after.marks.length} marks and hints, each whole and over nothing${misplaced.length ? ` (not ${misplaced})` : ''}`);
    if (['phone-sideways', 'desktop', 'ipad-portrait'].includes(device.name))
      await page.screenshot({ path: join(out, `${device.name}-marks.png`) });
    await context.close();
  }

  // A phone or tablet turned lays out as a page opened at its new size: a
  // mobile browser widens its viewport to any content still as wide as the
  // screen before the turn, and shows the page zoomed out.
  for (const [name, deviceScaleFactor, from, to] of [
    ['a Pixel 5 turned upright', 2.75, [802, 293], [393, 727]],
    ['a Pixel 5 turned sideways', 2.75, [393, 727], [802, 293]],
    ['an iPad turned upright', 2, [1080, 810], [810, 1080]],
    ['an iPad turned sideways', 2, [810, 1080], [1080, 810]],
  ]) {
    const device = { name, deviceScaleFactor, ...touch };
    const sized = ([width, height]) => ({ ...device, viewport: { width, height } });
    const { context, page } = await open(sized(from));
    // After the page's own answer to the turn, and a frame drawn since.
    await within(10, `${name}: the turn`, (async () => {
      await page.evaluate(() => {
        window.turned = new Promise(done => addEventListener('resize', () => requestAnimationFrame(done), { once: true }));
      });
      await page.setViewportSize({ width: to[0], height: to[1] });
      await page.evaluate(() => turned);
    })());
    const view = () => within(10, `${name}: the viewport`, page.evaluate(() => ({
      width: innerWidth, height: innerHeight, scale: visualViewport.scale,
      widest: document.documentElement.scrollWidth, tallest: document.documentElement.scrollHeight })));
    const turned = await view(), turnedBoxes = await boxes(page);
    await page.screenshot({ path: join(out, `turn-${from.join('x')}-${to.join('x')}.png`) });
    await context.close();
    const fresh = await open(sized(to)), freshBoxes = await boxes(fresh.page);
    await fresh.context.close();
    const atSize = JSON.stringify({ width: to[0], height: to[1], scale: 1, widest: to[0], tallest: to[1] });
    check(JSON.stringify(turned) === atSize, `${name}: the viewport is the screen, nothing wider (${JSON.stringify(turned)})`);
    const laidOut = ({ picture, controls }) => JSON.stringify([picture, controls], (key, value) =>
      typeof value === 'number' ? Math.round(value * 4) / 4 : value);
    check(laidOut(turnedBoxes) === laidOut(freshBoxes),
          `${name}: the picture and the buttons as on a page opened at that size ` +
          `(picture ${JSON.stringify(turnedBoxes.picture)}, opened ${JSON.stringify(freshBoxes.picture)})`);
  }

  // Room for the marks is taken only while one is shown: on a Chromebook
  // with touch the picture gives up its foot to the first visit's hint, and
  // takes the whole height back once the hint has gone.
  {
    const chromebookTouch = { name: 'chromebook-touch', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1,
                              hasTouch: true };
    const { context, page } = await open(chromebookTouch);
    const hinted = await boxes(page);
    await within(10, 'chromebook-touch: the first press', page.locator('#keybar [data-token="Down"]').tap().then(() => idle(page)));
    const plain = await boxes(page);
    check(hinted.marks.length === 1 && !overlaps(hinted.marks[0], hinted.picture),
          `chromebook-touch: the hint beside or under the picture (${JSON.stringify(hinted.marks)})`);
    check(!plain.marks.length && Math.abs(plain.picture.height - 768) < 0.5 && Math.abs(plain.picture.top) < 0.5,
          `chromebook-touch: with no mark the picture is the screen's height (${plain.picture.width} x ${plain.picture.height})`);
    await page.screenshot({ path: join(out, 'chromebook-touch-no-marks.png') });
    await context.close();
  }

  // A picture saved while the address's refusal is shown: the saved mark
  // goes beside the refusal, which stays for its own time (six seconds).
  // The marks are logged as they change, by the page's own clock, so that a
  // slow machine cannot make the times wrong.
  {
    const context = await browser.newContext(devices[5]);
    const page = await context.newPage();
    page.setDefaultTimeout(10000);
    await page.addInitScript(() => {
      window.marksLog = [];
      addEventListener('DOMContentLoaded', () => {
        const status = document.getElementById('status');
        new MutationObserver(() => {
          const texts = [...status.children].filter(mark => mark.getClientRects().length).map(mark => mark.textContent);
          marksLog.push({ at: performance.now(), notice: texts.includes(window.soridoraPage?.notice),
                          saved: texts.some(text => /soridora-.*\.png/.test(text)) });
        }).observe(status, { subtree: true, childList: true, characterData: true, attributes: true });
      });
    });
    await within(30, 'opening ?speed=9', page.goto(`${address}?pass-us=0&speed=9`).then(() => idle(page)));
    const saved = within(10, 'the saved picture', page.waitForEvent('download'));
    await within(10, 'the picture button', page.click('#picture'));
    await saved;
    await page.screenshot({ path: join(out, 'notice-and-saved.png') });
    const marks = await within(15, 'the refusal put away', page.waitForFunction(() => {
      const from = marksLog.findIndex(entry => entry.notice);
      const to = from < 0 ? -1 : marksLog.findIndex((entry, at) => at > from && !entry.notice);
      if (to < 0) return false;
      return { lasted: Math.round(marksLog[to].at - marksLog[from].at), together: marksLog.some(entry => entry.notice && entry.saved) };
    }, null, { timeout: 12000 }).then(answer => answer.jsonValue()));
    check(marks.lasted >= 5900 && marks.together,
          `the refusal of ?speed=9 stays its own time with the saved mark beside it (${JSON.stringify(marks)})`);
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
    await within(10, `a tap on ${where}`, tapPicture(page, x, y).then(() => idle(page)));
    const expected = join(out, `tap-${keys.replace(' ', '-')}-headless.png`), actual = join(out, `tap-${x}-${y}.png`);
    check(await showsHeadless(page, { soridora, pngCompare, keys, expected, actual }), `a tap on ${where} chooses as ${keys}`);
    await context.close();
  }

  // An upright phone suggests turning it, until it is turned or the hint tapped away.
  {
    const { context, page } = await open(devices[1]);
    check(await page.isVisible('#turn-hint'), 'an upright phone shows the hint to turn it');
    await within(10, 'the hint to turn the phone tapped', page.locator('#turn-hint').tap());
    check(!(await page.isVisible('#turn-hint')), 'a tap puts the hint away');
    await context.close();
    const turned = await open(devices[1]);
    await within(10, 'the phone turned and back', (async () => {
      await turned.page.setViewportSize({ width: 727, height: 393 });
      await turned.page.setViewportSize({ width: 393, height: 727 });
    })());
    check(!(await turned.page.isVisible('#turn-hint')), 'a phone turned once no longer shows the hint');
    await turned.context.close();
  }

  // On a first visit with touch, one line says how to go on, until the first press; not again after.
  {
    const { context, page } = await open(ipad);
    check(await page.isVisible('#touch-hint'), 'a first visit with touch says how to go on');
    await within(10, 'the first press', page.locator('#keybar [data-token="Down"]').tap());
    check(!(await page.isVisible('#touch-hint')), 'the first press puts the line away');
    await within(30, 'the next visit', page.reload().then(() => idle(page)));
    check(!(await page.isVisible('#touch-hint')), 'the next visit does not say it again');
    await context.close();
  }

  // The help sheet opens over the picture and holds the program while open;
  // Esc and a tap outside it close it, and the program goes on.
  {
    // The prism at 遅い and ゆっくり: its base takes a second or two to draw.
    const { context, page } = await open(ipad);
    await typeKeys(page, '1 Enter 1 Enter 3 Enter 1 Enter 1');
    await within(15, 'help: the prism started at ゆっくり', (async () => {
      await page.selectOption('#pace', '0.5');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => soridoraPage.state === 'running');
    })());
    await within(10, 'help: its button tapped', page.locator('#help').tap());
    check(await page.isVisible('#help-sheet'), 'help: the sheet opens');
    const pauseShown = pressed => page.waitForFunction(
        pressed => document.getElementById('pause').getAttribute('aria-pressed') === pressed, pressed, { timeout: 10000 })
      .then(() => true, () => false);
    check(await pauseShown('true'), 'help: the program pauses while it is open');
    const framesDrawn = () => page.evaluate(() => soridoraPage.drawn().then(drawn => drawn.framesDrawn));
    const drawn = await framesDrawn();
    await page.waitForTimeout(500);
    check(await framesDrawn() === drawn, 'help: nothing is drawn while it is open');
    await page.keyboard.press('Escape');
    check(!(await page.isVisible('#help-sheet')), 'help: Esc closes it');
    const goesOn = await pauseShown('false') &&
      await page.waitForFunction(n => soridoraPage.drawn().then(now => now.framesDrawn > n), drawn, { timeout: 10000 })
        .then(() => true, () => false);
    check(goesOn, 'help: the program goes on once it is closed');
    await within(10, 'help: opened again and a tap outside it', (async () => {
      await page.locator('#help').tap();
      await page.touchscreen.tap(5, 5);
    })());
    check(!(await page.isVisible('#help-sheet')), 'help: a tap outside closes it');
    await context.close();
  }

  // The help sheet names both lessons; a tap on one opens it.  Its every
  // text, its links too, is readable on its dark ground, and each link is a
  // finger's size.
  {
    const { context, page } = await open(ipad, '');
    const sheet = await within(10, 'help: its colours and links', (async () => {
      await page.locator('#help').tap();
      return page.evaluate(() => {
        const luminance = colour => {
          const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map(value => {
            const share = Number(value) / 255;
            return share <= 0.03928 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4;
          });
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const text = document.querySelector('#help-sheet .sheet');
        const ground = luminance(getComputedStyle(text).backgroundColor);
        const contrast = element => {
          const shade = luminance(getComputedStyle(element).color);
          return (Math.max(shade, ground) + 0.05) / (Math.min(shade, ground) + 0.05);
        };
        const written = [...text.querySelectorAll('*')]
          .filter(element => [...element.childNodes].some(node => node.nodeType === Node.TEXT_NODE && node.textContent.trim()));
        return {
          written: written.length,
          faint: written.filter(element => contrast(element) < 4.5)
            .map(element => `${element.textContent.slice(0, 10)} (${contrast(element).toFixed(1)})`),
          links: [...text.querySelectorAll('a')].map(link => {
            const box = link.getBoundingClientRect();
            return { name: link.textContent, width: Math.round(box.width), height: Math.round(box.height) };
          }),
        };
      });
    })());
    check(sheet.written > 5 && sheet.faint.length === 0,
          `help: every text stands out from the sheet by 4.5 at least (faint: ${sheet.faint.join(', ')})`);
    check(sheet.links.length === 2 && sheet.links.every(link => link.width >= 44 && link.height >= 44),
          `help: each lesson's link is 44 px at least each way (${JSON.stringify(sheet.links)})`);
    await page.keyboard.press('Escape');
    const lessonTapped = (name, search) => within(30, `help: the lesson ${name} tapped`, (async () => {
      await page.locator('#help').tap();
      await Promise.all([page.waitForURL(url => new URL(url).search === search), page.getByRole('link', { name }).tap()]);
      await idle(page);
    })());
    await lessonTapped('回転体', '?lesson=revolution');
    check(await showsHeadless(page, { soridora, pngCompare, keys: '', args: ['--lesson', 'revolution'],
                                      expected: join(out, 'help-revolution-headless.png'),
                                      actual: join(out, 'help-revolution-page.png') }),
          'help: the lesson 回転体 opens its title screen');
    await lessonTapped('母線と底面の移動', '');
    check(await showsHeadless(page, { soridora, pngCompare, keys: '', expected: join(out, 'help-motion-headless.png'),
                                      actual: join(out, 'help-motion-page.png') }),
          'help: the lesson of motion opens its title screen');
    await context.close();
  }

  // On a phone held sideways, where the sheet is taller than the screen, it
  // opens at its top; Tab stays within it; Esc closes it and the focus goes
  // back to the button that opened it.
  {
    const { context, page } = await open(devices[0]);
    await within(10, 'help: its button focused and pressed', (async () => {
      await page.focus('#help');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#help-sheet', { state: 'visible' });
    })());
    const sheet = await within(10, 'help: the sheet\'s place', page.evaluate(() => {
      const text = document.querySelector('#help-sheet .sheet');
      const title = document.getElementById('help-title').getBoundingClientRect(), box = text.getBoundingClientRect();
      return { scrollTop: text.scrollTop, scrolls: text.scrollHeight > text.clientHeight,
               titleShown: title.top >= box.top && title.bottom <= box.bottom };
    }));
    check(sheet.scrolls && sheet.scrollTop === 0 && sheet.titleShown,
          `help on a sideways phone: opens at its top, its title in view (${JSON.stringify(sheet)})`);
    await page.screenshot({ path: join(out, 'help-sideways.png') });
    const focusedAfterTabs = async key => {
      const inSheet = [];
      for (let i = 0; i < 4; ++i) {
        await page.keyboard.press(key);
        inSheet.push(await page.evaluate(() => document.getElementById('help-sheet').contains(document.activeElement)));
      }
      return inSheet;
    };
    const forward = await within(10, 'help: Tab', focusedAfterTabs('Tab'));
    const backward = await within(10, 'help: Shift+Tab', focusedAfterTabs('Shift+Tab'));
    check(forward.every(Boolean) && backward.every(Boolean), `help: Tab and Shift+Tab stay within it (${forward} / ${backward})`);
    await page.keyboard.press('Escape');
    const after = await within(10, 'help: after Esc', page.evaluate(() => ({
      open: !document.getElementById('help-sheet').hidden, focused: document.activeElement?.id })));
    check(!after.open && after.focused === 'help', `help: Esc closes it, the focus back on its button (${JSON.stringify(after)})`);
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
    // A pace the address names holds under reduced motion too; one it names
    // wrongly is refused, and reduced motion holds.
    for (const [query, shown] of [['pace=2', 'はやい'], ['pass-us=20', 'ゆっくり'], ['pace=fast', '一度に']]) {
      await page.goto(`${address}?${query}`);
      await idle(page);
      const paceShown = await page.evaluate(() => document.getElementById('pace').selectedOptions[0].textContent);
      check(paceShown === shown, `reduced motion and ?${query}: the pace control says ${shown} (${paceShown})`);
    }
    await context.close();
  }

  // In a frame of another site (a school's learning site), which lets the
  // page fill the screen only where it allows it: the 全画面 button shows
  // only then, and the tools, with or without it, stand clear of the picture.
  for (const { allow, shown } of [{ allow: '', shown: false }, { allow: 'fullscreen', shown: true }]) {
    for (const device of [ipad, devices[0]]) {
      const what = `in a frame ${allow ? `allowing ${allow}` : 'allowing nothing'}, on ${device.name}`;
      const context = await browser.newContext(device);
      const page = await context.newPage();
      page.on('pageerror', error => check(false, `${what}: page error: ${error.message}`));
      const frame = await within(30, `${what}: opening the page`, (async () => {
        await page.setContent(`<body style="margin: 0"><iframe src="${address}?pass-us=0" allow="${allow}"
                                 style="border: 0; width: 100vw; height: 100vh"></iframe></body>`);
        const opened = await (await page.waitForSelector('iframe')).contentFrame();
        await opened.waitForFunction(() => window.soridoraPage?.state === 'waiting', null, { timeout: 20000 });
        return opened;
      })());
      const { picture, controls } = await boxes(frame);
      const fullscreen = controls.some(control => control.name === '全画面');
      const over = controls.filter(control => overlaps(control, picture)).map(control => control.name);
      check(fullscreen === shown && controls.length === (shown ? 15 : 14) && over.length === 0,
            `${what}: the 全画面 button is ${fullscreen ? 'shown' : 'not shown'}, ${controls.length} controls, ` +
            `none over the picture (over it: ${over.join(' ')})`);
      await context.close();
    }
  }

  // Every control is named in Japanese; the key bar keeps its tokens.
  {
    const { context, page } = await open(ipad);
    const names = await page.evaluate(() => [...document.querySelectorAll('#tools > *, #keybar button')]
      .map(control => control.getAttribute('aria-label')));
    const expected = ['速さ', '一時停止', '録画', '画像を保存', 'キーのボタン', '全画面', '使い方', '上', '下', '1', '2', '3', '4', '5', '決定'];
    check(JSON.stringify(names) === JSON.stringify(expected), `the controls' names: ${names.join(' ')}`);
    const tokens = await page.evaluate(() => [...document.querySelectorAll('#keybar button')].map(b => b.dataset.token).join(' '));
    check(tokens === 'Up Down 1 2 3 4 5 Enter', `the key bar's tokens: ${tokens}`);
    // The live region says the highlighted item, and the prompt, as text.
    const spoken = () => page.evaluate(() => document.getElementById('spoken').textContent);
    check(await spoken() === '勉強することを 上下で選び、エンターキーを押しましょう\n母線の移動シミューレション',
          `the live region at the title: ${await spoken()}`);
    await page.locator('#keybar [data-token="Down"]').tap();
    await idle(page);
    check(await spoken() === '底面の移動シミューレション', `the live region after 下: ${await spoken()}`);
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
