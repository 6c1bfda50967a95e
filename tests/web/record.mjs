// The record button's animated GIF holds the frames and times of the
// headless program's --record of the same keys, from the key wait where it
// started (the title): the same encoder on the same nominal clock, with each
// stage at once and at the normal pace.
//   GIF_FRAMES=gif_frames node tests/web/record.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { execFileSync } from 'node:child_process';
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../tools/serve.mjs';
import { failures, idle, launchChromium, pageTestArguments, runHeadless, typeKeys, within } from './browser.mjs';

const { webDir, soridora, out } = pageTestArguments('record.mjs');
const { check, status } = failures();
const gifFrames = process.env.GIF_FRAMES;
if (!gifFrames) {
  console.error('GIF_FRAMES must name the gif_frames tool');
  process.exit(2);
}
// Each frame as "DELAY LEFT TOP RIGHT BOTTOM CHECKSUM".
const framesOf = gif => execFileSync(gifFrames, [gif], { timeout: 30000 }).toString().trim().split('\n');

// Each run: the page's address, the headless program's pace options, the keys.
const runs = [
  // Each stage at once, so that both recordings have one frame a stage: the
  // prism's menus and its first stage, and the cone's title screen after a way back.
  { name: 'each stage at once', query: '?pass-us=0', pace: ['--pass-us', '0'], keys: '1 Enter 1 Enter 3 Enter 1 Enter' },
  // At the normal pace: the settings' menus, the prism's first stages, each
  // held at its key wait, and the frames drawn right after each key.
  { name: 'the normal pace', query: '', pace: [], keys: '1 Enter 1 Enter 1 Enter 1 Enter 1 Enter Enter' },
];

const server = await serve(webDir, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  for (const [index, { name, query, pace, keys }] of runs.entries()) {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, acceptDownloads: true });
    const page = await context.newPage();
    page.setDefaultTimeout(10000);
    page.on('pageerror', error => check(false, `${name}: page error: ${error.message}`));
    await within(20, `${name}: the page at its title`, page.goto(`${address}${query}`).then(() => idle(page)));
    await page.locator('#record').click();
    await within(10, `${name}: the mark of a recording`, page.waitForSelector('#recording', { state: 'visible' }));
    await typeKeys(page, keys);
    const downloaded = page.waitForEvent('download', { timeout: 20000 });
    await page.locator('#record').click();
    const gif = await within(20, `${name}: the recording's download`, downloaded);
    const pageGif = join(out, `page-${index}.gif`), headlessGif = join(out, `headless-${index}.gif`);
    copyFileSync(await within(20, `${name}: the downloaded recording`, gif.path()), pageGif);
    check(/^soridora-\d{8}-\d{6}\.gif$/.test(gif.suggestedFilename()), `${name}: the recording is named ${gif.suggestedFilename()}`);
    runHeadless(soridora, ['--headless', ...pace, '--keys', keys, '--record', headlessGif]);

    const ours = framesOf(pageGif), theirs = framesOf(headlessGif);
    // The headless recording begins with the title being drawn, held at its
    // key wait; the page's, at that wait, with the title as shown.
    const fromTitle = theirs.slice(1);
    check(ours.length === fromTitle.length,
          `${name}: the page's GIF has ${ours.length} frames, the headless one ${fromTitle.length} from the title (${pageGif}, ${headlessGif})`);
    const field = (frame, n) => frame.split(' ')[n];
    const differing = ours.findIndex((frame, i) => i >= fromTitle.length ||
        // Its first frame is the whole picture; the others the same rectangles as the headless ones.
        (i === 0 ? [0, 5].some(n => field(frame, n) !== field(fromTitle[i], n)) : frame !== fromTitle[i]));
    check(differing < 0, differing < 0 ? `${name}: each frame's picture, rectangle and delay as the headless GIF's (${ours.length} frames)`
                                       : `${name}: frame ${differing + 1}: the page's "${ours[differing]}", the headless "${fromTitle[differing]}"`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(status());
