#!/usr/bin/env python3
"""Uses the CD player the way a person does: the real browser under an X server, the
pointer moved and clicked with xdotool on the controls that the accessibility bus places on
the screen, and the display read back from there.

Another copy of the browser is already playing the same disc image: the player must open
the shared device and play as well. Before a disc is set, opening the player on a machine
without a drive must bring one message and leave the browser running. Run inside
dbus-run-session; the pointer needs a screen to itself, so the script starts its own Xvfb.

usage: cdplayer_by_pointer.py ORVANA ORVANA_SETTINGS ORVANA_CDIMAGE
"""
import atexit
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                "accessibility"))
import press_by_name as bus  # noqa: E402
from gi.repository import Atspi  # noqa: E402


def private_display():
    """Starts an Xvfb on a display number it picks itself; returns the display name. Other
    tests' windows on a shared screen would catch the clicks."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)

    def stop():
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
    atexit.register(stop)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                raise SystemExit("FAIL: Xvfb did not start")
            number += byte
    return ":" + number.decode().strip()


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def enabled(node):
    return node.get_state_set().contains(Atspi.StateType.ENABLED)


def find_showing(node, role, name):
    """Like press_by_name.find, but only among controls on the screen: a closed window and
    a menu not open stay in the tree."""
    return bus.find(node, role, name, accept=showing)


def text_of(node):
    return Atspi.Text.get_text(node, 0, -1)


def click(node, double=False):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    args = ["xdotool", "mousemove", str(x), str(y), "click"]
    if double:
        args += ["--repeat", "2", "--delay", "80"]
    subprocess.run(args + ["1"], check=True)


class Copy:
    """One running browser and the way to its controls."""

    def __init__(self, label, command, env, home):
        self.label = label
        self.browser = bus.Browser(command, env, os.path.join(home, f"{label}.log"))
        self.tree = bus.wait_for(self.browser, f"{label} on the accessibility bus",
                                 lambda: bus.find_app(self.browser.process.pid))

    def look(self, what, role, name, within=None, seconds=30.0):
        def probe():
            root = within() if within else self.tree
            if root is None:
                return None
            self.tree.clear_cache()
            return find_showing(root, role, name)
        return bus.wait_for(self.browser, f"{what} in {self.label}", probe, seconds)

    def main_window(self):
        return self.look("the main window", "menu bar", "")

    def control(self, name, role="push button"):
        return self.look(f"'{name}'", role, name, within=self.player_root)

    def player_root(self):
        """The player's window: a top-level window named "CD Player" on the screen."""
        self.tree.clear_cache()
        for i in range(self.tree.get_child_count()):
            window = self.tree.get_child_at_index(i)
            try:
                if window is not None and window.get_name() == "CD Player" and showing(window):
                    return window
            except Exception:  # a window that closed while we looked
                continue
        return None

    def display(self):
        return self.control("Track and time", role="text")

    def open_player_from_menu(self):
        self.main_window()
        click(self.look("the menu 'Accessories'", "menu item", "Accessories"))
        click(self.look("the menu item 'CD-Player'", "menu item", "CD-Player"))

    def wait_display(self, what, accept, seconds=20.0):
        display = self.display()
        seen = []

        def probe():
            text = text_of(display)
            if not seen or seen[-1] != text:
                seen.append(text)
            return accept(text)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.browser.process.poll() is not None:
                self.browser.fail(f"{self.label} exited while waiting for {what}")
            if probe():
                return text_of(display)
            time.sleep(0.1)
        self.browser.fail(f"{self.label}: the display never showed {what}; it showed {seen}")

    def press(self, name, then, accept, seconds=20.0):
        click(self.control(name))
        return self.wait_display(then, accept, seconds)

    def stop(self):
        process = self.browser.process
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                self.browser.fail(f"{self.label} did not quit on SIGTERM")


def shows(expected):
    return lambda text: text == expected


def matches(pattern):
    return lambda text: re.fullmatch(pattern, text) is not None


def main():
    orvana, settings, cdimage = sys.argv[1:4]
    home = tempfile.mkdtemp(prefix="orvana-cd-")
    atexit.register(shutil.rmtree, home, True)
    os.environ["DISPLAY"] = private_display()
    address = bus.accessibility_bus()
    env = dict(os.environ,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb",
               GSETTINGS_BACKEND="memory",
               QTWEBENGINE_DISABLE_SANDBOX="1")
    env.pop("AT_SPI_BUS_ADDRESS", None)
    os.environ["AT_SPI_BUS_ADDRESS"] = address

    def store(*args):
        subprocess.run([settings, *args], env=env, check=True, capture_output=True)

    disc = os.path.join(home, "disc.cue")
    subprocess.run([cdimage, disc, "20", "8", "6"], check=True)
    store("set", "Forsta Starten", "Startad", "Ja")
    store("set", "Startup", "Startpage", "")

    copies = []
    try:
        # The other copy: its player opened on the disc and playing.
        store("set", "CdPlayer", "Device", disc)
        other = Copy("the other copy", [orvana], env, home)
        copies.append(other)
        other.open_player_from_menu()
        other.wait_display("the disc taken up", shows("[01] 00:00"))
        other.press("Play", "the other copy playing", matches(r"\[01\] 00:0[1-9]"))

        # This copy, first with no disc set: on this machine that means the default drive.
        drives = glob.glob("/dev/sr*") + glob.glob("/dev/cdrom*")
        if drives:
            store("set", "CdPlayer", "Device", os.path.join(home, "gone.cue"))
            message = "The disc image file cannot be found."
        else:
            store("set", "CdPlayer", "Device", "")
            message = "There is no CD drive on this computer."
        this = Copy("this copy", [orvana], env, home)
        copies.append(this)
        this.open_player_from_menu()
        alert = this.look("the message", "alert", "Orvana")
        this.look(f"the text '{message}'", "label", message, within=lambda: alert)
        click(this.look("its OK button", "push button", "OK", within=lambda: alert))
        this.browser.process.poll()
        time.sleep(1.0)  # a second message or a closing browser would show by now
        this.tree.clear_cache()
        if find_showing(this.tree, "alert", "Orvana"):
            this.browser.fail("a second message came")
        if this.player_root() is not None:
            this.browser.fail("the player stayed open without a device")
        this.main_window()  # the browser runs on

        # Now with the disc the other copy plays.
        store("set", "CdPlayer", "Device", disc)
        this.open_player_from_menu()
        this.wait_display("the disc taken up", shows("[01] 00:00"))
        for name in ("Previous track", "Rewind", "Play", "Fast forward", "Next track", "Pause",
                     "Stop", "Eject", "Close door"):
            if not enabled(this.control(name)):
                this.browser.fail(f"'{name}' is not enabled on a disc")
        this.press("Play", "play", matches(r"\[01\] 00:0[1-9]"))
        this.press("Next track", "the next track playing", matches(r"\[02\] 00:0[1-9]"))
        this.press("Pause", "the pause", matches(r"\[02\] 00:0[1-9]"))
        this.press("Previous track", "the start of track 2", shows("[02] 00:00"))
        this.press("Previous track", "track 1", shows("[01] 00:00"))
        this.press("Previous track", "the last track", shows("[03] 00:00"))
        this.press("Next track", "the first track again", shows("[01] 00:00"))
        this.press("Fast forward", "five seconds on", shows("[01] 00:05"))
        this.press("Rewind", "back at the start", shows("[01] 00:00"))
        this.press("Rewind", "the start, quietly", shows("[01] 00:00"))

        # The step, asked for by a double click on the display.
        click(this.display(), double=True)
        dialog = this.look("the step prompt", "dialog", "Fast Forward Speed")
        this.look("its question", "label", "Enter the new speed in seconds",
                  within=lambda: dialog)
        subprocess.run(["xdotool", "key", "ctrl+a", "type", "12"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        this.press("Fast forward", "twelve seconds on", shows("[01] 00:12"))
        this.press("Play", "play from there", matches(r"\[01\] 00:1[3-9]"))
        this.press("Stop", "the start of the track", shows("[01] 00:00"))

        this.press("Eject", "no disc", shows(""))
        for name in ("Play", "Next track", "Eject"):
            if enabled(this.control(name)):
                this.browser.fail(f"'{name}' is enabled with the door open")
        if not enabled(this.control("Close door")):
            this.browser.fail("'Close door' is not enabled with the door open")
        this.press("Close door", "the disc back", shows("[01] 00:00"))

        this.tree.clear_cache()
        if find_showing(this.tree, "alert", "Orvana"):
            this.browser.fail("a message came up on the way")
        # The other copy played on all along.
        played = text_of(other.display())
        if played == "[01] 00:00" or other.browser.process.poll() is not None:
            other.browser.fail(f"the other copy stopped playing; its display shows {played!r}")
    finally:
        for copy in reversed(copies):
            copy.stop()
    print("PASS: no drive gave one message and the browser ran on; with another copy playing "
          "the same disc, every button did its part under the pointer")


if __name__ == "__main__":
    main()
