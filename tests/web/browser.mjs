// Headless Chromium for the page's test and benchmark: Debian's browser
// (playwright-core downloads none), on a quiet profile.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// The browser on PATH, or the one CHROMIUM names.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(folder, name))) return join(folder, name);
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

const launchOptions = extraArgs => ({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', ...extraArgs],
});

export const launchChromium = (extraArgs = []) => chromium.launch(launchOptions(extraArgs));

// A browser with a profile in `folder`, as a pupil's is: unlike the others,
// not a private window, in which nothing can be installed.
export const launchWithProfile = (folder, contextOptions = {}) =>
  chromium.launchPersistentContext(folder, { ...launchOptions([]), ...contextOptions });

// Waits for `action`, a promise, for at most `seconds`: a step that can hang
// fails instead, naming what gave no answer.  An answer that comes later is dropped.
export async function within(seconds, what, action) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${seconds} s`)), seconds * 1000);
  });
  action.catch(() => {});
  try {
    return await Promise.race([action, late]);
  } finally {
    clearTimeout(timer);
  }
}

// The headless program, given at most a minute.
export const runHeadless = (soridora, args) => execFileSync(soridora, args, { timeout: 60000 });

// Page keys named as the headless program's --keys names them.
const pageKey = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Esc: 'Escape', Space: ' ' };
export const keyForPage = key => pageKey[key] ?? key;

// Until the program has taken every key typed and waits for another, or has ended.
export const idle = page => page.waitForFunction(
    () => ['waiting', 'ended'].includes(soridoraPage.state) && !soridoraPage.keysWaiting(), null, { timeout: 10000 });

// Whether the page's picture ACTUAL shows EXPECTED, the headless program's, as png_compare sees it.
export function picturesMatch(pngCompare, expected, actual) {
  try {
    execFileSync(pngCompare, [expected, actual, '1'], { stdio: 'pipe' });
    return true;
  } catch {
    return false;
  }
}

// Types keys, named as the headless program's --keys names them, each taken before the next.
export async function typeKeys(page, keys) {
  for (const key of keys.split(' ').filter(Boolean))
    await within(20, `the key ${key} of "${keys}"`, (async () => {
      await page.keyboard.press(keyForPage(key));
      await idle(page);
    })());
}

// Whether the page comes to show the picture the headless program draws for
// the same keys, and the same `args` that the page's address gave (it may
// still be drawing the last of it); writes both PNGs.
export async function showsHeadless(page, { soridora, pngCompare, keys, expected, actual, args = [] }) {
  runHeadless(soridora, ['--headless', ...args, '--keys', keys, '--png', expected]);
  for (let attempt = 0; attempt < 50; attempt++) {
    await page.waitForFunction(() => !soridoraPage.framePending(), null, { timeout: 10000 });
    const png = await within(10, 'the page\'s picture', page.evaluate(() => soridoraPage.picture()));
    writeFileSync(actual, Buffer.from(png.split(',')[1], 'base64'));
    if (picturesMatch(pngCompare, expected, actual)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

// Counts failures, each said as it comes; the exit status for the end.
export function failures() {
  let count = 0;
  return {
    fail: message => { console.error(`FAIL ${message}`); count++; },
    check: (ok, message) => { if (ok) console.log(`ok ${message}`); else { console.error(`FAIL ${message}`); count++; } },
    status: () => (count ? 1 : 0),
  };
}

// The arguments every page test takes: WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
// (the built page, the native program and png_compare, where pictures go).
export function pageTestArguments(script) {
  const [webDir, soridora, pngCompare, out] = process.argv.slice(2);
  if (!out) {
    console.error(`usage: node tests/web/${script} WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR`);
    process.exit(2);
  }
  mkdirSync(out, { recursive: true });
  return { webDir, soridora, pngCompare, out };
}
