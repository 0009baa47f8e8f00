// What the browser tests share: a static server for the built page on
// 127.0.0.1, headless Chromium with WebGL on SwiftShader, and the page's
// test hooks (the pinned clock, kept frames, a picture left out).

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(process.env.GLIMMERAX_NODE_MODULES
  ? path.resolve(process.env.GLIMMERAX_NODE_MODULES, 'noop.js') : import.meta.url);
const puppeteer = require('puppeteer-core');

import { serve } from '../../scripts/lib/web_server.mjs';
export { serve };

export function findChromium() {
  const Named = process.env.GLIMMERAX_CHROMIUM;
  if (Named) return Named;
  for (const Name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    const Found = spawnSync('sh', ['-c', `command -v ${Name}`], { encoding: 'utf8' });
    if (Found.status === 0 && Found.stdout.trim()) return Found.stdout.trim();
  }
  throw new Error('Chromium not found: install the Debian package chromium, or set GLIMMERAX_CHROMIUM');
}

// Headless, WebGL on SwiftShader (the GPU switched off would take WebGL
// with it), nothing fetched from outside, a profile of its own.
export async function launch(ExtraArgs = []) {
  const Profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-chromium-'));
  const Args = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', `--user-data-dir=${Profile}`,
    '--window-size=900,800', ...ExtraArgs,
  ];
  if (process.getuid?.() === 0) Args.push('--no-sandbox');
  const Browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: Args, protocolTimeout: 120000 });
  const Close = Browser.close.bind(Browser);
  Browser.close = async () => {
    await Close();
    fs.rmSync(Profile, { recursive: true, force: true });
  };
  return Browser;
}

// Opens the page with the test hooks set before its scripts run, in a
// desktop window's viewport.
export const open = (Browser, Url, Hooks = {}) => openView(Browser, Url, { width: 900, height: 760 }, Hooks);

export const title = (Page) => Page.evaluate(() => document.getElementById('caption').textContent);
export const state = (Page) => Page.evaluate(() => document.body.dataset.state);
export const frames = (Page) => Page.evaluate(() => (window.Module && Module.framesPresented) || 0);

export async function waitFor(What, Test, Seconds = 60) {
  const End = Date.now() + Seconds * 1000;
  let Last;
  while (Date.now() < End) {
    Last = await Test();
    if (Last) return Last;
    await new Promise((R) => setTimeout(R, 50));
  }
  throw new Error(`timed out waiting for ${What}`);
}

// A key is read once per frame, after the frame is shown; the page holds a
// key-up back until a frame has read its key. A press is held about 100 ms,
// as a person presses it, and on until two more frames have been shown
// after the page took the key-down, unless the demo stopped.
export async function press(Page, Key) {
  await Page.keyboard.down(Key);
  const Shown = await frames(Page);
  await new Promise((R) => setTimeout(R, 120));
  const End = Date.now() + 20000;
  while (Date.now() < End && (await frames(Page)) < Shown + 2 && (await state(Page)) === 'running') {
    await new Promise((R) => setTimeout(R, 20));
  }
  await Page.keyboard.up(Key);
  await new Promise((R) => setTimeout(R, 60));
}

// A key held down until the state it brings is seen (see press).
export async function pressUntil(Page, Key, What, Test, Seconds = 60) {
  await Page.keyboard.down(Key);
  try {
    await waitFor(What, Test, Seconds);
  } finally {
    await Page.keyboard.up(Key);
  }
}

// The script of the program the page chose: glimmerax.js or portable/glimmerax.js.
export const loadedModule = (Page) => Page.evaluate(() => document.querySelector('script[data-url]:not([type])')?.dataset.url ?? null);

// The canvas as RGBA bytes, top row first (the page must keep its frames).
export const pixels = (Page) => picture(Page, null);
// A PNG file's RGBA bytes, decoded by the browser.
export const decodePng = (Page, Base64) => picture(Page, Base64);

async function picture(Page, Png) {
  const Encoded = await Page.evaluate(async (Png) => {
    let Canvas = document.getElementById('canvas');
    if (Png) {
      Canvas = new Image();
      Canvas.src = 'data:image/png;base64,' + Png;
      await Canvas.decode();
    }
    const Copy = document.createElement('canvas');
    Copy.width = Canvas.width;
    Copy.height = Canvas.height;
    const Context = Copy.getContext('2d');
    Context.drawImage(Canvas, 0, 0);
    const Data = Context.getImageData(0, 0, Copy.width, Copy.height).data;
    let Text = '';
    for (let i = 0; i < Data.length; i += 32768) Text += String.fromCharCode.apply(null, Data.subarray(i, i + 32768));
    return { width: Copy.width, height: Copy.height, data: btoa(Text) };
  }, Png);
  return { width: Encoded.width, height: Encoded.height, data: Buffer.from(Encoded.data, 'base64') };
}

// The page in a viewport of its own: Width x Height CSS pixels at Ratio
// device pixels each, a phone's touch screen or not; Media are the media
// features the page is to see (prefers-reduced-motion, ...).
export async function openView(Browser, Url, View, Hooks = {}, Media = []) {
  const Page = await Browser.newPage();
  await Page.setViewport({ width: View.width, height: View.height, isMobile: !!View.phone, hasTouch: !!View.phone, deviceScaleFactor: View.ratio || 1 });
  if (Media.length) await Page.emulateMediaFeatures(Media);
  Page.on('pageerror', (Error) => console.log(`page error: ${Error.message}`));
  Page.on('console', (Message) => { if (process.env.GLIMMERAX_PAGE_LOG) console.log(`page: ${Message.text()}`); });
  await Page.evaluateOnNewDocument((Hooks) => { window.glimmeraxTest = Hooks; }, Hooks);
  // A machine so loaded that the browser takes slowFrames ms to come back
  // for the next frame, handling the input that waits meanwhile.
  if (Hooks.slowFrames) {
    await Page.evaluateOnNewDocument((Delay) => {
      const Request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (Callback) => Request(() => setTimeout(() => Callback(performance.now()), Delay));
    }, Hooks.slowFrames);
  }
  // A browser without WebAssembly SIMD, as the page's probe sees one.
  if (Hooks.withoutSimd) await Page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
  // A browser without WebAssembly at all.
  if (Hooks.withoutWasm) await Page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  if (Hooks.withoutScript) await Page.setJavaScriptEnabled(false);
  await Page.goto(Url, { waitUntil: 'load' });
  return Page;
}

// A phone as the page sees one: a touch screen, a mobile viewport.
export const openPhone = (Browser, Url, Width, Height, Hooks = {}) =>
  openView(Browser, Url, { width: Width, height: Height, phone: true, ratio: 2 }, Hooks);

// Where a test saves what it looked at, when asked to (GLIMMERAX_SHOTS=DIR).
export async function saveShot(Page, Name) {
  const Folder = process.env.GLIMMERAX_SHOTS;
  if (!Folder) return;
  fs.mkdirSync(Folder, { recursive: true });
  await Page.screenshot({ path: path.join(Folder, `${Name}.png`), fullPage: true });
}

// The built folder served as a host that gets one file wrong. Fault is
// { file, status } (an error answer), { file, type } (another type, with
// nosniff), { file, keep } (only the first bytes, with that length) or
// { file, cut } (the full length promised, the connection closed early).
export function serveWithFault(Folder, Fault) {
  const Types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const Server = http.createServer((Request, Response) => {
    let Name = new URL(Request.url, 'http://127.0.0.1').pathname;
    if (Name === '/') Name = '/index.html';
    const File = path.join(Folder, path.basename(Name));
    if (!fs.existsSync(File)) {
      Response.writeHead(404).end();
      return;
    }
    const Body = fs.readFileSync(File);
    const Headers = { 'Content-Type': Types[path.extname(File)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    const Faulty = path.basename(Name) === Fault.file;
    if (Faulty && Fault.status) {
      Response.writeHead(Fault.status, { 'Content-Type': 'text/html' }).end('<h1>Not here</h1>');
    } else if (Faulty && Fault.type) {
      Response.writeHead(200, { ...Headers, 'Content-Type': Fault.type, 'X-Content-Type-Options': 'nosniff' }).end(Body);
    } else if (Faulty && Fault.keep) {
      const Part = Body.subarray(0, Fault.keep);
      Response.writeHead(200, { ...Headers, 'Content-Length': Part.length }).end(Request.method === 'HEAD' ? undefined : Part);
    } else if (Faulty && Fault.cut) {
      Response.writeHead(200, { ...Headers, 'Content-Length': Body.length });
      if (Request.method === 'HEAD') {
        Response.end();
      } else {
        Response.write(Body.subarray(0, Fault.cut));
        setTimeout(() => Response.destroy(), 100);
      }
    } else {
      Response.writeHead(200, { ...Headers, 'Content-Length': Body.length }).end(Request.method === 'HEAD' ? undefined : Body);
    }
  });
  return new Promise((Resolve) => {
    Server.listen(0, '127.0.0.1', () => Resolve({ server: Server, url: `http://127.0.0.1:${Server.address().port}/` }));
  });
}

// Runs one case of a case table against the page served from WebDir, in a
// browser of its own, and ends the process with its outcome: 0 passed, 1
// failed, 2 for a case the table lacks. CleanUp runs whatever the outcome.
export async function runCase(Cases, Case, WebDir, CleanUp = () => {}) {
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
    CleanUp();
  }
  process.exit(Code);
}
