// Turns the linker's output into the site players load: every file under a
// content-hashed name (so it can be cached for good), the page that loads them
// with a loading bar, the web app manifest with icons drawn from the game's own
// hero sprite, the service worker that keeps the whole site for offline play,
// and a brotli and a gzip copy beside each file.
//   node package.mjs --raw DIR --out DIR --shell shell.html --sw sw.js --sprites DIR --version V
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const arg = name => {
  const i = args.indexOf('--' + name);
  if (i < 0 || i + 1 >= args.length) throw new Error(`package.mjs: --${name} is missing`);
  return args[i + 1];
};
const raw = arg('raw'), out = arg('out'), version = arg('version');

// The colours of the page, the manifest and the icons: the game's night sky and gold.
const kBackground = '#1b1530';
const kTheme = '#1b1530';

const hash = bytes => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const hashed = (base, ext, bytes) => `${base}.${hash(bytes)}.${ext}`;

// --- PNG icons from a text sprite -------------------------------------------------

function readSprite(dir, name) {
  for (const file of fs.readdirSync(dir).filter(f => f.endsWith('.txt')).sort()) {
    const lines = fs.readFileSync(path.join(dir, file), 'utf8').split('\n');
    const palettes = {};
    let palette = null, current = null;
    for (let i = 0; i < lines.length; i++) {
      const line = lines[i].trim();
      const words = line.split(/\s+/);
      if (words[0] === 'palette') {
        current = palettes[words[1]] = {'.': null};
        palette = current;
      } else if (words[0] === 'end') {
        current = null;
      } else if (current && words.length === 2 && words[1].startsWith('#')) {
        current[words[0]] = words[1];
      } else if (words[0] === 'sprite' && words[1] === name) {
        const w = Number(words[2]), h = Number(words[3]);
        const rows = lines.slice(i + 1, i + 1 + h).map(r => r.trim());
        if (!palette || rows.length !== h || rows.some(r => r.length !== w))
          throw new Error(`package.mjs: sprite ${name} in ${file} is not ${w}x${h}`);
        return {w, h, rows, palette};
      }
    }
  }
  throw new Error(`package.mjs: no sprite ${name} in ${dir}`);
}

const rgb = hex => [parseInt(hex.slice(1, 3), 16), parseInt(hex.slice(3, 5), 16), parseInt(hex.slice(5, 7), 16)];

function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function png(size, pixel) {
  const rows = Buffer.alloc((size * 3 + 1) * size);
  for (let y = 0; y < size; y++) {
    rows[y * (size * 3 + 1)] = 0;
    for (let x = 0; x < size; x++) pixel(x, y).forEach((v, i) => { rows[y * (size * 3 + 1) + 1 + x * 3 + i] = v; });
  }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(td));
    return Buffer.concat([len, td, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
                        chunk('IDAT', zlib.deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

// The hero on the night sky with a gold ground line, `scale` icon pixels per art pixel.
function icon(sprite, size, scale) {
  const sky = rgb(kBackground), gold = rgb('#e8c050'), glow = rgb('#3a2e5c');
  const ox = Math.floor((size - sprite.w * scale) / 2), oy = Math.floor((size - sprite.h * scale) / 2);
  const ground = oy + sprite.h * scale;
  return png(size, (x, y) => {
    const sx = Math.floor((x - ox) / scale), sy = Math.floor((y - oy) / scale);
    if (sx >= 0 && sy >= 0 && sx < sprite.w && sy < sprite.h) {
      const c = sprite.palette[sprite.rows[sy][sx]];
      if (c) return rgb(c);
    }
    if (y >= ground && y < ground + scale && Math.abs(x - size / 2) < sprite.w * scale * 0.75) return gold;
    const d = Math.hypot(x - size / 2, y - size / 2) / (size / 2);
    return d < 0.7 ? glow : sky;
  });
}

// --- the site ------------------------------------------------------------------

fs.mkdirSync(out, {recursive: true});
const files = {};  // role -> {name, bytes}
const add = (role, name, bytes) => { files[role] = {name, bytes}; };
for (const ext of ['js', 'wasm', 'data']) {
  const bytes = fs.readFileSync(path.join(raw, `index.${ext}`));
  add(ext, hashed('index', ext, bytes), bytes);
}
const hero = readSprite(arg('sprites'), 'hero.idle.0');
for (const [role, size, scale] of [['icon192', 192, 6], ['icon512', 512, 16], ['maskable', 512, 11]]) {
  const bytes = icon(hero, size, scale);
  add(role, hashed(role === 'maskable' ? 'icon-maskable-512' : `icon-${size}`, 'png', bytes), bytes);
}
const manifest = Buffer.from(JSON.stringify({
  id: './',
  name: 'Tazu',
  short_name: 'Tazu',
  description: 'A pixel-art platformer: run, jump and fight through 18 levels to your sweetheart.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: kBackground,
  theme_color: kTheme,
  icons: [
    {src: files.icon192.name, sizes: '192x192', type: 'image/png', purpose: 'any'},
    {src: files.icon512.name, sizes: '512x512', type: 'image/png', purpose: 'any'},
    {src: files.maskable.name, sizes: '512x512', type: 'image/png', purpose: 'maskable'},
  ],
}, null, 2) + '\n');
add('manifest', 'manifest.webmanifest', manifest);

// The page: what to load and how big it is (for the loading bar over all the bytes).
const load = {js: files.js.name, wasm: files.wasm.name, data: files.data.name,
              wasmSize: files.wasm.bytes.length, dataSize: files.data.bytes.length};
let page = fs.readFileSync(arg('shell'), 'utf8');
page = page.replaceAll("{{{ LOAD }}}", JSON.stringify(load))
           .replaceAll("{{{ THEME }}}", kTheme)
           .replaceAll("{{{ BACKGROUND }}}", kBackground)
           .replaceAll("{{{ ICON }}}", files.icon192.name);
add('html', 'index.html', Buffer.from(page));

// The service worker: the version is the hash of everything it keeps.
const kept = ['./', ...Object.values(files).map(f => f.name)];
const siteVersion = hash(Buffer.concat(Object.values(files).map(f => f.bytes)));
const sw = fs.readFileSync(arg('sw'), 'utf8')
             .replace('{{{ VERSION }}}', `${version}-${siteVersion}`)
             .replace('{{{ FILES }}}', JSON.stringify(kept));
add('sw', 'sw.js', Buffer.from(sw));

// Write everything with its compressed copies; files of earlier builds go.
const written = new Set();
for (const {name, bytes} of Object.values(files)) {
  const target = path.join(out, name);
  fs.writeFileSync(target, bytes);
  written.add(name);
  if (name.endsWith('.png')) continue;  // already compressed
  fs.writeFileSync(target + '.br', zlib.brotliCompressSync(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
  fs.writeFileSync(target + '.gz', zlib.gzipSync(bytes, {level: 9}));
  written.add(name + '.br');
  written.add(name + '.gz');
}
for (const f of fs.readdirSync(out)) {
  const ours = /^(index|icon-[a-z0-9-]+)\.[0-9a-f]{10}\.(js|wasm|data|png)(\.br|\.gz)?$/.test(f) ||
               /^(index\.html|sw\.js|manifest\.webmanifest)(\.br|\.gz)?$/.test(f);
  if (ours && !written.has(f)) fs.rmSync(path.join(out, f));
}
const sizes = Object.values(files).map(f => {
  const br = fs.existsSync(path.join(out, f.name + '.br')) ? fs.statSync(path.join(out, f.name + '.br')).size
                                                            : f.bytes.length;
  return {name: f.name, bytes: f.bytes.length, br};
});
fs.writeFileSync(path.join(out, 'sizes.json'), JSON.stringify(sizes, null, 1) + '\n');
const total = sizes.reduce((a, s) => a + s.br, 0);
console.log(`site ${out}: ${sizes.length} files, ${(total / 1e6).toFixed(3)} MB as brotli`);
