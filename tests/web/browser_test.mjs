// The browser build in headless Chromium, one case per run:
//   node browser_test.mjs CASE WEB_DIR [CAPTURE_TOOL]
// start, grid_bounds, looks, offline, escape, missing_picture, no_webgl, frame_matches_capture,
// portable_frame_matches_capture, portable_offline, keys_on_slow_frames,
// touch_controls, viewports, full_screen, context_loss, context_cycles, loading_failures, start_again,
// hidden_tab_rate, address, keyboard, pause, audit.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { serve, serveWithFault, launch, open, openPhone, openView, saveShot, title, state, frames, waitFor, press, pressUntil, loadedModule, pixels, decodePng, runCase } from './browser.mjs';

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
    // The main row's minus steps as the keypad's does, and stops there too.
    await pressAtBound(Page, 'Minus', 5, 'main-row minus stops at 5');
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

  // A browser that cannot run the demo: one plain sentence of what it
  // lacks and what to do; no program starts, so no program boxes and no
  // button that could only fail. Without JavaScript, the noscript sentence.
  async no_webgl(Url) {
    const Cases = [
      { name: 'no WebGL', args: ['--disable-webgl'], hooks: {}, says: /no WebGL.*settings, or try another browser\.$/ },
      { name: 'no WebAssembly', args: [], hooks: { withoutWasm: true }, says: /no WebAssembly\. A current .* has it\.$/ },
      { name: 'no JavaScript', args: [], hooks: { withoutScript: true }, says: /JavaScript, which this browser has switched off/ },
    ];
    for (const Case of Cases) {
      const Browser = await launch(Case.args);
      try {
        const Page = await open(Browser, Url, Case.hooks);
        const Seen = () => Page.evaluate(() => ({
          text: document.getElementById('status').innerText.trim(),
          state: document.body.dataset.state,
          buttons: document.querySelectorAll('#status button').length,
          program: !!document.querySelector('script[data-url]'),
          boxes: (window.Module && Module.boxes) ? Module.boxes.length : 0,
        }));
        const Said = await waitFor(`the sentence for ${Case.name}`, async () => { const S = await Seen(); return Case.says.test(S.text) && S; }, 20)
          .catch(async () => { throw new Error(`${Case.name}: ${JSON.stringify(await Seen())}`); });
        console.log(`${Case.name}: "${Said.text}"`);
        check(Said.buttons === 0 && Said.boxes === 0 && !Said.program, `${Case.name}: ${JSON.stringify(Said)}`);
        if (!Case.hooks.withoutScript) check(Said.state === 'failed', `${Case.name}: state ${Said.state}`);
        check(!/Loading/.test(Said.text), `${Case.name}: still says Loading`);
        await saveShot(Page, `unsupported-${Case.name.replace(/ /g, '-')}`);
      } finally {
        await Browser.close();
      }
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
    const Page = await open(Browser, Url, { pinnedTime: 2700, keepFrames: true, fixedDrawing: true, ...Hooks });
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

  // Phones both ways at 2 and 3 device pixels, a tablet, a laptop, a large
  // HiDPI screen, a phone on its side with its bars, and 400 % zoom (a
  // 1280 x 800 window seen as 320 x 200): the drawing has the picture's
  // size in device pixels, the picture keeps 4:3 and fills the window one
  // way where it fits, the title line shows at least one line, every part
  // of the page is inside the viewport or reached by scrolling, and the
  // help speaks of what the device has.
  async viewports(Url, Browser) {
    const Views = [
      { name: 'phone upright, 3x', width: 390, height: 844, ratio: 3, phone: true, layout: 'below', fits: true },
      { name: 'phone on its side, 3x', width: 844, height: 390, ratio: 3, phone: true, layout: 'side', fits: true },
      { name: 'phone upright, 2x', width: 360, height: 780, ratio: 2, phone: true, layout: 'below', fits: true },
      { name: 'phone on its side, 2x', width: 780, height: 360, ratio: 2, phone: true, layout: 'side', fits: true },
      { name: 'tablet, 2x', width: 768, height: 1024, ratio: 2, phone: true, layout: 'below', fits: true },
      { name: 'laptop', width: 1366, height: 768, ratio: 1, layout: 'side', fits: true },
      { name: 'large screen, 2x', width: 2560, height: 1440, ratio: 2, layout: 'side', fits: true },
      { name: 'phone on its side with bars', width: 844, height: 300, ratio: 3, phone: true, layout: 'side', fits: false },
      { name: '400 % zoom', width: 320, height: 200, ratio: 4, layout: 'below', fits: false },
    ];
    const Failed = [];
    for (const View of Views) {
      const Page = await openView(Browser, Url, View);
      await Running(Page);
      const Fitted = () => Page.evaluate(() => {
        const C = document.getElementById('canvas'), R = C.getBoundingClientRect();
        return Math.abs(C.width - Math.round(R.width * devicePixelRatio)) <= 1 && Math.abs(C.height - Math.round(R.height * devicePixelRatio)) <= 1;
      });
      await waitFor(`${View.name}: the drawing sized`, Fitted, 10).catch(() => {});
      const L = await Page.evaluate(() => {
        const Rect = (E) => { const R = E.getBoundingClientRect(); return { left: R.left + scrollX, top: R.top + scrollY, right: R.right + scrollX, bottom: R.bottom + scrollY, width: R.width, height: R.height }; };
        const Root = document.scrollingElement, C = document.getElementById('canvas'), Caption = document.getElementById('caption');
        const Parts = [C, Caption, ...document.querySelectorAll('#controls button:not([hidden]), #keys, #note')].filter((E) => E.offsetParent !== null);
        return {
          viewport: { width: innerWidth, height: innerHeight }, ratio: devicePixelRatio,
          page: { width: Root.scrollWidth, height: Root.scrollHeight },
          scrollable: getComputedStyle(document.body).overflowY !== 'hidden' && getComputedStyle(document.documentElement).overflowY !== 'hidden',
          canvas: Rect(C), drawing: { width: C.width, height: C.height },
          caption: { ...Rect(Caption), line: parseFloat(getComputedStyle(Caption).lineHeight) },
          parts: Parts.map((E) => ({ id: E.id || E.className, ...Rect(E) })),
          layout: document.body.dataset.layout,
          help: [...document.querySelectorAll('#keys > span')].filter((E) => E.offsetParent !== null).map((E) => E.className).join(),
        };
      });
      const Problems = [];
      // The help for the device: tapping on a touch screen, keys elsewhere.
      if (L.help !== (View.phone ? 'touch-help' : 'keys-help')) Problems.push(`help ${L.help}`);
      const Wanted = { width: Math.round(L.canvas.width * L.ratio), height: Math.round(L.canvas.height * L.ratio) };
      if (Math.abs(L.drawing.width - Wanted.width) > 1 || Math.abs(L.drawing.height - Wanted.height) > 1) {
        Problems.push(`drawing ${L.drawing.width}x${L.drawing.height}, shown at ${Wanted.width}x${Wanted.height} device pixels`);
      }
      if (Math.abs(L.canvas.width / L.canvas.height - 4 / 3) > 0.01) Problems.push(`aspect ${L.canvas.width}/${L.canvas.height}`);
      if (L.layout !== View.layout) Problems.push(`layout ${L.layout}`);
      if (L.caption.height < L.caption.line - 0.5 || L.caption.top < -0.5) Problems.push(`title line ${JSON.stringify(L.caption)}`);
      if (L.page.width > L.viewport.width + 0.5) Problems.push(`${L.page.width - L.viewport.width} px to scroll sideways`);
      for (const P of L.parts) {
        if (P.left < -0.5 || P.top < -0.5 || P.right > L.page.width + 0.5 || P.bottom > L.page.height + 0.5) Problems.push(`${P.id} cut off: ${JSON.stringify(P)}`);
      }
      if (L.page.height > L.viewport.height + 0.5 && !L.scrollable) Problems.push('taller than the window, and no scrolling');
      const Share = Math.max(L.canvas.width / L.viewport.width, L.canvas.height / L.viewport.height);
      if (View.fits) {
        if (L.page.height > L.viewport.height + 0.5) Problems.push(`scrolls: ${L.page.height} px of ${L.viewport.height}`);
        if (Share < 0.6) Problems.push(`a picture of ${L.canvas.width}x${L.canvas.height} only`);
      }
      console.log(`${View.name}: picture ${L.canvas.width.toFixed(0)}x${L.canvas.height.toFixed(0)} CSS px, drawing ${L.drawing.width}x${L.drawing.height}, ` +
        `${L.layout} layout, page ${L.page.width}x${L.page.height} in ${L.viewport.width}x${L.viewport.height}${Problems.length ? ': ' + Problems.join('; ') : ''}`);
      if (Problems.length) Failed.push(View.name);
      await saveShot(Page, `viewport-${View.name.replace(/[^a-z0-9]+/gi, '-')}`);
      await Page.close();
    }
    check(Failed.length === 0, `views at fault: ${Failed.join(', ')}`);
  },

  // Full screen on a 1920 x 1080 screen: the picture is the whole screen,
  // its drawing every device pixel of it, with no black column or row at
  // any edge, and the frame is the capture tool's wide view. The button
  // leaves it again and the keys still reach the program.
  async full_screen(Url, Browser) {
    check(CaptureTool, 'needs the capture tool of the native build');
    const Page = await openView(Browser, Url, { width: 1920, height: 1080 }, { pinnedTime: 2700, keepFrames: true });
    await Running(Page);
    const Full = () => Page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    await Page.click('#full-screen');
    await waitFor('full screen', async () => (await Full()) === 'app', 10);
    await waitFor('the drawing the size of the screen', () => Page.evaluate(() => {
      const C = document.getElementById('canvas'), R = C.getBoundingClientRect();
      return R.left === 0 && R.top === 0 && R.width === innerWidth && R.height === innerHeight && C.width === innerWidth && C.height === innerHeight;
    }), 10);
    // The element is full screen before the browser tells the page so.
    await waitFor('the button to offer to leave', async () => /Leave/.test(await Page.$eval('#full-screen', (B) => B.textContent)), 10);
    const Folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-capture-'));
    const Png = path.join(Folder, 'frame.png');
    const Captured = spawnSync(CaptureTool, ['--size', '1920x1080', '--wide', '--time', '2700', Png], { encoding: 'utf8' });
    check(Captured.status === 0, `capture tool: ${Captured.stderr}`);
    const Mesa = rgbOf(await decodePng(Page, fs.readFileSync(Png).toString('base64')));
    fs.rmSync(Folder, { recursive: true, force: true });
    let Web, Difference;
    await waitFor('the wide frame', async () => {
      Web = await settledFrame(Page);
      Difference = compare(Mesa, Web, 48);
      return Web.width === 1920 && Difference.over <= 0.0002 && Difference.mean <= 0.3;
    }, 60).catch(() => {});
    console.log(`full screen: ${Web.width}x${Web.height}, ${(Difference.over * 100).toFixed(3)}% of pixels off by more than 48, mean ${Difference.mean.toFixed(3)}`);
    check(Web.width === 1920 && Web.height === 1080, `a drawing of ${Web.width}x${Web.height}`);
    check(Difference.over <= 0.0002 && Difference.mean <= 0.3, "the frame is not the capture tool's wide view");
    // Every edge: no pixel there is the clear colour.
    const Dark = (X, Y) => { const p = (Y * Web.width + X) * 3; return Web.rgb[p] + Web.rgb[p + 1] + Web.rgb[p + 2] < 12; };
    const Edges = { left: 0, right: 0, top: 0, bottom: 0 };
    for (let Y = 0; Y < Web.height; Y++) { Edges.left += Dark(0, Y); Edges.right += Dark(Web.width - 1, Y); }
    for (let X = 0; X < Web.width; X++) { Edges.top += Dark(X, 0); Edges.bottom += Dark(X, Web.height - 1); }
    check(Object.values(Edges).every((N) => N === 0), `black pixels at the edges: ${JSON.stringify(Edges)}`);
    await saveShot(Page, 'full-screen-1920x1080');
    await Page.click('#full-screen');
    await waitFor('full screen left', async () => (await Full()) == null, 10);
    await waitFor('the 4:3 picture back', () => Page.evaluate(() => {
      const R = document.getElementById('canvas').getBoundingClientRect();
      return Math.abs(R.width / R.height - 4 / 3) < 0.01 && R.bottom <= innerHeight + 0.5;
    }), 10);
  },

  // The browser takes WebGL away and gives it back: the lost frame is
  // black, nothing is drawn meanwhile, and afterwards the frames are the
  // capture tool's again, in the look and grid chosen before.
  async context_loss(Url, Browser) {
    check(CaptureTool, 'needs the capture tool of the native build');
    const Page = await open(Browser, Url, { pinnedTime: 2700, keepFrames: true, fixedDrawing: true });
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
      const Page = await open(Browser, Url + Case.query, { pinnedTime: 2700, keepFrames: true, fixedDrawing: true });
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

  // Many losses of WebGL in turn: what each restored context replaces is
  // let go, so emscripten's GL tables and the JS heap stay as they were.
  async context_cycles(Url, Browser) {
    const Page = await open(Browser, Url);
    await Running(Page);
    const Client = await Page.createCDPSession();
    const Measure = async () => {
      await Client.send('HeapProfiler.collectGarbage');
      const Heap = (await Client.send('Runtime.getHeapUsage')).usedSize;
      const Tables = await Page.evaluate(() => ({ textures: GL.textures.length, buffers: GL.buffers.length,
        programs: GL.programs.length, shaders: GL.shaders.length }));
      return { heap: Heap, ...Tables };
    };
    const Cycle = async () => {
      const Seen = await frames(Page);
      await Page.evaluate(() => { window.loser = window.loser || document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context'); window.loser.loseContext(); });
      await waitFor('the picture lost', () => Page.evaluate(() => document.body.dataset.picture === 'lost'), 10);
      await Page.evaluate(() => window.loser.restoreContext());
      await waitFor('frames after restoring', async () => (await frames(Page)) > Seen + 2 && !(await Page.evaluate(() => document.body.dataset.picture)), 20);
    };
    for (let k = 0; k < 5; k++) await Cycle();
    const Before = await Measure();
    for (let k = 0; k < 100; k++) await Cycle();
    const After = await Measure();
    console.log(`after 5 cycles: ${JSON.stringify(Before)}; after 105: ${JSON.stringify(After)}`);
    for (const Name of ['textures', 'buffers', 'programs', 'shaders']) {
      check(After[Name] <= Before[Name], `GL.${Name}: ${Before[Name]} -> ${After[Name]} entries`);
    }
    check(After.heap < Before.heap * 1.1 + 256 * 1024, `JS heap ${Before.heap} -> ${After.heap} bytes`);
    check((await state(Page)) === 'running', 'still running');
  },

  // The keyboard alone: from load the picture has the keys, Tab moves on
  // through every button in order and Shift+Tab back (the picture never
  // holds on to it); Enter presses a button and leaves the focus there;
  // the main row's minus and plus (or equals) step the grid; presses of
  // less than a frame are kept, even on a machine whose frames take 300 ms.
  async keyboard(Url, Browser) {
    const Page = await open(Browser, Url, { slowFrames: 300 });
    await Running(Page);
    await waitForGrid(Page, 25);
    const Focused = () => Page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
    check((await Focused()) === 'canvas', `focus at load: ${await Focused()}`);
    const Order = await Page.evaluate(() => [...document.querySelectorAll('#controls button:not([hidden])')].map((B) => B.id));
    for (const Id of Order) {
      await Page.keyboard.press('Tab');
      check((await Focused()) === Id, `Tab: focus on ${await Focused()}, expected ${Id}`);
    }
    for (const Id of [...Order].reverse().slice(1).concat(['canvas'])) {
      await Page.keyboard.down('Shift');
      await Page.keyboard.press('Tab');
      await Page.keyboard.up('Shift');
      check((await Focused()) === Id, `Shift+Tab: focus on ${await Focused()}, expected ${Id}`);
    }
    // A visible ring of at least 3:1 on the dark page (the page's yellow).
    await Page.keyboard.press('Tab');
    const Ring = await Page.evaluate(() => { const S = getComputedStyle(document.activeElement); return `${S.outlineStyle} ${S.outlineWidth} ${S.outlineColor}`; });
    check(/^solid [2-9]px rgb\(255, 210, 74\)/.test(Ring), `focus ring ${Ring}`);
    // Enter on a button: the grid steps, the focus stays.
    await Page.focus('#key-minus');
    await Page.keyboard.press('Enter');
    await waitForGrid(Page, 24);
    check((await Focused()) === 'key-minus', `after Enter the focus is on ${await Focused()}`);
    await Page.focus('#key-e');
    await Page.keyboard.press('Enter');
    await waitFor('Chrome shown as off', () => Page.evaluate(() => document.getElementById('key-e').getAttribute('aria-pressed') === 'false'), 10);
    await Page.keyboard.press('Enter');
    await waitFor('Chrome shown as on', () => Page.evaluate(() => document.getElementById('key-e').getAttribute('aria-pressed') === 'true'), 10);
    // Short presses on the picture: down and up together, well inside a frame.
    await Page.focus('#canvas');
    const Steps = [['Minus', 23], ['Minus', 22], ['Equal', 23], ['NumpadAdd', 24], ['NumpadSubtract', 23]];
    for (const [Key, Size] of Steps) {
      await Page.keyboard.press(Key);
      await waitForGrid(Page, Size);
    }
    // Each press once: the grid stays where the last one left it.
    const Seen = await frames(Page);
    await waitFor('two more titles', async () => (await frames(Page)) >= Seen + 4, 30);
    check((await gridSize(Page)) === 23, `GridSize ${await gridSize(Page)} after the presses`);
  },

  // Pause holds the picture and the title's time line, and Play goes on;
  // P does the same. With reduced motion asked for, the demo starts paused
  // on a still frame and says how to play.
  async pause(Url, Browser) {
    // Two looks at the picture as shown, a second apart (the viewport left
    // as it is: a resize would redraw it).
    const Still = async (Page) => {
      const Clip = await Page.$eval('#canvas', (C) => { const R = C.getBoundingClientRect(); return { x: R.x, y: R.y, width: R.width, height: R.height }; });
      const Shot = () => Page.screenshot({ clip: Clip, captureBeyondViewport: false, encoding: 'base64' });
      const First = await Shot();
      const Title = await title(Page), Frames = await frames(Page);
      await new Promise((R) => setTimeout(R, 1000));
      const Second = await Shot();
      return { same: First === Second, title: Title === (await title(Page)), frames: Frames === (await frames(Page)) };
    };
    const Page = await open(Browser, Url);
    await Running(Page);
    await waitFor('the frame-rate title', async () => TitlePattern.test(await title(Page)), 20);
    const Moving = await Still(Page);
    check(!Moving.same && !Moving.frames, `running: ${JSON.stringify(Moving)}`);
    await Page.click('#pause');
    await waitFor('the paused note', () => Page.evaluate(() => /Paused/.test(document.getElementById('note').textContent)), 10);
    const Held = await Still(Page);
    check(Held.same && Held.title && Held.frames, `paused: ${JSON.stringify(Held)}`);
    check((await Page.$eval('#pause', (B) => B.textContent)).startsWith('Play'), 'the button offers to play');
    await Page.click('#pause');
    await waitFor('frames again', async () => !(await Still(Page)).frames, 20);
    // P on the picture pauses, and again plays.
    await Page.focus('#canvas');
    await Page.keyboard.press('KeyP');
    await waitFor('paused by P', () => Page.evaluate(() => /Paused/.test(document.getElementById('note').textContent)), 10);
    check((await Still(Page)).frames, 'P paused the picture');
    await Page.keyboard.press('KeyP');
    await waitFor('playing after P', () => Page.evaluate(() => document.getElementById('note').textContent === ''), 10);
    await Page.close();

    const Reduced = await openView(Browser, Url, { width: 900, height: 760 }, {}, [{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await Running(Reduced);
    await waitFor('the paused note', () => Reduced.evaluate(() => /Press Play/.test(document.getElementById('note').textContent)), 20);
    const Start = await Still(Reduced);
    check(Start.same && Start.frames && (await frames(Reduced)) > 0, `reduced motion: ${JSON.stringify(Start)}`);
    await saveShot(Reduced, 'reduced-motion');
    await Reduced.click('#pause');
    await waitFor('frames after Play', async () => !(await Still(Reduced)).frames, 20);
  },

  // axe-core over the page running, paused, ended and without WebGL: no
  // violations.
  async audit(Url, Browser) {
    const Require = createRequire(path.resolve(process.env.GLIMMERAX_NODE_MODULES || '.', 'noop.js'));
    const Axe = fs.readFileSync(Require.resolve('axe-core/axe.min.js'), 'utf8');
    const Audit = async (Page, Name) => {
      await Page.evaluate(Axe);
      const Result = await Page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
      const Found = Result.violations.map((V) => `${V.id} (${V.nodes.map((N) => N.target.join(' ')).join(', ')})`);
      console.log(`${Name}: ${Result.violations.length} violations${Found.length ? ': ' + Found.join('; ') : ''}`);
      return Found.length ? [`${Name}: ${Found.join('; ')}`] : [];
    };
    const Failed = [];
    const Page = await open(Browser, Url);
    await Running(Page);
    await waitFor('the frame-rate title', async () => TitlePattern.test(await title(Page)), 20);
    Failed.push(...await Audit(Page, 'running'));
    await Page.click('#pause');
    await waitFor('paused', () => Page.evaluate(() => /Paused/.test(document.getElementById('note').textContent)), 10);
    Failed.push(...await Audit(Page, 'paused'));
    await Page.click('#pause');
    await pressUntilEnded(Page);
    await waitFor('the start-again button', () => Page.evaluate(() => !!document.querySelector('#status #start-again')), 10);
    Failed.push(...await Audit(Page, 'ended'));
    await saveShot(Page, 'ended');
    const Without = await launch(['--disable-webgl']);
    try {
      const Plain = await open(Without, Url);
      await waitFor('the failed state', async () => (await state(Plain)) === 'failed', 20);
      Failed.push(...await Audit(Plain, 'without WebGL'));
    } finally {
      await Without.close();
    }
    check(Failed.length === 0, Failed.join(' | '));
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

await runCase(Cases, Case, WebDir);
