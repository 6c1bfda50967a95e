// The page's address takes the command line's settings, read by the same
// reader: each refusal the page shows is the one the command line gives for
// the same values, in the page's language (Japanese); an address it takes
// shows no refusal and starts where the command line would.
//   node tests/web/address.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('address.mjs');
const { fail, check, status } = failures();

// The command line under a Japanese locale, made where the machine lacks it.
const environment = { ...process.env, LANG: 'ja_JP.UTF-8', LC_ALL: '', LANGUAGE: '' };
if (!/^ja_JP\.utf-?8$/im.test(execFileSync('locale', ['-a'], { encoding: 'utf8' }))) {
  const locales = join(out, 'locales');
  mkdirSync(locales, { recursive: true });
  execFileSync('localedef', ['-i', 'ja_JP', '-f', 'UTF-8', join(locales, 'ja_JP.UTF-8')]);
  environment.LOCPATH = locales;
}
// What the command line says for the pairs of `query`, without "soridora: ".
function commandLineRefusal(query) {
  const words = [];
  for (const [name, value] of new URLSearchParams(query)) words.push(`--${name}`, ...(value === '' ? [] : [value]));
  const run = spawnSync(soridora, words, { env: environment, encoding: 'utf8' });
  return { status: run.status, refusal: run.stderr.split('\n')[0].replace(/^soridora: /, '') };
}

const refused = [
  'solid=sphere', 'solid=cone&speed=4', 'solid=cone&height=0', 'spacing=1', 'pace=0.1', 'pace=fast',
  'pace=2&pass-us=5', 'pass-us=-1', 'pass-us=abc', 'solid=cone&solid=prism', `solid=${'x'.repeat(100000)}`,
];
const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  page.on('pageerror', error => fail(`page error: ${error.message}`));
  for (const query of refused) {
    const shown = query.length > 40 ? `${query.slice(0, 40)}...` : query;
    const expected = commandLineRefusal(query);
    await page.goto(`${address}?${query}`);
    await idle(page);
    const notice = await page.evaluate(() => soridoraPage.notice);
    check(expected.status === 2 && notice === expected.refusal && /[\u3040-\u30ff\u4e00-\u9fff]/.test(notice) &&
          notice.length < 400,
          `?${shown}: the page says "${notice?.slice(0, 200)}", the command line (status ${expected.status}) "${expected.refusal.slice(0, 200)}"`);
  }
  // An address the command line takes: no refusal, and the start it asks for.
  await page.goto(`${address}?solid=cone&speed=1&pass-us=0`);
  await idle(page);
  check(await page.evaluate(() => soridoraPage.notice) === undefined, '?solid=cone&speed=1: no refusal');
  check(await showsHeadless(page, { soridora, pngCompare, keys: '', args: ['--solid', 'cone', '--speed', '1'],
                                    expected: join(out, 'cone-headless.png'), actual: join(out, 'cone-page.png') }),
        '?solid=cone&speed=1: the page starts at the cone, as --solid cone --speed 1 does');
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
