#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1 only.

    scripts/web-serve.py FOLDER [PORT [--or-free]]
                                   PORT 0 (the default) takes a free one; with --or-free a
                                   taken PORT gives way to a free one

The first line on standard output is the page's address, flushed at once, so a script can
read it before the first request. Every answer says not to cache it: a reload after a new
build gets the new files.
"""
import errno
import functools
import os
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        sys.stderr.write("web-serve: " + (format % args) + "\n")


def main():
    args = sys.argv[1:]
    or_free = "--or-free" in args
    args = [a for a in args if a != "--or-free"]
    if len(args) not in (1, 2) or not args[-1].isdigit() and len(args) == 2:
        sys.exit("usage: web-serve.py FOLDER [PORT [--or-free]]")
    folder = args[0]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"web-serve: {folder} has no index.html (scripts/web-build.sh makes it)")
    port = int(args[1]) if len(args) == 2 else 0
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        if not or_free or e.errno != errno.EADDRINUSE:
            sys.exit(f"web-serve: cannot serve on 127.0.0.1:{port}: {e.strerror}")
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
