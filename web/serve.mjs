// Serves the browser build (build/web) over HTTP, compressed with gzip for browsers that take it.
// node web/serve.mjs DIR [--host ADDRESS] [--port N]; scripts/web --serve runs it. Also imported by
// the browser test, which serves the build on the loopback address the same way.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

// Compressed bodies, kept while the file's size and time stay the same.
const compressed = new Map();

function gzipped(file, stat) {
  const key = `${file}:${stat.size}:${stat.mtimeMs}`;
  let body = compressed.get(file);
  if (!body || body.key !== key) {
    body = {key, bytes: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
    compressed.set(file, body);
  }
  return body.bytes;
}

function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, {Allow: 'GET, HEAD'}).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith('/'))
    name += 'index.html';
  const file = path.join(root, path.normalize(name));
  // Nothing outside the build folder, whatever the request says.
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  let stat;
  try {
    stat = fs.statSync(file);
  } catch {
    stat = null;
  }
  if (!stat || !stat.isFile()) {
    response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
    // A new build is seen at the next reload.
    'Cache-Control': 'no-cache',
    'Vary': 'Accept-Encoding',
  };
  const compress = /\bgzip\b/.test(request.headers['accept-encoding'] || '') &&
                   /\.(html|js|mjs|wasm|data|json)$/.test(file);
  const body = compress ? gzipped(file, stat) : fs.readFileSync(file);
  if (compress)
    headers['Content-Encoding'] = 'gzip';
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

// Starts serving `root` on host:port (port 0 picks a free one). Resolves to the server and the
// page's address.
export function startServer({root, host = '127.0.0.1', port = 0}) {
  const folder = path.resolve(root);
  const server = http.createServer((request, response) => answer(folder, request, response));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const bound = server.address().port;
      const shown = host.includes(':') ? `[${host}]` : host;
      resolve({server, url: `http://${shown}:${bound}/`, port: bound});
    });
  });
}

// The machine's own network addresses, where a phone on the same network finds the game.
function networkAddresses() {
  const found = [];
  for (const entries of Object.values(os.networkInterfaces()))
    for (const entry of entries || [])
      if (entry.family === 'IPv4' && !entry.internal)
        found.push(entry.address);
  return found;
}

async function main(args) {
  let root = null, host = '127.0.0.1', port = 8000;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host')
      host = args[++i];
    else if (args[i] === '--port')
      port = Number(args[++i]);
    else
      root = args[i];
  }
  if (!root || !host || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs DIR [--host ADDRESS] [--port N]');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no index.html in ${root} (run scripts/web first)`);
    process.exit(2);
  }
  const {url, port: bound} = await startServer({root, host, port}).catch((error) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(2);
  });
  if (host === '0.0.0.0') {
    console.log(`Serving ${root} on every network address, port ${bound}. Open on a phone:`);
    for (const address of networkAddresses())
      console.log(`  http://${address}:${bound}/`);
    console.log(`  (here: http://127.0.0.1:${bound}/)`);
  } else {
    console.log(`Serving ${root} at ${url}`);
  }
  console.log('Ctrl-C stops.');
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url))
  main(process.argv.slice(2));
