// Serves a browser build's site folder over HTTP, as a good static host would:
// the brotli or gzip copy beside a file when the browser takes it, content-hashed
// files cached for a year, the rest (the page, the manifest, the service
// worker) revalidated by ETag every time. Loopback only unless --lan is given
// (then every interface, so a phone on the same network can open it).
//   node serve.mjs DIR [--port N] [--lan]
import http from 'node:http';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const kHashed = /\.[0-9a-f]{10}\.[a-z]+$/;

// Starts the server; resolves to {server, port} once it listens. `onRequest`
// (tests) sees every request: {path, status, bytes, encoding}.
export function serve(dir, {port = 0, lan = false, onRequest = null} = {}) {
  const root = path.resolve(dir);
  const etags = new Map();
  const etag = file => {
    const st = fs.statSync(file);
    const key = `${file}:${st.mtimeMs}:${st.size}`;
    if (!etags.has(key)) etags.set(key, '"' + crypto.createHash('sha1').update(fs.readFileSync(file)).digest('hex').slice(0, 16) + '"');
    return etags.get(key);
  };
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    const done = (status, bytes, encoding = '') => onRequest && onRequest({path: rel, status, bytes, encoding});
    // Only files inside the folder, by their resolved path.
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      done(404, 0);
      return;
    }
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding'};
    if (kHashed.test(file)) {
      headers['Cache-Control'] = 'public, max-age=31536000, immutable';
    } else {
      headers['Cache-Control'] = 'no-cache';
      headers['ETag'] = etag(file);
      if (req.headers['if-none-match'] === headers['ETag']) {
        res.writeHead(304, headers).end();
        done(304, 0);
        return;
      }
    }
    const accept = String(req.headers['accept-encoding'] || '');
    let body = file, encoding = '';
    if (/\bbr\b/.test(accept) && fs.existsSync(file + '.br')) body = file + '.br', encoding = 'br';
    else if (/\bgzip\b/.test(accept) && fs.existsSync(file + '.gz')) body = file + '.gz', encoding = 'gzip';
    if (encoding) headers['Content-Encoding'] = encoding;
    const size = fs.statSync(body).size;
    headers['Content-Length'] = size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      done(200, 0, encoding);
      return;
    }
    fs.createReadStream(body).pipe(res);
    done(200, size, encoding);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => resolve({server, port: server.address().port}));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const dir = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
  const portAt = args.indexOf('--port');
  const lan = args.includes('--lan');
  const {port} = await serve(dir || '.', {port: portAt >= 0 ? Number(args[portAt + 1]) : 8080, lan});
  console.log(`Tazu: http://localhost:${port}/`);
  if (lan) {
    for (const addrs of Object.values(os.networkInterfaces()))
      for (const a of addrs || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  on your network: http://${a.address}:${port}/`);
  }
}
