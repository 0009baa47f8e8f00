// The page's server as scripts/run.sh --web starts it (its own process),
// one case per run:
//   node server_test.mjs CASE WEB_DIR
// port_taken, answers, vanishing_file, unreadable_file, aborted_downloads.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const [Case, WebDir] = process.argv.slice(2);
const ServerScript = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/lib/web_server.mjs');

function check(Condition, Message) {
  if (!Condition) throw new Error(Message);
}

async function waitFor(What, Test, Seconds = 30) {
  const End = Date.now() + Seconds * 1000;
  while (Date.now() < End) {
    const Seen = await Test();
    if (Seen) return Seen;
    await new Promise((R) => setTimeout(R, 50));
  }
  throw new Error(`timed out waiting for ${What}`);
}

// A folder of its own, readable by everyone (the server may run as nobody).
function fixture() {
  const Folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerax-server-'));
  fs.chmodSync(Folder, 0o755);
  // Text-like bytes that compress well, as the module and the pictures do.
  const Module = Buffer.alloc(300000);
  for (let i = 0; i < Module.length; i++) Module[i] = (i * 7 + (i >> 9)) & 0x3f;
  fs.writeFileSync(path.join(Folder, 'index.html'), '<!doctype html><title>t</title>' + 'x'.repeat(4000));
  fs.writeFileSync(path.join(Folder, 'glimmerax.wasm'), Module);
  // Large enough that no socket buffer takes all of it at once.
  fs.writeFileSync(path.join(Folder, 'big.data'), Buffer.alloc(32 * 1024 * 1024, 1));
  for (const Name of fs.readdirSync(Folder)) fs.chmodSync(path.join(Folder, Name), 0o644);
  return Folder;
}

// The server in a process of its own, as an unprivileged user when this
// runs as root (root reads any file, whatever its mode says).
async function startServer(Folder) {
  const Options = { stdio: ['ignore', 'pipe', 'pipe'], env: process.env };
  if (process.getuid?.() === 0) Object.assign(Options, { uid: 65534, gid: 65534 });
  const Child = spawn(process.execPath, [ServerScript, Folder, '0'], Options);
  let Out = '', Err = '';
  Child.stdout.on('data', (D) => { Out += D; });
  Child.stderr.on('data', (D) => { Err += D; });
  const Exited = new Promise((R) => Child.on('exit', (Code) => R(Code)));
  let Ended = null;
  Exited.then((Code) => { Ended = Code; });
  const Url = await waitFor('the server to listen', () => {
    if (Ended !== null) throw new Error(`the server ended with ${Ended}: ${Err}`);
    return /http:\/\/127\.0\.0\.1:\d+\//.exec(Out)?.[0];
  });
  return {
    url: Url, pid: Child.pid,
    alive: () => Ended === null,
    stderr: () => Err,
    stop: async () => { if (Ended === null) { Child.kill('SIGTERM'); await Exited; } },
  };
}

// One request: the status, the headers and the body as received.
function get(Url, Headers = {}, Method = 'GET') {
  return new Promise((Resolve, Reject) => {
    const Request = http.request(Url, { method: Method, headers: Headers }, (Response) => {
      const Parts = [];
      Response.on('data', (P) => Parts.push(P));
      Response.on('end', () => Resolve({ status: Response.statusCode, headers: Response.headers, body: Buffer.concat(Parts) }));
      Response.on('error', Reject);
    });
    Request.on('error', Reject);
    Request.end();
  });
}

const openFiles = (Pid) => fs.readdirSync(`/proc/${Pid}/fd`).length;

const Cases = {
  // A port already taken: one line that names the port and --port, exit code 2.
  async port_taken() {
    const Holder = net.createServer();
    await new Promise((Resolve) => Holder.listen(0, '127.0.0.1', Resolve));
    const Port = Holder.address().port;
    const Run = spawnSync(process.execPath, [ServerScript, WebDir, String(Port)], { encoding: 'utf8', timeout: 60000 });
    Holder.close();
    const Lines = Run.stderr.split('\n').filter((Line) => Line.trim());
    console.log(`stderr: ${Run.stderr.trim()}`);
    check(Run.status === 2, `exit code ${Run.status}, expected 2`);
    check(Lines.length === 1, `${Lines.length} lines on stderr, expected 1`);
    check(Run.stderr.includes(String(Port)) && Run.stderr.includes('--port'), 'the line does not name the port and --port');
    check(!/\bat\b.*\.m?js:\d+/.test(Run.stderr), 'a stack trace');
  },

  // What a host must send: the module's type, compression as asked, cache
  // validators that answer 304, ranges, nothing outside the folder.
  async answers(Server, Folder) {
    const Wasm = fs.readFileSync(path.join(Folder, 'glimmerax.wasm'));
    const Encodings = [
      { asked: 'br, gzip', sent: 'br', decode: zlib.brotliDecompressSync },
      { asked: 'gzip', sent: 'gzip', decode: zlib.gunzipSync },
      { asked: '', sent: undefined, decode: (B) => B },
    ];
    for (const E of Encodings) {
      const R = await get(Server.url + 'glimmerax.wasm', E.asked ? { 'Accept-Encoding': E.asked } : {});
      check(R.status === 200, `${E.asked || 'identity'}: status ${R.status}`);
      check(R.headers['content-type'] === 'application/wasm', `type ${R.headers['content-type']}`);
      check(R.headers['content-encoding'] === E.sent, `asked "${E.asked}", encoding ${R.headers['content-encoding']}`);
      check(E.decode(R.body).equals(Wasm), `${E.asked || 'identity'}: the bytes differ once decoded`);
      if (E.sent) check(R.body.length < Wasm.length / 2, `${E.sent}: ${R.body.length} bytes of ${Wasm.length}`);
      console.log(`${E.asked || 'identity'}: ${R.body.length} bytes of ${Wasm.length}`);
    }
    const First = await get(Server.url);
    check(First.status === 200 && /text\/html/.test(First.headers['content-type']), `the page: ${First.status} ${First.headers['content-type']}`);
    check(/no-cache/.test(First.headers['cache-control'] || '') && First.headers.etag, `cache headers ${JSON.stringify(First.headers)}`);
    const Again = await get(Server.url, { 'If-None-Match': First.headers.etag });
    check(Again.status === 304, `revalidation: ${Again.status}`);
    const Part = await get(Server.url + 'glimmerax.wasm', { Range: 'bytes=100-199', 'Accept-Encoding': 'br' });
    check(Part.status === 206 && Part.body.equals(Wasm.subarray(100, 200)), `range: ${Part.status}, ${Part.body.length} bytes`);
    const Outside = [
      ['/..%2f..%2fetc%2fpasswd', 404], ['/%2e%2e/%2e%2e/etc/passwd', 404],
      ['/escape', 404], ['/nothing.js', 404],
    ];
    fs.symlinkSync('/etc/passwd', path.join(Folder, 'escape'));
    for (const [Name, Wanted] of Outside) {
      const R = await get(Server.url.replace(/\/$/, '') + Name);
      check(R.status === Wanted || (Wanted === 404 && R.status >= 400 && !/root:/.test(R.body)), `${Name}: ${R.status}, want ${Wanted}`);
    }
    const Post = await get(Server.url, {}, 'POST');
    check(Post.status === 405, `POST: ${Post.status}`);
  },

  // A rebuild replaces files while the browser asks for them: between the
  // server's looks the file may be gone. Every request gets an answer and
  // the server stays up.
  async vanishing_file(Server, Folder) {
    const File = path.join(Folder, 'glimmerax.js');
    let Churning = true;
    const Churn = (async () => {
      while (Churning) {
        // Written beside it and renamed into place, as a build's output lands.
        fs.writeFileSync(File + '.new', 'var x = 1;'.repeat(5000));
        fs.renameSync(File + '.new', File);
        await new Promise((R) => setImmediate(R));
        fs.rmSync(File, { force: true });
        await new Promise((R) => setImmediate(R));
      }
    })();
    const Statuses = {};
    for (let Round = 0; Round < 60 && Server.alive(); Round++) {
      const Answers = await Promise.all(Array.from({ length: 10 }, () =>
        get(Server.url + 'glimmerax.js', { 'Accept-Encoding': Round % 2 ? 'gzip' : '' }).then((R) => R.status, () => 'no answer')));
      for (const S of Answers) Statuses[S] = (Statuses[S] || 0) + 1;
    }
    Churning = false;
    await Churn;
    console.log(`answers: ${JSON.stringify(Statuses)}`);
    check(Server.alive(), `the server ended: ${Server.stderr()}`);
    check(!Statuses['no answer'] && Object.keys(Statuses).every((S) => S === '200' || S === '404'), `answers ${JSON.stringify(Statuses)}`);
    check((await get(Server.url)).status === 200, 'the page after the race');
  },

  // A file the server may not read: 403, and the server stays up.
  async unreadable_file(Server, Folder) {
    fs.chmodSync(path.join(Folder, 'glimmerax.wasm'), 0o000);
    for (const Encoding of ['', 'gzip', 'br']) {
      const R = await get(Server.url + 'glimmerax.wasm', Encoding ? { 'Accept-Encoding': Encoding } : {}).catch((E) => ({ status: `no answer (${E.message})` }));
      console.log(`unreadable, ${Encoding || 'identity'}: ${R.status}`);
      check(R.status === 403, `unreadable file: ${R.status}, expected 403`);
    }
    check(Server.alive(), `the server ended: ${Server.stderr()}`);
    check((await get(Server.url)).status === 200, 'the page afterwards');
  },

  // Downloads the browser drops half way (a reload, a closed tab) close
  // their files: after 300 the server holds as many descriptors as before.
  async aborted_downloads(Server) {
    await get(Server.url);
    const Before = openFiles(Server.pid);
    for (let Round = 0; Round < 30; Round++) {
      await Promise.all(Array.from({ length: 10 }, (_, k) => new Promise((Resolve) => {
        const Request = http.get(Server.url + 'big.data', { headers: { 'Accept-Encoding': k % 2 ? 'gzip' : '' } }, (Response) => {
          Response.once('data', () => { Request.destroy(); Resolve(); });
        });
        Request.on('error', () => Resolve());
      })));
    }
    let After = 0;
    await waitFor('the dropped downloads to close their files', () => (After = openFiles(Server.pid)) <= Before + 4, 20).catch(() => {});
    console.log(`open descriptors: ${Before} before, ${After} after 300 dropped downloads`);
    check(Server.alive(), `the server ended: ${Server.stderr()}`);
    check(After <= Before + 4, `${After - Before} descriptors left open`);
    check((await get(Server.url)).status === 200, 'the page afterwards');
  },
};

const Handler = Cases[Case];
if (!Handler) {
  console.error(`unknown case ${Case}; cases: ${Object.keys(Cases).join(', ')}`);
  process.exit(2);
}
let Code = 0, Server = null, Folder = null;
try {
  if (Case !== 'port_taken') {
    Folder = fixture();
    Server = await startServer(Folder);
  }
  await Handler(Server, Folder);
  console.log(`${Case}: passed`);
} catch (Error) {
  console.error(`${Case}: FAILED: ${Error.message}`);
  Code = 1;
} finally {
  if (Server) await Server.stop();
  if (Folder) fs.rmSync(Folder, { recursive: true, force: true });
}
process.exit(Code);
