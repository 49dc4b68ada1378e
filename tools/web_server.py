#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 with the headers it needs.

Cross-origin isolation (COOP + COEP) lets the page use threads
(SharedArrayBuffer); every response also says it may be embedded, and is
revalidated so a new build shows at once.
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".data": "application/octet-stream",
    ".ogg": "audio/ogg",
    ".opus": "audio/ogg",
    ".wav": "audio/wav",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--root", required=True, help="folder to serve")
    p.add_argument("--port", type=int, default=8019, help="0 picks a free port")
    p.add_argument("--verbose", action="store_true", help="log every request")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.root, "index.html")):
        sys.exit(f"web_server: no index.html in {a.root} (build first: tools/web.sh --build)")
    os.chdir(a.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    server.verbose = a.verbose
    print(f"serving {a.root} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
