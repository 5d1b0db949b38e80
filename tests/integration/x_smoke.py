#!/usr/bin/env python3
"""The browser as a person meets it, through the X server: keys typed with xdotool into
whatever window has the keyboard, windows found and stacked as the X server sees them.

1. A first start: the language chooser stays above the main window that the splash shows
   behind it, and keeps the keyboard; picking a language with the keyboard brings the
   first-start skin chooser, again on top and with the keyboard.
2. A normal start with the start page on 127.0.0.1: an address typed after Ctrl+L and Enter
   opens (its title reaches the caption); Down and Up in the address box step through the
   history without opening anything.
3. Pages kept: page 3 on a local address is back after the program is killed with SIGKILL
   and started again, and page 1's last address is in the address list; after a normal quit
   and start, page 3 starts empty.

usage: x_smoke.py ORVANA ORVANA_SETTINGS   (DISPLAY must name a running X server)
"""

import glob
import http.server
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

ORVANA, SETTINGS = sys.argv[1], sys.argv[2]
CAPTION = "< - - O r v a n a - - >"


class Pages(http.server.BaseHTTPRequestHandler):
    requests = []

    def do_GET(self):
        Pages.requests.append(self.path)
        name = self.path.strip("/").split("?")[0] or "index"
        body = f"<html><head><title>Page {name}</title></head><body><h1>{name}</h1></body></html>"
        data = body.encode()
        self.send_response(200 if name != "favicon.ico" else 404)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout.strip()


def stacking(pid_windows):
    """Names of the top-level windows with a name, topmost first."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                         text=True).stdout
    names = []
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "(.*)":', line)
        if m and int(m.group(1), 16) in pid_windows:
            names.append(m.group(2))
    return names


def windows_of(pid, visible=False):
    shown = ["--onlyvisible"] if visible else []
    out = xdotool("search", "--all", *shown, "--pid", str(pid), "--name", ".", check=False)
    return {int(w) for w in out.split()} if out else set()


def focused_name():
    return xdotool("getwindowfocus", "getwindowname", check=False)


def wait_for(what, test, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


class Browser:
    def __init__(self, home):
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config",
                        XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache",
                        QTWEBENGINE_DISABLE_SANDBOX="1", QT_QPA_PLATFORM="xcb")
        self.log = open(f"{home}/browser.log", "w")
        self.process = subprocess.Popen([ORVANA], env=self.env, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def window(self, prefix):
        def find():
            if self.process.poll() is not None:
                raise AssertionError(f"the browser ended with {self.process.returncode}")
            # Only a window on view: the main window exists, unmapped, while the splash
            # counts, and cannot take the keyboard then.
            for w in windows_of(self.process.pid, visible=True):
                if prefix in xdotool("getwindowname", str(w), check=False):
                    return w
            return None
        return wait_for(f"a window named {prefix!r} on view", find)

    def stack(self):
        return stacking(windows_of(self.process.pid))

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                raise AssertionError("the browser did not end on SIGTERM")
        self.log.close()


def settings(env, *args):
    return subprocess.run([SETTINGS, *args], env=env, check=True, capture_output=True,
                          text=True).stdout


def first_start(home):
    browser = Browser(home)
    try:
        browser.window("Chose Language")
        # The hidden splash shows the main window after about 1.5 s, behind the chooser.
        browser.window(CAPTION)
        time.sleep(1.0)
        stack = browser.stack()
        chooser = next(i for i, n in enumerate(stack) if n.startswith("Chose Language"))
        main = next(i for i, n in enumerate(stack) if CAPTION in n)
        assert chooser < main, f"the language chooser is under the main window: {stack}"
        wait_for("the chooser to have the keyboard",
                 lambda: focused_name().startswith("Chose Language"), 5)
        # Space picks the focused name (English), Enter continues.
        xdotool("key", "space")
        time.sleep(0.2)
        xdotool("key", "Return")
        browser.window("Select skin path")
        time.sleep(0.5)
        stack = browser.stack()
        skin = next(i for i, n in enumerate(stack) if n.startswith("Select skin path"))
        main = next(i for i, n in enumerate(stack) if CAPTION in n)
        assert skin < main, f"the skin chooser is under the main window: {stack}"
        wait_for("the skin chooser to have the keyboard",
                 lambda: focused_name().startswith("Select skin path"), 5)
    finally:
        browser.stop()
    print("first start: choosers above the main window, with the keyboard")


def normal_start(home, port):
    base = f"http://127.0.0.1:{port}"
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config")
    settings(env, "set", "Startup", "Startpage", f"{base}/one")
    browser = Browser(home)
    try:
        main = browser.window(CAPTION)
        wait_for("the start page", lambda: "Page one" in xdotool("getwindowname", str(main)))
        xdotool("windowfocus", "--sync", str(main))
        xdotool("key", "ctrl+l")
        xdotool("type", "--delay", "15", f"127.0.0.1:{port}/two")
        xdotool("key", "Return")
        wait_for("the typed page in the caption",
                 lambda: "Page two" in xdotool("getwindowname", str(main)))
        time.sleep(0.5)
        before = list(Pages.requests)
        xdotool("key", "Down")
        xdotool("key", "Down")
        xdotool("key", "Up")
        time.sleep(1.5)
        opened = [p for p in Pages.requests[len(before):] if p != "/favicon.ico"]
        assert not opened, f"stepping through the history opened {opened}"
        assert "Page two" in xdotool("getwindowname", str(main))
        # Without a GPU the pages are drawn in software, with no OpenGL done on the CPU.
        if not any(os.access(node, os.R_OK | os.W_OK) for node in glob.glob("/dev/dri/renderD*")):
            with open(f"/proc/{browser.process.pid}/maps") as maps:
                mapped = maps.read()
            loaded = [lib for lib in ("swrast_dri", "libLLVM") if lib in mapped]
            assert not loaded, f"OpenGL on the CPU was loaded: {loaded}"
    finally:
        browser.stop()
    print("normal start: Enter opens the typed address; Up and Down open nothing")


def open_in_active_page(main, address):
    xdotool("windowfocus", "--sync", str(main))
    xdotool("key", "ctrl+l")
    xdotool("type", "--delay", "15", address)
    xdotool("key", "Return")


def caption_has(main, text):
    return text in xdotool("getwindowname", str(main))


def pages_kept(home, port):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config")
    settings(env, "set", "Startup", "Startpage", f"http://127.0.0.1:{port}/one")
    settings(env, "set", "Startup", "AktivWeb", "1")

    # A run that ends with a kill: page 1 on /four, page 3 on /three.
    browser = Browser(home)
    try:
        main = browser.window(CAPTION)
        wait_for("the start page", lambda: caption_has(main, "Page one"))
        open_in_active_page(main, f"127.0.0.1:{port}/four")
        wait_for("page 1 on /four", lambda: caption_has(main, "Page four"))
        xdotool("windowfocus", "--sync", str(main))
        xdotool("key", "ctrl+3")
        open_in_active_page(main, f"127.0.0.1:{port}/three")
        wait_for("page 3 on /three", lambda: caption_has(main, "Page three"))
        browser.process.kill()
        browser.process.wait(20)
    finally:
        browser.stop()

    # The next start opens page 3 where it was, and page 1's last address is in the list.
    before = len(Pages.requests)
    browser = Browser(home)
    try:
        main = browser.window(CAPTION)
        wait_for("page 3 opened again", lambda: "/three" in Pages.requests[before:])
        xdotool("windowfocus", "--sync", str(main))
        xdotool("key", "ctrl+3")
        wait_for("page 3 on view", lambda: caption_has(main, "Page three"))
    finally:
        browser.stop()  # a normal quit: the list is written on the way out
    listed = settings(env, "list", "cboAddress")
    assert f"127.0.0.1:{port}/four" in listed, f"page 1's last address is not listed: {listed}"

    # After that normal quit, the next start leaves page 3 empty.
    before = len(Pages.requests)
    browser = Browser(home)
    try:
        main = browser.window(CAPTION)
        wait_for("the start page", lambda: caption_has(main, "Page one"))
        xdotool("windowfocus", "--sync", str(main))
        xdotool("key", "ctrl+3")
        time.sleep(1.5)
        opened = [p for p in Pages.requests[before:] if p not in ("/one", "/favicon.ico")]
        assert not opened, f"a normal start opened {opened}"
        assert not caption_has(main, "Page three")
    finally:
        browser.stop()
    print("pages kept: back after a kill, empty after a normal quit")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory() as home:
        first_start(home)
        normal_start(home, server.server_address[1])
        pages_kept(home, server.server_address[1])
    server.shutdown()


if __name__ == "__main__":
    main()
