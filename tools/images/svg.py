"""A small SVG writer limited to what juce::Drawable::createFromSVG draws.

Paths, rectangles, circles, ellipses, linear and radial gradients (user-space coordinates), fills,
strokes, opacity and group transforms, nothing else: no filters, masks, CSS or <text>. Text is
turned into paths from the embedded TrueType outlines. Numbers are written with at most two
decimals, so the same drawing always gives the same bytes.
"""

import math
from pathlib import Path

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT_FOLDER = Path(__file__).resolve().parents[2] / "resources" / "BinaryData"


def num(value):
    text = "%.2f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(int(round(c)) for c in rgb[:3])


class Font:
    """Outlines and advances of one embedded TrueType font."""

    _cache = {}

    @classmethod
    def get(cls, file_name):
        if file_name not in cls._cache:
            cls._cache[file_name] = cls(FONT_FOLDER / file_name)
        return cls._cache[file_name]

    def __init__(self, path):
        self.path = path
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upm = self.font["head"].unitsPerEm
        self.cap_height = self.font["OS/2"].sCapHeight
        self.advances = self.font["hmtx"].metrics

    def glyph_name(self, char):
        return self.cmap.get(ord(char), self.cmap[ord("?")])

    def width(self, text, size, spacing=0.0):
        """Advance width of a line at the given em size; spacing is extra em per letter gap."""
        scale = size / self.upm
        total = sum(self.advances[self.glyph_name(c)][0] for c in text) * scale
        return total + spacing * size * max(0, len(text) - 1)

    def outline(self, text, size, x, baseline, spacing=0.0):
        """Path data of a line whose left end lies at x on the baseline."""
        scale = size / self.upm
        pen = SVGPathPen(self.glyphs, ntos=num)
        pen_x = x
        for char in text:
            name = self.glyph_name(char)
            self.glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, pen_x, baseline)))
            pen_x += self.advances[name][0] * scale + spacing * size
        return pen.getCommands()


def fit_size(font, text, cap, max_width, spacing=0.0):
    """The em size that gives capitals of height cap, shrunk until the line fits max_width."""
    size = cap * font.upm / font.cap_height
    width = font.width(text, size, spacing)
    return size * min(1.0, max_width / width) if width > 0 else size


class Paint:
    """A fill or stroke: a colour with opacity, or a gradient reference."""

    def __init__(self, value, opacity=1.0):
        self.value = value
        self.opacity = opacity

    def attributes(self, kind):
        if self.value is None:
            return ' %s="none"' % kind
        if isinstance(self.value, str):
            text = ' %s="url(#%s)"' % (kind, self.value)
        else:
            text = ' %s="%s"' % (kind, hex_colour(self.value))
            alpha = self.value[3] / 255.0 if len(self.value) > 3 else 1.0
            if alpha * self.opacity < 0.999:
                text += ' %s-opacity="%s"' % (kind, num(alpha * self.opacity))
            return text
        if self.opacity < 0.999:
            text += ' %s-opacity="%s"' % (kind, num(self.opacity))
        return text


def as_paint(value):
    if value is None or isinstance(value, Paint):
        return value
    return Paint(value)


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self.next_id = 1

    # Paint servers ---------------------------------------------------------------------------

    def _stops(self, stops):
        lines = []
        for offset, colour in stops:
            alpha = colour[3] / 255.0 if len(colour) > 3 else 1.0
            line = '<stop offset="%s" stop-color="%s"' % (num(offset), hex_colour(colour))
            if alpha < 0.999:
                line += ' stop-opacity="%s"' % num(alpha)
            lines.append(line + "/>")
        return "".join(lines)

    def _new_id(self):
        ident = "g%d" % self.next_id
        self.next_id += 1
        return ident

    def linear(self, x1, y1, x2, y2, stops):
        ident = self._new_id()
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (ident, num(x1), num(y1), num(x2), num(y2), self._stops(stops)))
        return ident

    def vertical(self, y1, y2, stops):
        return self.linear(0, y1, 0, y2, stops)

    def radial(self, cx, cy, r, stops):
        ident = self._new_id()
        self.defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
            % (ident, num(cx), num(cy), num(r), num(cx), num(cy), self._stops(stops)))
        return ident

    # Shapes ----------------------------------------------------------------------------------

    def _style(self, fill, stroke, width, opacity, cap="round"):
        fill = as_paint(fill)
        stroke = as_paint(stroke)
        text = fill.attributes("fill") if fill is not None else ' fill="none"'
        if stroke is not None and width > 0:
            text += stroke.attributes("stroke")
            text += ' stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"' % (num(width), cap)
        if opacity < 0.999:
            text += ' opacity="%s"' % num(opacity)
        return text

    def rect(self, x, y, w, h, r=0.0, fill=None, stroke=None, width=0.0, opacity=1.0):
        corner = ' rx="%s" ry="%s"' % (num(r), num(r)) if r > 0 else ""
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>'
                         % (num(x), num(y), num(w), num(h), corner, self._style(fill, stroke, width, opacity)))

    def circle(self, cx, cy, r, fill=None, stroke=None, width=0.0, opacity=1.0):
        self.body.append('<circle cx="%s" cy="%s" r="%s"%s/>'
                         % (num(cx), num(cy), num(r), self._style(fill, stroke, width, opacity)))

    def path(self, d, fill=None, stroke=None, width=0.0, opacity=1.0, cap="round"):
        self.body.append('<path d="%s"%s/>' % (d, self._style(fill, stroke, width, opacity, cap)))

    def line(self, points, stroke, width, opacity=1.0, closed=False, fill=None):
        self.path(polyline(points, closed), fill=fill, stroke=stroke, width=width, opacity=opacity)

    # Text ------------------------------------------------------------------------------------

    def text(self, text, font_file, cap, cx, cy, fill, max_width=None, spacing=0.0, anchor="middle"):
        """A line of text as one path, its capitals cap high and centred vertically on cy."""
        font = Font.get(font_file)
        size = fit_size(font, text, cap, max_width or 1e9, spacing)
        width = font.width(text, size, spacing)
        x = {"middle": cx - width / 2, "start": cx, "end": cx - width}[anchor]
        baseline = cy + font.cap_height * size / font.upm / 2
        d = font.outline(text, size, x, baseline, spacing)
        if d:
            self.path(d, fill=fill)
        return width

    # Output ----------------------------------------------------------------------------------

    def bytes(self):
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                % (num(self.width), num(self.height), num(self.width), num(self.height)))
        defs = "<defs>\n%s\n</defs>\n" % "\n".join(self.defs) if self.defs else ""
        return (head + defs + "\n".join(self.body) + "\n</svg>\n").encode("utf-8")


def polyline(points, closed=False):
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + ("Z" if closed else "")


def arc_points(cx, cy, r, start_deg, end_deg, steps=None):
    """Points along a circle; 0 degrees points up, angles grow clockwise (as the knobs turn)."""
    steps = steps or max(8, int(abs(end_deg - start_deg) / 6))
    points = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        points.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return points


def rounded_rect_path(x, y, w, h, r):
    """A closed rounded rectangle as path data (for shapes that are combined with others)."""
    r = min(r, w / 2, h / 2)
    k = r * 0.5523
    return ("M%s %s L%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s "
            "L%s %s C%s %s %s %s %s %sZ" % tuple(num(v) for v in (
                x + r, y, x + w - r, y, x + w - r + k, y, x + w, y + r - k, x + w, y + r,
                x + w, y + h - r, x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h,
                x + r, y + h, x + r - k, y + h, x, y + h - r + k, x, y + h - r,
                x, y + r, x, y + r - k, x + r - k, y, x + r, y)))
