// Headless Chromium for the page's test and benchmark: Debian's browser
// (playwright-core downloads none), on a quiet profile.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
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

export function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
  });
}

// Page keys named as the headless program's --keys names them.
const pageKey = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Esc: 'Escape', Space: ' ' };
export const keyForPage = key => pageKey[key] ?? key;

// Whether the page's picture ACTUAL shows EXPECTED, the headless program's, as png_compare sees it.
export function picturesMatch(pngCompare, expected, actual) {
  try {
    execFileSync(pngCompare, [expected, actual, '1'], { stdio: 'pipe' });
    return true;
  } catch {
    return false;
  }
}
