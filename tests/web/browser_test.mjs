// The web version in headless Chromium (Debian's, on its software GL), driven through
// puppeteer-core. Run by scripts/web/test.sh; prints one line per check and ends with
// "N passed, N failed".
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR
//
// What a player does: loads the page from a local server, waits for the start panel, starts
// level 0 with a click, plays a few seconds (touch swipes), sees a picture that is not blank;
// the save survives a browser closed and opened again on the same profile; a finger opens the
// settings and Escape (the back key) closes them; a bot
// (?autoplay=1) wins level 0 and the won level and coins survive a reload; a window whose
// storage cannot persist is told so once. Any console error or failed request fails the
// check it happened in, naming it. ZF_WEB_FPS_OUT=FILE writes the frame rate measured at
// 540 x 960 there; ZF_WEB_SHOT=FILE keeps the screenshot.
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileFor, serve } from '../../scripts/web/serve.mjs';

const require = createRequire(
  process.env.ZF_WEB_NODE_MODULES ? join(process.env.ZF_WEB_NODE_MODULES, 'x.js') : import.meta.url,
);
const puppeteer = require('puppeteer-core');

const root = resolve(process.argv[2] || 'build-web');
const chromium = process.env.ZF_CHROMIUM || '/usr/bin/chromium';
const width = 540;
const height = 960;
const bootSeconds = 90; // a loaded machine's software GL compiles shaders slowly

const results = [];
let server;
let base;
const profiles = [];

// A browser on a profile folder that outlives it (the save lives in the profile).
async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-dev-shm-usage',
      `--window-size=${width},${height}`,
    ],
  });
}

// A page whose console errors, uncaught exceptions and failed requests are collected.
async function open(browser, path, { beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.problems = [];
  page.lines = [];
  page.on('console', (m) => {
    page.lines.push(m.text());
    if (m.type() === 'error') page.problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => page.problems.push(`request failed: ${r.url()}`));
  page.on('response', (r) => {
    if (r.status() >= 400 && !r.url().endsWith('/favicon.ico'))
      page.problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(base + path, { waitUntil: 'load' });
  return page;
}

const call = (page, fn, types, args) =>
  page.evaluate((f, t, a) => Module.ccall(f, t[0], t.slice(1), a), fn, types, args);
const state = async (page) => JSON.parse(await call(page, 'zf_state', ['string'], []));
const pref = (page, key) => call(page, 'zf_pref_int', ['number', 'string', 'number'], [key, -1]);

async function waitForControl(page, name, seconds = bootSeconds) {
  await page.waitForFunction(
    (n) => {
      if (!window.Module || !Module.calledRun) return false;
      const s = JSON.parse(Module.ccall('zf_state', 'string', [], []));
      return s && s.controls.includes(n);
    },
    { timeout: seconds * 1000, polling: 250 },
    name,
  );
}

// Where a control's centre is on the page, in CSS pixels.
async function pointOf(page, name) {
  const p = JSON.parse(await call(page, 'zf_control_point', ['string', 'string'], [name]));
  if (!p) throw new Error(`no active control named ${name}`);
  const box = await (await page.$('#canvas')).boundingBox();
  return { x: box.x + p.x, y: box.y + p.y };
}

// Every committed change has reached IndexedDB.
async function saveSettled(page) {
  await page.waitForFunction(() => Module.zfSaveSettled(), { timeout: 20000, polling: 100 });
}

async function swipeUp(page) {
  const x = width / 2;
  const y = height * 0.6;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 4; i++) await page.touchscreen.touchMove(x, y - i * 60);
  await page.touchscreen.touchEnd();
}

// How varied a screenshot is: the number of distinct colours among a grid of its pixels,
// decoded by the browser itself.
async function distinctColours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let y = 0; y < c.height; y += 8)
      for (let x = 0; x < c.width; x += 8) {
        const i = (y * c.width + x) * 4;
        seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    return seen.size;
  }, Buffer.from(png).toString('base64'));
}

function expect(cond, what) {
  if (!cond) throw new Error(what);
}

function noProblems(page) {
  expect(page.problems.length === 0, page.problems.join('\n    '));
}

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}\n    ${e.message}`);
  }
}

function newProfile() {
  const dir = mkdtempSync(join(tmpdir(), 'zoofight-browser-'));
  profiles.push(dir);
  return dir;
}

async function main() {
  await check('the page server serves the build folder and nothing outside it', async () => {
    expect(fileFor(root, '/') === join(root, 'index.html'), '/ is not index.html');
    expect(fileFor(root, '/index.wasm?x=1') === join(root, 'index.wasm'), 'a query is not ignored');
    for (const bad of ['/../CMakeLists.txt', '/%2e%2e/CMakeLists.txt', '/..%2fCMakeLists.txt',
      '/%00', '/%E0%A4%A', '/missing.js']) {
      expect(fileFor(root, bad) === null, `${bad} was served`);
    }
  });
  server = await serve(root, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  const profile = newProfile();
  let saved = {};

  await check('a click starts level 0 and the sound, the game plays, the picture is not blank', async () => {
    const browser = await launch(profile);
    try {
      const page = await open(browser, '?seed=5');
      await waitForControl(page, 'StartPanel');
      const at = await pointOf(page, 'StartPanel');
      await page.mouse.click(at.x, at.y);
      await page.waitForFunction(
        () => !JSON.parse(Module.ccall('zf_state', 'string', [], [])).controls.includes('StartPanel'),
        { timeout: 15000, polling: 100 },
      );
      expect((await pref(page, 'NUM_OF_PLAY_LEVEL_KEY_00KEY')) === 1, 'no attempt at level 0 was saved');
      // Sound: SDL's Web Audio output is open and, after the click, playing.
      const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
        ? Module.SDL2.audioContext.state : 'no audio output');
      expect(audio === 'running', `sound after the first click: ${audio}`);
      for (let i = 0; i < 4; i++) {
        await swipeUp(page);
        await new Promise((ok) => setTimeout(ok, 700));
      }
      const fps = await call(page, 'zf_fps', ['number'], []);
      const stepMs = await call(page, 'zf_step_ms', ['number'], []);
      if (process.env.ZF_WEB_FPS_OUT) writeFileSync(process.env.ZF_WEB_FPS_OUT, `${fps}\n`);
      console.log(`     ${fps} frames a second at ${width} x ${height} (the game's step ${stepMs.toFixed(1)} ms of each)`);
      expect(fps > 0, 'the game loop does not run');
      const png = await page.screenshot({ type: 'png' });
      if (process.env.ZF_WEB_SHOT) writeFileSync(process.env.ZF_WEB_SHOT, png);
      const colours = await distinctColours(page, png);
      expect(colours >= 16, `the screenshot is nearly blank (${colours} colours)`);
      saved = {
        level: await pref(page, 'LEVEL_ID_KEY'),
        coins: await pref(page, 'PLAYER_COIN_KEY'),
        attempts: await pref(page, 'NUM_OF_PLAY_LEVEL_KEY_00KEY'),
      };
      await saveSettled(page);
      noProblems(page);
    } finally {
      await browser.close();
    }
  });

  await check('the save outlives the browser closed and opened again; a tap opens the settings, Escape closes them', async () => {
    const browser = await launch(profile);
    try {
      const page = await open(browser, '?seed=6');
      await waitForControl(page, 'StartPanel');
      const now = {
        level: await pref(page, 'LEVEL_ID_KEY'),
        coins: await pref(page, 'PLAYER_COIN_KEY'),
        attempts: await pref(page, 'NUM_OF_PLAY_LEVEL_KEY_00KEY'),
      };
      expect(JSON.stringify(now) === JSON.stringify(saved),
        `saved ${JSON.stringify(saved)}, found ${JSON.stringify(now)}`);
      // A finger opens the settings; Escape, the phone's back key, closes them.
      const at = await pointOf(page, 'BtnStartPanelSetting');
      await page.touchscreen.tap(at.x, at.y);
      await waitForControl(page, 'BtnSettingClose', 15);
      await page.keyboard.press('Escape');
      await page.waitForFunction(
        () => !JSON.parse(Module.ccall('zf_state', 'string', [], [])).controls.includes('BtnSettingClose'),
        { timeout: 15000, polling: 100 },
      );
      noProblems(page);
    } finally {
      await browser.close();
    }
  });

  await check('?autoplay=1 wins level 0 and a reload keeps the next level and the coins', async () => {
    const browser = await launch(newProfile());
    try {
      const page = await open(browser, '?seed=5&autoplay=1');
      await page.waitForFunction(() => Module.calledRun && Module.ccall('zf_autoplay_done', 'number', [], []) === 1,
        { timeout: 240000, polling: 500 });
      const level = await pref(page, 'LEVEL_ID_KEY');
      const coins = await pref(page, 'PLAYER_COIN_KEY');
      expect(level === 1, `the bot did not win level 0 (saved level ${level})`);
      expect(coins > 0, 'the win paid no coins');
      await saveSettled(page);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: bootSeconds * 1000 });
      expect((await pref(page, 'LEVEL_ID_KEY')) === level, 'the level was lost on reload');
      expect((await pref(page, 'PLAYER_COIN_KEY')) === coins, 'the coins were lost on reload');
      noProblems(page);
    } finally {
      await browser.close();
    }
  });

  await check('storage that cannot persist is told once, and the game still plays', async () => {
    const browser = await launch(newProfile());
    try {
      const page = await open(browser, '', {
        beforeLoad: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
      });
      await waitForControl(page, 'StartPanel');
      const notice = await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent));
      expect(/cannot keep your progress/.test(notice), `no notice shown (${JSON.stringify(notice)})`);
      await page.click('#notice button');
      const at = await pointOf(page, 'StartPanel');
      await page.mouse.click(at.x, at.y);
      await new Promise((ok) => setTimeout(ok, 1500));
      expect(await page.$eval('#notice', (n) => n.hidden), 'the notice came back');
      expect((await pref(page, 'NUM_OF_PLAY_LEVEL_KEY_00KEY')) === 1, 'the game did not start the level');
      noProblems(page);
    } finally {
      await browser.close();
    }
  });

  await check('a bad ?seed= is refused with the reason on the page', async () => {
    const browser = await launch(newProfile());
    try {
      const page = await open(browser, '?seed=-3');
      await page.waitForFunction(() => !document.getElementById('fatal').hidden, { timeout: 30000 });
      const text = await page.$eval('#fatal', (n) => n.textContent);
      expect(/seed/.test(text), `the reason does not name the seed: ${text}`);
    } finally {
      await browser.close();
    }
  });
}

try {
  await main();
} catch (e) {
  results.push(false);
  console.log(`FAIL the browser test could not run: ${e.stack || e}`);
} finally {
  if (server) server.close();
  for (const p of profiles) rmSync(p, { recursive: true, force: true });
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(results.length > 0 && passed === results.length ? 0 : 1);
