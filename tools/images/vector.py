"""The SVG pictures. Each function returns the finished Svg; its viewBox is the picture's size."""

import math

from look import *
from svg import Svg, arc_points, polyline


# Buttons ----------------------------------------------------------------------------------------

def labelled_button(size, state, text, cap=0.34, width=0.8):
    return button_svg(size, state, caption(text, cap, width))


def icon_button(size, state, icon):
    return button_svg(size, state, icon)


def lamp_button(size, state, text):
    """A button with a lamp before its caption (learn, momentary)."""
    def glyph(svg, look, box):
        x, y, w, h = box
        led(svg, look, x + h * 0.4, y + h / 2, h * 0.11)
        svg.text(text, BOLD, h * 0.3, x + h * 0.7, y + h / 2, look.ink, max_width=w - h * 0.9, spacing=0.05,
                 anchor="start")
    return button_svg(size, state, glyph)


def rectangle_button(size, state):
    """A plain wide button; its caption is drawn by the widget."""
    return button_svg(size, state, None, margin=3.0, radius=6.0)


def led_toggle(size, state):
    """The on/off square: a lit face with a white lamp when on, a dark one when off."""
    w, h = size
    svg = Svg(w, h)
    look = LOOKS[state]
    m = w * 0.12
    face(svg, look, m, m, w - 2 * m, h - 2 * m, w * 0.18)
    cx, cy = w / 2, h / 2 + look.shift
    if look.lit:
        svg.circle(cx, cy, w * 0.2, fill=WHITE, opacity=0.25)
        svg.rect(cx - w * 0.13, cy - h * 0.13, w * 0.26, h * 0.26, w * 0.05, fill=WHITE)
    else:
        svg.rect(cx - w * 0.13, cy - h * 0.13, w * 0.26, h * 0.26, w * 0.05, fill=(14, 4, 16),
                 stroke=look.ink, width=w * 0.03, opacity=0.9)
    return svg


def pill_switch(size, state, on_text="ON", off_text="OFF"):
    """A sliding switch: the knob sits right on a lit track when on, left on a dark one when off."""
    w, h = size
    svg = Svg(w, h)
    look = LOOKS[state]
    m = 2.0
    th = h - 2 * m
    face(svg, look, m, m, w - 2 * m, th, th / 2)
    y = m + look.shift
    r = th / 2 - 2.5
    if look.lit:
        cx = w - m - th / 2
        svg.circle(cx, y + th / 2, r + 2.0, fill=WHITE, opacity=0.25)
        svg.circle(cx, y + th / 2, r, fill=WHITE)
        svg.text(on_text, BOLD, th * 0.36, (m + th * 0.4 + cx - r) / 2 + th * 0.1, y + th / 2, WHITE,
                 max_width=w * 0.45, spacing=0.08)
    else:
        cx = m + th / 2
        svg.circle(cx, y + th / 2, r, fill=look.ink, opacity=0.85)
        svg.text(off_text, BOLD, th * 0.36, (cx + r + w - m - th * 0.4) / 2 - th * 0.1, y + th / 2, look.ink,
                 max_width=w * 0.45, spacing=0.08)
    return svg


def input_switch(size, state, keys_lit):
    """Two segments, KEYS and MIDI; the chord source is the lit one."""
    w, h = size
    svg = Svg(w, h)
    look = LOOKS[state]
    m = 2.0
    face(svg, LOOKS["offHover" if "Hover" in state else "off"], m, m, w - 2 * m, h - 2 * m, 5)
    half = (w - 2 * m) / 2
    lit = LOOKS["onHover" if "Hover" in state else "on"]
    for index, text in enumerate(("KEYS", "MIDI")):
        x = m + index * half
        if (index == 0) == keys_lit:
            gradient = svg.vertical(m, h - m, [(0, lit.top), (1, lit.bottom)])
            svg.rect(x + 1.5, m + 1.5, half - 3, h - 2 * m - 3, 4, fill=gradient, stroke=lit.frame, width=0.8)
            svg.text(text, BOLD, h * 0.3, x + half / 2, h / 2, WHITE, max_width=half * 0.78, spacing=0.06)
        else:
            svg.text(text, BOLD, h * 0.3, x + half / 2, h / 2, look.ink, max_width=half * 0.78, spacing=0.06)
    return svg


def arrow(size, state, pointing_right):
    """A chevron in the middle of a generous box (the layout makes the boxes much larger)."""
    w, h = size
    svg = Svg(w, h)
    colour = {"off": (205, 160, 215), "hover": WHITE, "pressed": MAGENTA}[state]
    shift = 1.0 if state == "pressed" else 0.0
    cx, cy = w / 2, h / 2 + shift
    cw, ch = w * 0.22, h * 0.3
    if state == "hover":
        chevron_glow(svg, cx, cy, cw, ch, pointing_right)
    chevron(svg, colour, cx, cy, cw, ch, pointing_right)
    return svg


def chevron_glow(svg, cx, cy, cw, ch, pointing_right):
    d = 1 if pointing_right else -1
    points = [(cx - d * cw / 2, cy - ch / 2), (cx + d * cw / 2, cy), (cx - d * cw / 2, cy + ch / 2)]
    svg.line(points, LILAC, cw * 0.9, opacity=0.25)


def delete_icon(size, hover):
    w, h = size
    svg = Svg(w, h)
    half = min(w, h) * 0.3
    if hover:
        svg.circle(w / 2, h / 2, min(w, h) * 0.48, fill=MAGENTA, opacity=0.35)
    cross(svg, WHITE if hover else (200, 150, 210), w / 2, h / 2, half, min(w, h) * 0.16)
    return svg


# Knobs and sliders ------------------------------------------------------------------------------

def knob_housing(size):
    """The bezel around the big knob, with the range track; the disc sits on its inner 5/7."""
    w, h = size
    svg = Svg(w, h)
    cx, cy, r = w / 2, h / 2, w * 0.48
    body = svg.radial(cx, cy * 0.8, r * 1.1, [(0, (46, 16, 58)), (0.75, (24, 7, 30)), (1, (12, 3, 14))])
    svg.circle(cx, cy, r, fill=body, stroke=MUTED, width=w * 0.012)
    knob_track(svg, cx, cy, w * 0.42, w * 0.04)
    return svg


def knob_disc(size):
    w, h = size
    svg = Svg(w, h)
    cx, cy, r = w / 2, h / 2, w * 0.47
    body = svg.radial(cx - r * 0.3, cy - r * 0.4, r * 1.6, [(0, (88, 40, 104)), (0.55, (42, 13, 54)), (1, (20, 5, 24))])
    svg.circle(cx, cy, r, fill=body, stroke=(160, 100, 170), width=w * 0.015)
    rim = svg.vertical(cy - r, cy + r, [(0, (255, 255, 255, 60)), (0.5, (255, 255, 255, 0))])
    svg.circle(cx, cy, r * 0.9, stroke=rim, width=w * 0.02)
    return svg


def knob_handle(size):
    """The pointer of the big knob: a white bar from near the centre to the rim, pointing up."""
    w, h = size
    svg = Svg(w, h)
    cx = w / 2
    svg.line([(cx, h * 0.1), (cx, h * 0.36)], LILAC, w * 0.12, opacity=0.3)
    svg.line([(cx, h * 0.1), (cx, h * 0.36)], WHITE, w * 0.06)
    return svg


def mini_knob_back(size):
    """The small knob's disc inside its range track; the box is a little wider than high."""
    w, h = size
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2
    knob_track(svg, cx, cy, h * 0.44, h * 0.05)
    body = svg.radial(cx - h * 0.1, cy - h * 0.14, h * 0.5, [(0, (88, 40, 104)), (0.6, (40, 12, 52)), (1, (18, 5, 22))])
    svg.circle(cx, cy, h * 0.33, fill=body, stroke=(160, 100, 170), width=h * 0.015)
    return svg


def mini_knob_handle(size):
    """The small knob's pointer and its lamp on the track (the track radius of the back)."""
    w, h = size
    svg = Svg(w, h)
    cx = w / 2
    svg.line([(cx, h * 0.22), (cx, h * 0.4)], WHITE, w * 0.07)
    svg.circle(cx, h * 0.06, w * 0.06, fill=LILAC, opacity=0.4)
    svg.circle(cx, h * 0.06, w * 0.035, fill=WHITE)
    return svg


def fader_track(size):
    """The master fader's slot; the level meter is drawn into its right half."""
    w, h = size
    svg = Svg(w, h)
    slot = svg.vertical(0, h, [(0, (10, 2, 12)), (1, (22, 6, 28))])
    svg.rect(w * 0.26, 2, w * 0.48, h - 4, w * 0.2, fill=slot, stroke=MUTED, width=0.8)
    for i in range(11):
        y = 6 + (h - 12) * i / 10
        length = w * (0.2 if i % 5 == 0 else 0.12)
        svg.line([(0.5, y), (0.5 + length, y)], MUTED_LIGHT, 0.8)
        svg.line([(w - 0.5 - length, y), (w - 0.5, y)], MUTED_LIGHT, 0.8)
    return svg


def fader_cap(size):
    w, h = size
    svg = Svg(w, h)
    body = svg.vertical(2, h - 2, [(0, (222, 200, 230)), (0.5, (160, 128, 178)), (1, (96, 66, 112))])
    svg.rect(1, 2, w - 2, h - 4, 3, fill=body, stroke=(60, 30, 70), width=0.8)
    svg.line([(3, h / 2), (w - 3, h / 2)], WHITE, 1.6)
    svg.line([(3, h / 2 - 4), (w - 3, h / 2 - 4)], (80, 50, 96), 0.8)
    svg.line([(3, h / 2 + 4), (w - 3, h / 2 + 4)], (80, 50, 96), 0.8)
    return svg


def slider_track(size):
    w, h = size
    svg = Svg(w, h)
    groove = svg.vertical(h * 0.3, h * 0.7, [(0, (10, 2, 12)), (1, (26, 7, 32))])
    svg.rect(1, h * 0.32, w - 2, h * 0.36, h * 0.18, fill=groove, stroke=MUTED, width=0.8)
    light = svg.linear(0, 0, w, 0, [(0, (110, 40, 160, 150)), (1, (180, 50, 140, 150))])
    svg.rect(3, h * 0.45, w - 6, h * 0.1, h * 0.05, fill=light)
    return svg


def slider_cap(size):
    w, h = size
    svg = Svg(w, h)
    body = svg.linear(0, 0, w, 0, [(0, (222, 200, 230)), (0.5, (160, 128, 178)), (1, (96, 66, 112))])
    svg.rect(1, 2, w - 2, h - 4, 2.5, fill=body, stroke=(60, 30, 70), width=0.8)
    svg.line([(w / 2, 5), (w / 2, h - 5)], WHITE, 1.4)
    return svg


# Panels and odd pieces --------------------------------------------------------------------------

def tooltip_back(size):
    w, h = size
    svg = Svg(w, h)
    glow_ring(svg, 3, 3, w - 6, h - 6, 6, LILAC, 0.35, 1.2)
    body = svg.vertical(3, h - 3, [(0, (44, 14, 56, 245)), (1, (22, 6, 28, 245))])
    svg.rect(3, 3, w - 6, h - 6, 6, fill=body, stroke=LILAC, width=1.2)
    return svg


def section_back(size):
    """The back of a panel section: a faint panel with a lit band along its top edge."""
    w, h = size
    svg = Svg(w, h)
    body = svg.vertical(0, h, [(0, (44, 14, 58, 150)), (1, (20, 5, 26, 90))])
    svg.rect(1, 1, w - 2, h - 2, 4, fill=body, stroke=MUTED_LIGHT, width=1.0, opacity=0.8)
    band = svg.vertical(1, h * 0.22, [(0, (190, 50, 190, 70)), (1, (190, 50, 190, 0))])
    svg.rect(2, 2, w - 4, h * 0.2, 3, fill=band)
    edge = svg.linear(0, 0, w, 0, [(0, (230, 130, 230, 0)), (0.5, (230, 130, 230, 170)), (1, (230, 130, 230, 0))])
    svg.rect(8, 1.2, w - 16, 1.2, 0.6, fill=edge)
    return svg


def keyswitch_strip(size):
    """Eight key cells, the first lit: which note of a row of keys selects which slot."""
    w, h = size
    svg = Svg(w, h)
    cell = w / 8
    for i in range(8):
        look = LOOKS["on" if i == 0 else "off"]
        face(svg, look, i * cell + 4, 4, cell - 8, h - 8, 4)
        svg.text("%d" % (i + 1), BOLD, h * 0.32, i * cell + cell / 2, h / 2, look.ink)
    return svg


def resizer(size):
    """Grip lines in the visible corner: the element reaches 12 units past the window's edges."""
    w, h = size
    svg = Svg(w, h)
    corner = w * 0.74
    for i, reach in enumerate((0.42, 0.28, 0.14)):
        a = corner - w * reach
        svg.line([(corner - w * 0.04, a), (a, corner - w * 0.04)], LILAC, w * 0.04, opacity=0.85 - i * 0.1)
    return svg


def maker_logo(size):
    w, h = size
    svg = Svg(w, h)
    draw_shapes(svg, maker_mark(h * 0.5, h * 0.5, h * 0.46), {"ring": logo_gradient(svg, 0, h), "ink": WHITE})
    svg.text("TARNWELL", BOLD, h * 0.42, h * 1.08, h * 0.5, WHITE, max_width=w - h * 1.12, spacing=0.1, anchor="start")
    return svg


ABOUT_LINES = [
    ("VELORIN-ARP", BOLD, 30, WHITE, 0.12),
    ("ARPEGGIATOR AND STEP-PATTERN SEQUENCER", MEDIUM, 13, LILAC, 0.06),
    ("WITH A BUILT-IN WAVETABLE SYNTHESISER", MEDIUM, 13, LILAC, 0.06),
    None,
    ("Draw a pattern, hold a chord,", REGULAR, 14, (235, 215, 240), 0.03),
    ("and it plays in time with your music.", REGULAR, 14, (235, 215, 240), 0.03),
    None,
    ("DESIGNED AND BUILT BY TARNWELL", BOLD, 11, (200, 150, 210), 0.1),
]


def about_text(size):
    w, h = size
    svg = Svg(w, h)
    gaps = {None: 16}
    heights = [gaps[None] if line is None else line[2] * 1.9 for line in ABOUT_LINES]
    y = (h - sum(heights)) / 2
    for line, height in zip(ABOUT_LINES, heights):
        if line is not None:
            text, font, cap, colour, spacing = line
            svg.text(text, font, cap, w / 2, y + height / 2, colour, max_width=w * 0.96, spacing=spacing)
        y += height
    return svg


# The about popup's icons: plain generic glyphs in the accent, no company's mark.

def people_icon(size):
    w, h = size
    svg = Svg(w, h)
    for cx, scale, colour in ((w * 0.66, 0.82, (200, 150, 210)), (w * 0.4, 1.0, LILAC)):
        r = h * 0.14 * scale
        svg.circle(cx, h * 0.34, r, fill=colour)
        svg.path("M%s %s C%s %s %s %s %s %s Z" % tuple(num(v) for v in (
            cx - r * 2.1, h * 0.84, cx - r * 2.1, h * 0.52, cx + r * 2.1, h * 0.52, cx + r * 2.1, h * 0.84)),
            fill=colour)
    return svg


def photo_icon(size):
    w, h = size
    svg = Svg(w, h)
    svg.rect(w * 0.1, h * 0.18, w * 0.8, h * 0.64, h * 0.1, stroke=LILAC, width=h * 0.07)
    svg.path(polyline([(w * 0.2, h * 0.72), (w * 0.42, h * 0.42), (w * 0.56, h * 0.6), (w * 0.66, h * 0.5),
                       (w * 0.8, h * 0.72)], True), fill=LILAC)
    svg.circle(w * 0.7, h * 0.34, h * 0.07, fill=WHITE)
    return svg


def briefcase_icon(size):
    w, h = size
    svg = Svg(w, h)
    svg.rect(w * 0.36, h * 0.16, w * 0.28, h * 0.2, h * 0.06, stroke=LILAC, width=h * 0.07)
    svg.rect(w * 0.1, h * 0.3, w * 0.8, h * 0.54, h * 0.08, fill=LILAC)
    svg.rect(w * 0.1, h * 0.5, w * 0.8, h * 0.05, 0, fill=(60, 20, 70))
    svg.rect(w * 0.44, h * 0.46, w * 0.12, h * 0.13, h * 0.02, fill=WHITE)
    return svg


def video_icon(size):
    w, h = size
    svg = Svg(w, h)
    svg.rect(w * 0.1, h * 0.22, w * 0.56, h * 0.56, h * 0.1, fill=LILAC)
    svg.path(polyline([(w * 0.7, h * 0.42), (w * 0.9, h * 0.26), (w * 0.9, h * 0.74), (w * 0.7, h * 0.58)], True),
             fill=LILAC)
    svg.circle(w * 0.24, h * 0.36, h * 0.06, fill=WHITE)
    return svg


def chat_icon(size):
    w, h = size
    svg = Svg(w, h)
    svg.path(rounded(w * 0.36, h * 0.3, w * 0.54, h * 0.4, h * 0.12) + " " + polyline(
        [(w * 0.7, h * 0.68), (w * 0.8, h * 0.82), (w * 0.8, h * 0.66)], True), fill=(200, 150, 210))
    svg.path(rounded(w * 0.1, h * 0.16, w * 0.58, h * 0.42, h * 0.12) + " " + polyline(
        [(w * 0.2, h * 0.56), (w * 0.2, h * 0.72), (w * 0.34, h * 0.56)], True), fill=LILAC)
    for i in range(3):
        svg.circle(w * (0.26 + i * 0.13), h * 0.37, h * 0.045, fill=(60, 20, 70))
    return svg
