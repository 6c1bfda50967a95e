// The page's folder as a school's web server holds it, in a sub-folder of the
// site (/school/soridora/): the first visit, with the network, leaves it
// installable (its manifest, icons and service worker) and kept; with no
// network at all it opens again and runs; a new build copied over the old,
// file by file, never gives a page of two builds' files, and is taken whole
// at the next visit with the network once it is all there.  Without a
// service worker too (a browser that has none, or refuses it) the page of a
// folder caught half copied over runs its own build's files or says that
// they are missing, never runs another build's.
// Nothing is asked for outside the page's folder.
//   node tests/web/served.mjs WEB_DIR SORIDORA PNG_COMPARE OUTPUT_DIR
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../tools/serve.mjs';
import { builtIn, bundle } from '../../tools/web_bundle.mjs';
import { failures, idle, launchChromium, launchWithProfile, pageTestArguments, showsHeadless, typeKeys } from './browser.mjs';

const { webDir, soridora, pngCompare, out } = pageTestArguments('served.mjs');
const { fail, check, status } = failures();
const sources = fileURLToPath(new URL('../../backends/web', import.meta.url));

// Build B: build A's folder with its script changed, finished as the build finishes it.
const work = mkdtempSync(join(tmpdir(), 'soridora-served-'));
const buildA = join(work, 'a'), buildB = join(work, 'b'), folder = join(work, 'site', 'school', 'soridora');
const programB = join(work, 'program-b');
cpSync(webDir, buildA, { recursive: true });
cpSync(webDir, buildB, { recursive: true });
const filesA = builtIn(buildA);
mkdirSync(programB);
cpSync(join(buildA, filesA.script), join(programB, 'soridora.js'));
cpSync(join(buildA, filesA.wasm), join(programB, 'soridora.wasm'));
appendFileSync(join(programB, 'soridora.js'), "\nself.soridoraBuildMark = 'B';\n");
const versionB = bundle(sources, programB, buildB);
const versionA = filesA.build, filesB = builtIn(buildB);
const digestsOf = build => Object.fromEntries(Object.entries(JSON.parse(
  /const build = (\{[\s\S]*?\n\});/.exec(readFileSync(join(build, 'service-worker.js'), 'utf8'))[1]).files));
const sha256 = content => createHash('sha256').update(content).digest('hex');
cpSync(buildA, folder, { recursive: true });

// The server stops and starts again on the same port: the same site to the browser.
let server = await serve(join(work, 'site'), 0);
const { port } = server.address();
const address = `http://127.0.0.1:${port}/school/soridora/`;
async function stopServer() {
  server.closeAllConnections();
  await new Promise(done => server.close(done));
}

const context = await launchWithProfile(join(work, 'profile'), { viewport: { width: 1280, height: 800 } });
const asked = [];
context.on('request', request => asked.push(request.url()));
const page = context.pages()[0] ?? await context.newPage();
page.on('pageerror', error => fail(`page error: ${error.message}`));
// The program's files as a page took them, with what they held.
// Their bodies are read after the response has come, so that a visit waits
// for the reads it started before the files it took are looked at.
function watchTaken(page) {
  const watched = { taken: [], reading: [] };
  page.on('response', response => {
    const file = new URL(response.url()).pathname.split('/').pop();
    if (response.ok() && /^soridora\.[0-9a-f]+\.(js|wasm)$/.test(file))
      watched.reading.push(response.body().then(body => watched.taken.push({ file, digest: sha256(body) })));
  });
  return watched;
}
const watched = watchTaken(page);

const keptCaches = () => page.evaluate(() => caches.keys());
const built = () => page.evaluate(() => document.documentElement.dataset.build);
async function visit(url = `${address}?pass-us=0`) {
  watched.taken = [];
  watched.reading = [];
  await page.goto(url);
  await idle(page);
  await Promise.allSettled(watched.reading);
}
async function runsTo(name, keys) {
  await typeKeys(page, keys);
  return showsHeadless(page, { soridora, pngCompare, keys, expected: join(out, `${name}-headless.png`),
                               actual: join(out, `${name}-served.png`) });
}
// Whether the service worker of `version` comes to control the page with
// its files kept, and no other's.
async function keptBuild(version) {
  for (let attempt = 0; attempt < 100; attempt++) {
    const { controlled, names } = await page.evaluate(async () =>
      ({ controlled: !!navigator.serviceWorker.controller, names: await caches.keys() }));
    if (controlled && names.length === 1 && names[0].endsWith(` ${version}`)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

try {
  await visit();
  check(await runsTo('title', ''), 'the first visit shows the title screen');
  check(await keptBuild(versionA), `the service worker is active and keeps build ${versionA} alone`);

  // Installable: Chromium's own reading of the manifest and its checks.
  const client = await context.newCDPSession(page);
  const manifest = await client.send('Page.getAppManifest');
  const parsed = JSON.parse(manifest.data);
  check(manifest.errors.length === 0 && parsed.name === 'ソリドーラ' && parsed.short_name &&
        ['fullscreen', 'standalone'].includes(parsed.display) && parsed.start_url === './' &&
        parsed.background_color === '#000000' && parsed.theme_color === '#000000',
        `the manifest parses with its name, start, display and black colours (${JSON.stringify(manifest.errors)})`);
  for (const icon of parsed.icons) {
    const response = await fetch(new URL(icon.src, manifest.url));
    const png = Buffer.from(await response.arrayBuffer());
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    check(response.ok && response.headers.get('content-type') === 'image/png' && icon.sizes === `${width}x${height}`,
          `the icon ${icon.src} is a PNG of ${width} x ${height}, as the manifest says (${icon.sizes})`);
  }
  check(parsed.icons.map(icon => icon.sizes).join(' ') === '192x192 512x512', 'the icons are of 192 and 512 pixels');
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);

  // No network at all: the browser offline and the server gone.
  await context.setOffline(true);
  await stopServer();
  await visit();
  check(await built() === versionA && await runsTo('prism', 'Enter Enter 1 Enter 3 Enter 1 Enter a a a a a a a'),
        'with no network the page opens again and an animation runs to its end');

  // Build B copied over A file by file, its page first, with a visit after
  // each file: every visit opens one build whole, never B's page with A's
  // script or the other way round.
  server = await serve(join(work, 'site'), port);
  await context.setOffline(false);
  const digestsA = digestsOf(buildA), digestsB = digestsOf(buildB);
  const files = ['index.html', ...readdirSync(buildB).filter(file => file !== 'index.html').sort()];
  for (const file of files) {
    cpSync(join(buildB, file), join(folder, file));
    await visit();
    const version = await built(), digests = version === versionB ? digestsB : digestsA;
    const mixed = watched.taken.filter(({ file, digest }) => digests[file] !== digest).map(({ file }) => file);
    check([versionA, versionB].includes(version) && watched.taken.length === 2 && !mixed.length,
          `copied up to ${file}: the page of build ${version} runs its own script and code` +
          (mixed.length ? ` (not its own: ${mixed.join(', ')})` : ''));
  }

  // Build B whole in the folder: the next visit takes B whole.
  await visit();
  const mixed = watched.taken.filter(({ file, digest }) => digestsB[file] !== digest);
  check(await built() === versionB && watched.taken.length === 2 && mixed.length === 0,
        `the visit after the update takes build ${versionB}'s page, script and code ` +
        `(took ${watched.taken.map(({ file }) => file).join(', ')}; not B's: ${mixed.map(({ file }) => file).join(', ')})`);
  const mark = await Promise.all(page.workers().map(worker => worker.evaluate(() => self.soridoraBuildMark)));
  check(mark.length === 1 && mark[0] === 'B', `the program runs build B's script (${mark})`);
  check(await runsTo('cylinder', 'Enter 2 Enter 1 Enter 2 Enter 2 Enter a a a'), 'build B runs');
  check(await keptBuild(versionB), `build ${versionB} replaces ${versionA} in the cache`);

  await context.setOffline(true);
  await stopServer();
  await visit();
  check(await built() === versionB && await runsTo('title-b', ''), 'offline again, the page is build B');

  const outside = asked.filter(url => !url.startsWith(address));
  check(outside.length === 0, `nothing is asked for outside the page's folder (${outside.join(', ')})`);
  console.log(`(builds: ${versionA}, then ${versionB}; caches at the end: ${await keptCaches()})`);

  // No service worker: build B copied over A file by file, its page first,
  // with a visit after each file.  B's page asks for B's files alone, by
  // their names: until they are there it says that they are missing; once
  // they are, it runs them.
  server = await serve(join(work, 'site'), port);
  const plainFolder = join(work, 'site', 'school', 'plain'), plainAddress = `http://127.0.0.1:${port}/school/plain/`;
  cpSync(buildA, plainFolder, { recursive: true });
  const plainBrowser = await launchChromium();
  try {
    const plain = await (await plainBrowser.newContext({ serviceWorkers: 'block', viewport: { width: 1280, height: 800 } }))
      .newPage();
    plain.on('pageerror', error => fail(`page error without a service worker: ${error.message}`));
    const plainWatched = watchTaken(plain);
    for (const file of files) {
      cpSync(join(buildB, file), join(plainFolder, file));
      plainWatched.taken = [];
      plainWatched.reading = [];
      await plain.goto(`${plainAddress}?pass-us=0`);
      await plain.waitForFunction(() => ['waiting', 'ended', 'failed'].includes(soridoraPage.state), null,
                                  { timeout: 20000 });
      await Promise.allSettled(plainWatched.reading);
      const { version, state, fault } = await plain.evaluate(() => ({
        version: document.documentElement.dataset.build, state: soridoraPage.state,
        fault: document.querySelector('#fault [lang=en]').textContent }));
      const digests = version === versionB ? digestsB : digestsA, own = version === versionB ? filesB : filesA;
      const mixed = plainWatched.taken.filter(({ file, digest }) => digests[file] !== digest).map(({ file }) => file);
      const ownThere = [own.script, own.wasm].every(name => existsSync(join(plainFolder, name)));
      check(version === versionB && !mixed.length &&
            (ownThere ? state === 'waiting' && plainWatched.taken.length === 2
                      : state === 'failed' && /missing or damaged/.test(fault)),
            `without a service worker, copied up to ${file}: the page of build ${version} ` +
            (ownThere ? `runs its own script and code (${state})` : `says its files are missing (${state}: ${fault})`) +
            (mixed.length ? ` (took files not its own: ${mixed.join(', ')})` : ''));
    }
    const mark = await Promise.all(plain.workers().map(worker => worker.evaluate(() => self.soridoraBuildMark)));
    check(mark.length === 1 && mark[0] === 'B', `without a service worker the copied folder runs build B's script (${mark})`);
  } finally {
    await plainBrowser.close();
  }
} finally {
  await context.close();
  if (server.listening) await stopServer();
  rmSync(work, { recursive: true, force: true });
}
process.exit(status());
