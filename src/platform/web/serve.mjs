// Serves the browser build on 127.0.0.1 for play and tests: node serve.mjs SITE_DIR [PORT]
// Every answer carries the cross-origin isolation headers the game's worker threads need; files are sent
// gzip-compressed to browsers that take it (compressed once, ahead). Only files inside SITE_DIR are served. Prints the address
// on its first line once it listens.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const root = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8640);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".css": "text/css",
};
const compressed = new Map();  // path -> {mtime, gzip}

function gzipped(file, stat) {
  const kept = compressed.get(file);
  if (kept && kept.mtime === stat.mtimeMs) return kept.gzip;
  const gzip = zlib.gzipSync(fs.readFileSync(file), {level: 9});
  compressed.set(file, {mtime: stat.mtimeMs, gzip});
  return gzip;
}

// The site's files are compressed before the server listens, as a real host serves them pre-compressed:
// the first visitor does not wait for the compression.
for (const entry of fs.readdirSync(root, {withFileTypes: true})) {
  if (entry.isFile()) {
    const file = path.join(root, entry.name);
    gzipped(file, fs.statSync(file));
  }
}

const server = http.createServer((req, res) => {
  res.setHeader("Cross-Origin-Opener-Policy", "same-origin");
  res.setHeader("Cross-Origin-Embedder-Policy", "require-corp");
  res.setHeader("Cross-Origin-Resource-Policy", "same-origin");
  res.setHeader("Cache-Control", "no-cache");
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.resolve(root, "." + name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, stat) => {
    if (err || !stat.isFile()) {
      res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
      return;
    }
    const type = types[path.extname(file)] || "application/octet-stream";
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const body = gzip ? gzipped(file, stat) : fs.readFileSync(file);
    const headers = {"Content-Type": type, "Content-Length": body.length};
    if (gzip) headers["Content-Encoding"] = "gzip";
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });
});

server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
