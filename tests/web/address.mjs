// The page's address takes the command line's settings, read by the same
// reader: each refusal the page shows is the one the command line gives for
// the same values, naming the address's keys (speed) where the command line
// names its options (--speed), in the browser's language (Japanese in a
// Japanese browser, English in any other); an address it takes shows no
// refusal and starts where the command line would.
//   node tests/web/address.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless, within } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('address.mjs');
const { fail, check, status } = failures();

// The command line under a Japanese locale, made where the machine lacks it.
const japaneseEnvironment = { ...process.env, LANG: 'ja_JP.UTF-8', LC_ALL: '', LANGUAGE: '' };
if (!/^ja_JP\.utf-?8$/im.test(execFileSync('locale', ['-a'], { encoding: 'utf8' }))) {
  const locales = join(out, 'locales');
  mkdirSync(locales, { recursive: true });
  execFileSync('localedef', ['-i', 'ja_JP', '-f', 'UTF-8', join(locales, 'ja_JP.UTF-8')]);
  japaneseEnvironment.LOCPATH = locales;
}
const englishEnvironment = { ...process.env, LANG: 'C.UTF-8', LC_ALL: '', LANGUAGE: '' };
const japanese = /[\u3040-\u30ff\u4e00-\u9fff]/;

// What the command line says for the pairs of `query`, without "soridora: ".
function commandLineRefusal(query, environment) {
  const words = [];
  for (const [name, value] of new URLSearchParams(query)) words.push(`--${name}`, ...(value === '' ? [] : [value]));
  const run = spawnSync(soridora, words, { env: environment, encoding: 'utf8' });
  return { status: run.status, refusal: run.stderr.split('\n')[0].replace(/^soridora: /, '') };
}
// The same words naming the address's keys: speed where the command line says --speed.
const withAddressKeys = refusal => refusal.replace(/--([a-z][a-z-]*)/g, '$1');

const refused = [
  'solid=sphere', 'solid=cone&speed=4', 'solid=cone&speed=9', 'solid=cone&height=0', 'spacing=1', 'pace=0.1',
  'pace=fast', 'pace=10', 'pace=2&pass-us=5', 'pass-us=-1', 'pass-us=abc', 'solid=cone&solid=prism', 'solid=円柱',
  'solid=円すい', 'solid=角柱&speed=1', `solid=${'x'.repeat(100000)}`,
];
// A few in full, in each language.
const said = [
  { query: 'solid=cone&speed=9', 'ja-JP': "speed には 1、2、3 のどれかを指定します ('9' は使えません)",
    'en-US': "speed takes 1, 2 or 3, not '9'" },
  { query: 'solid=円すい', 'ja-JP': "'円すい' は複数のメニューにあります: cone (円すい（母線の移動）), " +
                                    'revolved-cone (円すい（回転体）) のどれかを指定してください',
    'en-US': "'円すい' is an item of several menus: give one of cone (円すい（母線の移動）), revolved-cone (円すい（回転体）)" },
  { query: 'lesson=回転体&solid=角すい', 'ja-JP': 'solid=角すい は授業 revolution の立体ではありません (motion の立体です)',
    'en-US': 'solid=角すい is not in the lesson revolution but in motion' },
  { query: 'headless', 'ja-JP': 'headless はページのアドレスでは指定できません',
    'en-US': "headless cannot be given in the page's address" },
];
// Addresses taken, with the command line's arguments that start the same.
const taken = [
  { query: 'solid=cone&speed=1', args: ['--solid', 'cone', '--speed', '1'], name: 'cone' },
  { query: 'solid=Cone&speed=1', args: ['--solid', 'cone', '--speed', '1'], name: 'cone-capital' },
  { query: 'solid=角すい&height=3', args: ['--solid', 'pyramid', '--height', '3'], name: 'pyramid-caption' },
  { query: 'lesson=回転体', args: ['--lesson', 'revolution'], name: 'revolution-japanese' },
  { query: 'solid=円すい&lesson=回転体&spacing=3', args: ['--solid', 'revolved-cone', '--spacing', '3'],
    name: 'revolved-cone-caption' },
];

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
async function noticeOf(page, query) {
  await within(20, `?${query.slice(0, 40)}`, (async () => {
    await page.goto(`${address}?${query}`);
    await idle(page);
  })());
  return page.evaluate(() => soridoraPage.notice);
}
try {
  for (const [locale, environment] of [['ja-JP', japaneseEnvironment], ['en-US', englishEnvironment]]) {
    const context = await browser.newContext({ locale, viewport: { width: 1000, height: 700 } });
    const page = await context.newPage();
    page.on('pageerror', error => fail(`page error: ${error.message}`));
    const languages = await page.evaluate(() => navigator.languages.join(','));
    check(languages.startsWith(locale), `${locale}: the browser's languages are ${languages}`);
    for (const query of refused) {
      const shown = query.length > 40 ? `${query.slice(0, 40)}...` : query;
      const expected = commandLineRefusal(query, environment);
      const notice = await noticeOf(page, query);
      check(expected.status === 2 && notice === withAddressKeys(expected.refusal) && !notice.includes('--') &&
            japanese.test(notice) === (locale === 'ja-JP' || query.includes('solid=円') || query.includes('solid=角')) &&
            notice.length < 400,
            `${locale} ?${shown}: the page says "${notice?.slice(0, 200)}", ` +
            `the command line (status ${expected.status}) "${expected.refusal.slice(0, 200)}"`);
    }
    for (const { query, [locale]: words } of said) {
      const notice = await noticeOf(page, query);
      check(notice === words, `${locale} ?${query}: the page says "${notice}", as it should: "${words}"`);
    }
    for (const { query, args, name } of taken) {
      check(await noticeOf(page, `${query}&pass-us=0`) === undefined, `${locale} ?${query}: no refusal`);
      check(await showsHeadless(page, { soridora, pngCompare, keys: '', args, expected: join(out, `${name}-headless.png`),
                                        actual: join(out, `${name}-${locale}.png`) }),
            `${locale} ?${query}: the page starts as ${args.join(' ')} does`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
