"""Drawing helpers for the PNG pictures, on top of PIL.

A Canvas is drawn at a multiple of its final size and reduced with a box filter at the end, which
gives smooth edges without PIL's unantialiased primitives showing. Every operation used here is
deterministic: the same calls give the same pixels, and PNGs are written without metadata.
"""

import io
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from svg import FONT_FOLDER, Font


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    c1 = tuple(c1) + ((255,) if len(c1) == 3 else ())
    c2 = tuple(c2) + ((255,) if len(c2) == 3 else ())
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def with_alpha(colour, alpha):
    return tuple(colour[:3]) + (int(round(alpha)),)


def stops_at(stops, t):
    """Colour of a gradient (list of (offset, rgba)) at t in 0..1."""
    if t <= stops[0][0]:
        return mix(stops[0][1], stops[0][1], 0)
    for (o1, c1), (o2, c2) in zip(stops, stops[1:]):
        if t <= o2:
            return mix(c1, c2, 0 if o2 == o1 else (t - o1) / (o2 - o1))
    return mix(stops[-1][1], stops[-1][1], 0)


class Canvas:
    def __init__(self, width, height, scale=4, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.scale = scale
        self.size = (width * scale, height * scale)
        self.image = Image.new("RGBA", self.size, background)

    # Coordinates are given in final pixels; s() turns them into canvas pixels.
    def s(self, value):
        return value * self.scale

    def box(self, x, y, w, h):
        return [self.s(x), self.s(y), self.s(x + w) - 1, self.s(y + h) - 1]

    def new_mask(self):
        return Image.new("L", self.size, 0)

    def new_layer(self):
        return Image.new("RGBA", self.size, (0, 0, 0, 0))

    def composite(self, layer, opacity=1.0):
        if opacity < 1.0:
            alpha = layer.getchannel("A").point(lambda a: int(round(a * opacity)))
            layer = layer.copy()
            layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    # Paint sources: a colour or an image of the canvas size.
    def vertical(self, y1, y2, stops):
        return self._gradient(stops, lambda x, y: (y - self.s(y1)) / max(1e-9, self.s(y2) - self.s(y1)), rows=True)

    def horizontal(self, x1, x2, stops):
        return self._gradient(stops, lambda x, y: (x - self.s(x1)) / max(1e-9, self.s(x2) - self.s(x1)), rows=False)

    def _gradient(self, stops, t_of, rows):
        w, h = self.size
        if rows:
            strip = Image.new("RGBA", (1, h))
            for y in range(h):
                strip.putpixel((0, y), stops_at(stops, min(1, max(0, t_of(0, y + 0.5)))))
            return strip.resize((w, h), Image.NEAREST)
        strip = Image.new("RGBA", (w, 1))
        for x in range(w):
            strip.putpixel((x, 0), stops_at(stops, min(1, max(0, t_of(x + 0.5, 0)))))
        return strip.resize((w, h), Image.NEAREST)

    def fill(self, mask, paint, opacity=1.0):
        """Paints the masked area with a colour or a paint image."""
        if isinstance(paint, Image.Image):
            layer = paint.copy()
            layer.putalpha(ImageChops.multiply(paint.getchannel("A"), mask))
        else:
            colour = tuple(paint) + ((255,) if len(paint) == 3 else ())
            layer = Image.new("RGBA", self.size, colour[:3] + (0,))
            alpha = mask.point(lambda m: m * colour[3] // 255) if colour[3] < 255 else mask
            layer.putalpha(alpha)
        self.composite(layer, opacity)

    # Masks ----------------------------------------------------------------------------------
    def rounded(self, x, y, w, h, r):
        mask = self.new_mask()
        ImageDraw.Draw(mask).rounded_rectangle(self.box(x, y, w, h), radius=self.s(r), fill=255)
        return mask

    def ellipse(self, cx, cy, rx, ry):
        mask = self.new_mask()
        ImageDraw.Draw(mask).ellipse(self.box(cx - rx, cy - ry, 2 * rx, 2 * ry), fill=255)
        return mask

    def polygon(self, points):
        mask = self.new_mask()
        ImageDraw.Draw(mask).polygon([(self.s(x), self.s(y)) for x, y in points], fill=255)
        return mask

    def stroke(self, points, width, closed=False):
        mask = self.new_mask()
        draw = ImageDraw.Draw(mask)
        pts = [(self.s(x), self.s(y)) for x, y in points]
        if closed:
            pts.append(pts[0])
        draw.line(pts, fill=255, width=max(1, int(round(self.s(width)))), joint="curve")
        radius = self.s(width) / 2
        for px, py in (pts if closed else (pts[0], pts[-1])):
            draw.ellipse([px - radius, py - radius, px + radius, py + radius], fill=255)
        return mask

    def frame(self, x, y, w, h, r, width):
        """The ring between a rounded rectangle and the same one inset by width."""
        outer = self.rounded(x, y, w, h, r)
        inner = self.rounded(x + width, y + width, w - 2 * width, h - 2 * width, max(0, r - width))
        return subtract(outer, inner)

    def text_mask(self, text, font_file, cap, cx, cy, max_width=None, spacing=0.0, anchor="middle"):
        """Text whose capitals are cap pixels high, centred vertically on cy."""
        info = Font.get(font_file)
        size = cap * info.upm / info.cap_height
        width = info.width(text, size, spacing)
        if max_width and width > max_width:
            size *= max_width / width
            width = max_width
        font = ImageFont.truetype(str(FONT_FOLDER / font_file), max(1, int(round(self.s(size)))),
                                  layout_engine=ImageFont.Layout.BASIC)
        x = {"middle": cx - width / 2, "start": cx, "end": cx - width}[anchor]
        baseline = cy + info.cap_height * size / info.upm / 2
        mask = self.new_mask()
        draw = ImageDraw.Draw(mask)
        pen = self.s(x)
        for char in text:
            draw.text((pen, self.s(baseline)), char, font=font, fill=255, anchor="ls")
            pen += font.getlength(char) + self.s(spacing * size)
        return mask

    # Effects ----------------------------------------------------------------------------------
    def glow(self, mask, colour, radius, opacity=1.0):
        """A soft halo around the masked shape."""
        blurred = mask.filter(ImageFilter.GaussianBlur(self.s(radius)))
        self.fill(blurred, colour, opacity)

    def result(self):
        if self.scale == 1:
            return self.image
        return self.image.resize((self.width, self.height), Image.BOX)


def subtract(a, b):
    return ImageChops.subtract(a, b)



def dithered(image, seed=7, tile=64):
    """The image with a fixed pattern of one-level steps added: breaks up the bands that a slow
    dark gradient shows in 8 bits, without a visible texture."""
    rng = random.Random(seed)
    noise = Image.new("L", (tile, tile))
    noise.putdata([rng.choice((0, 1, 1, 2)) for _ in range(tile * tile)])
    pattern = Image.new("L", image.size)
    for y in range(0, image.size[1], tile):
        for x in range(0, image.size[0], tile):
            pattern.paste(noise, (x, y))
    offsets = Image.merge("RGB", (pattern, pattern.transpose(Image.FLIP_LEFT_RIGHT), pattern.transpose(Image.FLIP_TOP_BOTTOM)))
    rgb = ImageChops.add(image.convert("RGB"), offsets, 1.0, -1)
    if image.mode == "RGBA":
        rgb.putalpha(image.getchannel("A"))
    return rgb


def png_bytes(image):
    """PNG without metadata; opaque pictures are stored without their alpha channel."""
    if image.mode == "RGBA" and image.getchannel("A").getextrema() == (255, 255):
        image = image.convert("RGB")
    buffer = io.BytesIO()
    image.save(buffer, format="PNG", optimize=True)
    return buffer.getvalue()


def star_field(canvas, seed, count, area=None, brightness=(60, 255), big=0.04, colours=None):
    """Scattered stars: most a faint point, a few larger with a small halo."""
    rng = random.Random(seed)
    x0, y0, w, h = area or (0, 0, canvas.width, canvas.height)
    colours = colours or [(255, 255, 255), (235, 200, 255), (255, 215, 240)]
    points = canvas.new_mask()
    halos = canvas.new_mask()
    dp = ImageDraw.Draw(points)
    dh = ImageDraw.Draw(halos)
    tint = canvas.new_layer()
    dt = ImageDraw.Draw(tint)
    for _ in range(count):
        x = x0 + rng.random() * w
        y = y0 + rng.random() * h
        level = int(lerp(brightness[0], brightness[1], rng.random() ** 3))
        radius = 0.35 + rng.random() * 0.45
        large = rng.random() < big
        if large:
            radius *= 1.8
            dh.ellipse([canvas.s(x - 3), canvas.s(y - 3), canvas.s(x + 3), canvas.s(y + 3)], fill=level // 3)
        box = [canvas.s(x - radius), canvas.s(y - radius), canvas.s(x + radius), canvas.s(y + radius)]
        dp.ellipse(box, fill=level)
        dt.ellipse(box, fill=rng.choice(colours) + (255,))
    halos = halos.filter(ImageFilter.GaussianBlur(canvas.s(1.6)))
    canvas.fill(halos, (230, 170, 255))
    tint.putalpha(points)
    canvas.composite(tint)


def nebula(canvas, seed, blobs, area=None, colours=None, alpha=(20, 60), size=(0.15, 0.45)):
    """Soft clouds of the accent colours, blurred into each other."""
    rng = random.Random(seed)
    x0, y0, w, h = area or (0, 0, canvas.width, canvas.height)
    colours = colours or [(190, 50, 190), (180, 50, 140), (110, 40, 170), (230, 130, 230)]
    layer = canvas.new_layer()
    draw = ImageDraw.Draw(layer)
    for _ in range(blobs):
        cx = x0 + rng.random() * w
        cy = y0 + rng.random() * h
        rx = w * lerp(size[0], size[1], rng.random()) / 2
        ry = rx * lerp(0.3, 0.8, rng.random())
        colour = rng.choice(colours) + (int(lerp(alpha[0], alpha[1], rng.random())),)
        draw.ellipse([canvas.s(cx - rx), canvas.s(cy - ry), canvas.s(cx + rx), canvas.s(cy + ry)], fill=colour)
    blur = canvas.s(min(w, h) * 0.12)
    canvas.composite(layer.filter(ImageFilter.GaussianBlur(blur)))
