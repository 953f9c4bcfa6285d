#!/usr/bin/env python3
"""Contact sheets of the generated pictures, for looking at them (not part of the build).

    python3 tools/images/sheet.py OUTPUT-FOLDER [--scale 1.0 0.5 0.25]

Writes one sheet per scale: every picture at its on-screen size in an editor of 1000 x scale
pixels, on a checkerboard so that transparency shows. SVGs are rasterised with rsvg-convert
(Debian librsvg2-bin).
"""

import argparse
import io
import subprocess
import sys
from pathlib import Path

from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))

from generate import OUT, PICTURES  # noqa: E402


def load(picture, scale):
    w = max(1, int(round(picture.size[0] * scale)))
    h = max(1, int(round(picture.size[1] * scale)))
    path = OUT / picture.name
    if path.suffix == ".svg":
        data = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "--keep-aspect-ratio", str(path)],
                              check=True, capture_output=True).stdout
        image = Image.open(io.BytesIO(data)).convert("RGBA")
        return image.resize((w, h), Image.LANCZOS) if image.size != (w, h) else image
    return Image.open(path).convert("RGBA").resize((w, h), Image.LANCZOS)


def checker(size, cell=8):
    image = Image.new("RGBA", size, (40, 40, 46, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, size[1], cell):
        for x in range((y // cell) % 2 * cell, size[0], 2 * cell):
            draw.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(58, 58, 66, 255))
    return image


def sheet(scale, width=1800):
    tiles = [(p.name, load(p, scale)) for p in PICTURES]
    pad, label = 10, 14
    rows, row, x, row_height = [], [], pad, 0
    for name, image in tiles:
        w, h = image.size
        tile_w = max(w, 7 * len(name) // 1) + pad
        if x + tile_w > width and row:
            rows.append((row, row_height))
            row, x, row_height = [], pad, 0
        row.append((name, image, x))
        x += tile_w
        row_height = max(row_height, h + label + pad)
    rows.append((row, row_height))
    height = sum(h for _, h in rows) + pad
    out = checker((width, height))
    draw = ImageDraw.Draw(out)
    y = pad
    for row, row_height in rows:
        for name, image, x in row:
            out.alpha_composite(image, (x, y + label))
            draw.text((x, y), name, fill=(230, 230, 230, 255))
        y += row_height
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", type=Path)
    parser.add_argument("--scale", type=float, nargs="+", default=[1.0, 0.5, 0.25])
    args = parser.parse_args()
    args.folder.mkdir(parents=True, exist_ok=True)
    for scale in args.scale:
        path = args.folder / ("sheet-%d.png" % int(1000 * scale))
        sheet(scale).convert("RGB").save(path)
        print(path)


if __name__ == "__main__":
    main()
