// A static server for the browser build's folder, on 127.0.0.1 only: the
// page, its script, its module (served as application/wasm, which the
// browser's fast start needs) and its pictures.
//
//   node scripts/lib/web_server.mjs FOLDER [PORT]   (PORT 0 or none: any free one)
//   A port already taken: one line naming it, exit 2.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

// Serves Folder's files and nothing above it. Resolves to the server and
// the address it answers on.
export function serve(Folder, Port = 0) {
  const Root = fs.realpathSync(Folder);
  const Server = http.createServer((Request, Response) => {
    if (Request.method !== 'GET' && Request.method !== 'HEAD') {
      Response.writeHead(405).end();
      return;
    }
    let Name;
    try {
      Name = decodeURIComponent(new URL(Request.url, 'http://127.0.0.1').pathname);
    } catch {
      Response.writeHead(400).end();
      return;
    }
    if (Name.endsWith('/')) Name += 'index.html';
    const File = path.resolve(Root, '.' + Name);
    let Real = null;
    try {
      Real = fs.realpathSync(File);
    } catch {}
    if (Real === null || !(Real === Root || Real.startsWith(Root + path.sep)) || !fs.statSync(Real).isFile()) {
      Response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    Response.writeHead(200, { 'Content-Type': Types[path.extname(Real)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    if (Request.method === 'HEAD') Response.end();
    else fs.createReadStream(Real).pipe(Response);
  });
  return new Promise((Resolve, Reject) => {
    Server.once('error', Reject);
    Server.listen(Port, '127.0.0.1', () => Resolve({ server: Server, url: `http://127.0.0.1:${Server.address().port}/` }));
  });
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
