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

// The opening movie after the notice, skipped by its button (top right).
async function skipOpening(page) {
  await page.mouse.click(1203, 37);
  await new Promise((r) => setTimeout(r, 1500));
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

// A phone held sideways: touch only. The notice takes a tap, and the title's settings take taps
// too; a first start on a phone begins at the middle quality.
async function phone(browser, base) {
  console.log('web test: a phone by touch');
  const W = 844, H = 390;
  // A context of its own: the desktop pages' saved settings are not on this phone.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: W, height: H, isMobile: true, hasTouch: true });
  const lines = [];
  page.on('console', (m) => lines.push({ t: Date.now(), type: m.type(), text: m.text() }));
  await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
  await waitForLine(lines, /^ZOLVA ready/, bootTimeout);
  // The screens are laid out on a canvas 900 units high, centred: a point of the 1280 x 720 layout.
  const at = (x, y) => [W / 2 + (x - 640) * H / 720, y * H / 720];
  const tap = async (x, y, wait) => {
    await page.touchscreen.tap(...at(x, y));
    await new Promise((r) => setTimeout(r, wait));
  };
  await tap(640, 400, 3000);  // the notice
  await tap(1203, 37, 1500);  // the opening movie's Skip
  await tap(640, 518, 1000);  // Settings
  await tap(1026, 318, 500);  // the frame rate's option
  await tap(1080, 594, 0);    // Back: saves
  const settings = await page.evaluate(async () => {
    const deadline = Date.now() + 10000;
    while (Module.zolvaSyncs === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    try { return FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' }); } catch (e) { return null; }
  });
  await page.screenshot({ path: path.join(outDir, 'phone.png') });
  const s = settings ? JSON.parse(settings) : {};
  check(s.fps === 30, `taps work the settings screen (fps ${s.fps})`);
  check(s.quality === 1, `a first start on a phone takes the middle quality (quality ${s.quality})`);
  await context.close();
}

// A battle reached and begun by the pointer alone, on a phone by touch and on a desktop by mouse:
// taps through the opening's lines, the walk to her table on the floating stick (a finger or the
// held left button on the left part of the screen) with a look drag on the right part on the way,
// the seat (where the battle starts and the game saves), then the shelf's Lock in.
//   With `measure` (a quality level), the battle is only reached, at that quality, and the seated bar
// (the shelf up, her idle clip on) is measured instead: frames a second and her clip's frames
// shown and dropped over `measure.seconds`.
async function battle(browser, base, kind, measure) {
  const touch = kind === 'touch';
  const W = touch ? 844 : 1280, H = touch ? 390 : 720;
  console.log(measure ? `web bench: the seated bar at quality ${measure.quality} (${W} x ${H})`
    : `web test: a battle by ${kind} (${W} x ${H})`);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(touch ? { width: W, height: H, isMobile: true, hasTouch: true } : { width: W, height: H });
  const lines = [];
  page.on('console', (m) => lines.push({ t: Date.now(), type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => lines.push({ t: Date.now(), type: 'pageerror', text: 'page error: ' + e.message }));
  await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
  await waitForLine(lines, /^ZOLVA ready/, bootTimeout);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  if (measure) {
    await page.evaluate(async (q) => {
      FS.writeFile('/zolva-data/settings.json', JSON.stringify({ quality: q }));
      const s0 = Module.zolvaSyncs;
      Module.zolvaPersist();
      while (Module.zolvaSyncs === s0) await new Promise((r) => setTimeout(r, 50));
    }, measure.quality);
    lines.length = 0;
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForLine(lines, /^ZOLVA ready/, bootTimeout);
  }
  // Screen points: the centred 1600 x 900 group of the screens (`at`), or canvas units from the
  // top left of the whole screen (`canvas`), as the stick and the act button are placed.
  const u = H / 900;
  const at = (x, y) => [W / 2 + (x - 800) * u, y * u];
  const canvas = (x, y) => [x * u, y * u];
  const ptr = {
    tap: async ([x, y], wait = 600) => {
      if (touch) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
      await sleep(wait);
    },
    down: async ([x, y]) => {
      if (touch) await page.touchscreen.touchStart(x, y);
      else { await page.mouse.move(x, y); await page.mouse.down(); }
    },
    move: async ([x, y]) => { if (touch) await page.touchscreen.touchMove(x, y); else await page.mouse.move(x, y); },
    up: async () => { if (touch) await page.touchscreen.touchEnd(); else await page.mouse.up(); },
  };
  const saved = () => page.evaluate(() => {
    try { return JSON.parse(FS.readFile('/zolva-data/save.json', { encoding: 'utf8' })); } catch (e) { return null; }
  });
  const shot = (name) => page.screenshot({ path: path.join(outDir, `${kind}-${name}.png`) });

  await ptr.tap(at(800, 500), 3000);   // the notice
  await ptr.tap(at(1504, 46), 1500);   // the opening movie's Skip
  await ptr.tap(at(800, 537), 1500);   // New game
  await ptr.tap(at(660, 787), 1000);   // Normal's Start
  for (let i = 0; i < 5; i++) await ptr.tap(at(800, 450), 1500);  // her opening lines
  await shot('walk-start');
  if (!measure) check((await saved()) === null, 'no save before she is reached');

  // A drag on the right part of the screen looks around (here to the right and back).
  const look0 = await page.screenshot();
  await ptr.down(canvas(1100, 450));
  for (let i = 1; i <= 10; i++) { await ptr.move(canvas(1100 + 25 * i, 450)); await sleep(50); }
  await ptr.up();
  await sleep(400);
  const look1 = await page.screenshot();
  if (!measure) check(!look0.equals(look1), 'a drag on the right part turns the view');
  await ptr.down(canvas(1350, 450));
  for (let i = 1; i <= 10; i++) { await ptr.move(canvas(1350 - 25 * i, 450)); await sleep(50); }
  await ptr.up();

  // The stick rests at (215, 690); pushed up its full reach (108) walks straight ahead.
  const home = canvas(215, 690);
  const before = await page.screenshot();
  await ptr.down(home);
  await ptr.move([home[0], home[1] - 60 * u]);
  await ptr.move([home[0], home[1] - 108 * u]);
  // Held for a while, the same finger still pushing: the walk there takes a few seconds.
  const t0 = Date.now();
  while (Date.now() - t0 < 12000) {
    await ptr.move([home[0] + (Date.now() % 2), home[1] - 108 * u]);
    await sleep(200);
  }
  await ptr.up();
  const walked = await page.screenshot();
  // Seated, her lines are tapped through, and her question answered with the left hand's "Pour the
  // first one", until the battle starts (and the game saves).
  let seat = null;
  for (let i = 0; i < 40 && !(seat = await saved()); i++) await ptr.tap(i % 2 ? at(190, 696) : at(800, 450), 1200);
  await shot('seated');
  if (measure) {
    // The battle's first lines end on the shelf, which waits for the player: her idle clip plays.
    await sleep(8000);
    await page.screenshot({ path: path.join(outDir, `bench-q${measure.quality}.png`) });
    const r = await page.evaluate(async (seconds) => {
      let frames = 0;
      const tick = () => { frames++; if (!done) requestAnimationFrame(tick); };
      let done = false;
      const shown0 = Module._zolva_video_shown(), dropped0 = Module._zolva_video_dropped();
      const t0 = performance.now();
      requestAnimationFrame(tick);
      await new Promise((r) => setTimeout(r, seconds * 1000));
      done = true;
      const wall = (performance.now() - t0) / 1000;
      return { fps: frames / wall, shown: Module._zolva_video_shown() - shown0,
               dropped: Module._zolva_video_dropped() - dropped0, wall };
    }, measure.seconds);
    await context.close();
    return r;
  }
  check(seat !== null && seat.inSearch === false,
    `the stick walks to her table, where the battle starts and is saved` + (seat ? ` (level ${seat.level + 1})` : ''));
  check(!before.equals(walked), 'the view moved on the walk');

  // The battle by taps alone: the shelf's Lock In, the middle glass on the table and "Choose your
  // glass" under it, the first trick and "Throw away" when the hand is too full (her lines between
  // are tapped on), over and over until the round is over and the game saves again.
  const spots = [at(1456, 725), at(800, 750), at(800, 851), at(800, 300), at(421, 600), at(1402, 695)];
  let after = null;
  const b0 = Date.now();
  for (let i = 0; Date.now() - b0 < 240000; i++) {
    await ptr.tap(spots[i % spots.length], 700);
    if (i % 25 === 0) await shot('battle-' + String(i / 25).padStart(2, '0'));
    after = await saved();
    if (after && JSON.stringify(after) !== JSON.stringify(seat)) break;
  }
  await shot('round-end');
  const changed = after ? Object.keys(after).filter((k) => JSON.stringify(after[k]) !== JSON.stringify(seat[k])) : [];
  check(changed.length > 0, 'the battle plays on by taps until the game saves again (' +
    (changed.map((k) => `${k} ${JSON.stringify(seat[k])} -> ${JSON.stringify(after[k])}`).join(', ') || 'no change') + ')');
  const errors = lines.filter((l) => l.type === 'pageerror' || /^E |Aborted|RuntimeError/.test(l.text));
  check(errors.length === 0, 'no errors on the way' + (errors.length ? ':\n' + errors.map((l) => '    ' + l.text).join('\n') : ''));
  await context.close();
}

// The title's save export and import in the browser: a save the desktop game wrote (the fixture)
// is taken through the file picker and becomes the save in the browser's storage; a broken file is
// refused and changes nothing; the export downloads the save.
async function transferSave(browser, base) {
  console.log('web test: save import and export');
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const lines = [];
  page.on('console', (m) => lines.push({ t: Date.now(), type: m.type(), text: m.text() }));
  const downloads = fs.mkdtempSync(path.join(outDir, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
  await waitForLine(lines, /^ZOLVA ready/, bootTimeout);
  await page.mouse.click(640, 400);
  await sleep(3000);
  await skipOpening(page);
  const at = (x, y) => [640 + (x - 800) * 0.8, y * 0.8];
  const stored = () => page.evaluate(() => {
    try { return FS.readFile('/zolva-data/save.json', { encoding: 'utf8' }); } catch (e) { return null; }
  });
  // Import Save, pressed again while no picker opens (a slow machine may still be on the way to
  // the title).
  const pick = async (file) => {
    for (let attempt = 1; ; attempt++) {
      try {
        const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), page.mouse.click(...at(1342, 282))]);
        await chooser.accept([file]);
        break;
      } catch (e) {
        if (attempt === 6) throw e;
      }
    }
    await sleep(1500);
  };
  const syncs0 = await page.evaluate(() => Module.zolvaSyncs);

  const broken = path.join(downloads, 'broken.json');
  fs.writeFileSync(broken, '{"coins": 12, "level": ');
  const before = await stored();
  await pick(broken);
  check(lines.some((l) => /import refused: broken\.json/.test(l.text)) &&
    (await stored()) === before, 'a broken file is refused, named, and changes nothing' +
    ` (${(lines.find((l) => /import refused/.test(l.text)) || { text: 'no message' }).text})`);

  const fixture = path.join(__dirname, 'fixtures', 'desktop-save.json');
  await pick(fixture);
  const imported = await stored();
  const want = JSON.parse(fs.readFileSync(fixture, 'utf8'));
  const got = imported ? JSON.parse(imported) : null;
  check(got && got.coins === want.coins && got.level === want.level &&
    JSON.stringify(got.souls) === JSON.stringify(want.souls),
    `the desktop's save is imported through the picker (coins ${got && got.coins} of ${want.coins})`);
  const syncs = await page.evaluate(async (s0) => {
    const deadline = Date.now() + 10000;
    while (Module.zolvaSyncs === s0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    return Module.zolvaSyncs - s0;
  }, syncs0);
  check(syncs > 0, `the imported save reaches the browser's storage (${syncs} syncs)`);

  await page.mouse.click(...at(1342, 224));  // Export save
  const file = path.join(downloads, 'zolva-save.json');
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(100);
  const out = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : null;
  check(out && JSON.stringify(out) === JSON.stringify(got), 'the export downloads the save as zolva-save.json');
  await page.close();
  fs.rmSync(downloads, { recursive: true, force: true });
}

// The screenshot tour, as the desktop's -zolvashots runs it, through the page's address; its
// pictures are read out of the page's file system into web-test/tour/.
async function tour(browser, base) {
  console.log('web test: the screenshot tour');
  const lines = [];
  const args = encodeURIComponent('--fast -zolvashots /shots --quit-after-tour');
  // A context of its own, so the tour starts from the default settings as the desktop's does.
  const context = await browser.createBrowserContext();
  const { page, t0 } = await openGame(context, base + 'index.html?args=' + args, lines);
  const tourTimeout = Number(process.env.ZOLVA_WEB_TOUR_TIMEOUT || 600) * 1000;
  const end = await waitForLine(lines, /^ZOLVASHOTS done /, tourTimeout);
  const frames = lines.find((l) => /^ZOLVA quit after \d+ frames/.test(l.text));
  console.log(`  the tour took ${((end.t - t0) / 1000).toFixed(1)} s` + (frames ? ` (${frames.text})` : ''));
  check(/ errors=0 /.test(end.text + ' '), 'the tour ends with no errors (' + end.text + ')');
  // The tab's memory after the whole tour: the WebAssembly heap, the JavaScript heap, and the
  // resident size of the page's renderer process (the largest of this browser's renderers).
  const memory = await page.evaluate(() => ({
    wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  let rss = 0;
  try {
    const rows = require('child_process').execSync('ps -eo pid=,ppid=,rss=,args=').toString().split('\n')
      .map((l) => l.trim().split(/\s+/)).filter((r) => r.length > 3);
    const mine = new Set([String(browser.process().pid)]);
    for (let grew = true; grew;) {
      grew = false;
      for (const r of rows) if (mine.has(r[1]) && !mine.has(r[0])) { mine.add(r[0]); grew = true; }
    }
    for (const r of rows)
      if (mine.has(r[0]) && r.slice(3).join(' ').includes('--type=renderer')) rss = Math.max(rss, Number(r[2]));
  } catch (e) { /* no ps here: left out */ }
  console.log(`  memory after the tour: WebAssembly ${(memory.wasm / 1048576).toFixed(0)} MiB, JavaScript heap ` +
    `${(memory.js / 1048576).toFixed(0)} MiB, renderer process ${(rss / 1024).toFixed(0)} MiB resident`);
  const shots = await page.evaluate(() => FS.readdir('/shots').filter((n) => n.endsWith('.png')).sort()
    .map((n) => [n, Array.from(FS.readFile('/shots/' + n))]));
  const dir = path.join(outDir, 'tour');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, bytes] of shots) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
  const logged = lines.filter((l) => /^tour picture: /.test(l.text)).length;
  check(shots.length > 0 && shots.length === logged,
    `every picture the tour announced is in the page (${shots.length} of ${logged}, in ${dir})`);
  await context.close();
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
  // ZOLVA_WEB_ONLY=battle,tour runs only those parts (boot takes the saves and the second tab).
  const only = (process.env.ZOLVA_WEB_ONLY || '').split(',').filter((x) => x);
  const want = (part) => only.length === 0 || only.includes(part);
  try {
    if (want('boot')) {
    console.log('web test: boot');
    const lines = [];
    const { page, t0, notice } = await openGame(browser, base + 'index.html', lines);
    const ready = await waitForLine(lines, /^ZOLVA ready/, bootTimeout);
    console.log(`  page to its own notice: ${notice} ms; to "ZOLVA ready": ${ready.t - t0} ms`);
    check(true, 'the game logs "ZOLVA ready"');
    const memory = await page.evaluate(() => ({
      wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
    console.log(`  memory at the notice: WebAssembly ${(memory.wasm / 1048576).toFixed(0)} MiB, ` +
      `JavaScript heap ${(memory.js / 1048576).toFixed(0)} MiB`);
    const gl = lines.find((l) => /^OpenGL /.test(l.text));
    check(gl && /WebGL 2|OpenGL ES 3/.test(gl.text), 'it draws through WebGL 2 (' + (gl ? gl.text : 'no line') + ')');
    await new Promise((r) => setTimeout(r, 1500));  // a few frames of the notice
    const shot = await page.screenshot({ path: path.join(outDir, 'boot.png') });
    const colours = await colourCount(browser, shot);
    check(colours >= 8, `the boot notice is drawn (${colours} colours on the page)`);

    // The notice's click starts the game (and, in a browser, its sound).
    await page.mouse.click(640, 400);
    await new Promise((r) => setTimeout(r, 3000));
    await page.screenshot({ path: path.join(outDir, 'after-click.png') });
    // The opening movie plays: its frames are decoded in the page and shown.
    const shown = await page.evaluate(() => Module._zolva_video_shown());
    check(shown >= 30 && !lines.some((l) => /movie decoding is not available|video: |fam stuck/.test(l.text)),
      `the opening movie plays in the page (${shown} frames shown in 3 s)`);
    await skipOpening(page);
    const errors = lines.filter((l) => l.type === 'pageerror' || /^E |Aborted|RuntimeError/.test(l.text));
    check(errors.length === 0, 'no errors or aborts on the console' +
      (errors.length ? ':\n' + errors.map((l) => '    ' + l.text).join('\n') : ''));
    const audio = await page.evaluate(() => {
      if (typeof AL === 'undefined' || !AL.currentCtx) return 'no OpenAL context';
      return AL.currentCtx.audioCtx.state;
    });
    check(audio === 'running', `the sound runs after the click (${audio})`);

    // A setting changed on the game's own settings screen reaches IndexedDB and is there after a
    // reload (the title's Settings, the frame rate's option cycled from 60 to 30, Back).
    console.log('web test: saves');
    const stored = () => page.evaluate(() => {
      try { return FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' }); } catch (e) { return null; }
    });
    check((await stored()) === null, 'a first visit has no settings file');
    await page.mouse.click(640, 518);
    await new Promise((r) => setTimeout(r, 1000));
    await page.mouse.click(1026, 318);
    await new Promise((r) => setTimeout(r, 500));
    await page.mouse.click(1080, 594);
    const syncs = await page.evaluate(async () => {
      const deadline = Date.now() + 10000;
      while (Module.zolvaSyncs === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
      return Module.zolvaSyncs;
    });
    const settings = await stored();
    const fps = settings ? JSON.parse(settings).fps : null;
    check(fps === 30 && syncs > 0, `the changed setting is written and synced (fps ${fps}, ${syncs} syncs)`);
    await page.close();

    const lines2 = [];
    const second = await openGame(browser, base + 'index.html', lines2);
    await waitForLine(lines2, /^ZOLVA ready/, bootTimeout);
    const again = await second.page.evaluate(() => {
      try { return FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' }); } catch (e) { return null; }
    });
    check(again !== null && again === settings, 'the settings file is the same after a reload');

    // A second tab of the same game reads the saves but must not write over them: it works on an
    // older copy of the folder. Here it changes the frame rate back to 60 and goes.
    const lines3 = [];
    const third = await openGame(browser, base + 'index.html', lines3);
    await waitForLine(lines3, /^ZOLVA ready/, bootTimeout);
    check(lines3.some((l) => /another tab; this one will not save/.test(l.text)),
      'the second tab is told the saves belong to the first');
    await third.page.mouse.click(640, 400);
    await new Promise((r) => setTimeout(r, 3000));
    await skipOpening(third.page);
    await third.page.mouse.click(640, 518);
    await new Promise((r) => setTimeout(r, 1000));
    await third.page.mouse.click(1026, 318);
    await new Promise((r) => setTimeout(r, 800));
    await third.page.mouse.click(1080, 594);
    await new Promise((r) => setTimeout(r, 1500));
    const inThird = await third.page.evaluate(() => JSON.parse(FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' })).fps);
    await third.page.close();
    await second.page.close();
    const lines4 = [];
    const fourth = await openGame(browser, base + 'index.html', lines4);
    await waitForLine(lines4, /^ZOLVA ready/, bootTimeout);
    const kept = await fourth.page.evaluate(() => FS.readFile('/zolva-data/settings.json', { encoding: 'utf8' }));
    check(inThird === 60 && kept === settings,
      `the owner's saved settings survive the second tab (it had fps ${inThird}; stored: fps ${JSON.parse(kept).fps})`);
    await fourth.page.close();
    }

    if (want('phone')) await phone(browser, base);
    if (want('transfer')) await transferSave(browser, base);
    if (want('battle')) {
      await battle(browser, base, 'touch');
      await battle(browser, base, 'mouse');
    }
    if (want('tour') && process.env.ZOLVA_WEB_TOUR !== '0') await tour(browser, base);
    // Not a test: figures, asked for by name (ZOLVA_WEB_ONLY=bench).
    if (only.includes('bench')) {
      const page = await browser.newPage();
      const lines = [];
      page.on('console', (m) => lines.push({ t: Date.now(), type: m.type(), text: m.text() }));
      const t0 = Date.now();
      await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
      const notice = Date.now() - t0;
      const ready = (await waitForLine(lines, /^ZOLVA ready/, bootTimeout)).t - t0;
      console.log(`web bench: page to its own notice ${notice} ms, to the game's notice ("ZOLVA ready") ${ready} ms`);
      for (const clip of ['fam_idle', 't_prerender_op_en']) {
        const ms = await page.evaluate((c) => Module.ccall('zolva_video_decode_ms', 'number', ['string', 'number'],
          ['/content/mov/' + c + '.mp4', 150]), clip);
        console.log(`web bench: FFmpeg in WebAssembly decodes ${clip} (1280 x 720) in ${ms.toFixed(2)} ms a frame, RGBA included`);
      }
      await page.close();
      for (const quality of [0, 1, 2]) {
        const r = await battle(browser, base, 'mouse', { quality, seconds: 15 });
        console.log(`  quality ${quality}: ${r.fps.toFixed(1)} frames a second over ${r.wall.toFixed(1)} s; ` +
          `her clip ${r.shown} frames due (${(r.shown / r.wall).toFixed(1)} a second), ${r.dropped} of them dropped`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error('web test: ' + e.message); console.log(`${passed} passed, ${failed + 1} failed`); process.exit(1); });
