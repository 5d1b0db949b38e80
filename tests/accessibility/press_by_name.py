#!/usr/bin/env python3
"""Drives the browser the way a screen reader does: finds controls on the accessibility
bus by role and name and presses them. Run inside dbus-run-session under an X server.

usage: press_by_name.py ORVANA ORVANA_SETTINGS
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def wait_for(what, probe, seconds=30.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit(f"FAIL: timed out waiting for {what}")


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


def find(node, role, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.get_role_name() == role and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            hit = find(node.get_child_at_index(i), role, name, depth + 1)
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
    env = dict(os.environ,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb",
               GSETTINGS_BACKEND="memory",
               QTWEBENGINE_DISABLE_SANDBOX="1")

    def store(*args):
        return subprocess.run([settings, *args], env=env, check=False,
                              capture_output=True, text=True)

    store("set", "Forsta Starten", "Startad", "Ja")
    store("set", "Language", "Page", "Page")
    store("set", "Startup", "Startpage", "")
    app = subprocess.Popen([orvana], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        tree = wait_for("the browser on the accessibility bus", lambda: find_app(app.pid))
        def page3():
            tree.clear_cache()  # the main window comes after the splash: look afresh
            return find(tree, "push button", "Page 3") or find(tree, "button", "Page 3")

        tab = wait_for("the button 'Page 3'", page3)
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
