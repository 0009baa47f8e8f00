// Measures the page as a visitor's browser gets it from the page's server
// (scripts/run.sh --web's): Lighthouse's four scores on mobile and desktop,
// and the time to the first frame on an emulated phone (4 x slower CPU,
// a fast 4G network), the median of RUNS loads. Not a test: figures for
// people, printed as a table.
//
//   node page_audit.mjs WEB_DIR [--server SCRIPT] [--runs N] [--no-lighthouse] [--tasks]
//
//   --server SCRIPT  another server script to serve WEB_DIR with (an older
//                    web_server.mjs, to measure against)
//   --tasks          also the long tasks of one load as Lighthouse records it
//                    (unthrottled; it multiplies them by 4 for a phone): what
//                    ran in each, and how long it waited on the GPU process

import { spawn } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { findChromium, launch, waitFor } from './browser.mjs';

const require = createRequire(path.resolve(process.env.GLIMMERAX_NODE_MODULES || '.', 'noop.js'));
const [WebDir, ...Rest] = process.argv.slice(2);
const Option = (Name, Default) => (Rest.includes(Name) ? Rest[Rest.indexOf(Name) + 1] : Default);
const ServerScript = path.resolve(Option('--server', path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/lib/web_server.mjs')));
const Runs = Number(Option('--runs', '5'));

// The server in its own process, as run.sh starts it.
async function startServer() {
  const Child = spawn(process.execPath, [ServerScript, WebDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let Out = '';
  Child.stdout.on('data', (D) => { Out += D; });
  const Url = await waitFor('the server', () => /http:\/\/127\.0\.0\.1:\d+\//.exec(Out)?.[0], 30);
  return { url: Url, stop: () => Child.kill('SIGTERM') };
}

// A phone: 390 x 844 at 3x, touch, 4 x slower CPU, fast 4G (9 Mbit/s down,
// 1.5 up, 60 ms); nothing cached.
async function firstFrame(Browser, Url) {
  const Page = await Browser.newPage();
  await Page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const Client = await Page.createCDPSession();
  await Client.send('Network.enable');
  await Client.send('Network.setCacheDisabled', { cacheDisabled: true });
  await Client.send('Network.emulateNetworkConditions', { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 });
  await Client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await Page.goto(Url, { waitUntil: 'domcontentloaded' });
  await waitFor('the first frame', () => Page.evaluate(() => !!(window.Module && Module.framesPresented > 0)), 120);
  const Milliseconds = await Page.evaluate(() => performance.now());
  await Page.close();
  return Milliseconds;
}

// The page's main-thread tasks of 10 ms or more in a trace of one load, up
// to the 60th frame.
async function longTasks(Browser, Url) {
  const Page = await Browser.newPage();
  await Page.setViewport({ width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true });
  await Page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'gpu'] });
  await Page.goto(Url, { waitUntil: 'domcontentloaded' });
  await waitFor('60 frames', () => Page.evaluate(() => !!(window.Module && Module.framesPresented >= 60)), 120);
  const Events = JSON.parse(Buffer.from(await Page.tracing.stop()).toString()).traceEvents;
  await Page.close();
  const Thread = (E) => `${E.pid}:${E.tid}`;
  const Main = Thread(Events.find((E) => E.name === 'EvaluateScript' && E.args?.data?.url?.startsWith(Url)));
  const On = Events.filter((E) => E.ph === 'X' && Thread(E) === Main);
  const Start = Math.min(...On.map((E) => E.ts));
  const Within = (T) => On.filter((E) => E.ts >= T.ts && E.ts + E.dur <= T.ts + T.dur);
  const GpuWaits = ['CommandBufferProxyImpl::WaitForGetOffset', 'CommandBufferProxyImpl::WaitForToken', 'GpuChannelHost::CreateViewCommandBuffer'];
  const Ms = (Microseconds) => (Microseconds / 1000).toFixed(0);
  for (const T of On.filter((E) => E.name === 'RunTask' && E.dur >= 10000)) {
    const Inside = Within(T);
    const What = Inside.find((E) => ['ParseHTML', 'EvaluateScript', 'TimerFire', 'FireAnimationFrame', 'FunctionCall', 'RunMicrotasks'].includes(E.name));
    const Waited = Inside.filter((E) => GpuWaits.includes(E.name)).reduce((Sum, E) => Sum + E.dur, 0);
    const Script = What?.args?.data?.url ? ` (${new URL(What.args.data.url).pathname.slice(1) || 'the page'})` : '';
    console.log(`  task at ${Ms(T.ts - Start)} ms: ${Ms(T.dur)} ms, ${What ? What.name : 'browser work'}${Script}, ` +
      `${Ms(Waited)} ms of it waiting on the GPU process`);
  }
}

const median = (Values) => [...Values].sort((A, B) => A - B)[Math.floor(Values.length / 2)];

const Server = await startServer();
try {
  const Browser = await launch();
  const Times = [];
  try {
    for (let k = 0; k < Runs; k++) Times.push(await firstFrame(Browser, Server.url));
  } finally {
    await Browser.close();
  }
  if (Rest.includes('--tasks')) {
    // A browser of its own, whose GPU process starts with the page, as Lighthouse's does.
    const Fresh = await launch();
    try {
      console.log('long tasks of one load, unthrottled:');
      await longTasks(Fresh, Server.url);
    } finally {
      await Fresh.close();
    }
  }
  console.log(`first frame on the phone: median ${median(Times).toFixed(0)} ms of ${Times.map((T) => T.toFixed(0)).join(', ')}`);

  if (!Rest.includes('--no-lighthouse')) {
    const { default: lighthouse } = await import(require.resolve('lighthouse'));
    const { launch: launchChrome } = require('chrome-launcher');
    const Chrome = await launchChrome({ chromePath: findChromium(), chromeFlags: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])] });
    try {
      console.log('| form factor | performance | accessibility | best practices | SEO | FCP | LCP | TBT | CLS | SI |');
      console.log('|---|---|---|---|---|---|---|---|---|---|');
      for (const Form of ['mobile', 'desktop']) {
        const Config = Form === 'desktop' ? (await import(require.resolve('lighthouse/core/config/desktop-config.js'))).default : undefined;
        const Result = await lighthouse(Server.url, { port: Chrome.port, output: 'json', logLevel: 'error' }, Config);
        const L = Result.lhr;
        const Score = (Name) => Math.round(L.categories[Name].score * 100);
        const Audit = (Name) => L.audits[Name].displayValue;
        console.log(`| ${Form} | ${Score('performance')} | ${Score('accessibility')} | ${Score('best-practices')} | ${Score('seo')} | ` +
          `${Audit('first-contentful-paint')} | ${Audit('largest-contentful-paint')} | ${Audit('total-blocking-time')} | ` +
          `${Audit('cumulative-layout-shift')} | ${Audit('speed-index')} |`);
        const Failing = Object.values(L.audits).filter((A) => A.score !== null && A.score < 1 && A.scoreDisplayMode !== 'informative'
          && A.scoreDisplayMode !== 'manual' && A.scoreDisplayMode !== 'notApplicable');
        for (const A of Failing) console.log(`    ${Form}: ${A.id} ${A.score} ${A.displayValue || ''}`);
        if (process.env.GLIMMERAX_AUDIT_DETAIL) {
          for (const Name of ['long-tasks', 'largest-contentful-paint-element', 'network-requests']) {
            console.log(`    ${Form} ${Name}: ${JSON.stringify(L.audits[Name]?.details?.items?.slice(0, 12) ?? null).slice(0, 3000)}`);
          }
        }
      }
    } finally {
      await Chrome.kill();
    }
  }
} finally {
  Server.stop();
}
