#!/usr/bin/env python3
"""A new user's way through the settings, with the real browser on a private X server
started at 1600 x 1200: keys typed with xdotool into whatever window has the keyboard, and
pointer clicks on controls found by name on the accessibility bus, which also reads what
the windows show.

1. A first start (English, then the skin chooser's OK).
2. The Settings button: a start page on 127.0.0.1, the mail identity, the animation speed,
   Enter. The re-created main window opens that start page.
3. The File menu's Settings: the dialog as it was left; Deutsch, Enter. The re-created
   main window speaks German.
4. The Settings button again: "800 * 600" and "1280 * 1024" switch the screen (seen by
   xdpyinfo, another client); "1152 * 864", which the monitor does not offer, is refused in
   a message and changes nothing. The dialog stays on the screen and keeps the keyboard.
5. Reset Settings: through the language chooser (Svenska) and the skin chooser back to a
   reset main window.

Between 1 and 2, the user's own data: a quick link edited in the link editor is there after
the browser is quit and started again, and a bookmark added in the bookmark panel is still
there after the settings dialog of step 2 and opens with Browse.

usage: settings_x.py ORVANA ORVANA_SETTINGS OFFER_MODES    (inside dbus-run-session)
"""

import ctypes
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

ORVANA, SETTINGS, OFFER_MODES = sys.argv[1:4]
CAPTION = "< - - O r v a n a - - >"
DIALOG = "Settings, Brivani"


class Pages(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        name = self.path.strip("/") or "index"
        data = f"<html><head><title>Page {name}</title></head><body>{name}</body></html>".encode()
        self.send_response(200 if name != "favicon.ico" else 404)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=30.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if browser and browser.poll() is not None:
            raise Failure(f"the browser ended ({browser.returncode}) while waiting for {what}")
        found = probe()
        if found:
            return found
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


def run(*args, check=True):
    result = subprocess.run(list(args), capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)}: {result.stderr.strip()}")
    return result.stdout.strip()


def xdotool(*args):
    return run("xdotool", *args)


def key(*keys):
    xdotool("key", "--clearmodifiers", *keys)


def type_text(text):
    xdotool("type", "--delay", "20", text)


def focused_name():
    return run("xdotool", "getwindowfocus", "getwindowname", check=False)


def has_keyboard(prefix):
    return wait_for(f"{prefix!r} to have the keyboard", lambda: focused_name().startswith(prefix))


def screen_size():
    m = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", run("xdpyinfo"))
    return (int(m.group(1)), int(m.group(2)))


def store(*args):
    return run(SETTINGS, *args, check=False)


# The accessibility bus ------------------------------------------------------------------------

def start_accessibility(display):
    """The accessibility bus of this session, started for the private X server (so that its
    launcher marks that server's root window, not the display the test was started on)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "UpdateActivationEnvironment",
                      GLib.Variant("(a{ss})", ({"DISPLAY": display},)), None,
                      Gio.DBusCallFlags.NONE, 20000, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, None, Gio.DBusCallFlags.NONE, 20000, None)
    os.environ["AT_SPI_BUS_ADDRESS"] = reply.unpack()[0]


def the_app():
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == browser.pid:
            return app
    return None


def showing(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.SHOWING)
    except GLib.Error:
        return False


def find(roles, name, node=None, depth=0):
    """The first control on view with one of @roles (any role for None) and the accessible
    name @name."""
    if node is None:
        node = the_app()
        if node is None:
            return None
        node.clear_cache()
    if depth > 40:
        return None
    try:
        if ((roles is None or node.get_role_name() in roles) and node.get_name() == name
                and showing(node)):
            return node
        if depth > 0 and not showing(node):
            return None
        for i in range(node.get_child_count()):
            hit = find(roles, name, node.get_child_at_index(i), depth + 1)
            if hit:
                return hit
    except GLib.Error:  # a control that went while we looked
        return None
    return None


BUTTON = ("push button", "button")


def control(roles, name):
    kind = roles[0] if roles else "control"
    return wait_for(f"a {kind} named {name!r}", lambda: find(roles, name))


def click(node):
    """A real pointer click in the middle of the control."""
    box = node.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
            "click", "1")


def text_of(node):
    return node.get_text(0, -1)


# The steps -----------------------------------------------------------------------------------

def first_start():
    has_keyboard("Chose Language")
    key("space")
    key("Return")
    has_keyboard("Select skin path")
    click(control(BUTTON, "OK"))
    control(BUTTON, "Settings")
    print("first start: English, standard skin")


def settings_by_button(base):
    click(control(BUTTON, "Settings"))
    has_keyboard(DIALOG)
    # The start page box has the keyboard; Tab passes the language group to the mail boxes.
    key("ctrl+a")
    type_text(f"{base}/home")
    key("Tab", "Tab")
    key("ctrl+a")
    type_text("127.0.0.1")
    key("Tab")
    type_text("anna@example.org")
    key("Tab")
    type_text("Anna")
    slider = control(("slider",), "Animation Speed (lower is faster):")
    click(slider)
    key("End")
    key("Return")  # on the slider: the dialog's OK
    try:
        main = wait_for("the main window with the new start page",
                        lambda: main_window_titled("Page home"))
    except Failure as failure:
        raise Failure(f"{failure}; stored: {store('get', 'Startup', 'Startpage')!r}, "
                      f"{store('get', 'Postrel', 'Server')!r}, {store('get', 'Settings', 'Speed')!r}")
    checks = {("Startup", "Startpage"): f"{base}/home", ("Postrel", "Server"): "127.0.0.1",
              ("Postrel", "Email"): "anna@example.org", ("Postrel", "Name"): "Anna",
              ("Settings", "Speed"): "200"}
    for (section, name), value in checks.items():
        got = store("get", section, name)
        if got != value:
            raise Failure(f"{section}/{name} is {got!r}, not {value!r}")
    print("Settings button: start page, mail identity and speed written; the new main "
          "window opens the start page")
    return main


def start_browser():
    global browser
    browser = subprocess.Popen([ORVANA], env=browser_env, stdout=browser_log,
                               stderr=subprocess.STDOUT, preexec_fn=end_with_this_process)
    wait_for("the browser on the accessibility bus", the_app)


def quick_link_over_a_restart(base):
    click(control(BUTTON, "Add link"))
    has_keyboard("New link")
    click(control(BUTTON, "1"))
    click(control(("text", "entry"), "Button text:"))
    key("ctrl+a")
    type_text("Local")
    click(control(("text", "entry"), "Link Address:"))
    key("ctrl+a")
    type_text(f"{base}/local")
    click(control(BUTTON, "Fortsätt"))
    control(BUTTON, "Local")
    # Quit through the menu, as a user does, and start again.
    click(control(("menu item", "menu"), "File"))
    click(control(("menu item",), "Quit"))
    browser.wait(30)
    start_browser()
    click(control(BUTTON, "Local"))
    wait_for("the quick link's page", lambda: main_window_titled("Page local"))
    print("quick link: edited in the link editor, kept over a restart, opens its page")


def add_bookmark(base):
    click(control(BUTTON, "Bookmarks"))
    click(control(("text", "entry"), "Bookmark name:"))
    type_text("Marked")
    click(control(("text", "entry"), "Address:"))
    type_text(f"{base}/marked")
    click(control(BUTTON, "Add bookmark"))
    control(None, "Marked")
    print("bookmark: added to the first list")


def bookmark_still_there():
    click(control(BUTTON, "Bookmarks"))
    click(control(None, "Marked"))
    click(control(BUTTON, "Browse"))
    wait_for("the bookmark's page", lambda: main_window_titled("Page marked"))
    print("bookmark: still there after the settings dialog; Browse opens it")


def main_window_titled(text):
    out = run("xdotool", "search", "--all", "--pid", str(browser.pid), "--name", CAPTION,
              check=False)
    for w in out.split():
        if text in run("xdotool", "getwindowname", w, check=False):
            return w
    return None


def settings_by_menu(base):
    click(control(("menu item", "menu"), "File"))
    click(control(("menu item",), "Settings"))
    has_keyboard(DIALOG)
    start = control(("text", "entry"), "Start page:")
    if text_of(start) != f"{base}/home":
        raise Failure(f"the menu did not bring the dialog back as it was: {text_of(start)!r}")
    click(control(("radio button",), "Deutsch"))
    key("Return")
    control(BUTTON, "Einstellungen")
    if store("get", "Language", "Language") != "Deutsch":
        raise Failure("Deutsch was not written")
    if store("get", "Startup", "Startpage") != "orvana://start/":
        raise Failure("the reset did not put the start page back")
    print("File menu: the dialog as it was left; Deutsch resets, the main window speaks German")


def resolutions():
    click(control(BUTTON, "Einstellungen"))
    has_keyboard(DIALOG)
    combo = control(("combo box",), "640 * 480")

    def apply(text):
        click(combo)
        key("ctrl+a")
        type_text(text)
        # The box's name on the accessibility bus is its text.
        wait_for(f"{text!r} in the box", lambda: combo.get_name() == text)
        click(control(BUTTON, "Ok"))

    # Where the smaller screen will not reach.
    dialog = xdotool("search", "--name", f"^{re.escape(DIALOG)}$").split()[0]
    xdotool("windowmove", "--sync", dialog, "1000", "700")
    wait_for("the dialog's controls at its new place",
             lambda: combo.get_extents(Atspi.CoordType.SCREEN).x >= 1000)
    apply("800 * 600")
    wait_for("800 x 600", lambda: screen_size() == (800, 600))

    # Brought onto the screen, and still with the keyboard and the pointer.
    def on_screen():
        geometry = dict(line.split("=") for line in
                        xdotool("getwindowgeometry", "--shell", dialog).splitlines())
        return (int(geometry["X"]) >= 0 and int(geometry["Y"]) >= 0
                and int(geometry["X"]) + int(geometry["WIDTH"]) <= 800
                and int(geometry["Y"]) + int(geometry["HEIGHT"]) <= 600)
    wait_for("the dialog on the 800 x 600 screen", on_screen, 10)
    has_keyboard(DIALOG)
    combo = control(("combo box",), "800 * 600")
    apply("1280 * 1024")
    wait_for("1280 x 1024", lambda: screen_size() == (1280, 1024))

    combo = control(("combo box",), "1280 * 1024")
    apply("1152 * 864")
    message = control(("label",), "This display cannot switch to 1152 × 864.")
    has_keyboard("Screen settings")
    key("Return")
    wait_for("the message to go", lambda: find(("label",), message.get_name()) is None)
    if screen_size() != (1280, 1024):
        raise Failure(f"a refused size changed the screen to {screen_size()}")
    key("Escape")
    control(BUTTON, "Einstellungen")
    print("resolutions: 800 x 600 and 1280 x 1024 switch the screen; 1152 x 864 is refused "
          "in a message")


def reset_settings():
    click(control(BUTTON, "Einstellungen"))
    has_keyboard(DIALOG)
    click(control(BUTTON, "Reset Orvana Settings"))
    has_keyboard("Chose Language")
    if store("get", "Forsta Starten", "Startad") != "Nej":
        raise Failure("Reset Settings did not mark a first start")
    key("Tab", "space", "Return")  # Svenska
    has_keyboard("Select skin path")
    click(control(BUTTON, "OK"))
    control(BUTTON, "Alternativ")
    if store("get", "Forsta Starten", "Startad") != "Ja":
        raise Failure("the chooser did not end the first start")
    print("Reset Settings: language chooser, skin chooser, a reset main window in Swedish")


# The run -------------------------------------------------------------------------------------

def end_with_this_process():
    """In a child: ends it when this script ends, however it ends (a time-out kills only
    the script)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


browser = None
browser_env = None
browser_log = None


def main():
    global browser, browser_env, browser_log
    home = tempfile.mkdtemp(prefix="orvana-settings-x-")
    ready_read, ready_write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(ready_write), "-screen", "0",
                             "1600x1200x24", "-nolisten", "tcp"], pass_fds=(ready_write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=end_with_this_process)
    os.close(ready_write)
    with os.fdopen(ready_read) as ready:
        display = ":" + ready.readline().strip()
    os.environ["DISPLAY"] = display
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    monitor = None
    log_path = os.path.join(home, "browser.log")
    try:
        if screen_size() != (1600, 1200):
            raise Failure(f"the private X server is {screen_size()}")
        # The monitor offers these sizes, and not 1152 x 864.
        monitor = subprocess.Popen([OFFER_MODES, display, "640x480@60", "800x600@60",
                                    "1024x768@60", "1280x1024@60"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                   preexec_fn=end_with_this_process)
        if not monitor.stdout.readline().startswith("ready"):
            raise Failure("the monitor's modes could not be added")
        start_accessibility(display)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config",
                   XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache",
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   GSETTINGS_BACKEND="memory", QTWEBENGINE_DISABLE_SANDBOX="1")
        env.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=f"{home}/config")  # for the store tool
        with open(log_path, "w") as log:
            browser_env, browser_log = env, log
            start_browser()
            first_start()
            quick_link_over_a_restart(base)
            add_bookmark(base)
            settings_by_button(base)
            bookmark_still_there()
            settings_by_menu(base)
            resolutions()
            reset_settings()
    except Failure as failure:
        with open(log_path, errors="replace") as log:
            tail = log.read()[-3000:]
        print(f"FAIL: {failure}\n--- the browser's output ---\n{tail}")
        return 1
    finally:
        if browser and browser.poll() is None:
            browser.send_signal(signal.SIGTERM)
            try:
                browser.wait(20)
            except subprocess.TimeoutExpired:
                browser.kill()
        if monitor:
            monitor.stdin.close()
            monitor.wait(10)
        xvfb.terminate()
        xvfb.wait(10)
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
