"""The real clock with its stage display on, for the browser and API tests: started in a working
directory of its own with a [WEB] section on a free port, worked by `tavendry --send`."""

import json
import os
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class StageClock:
    def __init__(self, tavendry, web_settings, xclose=None):
        self.tavendry = tavendry
        self.xclose = xclose  # when given, the clock is ended by closing its main window
        self.work = tempfile.mkdtemp(prefix="stage-")
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        lines = ["[WEB]", f"Port={self.port}"] + [f"{k}={v}" for k, v in web_settings.items()]
        with open(os.path.join(self.work, "Fennimark.ini"), "w") as ini:
            ini.write("\n".join(lines) + "\n")
        self.process = None

    def start(self, ready="web"):
        """Starts the clock and waits until its stage display answers (ready="web"), or only its
        `--send` (ready="send": a display that answers nobody here)."""
        self.log = open(os.path.join(self.work, "clock.log"), "ab")
        self.process = subprocess.Popen([self.tavendry], cwd=self.work, stderr=self.log)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                if ready == "web":
                    urllib.request.urlopen(self.base + "/api/status", timeout=2).read()
                else:
                    self.send("status")
                return self
            except (OSError, urllib.error.URLError, AssertionError):
                time.sleep(0.1)
        raise AssertionError("the clock never answered:\n" + self.stderr())

    def stop(self):
        """Ends the clock as a person would (its main window closed) where xclose is given, else by
        SIGTERM; a sanitizer's report on its standard error fails the test."""
        if self.process and self.process.poll() is None:
            if self.xclose:
                subprocess.run([self.xclose, "Tavendry"], check=True, timeout=20)
                code = self.process.wait(timeout=20)
                assert code == 0, f"the clock ended with {code}:\n{self.stderr()}"
            else:
                self.process.terminate()
                self.process.wait(timeout=20)
        self.process = None
        report = [word for word in ("AddressSanitizer", "LeakSanitizer", "runtime error") if word in self.stderr()]
        assert not report, "sanitizer report:\n" + self.stderr()

    def stderr(self):
        with open(os.path.join(self.work, "clock.log"), "rb") as log:
            return log.read().decode(errors="replace")

    def send(self, *words):
        done = subprocess.run([self.tavendry, "--send", *words], cwd=self.work, capture_output=True,
                              text=True, timeout=20)
        assert done.returncode == 0, f"--send {' '.join(words)}: {done.stderr}"
        return done.stdout

    def status_lines(self):
        return dict(line.split("=", 1) for line in self.send("status").splitlines() if "=" in line)

    def get(self, path, headers=None):
        request = urllib.request.Request(self.base + path, headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, dict(answer.headers), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, dict(error.headers), error.read()

    def post(self, path, body, headers=None):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, headers=headers or {}, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as error:
            text = error.read()
            return error.code, json.loads(text) if text else None

    def status(self):
        code, _, body = self.get("/api/status")
        assert code == 200, code
        return json.loads(body)
