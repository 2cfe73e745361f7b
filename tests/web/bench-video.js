// The browser's own decoder measured the way the game would use it: her idle clip in a <video>
// element, each new frame uploaded to a WebGL 2 texture as it is presented, for a fixed time.
// Prints the frames presented against the clip's 30 a second, the frames the element dropped and
// the upload time. (The other way, FFmpeg in WebAssembly, is measured inside the game: bench.js.)
//   node bench-video.js CLIP.mp4 [SECONDS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('../../scripts/web/serve.js');

const clip = path.resolve(process.argv[2] || 'content/mov/fam_idle.mp4');
const seconds = Number(process.argv[3] || 10);
const chromium = process.env.ZOLVA_CHROMIUM || '/usr/bin/chromium';

const page = `<!doctype html><html><body>
<video id="v" muted loop playsinline crossorigin="anonymous" src="clip.mp4"></video>
<canvas id="c" width="1280" height="720"></canvas>
<script>
window.measure = async (seconds) => {
  const v = document.getElementById('v');
  const gl = document.getElementById('c').getContext('webgl2');
  const tex = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, tex);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  await v.play();
  let frames = 0, upload = 0, worst = 0, first = -1, last = -1, lastMedia = -1, skipped = 0;
  const q0 = v.getVideoPlaybackQuality();
  const t0 = performance.now();
  await new Promise((done) => {
    const step = (now, meta) => {
      const u0 = performance.now();
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, v);
      gl.finish();
      const u = performance.now() - u0;
      upload += u; worst = Math.max(worst, u);
      if (first < 0) first = meta.presentedFrames;
      // A gap of more than one clip frame between two presented frames is a frame never shown.
      if (lastMedia >= 0 && meta.mediaTime > lastMedia) skipped += Math.max(0, Math.round((meta.mediaTime - lastMedia) * 30) - 1);
      lastMedia = meta.mediaTime;
      last = meta.presentedFrames; frames++;
      if (performance.now() - t0 < seconds * 1000) v.requestVideoFrameCallback(step); else done();
    };
    v.requestVideoFrameCallback(step);
  });
  const q1 = v.getVideoPlaybackQuality();
  const wall = (performance.now() - t0) / 1000;
  return { wall, frames, presented: last - first + 1, expected: Math.round(wall * 30), skipped,
           dropped: q1.droppedVideoFrames - q0.droppedVideoFrames,
           decoded: q1.totalVideoFrames - q0.totalVideoFrames,
           uploadMs: upload / frames, worstUploadMs: worst, size: v.videoWidth + 'x' + v.videoHeight };
};
</script></body></html>`;

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zolva-video-'));
  fs.writeFileSync(path.join(dir, 'index.html'), page);
  fs.copyFileSync(clip, path.join(dir, 'clip.mp4'));
  const server = await start(dir, 0, true);
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const p = await browser.newPage();
    p.on('console', (m) => console.log('  page: ' + m.text()));
    await p.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    const r = await p.evaluate((s) => window.measure(s), seconds);
    console.log(`browser decoder, ${path.basename(clip)} ${r.size}, ${r.wall.toFixed(1)} s: ` +
      `${r.presented} frames presented of ${r.expected} due, ${r.skipped} skipped between callbacks, ` +
      `${r.dropped} dropped by the element (${r.decoded} decoded); ` +
      `upload to a texture ${r.uploadMs.toFixed(2)} ms a frame (worst ${r.worstUploadMs.toFixed(1)} ms)`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
main().catch((e) => { console.error('bench-video: ' + e.message); process.exit(1); });
