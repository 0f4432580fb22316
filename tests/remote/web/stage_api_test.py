"""The stage display's HTTP API against the real program: the status with the keys and JSON types of
`--send status`; unknown paths; commands without a token set (403), without or with a wrong token (401),
with it (run, refused, malformed); an oversize request; a foreign WebSocket origin; the allow-list; and
under load - 200 idle connections, 20 live pages and a request trickled in byte by byte - the clock ticks
on, other clients are answered and every live page hears the next change.

usage: stage_api_test.py TAVENDRY XCLOSE   (on an X server: the clock needs one)"""

import base64
import json
import os
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stage_clock import StageClock  # noqa: E402

TOKEN = "api-test-token-7f3a"


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def connect(clock):
    return socket.create_connection(("127.0.0.1", clock.port), timeout=10)


def read_answer(sock):
    """The whole answer until the server closes, or the head and body of one response."""
    data = b""
    while True:
        try:
            chunk = sock.recv(65536)
        except (ConnectionResetError, socket.timeout):
            break
        if not chunk:
            break
        data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        if _ and b"content-length:" in head.lower():
            length = int(head.lower().split(b"content-length:")[1].split(b"\r\n")[0])
            if len(body) >= length:
                break
    return data


def status_code(answer):
    return int(answer.split(b" ", 2)[1]) if answer.startswith(b"HTTP/1.1 ") else 0


class LivePage:
    """A WebSocket client of /api/live, by hand: handshake, then unmasked frames from the server."""

    def __init__(self, clock, origin=None):
        self.sock = connect(clock)
        key = base64.b64encode(os.urandom(16)).decode()
        lines = ["GET /api/live HTTP/1.1", f"Host: 127.0.0.1:{clock.port}", "Upgrade: websocket",
                 "Connection: Upgrade", f"Sec-WebSocket-Key: {key}", "Sec-WebSocket-Version: 13"]
        if origin:
            lines.append(f"Origin: {origin}")
        self.sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            chunk = self.sock.recv(4096)
            if not chunk:
                break
            self.buffer += chunk
        head, _, self.buffer = self.buffer.partition(b"\r\n\r\n")
        self.status = status_code(head + b" ")

    def message(self, timeout=10):
        """The next text message's JSON, skipping pings; None when the connection ends."""
        self.sock.settimeout(timeout)
        while True:
            while len(self.buffer) < 2 or len(self.buffer) < self._frame_length():
                chunk = self.sock.recv(65536)
                if not chunk:
                    return None
                self.buffer += chunk
            opcode, payload = self._take_frame()
            if opcode == 1:
                return json.loads(payload)
            if opcode == 8:
                return None

    def _frame_length(self):
        length = self.buffer[1] & 0x7F
        if length == 126:
            return 4 + struct.unpack(">H", self.buffer[2:4])[0] if len(self.buffer) >= 4 else 1 << 30
        if length == 127:
            return 10 + struct.unpack(">Q", self.buffer[2:10])[0] if len(self.buffer) >= 10 else 1 << 30
        return 2 + length

    def _take_frame(self):
        opcode, length, start = self.buffer[0] & 0x0F, self.buffer[1] & 0x7F, 2
        if length == 126:
            length, start = struct.unpack(">H", self.buffer[2:4])[0], 4
        elif length == 127:
            length, start = struct.unpack(">Q", self.buffer[2:10])[0], 10
        payload = self.buffer[start:start + length]
        self.buffer = self.buffer[start + length:]
        return opcode, payload


def check_status_and_paths(clock):
    status = clock.status()
    sent = clock.status_lines()
    check(sorted(status) == sorted(sent), f"/api/status keys {sorted(status)} != --send status {sorted(sent)}")
    check(isinstance(status["running"], bool) and isinstance(status["timer_ms"], int)
          and isinstance(status["target_ms"], int) and isinstance(status["mode"], str), f"types: {status}")
    for path, code in [("/", 200), ("/stage.js", 200), ("/no/such/page", 404), ("/api/statuss", 404)]:
        check(clock.get(path)[0] == code, f"GET {path}")


def check_read_only(clock):
    code, answer = clock.post("/api/command", {"command": "timer"}, {"Authorization": "Bearer " + TOKEN})
    check(code == 403 and answer["ok"] is False, f"no token set: {code} {answer}")
    check(clock.status()["mode"] == "clock", "a command ran without a token set")


def check_commands(clock):
    bearer = {"Authorization": "Bearer " + TOKEN}
    for headers in [{}, {"Authorization": "Bearer wrong"}, {"Authorization": TOKEN},
                    {"Authorization": "Bearer " + TOKEN[:-1]}]:
        code, answer = clock.post("/api/command", {"command": "timer"}, headers)
        check(code == 401 and answer["ok"] is False, f"{headers}: {code} {answer}")
    check(clock.status()["mode"] == "clock", "a command ran without the token")

    for command, argument in [("timer", None), ("timer-set", "00:05:00"), ("down", None)]:
        body = {"command": command} if argument is None else {"command": command, "argument": argument}
        code, answer = clock.post("/api/command", body, bearer)
        check(code == 200 and answer == {"ok": True}, f"{body}: {code} {answer}")
    status = clock.status()
    check((status["mode"], status["timer_ms"], status["direction"]) == ("timer", 300000, "down"), status)

    for body in [{"command": "timer-set", "argument": "00:01:00\nstart"}, {"command": "start stop"},
                 {"command": "no-such-command"}, {"command": "timer-set", "argument": "99:99"}]:
        code, answer = clock.post("/api/command", body, bearer)
        check(code == 400 and answer["ok"] is False and answer["error"], f"{body}: {code} {answer}")
    code, answer = clock.post("/api/command", b"{not json", bearer)
    check(code == 400, f"not JSON: {code}")
    check(not clock.status()["running"] and clock.status()["timer_ms"] == 300000, "a refused body did something")

    # The time editor open: the panel's commands are refused with the reason; its OK key closes it.
    code, answer = clock.post("/api/command", {"command": "key", "argument": "ctrl+kp5"}, bearer)
    check(code == 200 and answer["ok"], f"ctrl+kp5: {code} {answer}")
    code, answer = clock.post("/api/command", {"command": "start"}, bearer)
    check(code == 409 and "editor" in answer["error"], f"start while the editor is open: {code} {answer}")
    code, answer = clock.post("/api/command", {"command": "key", "argument": "F6"}, bearer)
    check(code == 200, f"F6: {code} {answer}")
    check(clock.status()["tool"] == "none", "the editor stayed open")
    check(TOKEN not in clock.stderr(), "the token reached standard error")


def check_bad_requests(clock):
    sock = connect(clock)
    body = b"x" * 100000
    try:
        sock.sendall(b"POST /api/command HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + TOKEN.encode() +
                     b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    except (BrokenPipeError, ConnectionResetError):
        pass  # closed while still sending: the answer came first
    check(status_code(read_answer(sock)) == 413, "an oversize request")
    check(LivePage(clock, origin="http://evil.example").status == 403, "a live page from another origin")
    check(LivePage(clock, origin=f"http://127.0.0.1:{clock.port}").status == 101, "a live page from the clock")
    # Bytes that are no HTTP: the connection ends, at the latest when a request's time is up.
    garbage = connect(clock)
    garbage.settimeout(15)
    garbage.sendall(b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not http at all\r\n\r\n")
    started = time.monotonic()
    read_answer(garbage)
    check(time.monotonic() - started < 14, "a connection that brought no HTTP stayed open")
    check("qt.httpserver" not in clock.stderr(), "hostile requests reach the clock's standard error")


def resident_kib(clock):
    with open(f"/proc/{clock.process.pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def check_load(clock):
    """200 idle connections, 20 live pages and a trickled request, with the stopwatch running."""
    clock.send("timer")
    clock.send("up")
    clock.send("start")
    rss_before = resident_kib(clock)
    idle = [connect(clock) for _ in range(200)]
    pages = [LivePage(clock, origin=f"http://127.0.0.1:{clock.port}") for _ in range(20)]
    check(all(page.status == 101 for page in pages), "a live page was refused under load")
    for page in pages:
        check(page.message()["status"]["running"] is True, "the first message of a page")
    trickle = connect(clock)
    trickle.setblocking(False)
    request = b"GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 200
    started = time.monotonic()
    first_ms = clock.status()["timer_ms"]
    trickle_closed_after = None
    slowest = 0.0
    sent = 0
    while time.monotonic() - started < 15:
        if trickle_closed_after is None:
            try:
                if sent < len(request):
                    trickle.send(request[sent:sent + 1])
                    sent += 1
                if trickle.recv(4096) == b"":
                    trickle_closed_after = time.monotonic() - started
            except BlockingIOError:
                pass
            except (ConnectionResetError, BrokenPipeError):
                trickle_closed_after = time.monotonic() - started
        asked = time.monotonic()
        clock.status()
        slowest = max(slowest, time.monotonic() - asked)
        time.sleep(0.5)
    elapsed_ms = (time.monotonic() - started) * 1000
    grown = clock.status()["timer_ms"] - first_ms
    print(f"load: slowest /api/status {slowest * 1000:.0f} ms; the timer grew {grown} ms in {elapsed_ms:.0f} ms;"
          f" the trickled request closed after {trickle_closed_after} s; resident memory {rss_before} KiB before,"
          f" {resident_kib(clock)} KiB under load")
    check(grown >= 0.9 * elapsed_ms - 500, f"the timer grew {grown} ms in {elapsed_ms:.0f} ms: the clock stalled")
    check(trickle_closed_after is not None, "a trickled request was kept for 15 s")
    clock.send("stop")
    for page in pages:
        message = page.message()
        while message is not None and message["status"]["running"]:  # a correction sent before the stop
            message = page.message()
        check(message is not None and message["status"]["running"] is False, "a page missed the stop")
    for sock in idle:
        sock.close()


def check_allow_list(tavendry, xclose):
    clock = StageClock(tavendry, {"Allow": "10.9.9.9"}, xclose).start(ready="send")
    try:
        sock = connect(clock)
        sock.sendall(b"GET /api/status HTTP/1.1\r\nHost: x\r\n\r\n")
        check(read_answer(sock) == b"", "a connection from outside the allow-list was answered")
    finally:
        clock.stop()


def main():
    tavendry, xclose = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    read_only = StageClock(tavendry, {}, xclose).start()
    try:
        check_status_and_paths(read_only)
        check_read_only(read_only)
    finally:
        read_only.stop()
    clock = StageClock(tavendry, {"Token": TOKEN}, xclose).start()
    try:
        check_commands(clock)
        check_bad_requests(clock)
        check_load(clock)
    except BaseException:
        print("clock's standard error:\n" + clock.stderr(), file=sys.stderr)
        raise
    finally:
        clock.stop()
    check_allow_list(tavendry, xclose)
    print("stage API: all checks passed")


if __name__ == "__main__":
    main()
