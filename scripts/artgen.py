#!/usr/bin/env python3
"""Draws the toolkit's bitmap resources from the descriptions in resources/art.

Every description module (resources/art/*.py) calls `bitmap(id, name, w, h, ...)` as a
decorator on a function that paints a Canvas (or `picture(id, name, w, h)` for a PNG
picture of the program, resource type "PNG"). This program runs them all, writes one
BMP or PNG file per picture into the output folder and a resource script that names them:

    artgen.py <art folder> <output folder> <resource script>

Only the standard library is used, so the artwork builds wherever the project builds.
"""
import math
import os
import struct
import sys
import zlib


def rgb(r, g, b, a=255):
    return (r, g, b, a)


def mix(c1, c2, t):
    """Colour between c1 (t = 0) and c2 (t = 1)."""
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(len(c1)))


def lighter(c, f):
    return tuple(int(round(v + (255 - v) * f)) for v in c[:3]) + tuple(c[3:])


def darker(c, f):
    return tuple(int(round(v * (1.0 - f))) for v in c[:3]) + tuple(c[3:])


class Canvas:
    """A width x height picture of straight RGBA pixels, (0, 0) at the top left."""

    SS = 4  # samples per pixel edge for shapes with slanted or round edges

    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(_rgba(background)) for _ in range(w * h)]

    # --- single pixels -------------------------------------------------------------
    def get(self, x, y):
        return tuple(self.px[y * self.w + x])

    def put(self, x, y, colour, cover=1.0):
        """Paints colour over pixel (x, y) with the given coverage (source-over)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        c = _rgba(colour)
        a = c[3] / 255.0 * min(cover, 1.0)
        d = self.px[y * self.w + x]
        da = d[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            self.px[y * self.w + x] = [0, 0, 0, 0]
            return
        for i in range(3):
            d[i] = (c[i] * a + d[i] * da * (1 - a)) / oa
        d[3] = oa * 255.0

    def set(self, x, y, colour):
        """Replaces pixel (x, y) (no blending), used for key colours."""
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(_rgba(colour))

    # --- rectangles ----------------------------------------------------------------
    def fill(self, colour):
        for y in range(self.h):
            for x in range(self.w):
                self.set(x, y, colour)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour, width=1):
        for i in range(width):
            self.rect(x0 + i, y0 + i, x1 - i, y0 + i + 1, colour)
            self.rect(x0 + i, y1 - i - 1, x1 - i, y1 - i, colour)
            self.rect(x0 + i, y0 + i + 1, x0 + i + 1, y1 - i - 1, colour)
            self.rect(x1 - i - 1, y0 + i + 1, x1 - i, y1 - i - 1, colour)

    def state_cells(self, looks, rows):
        """rows cells of equal height stacked from the top: cell i is framed in the border
        of looks[i % len(looks)], a (border, top, bottom) triple, and filled inside with its
        top-to-bottom gradient; a cell too small for a frame is the border colour."""
        ch = self.h // rows
        for i in range(rows):
            border, top, bottom = looks[i % len(looks)]
            y0 = i * ch
            self.rect(0, y0, self.w, y0 + ch, border)
            if self.w >= 3 and ch >= 3:
                self.gradient(1, y0 + 1, self.w - 1, y0 + ch - 1, top, bottom)

    def gradient(self, x0, y0, x1, y1, c0, c1, vertical=True):
        n = (y1 - y0) if vertical else (x1 - x0)
        for i in range(max(n, 0)):
            t = i / (n - 1) if n > 1 else 0.0
            c = mix(_rgba(c0), _rgba(c1), t)
            if vertical:
                self.rect(x0, y0 + i, x1, y0 + i + 1, c)
            else:
                self.rect(x0 + i, y0, x0 + i + 1, y1, c)

    def radio_cell(self, y0, border, top, bottom, mark=None):
        """One 13 x 13 round radio button whose top row is y0: a ring in the border colour
        around a disc in the top-to-bottom gradient, and a dot in the middle when it is
        checked (mark given)."""
        cx, cy = 6.5, y0 + 6.5
        self.ellipse(cx, cy, 6.0, 6.0, border)
        for row in range(1, 12):
            t = (row - 1) / 10.0
            self.shape(lambda x, y: math.hypot(x - cx, y - cy) <= 5.0, mix(top, bottom, t),
                       (0, y0 + row, 13, y0 + row + 1))
        if mark is not None:
            self.ellipse(cx, cy, 2.6, 2.6, mark)

    # --- shapes with sub-pixel coverage ----------------------------------------------
    def shape(self, inside, colour, box=None):
        """Paints every pixel by the share of its samples for which inside(x, y) holds."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        s = self.SS
        for py in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for px in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                hits = 0
                for sy in range(s):
                    for sx in range(s):
                        if inside(px + (sx + 0.5) / s, py + (sy + 0.5) / s):
                            hits += 1
                if hits:
                    self.put(px, py, colour, hits / (s * s))

    def polygon(self, pts, colour):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.shape(lambda x, y: _in_polygon(pts, x, y), colour,
                   (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, colour,
                   (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def ring(self, cx, cy, r, width, colour):
        self.shape(lambda x, y: r - width <= math.hypot(x - cx, y - cy) <= r, colour,
                   (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def round_rect(self, x0, y0, x1, y1, r, colour):
        """Fills the box from (x0, y0) to (x1, y1) (edges, not pixels) with round corners."""
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, colour, (x0, y0, x1, y1))

    def round_rect_gradient(self, x0, y0, x1, y1, r, c0, c1, border=None, bw=1.0):
        """A rounded box filled top to bottom from c0 to c1, with an optional border."""
        if border is not None:
            self.round_rect(x0, y0, x1, y1, r, border)
            x0, y0, x1, y1, r = x0 + bw, y0 + bw, x1 - bw, y1 - bw, max(r - bw, 0)
        h = max(y1 - y0, 1)
        def inside_row(ya, yb):
            return lambda x, y: (ya <= y < yb and x0 <= x <= x1 and
                                 (x - min(max(x, x0 + r), x1 - r)) ** 2 +
                                 (y - min(max(y, y0 + r), y1 - r)) ** 2 <= r * r)
        for py in range(int(math.floor(y0)), int(math.ceil(y1))):
            t = min(max((py + 0.5 - y0) / h, 0.0), 1.0)
            self.shape(inside_row(py, py + 1), mix(_rgba(c0), _rgba(c1), t),
                       (x0, py, x1, py + 1))

    def line(self, xa, ya, xb, yb, colour, width=1.0):
        def inside(x, y):
            dx, dy = xb - xa, yb - ya
            ll = dx * dx + dy * dy
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / ll))
            return math.hypot(x - (xa + t * dx), y - (ya + t * dy)) <= width / 2.0
        self.shape(inside, colour, (min(xa, xb) - width, min(ya, yb) - width,
                                    max(xa, xb) + width + 1, max(ya, yb) + width + 1))

    def arrow(self, cx, cy, size, direction, colour):
        """A solid triangle pointing 'up', 'down', 'left' or 'right', centred at (cx, cy)."""
        s = size / 2.0
        pts = {'up': [(cx - s, cy + s / 2), (cx + s, cy + s / 2), (cx, cy - s / 2)],
               'down': [(cx - s, cy - s / 2), (cx + s, cy - s / 2), (cx, cy + s / 2)],
               'left': [(cx + s / 2, cy - s), (cx + s / 2, cy + s), (cx - s / 2, cy)],
               'right': [(cx - s / 2, cy - s), (cx - s / 2, cy + s), (cx + s / 2, cy)]}
        self.polygon(pts[direction], colour)

    def pixel_arrow(self, cx, y0, base, direction, colour):
        """A triangle of whole pixels (no soft edges, so it stays sharp when the toolkit
        blends or rotates it): base pixels wide (odd), (base + 1) / 2 rows, its base row at
        y0 for 'down' and its tip at y0 for 'up', centred on column cx."""
        rows = (base + 1) // 2
        for i in range(rows):
            half = i if direction == 'up' else rows - 1 - i
            self.rect(cx - half, y0 + i, cx + half + 1, y0 + i + 1, colour)

    # --- whole-picture edits ---------------------------------------------------------
    def flip_h(self):
        for y in range(self.h):
            row = self.px[y * self.w:(y + 1) * self.w]
            self.px[y * self.w:(y + 1) * self.w] = row[::-1]

    def rotated(self, quarter_turns):
        """A copy turned clockwise by 90 degrees per quarter turn."""
        c = self
        for _ in range(quarter_turns % 4):
            n = Canvas(c.h, c.w)
            for y in range(c.h):
                for x in range(c.w):
                    n.px[x * n.w + (c.h - 1 - y)] = list(c.px[y * c.w + x])
            c = n
        return c

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y * other.w + x]
                if p[3] > 0:
                    self.put(ox + x, oy + y, p, 1.0)


def _rgba(c):
    return tuple(c) if len(c) == 4 else tuple(c) + (255,)


def _in_polygon(pts, x, y):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


# --- registry of descriptions ------------------------------------------------------------

class Art:
    def __init__(self, rid, name, w, h, bpp, key, premultiplied, painter, source):
        self.id, self.name, self.w, self.h = rid, name, w, h
        self.bpp, self.key, self.premultiplied = bpp, key, premultiplied
        self.painter, self.source = painter, source


REGISTRY = []
ICONS = []
GLYPHS = []
_current_source = ['']


def glyph(name, w, h, colors, rows, rotations=(), sized=False):
    """Registers a built-in glyph: rows of colour indices, h rows of w values each.

    sized marks the per-size pixel tables of the glyph table's level-dependent shapes;
    the others are the glyphs the toolkit builds at start-up."""
    if len(rows) != h or any(len(r) != w for r in rows):
        raise ValueError('glyph %s is not %d x %d' % (name, w, h))
    if any(v < 0 or v >= colors for r in rows for v in r):
        raise ValueError('glyph %s uses an index beyond its %d colours' % (name, colors))
    GLYPHS.append((name, w, h, colors, rows, tuple(rotations), bool(sized)))


def bitmap(rid, name, w, h, bpp=24, key=None, premultiplied=False):
    """Registers the decorated painter as bitmap resource rid of w x h pixels.

    24-bit bitmaps are flattened over the key colour (the colour the toolkit treats as
    transparent) or, without a key, over nothing: transparent pixels must not remain.
    32-bit bitmaps keep the alpha channel, premultiplied when asked.
    """
    def register(painter):
        REGISTRY.append(Art(rid, name, w, h, bpp, key, premultiplied, painter,
                            _current_source[0]))
        return painter
    return register


PICTURES = []


def picture(rid, name, w, h, rtype='PNG'):
    """Registers the decorated painter as picture resource rid of type rtype (a PNG file
    of w x h straight-alpha pixels, loaded by the program through GDI+)."""
    def register(painter):
        PICTURES.append(Art(rid, name, w, h, 32, None, False, painter, _current_source[0]))
        PICTURES[-1].rtype = rtype
        return painter
    return register


def icon(rid, name, size):
    """Registers the decorated painter as icon resource rid: one size x size image with
    an alpha channel (and the matching mask for screens without alpha)."""
    def register(painter):
        ICONS.append(Art(rid, name, size, size, 32, None, False, painter, _current_source[0]))
        return painter
    return register


CURSORS = []


def cursor(rid, name, size, hotspot):
    """Registers the decorated painter as cursor resource rid: one size x size image with
    an alpha channel (and the matching mask), the click point at hotspot (x, y)."""
    def register(painter):
        art = Art(rid, name, size, size, 32, None, False, painter, _current_source[0])
        art.hotspot = hotspot
        CURSORS.append(art)
        return painter
    return register


def write_png(path, canvas):
    """An 8-bit RGBA PNG (colour type 6, no interlace) of the canvas."""
    w, h = canvas.w, canvas.h
    raw = bytearray()
    for y in range(h):
        raw.append(0)  # filter: none
        for x in range(w):
            raw += bytes(max(0, min(255, int(round(v)))) for v in canvas.px[y * w + x])

    def chunk(tag, data):
        return (struct.pack('>I', len(data)) + tag + data +
                struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
        f.write(chunk(b'IEND', b''))

def write_ico(path, canvas, hotspot=None):
    """An icon file of one 32-bit image, or a cursor file when a hotspot is given (the
    same layout; the directory names type 2 and keeps the hotspot where an icon keeps
    planes and bit count)."""
    w, h = canvas.w, canvas.h
    xor = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = 0
        row = bytearray()
        for x in range(w):
            r, g, b, a = (max(0, min(255, int(round(v)))) for v in canvas.px[y * w + x])
            xor += bytes((b, g, r, a))
            bits = (bits << 1) | (1 if a < 128 else 0)
            if x % 8 == 7:
                row.append(bits)
                bits = 0
        if w % 8:
            row.append(bits << (8 - w % 8))
        row += b'\0' * (mask_stride - len(row))
        mask += row
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    kind, field1, field2 = (1, 1, 32) if hotspot is None else (2, hotspot[0], hotspot[1])
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, kind, 1))
        f.write(struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, field1, field2, len(image),
                            6 + 16))
        f.write(image)
    return image


def write_icon_resources(image_path, group_path, rid, w, h, image):
    """An icon as the two resources a program holds: its image (RT_ICON) and the group that
    names it (RT_GROUP_ICON). The image takes the group's id: a resource compiler numbers
    the images of its ICON statements 1, 2, ... in every script, so two scripts linked into
    one program would both hold image 1 and the linker would keep only one of them."""
    with open(image_path, 'wb') as f:
        f.write(image)
    with open(group_path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1))
        f.write(struct.pack('<BBBBHHIH', w % 256, h % 256, 0, 0, 1, 32, len(image), rid))


def render(art):
    c = Canvas(art.w, art.h, _rgba(art.key) if (art.key and art.bpp == 24) else (0, 0, 0, 0))
    art.painter(c)
    return c


def write_bmp(path, canvas, bpp, key=None, premultiplied=False):
    if bpp == 8:
        return write_bmp8(path, canvas)
    w, h = canvas.w, canvas.h
    stride = ((w * bpp // 8) + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(w):
            r, g, b, a = (int(round(v)) for v in canvas.px[y * w + x])
            r, g, b, a = (max(0, min(255, v)) for v in (r, g, b, a))
            if bpp == 24:
                if a < 255:
                    base = key[:3] if key else (255, 255, 255)
                    if key and a < 128:
                        r, g, b = key[:3]
                    else:
                        f = a / 255.0
                        r, g, b = (int(round(v * f + bv * (1 - f))) for v, bv in zip((r, g, b), base))
                row += bytes((b, g, r))
            else:
                if premultiplied:
                    r, g, b = (v * a // 255 for v in (r, g, b))
                row += bytes((b, g, r, a))
        row += b'\0' * (stride - len(row))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(data), 0, 0, 14 + 40))
        f.write(header)
        f.write(data)


def write_bmp8(path, canvas):
    """An 8-bit palette BMP of an opaque picture: its colours in the order they first
    appear, reduced step by step (dropping low bits) until at most 256 remain."""
    w, h = canvas.w, canvas.h
    pixels = [tuple(max(0, min(255, int(round(v)))) for v in p[:3]) for p in canvas.px]
    for shift in range(0, 8):
        mask = (0xFF << shift) & 0xFF
        reduced = [(r & mask, g & mask, b & mask) for r, g, b in pixels]
        palette = list(dict.fromkeys(reduced))
        if len(palette) <= 256:
            break
    index = {c: i for i, c in enumerate(palette)}
    stride = (w + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytes(index[reduced[y * w + x]] for x in range(w))
        rows.append(row + b'\0' * (stride - w))
    data = b''.join(rows)
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    pal += b'\0' * (4 * (256 - len(palette)))
    offset = 14 + 40 + len(pal)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset))
        f.write(header)
        f.write(pal)
        f.write(data)


def load_descriptions(folder):
    env = {'bitmap': bitmap, 'picture': picture, 'icon': icon, 'cursor': cursor, 'glyph': glyph, 'rgb': rgb, 'mix': mix, 'lighter': lighter, 'darker': darker,
           'Canvas': Canvas, 'math': math}
    for fn in sorted(os.listdir(folder)):
        if fn.endswith('.py') and not fn.startswith('_'):
            _current_source[0] = fn
            path = os.path.join(folder, fn)
            with open(path, encoding='utf-8') as f:
                code = compile(f.read(), path, 'exec')
            exec(code, dict(env))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    art_dir, out_dir, rc_path = argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    load_descriptions(art_dir)
    seen = {}
    for a in REGISTRY:
        if a.id in seen:
            sys.stderr.write('bitmap %d drawn twice (%s and %s)\n' % (a.id, seen[a.id], a.source))
            return 1
        seen[a.id] = a.source
    lines = ['// Generated by scripts/artgen.py from resources/art; do not edit.',
             'LANGUAGE 9, 1', '']
    manifest = []
    for a in sorted(REGISTRY, key=lambda a: a.id):
        canvas = render(a)
        fn = '%d_%s.bmp' % (a.id, a.name)
        write_bmp(os.path.join(out_dir, fn), canvas, a.bpp, a.key, a.premultiplied)
        lines.append('%d BITMAP "%s"' % (a.id, os.path.join(out_dir, fn).replace('\\', '/')))
        manifest.append('%d %s %d %d %d' % (a.id, fn, a.w, a.h, a.bpp))
    seen_pictures = {}
    for a in PICTURES:
        if (a.rtype, a.id) in seen_pictures:
            sys.stderr.write('picture %s %d drawn twice (%s and %s)\n'
                             % (a.rtype, a.id, seen_pictures[(a.rtype, a.id)], a.source))
            return 1
        seen_pictures[(a.rtype, a.id)] = a.source
    for a in sorted(PICTURES, key=lambda a: (a.rtype, a.id)):
        canvas = render(a)
        fn = '%d_%s.png' % (a.id, a.name)
        write_png(os.path.join(out_dir, fn), canvas)
        lines.append('%d %s "%s"' % (a.id, a.rtype, os.path.join(out_dir, fn).replace('\\', '/')))
        manifest.append('%d %s %d %d %s' % (a.id, fn, a.w, a.h, a.rtype))
    for a in sorted(ICONS, key=lambda a: a.id):
        fn = '%d_%s.ico' % (a.id, a.name)
        image = write_ico(os.path.join(out_dir, fn), render(a))
        image_fn, group_fn = '%d_%s.icon-image' % (a.id, a.name), '%d_%s.icon-group' % (a.id, a.name)
        write_icon_resources(os.path.join(out_dir, image_fn), os.path.join(out_dir, group_fn), a.id, a.w, a.h,
                             image)
        # RT_ICON (3) and RT_GROUP_ICON (14) as raw data, the image under the group's id.
        lines.append('%d 3 "%s"' % (a.id, os.path.join(out_dir, image_fn).replace('\\', '/')))
        lines.append('%d 14 "%s"' % (a.id, os.path.join(out_dir, group_fn).replace('\\', '/')))
        manifest.append('%d %s %d %d icon' % (a.id, fn, a.w, a.h))
    for a in sorted(CURSORS, key=lambda a: a.id):
        fn = '%d_%s.cur' % (a.id, a.name)
        write_ico(os.path.join(out_dir, fn), render(a), a.hotspot)
        lines.append('%d CURSOR "%s"' % (a.id, os.path.join(out_dir, fn).replace('\\', '/')))
        manifest.append('%d %s %d %d cursor' % (a.id, fn, a.w, a.h))
    with open(rc_path, 'w', encoding='ascii') as f:
        f.write('\n'.join(lines) + '\n')
    with open(os.path.join(out_dir, 'manifest.txt'), 'w', encoding='ascii') as f:
        f.write('\n'.join(manifest) + '\n')
    write_glyph_source(os.path.join(os.path.dirname(rc_path), 'toolkit_glyphs.cpp'))
    return 0


def write_glyph_source(path):
    """The glyph pixel tables as C++ data (see toolkit_glyphs.h in resources/art)."""
    out = ['// Generated by scripts/artgen.py from resources/art; do not edit.',
           '#include "toolkit_glyphs.h"', '', 'namespace {']
    for name, w, h, colors, rows, _, _ in GLYPHS:
        out.append('const unsigned int k_%s[%d] = {' % (name, w * h))
        for r in rows:
            out.append('    ' + ', '.join(str(v) for v in r) + ',')
        out.append('};')
    out.append('} // namespace')
    out.append('')
    out.append('const EXT_BUILTIN_GLYPH_SOURCE g_arrExtBuiltinGlyphSources[] = {')
    for name, w, h, colors, rows, rot, sized in GLYPHS:
        rots = list(rot) + [0] * (3 - len(rot))
        out.append('    {"%s", %d, %d, %d, k_%s, {%s}, %s},' % (
            name, w, h, colors, name, ', '.join(str(v) for v in rots),
            'true' if sized else 'false'))
    out.append('};')
    out.append('const int g_nExtBuiltinGlyphSources = %d;' % len(GLYPHS))
    with open(path, 'w', encoding='ascii') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    sys.exit(main(sys.argv))
