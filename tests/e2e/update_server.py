"""A scripted update server on 127.0.0.1 for the update check's tests.

It answers GET requests with one scripted reply (status, body, a stall before the
body), logs each request line and User-Agent, and stops by itself after a number of
requests or seconds. Nothing but the loopback address is ever bound.
"""
import http.server
import socket
import threading
import time


class Reply:
    def __init__(self, status=200, body=b"5007", stall=0.0):
        self.status = status
        self.body = body
        self.stall = stall


class UpdateServer:
    """with UpdateServer(Reply(...)) as server: server.address is "127.0.0.1:PORT"."""

    def __init__(self, reply, max_requests=4, max_seconds=60.0):
        self.reply = reply
        self.requests = []  # (request line, user agent)
        self._max_requests = max_requests
        self._deadline = time.monotonic() + max_seconds
        self._stop = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                server.requests.append((self.requestline, self.headers.get("User-Agent", "")))
                if server.reply.stall:
                    server._stop.wait(server.reply.stall)
                body = server.reply.body
                try:
                    self.send_response(server.reply.status)
                    self.send_header("Content-Type", "text/plain")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                except OSError:
                    pass  # the client gave up

            def log_message(self, *args):
                pass

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self._httpd.timeout = 0.2
        self.address = "127.0.0.1:%d" % self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._serve, daemon=True)

    def _serve(self):
        while not self._stop.is_set() and time.monotonic() < self._deadline:
            if len(self.requests) >= self._max_requests:
                break
            self._httpd.handle_request()

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join(5)
        self._httpd.server_close()
        return False


def refused_address():
    """A loopback port that nothing listens on (bound, then closed)."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return "127.0.0.1:%d" % port
