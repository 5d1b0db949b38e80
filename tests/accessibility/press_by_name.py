#!/usr/bin/env python3
"""Drives the browser the way a screen reader does: finds controls on the accessibility
bus by role and name and presses them. Run inside dbus-run-session under an X server.

usage: press_by_name.py ORVANA ORVANA_SETTINGS
"""
import atexit
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import Atspi, Gio  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def accessibility_bus():
    """Starts the accessibility bus through the session bus and returns its address.

    It must be up before the browser starts. A Qt application that starts while the bus
    is still coming up can find its address on the X root window before the bus has its
    name on the session bus; it then connects without ever switching accessibility on
    and never appears. The same happens when AT_SPI_BUS_ADDRESS is set for it, so only
    this script reads the address from there."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, None, Gio.DBusCallFlags.NONE, 20000, None)
    return reply.unpack()[0]


class Browser:
    def __init__(self, command, env, log_path):
        self.log_path = log_path
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(command, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def fail(self, message):
        self.log.flush()
        with open(self.log_path, errors="replace") as log:
            tail = log.read()[-4000:]
        raise SystemExit(f"FAIL: {message}\n--- the browser's output ---\n{tail}")


def wait_for(browser, what, probe, seconds=45.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if browser.process.poll() is not None:
            browser.fail(f"the browser exited ({browser.process.returncode}) "
                         f"while waiting for {what}")
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    browser.fail(f"timed out waiting for {what}; applications on the bus: {apps_on_bus()}")


def apps_on_bus():
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    seen = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None:
            try:
                seen.append(f"{app.get_name()!r} pid {app.get_process_id()}")
            except Exception as error:  # noqa: BLE001 - only for the message
                seen.append(f"? ({error})")
    return ", ".join(seen) or "none"


def find_app(pid):
    desktop = Atspi.get_desktop(0)
    # Without a main loop libatspi never hears that an application arrived, so its cached
    # list of applications goes stale; read it afresh on every look.
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, role, name, depth=0, accept=None):
    """The first control below @node with @role and @name that @accept (when given) takes."""
    if node is None or depth > 40:
        return None
    try:
        if (node.get_role_name() == role and node.get_name() == name
                and (accept is None or accept(node))):
            return node
        for i in range(node.get_child_count()):
            hit = find(node.get_child_at_index(i), role, name, depth + 1, accept)
            if hit:
                return hit
    except Exception:  # a node that vanished while we looked
        return None
    return None


def press(node):
    for i in range(node.get_n_actions()):
        if node.get_action_name(i).lower() == "press":
            node.do_action(i)
            return
    raise SystemExit(f"FAIL: {node.get_name()} has no press action")


def main():
    orvana, settings = sys.argv[1], sys.argv[2]
    home = tempfile.mkdtemp(prefix="orvana-a11y-")
    atexit.register(shutil.rmtree, home, True)
    address = accessibility_bus()
    env = dict(os.environ,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb",
               GSETTINGS_BACKEND="memory",
               QTWEBENGINE_DISABLE_SANDBOX="1")
    env.pop("AT_SPI_BUS_ADDRESS", None)

    os.environ["AT_SPI_BUS_ADDRESS"] = address  # this script only, before its first look

    def store(*args):
        return subprocess.run([settings, *args], env=env, check=False,
                              capture_output=True, text=True)

    store("set", "Forsta Starten", "Startad", "Ja")
    store("set", "Language", "Page", "Page")
    store("set", "Startup", "Startpage", "")
    browser = Browser([orvana], env, os.path.join(home, "browser.log"))
    app = browser.process
    try:
        tree = wait_for(browser, "the browser on the accessibility bus",
                        lambda: find_app(app.pid))
        def page3():
            tree.clear_cache()  # the main window comes after the splash: look afresh
            return find(tree, "push button", "Page 3") or find(tree, "button", "Page 3")

        tab = wait_for(browser, "the button 'Page 3'", page3)
        back = find(tree, "push button", "Back") or find(tree, "button", "Back")
        if back is None:
            raise SystemExit("FAIL: the picture button 'Back' is not a named button")
        press(tab)
        time.sleep(0.5)
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            app.kill()
            raise SystemExit("FAIL: the browser did not quit on SIGTERM")
    active = store("get", "Startup", "AktivWeb").stdout.strip()
    if active != "3":
        raise SystemExit(f"FAIL: pressing 'Page 3' left the active page at {active!r}")
    print("PASS: pressed 'Page 3' by name; 'Back' is a named button; quit saved page 3")


if __name__ == "__main__":
    main()
