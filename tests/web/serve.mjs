// Serves the browser build's site on 127.0.0.1 as a static web server should: the brotli or gzip
// copy that web/site.mjs put beside a file when the browser takes it (with its Content-Encoding),
// files with a hash in their name cached for a year, everything else revalidated each time (its
// ETag answered with 304 Not Modified). `node serve.mjs DIR [PORT]` for a person, and serve() for
// the page tests (port 0: any free port; `encodings` to leave brotli out; with `record`, what was
// asked for and sent; `root` can be changed while it serves, as a deployment replaces a site).
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".ogg": "audio/ogg",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};
export const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
export const FOREVER = "public, max-age=31536000, immutable";

async function file(path) {
  try {
    return (await stat(path)).isFile() ? path : null;
  } catch {
    return null;
  }
}

// The encodings the browser accepts, by the Accept-Encoding header (q=0 refuses one).
function accepted(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().split(";");
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && (!q || Number(q[1]) > 0)) taken.add(name.trim().toLowerCase());
  }
  return taken;
}

export function serve(dir, { port = 0, encodings = ["br", "gzip"], record = false } = {}) {
  const site = { root: resolve(dir), requests: [] };
  const note = (entry) => record && site.requests.push(entry);
  const server = createServer(async (request, response) => {
    const root = site.root;
    const pathname = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const path = normalize(join(root, pathname.endsWith("/") ? pathname + "index.html" : pathname));
    // Nothing outside the site is served.
    if (!path.startsWith(root + sep) || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(path.startsWith(root + sep) ? 405 : 403).end();
      return;
    }
    const found = await file(path);
    if (!found) {
      note({ path: pathname, status: 404 });
      response.writeHead(404).end();
      return;
    }
    const headers = {
      "Content-Type": TYPES[extname(path)] ?? "application/octet-stream",
      "Cache-Control": HASHED.test(path) ? FOREVER : "no-cache",
    };
    let body = found;
    const taken = accepted(request.headers["accept-encoding"]);
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (!(await file(path + suffix))) continue;
      headers.Vary = "Accept-Encoding";
      if (body === found && encodings.includes(encoding) && taken.has(encoding)) {
        body = path + suffix;
        headers["Content-Encoding"] = encoding;
      }
    }
    const bytes = await readFile(body);
    headers["Content-Length"] = bytes.length;
    headers.ETag = `"${createHash("sha1").update(bytes).digest("hex").slice(0, 20)}"`;
    const fresh = request.headers["if-none-match"] === headers.ETag;
    note({ path: pathname, status: fresh ? 304 : 200, bytes: fresh ? 0 : bytes.length, encoding: headers["Content-Encoding"] });
    if (fresh) {
      response.writeHead(304, { ETag: headers.ETag, "Cache-Control": headers["Cache-Control"] }).end();
      return;
    }
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : bytes);
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", () => done({ server, site, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir = "build-web/site", port = "8080"] = process.argv.slice(2);
  const { url } = await serve(dir, { port: Number(port) });
  console.log(`web: serving ${dir} at ${url} (Ctrl+C stops)`);
}
