#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1, gzip-compressed for clients that take it.

Usage: web_serve.py FOLDER [PORT]   (PORT 0: any free one)
Prints "serving http://127.0.0.1:PORT/" once it listens, so a caller that
asked for port 0 learns which one it got. Every answer says "no-cache": the
browser asks again each time, and the page's service worker keeps the copy
for offline play.
"""
import functools
import gzip
import http.server
import os
import sys

COMPRESSED = ('.html', '.js', '.wasm', '.json', '.webmanifest', '.obj', '.ttf', '.otf', '.txt', '.css', '.svg', '.bin')


@functools.lru_cache(maxsize=64)
def _compressed(path, mtime):
    """A file's gzip form, made once for each version of it."""
    with open(path, 'rb') as f:
        return gzip.compress(f.read(), compresslevel=9)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.js': 'text/javascript',
        '.obj': 'text/plain'})

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()
        wants_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not wants_gzip or not path.endswith(COMPRESSED) or not os.path.isfile(path):
            return super().send_head()
        body = _compressed(path, os.stat(path).st_mtime_ns)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return _Body(body)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        if os.environ.get('ZORVANE_SERVE_LOG'):
            super().log_message(*args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that reloads drops the downloads it no longer needs.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


class _Body:
    """What send_head returns: a file-like object for copyfile."""

    def __init__(self, data):
        self.data = data

    def read(self, n=-1):
        out, self.data = (self.data, b'') if n < 0 else (self.data[:n], self.data[n:])
        return out

    def close(self):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    if not os.path.isfile(os.path.join(folder, 'index.html')):
        sys.exit('web_serve: no page in %s; run `make web` to build it' % folder)
    handler = functools.partial(Handler, directory=folder)
    with Server(('127.0.0.1', port), handler) as server:
        print('serving http://127.0.0.1:%d/' % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
