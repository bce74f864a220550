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

TOOL_BUTTONS = ["Setup", "OBRISI IZBOR", "OTVORI LISTA IZBORI", "SNIMI IZBOR", "Editiranje",
                "NAJDI PESNA!"]
PLAYER_BUTTONS = ["Play", "Pause Play", "Stop Play", "Play Prev Track", "Play Next Track"]
BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def wait_for(find, what, seconds=15):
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
    check("" not in names, f"an unnamed button among {names}")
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
        check((value.minimumValue, value.maximumValue) == (0, 100),
              f"{slider.name} runs from {value.minimumValue} to {value.maximumValue}")

    items = [n for n in all_nodes if n.getRole() == pyatspi.ROLE_MENU_ITEM]
    blank = [n.parent.parent.name for n in items if not n.name.strip()]
    check(not blank, f"blank menu items under {blank}")
    check(any(n.name == "Import CD" for n in items), "no menu item named 'Import CD'")
    return sliders


def focused(window):
    for node in nodes(window):
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_FRAME:
            return node
    return None


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)
    time.sleep(0.3)


def focus_name(window):
    node = focused(window)
    return (node.getRoleName(), node.name) if node else None


def walk_with_keys(window):
    """F6 goes round the regions; Left and Right go along the player row and step a slider."""
    start = focus_name(window)
    check(start == ("list", "Catalogue"), f"the focus starts on {start}")
    seen = []
    for _ in range(5):
        press("F6")
        seen.append(focus_name(window))
    expected = [("list", "Selection"), ("combo box", "Sort by Artist"),
                ("push button", "Setup"), ("push button", "Play"), ("list", "Catalogue")]
    check(seen == expected, f"F6 went to {seen}")
    press("shift+F6")
    check(focus_name(window) == ("push button", "Play"), f"Shift+F6 went to {focus_name(window)}")
    press("Right", "Right")
    check(focus_name(window) == ("push button", "Stop Play"),
          f"Right twice went to {focus_name(window)}")
    press("Right", "Right", "Right")
    check(focus_name(window) == ("slider", "Position"), f"then to {focus_name(window)}")
    press("ctrl+Right")
    volume = focused(window)
    check(focus_name(window) == ("slider", "Volume"), f"Ctrl+Right went to {focus_name(window)}")
    if volume and volume.name == "Volume":
        press("End")
        check(volume.queryValue().currentValue == 100, "End did not raise the volume to 100")
        press("Left")
        check(volume.queryValue().currentValue == 80, "Left did not lower the volume to 80")


def main():
    build = os.path.realpath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        processes = start(scratch, build)
        try:
            app = wait_for(program_node, "the program on the accessibility bus")
            window = wait_for(lambda: main_window(app), "the main window")
            wait_for(lambda: splash_gone(app), "the splash to close")
            wait_for(lambda: focused(window), "the focus in the main window")
            read_tree(window)
            walk_with_keys(window)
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
