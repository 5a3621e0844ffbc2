// The browser build end to end in headless Chromium, as a phone meets it:
// - the players' site (build/web): small, installable (no installability
//   errors), no test hooks, a first frame soon, and a repeat visit that takes
//   nothing of the game from the network;
// - the test page (build/web-test, the same site plus test hooks): offline
//   after the first visit, touch taps through the consent question, the title
//   and the level menu into Level 1 on a wide phone, touch play (Right held
//   while Jump is tapped), a blur and a portrait turn that pause, a hidden page
//   that stops, saves and mutes, Level 1 finished by its route, and the saves
//   kept over a reload.
// Load and frame figures are printed; the test fails only past twice the web
// bench's goals (tools/web-bench holds the goals themselves).
//   node browser_test.mjs [SITE_DIR [TEST_SITE_DIR]] [--screenshots DIR] [--port N]
// (--port N serves on ports N and N+1; by default on any free ports)
import fs from 'node:fs';
import path from 'node:path';
import {serve} from './serve.mjs';
import {firstFrame, kDevices, launch, phonePage, repo, sleep, waitFor} from './chromium.mjs';

const args = process.argv.slice(2);
const plain = args.filter((a, i) => !a.startsWith('--') && !args[i - 1]?.startsWith('--'));
const siteDir = path.resolve(plain[0] || path.join(repo, 'build/web'));
const testDir = path.resolve(plain[1] || path.join(repo, 'build/web-test'));
const shotsAt = args.indexOf('--screenshots');
const shots = shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : null;
const portAt = args.indexOf('--port');
const basePort = portAt >= 0 ? Number(args[portAt + 1]) : 0;

// Twice the web bench's goals.
const kMaxDownloadBytes = 2 * 1e6;
const kMaxFirstFrameMs = 2 * 1000;
const kMaxRepeatTitleMs = 2 * 500;
const kMaxFrameP99Ms = 2 * 8;

let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  return ok;
}

const gameFile = p => /\/index(\.[0-9a-f]{10}\.(js|wasm|data)|\.html)$/.test(p) || p === '/';

// --- test page probes -----------------------------------------------------------
const scene = page => page.evaluate(() => Module.UTF8ToString(Module._tazu_scene()));
const uiRect = (page, p) => page.evaluate(p => Module.ccall('tazu_ui_rect', 'string', ['string'], [p]), p);
const position = async (page, p) => {
  const s = await page.evaluate(p => Module.ccall('tazu_position', 'string', ['string'], [p]), p);
  const [x, y] = s.split(' ').map(Number);
  return s ? {x, y} : null;
};
const savesIdle = page =>
    page.evaluate(() => Module.tzSaves ? !Module.tzSaves.busy && !Module.tzSaves.again : false);

// The centre of a UI element in page (CSS) pixels, where it is on the screen now.
async function spotOf(page, uiPath) {
  return page.evaluate(p => {
    const r = Module.ccall('tazu_ui_rect', 'string', ['string'], [p]).split(' ').map(Number);
    if (r.length !== 4) return null;
    const c = Module.canvas.getBoundingClientRect();
    const s = c.width / Module.canvas.width;
    return {x: c.left + (r[0] + r[2] / 2) * s, y: c.top + (r[1] + r[3] / 2) * s};
  }, uiPath);
}

async function tap(page, uiPath) {
  const spot = await spotOf(page, uiPath);
  if (!spot) throw new Error(`no UI element at ${uiPath}`);
  await page.touchscreen.tap(spot.x, spot.y);
}

// Several fingers at once, through the DevTools protocol: `points` are the
// fingers down after this event.
const touch = (cdp, type, points) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(p => ({x: Math.round(p.x), y: Math.round(p.y), id: p.id, radiusX: 4, radiusY: 4}))});

// The desktop's Level 1 route (scripts/level1_finish.tzs), started from the
// Level 1 that the taps opened: the level is loaded again so that the walkers
// stand where the route expects them, which makes it the second time played.
function level1Route() {
  const text = fs.readFileSync(path.join(repo, 'scripts/level1_finish.tzs'), 'utf8');
  const start = 'load Level 1\n';
  const at = text.indexOf(start);
  if (at < 0) throw new Error('scripts/level1_finish.tzs no longer loads Level 1');
  const route = text.slice(at).replaceAll('expect-pref timesPlayed 1\n', 'expect-pref timesPlayed 2\n')
                    .replace(/^screenshot .*\n/gm, '');
  // The route's standing answers (the chest question's "Yes") come before its load.
  const answers = text.slice(0, at).split('\n').filter(l => l.startsWith('auto-tap ')).join('\n');
  return (answers ? answers + '\n' : '') + 'expect-scene Level 1\n' + route;
}

const runText = (page, name, text) =>
    page.evaluate((n, t) => Module.ccall('tazu_run_script_text', 'number', ['string', 'string'], [n, t]), name, text);

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name)});
}

// --- the players' site ------------------------------------------------------------
async function playersSite(browser) {
  const sizes = JSON.parse(fs.readFileSync(path.join(siteDir, 'sizes.json'), 'utf8'));
  const download = sizes.filter(s => !s.name.endsWith('.png') && s.name !== 'manifest.webmanifest' && s.name !== 'sw.js')
                        .reduce((a, s) => a + s.br, 0);
  console.log(`download (brotli): ${sizes.map(s => `${s.name} ${s.br}`).join(', ')}; ` +
              `game ${(download / 1e6).toFixed(3)} MB`);
  check(download <= kMaxDownloadBytes, `the game downloads in ${(download / 1e6).toFixed(3)} MB (guard ${kMaxDownloadBytes / 1e6} MB)`);
  const js = fs.readFileSync(path.join(siteDir, sizes.find(s => s.name.endsWith('.js') && s.name !== 'sw.js').name), 'utf8');
  check(!js.includes('/scripts/') && !js.includes('tazu_run_script') && !js.includes('ccall'),
        "the players' page carries no scripts and no script entry points");

  const requests = [];
  const {server, port} = await serve(siteDir, {port: basePort, onRequest: r => requests.push(r)});
  try {
    const page = await phonePage(browser);
    const logs = [];
    page.on('console', m => logs.push(m.text()));
    page.on('pageerror', e => logs.push('page error: ' + e.message));
    const url = `http://localhost:${port}/`;
    await page.goto(url);
    const loadMs = await waitFor(() => firstFrame(page), 'the first frame');
    console.log(`first visit: first frame at ${Math.round(loadMs)} ms (localhost, 1x CPU)`);
    check(loadMs <= kMaxFirstFrameMs, `the title draws within ${kMaxFirstFrameMs} ms (${Math.round(loadMs)} ms)`);
    check(requests.some(r => r.encoding === 'br' && /\.wasm$/.test(r.path)), 'the wasm comes brotli-compressed');
    check(await page.evaluate(() => typeof Module._tazu_run_script === 'undefined' && typeof Module.ccall === 'undefined'),
          'no script entry points on the page');

    await waitFor(() => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)),
                  'the service worker to take the page');
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          `installable: no installability errors${installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''}`);
    const manifest = await cdp.send('Page.getAppManifest');
    const m = JSON.parse(manifest.data || '{}');
    check(m.display === 'fullscreen' && m.orientation === 'landscape' &&
          ['192x192', '512x512'].every(s => m.icons.some(i => i.sizes === s && i.purpose === 'any')) &&
          m.icons.some(i => i.purpose === 'maskable'),
          `the manifest: fullscreen, landscape, icons 192, 512 and maskable`);

    // A repeat visit: nothing of the game from the network, the title at once.
    requests.length = 0;
    await page.goto(url);
    const repeatMs = await waitFor(() => firstFrame(page), 'the first frame of the repeat visit');
    const fetched = requests.filter(r => gameFile(r.path) && r.bytes > 0);
    console.log(`repeat visit: first frame at ${Math.round(repeatMs)} ms; requests: ` +
                (requests.map(r => `${r.path} ${r.status} ${r.bytes} B`).join(', ') || 'none'));
    check(fetched.length === 0, `a repeat visit fetches nothing of the game${fetched.length ? ': ' + fetched.map(r => r.path).join(', ') : ''}`);
    check(repeatMs <= kMaxRepeatTitleMs, `a repeat visit shows the title within ${kMaxRepeatTitleMs} ms (${Math.round(repeatMs)} ms)`);
    const errors = logs.filter(l => l.startsWith('page error'));
    check(errors.length === 0, `no page errors on the players' site${errors.length ? ': ' + errors.join('; ') : ''}`);
    await page.close();
  } finally {
    server.close();
  }
}

// --- the test page: offline, touch, pauses, saves ---------------------------------
async function testPage(browser) {
  const {server, port} = await serve(testDir, {port: basePort ? basePort + 1 : 0});
  try {
    const page = await phonePage(browser, kDevices.phone);
    const logs = [];
    page.on('console', m => logs.push(m.text()));
    page.on('pageerror', e => logs.push('page error: ' + e.message));
    const url = `http://localhost:${port}/?seed=1&adcards=off`;
    await page.goto(url);
    await waitFor(() => firstFrame(page), 'the first frame');
    await waitFor(() => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)),
                  'the service worker to take the page');

    // Offline from here on: the phone has no network, the game starts all the same.
    await page.setOfflineMode(true);
    await page.reload();
    await waitFor(() => firstFrame(page), 'the first frame offline');
    check(await scene(page) === 'Privacidad', 'offline, a fresh profile starts at the consent question');
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return {w: r.width, h: r.height, vw: innerWidth, vh: innerHeight, game: Module.canvas.width};
    });
    check(box.game > 480 && box.w >= box.vw * 0.97 && box.h >= box.vh * 0.97,
          `the view widens to the screen: ${box.game}x270 game pixels over ${box.w.toFixed(0)}x${box.h.toFixed(0)} of ${box.vw}x${box.vh} CSS px`);

    await sleep(300);
    await tap(page, 'UI/Consent/Panel/Decline');
    await waitFor(async () => await scene(page) === 'StartScreenTazu', 'the title screen');
    await shot(page, 'web_title_915x412.png');
    await sleep(400);
    await tap(page, 'UI/Levels');
    await waitFor(async () => await scene(page) === 'Niveles', 'the level menu');
    await sleep(400);
    await tap(page, 'Menu/World1/Level1/Button');
    await sleep(200);
    await tap(page, 'Menu/Details/Play');
    check(await waitFor(async () => await scene(page) === 'Level 1', 'Level 1').catch(() => false),
          'offline, touch taps lead into Level 1');
    await sleep(1000);
    await shot(page, 'web_level1_915x412.png');
    if (shots) {
      // The same level on a 1080x2400 phone held sideways (20:9) and on a 16:10 tablet.
      for (const [device, name] of [[kDevices.phone20x9, 'web_level1_2400x1080.png'], [kDevices.tablet, 'web_level1_tablet_1280x800.png']]) {
        await page.setViewport({...device, isMobile: true, hasTouch: true});
        await sleep(300);
        await shot(page, name);
      }
      await page.setViewport({...kDevices.phone, isMobile: true, hasTouch: true});
      await sleep(300);
    }

    // Touch play: Right held while Jump is tapped with a second finger moves the character and lifts it.
    const cdp = await page.createCDPSession();
    const right = await spotOf(page, 'Controls/Right'), jump = await spotOf(page, 'Controls/Jump');
    const start = await position(page, 'Player');
    let top = start.y;
    await touch(cdp, 'touchStart', [{...right, id: 1}]);
    await sleep(300);
    await touch(cdp, 'touchStart', [{...right, id: 1}, {...jump, id: 2}]);
    await sleep(80);
    await touch(cdp, 'touchEnd', [{...right, id: 1}]);
    for (let i = 0; i < 12; i++) {
      await sleep(50);
      top = Math.max(top, (await position(page, 'Player')).y);
    }
    await touch(cdp, 'touchEnd', []);
    const moved = await position(page, 'Player');
    check(moved.x - start.x > 1 && top - start.y > 0.5,
          `Right held and Jump tapped move the character and lift it (x ${start.x.toFixed(2)} -> ${moved.x.toFixed(2)}, ` +
          `highest y ${start.y.toFixed(2)} -> ${top.toFixed(2)})`);
    // A finger at the very edge of the screen, left of the Left button, still counts for it.
    await sleep(800);
    const before = await position(page, 'Player');
    const left = await spotOf(page, 'Controls/Left');
    await touch(cdp, 'touchStart', [{x: 1, y: left.y, id: 3}]);
    await sleep(400);
    await touch(cdp, 'touchEnd', []);
    const after = await position(page, 'Player');
    check(before.x - after.x > 0.3, `a finger at the screen's edge holds Left (x ${before.x.toFixed(2)} -> ${after.x.toFixed(2)})`);

    // Frame times while the level runs.
    await page.evaluate(() => Module._tazu_frame_stats(1));
    await sleep(2000);
    const fs_ = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._tazu_frame_stats(0))));
    const p99 = await page.evaluate(() => Module._tazu_frame_p99());
    console.log(`frame time in Level 1 at ${box.game}x270: average ${fs_.avgMs.toFixed(2)} ms, 99th percentile ` +
                `${p99.toFixed(2)} ms, longest ${fs_.maxMs.toFixed(2)} ms over ${fs_.frames} frames (1x CPU)`);
    check(fs_.frames > 30 && p99 <= kMaxFrameP99Ms, `frames keep coming, 99th percentile within ${kMaxFrameP99Ms} ms`);

    // Another window over the browser: the level pauses into its pause menu.
    const pauseShown = async () => (await uiRect(page, 'PauseOverlay/Resume')) !== '';
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    check(await waitFor(pauseShown, 'the pause menu after a blur', 3000).catch(() => false), 'a blur pauses the level');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await sleep(100);
    await tap(page, 'PauseOverlay/Resume');
    check(await waitFor(async () => !(await pauseShown()), 'the pause menu to close', 3000).catch(() => false),
          'a tap on Resume goes on');

    // Portrait: the page asks to turn the phone and the level pauses under it.
    await page.setViewport({...kDevices.portrait, isMobile: true, hasTouch: true});
    const turned = await waitFor(() => page.evaluate(() => {
      const t = document.getElementById('turn');
      return getComputedStyle(t).display !== 'none' && t.textContent.trim().length > 0;
    }), 'the turn-the-phone overlay', 3000).catch(() => false);
    check(turned && await waitFor(pauseShown, 'the pause menu in portrait', 3000).catch(() => false),
          'portrait shows the turn-the-phone overlay and pauses the level');
    await shot(page, 'web_portrait_412x915.png');
    await page.setViewport({...kDevices.phone, isMobile: true, hasTouch: true});
    check(await waitFor(() => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
                        'the overlay to go', 3000).catch(() => false),
          'turned back, the overlay goes');
    await sleep(100);
    await tap(page, 'PauseOverlay/Resume');

    const code = await runText(page, 'level1_finish.tzs, from the tapped Level 1', level1Route());
    check(code === 0, `Level 1 finished by its route (${await page.title()})`);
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
    const shown1 = await state();
    await setHidden(true);
    await sleep(400);
    await waitFor(() => savesIdle(page), 'the saves after hiding');
    const hidden = await state();
    check(hidden.frames <= shown1.frames + 1 && hidden.saves > shown1.saves && hidden.audio !== 'running',
          `a hidden page stops, saves and mutes (${JSON.stringify(shown1)} -> ${JSON.stringify(hidden)})`);
    await setHidden(false);
    const back = await waitFor(async () => {
      const s = await state();
      return s.frames > hidden.frames + 10 && s.audio === 'running' ? s : null;
    }, 'the game to go on when shown again').catch(() => null);
    check(back !== null, 'a page shown again goes on with sound');
    check(logs.some(l => /^tazu: persistent storage/.test(l)),
          `the first save asked for persistent storage (${logs.find(l => /persistent storage/.test(l)) || 'not asked'})`);

    // Still offline: the reload comes from the offline copy with the saves kept.
    await page.reload();
    await waitFor(() => firstFrame(page), 'the first frame after the reload');
    const kept = await page.evaluate(() => Module.ccall('tazu_run_script', 'number', ['string'], ['web/saves_kept.tzs']));
    check(kept === 0, `progress survives a reload (${await page.title()})`);
    const banked = level1Route().match(/^expect-pref Coins (\d+)$/m);
    const coins = banked && await runText(page, 'coins after the reload', `expect-pref Coins ${banked[1]}\n`);
    check(coins === 0, `the ${banked ? banked[1] : '?'} coins banked in Level 1 survive a reload (${await page.title()})`);
    const refused = await page.evaluate(() => Module.ccall('tazu_run_script', 'number', ['string'], ['../assets/levels/level1.tmj']));
    check(refused === 2 && (await page.title()).startsWith('tazu script refused'),
          'a script name outside the scripts folder is refused');
    const errors = logs.filter(l => l.startsWith('page error'));
    check(errors.length === 0, `no page errors on the test page${errors.length ? ': ' + errors.join('; ') : ''}`);
    if (failures) console.log(logs.slice(-30).join('\n'));
  } finally {
    server.close();
  }
}

const browser = await launch();
try {
  await playersSite(browser);
  await testPage(browser);
} catch (e) {
  console.log(`FAIL ${e.stack || e.message}`);
  failures++;
} finally {
  await browser.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
