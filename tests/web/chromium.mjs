// What the browser test and the web bench share: headless Chromium from the
// system (driven by puppeteer-core, installed by tools/deps web), a fresh
// profile for every launch, phone-shaped pages, and small helpers.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
const require = createRequire(path.join(repo, 'build/web-node/package.json'));
const puppeteer = require('puppeteer-core');

// Phones and a tablet, in CSS pixels, landscape unless named so.
export const kDevices = {
  phone: {width: 915, height: 412, deviceScaleFactor: 2.625},         // a 20:9 Android phone
  phone20x9: {width: 800, height: 360, deviceScaleFactor: 3},         // 1080x2400 held sideways
  portrait: {width: 412, height: 915, deviceScaleFactor: 2.625},
  tablet: {width: 1280, height: 800, deviceScaleFactor: 2},
};
export const kMobileAgent =
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';

// A new headless Chromium on an empty profile; close() also removes the profile.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tazu-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    ignoreDefaultArgs: ['--enable-automation'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page shaped like `device` with touch and a phone's user agent.
export async function phonePage(browser, device = kDevices.phone) {
  const page = await browser.newPage();
  await page.setUserAgent(kMobileAgent);
  await page.setViewport({...device, isMobile: true, hasTouch: true});
  return page;
}

export const sleep = ms => new Promise(r => setTimeout(r, ms));

export async function waitFor(fn, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(25);
  }
}

// Milliseconds from the start of the navigation to the first frame drawn, once it is.
export const firstFrame = page =>
    page.evaluate(() => typeof Module !== 'undefined' && Module.tzFirstFrameMs ? Module.tzFirstFrameMs : 0);

export function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  return {min: v[0], median: v[Math.floor(v.length / 2)], max: v[v.length - 1]};
}
