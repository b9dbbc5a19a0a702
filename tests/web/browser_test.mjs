// Plays the web build in headless Chromium at a phone's size, held sideways,
// with touch, and checks what a player would see: the hangar drawn with its
// text, PLAY starting a match, a drag on the stick turning the ship, an
// autopilot match played to its results screen (the same match as the
// headless run of its seed), the gold paid there, and the gold still there
// after a reload. It measures and prints the time to the first drawn hangar
// and the frame time of a match; those are figures, never pass marks.
//
//   node browser_test.mjs --url URL --chromium PATH --expected-match FILE --seed N [--shots DIR]
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
// Every file served together, each compressed with gzip -9, stays under this.
const DOWNLOAD_BUDGET = 3 * 1024 * 1024;  // as scripts/build-web.sh counts it
const MATCH_LINE = 'broadside-match ';
const HANGAR_SCENE = 'Menu';
const RESULTS_SCENE = 'Reward';

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const need of ['url', 'chromium', 'expected-match', 'seed'])
    if (!args[need]) throw new Error(`--${need} is needed`);
  return args;
}

class CheckFailed extends Error {}
function check(ok, what) {
  if (!ok) throw new CheckFailed(what);
}

// The page's test hook: the game's state as JSON, or null before the game runs.
async function gameState(page) {
  return page.evaluate(() => {
    const M = window.Module;
    const canvas = document.querySelector('canvas');
    if (!M || !canvas) return null;
    const w = canvas.width, h = canvas.height;
    let text = null;
    try {
      if (typeof M.ccall === 'function')
        text = M.ccall('broadside_test_state', 'string', ['number', 'number'], [w, h]);
      else if (typeof M._broadside_test_state === 'function' && typeof M.UTF8ToString === 'function')
        text = M.UTF8ToString(M._broadside_test_state(w, h));
    } catch (e) {
      return null;  // the module is not ready yet
    }
    return text ? JSON.parse(text) : null;
  });
}

async function waitForState(page, what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await gameState(page);
    if (last && predicate(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new CheckFailed(`${what}: not seen within ${timeoutMs / 1000} s; last state ${JSON.stringify(last)?.slice(0, 400)}`);
}

// A point of the canvas, in the page's CSS pixels, from fractions of it.
async function canvasPoint(page, fx, fy) {
  const r = await page.evaluate(() => {
    const b = document.querySelector('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + fx * r.w, y: r.y + fy * r.h };
}

// What a screenshot holds: the spread of its brightness, how many distinct
// colours (in steps of 16), and the share of near-white pixels inside a
// region given in fractions (where a label's letters should be).
async function pictureFacts(page, png, region) {
  return page.evaluate(async (b64, reg) => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let sum = 0, sum2 = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      const y = 0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2];
      sum += y;
      sum2 += y * y;
      colours.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
    }
    const n = d.length / 4;
    const spread = Math.sqrt(Math.max(0, sum2 / n - (sum / n) ** 2));
    let white = 0, inside = 0;
    if (reg) {
      const x0 = Math.floor(reg[0] * bitmap.width), y0 = Math.floor(reg[1] * bitmap.height);
      const x1 = Math.ceil((reg[0] + reg[2]) * bitmap.width), y1 = Math.ceil((reg[1] + reg[3]) * bitmap.height);
      for (let y = Math.max(0, y0); y < Math.min(bitmap.height, y1); ++y)
        for (let x = Math.max(0, x0); x < Math.min(bitmap.width, x1); ++x) {
          const i = (y * bitmap.width + x) * 4;
          ++inside;
          if (d[i] > 215 && d[i + 1] > 215 && d[i + 2] > 215) ++white;
        }
    }
    return { width: bitmap.width, height: bitmap.height, spread, colours: colours.size, whiteShare: inside ? white / inside : 0 };
  }, png, region ?? null);
}

function angleBetween(a, b) {
  const d = (((b - a) % 360) + 540) % 360 - 180;
  return Math.abs(d);
}

// Intervals between animation frames over `ms`, in milliseconds.
async function frameIntervals(page, ms) {
  return page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    const start = performance.now();
    function tick(t) {
      times.push(t);
      if (t - start < span) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((v, i) => v - times[i]));
    }
    requestAnimationFrame(tick);
  }), ms);
}

function summary(values) {
  const s = [...values].sort((a, b) => a - b);
  const mean = s.reduce((a, b) => a + b, 0) / Math.max(1, s.length);
  return { mean, p95: s[Math.min(s.length - 1, Math.floor(s.length * 0.95))] ?? 0, count: s.length };
}

// Opens `url` and waits for the first finished match's line on the console,
// telling `watch` each state seen meanwhile.
async function playToFirstMatch(page, url, watch) {
  const lines = [];
  page.on('console', (m) => {
    if (m.text().startsWith(MATCH_LINE)) lines.push(m.text().slice(MATCH_LINE.length));
  });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  while (lines.length === 0) {
    check(Date.now() - started < 600000, 'no match finished within 10 minutes');
    const s = await gameState(page);
    if (s) await watch(s);
    await new Promise((r) => setTimeout(r, 100));
  }
  return JSON.parse(lines[0]);
}

async function openPhonePage(context, errors) {
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await context.browser().userAgent() });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  // A missing file is told by its response below; a page without an icon is no fault.
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(`console error: ${m.text()}`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400 && !new URL(r.url()).pathname.endsWith('/favicon.ico')) errors.push(`${r.status()} for ${r.url()}`);
  });
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} ${r.failure()?.errorText ?? ''}`));
  return page;
}

// A step that fails stops the test, unless nothing after it depends on it
// (`goOn`): then it is told at once and counted, and the test goes on, so
// one run reports every check that fails.
const steps = [];
async function step(name, fn, { goOn = false } = {}) {
  process.stdout.write(`browser test: ${name} ... `);
  try {
    const note = await fn();
    steps.push({ name, ok: true });
    console.log(note ? `ok (${note})` : 'ok');
  } catch (e) {
    steps.push({ name, ok: false, message: e.message });
    console.log('FAILED');
    if (!goOn || !(e instanceof CheckFailed)) throw e;
    console.error(`browser test FAILED: ${e.message}`);
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const base = args.url.replace(/\/?$/, '/');
  check(/^http:\/\/127\.0\.0\.1:\d+\/$/.test(base), `the page must be served on the loopback address, not ${base}`);
  const expected = JSON.parse(await readFile(args['expected-match'], 'utf8'));
  // Only a headless run watches for stuck and overlapping ships.
  delete expected.stuck_ships;
  delete expected.overlap_frames;
  const shots = args.shots ?? null;
  if (shots) await mkdir(shots, { recursive: true });
  const figures = {};
  const errors = [];

  const browser = await puppeteer.launch({
    executablePath: args.chromium,
    headless: true,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      // No proxy and no network beyond the loopback server.
      '--no-proxy-server', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
  let failure = null;
  try {
    // A player's first visit: a fresh profile.
    const player = await browser.createBrowserContext();
    const page = await openPhonePage(player, errors);

    // What a first visit downloads, file by file, as gzip -9 would send it.
    const served = new Map();
    page.on('response', async (r) => {
      if (r.status() !== 200 || new URL(r.url()).origin !== new URL(base).origin) return;
      try {
        served.set(new URL(r.url()).pathname, gzipSync(await r.buffer(), { level: 9 }).length);
      } catch {
        // a body the page dropped (a navigation away) is measured on the next visit
      }
    });

    let hangar, freshGold;
    await step('the hangar is drawn', async () => {
      await page.goto(base, { waitUntil: 'load' });
      hangar = await waitForState(page, 'the hangar', (s) => s.scene === HANGAR_SCENE && s.buttons?.b_play, 60000);
      // The next animation frame after the hangar is loaded is its first drawn one.
      figures.firstHangarMs = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(performance.now()))));
      check(await page.evaluate(() => !!document.querySelector('canvas')?.getContext), 'the page has no canvas');
      await new Promise((r) => setTimeout(r, 1500));  // let the hangar settle as a player sees it
      hangar = await gameState(page);
      const png = await page.screenshot({ encoding: 'base64' });
      if (shots) await writeFile(path.join(shots, 'web-hangar.png'), Buffer.from(png, 'base64'));
      const facts = await pictureFacts(page, png, hangar.buttons.b_play);
      check(facts.width === PHONE.width * PHONE.deviceScaleFactor, `the screenshot is ${facts.width} wide`);
      freshGold = hangar.gold;
      check(facts.spread > 12 && facts.colours > 64,
        `the hangar looks blank: brightness spread ${facts.spread.toFixed(1)}, ${facts.colours} colours`);
      // PLAY is white letters on a coloured button: without text drawn, no white is there.
      check(facts.whiteShare > 0.03, `no text drawn on PLAY: ${(facts.whiteShare * 100).toFixed(1)}% white`);
      return `spread ${facts.spread.toFixed(0)}, ${facts.colours} colours, PLAY ${(facts.whiteShare * 100).toFixed(0)}% letters`;
    });

    await step('the download is small', async () => {
      figures.download = [...served.entries()].sort((a, b) => b[1] - a[1]);
      const total = figures.download.reduce((a, [, n]) => a + n, 0);
      figures.downloadTotal = total;
      check(figures.download.some(([p]) => p.endsWith('.wasm')), `no .wasm among the files served: ${[...served.keys()].join(', ')}`);
      check(total < DOWNLOAD_BUDGET, `${total} bytes after gzip -9, over ${DOWNLOAD_BUDGET}`);
      return `${(total / 1e6).toFixed(2)} MB in ${figures.download.length} files`;
    });

    let match;
    await step('PLAY starts a match', async () => {
      const r = hangar.buttons.b_play;
      const p = await canvasPoint(page, r[0] + r[2] / 2, r[1] + r[3] / 2);
      await page.touchscreen.tap(p.x, p.y);
      match = await waitForState(page, 'a match after PLAY', (s) => s.scene !== HANGAR_SCENE && typeof s.heading === 'number', 30000);
      return `scene ${match.scene}`;
    });

    await step('a touch drag on the stick turns the ship', async () => {
      await new Promise((r) => setTimeout(r, 1000));
      // Untouched, the ship holds its heading: that is the drift to beat.
      const idle0 = (await gameState(page)).heading;
      await new Promise((r) => setTimeout(r, 1500));
      const idle1 = (await gameState(page)).heading;
      const drift = angleBetween(idle0, idle1);
      // Ask for a heading a third of a turn away from the current one.
      const want = (idle1 + 120) * Math.PI / 180;
      const stick = (await gameState(page)).joystick;
      const from = await canvasPoint(page, stick[0] + stick[2] * 0.4, stick[1] + stick[3] * 0.6);
      const reach = 70;
      await page.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 5; ++i)
        await page.touchscreen.touchMove(from.x + Math.sin(want) * reach * i / 5, from.y - Math.cos(want) * reach * i / 5);
      await new Promise((r) => setTimeout(r, 1500));
      const held = (await gameState(page)).heading;
      if (shots) await page.screenshot({ path: path.join(shots, 'web-match.png') });
      await page.touchscreen.touchEnd();
      const turned = angleBetween(idle1, held);
      check(turned > drift + 20, `the ship turned ${turned.toFixed(1)} degrees under the drag, ${drift.toFixed(1)} untouched`);
      return `${turned.toFixed(0)} degrees, ${drift.toFixed(0)} untouched`;
    });
    await player.close();

    // The autopilot's match on a fresh profile: the headless run's match of the seed.
    const autopilotUrl = `${base}?autopilot=1&seed=${args.seed}&fixed=1&steps=16`;
    const pilotContext = await browser.createBrowserContext();
    const pilot = await openPhonePage(pilotContext, errors);
    let played;
    await step('the autopilot plays a match to its end', async () => {
      const started = Date.now();
      let shot = false;
      played = await playToFirstMatch(pilot, autopilotUrl, async (s) => {
        if (shot || s.scene !== RESULTS_SCENE) return;
        // At once: the autopilot soon asks for the doubling video over it.
        if (shots) await pilot.screenshot({ path: path.join(shots, 'web-results.png') });
        shot = true;
      });
      figures.autopilotSeconds = (Date.now() - started) / 1000;
      check(shot, 'the results screen was never shown');
      return `${played.result}, place ${played.place}, ${played.frames} frames, in ${figures.autopilotSeconds.toFixed(0)} s`;
    });

    await step('the same seed plays the same match on another page', async () => {
      const other = await browser.createBrowserContext();
      const again = await playToFirstMatch(await openPhonePage(other, errors), autopilotUrl, async () => {});
      await other.close();
      const a = JSON.stringify(played), b = JSON.stringify(again);
      check(a === b, `two pages of seed ${args.seed} played different matches:\n  first  ${a}\n  second ${b}`);
    }, { goOn: true });

    // The page and the desktop play a seed alike: the simulation's turns go
    // through the steady trigonometry, not the maths library, and nothing
    // seen or heard draws from the match's random numbers.
    await step('the page compared with the headless run of the seed', async () => {
      const a = JSON.stringify(played), b = JSON.stringify(expected);
      figures.sameAsNative = a === b;
      check(a === b, `another match:\n  page     ${a}\n  headless ${b}`);
      return 'the same match';
    }, { goOn: true });

    await step('the results screen pays gold', async () => {
      // The line reads the page's own profile when the player leaves the
      // screen; the autopilot may go shopping at once, so it is not read again.
      check(played.gold_after > played.gold_before, `gold ${played.gold_before} before, ${played.gold_after} after`);
      return `${played.gold_before} -> ${played.gold_after}`;
    });

    await step('the gold is still there after a reload', async () => {
      // The autopilot goes on shopping once a match is done, so the profile
      // is read back on a page without it, where nothing changes it.
      await pilot.goto(base, { waitUntil: 'load' });
      await waitForState(pilot, 'the hangar without the autopilot', (s) => s.scene === HANGAR_SCENE, 60000);
      await new Promise((r) => setTimeout(r, 1500));
      const kept = await gameState(pilot);
      check(kept.gold > freshGold, `${kept.gold} gold after the match, ${freshGold} on a fresh profile`);
      await pilot.reload({ waitUntil: 'load' });
      const back = await waitForState(pilot, 'the hangar after the reload', (s) => s.scene === HANGAR_SCENE, 60000);
      check(back.gold === kept.gold, `${kept.gold} gold before the reload, ${back.gold} after`);
      const lost = Object.keys(kept.profile).filter((k) => JSON.stringify(kept.profile[k]) !== JSON.stringify(back.profile[k]));
      check(lost.length === 0, `the reload changed the profile's ${lost.join(', ')}`);
      return `${back.gold} gold, ${Object.keys(back.profile).length} keys kept`;
    });

    await step('a match with a full field plays on the kept profile', async () => {
      // Past the first match a player's PLAY opens an arena with a full field.
      const r = (await gameState(pilot)).buttons.b_play;
      check(r, 'no PLAY in the hangar after the reload');
      const p = await canvasPoint(pilot, r[0] + r[2] / 2, r[1] + r[3] / 2);
      await pilot.touchscreen.tap(p.x, p.y);
      const on = await waitForState(pilot, 'a match after PLAY', (s) => s.scene !== HANGAR_SCENE && typeof s.heading === 'number', 30000);
      await new Promise((r2) => setTimeout(r2, 2000));
      figures.frames = summary(await frameIntervals(pilot, 5000));
      figures.frameShips = on.ships;
      figures.frameScene = on.scene;
      // A full field is a ship on every spawn point of the arena's file: 10, 9 or 8.
      check(on.scene !== '0', 'PLAY opened the tutorial again');
      const arena = JSON.parse(await readFile(new URL(`../../assets/arenas/${on.scene}.json`, import.meta.url), 'utf8'));
      check(on.ships === arena.spawnPoints.length,
        `the match after the first (scene ${on.scene}) has ${on.ships} ships, its arena ${arena.spawnPoints.length} spawn points`);
      return `scene ${on.scene}, ${on.ships} ships`;
    }, { goOn: true });

    await step('a refused address is said on the page', async () => {
      await pilot.goto(`${base}?seed=0x10`, { waitUntil: 'load' });
      await new Promise((r) => setTimeout(r, 1500));
      const text = await pilot.evaluate(() => document.body.innerText);
      check(text.includes("seed needs a whole number from 0 up, not '0x10'"), `the page says: ${text.slice(0, 300)}`);
    }, { goOn: true });
    await pilotContext.close();

    await step('no script error on any page', async () => {
      const real = errors.filter((e) => !e.includes('seed needs a whole number'));
      check(real.length === 0, real.join('\n'));
    });
  } catch (e) {
    failure = e;
  } finally {
    await browser.close();
  }
  if (figures.download) {
    console.log(`web figure: download ${figures.downloadTotal} bytes after gzip -9 in ${figures.download.length} files`);
    for (const [p, n] of figures.download) console.log(`  ${String(n).padStart(9)}  ${p}`);
  }
  if (figures.firstHangarMs !== undefined) console.log(`web figure: first drawn hangar ${figures.firstHangarMs.toFixed(0)} ms after navigation`);
  if (figures.frames)
    console.log(`web figure: frame time of a match of ${figures.frameShips} ships (scene ${figures.frameScene}) ${figures.frames.mean.toFixed(1)} ms mean, ${figures.frames.p95.toFixed(1)} ms 95th percentile over ${figures.frames.count} frames`);
  if (figures.sameAsNative !== undefined)
    console.log(`web figure: the page ${figures.sameAsNative ? 'plays' : 'does not play'} the native headless match of the seed`);
  if (figures.autopilotSeconds !== undefined) console.log(`web figure: autopilot match (fixed frames, 16 a refresh) ${figures.autopilotSeconds.toFixed(1)} s`);
  const passed = steps.filter((s) => s.ok).length;
  const failed = steps.length - passed;
  if (failure) {
    console.error(`browser test FAILED: ${failure instanceof CheckFailed ? '' : 'error: '}${failure.message}`);
    if (!(failure instanceof CheckFailed)) console.error(failure.stack);
  }
  for (const s of steps.filter((x) => !x.ok)) console.error(`browser test: failed: ${s.name}`);
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exitCode = failure || failed > 0 ? 1 : 0;
}

main().catch((e) => {
  console.error(`browser test FAILED: ${e.stack ?? e}`);
  process.exitCode = 1;
});
