// The page's static server: what it sends, how it revalidates, and what it
// refuses.  Requests go out with their paths as written, undecoded and
// unnormalised, as an attacker's would.
//   node --test tests/web/serve.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { request } from 'node:http';
import { networkInterfaces } from 'node:os';
import { createInterface } from 'node:readline';
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';
import { serve } from '../../tools/serve.mjs';

const page = '<!doctype html><title>soridora</title>' + '<p>rows of bits</p>'.repeat(200);
const manifest = JSON.stringify({ name: 'soridora', icons: [192, 512].map(size => ({ src: `icon-${size}.png`, sizes: `${size}x${size}` })) });
const wasm = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, ...new Array(4000).fill(7)]);
let folder, server, port;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'soridora-serve-'));
  const site = join(folder, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), page);
  writeFileSync(join(site, 'soridora.wasm'), wasm);
  writeFileSync(join(site, 'picture.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
  writeFileSync(join(site, 'soridora.webmanifest'), manifest);
  writeFileSync(join(site, 'service-worker.js'), 'self.addEventListener("fetch", () => {});');
  writeFileSync(join(folder, 'secret.txt'), 'outside the served folder');
  symlinkSync(join(folder, 'secret.txt'), join(site, 'link.txt'));
  server = await serve(site, 0);
  port = server.address().port;
});

after(() => {
  server.close();
  rmSync(folder, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET', host = '127.0.0.1', at = port) {
  return new Promise((done, failed) => {
    const sent = request({ host, port: at, path, method, headers }, response => {
      const chunks = [];
      response.on('data', chunk => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    sent.on('error', failed);
    sent.setTimeout(5000, () => sent.destroy(new Error(`no answer to ${method} ${path}`)));
    sent.end();
  });
}

test('files go out gzipped when asked, whole otherwise, with their types', async () => {
  for (const [path, type, content] of [
    ['/', 'text/html; charset=utf-8', Buffer.from(page)],
    ['/soridora.wasm', 'application/wasm', wasm],
    ['/soridora.webmanifest', 'application/manifest+json', Buffer.from(manifest)],
  ]) {
    const zipped = await get(path, { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(zipped.status, 200, path);
    assert.equal(zipped.headers['content-type'], type, path);
    assert.equal(zipped.headers['content-encoding'], 'gzip', path);
    assert.equal(zipped.headers.vary, 'Accept-Encoding', path);
    assert.ok(zipped.body.length < content.length, `${path}: ${zipped.body.length} bytes sent for ${content.length}`);
    assert.deepEqual(gunzipSync(zipped.body), content, path);

    for (const refusal of [{}, { 'Accept-Encoding': 'gzip;q=0, br' }]) {
      const whole = await get(path, refusal);
      assert.equal(whole.headers['content-encoding'], undefined, `${path} ${JSON.stringify(refusal)}`);
      assert.deepEqual(whole.body, content, path);
    }
  }
  const worker = await get('/service-worker.js');
  assert.equal(worker.headers['content-type'], 'text/javascript; charset=utf-8', 'a service worker must be JavaScript');
  const picture = await get('/picture.png', { 'Accept-Encoding': 'gzip' });
  assert.equal(picture.headers['content-type'], 'image/png');
  assert.equal(picture.headers['content-encoding'], undefined, 'a PNG is compressed already');
});

test('every file is revalidated by its ETag, gzipped or not', async () => {
  const first = await get('/index.html', { 'Accept-Encoding': 'gzip' });
  assert.equal(first.headers['cache-control'], 'no-cache');
  assert.match(first.headers.etag, /^W\/".+"$/);
  for (const encoding of ['gzip', 'identity']) {
    const again = await get('/index.html', { 'If-None-Match': first.headers.etag, 'Accept-Encoding': encoding });
    assert.equal(again.status, 304, encoding);
    assert.equal(again.body.length, 0, encoding);
  }
  const other = await get('/index.html', { 'If-None-Match': (await get('/soridora.wasm')).headers.etag });
  assert.equal(other.status, 200, "another file's ETag does not match");
});

test('a path it cannot decode is a bad request, and the server goes on', async () => {
  for (const path of ['/%E0%A4%A', '/%', '/index.html%00.png'])
    assert.equal((await get(path)).status, 400, path);
  assert.equal((await get('/index.html')).status, 200);
});

test('nothing outside the folder is served', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%2E%2E%2Fsecret.txt', '/link.txt']) {
    const answer = await get(path);
    assert.ok([403, 404].includes(answer.status), `${path}: ${answer.status}`);
    assert.ok(!answer.body.toString().includes('outside'), path);
  }
});

test('a FIFO or a folder in the folder is refused at once, and the server goes on', async () => {
  // Read, a FIFO would wait for a writer that never comes: more such requests
  // than the reading threads would stall every other answer.
  execFileSync('mkfifo', [join(folder, 'site', 'pipe')]);
  mkdirSync(join(folder, 'site', 'pictures'));
  const refused = await Promise.all([...Array(8).fill('/pipe'), '/pictures'].map(path => get(path)));
  assert.deepEqual(refused.map(({ status }) => status), Array(9).fill(403));
  assert.equal((await get('/')).status, 200);
});

test('a missing file is not found; only GET and HEAD are answered', async () => {
  assert.equal((await get('/missing.js')).status, 404);
  assert.equal((await get('/missing/')).status, 404);
  const head = await get('/soridora.wasm', {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers['content-length']), wasm.length);
  assert.equal(head.body.length, 0);
  const post = await get('/index.html', {}, 'POST');
  assert.equal(post.status, 405);
  assert.equal(post.headers.allow, 'GET, HEAD');
});

// The command as a teacher runs it; its first lines, once it listens.
async function command(...settings) {
  const serveScript = fileURLToPath(new URL('../../tools/serve.mjs', import.meta.url));
  const child = spawn(process.execPath, [serveScript, join(folder, 'site'), '0', ...settings], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = [];
  for await (const line of createInterface({ input: child.stdout })) {
    lines.push(line);
    if (line.includes('Ctrl+C')) break;
  }
  return { lines, stop: async () => { child.kill(); await once(child, 'exit'); } };
}

const othersReachUs = Object.values(networkInterfaces()).flat()
  .filter(({ family, internal }) => family === 'IPv4' && !internal).map(({ address }) => address);

test('the command serves this computer alone unless told to serve the network', async () => {
  const alone = await command();
  try {
    const [line] = alone.lines;
    const listening = Number(/^Soridora is at http:\/\/127\.0\.0\.1:(\d+)\/ /.exec(line)?.[1]);
    assert.ok(listening, line);
    assert.equal((await get('/', {}, 'GET', '127.0.0.1', listening)).status, 200);
    for (const address of othersReachUs)
      await assert.rejects(get('/', {}, 'GET', address, listening), { code: 'ECONNREFUSED' }, address);
  } finally {
    await alone.stop();
  }

  const network = await command('0.0.0.0');
  try {
    const addresses = network.lines.filter(line => line.startsWith('  http://')).map(line => new URL(line.trim()));
    assert.deepEqual(addresses.map(url => url.hostname), othersReachUs, network.lines.join('\n'));
    assert.equal(network.lines.filter(line => /^Anyone on this network can reach the page/.test(line)).length, 1);
    for (const url of addresses) assert.equal((await get('/', {}, 'GET', url.hostname, Number(url.port))).status, 200, url.href);
  } finally {
    await network.stop();
  }
});
