"""The PNG pictures: backgrounds, screens, logos, text panels and the brush cursors."""

from look import BOLD, DUSK, LILAC, MAGENTA, MEDIUM, MUTED, MUTED_LIGHT, NIGHT, REGULAR, VIOLET, WHITE
from look import maker_mark, pencil_polygons, product_mark
from raster import Canvas, dithered, star_field, nebula, with_alpha, subtract


def sky(size, seed, top, bottom, stars, clouds, cloud_alpha=(18, 50)):
    """The night sky of the large backgrounds: a violet-to-black fall, soft clouds and stars."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    canvas.fill(canvas.rounded(0, 0, w, h, 0), canvas.vertical(0, h, [(0, top + (255,)), (1, bottom + (255,))]))
    nebula(canvas, seed, clouds, alpha=cloud_alpha)
    star_field(canvas, seed + 1, stars)
    return dithered(canvas.result())


def editor_back(size):
    return sky(size, 3, DUSK, NIGHT, stars=int(size[0] * size[1] / 1400), clouds=9)


def piano_roll_back(size):
    return sky(size, 2, (24, 7, 32), NIGHT, stars=int(size[0] * size[1] / 1800), clouds=6, cloud_alpha=(14, 36))


def band(size, top, bottom, line=None, line_at="bottom", line_width=1.5, shine=0):
    """A translucent horizontal band (header, preview strip) with an accent line on one edge."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    canvas.fill(canvas.rounded(0, 0, w, h, 0), canvas.vertical(0, h, [(0, top), (1, bottom)]))
    if shine:
        canvas.fill(canvas.rounded(0, 0, w, h * 0.5, 0),
                    canvas.vertical(0, h * 0.5, [(0, (255, 255, 255, shine)), (1, (255, 255, 255, 0))]))
    if line:
        y = h - line_width - 0.5 if line_at == "bottom" else 0.5
        mask = canvas.rounded(0, y, w, line_width, 0)
        canvas.fill(mask, canvas.horizontal(0, w, [(0, with_alpha(line, 0)), (0.2, with_alpha(line, 200)),
                                                   (0.5, with_alpha(LILAC, 230)), (0.8, with_alpha(line, 200)),
                                                   (1, with_alpha(line, 0))]))
        canvas.glow(mask, with_alpha(line, 120), 2.0)
    return canvas.result()


def header_back(size):
    return band(size, (34, 8, 40, 215), (20, 5, 24, 232), line=MAGENTA, shine=14)


def preview_back(size):
    return band(size, (30, 5, 30, 165), (15, 5, 10, 205), line=VIOLET, line_width=1.0)


def toolbar_shine(size):
    """A faint sheen over the top half of a bar; everything below it stays visible."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    canvas.fill(canvas.rounded(0, 0, w, h * 0.6, 0),
                canvas.vertical(0, h * 0.6, [(0, (255, 255, 255, 30)), (1, (255, 255, 255, 0))]))
    line = canvas.rounded(0, 0.5, w, 1.0, 0)
    canvas.fill(line, canvas.horizontal(0, w, [(0, (255, 255, 255, 0)), (0.5, (255, 255, 255, 60)),
                                               (1, (255, 255, 255, 0))]))
    return canvas.result()


def panel(canvas, x, y, w, h, r, top, bottom, frame, frame_width=1.0, highlight=18):
    canvas.fill(canvas.rounded(x, y, w, h, r), canvas.vertical(y, y + h, [(0, top), (1, bottom)]))
    if highlight:
        canvas.fill(canvas.rounded(x + 1, y + 1, w - 2, h * 0.4, r),
                    canvas.vertical(y, y + h * 0.4, [(0, (255, 255, 255, highlight)), (1, (255, 255, 255, 0))]))
    canvas.fill(canvas.frame(x, y, w, h, r, frame_width), frame)


def map_back(size):
    """The mapping popup's ground, opaque: it lies over the piano roll."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    canvas.fill(canvas.rounded(0, 0, w, h, 0), canvas.vertical(0, h, [(0, (38, 11, 50, 252)), (1, (16, 4, 18, 252))]))
    nebula(canvas, 11, 5, alpha=(14, 34))
    star_field(canvas, 12, 260, brightness=(40, 170))
    for y in (0.5, h - 2.0):
        canvas.fill(canvas.rounded(0, y, w, 1.5, 0), canvas.horizontal(0, w, [
            (0, (190, 50, 190, 0)), (0.5, (230, 130, 230, 220)), (1, (190, 50, 190, 0))]))
    return dithered(canvas.result())


def map_pad_back(size):
    w, h = size
    canvas = Canvas(w, h)
    panel(canvas, 1, 1, w - 2, h - 2, 6, (50, 16, 62, 245), (24, 7, 30, 245), with_alpha(MUTED_LIGHT, 230))
    return canvas.result()


def screen(size, radius=5, fill=((10, 3, 14, 250), (26, 9, 32, 250))):
    """A recessed display: dark glass, a thin frame, a shadow along its top edge."""
    w, h = size
    canvas = Canvas(w, h)
    canvas.fill(canvas.rounded(0.5, 0.5, w - 1, h - 1, radius), canvas.vertical(0, h, [(0, fill[0]), (1, fill[1])]))
    shadow = canvas.rounded(1, 1, w - 2, min(h * 0.3, 8), radius)
    canvas.fill(shadow, canvas.vertical(0, min(h * 0.3, 8), [(0, (0, 0, 0, 110)), (1, (0, 0, 0, 0))]))
    canvas.fill(canvas.frame(0.5, 0.5, w - 1, h - 1, radius, 1.0), with_alpha(MUTED_LIGHT, 220))
    glass = canvas.rounded(2, h * 0.5, w - 4, h * 0.45, radius)
    canvas.fill(glass, canvas.vertical(h * 0.5, h, [(0, (255, 255, 255, 0)), (1, (255, 255, 255, 10))]))
    return canvas.result()


def number_pad(size):
    return screen(size, radius=5)


def oscillator_screen(size):
    return screen(size, radius=4, fill=((22, 11, 26, 250), (35, 20, 40, 250)))


def player_screen(size):
    return screen(size, radius=5)


def bottom_base(size):
    """The lower panel's ground, under every other picture of it."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    canvas.fill(canvas.rounded(0, 0, w, h, 0), canvas.vertical(0, h, [(0, (28, 8, 36, 236)), (1, (13, 4, 11, 246))]))
    nebula(canvas, 21, 6, alpha=(10, 26))
    star_field(canvas, 22, 220, brightness=(30, 140), big=0.02)
    return dithered(canvas.result())


# The lower panel's sections, in the panel's own pixels at 1000 x 330.
ARP_SECTION = (10, 76, 476, 246)
SOUND_SECTION = (490, 76, 461, 246)
VOLUME_STRIP = (955, 76, 38, 246)


def section_panels(size):
    """The arpeggiator, sound and volume sections of the lower panel."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    for x, y, pw, ph in (ARP_SECTION, SOUND_SECTION, VOLUME_STRIP):
        panel(canvas, x, y, pw, ph, 6, (22, 6, 28, 170), (12, 3, 14, 190), with_alpha(MUTED, 170), highlight=0)
    return canvas.result()


def bottom_frame(size):
    """Light touches over the panels: the rule under the titles and a few faint stars."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    rule = canvas.rounded(20, 73, w - 40, 1.0, 0)
    canvas.fill(rule, canvas.horizontal(0, w, [(0, (190, 50, 190, 0)), (0.5, (230, 130, 230, 140)),
                                               (1, (190, 50, 190, 0))]))
    star_field(canvas, 31, 60, area=(0, 0, w, 70), brightness=(40, 160), big=0.0)
    return canvas.result()


def section_shine(size):
    """A sheen along the top of the arpeggiator section, drawn over its controls: very faint."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    x, y, sw, sh = ARP_SECTION
    canvas.fill(canvas.rounded(x + 1, y + 1, sw - 2, 40, 5),
                canvas.vertical(y, y + 40, [(0, (255, 255, 255, 22)), (1, (255, 255, 255, 0))]))
    return canvas.result()


def link_panel_back(size):
    w, h = size
    canvas = Canvas(w, h, scale=2)
    panel(canvas, 1, 1, w - 2, h - 2, 8, (36, 10, 46, 238), (16, 4, 20, 242), with_alpha(MUTED, 200))
    nebula(canvas, 41, 4, area=(0, 0, w, h), alpha=(12, 30))
    star_field(canvas, 42, 90, area=(8, 8, w - 16, h - 16), brightness=(30, 130), big=0.0)
    return canvas.result()


LINK_PANEL_LINES = [
    ("VELORIN-ARP MIDI", BOLD, 13, WHITE, 0.1),
    ("THE MIDI EFFECT EDITION", MEDIUM, 7.5, LILAC, 0.08),
    None,
    ("The standalone program adds", REGULAR, 8.5, (235, 215, 240), 0.02),
    ("the wavetable synthesiser.", REGULAR, 8.5, (235, 215, 240), 0.02),
]


def text_block(size, lines, gap=10):
    w, h = size
    canvas = Canvas(w, h)
    heights = [gap if line is None else line[2] * 2.0 for line in lines]
    y = (h - sum(heights)) / 2
    for line, height in zip(lines, heights):
        if line is not None:
            text, font, cap, colour, spacing = line
            canvas.fill(canvas.text_mask(text, font, cap, w / 2, y + height / 2, max_width=w * 0.95,
                                         spacing=spacing), colour)
        y += height
    return canvas.result()


def link_panel_text(size):
    return text_block(size, LINK_PANEL_LINES)


def text_button(size, text, hover):
    """The link panel's buttons, as pictures: dark when idle, lit under the mouse."""
    w, h = size
    canvas = Canvas(w, h)
    face = canvas.rounded(1.5, 1.5, w - 3, h - 3, 5)
    if hover:
        canvas.glow(face, with_alpha(LILAC, 150), 1.5)
        canvas.fill(face, canvas.vertical(0, h, [(0, VIOLET + (255,)), (1, MAGENTA + (255,))]))
        ink = WHITE
    else:
        canvas.fill(face, canvas.vertical(0, h, [(0, (40, 13, 50, 255)), (1, (22, 6, 28, 255))]))
        ink = (200, 160, 210)
    canvas.fill(canvas.frame(1.5, 1.5, w - 3, h - 3, 5, 1.0), LILAC if hover else MUTED)
    canvas.fill(canvas.text_mask(text, BOLD, h * 0.3, w / 2, h / 2, max_width=w * 0.82, spacing=0.08), ink)
    return canvas.result()


def draw_shapes(canvas, shapes, paints):
    """The raster twin of look.draw_shapes."""
    for role, kind, geometry in shapes:
        paint = paints[role]
        if kind == "ring":
            cx, cy, r, width = geometry
            mask = subtract(canvas.ellipse(cx, cy, r + width / 2, r + width / 2),
                            canvas.ellipse(cx, cy, r - width / 2, r - width / 2))
        elif kind == "line":
            points, width = geometry
            mask = canvas.stroke(points, width)
        else:
            cx, cy, r = geometry
            mask = canvas.ellipse(cx, cy, r, r)
        canvas.fill(mask, paint)


def maker_logo(size, hover):
    """The header's maker logo, a button: brighter with a halo under the mouse."""
    w, h = size
    canvas = Canvas(w, h)
    ink = WHITE if hover else (225, 205, 235)
    ring = canvas.horizontal(0, h, [(0, LILAC + (255,)), (1, MAGENTA + (255,))])
    if hover:
        halo = canvas.text_mask("TARNWELL", BOLD, h * 0.36, h * 1.02, h / 2, max_width=w - h * 1.06, spacing=0.1,
                                anchor="start")
        canvas.glow(halo, with_alpha(LILAC, 200), 2.5)
        canvas.glow(canvas.ellipse(h * 0.5, h * 0.5, h * 0.4, h * 0.4), with_alpha(LILAC, 160), 2.5)
    draw_shapes(canvas, maker_mark(h * 0.5, h * 0.5, h * 0.46), {"ring": ring, "ink": ink})
    canvas.fill(canvas.text_mask("TARNWELL", BOLD, h * 0.36, h * 1.02, h / 2, max_width=w - h * 1.06, spacing=0.1,
                                 anchor="start"), ink)
    return canvas.result()


def product_logo(size):
    """The header's product logo: the mark over the name."""
    w, h = size
    canvas = Canvas(w, h)
    arm = canvas.horizontal(0, w, [(0.2, LILAC + (255,)), (0.8, MAGENTA + (255,))])
    mark = h * 0.62
    glow = canvas.ellipse(w / 2, mark * 0.55, mark * 0.45, mark * 0.4)
    canvas.glow(glow, with_alpha(VIOLET, 90), 4)
    draw_shapes(canvas, product_mark(w / 2 + mark * 0.06, mark * 0.55, mark * 0.95), {"arm": arm, "dots": WHITE})
    canvas.fill(canvas.text_mask("VELORIN", BOLD, h * 0.17, w / 2, h * 0.83, max_width=w * 0.94, spacing=0.14), WHITE)
    return canvas.result()


def product_watermark(size):
    """The large faint product mark behind the about text and the update notice.

    The about popup shows only the middle 47 % of its width (the element overflows the popup on
    both sides), the notice shows all of it: the mark keeps to the middle."""
    w, h = size
    canvas = Canvas(w, h, scale=2)
    canvas.glow(canvas.ellipse(w / 2, h / 2, h * 0.42, h * 0.36), with_alpha(VIOLET, 120), h * 0.08)
    arm = canvas.horizontal(w / 2 - h * 0.4, w / 2 + h * 0.4, [(0, LILAC + (255,)), (1, MAGENTA + (255,))])
    draw_shapes(canvas, product_mark(w / 2 + h * 0.06, h * 0.5, h * 0.8), {"arm": arm, "dots": WHITE})
    # Faded as a whole, so that overlapping strokes do not add up.
    image = canvas.result()
    image.putalpha(image.getchannel("A").point(lambda a: a * 64 // 255))
    return image


def knob_shadow(size):
    w, h = size
    canvas = Canvas(w, h)
    canvas.glow(canvas.ellipse(w / 2, h / 2 + h * 0.04, w * 0.36, h * 0.36), (0, 0, 0, 200), w * 0.06)
    return canvas.result()


def outlined(canvas, mask, fill, outline=(20, 5, 25, 255), width=1.0):
    """A shape with a dark outline, so a cursor reads on light and dark grounds alike."""
    from PIL import ImageFilter
    grown = mask.filter(ImageFilter.MaxFilter(2 * int(round(canvas.s(width))) + 1))
    canvas.fill(grown, outline)
    canvas.fill(mask, fill)


HOT_SPOT = (5, 5)


def pencil_cursor(size):
    """The pencil brush's pointer: its point is the hot spot."""
    w, h = size
    canvas = Canvas(w, h)
    body, point, ferrule = pencil_polygons(HOT_SPOT, (0.7071, 0.7071), 30, 7)
    shape = canvas.polygon(body)
    outlined(canvas, canvas.polygon(body + point), WHITE)
    canvas.fill(shape, canvas.vertical(0, h, [(0, (250, 240, 252, 255)), (1, (205, 175, 220, 255))]))
    canvas.fill(canvas.polygon(point[:1] + [(p[0] * 0.55 + point[0][0] * 0.45, p[1] * 0.55 + point[0][1] * 0.45)
                                            for p in point[1:]]), (40, 10, 48))
    canvas.fill(canvas.polygon(ferrule), MAGENTA)
    return canvas.result()


def velocity_cursor(size):
    """The velocity brush's pointer: a small arrow whose tip is the hot spot, with velocity bars."""
    w, h = size
    canvas = Canvas(w, h)
    x, y = HOT_SPOT
    tip = [(x, y), (x, y + 13), (x + 3.5, y + 9.5), (x + 9.5, y + 9.5)]
    bars = [(x + 11, 0.5), (x + 16, 0.85), (x + 21, 0.35)]
    outlined(canvas, canvas.polygon(tip), WHITE)
    for bx, level in bars:
        top = 30 - 14 * level
        mask = canvas.rounded(bx, top, 3.5, 30 - top, 1)
        outlined(canvas, mask, (250, 235, 252))
        canvas.fill(canvas.rounded(bx, top, 3.5, 2.5, 1), MAGENTA)
    return canvas.result()
