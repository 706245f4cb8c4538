// Serves the web edition's folder on 127.0.0.1 and prints its address:
//   node serve.mjs FOLDER [PORT]
// Only the files of the folder itself are served, nothing below or above
// it. PORT 0 takes any free port; a port in use falls back to one, which
// is named. Its messages are those of ./play --web, which starts it.
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join } from 'node:path';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

const [folder, portText = '8070'] = process.argv.slice(2);
if (!folder || !/^\d+$/.test(portText) || Number(portText) > 65535) {
  console.error('usage: node serve.mjs FOLDER [PORT]');
  process.exit(2);
}
const files = new Map();
for (const name of readdirSync(folder)) {
  const path = join(folder, name);
  if (statSync(path).isFile() && Types[extname(name)]) files.set('/' + name, path);
}
if (!files.has('/index.html')) {
  console.error(`serve.mjs: no index.html in ${folder}`);
  process.exit(1);
}

const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://127.0.0.1').pathname;
  const file = files.get(path === '/' ? '/index.html' : path);
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
  } else if (!file) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
  } else {
    // Read at each request, so a rebuild shows at the next reload.
    const body = readFileSync(file);
    response.writeHead(200, {
      'Content-Type': Types[extname(file)],
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  }
});

const asked = Number(portText);
server.on('listening', () => {
  const port = server.address().port;
  if (asked !== 0 && port !== asked) console.log(`Port ${asked} is in use; serving on port ${port} instead.`);
  console.log(`Frostnight is served at http://127.0.0.1:${port}/ (Ctrl+C stops)`);
});
server.on('error', (error) => {
  if (error.code === 'EADDRINUSE' && server.triedPort !== 0) return listen(0);
  const why = error.code === 'EACCES' ? 'permission denied (ports below 1024 need root)' : error.message;
  console.error(`./play --web: port ${server.triedPort} cannot be used: ${why}`);
  process.exit(1);
});
function listen(port) {
  server.triedPort = port;
  server.listen(port, '127.0.0.1');
}
listen(asked);
