#!/usr/bin/env node
// Serves a folder of static files on 127.0.0.1 and prints the address.
//   node tools/serve.mjs FOLDER [PORT] [HOST]   (PORT 0: any free port)
// HOST 0.0.0.0 serves the whole network (a class from the teacher's
// computer): it prints the addresses pupils type, and a QR code of the first.
// Also imported by the web tests, which take the server it starts.
//
// It answers as a school's web server would: gzip for a browser that asks
// for it, and every file revalidated by its ETag (the page's files keep
// their names from build to build, so none may be cached unasked).
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { networkInterfaces } from 'node:os';
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.txt', '.svg', '.wasm']);

// Whether the request's Accept-Encoding takes gzip (q=0 refuses it).
function acceptsGzip(header = '') {
  return header.split(',').some(part => {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';');
    if (coding !== 'gzip' && coding !== '*') return false;
    const q = parameters.map(p => p.trim()).find(p => p.startsWith('q='));
    return q === undefined || Number(q.slice(2)) > 0;
  });
}

// The file's path under the root, or null for one outside it (by '..' or by a link).
async function fileUnder(root, urlPath) {
  const file = resolve(join(root, urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath));
  if (!file.startsWith(root + sep)) return null;
  let real;
  try {
    real = await realpath(file);
  } catch {
    return file;  // missing: the read says so
  }
  return real.startsWith(root + sep) ? real : null;
}

export async function serve(folder, port = 8000, host = '127.0.0.1') {
  const root = await realpath(folder);
  // Files as last read, with their ETag and gzip form, while size and time stay.
  const cache = new Map();

  // Regular files only: a FIFO or a device placed in the folder is refused,
  // never waited on (opened without blocking, and looked at through the
  // handle, so that nothing swapped in between is read).
  async function load(file) {
    const handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK);
    try {
      const { size, mtimeMs, isFile } = await handle.stat().then(info => ({ ...info, isFile: info.isFile() }));
      if (!isFile) return null;
      const kept = cache.get(file);
      if (kept && kept.size === size && kept.mtimeMs === mtimeMs) return kept;
      const body = await handle.readFile();
      const entry = {
        size, mtimeMs, body,
        etag: `W/"${createHash('sha1').update(body).digest('base64url')}"`,
        gzip: compressible.has(extname(file)) ? gzipSync(body, { level: 9 }) : null,
      };
      cache.set(file, entry);
      return entry;
    } finally {
      await handle.close();
    }
  }

  // The status, headers and body for a request.
  async function answer(request) {
    if (request.method !== 'GET' && request.method !== 'HEAD') return { status: 405, headers: { Allow: 'GET, HEAD' } };
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return { status: 400 };
    }
    if (path.includes('\0')) return { status: 400 };
    const file = await fileUnder(root, path);
    if (!file) return { status: 403 };
    let entry;
    try {
      entry = await load(file);
    } catch {
      return { status: 404 };
    }
    if (!entry) return { status: 403 };
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': entry.etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (entry.gzip) headers.Vary = 'Accept-Encoding';
    const weak = tag => tag.trim().replace(/^W\//, '');
    const asked = (request.headers['if-none-match'] ?? '').split(',').map(weak);
    if (asked.includes(weak(entry.etag)) || asked.includes('*')) return { status: 304, headers };
    if (entry.gzip && acceptsGzip(request.headers['accept-encoding'])) {
      headers['Content-Encoding'] = 'gzip';
      return { status: 200, headers, body: entry.gzip };
    }
    return { status: 200, headers, body: entry.body };
  }

  const server = createServer(async (request, response) => {
    let reply;
    try {
      reply = await answer(request);
    } catch (error) {
      console.error(`serve: ${request.url}: ${error.message}`);
      reply = { status: 500 };
    }
    const { status, headers = {}, body } = reply;
    if (body) headers['Content-Length'] = body.length;
    response.writeHead(status, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done(server));
  });
}

// The addresses others on the network reach a server listening on `host` by.
export function networkAddresses(host, port) {
  const everywhere = host === '0.0.0.0' || host === '::';
  const hosts = everywhere ? Object.values(networkInterfaces()).flat()
    .filter(({ family, internal }) => family === 'IPv4' && !internal).map(({ address }) => address) : [host];
  return hosts.map(address => `http://${address.includes(':') ? `[${address}]` : address}:${port}/`);
}

// A QR code of the address drawn in the terminal, where the web tests' npm
// packages are installed (make serve installs them).
async function qrCode(address) {
  try {
    const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
    return await require('qrcode').toString(address, { type: 'terminal', small: true });
  } catch {
    return '';
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = 8000, host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/serve.mjs FOLDER [PORT] [HOST]');
    process.exit(2);
  }
  try {
    const server = await serve(folder, Number(port), host);
    const { port: listening } = server.address();
    if (['127.0.0.1', 'localhost', '::1'].includes(host)) {
      console.log(`Soridora is at http://127.0.0.1:${listening}/ (Ctrl+C stops it)`);
    } else {
      const addresses = networkAddresses(host, listening);
      console.log(addresses.length ? 'Pupils open Soridora at:' : 'No network found: nobody else can reach this computer.');
      for (const address of addresses) console.log(`  ${address}`);
      console.log('Anyone on this network can reach the page while this runs (Ctrl+C stops it).');
      if (addresses.length) process.stdout.write(await qrCode(addresses[0]));
    }
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  }
}
