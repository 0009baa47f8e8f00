// A static server for the browser build's folder, on 127.0.0.1 only: the
// page, its script, its module (served as application/wasm, which the
// browser's fast start needs), its pictures and icons. Files go out through
// serve-static (safe paths, ranges, ETag and Last-Modified) and compression
// (brotli or gzip, as the browser asks), so a file that vanishes or cannot
// be read is an error answer and a download the browser drops closes its
// file: the server itself never falls over on one request.
//
//   node scripts/lib/web_server.mjs FOLDER [PORT]   (PORT 0 or none: any free one)
//   A port already taken: one line naming it, exit 2.
//   The packages come from GLIMMERAX_NODE_MODULES (tests/web/package.json's
//   dependencies, which scripts/run.sh --web installs).

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(process.env.GLIMMERAX_NODE_MODULES
  ? path.resolve(process.env.GLIMMERAX_NODE_MODULES, 'noop.js') : import.meta.url);

// The types the page relies on, whatever the packages' tables say.
const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.jpg': 'image/jpeg', '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};
// Worth compressing: text, the module and the pictures' package (mostly
// smooth BMP rows); the PNG and JPEG pictures are compressed already.
const Compressible = new Set(['.html', '.js', '.wasm', '.data', '.txt', '.ico', '.webmanifest']);

function loadPackages() {
  try {
    return { serveStatic: require('serve-static'), compression: require('compression') };
  } catch {
    console.error('The server needs its npm packages (serve-static, compression): scripts/run.sh --web installs them.');
    process.exit(2);
  }
}

// Serves Folder's files and nothing above it. Resolves to the server and
// the address it answers on.
export function serve(Folder, Port = 0) {
  const { serveStatic, compression } = loadPackages();
  const Root = fs.realpathSync(Folder);
  const Files = serveStatic(Root, {
    index: ['index.html'],
    dotfiles: 'ignore',
    fallthrough: false,
    redirect: false,
    // Every answer is checked again (ETag, Last-Modified): a rebuild shows at once.
    cacheControl: false,
    setHeaders(Response, File) {
      const Type = Types[path.extname(File)];
      if (Type) Response.setHeader('Content-Type', Type);
      Response.setHeader('Cache-Control', 'no-cache');
      Response.setHeader('X-Content-Type-Options', 'nosniff');
    },
  });
  // A range is sent as it is asked, uncompressed.
  const Compress = compression({
    threshold: 1024,
    filter: (Request) => !Request.headers.range && Compressible.has(path.extname(new URL(Request.url, 'http://x').pathname) || '.html'),
  });
  const Server = http.createServer((Request, Response) => {
    if (Request.method !== 'GET' && Request.method !== 'HEAD') {
      Response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (!insideRoot(Root, Request.url)) {
      Response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    Compress(Request, Response, () => Files(Request, Response, (Error) => answerError(Response, Error)));
  });
  // A client that sends nonsense or goes away is its own business.
  Server.on('clientError', (Error, Socket) => Socket.destroy());
  return new Promise((Resolve, Reject) => {
    Server.once('error', Reject);
    Server.listen(Port, '127.0.0.1', () => Resolve({ server: Server, url: `http://127.0.0.1:${Server.address().port}/` }));
  });
}

// A link inside the folder that leads out of it is not served. A name that
// cannot be resolved (not there, or gone meanwhile) is left to the file
// server, which answers 404 for it.
function insideRoot(Root, Url) {
  let Name;
  try {
    Name = decodeURIComponent(new URL(Url, 'http://127.0.0.1').pathname);
  } catch {
    return false;
  }
  let Real;
  try {
    Real = fs.realpathSync(path.resolve(Root, '.' + Name));
  } catch {
    return true;
  }
  return Real === Root || Real.startsWith(Root + path.sep);
}

// The file server's errors: 404 for a file that is not there (or vanished
// between two looks), 403 for one that may not be read, 500 otherwise.
function answerError(Response, Error) {
  if (Response.headersSent) {
    Response.destroy();
    return;
  }
  // The file's own headers (its length, its validators) were set already.
  for (const Name of Response.getHeaderNames()) Response.removeHeader(Name);
  const Code = Error.code === 'EACCES' || Error.code === 'EPERM' ? 403 : Error.status || Error.statusCode || 500;
  Response.writeHead(Code, { 'Content-Type': 'text/plain' }).end(http.STATUS_CODES[Code] || 'error');
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [Folder, Port = '0'] = process.argv.slice(2);
  if (!Folder || !/^\d+$/.test(Port)) {
    console.error('usage: web_server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  let Served;
  try {
    Served = await serve(Folder, Number(Port));
  } catch (Error) {
    // One line a person can act on; run.sh passes --port through.
    if (Error.code === 'EADDRINUSE') console.error(`Port ${Port} on 127.0.0.1 is already in use: choose another with --port N.`);
    else if (Error.code === 'EACCES') console.error(`Port ${Port} may not be used here: choose another with --port N (1024 or above).`);
    else console.error(`The server could not start on port ${Port}: ${Error.message}`);
    process.exit(2);
  }
  console.log(`The demo is served at ${Served.url} (this machine only); Ctrl+C stops the server.`);
}
