// The browser build in headless Chromium, one case per run:
//   node browser_test.mjs CASE WEB_DIR [CAPTURE_TOOL]
// start, grid_bounds, looks, offline, escape, missing_picture, no_webgl, frame_matches_capture,
// portable_frame_matches_capture, portable_offline, keys_on_slow_frames,
// touch_controls, fits_viewport, full_screen, context_loss, loading_failures, start_again, hidden_tab_rate,
// address.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve, serveWithFault, launch, open, openPhone, title, state, frames, waitFor, press, pressUntil, loadedModule, pixels, decodePng } from './browser.mjs';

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

// Title renewals seen on the page so far (the program renews the title
// every 500 ms, with the same text or not).
const titleRenewals = (Page) => Page.evaluate(() => {
  if (window.titleRenewals === undefined) {
    window.titleRenewals = 0;
    new MutationObserver(() => window.titleRenewals++).observe(document.getElementById('caption'), { childList: true, characterData: true, subtree: true });
  }
  return window.titleRenewals;
});

// Waits until the demo has drawn on past what was just done to it: more
// frames, and two title renewals, the second of which shows what a key
// handled in those frames did to the grid. A check that nothing happened
// comes after this, never after a fixed time.
async function drawnOn(Page) {
  const Frames = await frames(Page), Titles = await titleRenewals(Page);
  await waitFor('frames drawn and the title renewed twice', async () =>
    (await frames(Page)) >= Frames + 10 && (await titleRenewals(Page)) >= Titles + 2, 30);
}

// Waits for Count of the browser's own animation frames: the time that
// passes on a page whose demo draws nothing (a box up, the context lost).
const browserFrames = (Page, Count) => Page.evaluate((Count) => new Promise((Done) => {
  let Seen = 0;
  const Tick = () => (++Seen >= Count ? Done() : requestAnimationFrame(Tick));
  requestAnimationFrame(Tick);
}), Count);

// A key pressed where the grid is at a bound (held until two frames have
// read it, see press): the title must still show the bound after.
async function pressAtBound(Page, Key, Bound, What) {
  await titleRenewals(Page);
  await press(Page, Key);
  await drawnOn(Page);
  const Size = await gridSize(Page);
  check(Size === Bound, `${What}: GridSize ${Size}`);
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


// The middle of a control, in the viewport's CSS pixels.
async function centre(Page, Selector) {
  const Box = await Page.$eval(Selector, (E) => { const R = E.getBoundingClientRect(); return { x: R.x + R.width / 2, y: R.y + R.height / 2 }; });
  return Box;
}

// Taps a button until the title's GridSize has moved to Want (a tap is
// tried again only when none has shown for a while).
async function tapUntilGrid(Page, Selector, Want) {
  const End = Date.now() + 30000;
  while (Date.now() < End) {
    const At = await centre(Page, Selector);
    await Page.touchscreen.tap(At.x, At.y);
    const Seen = Date.now() + 3000;
    while (Date.now() < Seen) {
      if ((await gridSize(Page)) === Want) return;
      await new Promise((R) => setTimeout(R, 50));
    }
  }
  throw new Error(`GridSize ${Want} after tapping ${Selector}`);
}

// Holds a finger on a button while Test is false, within a bound.
async function holdUntil(Page, Selector, What, Test, Seconds = 40) {
  const At = await centre(Page, Selector);
  await Page.touchscreen.touchStart(At.x, At.y);
  try {
    await waitFor(What, Test, Seconds);
  } finally {
    await Page.touchscreen.touchEnd();
  }
}

// Where the page's parts lie against the viewport, and whether it scrolls.
const layoutOf = (Page) => Page.evaluate(() => {
  const Rect = (E) => { const R = E.getBoundingClientRect(); return { left: R.left, top: R.top, right: R.right, bottom: R.bottom, width: R.width, height: R.height }; };
  const Root = document.scrollingElement;
  return {
    viewport: { width: innerWidth, height: innerHeight },
    scrolls: Root.scrollHeight > innerHeight || Root.scrollWidth > innerWidth,
    canvas: Rect(document.getElementById('canvas')),
    buttons: [...document.querySelectorAll('#controls button:not([hidden])')].map((B) => ({ id: B.id, ...Rect(B) })),
    layout: document.body.dataset.layout,
    help: [...document.querySelectorAll('#keys > span')].filter((E) => E.offsetParent !== null).map((E) => E.className),
  };
});

const inside = (R, V) => R.left >= -0.5 && R.top >= -0.5 && R.right <= V.width + 0.5 && R.bottom <= V.height + 0.5;

// The status line: the page's words to a visitor.
const statusText = (Page) => Page.evaluate(() => document.getElementById('status').textContent);

// Escape until the demo has ended: a key is read once a frame, and a busy
// machine may miss one press.
async function pressUntilEnded(Page) {
  const End = Date.now() + 30000;
  while (Date.now() < End) {
    await press(Page, 'Escape');
    if (await waitFor('the ended state', async () => (await state(Page)) === 'ended', 3).catch(() => false)) return;
  }
  throw new Error('Escape did not end the demo');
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
    await titleRenewals(Page);
    await press(Page, 'NumpadSubtract');
    await drawnOn(Page);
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
    await pressAtBound(Page, 'NumpadSubtract', 5, 'keypad minus stops at 5');
    // The main keyboard's minus is another key and does nothing.
    await press(Page, 'Minus');
    for (let Size = 6; Size <= 50; Size++) await stepGrid(Page, 'NumpadAdd', Size);
    await pressAtBound(Page, 'NumpadAdd', 50, 'keypad plus stops at 50');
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
    await pressUntilEnded(Page);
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
      // The demo draws nothing behind its box: the browser's frames go on.
      await browserFrames(Page, 20);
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

  // A phone held upright: every button does what its key does, with the
  // key's bounds, the help speaks of tapping, and End ends the demo.
  async touch_controls(Url, Browser) {
    // Looks, on the pinned clock: each button changes the picture, as E, S and W do.
    const Pinned = await openPhone(Browser, Url, 390, 844, { pinnedTime: 2700, keepFrames: true });
    await Running(Pinned);
    const Layout = await layoutOf(Pinned);
    check(Layout.help.join() === 'touch-help', `the help for a touch screen: ${Layout.help}`);
    let Page = Pinned;
    let Before = await settledFrame(Page);
    for (const Button of ['#key-e', '#key-s', '#key-w']) {
      const At = await centre(Page, Button);
      await Page.touchscreen.tap(At.x, At.y);
      const After = await settledFrame(Page);
      const Difference = compare(Before, After, 8);
      console.log(`${Button}: ${(Difference.over * 100).toFixed(2)}% of pixels changed`);
      check(Difference.over > 0.005, `${Button} changes the picture`);
      Before = After;
    }
    await Pinned.close();
    // The title's rate and grid move on the page's own clock.
    Page = await openPhone(Browser, Url, 390, 844);
    await Running(Page);
    await waitForGrid(Page, 25);
    // Grid: taps step by one; a held button keeps stepping up to the bound
    // and no further.
    await tapUntilGrid(Page, '#key-minus', 24);
    await tapUntilGrid(Page, '#key-plus', 25);
    await holdUntil(Page, '#key-minus', 'GridSize 5 while holding minus', async () => (await gridSize(Page)) === 5);
    await titleRenewals(Page);
    await holdUntil(Page, '#key-minus', 'a held minus at 5', async () => { await drawnOn(Page); return true; });
    check((await gridSize(Page)) === 5, 'minus stops at 5');
    await holdUntil(Page, '#key-plus', 'GridSize 50 while holding plus', async () => (await gridSize(Page)) === 50, 60);
    await titleRenewals(Page);
    await holdUntil(Page, '#key-plus', 'a held plus at 50', async () => { await drawnOn(Page); return true; });
    check((await gridSize(Page)) === 50, 'plus stops at 50');
    // End, as Escape.
    const End = await centre(Page, '#key-escape');
    await waitFor('End to end the demo', async () => {
      await Page.touchscreen.tap(End.x, End.y);
      return waitFor('the ended state', async () => (await state(Page)) === 'ended', 3).catch(() => false);
    }, 30);
    check((await Page.evaluate(() => Module.exitCode)) === 0, 'End exits with 0');
  },

  // Phones both ways and a desktop window: the picture and every button
  // inside the viewport, nothing to scroll, 4:3 kept, the help for the device.
  async fits_viewport(Url, Browser) {
    const Views = [
      { name: 'phone upright', width: 390, height: 844, phone: true, layout: 'below', help: 'touch-help' },
      { name: 'phone on its side', width: 844, height: 390, phone: true, layout: 'side', help: 'touch-help' },
      { name: 'desktop', width: 900, height: 760, phone: false, layout: 'below', help: 'keys-help' },
    ];
    for (const View of Views) {
      const Page = View.phone ? await openPhone(Browser, Url, View.width, View.height) : await open(Browser, Url);
      if (!View.phone) await Page.setViewport({ width: View.width, height: View.height });
      await Running(Page);
      await waitFor(`the ${View.layout} layout`, () => Page.evaluate(() => document.body.dataset.layout), 10);
      const L = await layoutOf(Page);
      console.log(`${View.name}: picture ${L.canvas.width.toFixed(0)}x${L.canvas.height.toFixed(0)} at ${L.canvas.left.toFixed(0)},${L.canvas.top.toFixed(0)}, ${L.layout} layout`);
      check(!L.scrolls, `${View.name}: the page scrolls`);
      check(inside(L.canvas, L.viewport), `${View.name}: the picture leaves the viewport: ${JSON.stringify(L.canvas)}`);
      check(Math.abs(L.canvas.width / L.canvas.height - 4 / 3) < 0.01, `${View.name}: aspect ${L.canvas.width}/${L.canvas.height}`);
      check(L.layout === View.layout, `${View.name}: layout ${L.layout}`);
      check(L.help.join() === View.help, `${View.name}: help ${L.help}`);
      for (const B of L.buttons) check(inside(B, L.viewport), `${View.name}: button ${B.id} outside: ${JSON.stringify(B)}`);
      // The picture fills the viewport one way (or has its full size).
      const Share = Math.max(L.canvas.width / L.viewport.width, L.canvas.height / L.viewport.height);
      check(Share > 0.8 || L.canvas.width >= 799, `${View.name}: a picture of ${L.canvas.width}x${L.canvas.height} only`);
      await Page.close();
    }
  },

  // The button enters full screen and leaves it; the picture keeps 4:3.
  async full_screen(Url, Browser) {
    const Page = await open(Browser, Url);
    await Running(Page);
    const Full = () => Page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    await Page.click('#full-screen');
    await waitFor('full screen', async () => (await Full()) === 'app', 10);
    await waitFor('the picture refitted', () => Page.evaluate(() => {
      const R = document.getElementById('canvas').getBoundingClientRect();
      return Math.abs(R.width / R.height - 4 / 3) < 0.01 && R.bottom <= innerHeight + 0.5 && R.right <= innerWidth + 0.5;
    }), 10);
    // The element is full screen before the browser tells the page so.
    await waitFor('the button to offer to leave', async () => /Leave/.test(await Page.$eval('#full-screen', (B) => B.textContent)), 10);
    await Page.click('#full-screen');
    await waitFor('full screen left', async () => (await Full()) == null, 10);
    // The keys still reach the program.
    await press(Page, 'NumpadSubtract');
    await waitForGrid(Page, 24);
  },

  // The browser takes WebGL away and gives it back: the lost frame is
  // black, nothing is drawn meanwhile, and afterwards the frames are the
  // capture tool's again, in the look and grid chosen before.
  async context_loss(Url, Browser) {
    check(CaptureTool, 'needs the capture tool of the native build');
    const Page = await open(Browser, Url, { pinnedTime: 2700, keepFrames: true });
    await Running(Page);
    // The pinned clock stops the title's timer: the frames tell the look and grid.
    const Folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-capture-'));
    const Png = path.join(Folder, 'frame.png');
    const Captured = spawnSync(CaptureTool, ['--time', '2700', '--grid', '23', '--keys', 'E', Png], { encoding: 'utf8' });
    check(Captured.status === 0, `capture tool: ${Captured.stderr}`);
    const Mesa = rgbOf(await decodePng(Page, fs.readFileSync(Png).toString('base64')));
    fs.rmSync(Folder, { recursive: true, force: true });
    const Matches = (Frame, When) => {
      const Difference = compare(Mesa, Frame, 48);
      console.log(`${When}: ${(Difference.over * 100).toFixed(3)}% of pixels off by more than 48, mean ${Difference.mean.toFixed(3)}`);
      return Difference.over <= 0.0002 && Difference.mean <= 0.3;
    };
    for (const Key of ['KeyE', 'NumpadSubtract', 'NumpadSubtract']) await press(Page, Key);
    const Lit = await settledFrame(Page);
    check(Matches(Lit, 'before the loss'), 'shaded at GridSize 23 before the loss');
    await Page.evaluate(() => { window.loser = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context'); window.loser.loseContext(); });
    await waitFor('the restoring notice', () => Page.evaluate(() =>
      document.body.dataset.picture === 'lost' && /restored/.test(document.getElementById('status').textContent)), 10);
    const Lost = rgbOf(await pixels(Page));
    check(compare(Lit, Lost, 8).over > 0.5 && Lost.rgb.every((V) => V < 8), 'the lost frame is black');
    // The browser's own frames go on meanwhile, and none of the demo's.
    const Held = await frames(Page);
    await browserFrames(Page, 30);
    check((await frames(Page)) === Held, 'no frames while the context is lost');
    await Page.evaluate(() => window.loser.restoreContext());
    await waitFor('the picture back', () => Page.evaluate(() => !document.body.dataset.picture), 10);
    const Restored = await settledFrame(Page);
    check(compare(Lost, Restored, 8).over > 0.5, 'the restored frames are not the black one');
    check(Matches(Restored, 'after restoring'), 'after restoring: still shaded at GridSize 23, as the capture tool draws it');
    // Lost for good: a plain word and a way to reload.
    await Page.evaluate(() => window.loser.loseContext());
    await waitFor('the reload offer', () => Page.evaluate(() =>
      !!document.querySelector('#status #reload') && /not given the picture back/.test(document.getElementById('status').textContent)), 15);
  },

  // Hosting mistakes: each ends in plain words within 10 s.
  async loading_failures(Url, Browser) {
    const Js = fs.statSync(path.join(WebDir, 'glimmerax.js')).size;
    const Faults = [
      { fault: { file: 'glimmerax.js', status: 404 }, says: /glimmerax\.js was not found/ },
      { fault: { file: 'glimmerax.js', type: 'text/plain' }, says: /glimmerax\.js came as "text\/plain"/ },
      { fault: { file: 'glimmerax.js', keep: Math.floor(Js / 2) }, says: /glimmerax\.js arrived incomplete/ },
      { fault: { file: 'glimmerax.wasm', status: 404 }, says: /glimmerax\.wasm was not found/ },
      { fault: { file: 'glimmerax.wasm', keep: 4000 }, says: /glimmerax\.wasm arrived incomplete/ },
      { fault: { file: 'glimmerax.data', status: 404 }, says: /glimmerax\.data was not found/ },
      { fault: { file: 'glimmerax.data', status: 403 }, says: /glimmerax\.data was refused by the server \(HTTP 403\)/ },
      { fault: { file: 'glimmerax.data', keep: 20000 }, says: /glimmerax\.data arrived incomplete/ },
      { fault: { file: 'glimmerax.data', cut: 20000 }, says: /glimmerax\.data could not be downloaded/ },
    ];
    const Internals = /ASSERTIONS|Abort|RuntimeError|emscripten|wasm streaming|undefined/i;
    const Failed = [];
    const Check = async (Name, Address, Says) => {
      const Page = await open(Browser, Address);
      const Started = Date.now();
      let Text = '';
      try {
        await waitFor(`the message for ${Name}`, async () => (await state(Page)) === 'failed' && Says.test(Text = await statusText(Page)), 10);
        if (Internals.test(Text)) throw new Error(`toolchain words: ${Text}`);
        console.log(`${Name}: after ${((Date.now() - Started) / 1000).toFixed(1)} s: ${Text}`);
      } catch (Error) {
        console.log(`${Name}: FAILED (${Error.message}); state ${await state(Page)}, status "${await statusText(Page)}"`);
        Failed.push(Name);
      }
      await Page.close();
    };
    for (const { fault, says } of Faults) {
      const { server: Server, url: Address } = await serveWithFault(WebDir, fault);
      await Check(JSON.stringify(fault), Address, says);
      Server.close();
    }
    await Check('index.html from file://', pathToFileURL(path.join(WebDir, 'index.html')).href, /glimmerax-offline\.html/);
    check(Failed.length === 0, `no plain message for: ${Failed.join(', ')}`);
  },

  // A hidden tab draws nothing; the first rate after it would count the
  // few frames of a broken window. Hidden just after a title, so that such
  // a rate would be a handful of frames; every rate shown afterwards must
  // be near the one before.
  async hidden_tab_rate(Url, Browser) {
    const Other = await Browser.newPage();
    const Page = await open(Browser, Url);
    await Page.bringToFront();
    await Running(Page);
    const Rate = async () => Number(TitlePattern.exec(await title(Page))?.[1] || 0);
    await waitFor('a rate above 0', async () => (await Rate()) > 0, 20);
    const Last = await title(Page);
    await Page.waitForFunction((Last) => document.getElementById('caption').textContent !== Last, { polling: 'raf', timeout: 10000 }, Last);
    await Other.bringToFront();
    const Before = await Rate();
    await waitFor('the tab hidden', () => Page.evaluate(() => document.visibilityState === 'hidden'), 10);
    await new Promise((R) => setTimeout(R, 1500));
    // Every title from here on, as the page shows it.
    await Page.evaluate(() => {
      const Caption = document.getElementById('caption');
      window.titlesSeen = [];
      new MutationObserver(() => window.titlesSeen.push(Caption.textContent)).observe(Caption, { childList: true, characterData: true, subtree: true });
    });
    await Page.bringToFront();
    await waitFor('the tab shown', () => Page.evaluate(() => document.visibilityState === 'visible'), 10);
    const Seen = await waitFor('two rates after the tab came back', () => Page.evaluate(() =>
      window.titlesSeen.length >= 2 && window.titlesSeen.slice(0, 2)), 20);
    const Rates = Seen.map((T) => Number(TitlePattern.exec(T)?.[1]));
    console.log(`before: ${Before} FPS; after: ${Rates.join(', ')} FPS`);
    check(Rates.every((R) => R >= Before * 0.3), `a rate far below ${Before} FPS after the hidden tab: ${Rates.join(', ')}`);
  },

  // The start look and grid from the address: the frame is the capture
  // tool's for that look and grid.
  async address(Url, Browser) {
    check(CaptureTool, 'needs the capture tool of the native build');
    const Cases = [
      { query: '?look=wire&grid=40', args: ['--grid', '40', '--keys', 'W'], over: 0.005, mean: 0.6 },
      { query: '?look=flat&grid=12', args: ['--grid', '12', '--keys', 'ES'], over: 0.0002, mean: 0.3 },
      { query: '?look=nonsense&grid=99', args: [], over: 0.0002, mean: 0.3 },
    ];
    const Folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-capture-'));
    const Failed = [];
    for (const Case of Cases) {
      const Png = path.join(Folder, 'frame.png');
      const Captured = spawnSync(CaptureTool, ['--time', '2700', ...Case.args, Png], { encoding: 'utf8' });
      check(Captured.status === 0, `capture tool: ${Captured.stderr}`);
      const Page = await open(Browser, Url + Case.query, { pinnedTime: 2700, keepFrames: true });
      await Running(Page);
      const Mesa = rgbOf(await decodePng(Page, fs.readFileSync(Png).toString('base64')));
      // The keys go in one after another: wait until the frame is the one asked for.
      let Difference;
      await waitFor(`the frame of ${Case.query}`, async () => {
        Difference = compare(Mesa, await settledFrame(Page), 48);
        return Difference.over <= Case.over && Difference.mean <= Case.mean;
      }, 60).catch(() => Failed.push(Case.query));
      console.log(`${Case.query}: ${(Difference.over * 100).toFixed(3)}% of pixels off by more than 48, mean ${Difference.mean.toFixed(3)}`);
      await Page.close();
    }
    fs.rmSync(Folder, { recursive: true, force: true });
    check(Failed.length === 0, `frames off the capture tool's: ${Failed.join(', ')}`);
  },

  // After the end the page offers to start again, and that runs the demo anew.
  async start_again(Url, Browser) {
    const Page = await open(Browser, Url);
    await Running(Page);
    await pressUntilEnded(Page);
    await waitFor('the start-again button', () => Page.evaluate(() => !!document.querySelector('#status #start-again')), 10);
    await Page.click('#start-again');
    await waitFor('a fresh run', async () => (await state(Page)) === 'running' && (await frames(Page)) > 0, 60);
    await waitForGrid(Page, 25);
    await press(Page, 'NumpadAdd');
    await waitForGrid(Page, 26);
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
