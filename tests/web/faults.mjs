// When the program cannot start, the page says why in one sentence, in
// Japanese with English below, rather than staying black: its code cut short
// or missing, its script missing, a browser without WebAssembly; wherever
// the program would run.  A service worker that fails leaves the page
// working.
//   node tests/web/faults.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { cpSync, mkdtempSync, rmSync, statSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { builtIn } from '../../tools/web_bundle.mjs';
import { failures, idle, launchChromium, pageTestArguments, showsHeadless } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('faults.mjs');
const { fail, check, status } = failures();

const damaged = { ja: /ファイルが見つからないか壊れている/, en: /missing or damaged/ };
const noWebAssembly = { ja: /WebAssembly に対応していない/, en: /has no WebAssembly/ };
const { script, wasm } = builtIn(webDir);
const cases = [
  { name: 'code cut in half', change: site => truncateSync(join(site, wasm), Math.floor(statSync(join(site, wasm)).size / 2)),
    says: damaged },
  { name: 'code missing', change: site => rmSync(join(site, wasm)), says: damaged },
  { name: 'script missing', change: site => rmSync(join(site, script)), says: damaged },
  { name: 'no WebAssembly', prepare: () => { delete window.WebAssembly; }, says: noWebAssembly },
  // The service worker cannot be registered, or finds a file not of its build.
  { name: 'service worker missing', change: site => rmSync(join(site, 'service-worker.js')) },
  { name: 'an icon changed after the build', change: site => writeFileSync(join(site, 'icon-192.png'), 'not the icon') },
];
const ways = [
  { how: 'in a worker' },
  { how: 'beside the page', prepare: () => { delete window.OffscreenCanvas; } },
];

const work = mkdtempSync(join(tmpdir(), 'soridora-faults-'));
const browser = await launchChromium();
try {
  for (const { name, change, prepare, says } of cases) {
    const site = join(work, name.replaceAll(' ', '-'));
    cpSync(webDir, site, { recursive: true });
    change?.(site);
    const server = await serve(site, 0);
    for (const way of ways) {
      const context = await browser.newContext();
      const page = await context.newPage();
      page.on('pageerror', error => fail(`${name} ${way.how}: page error: ${error.message}`));
      for (const script of [prepare, way.prepare].filter(Boolean)) await page.addInitScript(script);
      await page.goto(`http://127.0.0.1:${server.address().port}/?pass-us=0`);
      if (says) {
        const shown = await page.waitForFunction(() => soridoraPage.state === 'failed', null, { timeout: 10000 })
          .then(() => page.evaluate(() => ({
            visible: document.getElementById('fault').checkVisibility(),
            ja: document.querySelector('#fault [lang=ja]').textContent,
            en: document.querySelector('#fault [lang=en]').textContent,
          })), () => null);
        check(shown?.visible && says.ja.test(shown.ja) && says.en.test(shown.en) && shown.ja.split('。').length === 2,
              `${name} ${way.how}: the page says ${JSON.stringify(shown)}`);
      } else {
        await idle(page);
        const works = await showsHeadless(page, { soridora, pngCompare, keys: '', expected: join(out, 'title-headless.png'),
                                                  actual: join(out, `${site.split('/').pop()}.png`) });
        // A registration that failed, or an install that failed, leaves none.
        let kept = true;
        for (let attempt = 0; attempt < 100 && kept; attempt++) {
          kept = await page.evaluate(() => navigator.serviceWorker.getRegistration().then(Boolean));
          if (kept) await page.waitForTimeout(100);
        }
        const faultShown = await page.isVisible('#fault');
        check(works && !kept && !faultShown, `${name} ${way.how}: the page works on, without a service worker`);
      }
      await context.close();
    }
    server.close();
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(status());
