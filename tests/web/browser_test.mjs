// The game in a real browser: Debian's Chromium, headless, driven by puppeteer-core, against the
// folder `make web` writes, served from 127.0.0.1. A player's touches go through the browser's own
// touch events; the game's state is read through the page's API (Module.stickdrive).
//
// usage: node browser_test.mjs SITE OUT GOLDEN_DIR [NATIVE_MENU_PNG [NATIVE_BINARY]]
//   SITE: build/web; OUT: where screenshots and figures go; GOLDEN_DIR: tests/golden; the native
//   game's menu and binary give the figures the browser's are set beside.
// Exit status 0 when every check passed; each failure is printed with what was seen.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

// puppeteer-core is installed outside the tree (tests/web/run.sh), in STICKDRIVE_WEB_TEST_DEPS.
const puppeteer = createRequire(path.join(process.env.STICKDRIVE_WEB_TEST_DEPS || process.cwd(), 'package.json'))('puppeteer-core');

const [site, out, goldenDir, nativeMenu, nativeBinary] = process.argv.slice(2);
if (!site || !out || !goldenDir) {
  console.error('usage: node browser_test.mjs SITE OUT GOLDEN_DIR [NATIVE_MENU_PNG]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const failures = [];
const figures = {};
function check(ok, what, seen) {
  if (ok) {
    console.log('ok    ' + what);
  } else {
    console.log('FAIL  ' + what + (seen === undefined ? '' : ': ' + JSON.stringify(seen)));
    failures.push(what);
  }
  return ok;
}
// The store's key of the coin balance.
const COINS = '硬币';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- a static server on loopback that notes what each visit transfers ----

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};
const served = [];
const notFound = [];  // what a page asked for that the site does not hold
const BLANK = '/__blank__.html';
const gzipped = new Map();
function gzipSize(file) {
  // As a static server compresses (gzip, its usual level 6).
  if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 6 }).length);
  return gzipped.get(file);
}
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const name = url.pathname === '/' ? '/index.html' : decodeURIComponent(url.pathname);
  if (name === BLANK) {
    // A page of the same origin without the game: the game's page is left for it, and its
    // storage can be changed from it while no game holds it.
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    // With an icon of its own, as the game's page has: Chromium would ask for /favicon.ico.
    res.end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
    return;
  }
  const root = path.resolve(site);
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    notFound.push(name);
    res.writeHead(404);
    res.end();
    return;
  }
  const body = fs.readFileSync(file);
  served.push({ name, bytes: body.length, gzip: gzipSize(file) });
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  res.end(body);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = 'http://127.0.0.1:' + server.address().port + '/';

// ---- the browser ----

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stickdrive-chromium-'));
const args = [
  '--headless=new', '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
  '--disable-domain-reliability', '--disable-client-side-phishing-detection', '--metrics-recording-only',
  // No back-forward cache: a page left for another stays out of the way of the next one's storage.
  '--disable-features=Translate,MediaRouter,OptimizationHints,BackForwardCache',
  '--autoplay-policy=user-gesture-required',
];
// Chromium's sandbox cannot start as root; a normal user keeps it.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.STICKDRIVE_CHROMIUM || '/usr/bin/chromium',
  headless: true, userDataDir: profile, args, protocolTimeout: 120000,
});

const consoleErrors = [];
const hostLines = [];
const recentLines = new WeakMap();  // each page's last console lines, for a failure to show
function watch(page) {
  recentLines.set(page, []);
  page.on('console', (m) => {
    const recent = recentLines.get(page);
    recent.push(m.type() + ': ' + m.text());
    if (recent.length > 20) recent.shift();
    if (m.type() === 'error') consoleErrors.push(m.text());
    if (m.text().startsWith('host: ')) hostLines.push(m.text());
    if (process.env.STICKDRIVE_WEB_TEST_VERBOSE) console.log('  console.' + m.type() + ': ' + m.text());
  });
  page.on('pageerror', (e) => {
    consoleErrors.push('page error: ' + e.message);
    if (recentLines.has(page)) recentLines.get(page).push('page error: ' + e.message);
  });
}

// `between` runs on a blank page of the same origin, after the game's last page has gone (and
// written its data back) and before the next one starts.
async function open(page, query = '', between = null) {
  await page.goto(origin + BLANK.slice(1), { waitUntil: 'load' });
  if (between) await between();
  const t0 = Date.now();
  await page.goto(origin + query, { waitUntil: 'load' });
  try {
    await page.waitForFunction(
      () => window.Module && Module.stickdrive && Module.stickdrive.state && Module.stickdrive.state().frames >= 2,
      { timeout: 150000, polling: 20 });
  } catch (e) {
    const seen = await page.evaluate(async () => ({
      status: document.getElementById('status').textContent,
      statusShown: !document.getElementById('status').classList.contains('gone'), module: !!window.Module,
      storage: !!(window.Module && Module.stickdriveStorage), runtime: !!(window.Module && Module.calledRun),
      // Whether the browser's storage answers at all.
      storageAnswers: await Promise.race([
        new Promise((resolve) => {
          const r = indexedDB.open('/data');
          r.onsuccess = () => { r.result.close(); resolve('opened'); };
          r.onerror = () => resolve('error ' + r.error);
          r.onblocked = () => resolve('blocked');
        }),
        new Promise((resolve) => setTimeout(() => resolve('no answer in 5 s'), 5000)),
      ]),
    }));
    seen.console = recentLines.get(page);
    throw new Error('the game did not start at ' + origin + query + ': ' + JSON.stringify(seen));
  }
  return Date.now() - t0;
}
const state = (page) => page.evaluate(() => Module.stickdrive.state());
const query = (page, command) => page.evaluate((c) => Module.stickdrive.query(c), command);
async function answer(page, command) {
  const lines = await query(page, command);
  const a = lines.find((l) => l.event === 'value');
  if (!a) throw new Error(command + ': ' + JSON.stringify(lines));
  return a.value;
}
async function waitFor(page, test, what, ms = 20000) {
  const until = Date.now() + ms;
  let s;
  while (Date.now() < until) {
    s = await state(page);
    if (test(s)) return s;
    await sleep(100);
  }
  check(false, what, s);
  return s;
}

// Where an object of the UI is on the page, in CSS pixels: the game lays out in output pixels.
async function centreOf(page, objectPath) {
  const o = await answer(page, 'print object ' + objectPath);
  const s = await state(page);
  const ratio = s.output[0] / s.window[0];
  const [x, y, w, h] = o.screenRect;
  return { x: (x + w / 2) / ratio, y: (y + h / 2) / ratio };
}
async function buttons(page) {
  return answer(page, 'list Button');
}
async function buttonNamed(page, name) {
  const all = await buttons(page);
  return all.find((p) => p === name || p.endsWith('/' + name));
}
// A finger's tap on a button, found by its object's name.
async function tap(page, name) {
  const button = await buttonNamed(page, name);
  if (!check(button !== undefined, 'there is a button ' + name, await buttons(page))) return false;
  const at = await centreOf(page, button);
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

// Fingers down, moved or up, through the browser's own touch input (one session a page keeps the
// fingers it holds).
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// Pixel statistics of a PNG, computed by the browser itself (its decoder; no image library here).
async function pngStats(page, pngs) {
  return page.evaluate(async (images) => {
    async function pixels(b64) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    }
    const a = await pixels(images[0]);
    const colours = new Set();
    for (let i = 0; i < a.data.length; i += 4 * 7) colours.add((a.data[i] << 16) | (a.data[i + 1] << 8) | a.data[i + 2]);
    const result = { width: a.width, height: a.height, colours: colours.size };
    if (images[1]) {
      const b = await pixels(images[1]);
      if (b.width === a.width && b.height === a.height) {
        let sum = 0, differing = 0;
        const rows = new Array(10).fill(0);
        for (let i = 0; i < a.data.length; i += 4) {
          const d = (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2])) / 3;
          sum += d;
          if (d > 40) {
            differing++;
            rows[Math.floor((i / 4 / a.width) / a.height * 10)]++;
          }
        }
        const n = a.width * a.height;
        result.meanDifference = sum / n;
        result.differingShare = differing / n;
        result.differingByTenthOfHeight = rows.map((r) => +(r / (n / 10)).toFixed(3));
      } else {
        result.sizeMismatch = [b.width, b.height];
      }
    }
    return result;
  }, pngs.map((p) => p.toString('base64')));
}

// The native game's driver on standard input, headless, with a data folder of its own: run(command)
// answers with the command's lines.
function nativeDriver() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'stickdrive-native-'));
  const game = spawn(nativeBinary, ['--headless', '--script', '-', '--data-dir', data], { stdio: ['pipe', 'pipe', 'ignore'] });
  let buffered = '';
  let lines = [];
  const waiting = [];
  game.stdout.on('data', (chunk) => {
    buffered += chunk;
    let end;
    while ((end = buffered.indexOf('\n')) >= 0) {
      const line = buffered.slice(0, end);
      buffered = buffered.slice(end + 1);
      lines.push(line);
      if (/"event":"(ok|error)"/.test(line) && waiting.length) {
        waiting.shift()(lines.map((l) => JSON.parse(l)));
        lines = [];
      }
    }
  });
  return {
    run: (command) => new Promise((resolve) => {
      waiting.push(resolve);
      game.stdin.write(command + '\n');
    }),
    close: async () => {
      game.stdin.end();
      await new Promise((r) => game.on('close', r));
      fs.rmSync(data, { recursive: true, force: true });
    },
  };
}

// The native game's mean frame over 300 frames of the same stretch of play: headless, so the figure
// is the game's own work without the drawing.
async function nativeFrameMs(scene, drive) {
  const game = nativeDriver();
  try {
    for (const command of ['frames 5', 'load ' + scene, 'frames 30', drive, 'frames 120']) await game.run(command);
    const t0 = performance.now();
    await game.run('frames 300');
    return (performance.now() - t0) / 300;
  } finally {
    await game.close();
  }
}

// A golden run's commands played in the browser (its frames run one at a time, the page's own loop
// held) and natively, side by side: the first frame at which the player's vehicle, or the whole
// world's bodies, are not where the other build has them.
async function driftFromNative(page, script) {
  const commands = fs.readFileSync(script, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
  const game = nativeDriver();
  await open(page);
  await page.evaluate(() => Module.pauseMainLoop());
  const value = (lines) => {
    const found = lines.find((l) => l.event === 'value');
    return found ? found.value : undefined;
  };
  try {
    const both = async (command) => [await game.run(command), await query(page, command)];
    await both('frames 1');
    for (const command of commands) await both(command);
    const [nativeList, webList] = await both('list PlayerControler');
    const vehicle = value(nativeList) && value(nativeList)[0];
    if (!vehicle || !value(webList) || value(webList)[0] !== vehicle) throw new Error('no player vehicle in both: ' + JSON.stringify([nativeList, webList]));
    const vehicleApart = [];
    let firstFrameApart = null, firstApartBy = '';
    for (let frame = 1; frame <= 900; ++frame) {
      await both('frames 1');
      if (frame > 120 && frame % 30 !== 0 && firstFrameApart !== null) continue;
      const [n, w] = await both('print object ' + vehicle);
      const a = value(n), b = value(w);
      if (!a || !b) break;
      const apart = Math.hypot(a.position[0] - b.position[0], a.position[1] - b.position[1]);
      vehicleApart.push([frame, apart]);
      if (firstFrameApart === null && (apart > 0 || a.rotation !== b.rotation)) {
        firstFrameApart = frame;
        firstApartBy = 'position ' + JSON.stringify(a.position) + ' natively, ' + JSON.stringify(b.position) +
          ' in the browser; rotation ' + a.rotation + ' and ' + b.rotation;
      }
    }
    return { firstFrameApart, firstApartBy, vehicleApart };
  } finally {
    await page.evaluate(() => Module.resumeMainLoop());
    await game.close();
  }
}

async function shot(page, name) {
  const png = await page.screenshot({ path: path.join(out, name) });
  return Buffer.from(png);
}

try {
  // ---- a desktop visit: menu, taps, the three modes ----
  const page = await browser.newPage();
  watch(page);
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  served.length = 0;
  const toMenuMs = await open(page);
  await waitFor(page, (s) => s.scene === 'menu' && s.frames > 30, 'the menu runs');
  const firstVisit = served.reduce((t, f) => ({ bytes: t.bytes + f.bytes, gzip: t.gzip + f.gzip }), { bytes: 0, gzip: 0 });
  figures.firstVisit = { files: served.map((f) => f.name), bytes: firstVisit.bytes, gzipBytes: firstVisit.gzip, menuAfterMs: toMenuMs };
  check(firstVisit.gzip <= 6 * 1024 * 1024, 'a first visit transfers at most 6 MB compressed', firstVisit);
  // Timings are figures, not checks: a loaded machine must not fail the build.
  console.log('info  a first visit: ' + (firstVisit.gzip / 1048576).toFixed(2) + ' MB compressed (' +
    (firstVisit.bytes / 1048576).toFixed(2) + ' MB as files), the menu after ' + toMenuMs + ' ms');

  const menuPng = await shot(page, 'web-menu.png');
  const native = nativeMenu && fs.existsSync(nativeMenu) ? fs.readFileSync(nativeMenu) : null;
  const menuStats = await pngStats(page, native ? [menuPng, native] : [menuPng]);
  figures.menuAgainstNative = menuStats;
  check(menuStats.colours > 50, 'the menu is drawn (not a blank canvas)', menuStats);
  if (native) check(menuStats.meanDifference !== undefined && menuStats.meanDifference < 25,
    'the menu as the browser draws it is close to the native headless screenshot', menuStats);

  // Sound waits for the player's first touch, as browsers want. Headless Chromium lets sound start
  // without one, so the context is held as a phone's browser holds it, and the touch must start it.
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'no audio'));
  await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  const audioBefore = await audioState();
  const fullscreenShown = await page.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display !== 'none');
  check(fullscreenShown, 'the page shows its fullscreen button');

  // Touch: menu → survival → garage → a level.
  if (await tap(page, 'btnPlay')) await sleep(800);
  const audioAfter = await audioState();
  check(audioBefore === 'suspended' && audioAfter === 'running', 'a suspended sound starts with the first touch', { audioBefore, audioAfter });
  if (await tap(page, 'btnSurvivalRacingGame')) {
    await waitFor(page, (s) => s.scene === 'seleclvehice', 'a tap on survival opens the garage');
    await sleep(800);
  }
  if (await tap(page, 'btnPlay')) {
    await waitFor(page, (s) => /^lv\d+$/.test(s.scene) && s.vehicle, 'a tap on play in the garage starts a level');
  }
  let s = await state(page);
  if (/^lv\d+$/.test(s.scene)) {
    await sleep(1000);
    const controls = await answer(page, 'list OnScreenControl');
    const pedals = {};
    for (const p of controls) {
      const name = await answer(page, 'print field OnScreenControl@' + p + ' controlName');
      pedals[name] = await centreOf(page, p);
    }
    check(pedals.gas && pedals.brake, 'the level shows the gas and brake pedals', controls);
    const before = (await state(page)).vehicle.position;
    await touch(page, 'touchStart', [pedals.gas]);
    await sleep(2500);
    const held = await state(page);
    await touch(page, 'touchEnd', []);
    check(held.controls.gas, 'a finger held on the gas pedal holds gas', held.controls);
    check(held.vehicle && held.vehicle.position[0] - before[0] > 1, 'holding gas drives the vehicle forward',
      { before, after: held.vehicle && held.vehicle.position });
    await shot(page, 'web-level.png');
    // Two fingers, one on each pedal, both held at once.
    await touch(page, 'touchStart', [pedals.gas, pedals.brake]);
    await sleep(300);
    const both = await state(page);
    await touch(page, 'touchEnd', []);
    check(both.controls.gas && both.controls.brake, 'two fingers hold both pedals at once', both.controls);
  }

  // Killer mode and racing bonus, each started and run.
  for (const mode of [
    { button: 'btnKillerMode', scene: /^map\d+$/, name: 'killer' },
    { button: 'btnRacingBonus', scene: /^race\d+$/, name: 'bonus' },
  ]) {
    await open(page);
    await waitFor(page, (t) => t.scene === 'menu' && t.frames > 20, 'the menu runs again');
    if (await tap(page, 'btnPlay')) await sleep(800);
    if (!(await tap(page, mode.button))) continue;
    s = await waitFor(page, (t) => t.scene !== 'menu', 'a tap on ' + mode.name + ' leaves the menu');
    // Through whatever screens come between (level select, garage), by their play buttons.
    for (let step = 0; step < 3 && !mode.scene.test(s.scene); ++step) {
      await sleep(800);
      const all = await buttons(page);
      const play = all.find((p) => /\/(btnPlay|btnLevel1|ButtonPlayGame)$/.test(p));
      if (!play) break;
      const at = await centreOf(page, play);
      await page.touchscreen.tap(at.x, at.y);
      await sleep(800);
      s = await state(page);
    }
    if (!check(mode.scene.test(s.scene), mode.name + ' starts a run', { scene: s.scene, buttons: await buttons(page) })) continue;
    const start = await waitFor(page, (t) => t.vehicle, mode.name + ' has a vehicle');
    await query(page, 'control down gas');
    await sleep(2500);
    await query(page, 'control up gas');
    const after = await state(page);
    check(after.frames - start.frames > 30 && after.vehicle && after.vehicle.position[0] !== start.vehicle.position[0],
      mode.name + ' runs: frames pass and the vehicle moves', { start, after });
    if (mode.name === 'killer') await shot(page, 'web-arena.png');
  }

  // ---- the host bridge: a rewarded advert asked for, granted by the page, paid by the game ----
  // Through the menu, as a player comes: its first scene brings the game's process-wide services.
  await open(page);
  await query(page, 'load levelselect');
  const coinsBefore = await answer(page, 'print pref-int ' + COINS);
  hostLines.length = 0;
  if (await tap(page, 'btnFreeCoin')) {
    await sleep(1500);
    const coinsAfter = await answer(page, 'print pref-int ' + COINS);
    check(hostLines.some((l) => l.includes('"ClickCollectionCoins"') || l.includes('"RewardGetCoiiii"')),
      'the game\'s host messages reach the page', hostLines);
    check(coinsAfter > coinsBefore, 'a rewarded advert the page grants pays its coins', { coinsBefore, coinsAfter, hostLines });
  }

  // ---- a hidden page stops the game and keeps what it holds ----
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  await sleep(300);
  const hiddenAt = await state(page);
  await sleep(1000);
  const stillHidden = await state(page);
  check(stillHidden.frames === hiddenAt.frames, 'a hidden page runs no frames', { hiddenAt: hiddenAt.frames, later: stillHidden.frames });
  await hide(false);
  await sleep(1000);
  const shown = await state(page);
  check(shown.frames > stillHidden.frames, 'the game goes on when the page shows again', { hidden: stillHidden.frames, shown: shown.frames });

  // ---- the keyboard alone: Enter presses the focused button, menu after menu ----
  await open(page);
  await waitFor(page, (t) => t.scene === 'menu' && t.frames > 20, 'the menu runs for the keyboard');
  await page.focus('#canvas');
  let keyed = await state(page);
  for (let press = 0; press < 4 && keyed.scene === 'menu'; ++press) {
    await page.keyboard.press('Enter');
    await sleep(700);
    keyed = await state(page);
  }
  check(keyed.scene !== 'menu', 'the keyboard alone leaves the menu (Enter on the focused buttons)', keyed.scene);

  // ---- progress kept across a reload ----
  await open(page);
  await query(page, 'pref set-int ' + COINS + ' 4321');
  await sleep(2500);  // the page writes the data folder back within a second of a change
  await open(page);
  const coins = await answer(page, 'print pref-int ' + COINS);
  check(coins === 4321, 'coins written before a reload are there after it', coins);
  // Left at once, before the next write-back is due: the page writes its data on the way out.
  await query(page, 'frames 1');
  await query(page, 'pref set-int ' + COINS + ' 4322');
  await query(page, 'frames 1');
  await open(page);
  const coinsAtOnce = await answer(page, 'print pref-int ' + COINS);
  check(coinsAtOnce === 4322, 'coins written just before the page is left are there after it', coinsAtOnce);
  // What the store's writes cost the frames of the visit before (the write-back is the page's).
  figures.storeWrites = (await state(page)).storeWrites;
  console.log('info  the store\'s writes in the frames: ' + JSON.stringify(figures.storeWrites));

  // ---- a damaged store in IndexedDB: the game starts fresh and says so ----
  await open(page, '', () => page.evaluate(() => new Promise((resolve, reject) => {
    const opened = indexedDB.open('/data');
    opened.onerror = () => reject(opened.error);
    opened.onsuccess = () => {
      const db = opened.result;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const garbage = new Uint8Array(4096);
      for (let i = 0; i < garbage.length; ++i) garbage[i] = (i * 7919) & 0xff;
      files.put({ timestamp: new Date(), mode: 33206, contents: garbage }, '/data/prefs.sqlite');
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  })));
  const notice = await answer(page, 'print notice');
  check(notice && typeof notice.text === 'string' && notice.text.length > 0, 'a damaged store starts fresh with the notice', notice);
  const freshCoins = await answer(page, 'print pref-int ' + COINS);
  check(freshCoins !== 4321, 'the damaged store\'s coins are not taken for good ones', freshCoins);
  const setAside = await page.evaluate(() => Module.FS.readdir('/data').filter((f) => f.includes('damaged')));
  check(setAside.length > 0, 'the damaged file is set aside, not wiped', setAside);
  await page.close();

  // ---- a phone: landscape, high density, the card when upright ----
  const phone = await browser.newPage();
  watch(phone);
  await phone.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await open(phone);
  const p = await waitFor(phone, (t) => t.scene === 'menu' && t.frames > 20, 'the menu runs on a phone');
  check(p.output[0] === 844 * 3 && p.output[1] === 390 * 3, 'a phone screen is drawn at its full pixel density', p);
  await shot(phone, 'web-phone-landscape.png');
  const noScroll = await phone.evaluate(() => getComputedStyle(document.body).touchAction + ' ' + getComputedStyle(document.body).userSelect);
  check(/none/.test(noScroll), 'the page neither scrolls, zooms nor selects under a finger', noScroll);
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await sleep(500);
  const card = await phone.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check(card !== 'none', 'a phone held upright shows the turn-your-phone card', card);
  await shot(phone, 'web-phone-portrait.png');
  await phone.close();

  // ---- determinism: golden runs recorded natively, replayed in the browser ----
  const replayPage = await browser.newPage();
  watch(replayPage);
  await replayPage.setViewport({ width: 1280, height: 720 });
  figures.goldenReplays = {};
  for (const name of ['lv1-bike', 'map1-killer']) {
    const file = path.join(goldenDir, name + '.sdreplay');
    if (!fs.existsSync(file)) continue;
    await open(replayPage);
    const bytes = Array.from(fs.readFileSync(file));
    const why = await replayPage.evaluate((b) => {
      Module.FS.writeFile('/tmp/golden.sdreplay', new Uint8Array(b));
      return Module.stickdrive.playReplay('/tmp/golden.sdreplay');
    }, bytes);
    check(why === '', name + ': the golden run starts in the browser', why);
    const done = await waitFor(replayPage, (t) => t.replay, name + ': the golden run ends', 180000);
    figures.goldenReplays[name] = done.replay;
    // Reported, not required: a browser's maths library may round differently from the desktop's.
    console.log('info  ' + name + ' replayed in the browser: ' + (done.replay ? done.replay.summary : 'no result'));
  }
  // A ghost drives the poses of a run, not a simulation of it: the native game's record run of lv1
  // drives beside the player in the browser whatever the browser's maths make of the run itself.
  const record = path.join(goldenDir, 'lv1-bike.sdreplay');
  if (fs.existsSync(record)) {
    await open(replayPage);
    await replayPage.evaluate((b) => {
      try { Module.FS.mkdir('/data/replays'); } catch (e) { /* there already */ }
      Module.FS.writeFile('/data/replays/native-record.sdreplay', new Uint8Array(b));
    }, Array.from(fs.readFileSync(record)));
    await query(replayPage, 'pref set-string stickdrive.record.lv1 native-record.sdreplay');
    await query(replayPage, 'load lv1');
    await waitFor(replayPage, (t) => t.scene === 'lv1' && t.vehicle, 'lv1 starts with a record run kept');
    const ghostAt = async () => {
      const lines = await query(replayPage, 'print object Ghost');
      const found = lines.find((l) => l.event === 'value');
      return found ? found.value.position : null;
    };
    await query(replayPage, 'autopilot on');  // the camera follows the player, near the ghost
    const first = await ghostAt();
    await sleep(1200);
    await shot(replayPage, 'web-ghost.png');
    await sleep(800);
    const later = await ghostAt();
    check(first && later && later[0] > first[0] + 1, 'the ghost of a run the native game recorded drives in the browser', { first, later });
  }
  if (nativeBinary && fs.existsSync(nativeBinary)) {
    try {
      figures.goldenDrift = await driftFromNative(replayPage, path.join(goldenDir, 'lv1-bike.script'));
      const d = figures.goldenDrift;
      console.log('info  lv1-bike played by the same commands in the browser and natively: first apart at frame ' +
        d.firstFrameApart + ' (' + d.firstApartBy + '); ' +
        d.vehicleApart.filter(([f]) => [1, 30, 60, 120, 300, 600, 900].includes(f)).map(([f, m]) => 'frame ' + f + ': ' + m.toExponential(2) + ' m').join(', '));
    } catch (e) {
      console.log('info  lv1-bike could not be followed frame by frame: ' + e);
    }
  }
  await replayPage.close();

  // ---- frame time mid-run ----
  const timing = await browser.newPage();
  watch(timing);
  await timing.setViewport({ width: 1280, height: 720 });
  figures.frameMs = {};
  for (const level of [{ scene: 'lv19', drive: 'autopilot on' }, { scene: 'map12', drive: 'control down gas' }]) {
    await open(timing);
    await query(timing, 'load ' + level.scene);
    const started = await waitFor(timing, (t) => t.scene === level.scene && t.vehicle, level.scene + ' runs');
    if (!started || started.scene !== level.scene) continue;
    await query(timing, level.drive);
    await sleep(2000);
    await timing.evaluate(() => Module.stickdrive.resetFrameTimes());
    await sleep(5000);
    const t = await state(timing);
    figures.frameMs[level.scene] = t.frameMs;
    console.log('info  ' + level.scene + ' frame time in the browser: ' + JSON.stringify(t.frameMs));
    if (nativeBinary && fs.existsSync(nativeBinary)) {
      const nativeMs = await nativeFrameMs(level.scene, level.drive);
      figures.frameMs[level.scene + '-native-headless'] = nativeMs;
      console.log('info  ' + level.scene + ' frame time of the native game, headless (nothing drawn): ' + nativeMs.toFixed(3) + ' ms');
    }
  }
  await timing.close();

  check(consoleErrors.length === 0, 'the page\'s console shows no error',
        notFound.length ? consoleErrors.concat(['not found: ' + notFound.join(', ')]) : consoleErrors);
} catch (e) {
  check(false, 'the browser test ran to its end', String(e && e.stack || e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.writeFileSync(path.join(out, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
}
console.log(failures.length === 0 ? 'browser test: every check passed' : 'browser test: ' + failures.length + ' failed');
process.exit(failures.length === 0 ? 0 : 1);
