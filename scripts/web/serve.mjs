// Serves the web build (build-web/ by default) on 127.0.0.1 and says the address to open.
//
//   node scripts/web/serve.mjs [DIR] [--port N]     (port 0: any free one; default 8080)
//
// Also imported by the browser test, which starts it on a free port. Only files inside DIR are
// served, only by GET and HEAD; nothing is cached, so a rebuild shows on the next reload.
import { createServer } from 'node:http';
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// The file under root that a request path names, or null (outside root, missing, a folder
// without index.html, a path that does not decode).
export function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const base = realpathSync(root);
  let file = resolve(base, '.' + path);
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    file = realpathSync(file);
    if (!statSync(file).isFile()) return null;
  } catch {
    return null;
  }
  return file === base || file.startsWith(base + sep) ? file : null;
}

// Resolves to the listening server once it listens; its address is server.address().
export function serve(root, port = 0) {
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(root, req.url || '/');
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': statSync(file).size,
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  const portAt = args.indexOf('--port');
  if (portAt >= 0) {
    port = Number(args[portAt + 1]);
    args.splice(portAt, 2);
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
      console.error('serve: --port takes a number from 0 to 65535');
      process.exit(2);
    }
  }
  const root = resolve(args[0] || join(fileURLToPath(new URL('.', import.meta.url)), '../../build-web'));
  try {
    statSync(join(root, 'index.html'));
  } catch {
    console.error(`serve: ${root} holds no index.html: build it with ./play --web --no-serve`);
    process.exit(2);
  }
  serve(root, port).then(
    (server) => {
      console.log(`zoofight: open http://127.0.0.1:${server.address().port}/ in a browser (Ctrl+C stops)`);
    },
    (err) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${err.message}`);
      process.exit(2);
    },
  );
}
