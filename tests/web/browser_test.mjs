// The browser build in headless Chromium, one case per run:
//   node browser_test.mjs CASE WEB_DIR [CAPTURE_TOOL]
// start, grid_bounds, looks, offline, escape, missing_picture, no_webgl, frame_matches_capture,
// portable_frame_matches_capture, portable_offline, keys_on_slow_frames.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve, launch, open, title, state, frames, waitFor, press, pressUntil, loadedModule, pixels, decodePng } from './browser.mjs';

const [Case, WebDir, CaptureTool] = process.argv.slice(2);
const TitlePattern = /^Glimmerax by Tessevan {3}\[(\d+) FPS\] {5}GridSize=(\d+)$/;

function check(Condition, Message) {
  if (!Condition) throw new Error(Message);
}

async function gridSize(Page) {
  const Match = TitlePattern.exec(await title(Page));
  return Match ? Number(Match[2]) : null;
}

// The title is renewed every 500 ms: wait for one that shows Size.
async function waitForGrid(Page, Size) {
  await waitFor(`GridSize=${Size} in the title`, async () => (await gridSize(Page)) === Size, 20);
}

// One keypad step, the key held until the title shows its grid.
const stepGrid = (Page, Key, Size) =>
  pressUntil(Page, Key, `GridSize=${Size} in the title`, async () => (await gridSize(Page)) === Size, 60);

// The page runs the module its probe chose.
async function checkModule(Page, Wanted) {
  const Module = await loadedModule(Page);
  check(Module === Wanted, `the page runs ${Module}, expected ${Wanted}`);
}

const Running = (Page) => waitFor('the demo to run', async () => (await state(Page)) === 'running', 60);

// Whole-frame difference: the share of pixels whose largest channel
// difference exceeds Threshold, and the mean channel difference.
function compare(A, B, Threshold) {
  let Over = 0, Sum = 0;
  const Count = A.width * A.height;
  for (let p = 0; p < Count; p++) {
    let Largest = 0;
    for (let c = 0; c < 3; c++) {
      const Difference = Math.abs(A.rgb[p * 3 + c] - B.rgb[p * 3 + c]);
      Sum += Difference;
      if (Difference > Largest) Largest = Difference;
    }
    if (Largest > Threshold) Over++;
  }
  return { over: Over / Count, mean: Sum / (Count * 3) };
}

function rgbOf(Picture) {
  const Rgb = Buffer.alloc(Picture.width * Picture.height * 3);
  for (let p = 0; p < Picture.width * Picture.height; p++) Picture.data.copy(Rgb, p * 3, p * 4, p * 4 + 3);
  return { width: Picture.width, height: Picture.height, rgb: Rgb };
}

async function settledFrame(Page) {
  // The pinned clock settles ElapsedTime within some 35 frames.
  const Seen = await frames(Page);
  await waitFor('the pinned clock to settle', async () => (await frames(Page)) >= Seen + 40, 60);
  return rgbOf(await pixels(Page));
}

const Cases = {
  // The title line as the desktop's title bar shows it; the tab's title
  // is the same text with runs of blanks collapsed, as browsers show titles.
  async start(Url, Browser) {
    const Page = await open(Browser, Url);
    await Running(Page);
    await checkModule(Page, 'glimmerax.js');
    await waitFor('the frame-rate title', async () => TitlePattern.test(await title(Page)), 20);
    const Line = await title(Page);
    const Match = TitlePattern.exec(Line);
    check(Match[2] === '25', `starts at GridSize 25: ${Line}`);
    await waitFor('a rate above 0', async () => Number(TitlePattern.exec(await title(Page))?.[1]) > 0, 20);
    const Tab = await Page.title();
    check(Tab === Line.replace(/ +/g, ' '), `tab title "${Tab}" against "${Line}"`);
    const CanvasFocused = () => Page.evaluate(() => document.activeElement === document.getElementById('canvas'));
    check(await CanvasFocused(), 'the canvas has the keys from the start');
    // Keys typed elsewhere do not reach the program; a click gives them back.
    await Page.evaluate(() => document.activeElement.blur());
    await press(Page, 'NumpadSubtract');
    await new Promise((R) => setTimeout(R, 700));
    check((await gridSize(Page)) === 25, 'a key without focus does nothing');
    await Page.click('#canvas');
    check(await CanvasFocused(), 'a click on the picture gives it the keys');
    await stepGrid(Page, 'NumpadSubtract', 24);
    console.log(`title: ${await title(Page)}`);
  },

  async grid_bounds(Url, Browser) {
    const Page = await open(Browser, Url);
    await Running(Page);
    await waitForGrid(Page, 25);
    for (let Size = 24; Size >= 5; Size--) await stepGrid(Page, 'NumpadSubtract', Size);
    await new Promise((R) => setTimeout(R, 700));
    check((await gridSize(Page)) === 5, 'keypad minus stops at 5');
    // The main keyboard's minus is another key and does nothing.
    await press(Page, 'Minus');
    for (let Size = 6; Size <= 50; Size++) await stepGrid(Page, 'NumpadAdd', Size);
    await new Promise((R) => setTimeout(R, 700));
    check((await gridSize(Page)) === 50, 'keypad plus stops at 50');
  },

  // With the clock pinned every frame is the same picture, so each look
  // key must change it, and pressing it again must bring the last one back.
  async looks(Url, Browser) {
    const Page = await open(Browser, Url, { pinnedTime: 2700, keepFrames: true });
    await Running(Page);
    const Steps = [];
    Steps.push(['start', await settledFrame(Page)]);
    for (const Key of ['E', 'S', 'W']) {
      await press(Page, `Key${Key}`);
      Steps.push([Key, await settledFrame(Page)]);
    }
    for (let s = 1; s < Steps.length; s++) {
      const Difference = compare(Steps[s - 1][1], Steps[s][1], 8);
      console.log(`${Steps[s - 1][0]} -> ${Steps[s][0]}: ${(Difference.over * 100).toFixed(2)}% of pixels changed`);
      check(Difference.over > 0.005, `${Steps[s][0]} changes the picture`);
    }
    for (const Key of ['W', 'S', 'E']) await press(Page, `Key${Key}`);
    const Back = compare(Steps[0][1], await settledFrame(Page), 0);
    check(Back.over === 0, `W, S and E again give the starting picture back (${(Back.over * 100).toFixed(3)}% differ)`);
  },

  // A browser without WebGL: the program's own boxes say why it cannot
  // run (the release steps' first, as on Windows), then it returns with 2,
  // a failed window set-up, and the page keeps saying what is missing.
  async no_webgl(Url) {
    const Browser = await launch(['--disable-webgl']);
    try {
      const Page = await open(Browser, Url);
      for (;;) {
        await waitFor('a box', () => Page.evaluate(() => !document.getElementById('box').hidden || document.body.dataset.state === 'ended'), 30);
        if ((await state(Page)) === 'ended') break;
        const Shown = await Page.evaluate(() => Module.boxes.length);
        await Page.click('#box-ok');
        await waitFor('the next step', () => Page.evaluate((Shown) =>
          Module.boxes.length > Shown || document.body.dataset.state === 'ended', Shown), 10);
      }
      const Boxes = await Page.evaluate(() => Module.boxes);
      const Last = Boxes[Boxes.length - 1];
      check(Last.caption === 'Error' && Last.text === 'Unable to create an OpenGL rendering context', `last box ${JSON.stringify(Last)}`);
      const Code = await Page.evaluate(() => Module.exitCode);
      check(Code === 2, `exit code ${Code}, expected 2`);
      const Status = await Page.evaluate(() => document.getElementById('status').textContent);
      check(/no WebAssembly or WebGL/.test(Status) && /ended/.test(Status), `status: ${Status}`);
      console.log(`boxes: ${Boxes.map((B) => `${B.caption}: ${B.text}`).join(' | ')}`);
    } finally {
      await Browser.close();
    }
  },

  // The one-file page, opened from its file:// address with no server.
  async offline(Url, Browser) {
    const Page = await open(Browser, pathToFileURL(path.join(WebDir, 'glimmerax-offline.html')).href);
    await Running(Page);
    await checkModule(Page, 'glimmerax.js');
    await waitFor('the frame-rate title', async () => (await gridSize(Page)) === 25, 20);
    await stepGrid(Page, 'NumpadAdd', 26);
    console.log(`title: ${await title(Page)}`);
  },

  async escape(Url, Browser) {
    const Page = await open(Browser, Url);
    await Running(Page);
    await pressUntil(Page, 'Escape', 'the ended state', async () => (await state(Page)) === 'ended', 60);
    const Code = await Page.evaluate(() => Module.exitCode);
    check(Code === 0, `exit code ${Code}`);
    const Status = await Page.evaluate(() => document.getElementById('status').textContent);
    check(/ended/.test(Status), `the page says the demo ended: ${Status}`);
  },

  // Both boxes, in turn, each waiting for its OK; then the demo stops with 1.
  async missing_picture(Url, Browser) {
    const Page = await open(Browser, Url, { withoutFiles: ['chrome.bmp'] });
    const Expected = [['BMP Unit', 'Error opening "chrome.bmp'], ['Loading Textures', 'Unable to load chrome.bmp']];
    for (let Index = 0; Index < Expected.length; Index++) {
      const [Caption, Text] = Expected[Index];
      await waitFor(`the box "${Caption}"`, () => Page.evaluate((Index) =>
        (Module.boxes || []).length === Index + 1 && !document.getElementById('box').hidden, Index), 60);
      const Shown = await Page.evaluate(() => [document.getElementById('box-caption').textContent, document.getElementById('box-text').textContent]);
      check(Shown[0] === Caption && Shown[1] === Text, `box ${JSON.stringify(Shown)}, want ${JSON.stringify([Caption, Text])}`);
      await new Promise((R) => setTimeout(R, 300));
      check((await state(Page)) !== 'ended' && (await Page.evaluate(() => Module.boxes.length)) === Index + 1,
        'the box waits for its OK');
      await Page.click('#box-ok');
    }
    await waitFor('the ended state', async () => (await state(Page)) === 'ended', 20);
    const Code = await Page.evaluate(() => Module.exitCode);
    check(Code === 1, `exit code ${Code}`);
    const Boxes = await Page.evaluate(() => Module.boxes.length);
    check(Boxes === 2, `${Boxes} boxes`);
  },

  // The browser's frame at ElapsedTime 2700 against Mesa's (OSMesa, the
  // capture tool) at the same time, in each look. The share of pixels off
  // by more than 48 in a channel, and the mean difference per channel,
  // must stay within the look's bounds: tight for the filled looks, looser
  // for wireframe, whose one-pixel lines the two rasterizers place apart.
  async frame_matches_capture(Url, Browser, Hooks = {}, Wanted = 'glimmerax.js') {
    check(CaptureTool, 'needs the capture tool of the native build');
    const Looks = [
      { name: 'filled, chrome', keys: '', over: 0.0002, mean: 0.3 },
      { name: 'filled, shaded', keys: 'E', over: 0.0002, mean: 0.3 },
      { name: 'filled, flat', keys: 'ES', over: 0.0002, mean: 0.3 },
      { name: 'wireframe, chrome', keys: 'W', over: 0.005, mean: 0.6 },
    ];
    const Folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-capture-'));
    const Page = await open(Browser, Url, { pinnedTime: 2700, keepFrames: true, ...Hooks });
    await Running(Page);
    await checkModule(Page, Wanted);
    let Pressed = '';
    let Failed = [];
    for (const Look of Looks) {
      const Png = path.join(Folder, 'frame.png');
      const Captured = spawnSync(CaptureTool, ['--time', '2700', ...(Look.keys ? ['--keys', Look.keys] : []), Png], { encoding: 'utf8' });
      check(Captured.status === 0, `capture tool: ${Captured.stderr}`);
      // Keys toggle: press what the look has that the page has not, and back.
      for (const Key of 'ESW') {
        if (Pressed.includes(Key) !== Look.keys.includes(Key)) await press(Page, `Key${Key}`);
      }
      Pressed = Look.keys;
      const Web = await settledFrame(Page);
      // The browser decodes the PNG; its RGBA bytes as the canvas's.
      const Mesa = rgbOf(await decodePng(Page, fs.readFileSync(Png).toString('base64')));
      check(Mesa.width === Web.width && Mesa.height === Web.height, `sizes ${Mesa.width}x${Mesa.height} and ${Web.width}x${Web.height}`);
      const Difference = compare(Mesa, Web, 48);
      const Within = Difference.over <= Look.over && Difference.mean <= Look.mean;
      console.log(`${Look.name}: ${(Difference.over * 100).toFixed(3)}% of pixels off by more than 48 (bound ${Look.over * 100}%), ` +
        `mean difference ${Difference.mean.toFixed(3)} (bound ${Look.mean})${Within ? '' : ': OUT OF BOUNDS'}`);
      if (!Within) Failed.push(Look.name);
    }
    fs.rmSync(Folder, { recursive: true, force: true });
    check(Failed.length === 0, `frames off Mesa's: ${Failed.join(', ')}`);
  },

  // Keys on a loaded machine: the browser comes back for each frame only
  // 300 ms later, so a key's down and up can both wait for the same frame.
  // Each press still acts once.
  async keys_on_slow_frames(Url, Browser) {
    const Page = await open(Browser, Url, { slowFrames: 300 });
    await Running(Page);
    await waitForGrid(Page, 25);
    await press(Page, 'NumpadAdd');
    await waitForGrid(Page, 26);
    await press(Page, 'NumpadSubtract');
    await press(Page, 'NumpadSubtract');
    await waitForGrid(Page, 24);
    await press(Page, 'Escape');
    await waitFor('the ended state', async () => (await state(Page)) === 'ended', 30);
  },

  // A browser whose WebAssembly has no SIMD (the probe answers no) runs the
  // portable module, and its frames hold against Mesa's as the SIMD one's.
  async portable_frame_matches_capture(Url, Browser) {
    await Cases.frame_matches_capture(Url, Browser, { withoutSimd: true }, 'portable/glimmerax.js');
  },

  // The one-file page carries the portable build too, and runs it there.
  async portable_offline(Url, Browser) {
    const Page = await open(Browser, pathToFileURL(path.join(WebDir, 'glimmerax-offline.html')).href, { withoutSimd: true });
    await Running(Page);
    await checkModule(Page, 'portable/glimmerax.js');
    await stepGrid(Page, 'NumpadAdd', 26);
    console.log(`title: ${await title(Page)}`);
  },
};

const Handler = Cases[Case];
if (!Handler) {
  console.error(`unknown case ${Case}; cases: ${Object.keys(Cases).join(', ')}`);
  process.exit(2);
}
const { server: Server, url: Url } = await serve(WebDir);
const Browser = await launch();
let Code = 0;
try {
  await Handler(Url, Browser);
  console.log(`${Case}: passed`);
} catch (Error) {
  console.error(`${Case}: FAILED: ${Error.message}`);
  Code = 1;
} finally {
  await Browser.close();
  Server.close();
}
process.exit(Code);
