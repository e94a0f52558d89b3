#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT
"""End-to-end check of the web page in Debian's headless Chromium, served from
127.0.0.1: the window drawn as on X11, M64 and 500 by real key presses and the
copy on the browser's clipboard, what a screen reader finds, a notice and the
page calculating after it, the planner's CSV download against fieldcalc-cli,
the page's planner button with the set-up sheet and working volume as
downloads, the clock moving, installing and going offline, the page in one file
opened from disk, the window sharp at device pixel ratio 2, and on a phone held
upright and sideways.
usage: web_test.py BUILD_WEB FIELDCALC_CLI [SCREENSHOT_OUT]
  BUILD_WEB      what tools/web-build.sh made (it holds fieldcalc-VERSION-web/)
  FIELDCALC_CLI  the Linux build's command line, for the CSV it must match
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser  # noqa: E402

MASKED = pathlib.Path(tempfile.mkdtemp(prefix="fieldcalc-web-masked-"))
WIDTH, HEIGHT = 797, 497
CLOCK = "rectangle 300,462 796,496"  # the clock ticks: masked in every comparison
M64_500 = ("光机选择: M64\n镜头大小:\n工作距离: 500 MM\n光机幅面长: 422.308 MM\n"
           "光机幅面宽: 234.615 MM\n扫描幅面长: 260 MM\n扫描幅面宽: 212.308 MM\n景深: ±106.429 MM\n")
# What a screen reader finds after M64 and 500: the controls by their captions,
# and the five results with their values.
READ_M64_500 = [
    ("combobox", "光机选择", "M64"),
    ("textbox", "镜头大小（单位：MM）", ""),
    ("textbox", "工作距离（单位：MM）", "500"),
    ("button", "计算幅面", None),
    ("button", "关闭软件", None),
    ("textbox", "光机幅面长（单位：MM）", "422.308"),
    ("textbox", "光机幅面宽（单位：MM）", "234.615"),
    ("textbox", "扫描幅面长（单位：MM）", "260"),
    ("textbox", "扫描幅面宽（单位：MM）", "212.308"),
    ("textbox", "景深:±", "106.429"),
]


def rmse(a, b, scale=1):
    """ImageMagick's normalised RMSE of two images, the clock left out."""
    masked = []
    x0, y0, x1, y1 = (scale * int(n) for n in CLOCK.replace(",", " ").split()[1:])
    for side, image in (("a", a), ("b", b)):
        out = str(MASKED / f"{side}.png")  # never beside the image: one is in docs/
        subprocess.run(["convert", str(image), "-resize", f"{scale * WIDTH}x{scale * HEIGHT}!",
                        "-fill", "black", "-draw", f"rectangle {x0},{y0} {x1},{y1}", out],
                       check=True)
        masked.append(out)
    result = subprocess.run(["compare", "-metric", "RMSE", *masked, "null:"],
                            capture_output=True, text=True)
    return float(result.stderr.split("(")[1].split(")")[0])


class Page:
    """The page's screen, the element Qt draws the window into; `scale` is the
    window's CSS pixels to its own (below 1 on a phone)."""

    def __init__(self, driver, work, scale=1):
        self.driver = driver
        self.work = work
        self.scale = scale
        self.canvas = driver.find_element(By.ID, "screen")
        self.shots = 0

    def rect(self):
        return self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect();"
            "return {left: r.left, top: r.top, right: r.right, width: r.width, height: r.height};",
            self.canvas)

    def at(self, x, y):
        """x, y of the window, in the viewport's CSS pixels."""
        rect = self.rect()
        return rect["left"] + x * self.scale, rect["top"] + y * self.scale

    def click(self, x, y, button="left"):
        """A click at x, y of the window."""
        rect = self.rect()
        chain = ActionChains(self.driver).move_to_element_with_offset(
            self.canvas, int(x * self.scale - rect["width"] / 2),
            int(y * self.scale - rect["height"] / 2))
        (chain.context_click() if button == "right" else chain.click()).perform()

    def keys(self, *keys, modifiers=()):
        chain = ActionChains(self.driver)
        for modifier in modifiers:
            chain.key_down(modifier)
        for key in keys:
            chain.send_keys(key).pause(0.05)
        for modifier in reversed(modifiers):
            chain.key_up(modifier)
        chain.perform()

    def size(self):
        """The canvas's size in CSS pixels."""
        return self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [r.width, r.height];",
            self.canvas)

    def shot(self):
        self.shots += 1
        path = self.work / f"shot-{self.shots}.png"
        path.write_bytes(self.canvas.screenshot_as_png)
        return path

    def clipboard(self):
        return self.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], () => arguments[0](null));")

    def copied(self, wanted):
        """Ctrl+Shift+C, until the clipboard holds `wanted` (a line of it or all)."""
        self.driver.execute_async_script(
            "navigator.clipboard.writeText('unset').then(arguments[0], arguments[0]);")
        self.keys("c", modifiers=(Keys.CONTROL, Keys.SHIFT))
        try:
            return browser.wait_for(f"the clipboard to hold {wanted!r}", 10,
                                    lambda: wanted in (self.clipboard() or "") and self.clipboard())
        except AssertionError as error:
            raise AssertionError(f"{error}; it holds {self.clipboard()!r}") from None

    def calculate(self, distance):
        """M64 and a distance, typed as the desktop tests type them, then Enter."""
        self.click(465, 135)  # lineEdit_2, the working distance
        self.keys(Keys.TAB, Keys.TAB, modifiers=(Keys.SHIFT,))  # back to the chooser
        self.keys(Keys.HOME, Keys.DOWN, Keys.DOWN, Keys.TAB, Keys.TAB)
        self.keys(Keys.CONTROL + "a", Keys.BACKSPACE, distance, Keys.ENTER)

    def settled(self):
        """A screenshot once two in a row agree (the clock aside)."""
        def same():
            first, second = self.shot(), self.shot()
            return rmse(first, second) < 0.01 and second
        return browser.wait_for("the window to settle", 15, same, interval=0.2)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def accessible(driver):
    """What a screen reader finds: (role, name, value) of each node of Chromium's
    accessibility tree that is not ignored."""
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    def text(node, key):
        return str(node.get(key, {}).get("value", "")).strip()
    return [(text(n, "role"), text(n, "name"), text(n, "value"))
            for n in nodes if not n.get("ignored")]


def table_rows(driver, name):
    """The rows of the grid so named, as a screen reader walks them: each row's
    header or cell names, the header row first."""
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {n["nodeId"]: n for n in nodes}
    def text(node, key):
        return str(node.get(key, {}).get("value", "")).strip()
    def below(node, role):
        found = []
        for child in (by_id[c] for c in node.get("childIds", []) if c in by_id):
            if text(child, "role") == role:
                found.append(child)
            elif child.get("ignored") or text(child, "role") in ("generic", "none"):
                found += below(child, role)
        return found
    grids = [n for n in nodes if text(n, "role") == "grid" and text(n, "name") == name]
    if not grids:
        return []
    return [[text(cell, "name") for cell in below(row, "columnheader") + below(row, "gridcell")]
            for row in below(grids[0], "row")]


def selected_tabs(driver):
    """The names of the tabs a screen reader hears as selected."""
    nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    return [str(n.get("name", {}).get("value", "")).strip() for n in nodes
            if not n.get("ignored") and n.get("role", {}).get("value") == "tab" and
            any(p["name"] == "selected" and p["value"].get("value") for p in n.get("properties", []))]


def check_readable(driver, wanted, what):
    """Each (role, name, value) of `wanted` is in the tree; a name of None
    matches any, and a value of None any."""
    tree = accessible(driver)
    for role, name, value in wanted:
        check(any(r == role and name in (None, n) and value in (None, v) for r, n, v in tree),
              f"{what}: no {role} {name!r} of value {value!r} in {tree}")


def main():
    build, cli = (pathlib.Path(p).resolve() for p in sys.argv[1:3])
    shot_out = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else None
    folder = max(build.glob("fieldcalc-*-web"))
    reference = browser.here().parent / "reference" / "window-m64-500.png"
    work = pathlib.Path(tempfile.mkdtemp(prefix="fieldcalc-web-"))
    downloads = work / "downloads"
    downloads.mkdir()
    with browser.served(folder) as url, browser.chromium(downloads=downloads) as driver:
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        # Chromium asks where to save (the File System Access API), which a headless
        # browser cannot answer; without the API, as in Firefox, Safari and on a
        # phone, the page's files become downloads.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": "delete window.showOpenFilePicker;"})
        started = browser.open_page(driver, url + "index.html")
        page = Page(driver, work)
        size = page.size()
        check(size == [WIDTH, HEIGHT], f"canvas is {size} CSS pixels")
        print(f"# running, first frame {started:.2f} s after navigation")
        fresh = page.settled()

        print("# M64 and 500 by key presses, Enter, Ctrl+Shift+C")
        page.calculate("500")
        text = page.copied("景深: ±106.429 MM")
        check(text == M64_500, f"clipboard holds {text!r}")
        window = page.settled()
        if shot_out:
            shot_out.write_bytes(window.read_bytes())
        print("# what a screen reader finds")
        check_readable(driver, READ_M64_500, "after M64 500")
        difference = rmse(reference, window)
        print(f"RMSE against the X11 window: {difference:.4f}")
        check(difference < 0.12, f"differs from the X11 window by {difference} (RMSE)")

        print("# a notice, dismissed with Enter; the page calculates on")
        page.calculate("50")
        notice = browser.wait_for("the notice", 10,
                                  lambda: rmse(window, page.shot()) > 0.03 and page.settled())
        check_readable(driver, [("alertdialog", None, None)], "the notice")
        page.keys(Keys.ENTER)
        browser.wait_for("the notice to close", 10,
                         lambda: rmse(notice, page.shot()) > 0.03)
        text = page.copied("光机幅面长: inf MM")
        check("工作距离: 50 MM" in text, f"after the notice the clipboard holds {text!r}")
        page.calculate("500")
        check(page.copied("景深: ±106.429 MM") == M64_500, "no answer after the notice")

        print("# the clock moves")
        before = page.shot()
        browser.wait_for("the clock to move", 5, lambda: subprocess.run(
            ["compare", "-metric", "AE", str(before), str(page.shot()), "null:"],
            capture_output=True).returncode == 1)

        print("# the planner, and its CSV as a download")
        page.keys("p", modifiers=(Keys.CONTROL, Keys.SHIFT))
        planner = page.settled()
        check(rmse(window, planner) > 0.03, "no planner")
        grown = page.size()
        check(grown[0] > WIDTH and grown[1] > HEIGHT + 400,
              f"the canvas is {grown} CSS pixels with the planner open below the window")
        (work / "planner.png").write_bytes(planner.read_bytes())
        check_readable(driver, [("textbox", "起始工作距离 (MM)", "80"),
                                ("button", "导出 CSV…", None)], "the planner")
        export_csv(page)
        csv = browser.wait_for("the download", 10, lambda: sorted(downloads.glob("*.csv")))[0]
        expected = subprocess.run([str(cli), "M64", "--sweep", "80:1000:100", "--format", "csv"],
                                  capture_output=True, check=True).stdout
        check(csv.name == "fieldcalc-M64.csv", f"downloaded {csv.name}")
        check(csv.read_bytes() == expected, f"downloaded {csv.read_bytes()!r}")
        page.keys(Keys.ESCAPE)
        browser.wait_for("the canvas back at the window's size once the planner is closed", 10,
                         lambda: page.size() == [WIDTH, HEIGHT])

        print("# the page's own 距离规划 button; the set-up sheet and working volume as downloads")
        driver.find_element(By.ID, "planner").click()
        browser.wait_for("the planner from the page's button", 10,
                         lambda: page.size()[1] > HEIGHT + 400)
        page.settled()
        export_set_up(page)
        sheet = browser.wait_for("the sheet", 20, lambda: sorted(downloads.glob("*.pdf")))[0]
        stl = browser.wait_for("the working volume", 10, lambda: sorted(downloads.glob("*.stl")))[0]
        check(sheet.name == "fieldcalc-M64-500.pdf", f"downloaded {sheet.name}")
        text = subprocess.run(["pdftotext", str(sheet), "-"], capture_output=True, text=True,
                              check=True).stdout
        check("光机安装示意" in text and "光机幅面长: 422.308 MM" in text,
              f"the sheet reads {text[:200]!r}")
        expected = work / "cli.stl"
        subprocess.run([str(cli), "M64", "500", "--stl", str(expected)], check=True)
        check(stl.read_bytes() == expected.read_bytes(), "the STL is not the command line's")

        print("# 选型 for a screen reader: its tab, the part and the room typed, the answers read")
        press(driver, "选型")
        page.settled()
        browser.wait_for("选型 heard as the selected tab", 10,
                         lambda: selected_tabs(driver) == ["选型"])
        check_readable(driver, [("textbox", "最大工作距离 (MM)，可不填", ""),
                                ("button", "采用", None)], "the 选型 tab")
        for name, value in (("部件长 (MM)", "300"), ("部件宽 (MM)", "200"),
                            ("部件高 (MM)，可不填", "150"), ("最大工作距离 (MM)，可不填", "700")):
            type_into(page, name, value)
        page.settled()
        check_readable(driver, [("StaticText", "可行 5 种：R91 6 于 359.783 MM、R91 8 于 481.061 MM、"
                                 "P97 于 494.643 MM、M64 于 655 MM、R91 12 于 682.624 MM", None)],
                       "the 选型 tab's answers")
        # The header, then one row per engine and lens, nearest answer first.
        try:
            rows = browser.wait_for("the 选型 table's eleven rows", 10,
                                    lambda: len(table_rows(driver, "选型表")) == 11 and
                                    table_rows(driver, "选型表"))
        except AssertionError:
            rows = table_rows(driver, "选型表")
        check([r[:3] for r in rows[:3]] == [["光机", "规划幅面", "工作距离 (MM)"],
                                            ["R91 6", "光机幅面", "359.783"],
                                            ["R91 8", "光机幅面", "481.061"]],
              f"the 选型 table reads {rows}")

        print("# a link's set-up kept as a file: 保存… downloads the very file the link came from")
        link = kept_link(cli)
        page = open_link(driver, url + "index.html" + link, work / "kept")
        check_readable(driver, [("tab", name, None) for name in ("距离表", "安装示意", "选型", "拼接")],
                       "the planner's tabs")
        tabs = selected_tabs(driver)
        check(tabs == ["安装示意"], f"a link opens on 安装示意, but the selected tabs are {tabs}")
        press(driver, "保存…")
        saved = browser.wait_for("the set-up file", 10,
                                 lambda: sorted(downloads.glob("*.fieldcalc")))[0]
        check(saved.read_bytes() == KEPT.read_bytes(), f"downloaded {saved.read_bytes()!r}")

    print("# installable, and offline once visited: reloaded without a network, it answers")
    with browser.served(folder) as url, browser.chromium() as driver:
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        browser.open_page(driver, url + "index.html")
        driver.set_script_timeout(60)
        driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0]());")
        browser.wait_for("the page in the service worker's hands", 30, lambda: driver.execute_script(
            "return navigator.serviceWorker.controller !== null;"))
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        check(errors == [], f"not installable: {errors}")
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        browser.open_page(driver, url + "index.html")
        (work / "offline").mkdir()
        page = Page(driver, work / "offline")
        page.calculate("500")
        check(page.copied("景深: ±106.429 MM") == M64_500, "no answer offline")

        print("# a link opened offline: the window calculated, the planner on 安装示意, "
              "and 复制链接 gives the same link back")
        link = kept_link(cli)
        page = open_link(driver, url + "index.html" + link, work / "link")
        check_readable(driver, [("textbox", "光机幅面长（单位：MM）", "548.692"),
                                ("textbox", "安装的工作距离 (MM)", "655"),
                                ("textbox", "部件高 (MM)，可不填", "150"),
                                ("textbox", "表面倾斜角度 (°)，可不填", "20")], "the link's set-up")
        driver.execute_async_script(
            "navigator.clipboard.writeText('unset').then(arguments[0], arguments[0]);")
        driver.find_element(By.ID, "link").click()
        copied = browser.wait_for("the link on the clipboard", 10,
                                  lambda: "#" in (page.clipboard() or "") and page.clipboard())
        check(copied == url + "index.html" + link, f"复制链接 copied {copied!r}, not {link!r}")
        check(driver.current_url == copied, f"the address is {driver.current_url!r}")

        print("# a link with a bad value: the page as usual, with a notice naming it")
        open_link(driver, url + "index.html#model=M64&distance=abc", work / "bad-link")
        check_readable(driver, [("alertdialog", None, None)], "the refused link's notice")
        check(any("distance=abc" in name + value for _, name, value in accessible(driver)),
              f"the notice does not name the refused value: {accessible(driver)}")

    print("# the page in one file, opened from disk: the same window, the same answer")
    single = max(build.glob("fieldcalc-*.html"))
    with browser.chromium() as driver:
        browser.open_page(driver, single.as_uri())
        (work / "file").mkdir()
        page = Page(driver, work / "file")
        check(rmse(fresh, page.settled()) < 0.01, f"{single.name} draws another window")
        page.calculate("500")
        answered = page.settled()
        check(rmse(window, answered) < 0.01, f"{single.name} shows another answer to M64 500")

    print("# at device pixel ratio 2: sharp, not blown up")
    with browser.served(folder) as url, browser.chromium(scale=2) as driver:
        browser.open_page(driver, url + "index.html")
        (work / "2x").mkdir()
        page = Page(driver, work / "2x")
        sharp = page.settled()
        big = subprocess.run(["identify", "-format", "%wx%h", str(sharp)],
                             capture_output=True, text=True).stdout
        check(big == f"{2 * WIDTH}x{2 * HEIGHT}", f"screenshot at 2x is {big}")
        blown_up = work / "blown-up.png"
        subprocess.run(["convert", str(fresh), "-filter", "point", "-resize", "200%",
                        str(blown_up)], check=True)
        # The same window, but text drawn at twice the resolution, not pixels doubled.
        same, enlarged = rmse(fresh, sharp), rmse(blown_up, sharp, scale=2)
        print(f"RMSE at 2x against the 1x window: {same:.4f} scaled down, {enlarged:.4f} enlarged")
        check(same < 0.05, f"the 2x window differs from the 1x one by {same}")
        check(enlarged > 0.02, "the 2x window is the 1x one enlarged")
    for width, height in ((390, 844), (844, 390)):
        print(f"# a phone, {width} x {height}: the whole window, a tap, the phone's keyboard")
        (work / f"phone-{width}").mkdir()
        phone_shot = shot_out.with_name(f"phone-{width}x{height}.png") if shot_out else None
        on_phone(folder, work / f"phone-{width}", width, height, phone_shot)
    shutil.rmtree(work)
    shutil.rmtree(MASKED)
    print("PASS: web end-to-end")


# Where Qt keeps its windows and, behind them, the elements a screen reader reads.
QT_ROOT = "const root = document.querySelector('#screen').firstElementChild.shadowRoot;"

# The notice's OK button as Qt's element for screen readers places it, while the
# notice is open.
NOTICE_OK = QT_ROOT + """
const ok = [...root.querySelectorAll('button')].find((button) =>
    ['OK', '确定'].includes(button.getAttribute('aria-label'))
    && button.getAttribute('aria-hidden') !== 'true' && button.isConnected);
if (!ok) return null;
const r = ok.getBoundingClientRect();
return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
"""


def on_phone(folder, work, width, height, shot_out):
    """The window inside the viewport, sharp; M64 chosen, a tap on the distance
    field, 500 committed at once as a phone's keyboard does, its Enter, and the
    page's copy button tapped."""
    with browser.served(folder) as url, browser.chromium() as driver:
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        browser.emulate_phone(driver, width, height)
        browser.open_page(driver, url + "index.html")
        view = driver.execute_script(
            "return [innerWidth, document.documentElement.scrollWidth];")
        page = Page(driver, work)
        rect = page.rect()
        page.scale = rect["width"] / WIDTH
        print(f"window at {rect['left']:.0f}..{rect['right']:.0f} of {view[0]} CSS px, "
              f"scale {page.scale:.3f}")
        check(rect["left"] >= 0 and rect["right"] <= view[0] and view[1] <= view[0],
              f"the window {rect} does not fit the viewport {view}")
        browser.tap(driver, *page.at(465, 135))
        page.keys(Keys.TAB, Keys.TAB, modifiers=(Keys.SHIFT,))
        page.keys(Keys.HOME, Keys.DOWN, Keys.DOWN)
        browser.tap(driver, *page.at(465, 135))
        modes = driver.execute_script(
            "return [...document.querySelectorAll('body > input')].map(e => e.inputMode);")
        check("decimal" in modes, f"the phone's keyboard is not for numbers: {modes}")
        driver.execute_cdp_cmd("Input.insertText", {"text": "500"})
        for kind in ("keyDown", "keyUp"):
            driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13,
                **({"text": "\r"} if kind == "keyDown" else {})})
        copy = driver.find_element(By.CSS_SELECTOR, "button[data-action=copyResults]")
        driver.execute_async_script(
            "navigator.clipboard.writeText('unset').then(arguments[0], arguments[0]);")
        box = copy.rect
        browser.tap(driver, box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        text = browser.wait_for("the copy", 10, lambda: "景深" in (page.clipboard() or "")
                                and page.clipboard())
        check(text == M64_500, f"on a {width} px phone the clipboard holds {text!r}")
        window = page.settled()
        big = subprocess.run(["identify", "-format", "%w", str(window)],
                             capture_output=True, text=True).stdout
        check(int(big) >= 3 * rect["width"] - 2, f"not drawn at the phone's pixels: {big} px")
        if shot_out:
            shot_out.write_bytes(driver.get_screenshot_as_png())

        # A notice lies on the screen and closes with a tap on OK, found where a
        # screen reader's touch exploration finds it.
        browser.tap(driver, *page.at(465, 135))
        page.keys(Keys.END, *[Keys.BACKSPACE] * 3)
        driver.execute_cdp_cmd("Input.insertText", {"text": "50"})
        page.keys(Keys.ENTER)
        box = browser.wait_for("the notice's OK", 10, lambda: driver.execute_script(NOTICE_OK))
        check(0 <= box["left"] and box["right"] <= view[0] and box["bottom"] <= height,
              f"the notice's OK at {box} lies off a {width} x {height} screen")
        browser.tap(driver, (box["left"] + box["right"]) / 2, (box["top"] + box["bottom"]) / 2)
        browser.wait_for("the notice to close", 10, lambda: not driver.execute_script(NOTICE_OK))


def press(driver, name):
    """Presses the control that a screen reader knows as `name`, as a screen
    reader does: through the element Qt keeps for it behind the window."""
    found = driver.execute_script(QT_ROOT + """
      const control = [...root.querySelectorAll('button')]
          .find((button) => (button.getAttribute('aria-label') || button.title) === arguments[0]);
      if (control) control.click();
      return Boolean(control);""", name)
    check(found, f"no control {name!r} for a screen reader")


def type_into(page, name, value):
    """Types into the field a screen reader knows as `name`: a click where its
    element lies, then the keys."""
    rect = page.driver.execute_script(QT_ROOT + """
      const field = [...root.querySelectorAll('input')]
          .find((input) => input.getAttribute('aria-label') === arguments[0]);
      if (!field) return null;
      const before = field.getBoundingClientRect();
      window.scrollBy(0, before.top - window.innerHeight / 2);
      const r = field.getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};""", name)
    check(rect, f"no field {name!r} for a screen reader")
    click = ActionBuilder(page.driver)
    click.pointer_action.move_to_location(int(rect["x"]), int(rect["y"]))
    click.pointer_action.click()
    click.perform()
    page.keys(Keys.CONTROL + "a", Keys.BACKSPACE, value)


def export_csv(page):
    press(page.driver, "导出 CSV…")


KEPT = browser.here().parent / "data" / "m64-tilted-v1.fieldcalc"


def kept_link(cli):
    """The command line's link to the set-up file the tests keep."""
    return subprocess.run([str(cli), "--setup", str(KEPT), "--link"], capture_output=True,
                          text=True, check=True).stdout.strip()


def open_link(driver, address, work):
    """A fresh load of the page at address (a link), settled; its Page."""
    driver.get("about:blank")
    browser.open_page(driver, address)
    work.mkdir()
    page = Page(driver, work)
    page.settled()
    return page


def export_set_up(page):
    """The set-up tab, then its PDF and STL buttons."""
    press(page.driver, "安装示意")
    page.settled()
    press(page.driver, "导出 PDF…")
    press(page.driver, "导出 STL…")


if __name__ == "__main__":
    main()
