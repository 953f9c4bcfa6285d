"""The product's look: the palette, the button states and the drawings shared by many pictures.

One accent family (magenta to violet) on a night-sky ground; white for text and "on" highlights;
muted violet for frames and "off". States differ in light, not only in hue: "on" is lit and
glows, "off" is dark with a thin frame, hover brightens, pressed darkens and sinks one unit.
"""

import math

from svg import Svg, arc_points, num, polyline, rounded_rect_path

NIGHT = (15, 5, 10)
DUSK = (30, 8, 40)
MAGENTA = (180, 50, 140)
VIOLET = (190, 50, 190)
LILAC = (230, 130, 230)
WHITE = (255, 255, 255)
MUTED = (100, 50, 100)
MUTED_LIGHT = (120, 80, 120)

BOLD = "Orbitron-Bold.ttf"
MEDIUM = "Orbitron-Medium.ttf"
REGULAR = "Orbitron-Regular.ttf"


class Look:
    def __init__(self, top, bottom, frame, ink, lit=False, shift=0.0, frame_width=1.2, glow=0.0):
        self.top = top
        self.bottom = bottom
        self.frame = frame
        self.ink = ink
        self.lit = lit
        self.shift = shift
        self.frame_width = frame_width
        self.glow = glow


LOOKS = {
    "off": Look((40, 13, 50), (22, 6, 28), MUTED, (170, 125, 180)),
    "offHover": Look((58, 20, 72), (33, 10, 42), (160, 100, 165), (225, 190, 230)),
    "pressedOff": Look((18, 5, 22), (11, 3, 14), (85, 42, 88), (140, 100, 150), shift=1.0),
    "on": Look(VIOLET, MAGENTA, LILAC, WHITE, lit=True, glow=0.45),
    "onHover": Look((218, 92, 218), (204, 74, 168), (248, 190, 248), WHITE, lit=True, glow=0.6),
    "pressedOn": Look((138, 34, 138), (118, 28, 98), (190, 105, 190), (235, 215, 235), lit=True, shift=1.0, glow=0.25),
}


def glow_ring(svg, x, y, w, h, r, colour, strength, spread=2.0):
    """A soft halo as a few widening strokes of falling opacity (no filters in the renderer)."""
    if strength <= 0:
        return
    for i, fraction in enumerate((1.0, 0.55, 0.25)):
        width = spread * (i + 1) * 0.9
        svg.rect(x, y, w, h, r, stroke=colour, width=width, opacity=strength * fraction * 0.5)


def face(svg, look, x, y, w, h, r=5.0):
    """The body of a button: gradient, frame and a faint top highlight, lit states with a halo."""
    y += look.shift
    glow_ring(svg, x, y, w, h, r, LILAC, look.glow)
    gradient = svg.vertical(y, y + h, [(0, look.top), (1, look.bottom)])
    svg.rect(x, y, w, h, r, fill=gradient, stroke=look.frame, width=look.frame_width)
    shine = svg.vertical(y, y + h * 0.55, [(0, (255, 255, 255, 46 if look.lit else 22)), (1, (255, 255, 255, 0))])
    inset = look.frame_width
    svg.rect(x + inset, y + inset, w - 2 * inset, h * 0.5, max(0, r - inset), fill=shine)


def button_svg(size, state, glyph, margin=2.0, radius=5.0):
    """A button face filling the picture (less a margin for the halo) with a glyph on it."""
    w, h = size
    svg = Svg(w, h)
    look = LOOKS[state]
    face(svg, look, margin, margin, w - 2 * margin, h - 2 * margin, radius)
    if glyph:
        glyph(svg, look, (margin, margin + look.shift, w - 2 * margin, h - 2 * margin))
    return svg


def caption(text, cap_fraction=0.34, width_fraction=0.8, font=BOLD, spacing=0.06):
    """A glyph that writes text across the middle of the box."""
    def draw(svg, look, box):
        x, y, w, h = box
        svg.text(text, font, h * cap_fraction, x + w / 2, y + h / 2, look.ink, max_width=w * width_fraction,
                 spacing=spacing)
    return draw


def led(svg, look, cx, cy, r):
    """A small indicator: lit white with a halo when on, a dark dot when off."""
    if look.lit:
        svg.circle(cx, cy, r * 2.0, fill=WHITE, opacity=0.18)
        svg.circle(cx, cy, r, fill=WHITE)
    else:
        svg.circle(cx, cy, r, fill=(20, 5, 24), stroke=look.frame, width=0.8)


# Icons ------------------------------------------------------------------------------------------
# Each takes the box it may use and draws in the look's ink colour.

def icon_box(box, fraction):
    x, y, w, h = box
    side = min(w, h) * fraction
    return x + (w - side) / 2, y + (h - side) / 2, side


def power_icon(svg, look, box):
    x, y, s = icon_box(box, 0.62)
    cx, cy, r = x + s / 2, y + s / 2 + s * 0.04, s * 0.38
    width = s * 0.12
    svg.line(arc_points(cx, cy, r, 35, 325), look.ink, width)
    svg.line([(cx, y + s * 0.02), (cx, cy - s * 0.08)], look.ink, width)


def pencil_polygons(tip, direction, length, width):
    """A pencil from its point along a unit direction: the body, the sharpened point, the ferrule."""
    ux, uy = direction
    vx, vy = -uy, ux

    def p(u, v):
        return (tip[0] + length * u * ux + width * v * vx, tip[1] + length * u * uy + width * v * vy)

    body = [p(0.22, -0.5), p(1.0, -0.5), p(1.0, 0.5), p(0.22, 0.5)]
    point = [p(0.0, 0.0), p(0.22, -0.5), p(0.22, 0.5)]
    ferrule = [p(0.82, -0.5), p(0.88, -0.5), p(0.88, 0.5), p(0.82, 0.5)]
    return body, point, ferrule


def pencil_icon(svg, look, box):
    x, y, s = icon_box(box, 0.7)
    body, point, ferrule = pencil_polygons((x + s * 0.06, y + s * 0.94), (0.7071, -0.7071), s * 1.2, s * 0.24)
    svg.path(polyline(body, True), fill=look.ink, opacity=0.4, stroke=look.ink, width=s * 0.06)
    svg.path(polyline(point, True), fill=look.ink)
    svg.path(polyline(ferrule, True), fill=look.ink)


def cursor_icon(svg, look, box):
    x, y, s = icon_box(box, 0.66)
    points = [(0.22, 0.06), (0.22, 0.86), (0.42, 0.67), (0.56, 0.96), (0.69, 0.90), (0.55, 0.61), (0.80, 0.61)]
    shape = [(x + u * s, y + v * s) for u, v in points]
    svg.path(polyline(shape, True), fill=look.ink, stroke=look.ink, width=s * 0.04)


def velocity_icon(svg, look, box):
    x, y, s = icon_box(box, 0.66)
    heights = (0.45, 0.8, 0.3, 0.62)
    bar = s / 7.0
    for i, level in enumerate(heights):
        bx = x + s * 0.1 + i * bar * 1.75
        top = y + s * (1 - level)
        svg.rect(bx, top, bar, y + s - top, bar * 0.3, fill=look.ink)
        svg.circle(bx + bar / 2, top - bar * 0.2, bar * 0.75, fill=look.ink)


def turn_arrow(svg, look, box, mirrored):
    """A curved arrow over the top, its head on the left end pointing down (mirrored for redo)."""
    x, y, s = icon_box(box, 0.76)
    cx, cy, r = x + s * 0.54, y + s * 0.58, s * 0.3
    width = s * 0.14
    points = arc_points(cx, cy, r, -90, 120)
    head = [(cx - r - s * 0.2, cy - s * 0.04), (cx - r + s * 0.2, cy - s * 0.04), (cx - r, cy + s * 0.24)]
    if mirrored:
        points = [(2 * (x + s / 2) - px, py) for px, py in points]
        head = [(2 * (x + s / 2) - px, py) for px, py in head]
    svg.line(points, look.ink, width)
    svg.path(polyline(head, True), fill=look.ink, stroke=look.ink, width=s * 0.04)


def undo_icon(svg, look, box):
    turn_arrow(svg, look, box, mirrored=False)


def redo_icon(svg, look, box):
    turn_arrow(svg, look, box, mirrored=True)


def gear_icon(svg, look, box):
    x, y, s = icon_box(box, 0.68)
    cx, cy = x + s / 2, y + s / 2
    outer, inner, hole = s * 0.5, s * 0.36, s * 0.15
    teeth = 8
    points = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        radius = outer if i % 4 in (1, 2) else inner
        points.append((cx + radius * math.sin(a), cy - radius * math.cos(a)))
    # The hole runs the other way round, so the default non-zero fill leaves it empty.
    ring = list(reversed(arc_points(cx, cy, hole, 0, 360, 24)))
    svg.path(polyline(points, True) + " " + polyline(ring, True), fill=look.ink)


def folder_icon(svg, look, box):
    x, y, s = icon_box(box, 0.7)
    shape = [(0.05, 0.2), (0.4, 0.2), (0.5, 0.32), (0.95, 0.32), (0.95, 0.85), (0.05, 0.85)]
    svg.path(polyline([(x + u * s, y + v * s) for u, v in shape], True), fill=look.ink, opacity=0.9)
    svg.line([(x + 0.05 * s, y + 0.42 * s), (x + 0.95 * s, y + 0.42 * s)], look.top, s * 0.06)


def play_icon(svg, look, box):
    x, y, s = icon_box(box, 0.56)
    shape = [(x + s * 0.2, y), (x + s * 0.95, y + s / 2), (x + s * 0.2, y + s)]
    svg.path(polyline(shape, True), fill=look.ink, stroke=look.ink, width=s * 0.08)


def division_icon(svg, look, box):
    x, y, s = icon_box(box, 0.6)
    cx, cy = x + s / 2, y + s / 2
    svg.rect(x + s * 0.1, cy - s * 0.07, s * 0.8, s * 0.14, s * 0.05, fill=look.ink)
    svg.circle(cx, y + s * 0.15, s * 0.11, fill=look.ink)
    svg.circle(cx, y + s * 0.85, s * 0.11, fill=look.ink)


def pages_icon(top_lit):
    """Two stacked pages, the shown one lit: the synthesiser's two panel pages."""
    def draw(svg, look, box):
        x, y, w, h = box
        bw, bh = w * 0.56, h * 0.22
        bx = x + (w - bw) / 2
        for index, by in enumerate((y + h * 0.22, y + h * 0.56)):
            shown = (index == 0) == top_lit
            if shown:
                svg.rect(bx - 1, by - 1, bw + 2, bh + 2, 3, fill=WHITE, opacity=0.2)
                svg.rect(bx, by, bw, bh, 2, fill=WHITE)
            else:
                svg.rect(bx, by, bw, bh, 2, fill=(15, 4, 18), stroke=look.ink, width=1.0, opacity=0.9)
    return draw


def chevron(svg, colour, cx, cy, w, h, pointing_right, opacity=1.0):
    d = 1 if pointing_right else -1
    points = [(cx - d * w / 2, cy - h / 2), (cx + d * w / 2, cy), (cx - d * w / 2, cy + h / 2)]
    svg.line(points, colour, w * 0.42, opacity=opacity)


def cross(svg, colour, cx, cy, half, width):
    svg.line([(cx - half, cy - half), (cx + half, cy + half)], colour, width)
    svg.line([(cx - half, cy + half), (cx + half, cy - half)], colour, width)


# Marks -----------------------------------------------------------------------------------------
# The two logos are lists of shapes, so the SVG and the PNG pictures draw the very same marks. A
# shape is (role, kind, geometry): kind "ring" (cx, cy, r, width), "line" (points, width) or
# "dot" (cx, cy, r); the role picks the paint.

def maker_mark(cx, cy, r):
    """Tarnwell's mark: a ring holding a peak over a still lake."""
    peak = [(cx - r * 0.55, cy + r * 0.18), (cx - r * 0.12, cy - r * 0.45), (cx + r * 0.12, cy - r * 0.15),
            (cx + r * 0.28, cy - r * 0.3), (cx + r * 0.58, cy + r * 0.18)]
    wave = [(cx - r * 0.5 + i * r * 0.05, cy + r * 0.42 + r * 0.06 * math.sin(i * 0.9)) for i in range(21)]
    return [("ring", "ring", (cx, cy, r * 0.9, r * 0.16)), ("ink", "line", (peak, r * 0.12)),
            ("ink", "line", (wave, r * 0.09))]


def product_mark(cx, cy, s):
    """Velorin's mark: a V whose right arm climbs on as an arpeggio of notes."""
    bottom = (cx - s * 0.04, cy + s * 0.44)
    shapes = [("arm", "line", ([(cx - s * 0.46, cy - s * 0.42), bottom], s * 0.15)),
              ("arm", "line", ([bottom, (cx + s * 0.18, cy - s * 0.02)], s * 0.15))]
    for i in range(3):
        shapes.append(("dots", "dot", (cx + s * (0.27 + i * 0.1), cy - s * (0.1 + i * 0.12), s * 0.065)))
    return shapes


def draw_shapes(svg, shapes, paints):
    for role, kind, geometry in shapes:
        paint = paints[role]
        if kind == "ring":
            cx, cy, r, width = geometry
            svg.circle(cx, cy, r, stroke=paint, width=width)
        elif kind == "line":
            points, width = geometry
            svg.line(points, paint, width)
        else:
            cx, cy, r = geometry
            svg.circle(cx, cy, r, fill=paint)


def logo_gradient(svg, x1, x2):
    return svg.linear(x1, 0, x2, 0, [(0, LILAC), (0.5, VIOLET), (1, MAGENTA)])


def knob_track(svg, cx, cy, r, width, opacity=1.0):
    """The dim arc of a knob's range, -120 to +120 degrees, with the middle marked."""
    gradient = svg.linear(cx - r, 0, cx + r, 0, [(0, (110, 40, 160)), (0.5, VIOLET), (1, MAGENTA)])
    svg.line(arc_points(cx, cy, r, -120, 120), gradient, width, opacity=opacity * 0.75)
    for angle in (-120, 0, 120):
        a = math.radians(angle)
        svg.circle(cx + r * math.sin(a), cy - r * math.cos(a), width * 0.42, fill=LILAC, opacity=opacity)


def rounded(x, y, w, h, r):
    return rounded_rect_path(x, y, w, h, r)

