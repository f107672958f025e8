#!/usr/bin/python3
"""A tiny HTTP server for tests, on 127.0.0.1 and a free port.

Usage: http_reply_server.py FOLDER
Prints the port on its first output line. Each GET is appended to
FOLDER/requests.log as "<path>\t<Accept header>" and answered with the bytes
of FOLDER/reply (empty when missing) and the status in FOLDER/status (200
when missing). While FOLDER/hang exists, requests get no answer at all.
Both files are read at every request, so a test changes them between
requests.
"""
import http.server
import os
import sys
import time

folder = sys.argv[1]


def read(name, default):
    try:
        with open(os.path.join(folder, name), "rb") as file:
            return file.read()
    except FileNotFoundError:
        return default


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(os.path.join(folder, "requests.log"), "a", encoding="utf-8") as log:
            log.write("%s\t%s\n" % (self.path, self.headers.get("Accept", "")))
        while os.path.exists(os.path.join(folder, "hang")):
            time.sleep(0.05)
        body = read("reply", b"")
        status = int(read("status", b"200").decode().strip() or "200")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
