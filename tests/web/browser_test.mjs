// Plays the browser build in headless Chromium by touch, as a player on a phone would, and checks
// what stays true whatever the menus and levels become: the first level is drawn, a held arrow
// walks the character, sound starts on the first tap, and a finished level is still finished
// after the page is loaded again. Prints one line per check and "N passed, N failed".
//
//   node tests/web/browser_test.mjs BUILD_DIR OUT_DIR [--docs FILE] [--build-seconds N]
//
// OUT_DIR gets the screenshots; --docs also copies the first level's one to FILE. The build's time,
// when given, is reported with the test's own.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {Browser} from './devtools.mjs';
import {decodePng} from './png.mjs';
import {startServer} from '../../web/serve.mjs';

// A landscape phone (CSS pixels).
const kWidth = 844, kHeight = 390;
// Software WebGL on two cores draws a few frames a second: generous waits, checked often.
const kStartSeconds = 240, kWalkSeconds = 150;
// At most this much crosses the network on the first visit (3 MB).
const kFirstLoadBytes = 3e6;

const args = process.argv.slice(2);
const buildDir = args[0], outDir = args[1];
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] ?? '' : null;
};
const docsFile = option('--docs'), buildSeconds = option('--build-seconds');
if (!buildDir || !outDir || docsFile === '' || buildSeconds === '') {
  console.error('usage: node tests/web/browser_test.mjs BUILD_DIR OUT_DIR [--docs FILE] ' +
                '[--build-seconds N]');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const started = Date.now();
const elapsed = () => ((Date.now() - started) / 1000).toFixed(1) + ' s';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let passed = 0, failed = 0;

function check(name, ok, detail) {
  if (ok)
    ++passed;
  else
    ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''} [${elapsed()}]`);
  return ok;
}

// Polls `probe` until it gives something truthy, or gives up after `seconds`.
async function waitFor(probe, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value || Date.now() > deadline)
      return value;
    await sleep(250);
  }
}

// --- what a screenshot shows -------------------------------------------------------------------

const isSky = (r, g, b) => b > 190 && b > r + 40 && g > r + 15;
// The character's red shirt; boxes and the gate are orange and yellow, nothing else is red.
const isShirt = (r, g, b) => r > 200 && r - g > 100 && r - b > 100;
// The faces of the control buttons are cyan, however a level's lighting tints them.
function isButtonFace(r, g, b) {
  const high = Math.max(r, g, b), low = Math.min(r, g, b);
  if (high < 128 || high - low < 0.2 * high || high === r)
    return false;
  const hue = 60 * (high === g ? 2 + (b - r) / (high - low) : 4 + (r - g) / (high - low));
  return hue >= 180 && hue <= 205;
}

function pixelsWhere(image, test, region = {x0: 0, y0: 0, x1: image.width, y1: image.height}) {
  const found = [];
  for (let y = region.y0; y < region.y1; ++y)
    for (let x = region.x0; x < region.x1; ++x) {
      const i = (y * image.width + x) * 4;
      if (test(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]))
        found.push([x, y]);
    }
  return found;
}

function centre(points) {
  const sum = points.reduce((acc, [x, y]) => [acc[0] + x, acc[1] + y], [0, 0]);
  return [sum[0] / points.length, sum[1] / points.length];
}

// Groups points into 8-connected blobs, largest first.
function blobs(points) {
  const key = (x, y) => y * 100000 + x;
  const left = new Set(points.map(([x, y]) => key(x, y)));
  const groups = [];
  for (const [x, y] of points) {
    if (!left.delete(key(x, y)))
      continue;
    const group = [[x, y]], queue = [[x, y]];
    while (queue.length) {
      const [cx, cy] = queue.pop();
      for (let dy = -1; dy <= 1; ++dy)
        for (let dx = -1; dx <= 1; ++dx)
          if (left.delete(key(cx + dx, cy + dy))) {
            group.push([cx + dx, cy + dy]);
            queue.push([cx + dx, cy + dy]);
          }
    }
    groups.push(group);
  }
  return groups.sort((a, b) => b.length - a.length);
}

// The character's place on screen: the middle of its shirt, or null when none shows.
function characterAt(image) {
  const shirt = pixelsWhere(image, isShirt);
  return shirt.length >= 20 ? centre(shirt) : null;
}

// The right arrow: the rightmost of the two largest button faces in the lower left quarter,
// where the levels keep the walking arrows.
function rightArrowAt(image) {
  const lower = {x0: 0, y0: Math.floor(image.height / 2), x1: Math.floor(image.width / 2),
                 y1: image.height};
  const faces = blobs(pixelsWhere(image, isButtonFace, lower)).slice(0, 2);
  if (faces.length < 2 || faces[1].length < 30)
    return null;
  const centres = faces.map(centre).sort((a, b) => a[0] - b[0]);
  return centres[1];
}

// --- the page ----------------------------------------------------------------------------------

function chromiumArgs(profile) {
  const flags = [
    '--headless', `--user-data-dir=${profile}`, `--window-size=${kWidth},${kHeight}`,
    // WebGL 2 in software: the only clean way without a GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Sound waits for a gesture, as on a phone.
    '--autoplay-policy=document-user-activation-required',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions',
    // Containers often give /dev/shm too little room for the browser's shared memory.
    '--disable-dev-shm-usage',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid && process.getuid() === 0)
    flags.push('--no-sandbox');
  return flags;
}

// The log lines of the game, newest last; cleared when the page loads again.
class GameLog {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    page.on('Runtime.consoleAPICalled', (event) => {
      const text = event.args.map((arg) => arg.value ?? arg.description ?? '').join(' ');
      this.lines.push(text);
    });
    page.on('Runtime.exceptionThrown', (event) => {
      const details = event.exceptionDetails;
      this.errors.push(details.exception?.description || details.text);
    });
  }
  has(line) {
    return this.lines.includes(line);
  }
  clear() {
    this.lines = [];
  }
}

async function openGame(page, log, url) {
  log.clear();
  await page.send('Page.navigate', {url});
  return waitFor(() => log.lines.find((line) => line.startsWith('Level Number = ')), kStartSeconds);
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(outDir, name), png);
  return decodePng(png);
}

async function audioState(page) {
  return page.evaluate(
      '(window.Module && Module.SDL2 && Module.SDL2.audioContext) ? ' +
      'Module.SDL2.audioContext.state : "none"');
}

// What the game's data folder holds: the saved level of profile 1, the "levelCompleted" events
// queued for analytics, and whether the mirror to the browser's storage is idle.
async function dataFiles(page) {
  return page.evaluate(`(() => {
    const read = (name) => {
      try { return Module.FS.readFile('/data/' + name, {encoding: 'utf8'}); } catch (e) { return ''; }
    };
    const saved = read('profile-1.json').match(/"LevelNumber"\\s*:\\s*(-?[0-9.]+)/);
    const levelNumber = saved ? Number(saved[1]) : null;
    const state = Module.persistState;
    return {
      levelNumber,
      completedEvents: read('analytics-events.jsonl').split('\\n')
          .filter((line) => line.includes('"levelCompleted"')).length,
      idle: !state.running && !state.again,
      stored: state.stored,
    };
  })()`);
}

async function main() {
  const {server, url} = await startServer({root: buildDir, host: '127.0.0.1', port: 0});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-web-test-'));
  const browser = await Browser.launch(process.env.CHROMIUM || '/usr/bin/chromium',
                                       chromiumArgs(profile));
  try {
    await play(browser, url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function play(browser, url) {
  const page = await browser.newPage();
  const log = new GameLog(page);
  let firstLoadBytes = 0;
  page.on('Network.loadingFinished', (event) => { firstLoadBytes += event.encodedDataLength; });
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Network.enable');
  await page.send('Network.setCacheDisabled', {cacheDisabled: true});
  await page.send('Emulation.setDeviceMetricsOverride',
                  {width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true});
  await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  // A headless tab never has the focus a phone's page has; the game pauses without it.
  await page.send('Emulation.setFocusEmulationEnabled', {enabled: true});

  const opened = await openGame(page, log, url);
  if (!check('the page starts the game at the first level', opened === 'Level Number = 1',
             opened || `no level after ${kStartSeconds} s; ${log.errors.join('; ')}`))
    return;
  check('the first load is at most 3 MB', firstLoadBytes <= kFirstLoadBytes,
        `${(firstLoadBytes / 1e6).toFixed(2)} MB compressed`);
  await page.send('Network.disable');

  // The level fades in and its controls settle; the sound waits for a tap.
  const before = await audioState(page);
  let first = null, sky = [], start = null, arrow = null;
  await waitFor(async () => {
    first = await screenshot(page, 'level1.png');
    sky = pixelsWhere(first, isSky, {x0: 0, y0: 0, x1: first.width,
                                     y1: Math.floor(first.height / 3)});
    start = characterAt(first);
    arrow = rightArrowAt(first);
    return sky.length > first.width * first.height / 12 && start && arrow;
  }, 60);
  if (docsFile) {
    await sleep(2000);  // past the end of any fade
    fs.writeFileSync(docsFile, await page.screenshot());
  }
  const drawn = check('the first level is drawn: sky and a character',
                      sky.length > first.width * first.height / 12 && start !== null,
                      `${sky.length} sky pixels in the top third, character at ${
                          start ? start.map(Math.round).join(',') : 'none'}`);
  if (!check('the right arrow is on screen', arrow !== null) || !drawn)
    return;

  // Held until the character has moved, however slowly the frames come, well before the gate.
  const [ax, ay] = arrow;
  await page.touch('touchStart', [[ax, ay]]);
  const walked = await waitFor(async () => {
    const now = characterAt(await screenshot(page, 'walked.png'));
    return now && now[0] - start[0] > 20 ? now : null;
  }, 60);
  await page.touch('touchEnd', []);
  check('holding the right arrow by touch walks the character right', walked !== null,
        walked ? `from x ${Math.round(start[0])} to ${Math.round(walked[0])}` : 'it did not move');

  const after = await waitFor(async () => {
    const state = await audioState(page);
    return state === 'running' ? state : null;
  }, 10) || await audioState(page);
  check('the sound starts with the first tap', before !== 'running' && after === 'running',
        `audio ${before} before the tap, ${after} after`);
  const unmixable = log.lines.filter((line) => line.includes('cannot be mixed'));
  check('every sound and the music can be mixed', unmixable.length === 0,
        unmixable.slice(0, 2).join('; '));

  // Hold again until the gate: the goal saves and opens level 2.
  await page.touch('touchStart', [[ax, ay]]);
  const reached = await waitFor(() => log.has('Level Number = 2'), kWalkSeconds);
  await page.touch('touchEnd', []);
  if (!check('walking on reaches the gate and opens level 2', reached,
             reached ? '' : `still no level 2 after ${kWalkSeconds} s`))
    return;
  // The save at the goal, and the analytics event written after it, both mirrored.
  const stored = await waitFor(async () => {
    const files = await dataFiles(page);
    return files.levelNumber === 1 && files.completedEvents > 0 && files.idle ? files : null;
  }, 30);
  check('the save and the analytics event reach the browser storage', stored,
        JSON.stringify(stored || await dataFiles(page)));

  log.clear();
  await page.send('Page.reload', {ignoreCache: true});
  const resumed = await waitFor(
      () => log.lines.find((line) => line.startsWith('Level Number = ')), kStartSeconds);
  check('after a reload the game opens level 2', resumed === 'Level Number = 2',
        resumed || 'no level opened');
  const kept = await dataFiles(page);
  check('after a reload the analytics queue still holds the level\'s event',
        kept.completedEvents > 0, JSON.stringify(kept));
  await sleep(2000);
  await screenshot(page, 'level2-after-reload.png');

  // The browser's back pauses the game instead of leaving the page; a second back resumes.
  const address = await page.evaluate('location.href');
  await page.evaluate('history.back()');
  await sleep(1500);
  await screenshot(page, 'back-paused.png');
  const stayed = await page.evaluate(
      `({href: location.href, alive: !!(window.Module && Module.canvas), state: history.state})`);
  check('the browser\'s back stays in the game', stayed.href === address && stayed.alive &&
        stayed.state && stayed.state.quarterturn && !log.lines.some(
            (line) => line.startsWith('Level Number = ') && line !== 'Level Number = 2'),
        JSON.stringify(stayed));
  await page.evaluate('history.back()');
  await sleep(1000);
  check('no script errors', log.errors.length === 0, log.errors.slice(0, 3).join('; '));
}

function summary() {
  const browserSeconds = ((Date.now() - started) / 1000).toFixed(0);
  console.log(buildSeconds === null ? `web-test: browser ${browserSeconds} s`
                                    : `web-test: build ${buildSeconds} s, browser ${browserSeconds} s`);
}

main().then(() => {
  summary();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (error) => {
  console.log(`FAIL ${error.stack || error} [${elapsed()}]`);
  summary();
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
