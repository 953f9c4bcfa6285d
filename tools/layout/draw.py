#!/usr/bin/env python3
"""Draws the boxes of one module of the editor's layout to a PNG, to look at the layout by eye.

The module is laid out as it is on screen in an editor of --size pixels (500 by default): each
element's fractions (of its parent element's numbers) are applied to the bounds of the component
that places it, from the tables of tools/layout/generate.py. The picture shows the module's area,
magnified by --scale so that the names stay readable, and the pixel rectangles are printed.

    /usr/bin/python3 tools/layout/draw.py ArpHeader -o /tmp/header.png
    /usr/bin/python3 tools/layout/draw.py BottomModuleHolder --edition plugin
    /usr/bin/python3 tools/layout/draw.py SoundModule --page amp --scale 3

Needs Pillow (Debian python3-pil, installed by tools/setup.sh).
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate  # noqa: E402

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    sys.exit("draw.py needs Pillow: apt-get install python3-pil (see tools/setup.sh)")

# Where each family of control parts is repeated: the elements at which such a control sits.
FAMILIES = {
    "@ArpKnob": ["SwingKnob", "UnisonAmount", "SubOscAmount", "Cutoff", "Resonance", "KeyTrack",
                 "DelayMix", "DelayFeedback", "DelayTime"],
    "@MiniKnob": ["Attack", "Decay", "Sustain", "Release"],
    "@PadSelector": ["Transpose", "TransposeOctave", "MinOct", "MaxOct", "OscOctave", "SubOctSelect",
                     "SwingRef"],
    "@ArpSlider": ["MasterVolume"],
    "@HorizontalSlider": ["OscVolume"],
    "@Oscillator": ["OSC1", "OSC2"],
}
# A pad without arrows shows only its back and menu button.
ONLY = {"SwingRef": {"PadSelectorBack"}}
# Popups and the notice lie over everything else: drawn only when asked for.
OVERLAYS = {"MappingPopup", "TarnwellLogoPopup", "@Notice"}
PAGES = {"osc": "AmpFxModule", "amp": "SynthModule"}  # the page each choice leaves out
COLOURS = [(255, 255, 255), (230, 130, 230), (120, 200, 255), (140, 240, 140), (255, 210, 90),
           (255, 120, 120)]


def rows_by_name():
    return {row.name: row for rows in generate.LAYOUT.values() for row in rows}


def host_of(row, edition):
    if isinstance(row.at, dict):
        return row.at.get(edition)
    return row.at


def fractions(row, rows):
    """The element's rectangle as fractions of its parent's numbers (1.0 where there is none)."""
    parent = rows.get(row.parent)
    pw = parent.width if parent and parent.width else None
    ph = parent.height if parent and parent.height else None
    return ((row.x or 0) / pw if pw else 1.0, (row.y or 0) / ph if ph else 1.0,
            row.width / pw if pw else 1.0, row.height / ph if ph else 1.0)


def apply(fr, area):
    x, y, w, h = area
    return (x + fr[0] * w, y + fr[1] * h, fr[2] * w, fr[3] * h)


def pseudo_instances(name, area):
    """Rectangles of the repeated sub-components that a component lays out without elements."""
    x, y, w, h = area
    if name == "MapPadRow":  # eight pads in a row, each padded by 1 %
        return "@MapPad", [(x + i * w / 8 + 0.01 * w / 8, y + 0.01 * h, 0.98 * w / 8, 0.98 * h)
                           for i in range(8)]
    if name == "PatternPreview":  # eight boxes in a row, each padded by 10 %
        return "@PreviewBox", [(x + i * w / 8 + 0.1 * w / 8, y + 0.1 * h, 0.8 * w / 8, 0.8 * h)
                               for i in range(8)]
    if name == "Plugin":  # the notice holder: the middle quarter of the editor
        return "@Notice", [(x + 0.25 * w, y + 0.25 * h, 0.5 * w, 0.5 * h)]
    return None, []


def intersect(a, b):
    x, y = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x, y, max(0.0, right - x), max(0.0, bottom - y))


def layout(size, edition, page, show):
    """Every placed box as (name, rectangle, visible part, depth, label it?), front-most last.

    A component paints only inside its parent component, so the visible part of a box is its
    rectangle clipped by the bounds of every component that holds it."""
    rows = rows_by_name()
    children = {}
    for row in rows.values():
        host = host_of(row, edition)
        if host:
            children.setdefault(host, []).append(row)
    boxes = []

    def hidden(name):
        return name == PAGES[page] or (name in OVERLAYS and name not in show)

    def place_all(members, host_area, clip, depth, labelled):
        for row in members:
            if hidden(row.name):
                continue
            rect = apply(fractions(row, rows), host_area)
            visible = intersect(rect, clip)
            boxes.append((row.name, rect, visible, depth, labelled))
            place(row.name, rect, visible, depth, labelled)

    def place(name, area, clip, depth, labelled):
        place_all(children.get(name, []), area, clip, depth + 1, labelled)
        for family, instances in FAMILIES.items():
            if name in instances:
                members = [r for r in children.get(family, []) if name not in ONLY or r.name in ONLY[name]]
                place_all(members, area, clip, depth + 1, labelled)
        pseudo, rects = pseudo_instances(name, area)
        if pseudo and not hidden(pseudo):
            for i, rect in enumerate(rects):
                # A part inside a repeated sub-component is clipped by that sub-component too.
                visible = intersect(rect, clip)
                boxes.append((pseudo, rect, visible, depth + 1, labelled and i == 0))
                place_all(children.get(pseudo, []), rect, visible, depth + 2, labelled and i == 0)

    editor = (0.0, 0.0, float(size), float(size))
    boxes.append(("Plugin", editor, editor, 0, True))
    place("Plugin", editor, editor, 0, True)
    return boxes


def subtree(boxes, module):
    """The module's own box and everything drawn after it below its depth, up to its siblings."""
    for start, (name, _, _, depth, _) in enumerate(boxes):
        if name == module:
            end = start + 1
            while end < len(boxes) and boxes[end][3] > depth:
                end += 1
            return boxes[start:end]
    sys.exit("no element %s is placed in this edition and page" % module)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("module", help="element whose contents to draw, e.g. ArpHeader or Plugin")
    parser.add_argument("--edition", choices=["standalone", "plugin"], default="standalone")
    parser.add_argument("--page", choices=sorted(PAGES), default="osc", help="sound module page")
    parser.add_argument("--size", type=int, default=500, help="editor size in pixels")
    parser.add_argument("--scale", type=float, default=0, help="magnification (default: fit 1000 px)")
    parser.add_argument("-o", "--out", default="/tmp/layout.png")
    args = parser.parse_args()

    boxes = subtree(layout(args.size, args.edition, args.page, {args.module}), args.module)
    mx, my, mw, mh = boxes[0][1]
    margin = 0.05 * max(mw, mh)
    view = (mx - margin, my - margin, mw + 2 * margin, mh + 2 * margin)
    scale = args.scale or max(1.0, 1000.0 / max(view[2], view[3]))
    image = Image.new("RGB", (max(1, round(view[2] * scale)), max(1, round(view[3] * scale))), (20, 8, 24))
    draw = ImageDraw.Draw(image)
    font = ImageFont.load_default()
    base = boxes[0][3]

    print("%-26s %8s %8s %8s %8s" % ("element", "x", "y", "width", "height"))
    for name, rect, (x, y, w, h), depth, labelled in boxes:
        if labelled:
            seen = "" if all(abs(a - b) < 1e-6 for a, b in zip((x, y, w, h), rect)) else (" hidden" if w <= 0 or h <= 0 else " clipped")
            print("%-26s %8.1f %8.1f %8.1f %8.1f%s" % ((name,) + rect + (seen,)))
        if w <= 0 or h <= 0:
            continue
        colour = COLOURS[(depth - base) % len(COLOURS)]
        left, top = (x - view[0]) * scale, (y - view[1]) * scale
        right, bottom = left + w * scale, top + h * scale
        draw.rectangle([left, top, max(left, right - 1), max(top, bottom - 1)], outline=colour)
        if labelled:
            draw.text((left + 2, top + 1), name, fill=colour, font=font)
    image.save(args.out)
    print("%s: %s at %d px, %d boxes" % (args.out, args.module, args.size, len(boxes)))


if __name__ == "__main__":
    main()
