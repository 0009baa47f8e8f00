// engine_timing as WebAssembly in headless Chromium (the browser tests'
// launch, WebGL unused): the program's lines as node prints them, for
// bench-web.sh's table. The files are answered from BIN_DIR by the test's
// own request handler, with the headers that isolate the page: only an
// isolated page gets a fine clock (5 us instead of 100), which the phase
// figures need.
//
//   node engine_timing_chromium.mjs BIN_DIR SCRIPT.js [ENGINE_TIMING_ARGUMENTS...]

import fs from 'node:fs';
import path from 'node:path';
import { launch, waitFor } from '../../web/browser.mjs';

const [BinDir, Script, ...Given] = process.argv.slice(2);
const Arguments = Given.length ? Given : ['15'];
if (!BinDir || !Script) {
  console.error('usage: engine_timing_chromium.mjs BIN_DIR SCRIPT.js [ENGINE_TIMING_ARGUMENTS...]');
  process.exit(2);
}
// An address nothing listens on: every request is answered here.
const Origin = 'http://127.0.0.1:9';
const Isolated = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const Browser = await launch();
let Code = 0;
try {
  const Page = await Browser.newPage();
  Page.on('pageerror', (Error) => console.error(`page error: ${Error.message}`));
  await Page.setRequestInterception(true);
  Page.on('request', (Request) => {
    const Name = new URL(Request.url()).pathname.slice(1);
    const File = path.join(BinDir, path.basename(Name));
    if (Name === 'timing.html') {
      Request.respond({ status: 200, headers: Isolated, contentType: 'text/html', body: '<!doctype html><title>engine_timing</title>' });
    } else if (Name === path.basename(Name) && fs.existsSync(File)) {
      Request.respond({ status: 200, headers: Isolated, contentType: Types[path.extname(File)] || 'application/octet-stream', body: fs.readFileSync(File) });
    } else {
      Request.respond({ status: 404, headers: Isolated, contentType: 'text/plain', body: 'not found' });
    }
  });
  await Page.goto(`${Origin}/timing.html`, { waitUntil: 'load' });
  if (!(await Page.evaluate(() => window.crossOriginIsolated))) console.error('warning: the page is not isolated; its clock is coarse');
  await Page.evaluate((Script, Arguments) => {
    window.timingLines = [];
    window.Module = { arguments: Arguments, print: (Line) => window.timingLines.push(Line), printErr: (Line) => window.timingLines.push(Line) };
    const Element = document.createElement('script');
    Element.src = Script;
    document.body.appendChild(Element);
  }, Script, Arguments);
  // The last line is the sink's fold: the run is over; or it ended early,
  // on arguments it refused or a kernel set it cannot run.
  const Over = /^(sink |kernels .* not run|engine_timing: |usage: )/;
  await waitFor('engine_timing to finish', () => Page.evaluate((Over) => window.timingLines.some((L) => new RegExp(Over).test(L)), Over.source), 600);
  const Lines = await Page.evaluate(() => window.timingLines);
  for (const Line of Lines) console.log(Line);
  if (!Lines.some((L) => /^sink /.test(L))) Code = 3;
} catch (Error) {
  console.error(`engine_timing did not finish in Chromium: ${Error.message}`);
  Code = 1;
} finally {
  await Browser.close();
}
process.exit(Code);
