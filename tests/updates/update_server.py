#!/usr/bin/python3
"""The update server of the tests: HTTPS on a free loopback port.

Each request reads the routes file anew, so a test can change what is served
while the server runs. A route is an object:
  file         the body, a path relative to the routes file (default empty)
  status       HTTP status (default 200)
  length       "exact" (default), "none" (chunked encoding) or a literal header value
  truncate     send only this many bytes of the body, then close
  piece, pause_ms  write the body in pieces of this size with pauses between them
  trickle      send one byte of the body per second
  silent       after the TLS handshake, never answer
Every requested path is appended to the log file. A second, plain TCP
listener accepts connections and never says anything (for connect timeouts).
The ports are written to the port file as "https silent".
"""
import argparse
import json
import os
import socket
import ssl
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

parser = argparse.ArgumentParser()
parser.add_argument('--routes', required=True)
parser.add_argument('--cert', required=True)
parser.add_argument('--key', required=True)
parser.add_argument('--port-file', required=True)
parser.add_argument('--log', required=True)
args = parser.parse_args()
folder = os.path.dirname(os.path.abspath(args.routes))
log_lock = threading.Lock()


def routes():
    with open(args.routes) as f:
        return json.load(f)


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *_):
        pass

    def do_GET(self):
        with log_lock, open(args.log, 'a') as log:
            log.write(self.path + '\n')
        route = routes().get(self.path)
        if route is None:
            route = {'status': 404}
        if route.get('silent'):
            time.sleep(3600)
            return
        body = b''
        if 'file' in route:
            with open(os.path.join(folder, route['file']), 'rb') as f:
                body = f.read()
        status = route.get('status', 200)
        length = route.get('length', 'exact')
        self.send_response(status)
        self.send_header('Content-Type', 'application/octet-stream')
        if length == 'none':
            self.send_header('Transfer-Encoding', 'chunked')
        elif length == 'exact':
            self.send_header('Content-Length', str(len(body)))
        else:
            self.send_header('Content-Length', str(length))
        self.end_headers()
        if 'truncate' in route:
            self.wfile.write(body[:route['truncate']])
            self.wfile.flush()
            self.close_connection = True
            return
        if route.get('trickle'):
            for i in range(len(body)):
                self.write_piece(body[i:i + 1], length == 'none')
                time.sleep(1)
        else:
            piece = route.get('piece') or max(len(body), 1)
            for start in range(0, len(body), piece):
                self.write_piece(body[start:start + piece], length == 'none')
                if route.get('pause_ms'):
                    time.sleep(route['pause_ms'] / 1000)
        if length == 'none':
            self.wfile.write(b'0\r\n\r\n')
        self.wfile.flush()

    def write_piece(self, data, chunked):
        if chunked:
            self.wfile.write(b'%x\r\n%s\r\n' % (len(data), data))
        else:
            self.wfile.write(data)
        self.wfile.flush()


class Server(ThreadingHTTPServer):
    daemon_threads = True


server = Server(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(args.cert, args.key)
server.socket = context.wrap_socket(server.socket, server_side=True)

silent = socket.socket()
silent.bind(('127.0.0.1', 0))
silent.listen(16)
held = []
threading.Thread(target=lambda: [held.append(silent.accept()) for _ in iter(int, 1)], daemon=True).start()

with open(args.port_file + '.tmp', 'w') as f:
    f.write('%d %d\n' % (server.server_address[1], silent.getsockname()[1]))
os.rename(args.port_file + '.tmp', args.port_file)
server.serve_forever()
