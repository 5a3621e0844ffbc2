// The browser build, end to end in headless Chromium with touch emulation: the
// page loads, touch taps go through the consent question, the title and the
// level menu into Level 1, its automation script plays it to the finish, and
// after a reload the coins and the level progress are still there.
//   node browser_test.mjs BUILD_DIR [--screenshot FILE.png]
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';
import {serve} from './serve.mjs';

// puppeteer-core is installed beside the build (tools/deps web), not in the source tree.
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../build/web-node/package.json'));
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const buildDir = path.resolve(args[0] || path.join(here, '../../build/web'));
const shotAt = args.indexOf('--screenshot');
const shotFile = shotAt >= 0 ? args[shotAt + 1] : null;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  return ok;
}

async function waitFor(fn, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 50));
  }
}

const scene = page => page.evaluate(() => Module.UTF8ToString(Module._tazu_scene()));
const firstFrame = page => page.evaluate(() => typeof Module !== 'undefined' && Module.tzFirstFrameMs);
const savesIdle = page =>
  page.evaluate(() => Module.tzSaves ? !Module.tzSaves.busy && !Module.tzSaves.again : false);

// Taps the centre of a UI element with a finger, where it is on the screen now.
async function tap(page, uiPath) {
  const spot = await page.evaluate(p => {
    const r = Module.ccall('tazu_ui_rect', 'string', ['string'], [p]).split(' ').map(Number);
    if (r.length !== 4) return null;
    const c = Module.canvas.getBoundingClientRect();
    const s = c.width / Module.canvas.width;
    return {x: c.left + (r[0] + r[2] / 2) * s, y: c.top + (r[1] + r[3] / 2) * s};
  }, uiPath);
  if (!spot) throw new Error(`no UI element at ${uiPath}`);
  await page.touchscreen.tap(spot.x, spot.y);
}

async function runScript(page, name) {
  const code = await page.evaluate(n => Module.ccall('tazu_run_script', 'number', ['string'], [n]), name);
  return {code, title: await page.title()};
}

// The desktop's Level 1 route (scripts/level1_finish.tzs), started from the
// Level 1 that the taps opened: the level is loaded again so that the walkers
// stand where the route expects them, which makes it the second time played.
function level1Route() {
  const text = fs.readFileSync(path.join(here, '../../scripts/level1_finish.tzs'), 'utf8');
  const start = 'load Level 1\n';
  const at = text.indexOf(start);
  if (at < 0) throw new Error('scripts/level1_finish.tzs no longer loads Level 1');
  const route = text.slice(at).replaceAll('expect-pref timesPlayed 1\n', 'expect-pref timesPlayed 2\n')
                    .replace(/^screenshot .*\n/gm, '');
  return 'expect-scene Level 1\nexpect-pref timesPlayed 1\n' + route;
}

const {server, port} = await serve(buildDir);
const browser = await puppeteer.launch({
  executablePath: browserPath,
  headless: true,
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--use-gl=swiftshader'],
});
let exitCode = 1;
try {
  const page = await browser.newPage();
  // A landscape phone: 844x390 CSS pixels at three device pixels each, with touch.
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  const logs = [];
  page.on('console', m => logs.push(m.text()));
  page.on('pageerror', e => logs.push('page error: ' + e.message));
  const url = `http://127.0.0.1:${port}/?seed=1&adcards=off`;

  const sizes = ['index.wasm', 'index.data', 'index.js', 'index.html'].map(
      f => fs.statSync(path.join(buildDir, f)).size);
  const total = sizes.reduce((a, b) => a + b, 0);
  console.log(`size: wasm ${sizes[0]} B, data ${sizes[1]} B, js ${sizes[2]} B, html ${sizes[3]} B, ` +
              `total ${(total / 1048576).toFixed(2)} MiB`);
  check(total <= 4 * 1048576, 'wasm + data + page within 4 MiB');

  await page.goto(url);
  const loadMs = await waitFor(() => firstFrame(page), 'the first frame');
  const marks = await page.evaluate(() => [Module.tzMainMs, Module.tzAudioLoadedMs]);
  console.log(`load to first frame: ${Math.round(loadMs)} ms (game started at ${Math.round(marks[0])} ms, ` +
              `sounds synthesized by ${Math.round(marks[1])} ms)`);
  check(await scene(page) === 'Privacidad', 'a fresh profile starts at the consent question');
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height, dpr: devicePixelRatio,
            vw: innerWidth, vh: innerHeight};
  });
  // 844x390 at 3 device pixels: 4 device pixels per game pixel, 1920x1080, centred.
  check(box.w * box.dpr === 480 * 4 && box.h * box.dpr === 270 * 4 &&
        Math.abs(box.x - (box.vw - box.w) / 2) < 1 && Math.abs(box.y - (box.vh - box.h) / 2) < 1,
        `the frame is scaled by a whole number and centred (${box.w}x${box.h} CSS px at ${box.x},${box.y})`);

  // Touch through the consent question, the title and the level menu into Level 1.
  await new Promise(r => setTimeout(r, 300));
  await tap(page, 'UI/Consent/Panel/Decline');
  await waitFor(async () => await scene(page) === 'StartScreenTazu', 'the title screen');
  await new Promise(r => setTimeout(r, 500));
  await tap(page, 'UI/Levels');
  await waitFor(async () => await scene(page) === 'Niveles', 'the level menu');
  await new Promise(r => setTimeout(r, 500));
  await tap(page, 'Menu/World1/Level1/Button');
  await new Promise(r => setTimeout(r, 200));
  await tap(page, 'Menu/Details/Play');
  check(await waitFor(async () => await scene(page) === 'Level 1', 'Level 1').catch(() => false),
        'touch taps lead into Level 1');
  if (shotFile) {
    await new Promise(r => setTimeout(r, 800));
    await page.screenshot({path: shotFile});
  }

  // Frame time while the level runs on its own (no script: the page's own loop).
  await page.evaluate(() => Module._tazu_frame_stats(1));
  await new Promise(r => setTimeout(r, 2000));
  const stats = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._tazu_frame_stats(0))));
  console.log(`frame time in Level 1: average ${stats.avgMs.toFixed(2)} ms, longest ${stats.maxMs.toFixed(2)} ms ` +
              `over ${stats.frames} frames (${stats.ticks} ticks)`);
  check(stats.frames > 10, 'the page keeps drawing frames');

  // The keyboard feeds the same buttons: Escape pauses; a tap on Resume goes on.
  const resume = () => page.evaluate(() => Module.ccall('tazu_ui_rect', 'string', ['string'], ['PauseOverlay/Resume']));
  await page.keyboard.press('Escape');
  const paused = await waitFor(async () => (await resume()) !== '', 'the pause menu', 3000).catch(() => false);
  check(paused, 'Escape opens the pause menu');
  if (paused) {
    await tap(page, 'PauseOverlay/Resume');
    check(await waitFor(async () => (await resume()) === '', 'the pause menu to close', 3000).catch(() => false),
          'a tap on Resume closes it');
  }

  const code = await page.evaluate(t => Module.ccall('tazu_run_script_text', 'number', ['string', 'string'],
                                                    ['level1_finish.tzs, from the tapped Level 1', t]),
                                   level1Route());
  const run = {code, title: await page.title()};
  check(run.code === 0, `Level 1 finished by its script (${run.title})`);
  await waitFor(() => savesIdle(page), 'the saves to reach IndexedDB');

  // Leaving the page, as a phone leaving the app: the game stops, falls silent and saves.
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const state = () => page.evaluate(() => ({
    frames: JSON.parse(Module.UTF8ToString(Module._tazu_frame_stats(0))).frames,
    saves: Module.tzSaves.done,
    audio: Module.tzAudio ? Module.tzAudio.ctx.state : 'none',
  }));
  const before = await state();
  await setHidden(true);
  await new Promise(r => setTimeout(r, 500));
  await waitFor(() => savesIdle(page), 'the saves after hiding');
  const hidden = await state();
  check(hidden.frames <= before.frames + 1 && hidden.saves > before.saves && hidden.audio !== 'running',
        `a hidden page stops, saves and mutes (${JSON.stringify(before)} -> ${JSON.stringify(hidden)})`);
  await setHidden(false);
  const shown = await waitFor(async () => {
    const s = await state();
    return s.frames > hidden.frames + 10 && s.audio === 'running' ? s : null;
  }, 'the game to go on when shown again').catch(() => null);
  check(shown !== null, 'a page shown again goes on with sound');

  await page.reload();
  await waitFor(() => firstFrame(page), 'the first frame after the reload');
  const kept = await runScript(page, 'web/saves_kept.tzs');
  check(kept.code === 0, `progress survives a reload (${kept.title})`);
  const banked = level1Route().match(/^expect-pref Coins (\d+)$/m);
  const coins = banked && await page.evaluate(t => Module.ccall('tazu_run_script_text', 'number',
      ['string', 'string'], ['coins after the reload', t]), `expect-pref Coins ${banked[1]}\n`);
  check(coins === 0, `the ${banked ? banked[1] : '?'} coins banked in Level 1 survive a reload (${await page.title()})`);

  const refused = await runScript(page, '../assets/levels/level1.tmj');
  check(refused.code === 2 && refused.title.startsWith('tazu script refused'),
        'a script name outside the scripts folder is refused');
  const errors = logs.filter(l => l.startsWith('page error'));
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join('; ') : ''}`);
  if (failures) console.log(logs.slice(-30).join('\n'));
  exitCode = failures ? 1 : 0;
} catch (e) {
  console.log(`FAIL ${e.message}`);
  failures++;
} finally {
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : exitCode);
