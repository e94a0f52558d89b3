#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT
"""Folds the web page and what it loads into one .html that opens from disk.

The page loads fieldcalc.js and qtloader.js beside it, and fieldcalc.js fetches
fieldcalc.wasm, which a browser refuses for a page opened as a file. The two
scripts are inlined, and the WebAssembly travels inside the page as data that a
stand-in for fetch() hands over.
usage: single-file.py PAGE_FOLDER OUTPUT.html
"""
import base64
import pathlib
import re
import sys


def inline_script(html, folder, name):
    tag = f'<script src="{name}"></script>'
    if tag not in html:
        sys.exit(f"single-file: {folder}/index.html does not load {name}")
    code = (folder / name).read_text(encoding="utf-8").replace("</script", "<\\/script")
    return html.replace(tag, f"<script>\n{code}\n</script>")


def main():
    folder, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    html = (folder / "index.html").read_text(encoding="utf-8")
    wasm = base64.b64encode((folder / "fieldcalc.wasm").read_bytes()).decode("ascii")
    stand_in = "\n".join([
        "<script>",
        "(() => {",
        f'  const wasm = "{wasm}";',
        "  const fetchFromNetwork = window.fetch.bind(window);",
        "  window.fetch = (resource, options) => {",
        "    if (String(resource).split('/').pop() !== 'fieldcalc.wasm')",
        "      return fetchFromNetwork(resource, options);",
        "    const bytes = Uint8Array.from(atob(wasm), (c) => c.charCodeAt(0));",
        "    return Promise.resolve(new Response(bytes, {headers: {'Content-Type': 'application/wasm'}}));",
        "  };",
        "})();",
        "</script>",
    ])
    # What only a hosted page has: the manifest and the icon beside it.
    html = re.sub(r"\s*<!-- hosted -->.*?<!-- /hosted -->", "", html, flags=re.S)
    html = inline_script(html, folder, "fieldcalc.js")
    html = inline_script(html, folder, "qtloader.js")
    first_script = html.index("<script>")
    html = html[:first_script] + stand_in + "\n  " + html[first_script:]
    output.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
