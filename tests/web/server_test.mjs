// The page's server as scripts/run.sh --web starts it, on a port that is
// already taken: one line that names the port and --port, exit code 2.
//   node server_test.mjs WEB_DIR

import { spawnSync } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [WebDir] = process.argv.slice(2);
const ServerScript = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/lib/web_server.mjs');
const Holder = net.createServer();
await new Promise((Resolve) => Holder.listen(0, '127.0.0.1', Resolve));
const Port = Holder.address().port;
const Run = spawnSync(process.execPath, [ServerScript, WebDir, String(Port)], { encoding: 'utf8', timeout: 60000 });
Holder.close();
const Lines = Run.stderr.split('\n').filter((Line) => Line.trim());
const Problems = [];
if (Run.status !== 2) Problems.push(`exit code ${Run.status}, expected 2`);
if (Lines.length !== 1) Problems.push(`${Lines.length} lines on stderr, expected 1`);
if (!Run.stderr.includes(String(Port)) || !Run.stderr.includes('--port')) Problems.push('the line does not name the port and --port');
if (/\bat\b.*\.m?js:\d+/.test(Run.stderr)) Problems.push('a stack trace');
console.log(`stderr: ${Run.stderr.trim()}`);
if (Problems.length) {
  console.error(`port_taken: FAILED: ${Problems.join('; ')}`);
  process.exit(1);
}
console.log('port_taken: passed');
