#!/usr/bin/env node
// Finishes the web build's folder after the link, from the page's sources:
//   node tools/web_bundle.mjs SOURCES PROGRAM SITE
//                                   SOURCES: backends/web; PROGRAM holds the
//                                   link's soridora.js and soridora.wasm; SITE
//                                   holds icon-*.png
//   node tools/web_bundle.mjs --sizes SITE    prints the sizes a download costs
// It writes into SITE
//   soridora.BUILD.js     the program's script and code, named by the build
//   soridora.BUILD.wasm   (the first 16 hex digits of their SHA-256), those of
//                         earlier builds removed;
//   index.html            the page, stamped with the build, which it names
//                         the program's files by: a page never takes another
//                         build's program, even from a folder caught half
//                         copied over, or from a browser's cache;
//   soridora.html         the one file: the page with the program's script and
//                         code inside, that opens by itself, from a disk too;
//   service-worker.js     this build's files with their digests, kept for
//                         use without a network;
//   soridora.webmanifest  what installing the page needs.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const sha256 = content => createHash('sha256').update(content).digest('hex');

// Replaces the one occurrence of `marker` in `text`; the build fails if the
// sources no longer have it.
function replaceOnce(text, marker, replacement, where) {
  const at = text.indexOf(marker);
  if (at < 0 || text.indexOf(marker, at + 1) >= 0) throw new Error(`${where}: "${marker}" is not there exactly once`);
  return text.slice(0, at) + replacement + text.slice(at + marker.length);
}

// The names of a build's script and code.
export const programFiles = build => ({ script: `soridora.${build}.js`, wasm: `soridora.${build}.wasm` });
const isProgramFile = /^soridora\.([0-9a-f]{16}\.)?(js|wasm)$/;  // of any build, or unnamed as the link names them

// The build of a finished folder, as its index.html is stamped, and its program's files.
export function builtIn(site) {
  const build = /data-build="([0-9a-f]+)"/.exec(readFileSync(join(site, 'index.html'), 'utf8'))?.[1];
  if (!build) throw new Error(`${site}/index.html is stamped with no build`);
  return { build, ...programFiles(build) };
}

export function bundle(sources, programFolder, site) {
  const read = file => readFileSync(join(site, file));
  const script = readFileSync(join(programFolder, 'soridora.js')), wasm = readFileSync(join(programFolder, 'soridora.wasm'));
  const build = sha256(Buffer.concat([script, wasm])).slice(0, 16);
  const named = programFiles(build);
  for (const file of readdirSync(site)) if (isProgramFile.test(file)) rmSync(join(site, file));
  writeFileSync(join(site, named.script), script);
  writeFileSync(join(site, named.wasm), wasm);

  const source = readFileSync(join(sources, 'index.html'), 'utf8');
  const page = replaceOnce(source, '<html lang="ja" data-build="">', `<html lang="ja" data-build="${build}">`, 'index.html');
  writeFileSync(join(site, 'index.html'), page);

  // Inside the one file the script is text the page runs itself (as a
  // worker's script or beside the page), which only the end of a script
  // element or the start of a comment could cut short.
  const scriptText = script.toString('utf8');
  if (/<\/script|<!--/i.test(scriptText)) throw new Error(`${named.script} holds text that would end its element early`);
  const program = `<script type="text/plain" id="soridora-js">${scriptText}</script>\n` +
                  `<script type="application/octet-stream" id="soridora-wasm">${wasm.toString('base64')}</script>\n`;
  writeFileSync(join(site, 'soridora.html'), replaceOnce(source, '</head>', `${program}</head>`, 'index.html'));

  writeFileSync(join(site, 'soridora.webmanifest'), readFileSync(join(sources, 'soridora.webmanifest')));
  const kept = {
    'index.html': Buffer.from(page),
    [named.script]: script,
    [named.wasm]: wasm,
    'soridora.webmanifest': read('soridora.webmanifest'),
    'icon-192.png': read('icon-192.png'),
    'icon-512.png': read('icon-512.png'),
  };
  const files = Object.fromEntries(Object.entries(kept).map(([name, content]) => [name, sha256(content)]));
  const worker = replaceOnce(readFileSync(join(sources, 'service-worker.js'), 'utf8'),
                             "const build = { version: 'unbuilt', files: {} };",
                             `const build = ${JSON.stringify({ version: build, files }, null, 2)};`, 'service-worker.js');
  writeFileSync(join(site, 'service-worker.js'), worker);
  return build;
}

export function sizes(site) {
  const kib = bytes => `${(bytes / 1024).toFixed(1)} KiB`;
  return [builtIn(site).wasm, 'soridora.html'].map(file => {
    const content = readFileSync(join(site, file));
    return `${file}: ${kib(content.length)} (${kib(gzipSync(content, { level: 9 }).length)} gzipped)`;
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [first, second, third] = process.argv.slice(2);
  if (first === '--sizes' ? !second : !third) {
    console.error('usage: node tools/web_bundle.mjs SOURCES PROGRAM SITE | --sizes SITE');
    process.exit(2);
  }
  try {
    if (first === '--sizes') console.log(sizes(second).join('\n'));
    else bundle(first, second, third);
  } catch (error) {
    console.error(`web_bundle: ${error.message}`);
    process.exit(1);
  }
}
