"""The main window as a screen reader reads it over AT-SPI, and reached with the keyboard alone.

Runs the program on a virtual display under a window manager, on the session bus that
dbus-run-session gives, reads its tree with pyatspi and types with xdotool.
Usage: dbus-run-session -- /usr/bin/python3 accessibility_tree.py BUILD
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TOOL_BUTTONS = ["Setup", "OBRISI IZBOR", "OTVORI LISTA IZBORI", "SNIMI IZBOR", "Editiranje",
                "NAJDI PESNA!"]
PLAYER_BUTTONS = ["Play", "Pause Play", "Stop Play", "Play Prev Track", "Play Next Track"]
BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def wait_for(find, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"gave up waiting for {what}")


def nodes(node):
    """The node and every node below it, depth first."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def start(scratch, build):
    # Xvfb picks a free display and writes its number to the pipe.
    reader, writer = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x900x24",
                             "-nolisten", "tcp"], pass_fds=(writer,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    with os.fdopen(reader) as number:
        os.environ["DISPLAY"] = ":" + number.readline().strip()
    os.environ.update(HOME=scratch, XDG_CONFIG_HOME=os.path.join(scratch, "config"))
    wm = subprocess.Popen(["openbox", "--sm-disable"], stderr=subprocess.DEVNULL)
    os.makedirs(os.path.join(scratch, "config", "kavro"))
    os.makedirs(os.path.join(scratch, "cd"))
    with open(os.path.join(scratch, "config", "kavro", "KAVRO.INI"), "w", newline="") as ini:
        ini.write(f"[KAVRO]\r\nCD={scratch}/cd/\r\n")
    catalogue = os.path.join(scratch, "music.lst")
    with open(catalogue, "w", newline="") as lst:
        lst.write("h1\r\nh2\r\nCD1       ; 03:20; 00001000; Artist; Album; Track; A\\T.MP3\r\n")
    # Qt speaks over AT-SPI when a screen reader asks for it; here nothing asks, so it is told to.
    program = subprocess.Popen(
        [os.path.join(build, "bin", "kavro"), catalogue],
        env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [program, wm, xvfb]


def program_node():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kavro":
            return app
    return None


def main_window(app):
    for child in nodes(app):
        if child.getRole() == pyatspi.ROLE_FRAME and child.name.startswith("SONDREL"):
            return child
    return None


def splash_gone(app):
    children = (app.getChildAtIndex(i) for i in range(app.childCount))
    return not any(child.getRole() == pyatspi.ROLE_DIALOG and
                   child.getState().contains(pyatspi.STATE_SHOWING) for child in children if child)


def read_tree(window):
    all_nodes = list(nodes(window))
    buttons = [n for n in all_nodes if n.getRole() in BUTTON_ROLES]
    names = [b.name for b in buttons]
    check(names == TOOL_BUTTONS + PLAYER_BUTTONS, f"the buttons read {names}")

    lists = {n.name: n for n in all_nodes if n.getRole() == pyatspi.ROLE_LIST}
    for name in ("Catalogue", "Selection"):
        check(name in lists, f"no list named {name!r} among {list(lists)}")
    if "Catalogue" in lists:
        rows = [lists["Catalogue"].getChildAtIndex(i).name
                for i in range(lists["Catalogue"].childCount)]
        check(rows == ["Artist\tAlbum - Track\t03:20\tCD1"], f"the catalogue's rows read {rows}")

    sliders = [n for n in all_nodes if n.getRole() == pyatspi.ROLE_SLIDER]
    check([s.name for s in sliders] == ["Position", "Volume"],
          f"the sliders read {[s.name for s in sliders]}")
    for slider in sliders:
        value = slider.queryValue()
        check(value.minimumValue == 0 and value.maximumValue == 100 and
              0 <= value.currentValue <= 100,
              f"{slider.name} reads {value.currentValue} from {value.minimumValue} to "
              f"{value.maximumValue}")

    items = [n for n in all_nodes if n.getRole() == pyatspi.ROLE_MENU_ITEM]
    blank = [n.parent.parent.name for n in items if not n.name.strip()]
    check(not blank, f"blank menu items under {blank}")
    check(any(n.name == "Import CD" for n in items), "no menu item named 'Import CD'")


class FocusWatch:
    """The control that has the focus, as the program announces it."""

    def __init__(self):
        self.node = None
        self.changes = 0
        pyatspi.Registry.registerEventListener(self.changed, "object:state-changed:focused")

    def changed(self, event):
        if event.detail1:
            self.node = event.source
            self.changes += 1

    def pump(self, until, seconds=5):
        """Takes in the program's announcements until `until()` holds or `seconds` pass."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not until():
            while context.iteration(False):
                pass
            time.sleep(0.02)

    def name(self):
        return (self.node.getRoleName(), self.node.name) if self.node else None

    def after(self, *keys, moves=1):
        """Types the keys and answers where the focus went after `moves` moves of it."""
        before = self.changes
        subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)
        self.pump(lambda: self.changes >= before + moves)
        while True:  # and until it rests
            seen = self.changes
            self.pump(lambda: self.changes > seen, seconds=0.3)
            if self.changes == seen:
                return self.name()


def walk_with_keys(watch):
    """F6 goes round the regions, Left and Right along the player row; a slider takes its keys;
    F10 opens the menu bar."""
    watch.pump(lambda: watch.node is not None)
    for _ in range(5):  # from wherever the focus is to the catalogue
        if watch.name() == ("list", "Catalogue"):
            break
        watch.after("F6")
    check(watch.name() == ("list", "Catalogue"), "F6 never reached the catalogue")
    seen = [watch.after("F6") for _ in range(5)]
    expected = [("list", "Selection"), ("combo box", "Sort by Artist"), ("push button", "Setup"),
                ("push button", "Play"), ("list", "Catalogue")]
    check(seen == expected, f"F6 went to {seen}")
    went = watch.after("shift+F6")
    check(went == ("push button", "Play"), f"Shift+F6 went to {went}")
    went = watch.after("Right", "Right", moves=2)
    check(went == ("push button", "Stop Play"), f"Right twice went to {went}")
    went = watch.after("Right", "Right", "Right", moves=3)
    check(went == ("slider", "Position"),
          f"three more went to {went}")
    went = watch.after("ctrl+Right")
    check(went == ("slider", "Volume"), f"Ctrl+Right went to {went}")
    if went == ("slider", "Volume"):
        volume = watch.node.queryValue()
        for key, value in (("End", 100), ("Left", 80), ("Home", 0)):
            subprocess.run(["xdotool", "key", key], check=True)
            watch.pump(lambda: volume.currentValue == value)
            check(volume.currentValue == value, f"{key} set the volume to {volume.currentValue}")
    went = watch.after("ctrl+Left", "ctrl+Left", moves=2)
    check(went == ("push button", "Play Next Track"), f"Ctrl+Left twice went to {went}")
    went = watch.after("F10")
    check(went == ("menu item", "File"), f"F10 went to {went}")
    # From "New", the first item of the next menu, down to the item that shows as blanks.
    went = watch.after("Right", "Down", "Down", "Down", "Down", "Down", moves=6)
    check(went == ("menu item", "Import CD"), f"in the menus the keys went to {went}")
    subprocess.run(["xdotool", "key", "Escape", "Escape"], check=True)


def main():
    build = os.path.realpath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        watch = FocusWatch()
        processes = start(scratch, build)
        try:
            app = wait_for(program_node, "the program on the accessibility bus")
            window = wait_for(lambda: main_window(app), "the main window")
            wait_for(lambda: splash_gone(app), "the splash to close")
            read_tree(window)
            walk_with_keys(watch)
        finally:
            for process in processes:
                process.kill()
                process.wait()
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("every control is named and the keyboard reaches the regions, buttons and sliders")


main()
