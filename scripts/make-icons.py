#!/usr/bin/python3
"""Writes the designer's command and widget icons: single glyph outlines cut from the FontAwesome 4.7
font of Debian's fonts-font-awesome (SIL Open Font License 1.1), one SVG per icon, so the designer
can recolour it to the theme: every fill "#333" in the command folders, "currentColor" in the
widget-icon folder (widgets/), which the docks read from disk. The few icons without a glyph in that
font get a small drawing of their own, written below with the same fill.

Run from anywhere: /usr/bin/python3 scripts/make-icons.py (needs python3-fonttools)."""

import os
import re
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"
CSS = "/usr/share/fonts-font-awesome/css/font-awesome.css"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "designer", "resources", "img")

# icon file (without ".svg") -> glyph name of the font's style sheet, per folder below img/.
GLYPHS = {
    "themes/fontawesome": {
        # welcome page and style sheet
        "box-archive": "archive", "code": "code", "cubes": "cubes", "desktop": "desktop",
        "file-circle-plus": "file", "folder-open": "folder-open", "globe": "globe",
        "language": "language", "microchip": "microchip", "rotate-left": "rotate-left",
        "updowx": "sort",
        # ribbon commands
        "diagram-project": "sitemap", "folder-closed": "folder", "floppy-disk": "floppy-o",
        "file-export": "share-square-o", "sliders": "sliders", "gujian": "microchip",
        "pingbao": "television", "right-from-bracket": "sign-out", "rotate-right": "rotate-right",
        "scissors": "scissors", "copy": "files-o", "paste": "clipboard", "trash": "trash",
        "check-double": "check-square-o", "align-left": "align-left", "align-right": "align-right",
        "align-center-h": "align-center", "object-group": "object-group",
        "object-ungroup": "object-ungroup", "magnet": "magnet", "grip-lines": "bars", "eye": "eye",
        "play": "play", "stop": "stop", "earth-asia": "globe", "flag-usa": "flag",
        "square-plus": "plus-square", "trash-can": "trash-o", "upload": "upload", "user": "user",
        "alarm": "bell", "chevron-up": "chevron-up", "border-all": "th",
        "movetofront": "angle-double-up", "movetoback": "angle-double-down",
        "moveforward": "angle-up", "movebackward": "angle-down",
        # widget types of the Lua widget library
        "bars": "bars", "bars-progress": "tasks", "bell": "bell", "calculator": "calculator",
        "caret-down": "caret-down", "chart-line": "line-chart", "circle-notch": "circle-o-notch",
        "film": "film", "folder": "folder", "font": "font", "gauge": "tachometer", "image": "image",
        "keyboard": "keyboard-o", "lightbulb": "lightbulb-o", "list": "list", "slash": "minus",
        "square": "square", "square-check": "check-square", "square-full": "square-o", "table": "table",
        "toggle-on": "toggle-on",
    },
    "themes/ribbon": {
        "magnifier": "search", "magnifier-plus": "search-plus", "magnifier-minus": "search-minus",
    },
    # widget types, data variables and page types in the project tree and the screen manager
    "widgets": {
        "bars": "bars", "bell": "bell", "chart-bar": "bar-chart", "chart-line": "line-chart",
        "clock-four": "clock-o", "file-code": "file-code-o", "file-lines": "file-text-o", "font": "font",
        "lightbulb": "lightbulb-o", "question-circle": "question-circle", "square": "square",
    },
}

# The fill of every shape of a folder; "#333" where the folder is not named.
FILLS = {"widgets": "currentColor"}

# Drawn icons (viewBox 0 0 64 64): alignment marks, the ruler and the dashed panel.
# "#333" stands for the folder's fill and is replaced on writing.
BAR = '<rect fill="#333" x="%d" y="%d" width="%d" height="%d"/>'
HALF_DASHED = [BAR % (14, 4, 36, 6), BAR % (14, 4, 6, 28), BAR % (44, 4, 6, 28), BAR % (14, 38, 6, 6),
               BAR % (14, 50, 6, 10), BAR % (44, 38, 6, 6), BAR % (44, 50, 6, 10), BAR % (26, 54, 12, 6)]
# A tap: handle on its stem, the body, the spout turning down, and a drop below it.
FAUCET = ['<path fill="#333" d="M22 6h20v6H35v6h-6v-6h-7z"/>',
          '<path fill="#333" d="M8 22h30c9.9 0 18 8.1 18 18v4H44v-4c0-3.3-2.7-6-6-6H8z"/>',
          '<path fill="#333" d="M50 50c0 0-4 5.5-4 8a4 4 0 0 0 8 0c0-2.5-4-8-4-8z"/>']

DRAWN = {
    "themes/fontawesome/align-top": [BAR % (4, 4, 56, 6), BAR % (12, 14, 14, 40), BAR % (36, 14, 14, 26)],
    "themes/fontawesome/align-bottom": [BAR % (4, 54, 56, 6), BAR % (12, 10, 14, 40), BAR % (36, 24, 14, 26)],
    "themes/fontawesome/align-center-v": [BAR % (4, 29, 56, 6), BAR % (12, 10, 14, 44), BAR % (36, 18, 14, 28)],
    "themes/fontawesome/align-justify-h": [BAR % (4, 8, 6, 48), BAR % (54, 8, 6, 48), BAR % (18, 16, 10, 32),
                                           BAR % (36, 16, 10, 32)],
    "themes/fontawesome/align-justify-v": [BAR % (8, 4, 48, 6), BAR % (8, 54, 48, 6), BAR % (16, 18, 32, 10),
                                           BAR % (16, 36, 32, 10)],
    "themes/fontawesome/ruler": ['<path fill="#333" d="M4 22h56v20H4zM8 26v12h48V26h-4v6h-3v-6h-5v8h-3v-8h-5v6h-3'
                                 'v-6h-5v8h-3v-8h-5v6h-3v-6z" fill-rule="evenodd"/>'],
    "themes/fontawesome/file-half-dashed": HALF_DASHED,
    "widgets/file-half-dashed": HALF_DASHED,
    "widgets/faucet": FAUCET,
}


def css_codepoints():
    text = open(CSS, encoding="utf-8").read()
    points = {}
    for block in re.finditer(r"((?:\.fa-[a-z0-9-]+:before,?\s*)+)\{\s*content:\s*\"\\([0-9a-f]+)\"", text):
        for name in re.findall(r"\.fa-([a-z0-9-]+):before", block.group(1)):
            points[name] = int(block.group(2), 16)
    return points


def main():
    font = TTFont(FONT)
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    ascent = font["hhea"].ascent
    em = font["head"].unitsPerEm
    points = css_codepoints()
    written = 0
    for folder, table in GLYPHS.items():
        fill = FILLS.get(folder, "#333")
        os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
        for icon, glyph in sorted(table.items()):
            if glyph not in points or points[glyph] not in cmap:
                sys.exit("make-icons: no glyph %s in %s" % (glyph, FONT))
            name = cmap[points[glyph]]
            pen = SVGPathPen(glyphs)
            glyphs[name].draw(pen)
            width = font["hmtx"][name][0]
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d"><path transform="translate(0,%d) '
                   'scale(1,-1)" fill="%s" d="%s"/></svg>\n' % (width, em, ascent, fill, pen.getCommands()))
            with open(os.path.join(ROOT, folder, icon + ".svg"), "w", encoding="utf-8") as out:
                out.write(svg)
            written += 1
    for path, shapes in sorted(DRAWN.items()):
        fill = FILLS.get(os.path.dirname(path), "#333")
        body = "".join(shapes).replace('fill="#333"', 'fill="%s"' % fill)
        os.makedirs(os.path.join(ROOT, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(ROOT, path + ".svg"), "w", encoding="utf-8") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">%s</svg>\n' % body)
        written += 1
    print("make-icons: %d icons written below %s" % (written, os.path.normpath(ROOT)))


if __name__ == "__main__":
    main()
