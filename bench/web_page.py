#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT
"""The web page against a bare Qt window of the same Qt and flags, in one run of
headless Chromium: the time from navigation to the first frame, the time to the
first answer (M64, 500, Enter, read back through the clipboard), and what the
page downloads, raw and with gzip -9. Each round loads the bare window, then the
page, so that both see the machine as it is (brotli, which most hosts serve,
is reported as well); each load varies on its own, so the
ratio judged is that of the two medians. Fails when the page answers later than
8 s after navigation or downloads more than 5 MiB compressed; being ready later
than 1.3 times the bare window is reported (a shared machine's timings move too
much to fail a run on a ratio), and fails with --strict.

Also reported: the time from the program's start to its first frame. Chromium
compiles each WebAssembly function when it is first called, on the page's own
thread, so the Qt code that the window needs and the bare window does not is
compiled while the page starts; a second set of rounds has every function
compiled before the program starts, which leaves the window's own work.
usage: web_page.py BUILD_WEB [ROUNDS] [--strict]
"""
import functools
import gzip
import pathlib
import statistics
import sys

import brotli  # noqa: E402  (python3-brotli)

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
import browser  # noqa: E402
from web_test import Page  # noqa: E402

MIB = 1024 * 1024


def downloaded(driver, folder):
    """Every file the page loaded, with its raw, gzip -9 and brotli size."""
    names = driver.execute_script(
        "return [location.pathname].concat(performance.getEntriesByType('resource')"
        ".map(e => new URL(e.name).pathname));")
    # What the service worker keeps for later visits, fetched once as well.
    names += [p.name for p in folder.glob("*") if p.suffix in (".webmanifest", ".png")
              or p.name == "service-worker.js"]
    files = {}
    for name in names:
        path = folder / (name.strip("/") or "index.html")
        if path.is_file():
            files[path.name] = compressed_sizes(path)
    return files


@functools.lru_cache(maxsize=None)
def compressed_sizes(path):
    """A file's raw, gzip -9 and brotli size, compressed once per run."""
    data = path.read_bytes()
    return len(data), len(gzip.compress(data, 9)), len(brotli.compress(data, quality=11))


def first_frames(pages, rounds, js_flags=(), after_load=None):
    """Each page's first frames over `rounds` loads, alternately, so that both see
    the machine as it is: the seconds from navigation, and from the program's
    start. after_load(name, driver, folder) runs after each load."""
    ready = {name: [] for name in pages}
    own = {name: [] for name in pages}
    for _ in range(rounds):
        for name, folder in pages.items():
            with browser.served(folder) as url, browser.chromium(js_flags=js_flags) as driver:
                driver.execute_cdp_cmd("Browser.grantPermissions", {
                    "origin": url.rstrip("/"),
                    "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
                ready[name].append(browser.open_page(driver, url + "index.html"))
                own[name].append(ready[name][-1] - browser.program_start(driver))
                if after_load:
                    after_load(name, driver, folder)
    return ready, own


def main():
    strict = "--strict" in sys.argv
    arguments = [a for a in sys.argv[1:] if a != "--strict"]
    build = pathlib.Path(arguments[0]).resolve()
    rounds = int(arguments[1]) if len(arguments) > 1 else 7
    pages = {"bare": build / "bare-web", "fieldcalc": max(build.glob("fieldcalc-*-web"))}
    answers, sizes = [], {}
    work = build / "bench-work"
    work.mkdir(exist_ok=True)

    def size_and_answer(name, driver, folder):
        if name == "fieldcalc":
            page = Page(driver, work)
            page.calculate("500")
            page.copied("景深: ±106.429 MM")
            answers.append(driver.execute_script("return performance.now() / 1000;"))
        # After the answer: compressing takes seconds, and the page's clock runs on.
        sizes[name] = downloaded(driver, folder)

    ready, own = first_frames(pages, rounds, after_load=size_and_answer)
    _, own_compiled = first_frames(pages, rounds, js_flags=["--no-wasm-lazy-compilation"])

    print("| page | first frame (median) | downloads | raw | gzip -9 | brotli |")
    print("|---|---|---|---|---|---|")
    for name in pages:
        raw, packed, brotlied = (sum(sizes_[i] for sizes_ in sizes[name].values())
                                 for i in range(3))
        print(f"| {name} | {statistics.median(ready[name]):.2f} s | "
              f"{', '.join(sorted(sizes[name]))} | {raw / MIB:.2f} MiB | {packed / MIB:.2f} MiB | "
              f"{brotlied / MIB:.2f} MiB |")
    for name, (raw, packed, brotlied) in sorted(sizes["fieldcalc"].items()):
        print(f"  {name}: {raw} bytes, {packed} with gzip -9, {brotlied} with brotli")
    for name in pages:
        print(f"  {name}, first frames: {', '.join(f'{t:.2f}' for t in sorted(ready[name]))} s")
    ratio = statistics.median(ready["fieldcalc"]) / statistics.median(ready["bare"])
    for label, times in (("as served", own),
                         ("every function compiled before the start", own_compiled)):
        print(f"  program start to first frame, {label}: bare "
              f"{1000 * statistics.median(times['bare']):.0f} ms, fieldcalc "
              f"{1000 * statistics.median(times['fieldcalc']):.0f} ms")
    answer = statistics.median(answers)
    packed = sum(g for _, g, _ in sizes["fieldcalc"].values())
    print(f"first answer {answer:.2f} s after navigation (median of {rounds}); "
          f"ready at {ratio:.2f} x the bare window")
    failures = []
    if ratio > 1.3:
        slow = f"ready at {ratio:.2f} x the bare window, over 1.3 x"
        if strict:
            failures.append(slow)
        else:
            print(f"NOTE: {slow}")
    if answer > 8:
        failures.append(f"first answer at {answer:.2f} s, over 8 s")
    if packed > 5 * MIB:
        failures.append(f"downloads {packed / MIB:.2f} MiB with gzip -9, over 5 MiB")
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
