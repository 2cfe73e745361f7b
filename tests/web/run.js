// The web build in Debian's headless Chromium: the page boots to the game's boot notice, says
// "ZOLVA ready", draws a picture that is not blank, takes the notice's click, and keeps what the
// game writes to the browser's storage across a reload.
//   node run.js FOLDER   (FOLDER: build/web/app; pictures go to FOLDER/../web-test/)
'use strict';
const path = require('path');
const fs = require('fs');
const puppeteer = require('puppeteer-core');
const { start } = require('../../scripts/web/serve.js');

const folder = path.resolve(process.argv[2] || 'build/web/app');
const outDir = path.resolve(folder, '..', 'web-test');
const chromium = process.env.ZOLVA_CHROMIUM || '/usr/bin/chromium';
const bootTimeout = Number(process.env.ZOLVA_WEB_TIMEOUT || 180) * 1000;

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('  ok   ' + what); } else { failed++; console.log('  FAIL ' + what); }
}

// Resolves with the first console line matching `re`, or rejects after `ms` naming what it saw.
function waitForLine(lines, re, ms) {
  return new Promise((resolve, reject) => {
    const t0 = Date.now();
    const poll = () => {
      const hit = lines.find((l) => re.test(l.text));
      if (hit) return resolve(hit);
      if (Date.now() - t0 > ms)
        return reject(new Error(`no console line ${re} within ${ms / 1000} s; last lines:\n` +
          lines.slice(-15).map((l) => '    ' + l.text).join('\n')));
      setTimeout(poll, 50);
    };
    poll();
  });
}

// How many distinct colours (on a coarse grid) a PNG shows, counted by the browser itself.
async function colourCount(browser, png) {
  const page = await browser.newPage();
  const n = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let y = 0; y < c.height; y += 7)
      for (let x = 0; x < c.width; x += 7) {
        const i = 4 * (y * c.width + x);
        seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
      }
    return seen.size;
  }, png.toString('base64'));
  await page.close();
  return n;
}

async function openGame(browser, url, lines) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  page.on('console', (m) => lines.push({ t: Date.now(), type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => lines.push({ t: Date.now(), type: 'pageerror', text: 'page error: ' + e.message }));
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const notice = Date.now() - t0;
  return { page, t0, notice };
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await start(folder, 0, true);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // No GPU here: WebGL 2 runs on Chromium's software renderer.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    console.log('web test: boot');
    const lines = [];
    const { page, t0, notice } = await openGame(browser, base + 'index.html', lines);
    const ready = await waitForLine(lines, /^ZOLVA ready/, bootTimeout);
    console.log(`  page to its own notice: ${notice} ms; to "ZOLVA ready": ${ready.t - t0} ms`);
    check(true, 'the game logs "ZOLVA ready"');
    const gl = lines.find((l) => /^OpenGL /.test(l.text));
    check(gl && /WebGL 2|OpenGL ES 3/.test(gl.text), 'it draws through WebGL 2 (' + (gl ? gl.text : 'no line') + ')');
    await new Promise((r) => setTimeout(r, 1500));  // a few frames of the notice
    const shot = await page.screenshot({ path: path.join(outDir, 'boot.png') });
    const colours = await colourCount(browser, shot);
    check(colours >= 8, `the boot notice is drawn (${colours} colours on the page)`);

    // The notice's click starts the game (and, in a browser, its sound).
    const before = lines.length;
    await page.mouse.click(640, 400);
    await new Promise((r) => setTimeout(r, 3000));
    await page.screenshot({ path: path.join(outDir, 'after-click.png') });
    const errors = lines.filter((l) => l.type === 'pageerror' || /^E |Aborted|RuntimeError/.test(l.text));
    check(errors.length === 0, 'no errors or aborts on the console' +
      (errors.length ? ':\n' + errors.map((l) => '    ' + l.text).join('\n') : ''));
    const audio = await page.evaluate(() => {
      if (typeof AL === 'undefined' || !AL.currentCtx) return 'no OpenAL context';
      return AL.currentCtx.audioCtx.state;
    });
    check(audio === 'running', `the sound runs after the click (${audio})`);
    void before;

    // What the game wrote reaches IndexedDB and is there after a reload.
    console.log('web test: saves');
    const written = await page.evaluate(async () => {
      const deadline = Date.now() + 5000;
      while (Module.zolvaSyncs === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
      return { syncs: Module.zolvaSyncs, files: FS.readdir('/zolva-data').filter((n) => n[0] !== '.') };
    });
    check(written.files.includes('settings.json') && written.syncs > 0,
      `the settings are written and synced (${JSON.stringify(written)})`);
    const settings = await page.evaluate(() => FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' }));
    await page.close();

    const lines2 = [];
    const second = await openGame(browser, base + 'index.html', lines2);
    await waitForLine(lines2, /^ZOLVA ready/, bootTimeout);
    const again = await second.page.evaluate(() => {
      try { return FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' }); } catch (e) { return null; }
    });
    check(again === settings, 'the settings file is the same after a reload');
    await second.page.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error('web test: ' + e.message); console.log(`${passed} passed, ${failed + 1} failed`); process.exit(1); });
