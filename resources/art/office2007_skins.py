# Skins of the Office 2007 looks: window frames, caption-button backgrounds and glyph
# strips, status-bar sections and separators and the size grippers, for the four colour
# schemes (R1 silver-grey, Luna Blue, Obsidian, Silver). The R3 editions and the Blue,
# Black and Silver looks load the R2 scheme's images.
#
# Sizes are the ones the skin constructors cut from:
# - frames 461 x 40 (R1) and 135 x 50 (R2), 24 bits: margins 3, 4, 3, 2 around the client
#   and a 26-row caption under the 4-row top border; the active frame's key colour is
#   RGB(1,1,1), the inactive one's magenta;
# - caption-button backgrounds 24 x 23 (nine-part, 3-pixel margins), magenta key;
# - glyph strips, 32 bits with alpha: R1 four 21 x 21 cells (normal, hot, pressed,
#   disabled), R2 five 17 x 16 cells (normal, hot, pressed, disabled, inactive);
# - status sections 27 x 23 (R1) and 27 x 22 (R2), separators 2 x 23 and 3 x 22, 24 bits;
# - size grippers 12 x 11 (R1) and 11 x 11, magenta key.

KEY_INACTIVE = rgb(255, 0, 255)
KEY_ACTIVE = rgb(1, 1, 1)
WHITE = rgb(255, 255, 255)

# Per scheme: frame outline, caption (top of the glossy half, its bottom, top of the lower
# half, bottom), side border, the line around the client area, the client-side fill of the
# frame (R1 paints its bar areas from it), and how an inactive frame fades (towards which
# colour, how far).
SCHEMES = {
    'r1': dict(outline=rgb(119, 130, 153), cap=(rgb(250, 250, 251), rgb(232, 233, 235),
                                                 rgb(218, 220, 223), rgb(205, 205, 205)),
               border=rgb(205, 205, 205), edge=rgb(130, 135, 146),
               inside=(rgb(242, 242, 242), rgb(205, 205, 205)),
               fade=(rgb(240, 240, 240), 0.45)),
    'luna': dict(outline=rgb(101, 147, 207), cap=(rgb(227, 239, 255), rgb(210, 228, 252),
                                                   rgb(199, 222, 255), rgb(191, 219, 255)),
                 border=rgb(191, 219, 255), edge=rgb(111, 157, 217),
                 inside=(rgb(215, 232, 255), rgb(191, 219, 255)),
                 fade=(rgb(233, 241, 252), 0.45)),
    'obsidian': dict(outline=rgb(49, 60, 66), cap=(rgb(112, 118, 128), rgb(86, 92, 101),
                                                    rgb(72, 77, 85), rgb(62, 66, 73)),
                     border=rgb(83, 83, 83), edge=rgb(30, 34, 38),
                     inside=(rgb(92, 96, 102), rgb(83, 83, 83)),
                     fade=(rgb(120, 122, 126), 0.4)),
    'silver': dict(outline=rgb(122, 121, 153), cap=(rgb(247, 247, 251), rgb(232, 233, 241),
                                                     rgb(221, 221, 233), rgb(215, 215, 229)),
                   border=rgb(215, 215, 229), edge=rgb(110, 109, 143),
                   inside=(rgb(243, 243, 247), rgb(215, 215, 229)),
                   fade=(rgb(244, 244, 248), 0.45)),
}
SCHEME_ORDER = ('r1', 'luna', 'obsidian', 'silver')

LEFT, TOP, RIGHT, BOTTOM = 3, 4, 3, 2
CAPTION = 26


# --- window frames -------------------------------------------------------------------------

def faded(colour, scheme, active):
    if active:
        return colour
    towards, amount = SCHEMES[scheme]['fade']
    return mix(colour, towards, amount)


def rounded(w, h, r, bottom_round):
    """Which pixels (by their centres) lie inside a w x h box whose top corners, and the
    bottom ones when asked, are rounded by r: hard edges, so that no pixel is half key."""
    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        if px < r and py < r:
            return (px - r) ** 2 + (py - r) ** 2 <= r * r
        if px > w - r and py < r:
            return (px - (w - r)) ** 2 + (py - r) ** 2 <= r * r
        if bottom_round and px < r and py > h - r:
            return (px - r) ** 2 + (py - (h - r)) ** 2 <= r * r
        if bottom_round and px > w - r and py > h - r:
            return (px - (w - r)) ** 2 + (py - (h - r)) ** 2 <= r * r
        return True
    return inside


def outlined_shape(c, inside, outline, body):
    """Pixels inside get the body colour, those at the shape's edge the outline colour;
    the rest keep what is there (the key)."""
    for y in range(c.h):
        for x in range(c.w):
            if not inside(x, y):
                continue
            edge = any(not (0 <= x + dx < c.w and 0 <= y + dy < c.h) or not inside(x + dx, y + dy)
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            c.set(x, y, outline if edge else body)


def office2007_frame(c, scheme, key, active):
    """The whole frame: outline with round top corners, a two-part glossy caption, side
    and bottom borders, the line around the client area and the client-side fill."""
    s = SCHEMES[scheme]
    f = lambda colour: faded(colour, scheme, active)
    cap_bottom = TOP + CAPTION  # first row of the client side
    c.fill(key)
    outlined_shape(c, rounded(c.w, c.h, 5.0, False), f(s['outline']), f(s['border']))
    # The caption: a glossy upper half over a deeper lower half, with a light line under
    # the outline.
    c0, c1, c2, c3 = (f(v) for v in s['cap'])
    half = 1 + (cap_bottom - 1) // 2
    for y in range(1, cap_bottom):
        colour = (mix(c0, c1, (y - 1) / max(half - 2, 1)) if y < half
                  else mix(c2, c3, (y - half) / max(cap_bottom - 1 - half, 1)))
        for x in range(1, c.w - 1):
            if c.get(x, y)[:3] == f(s['border'])[:3]:
                c.set(x, y, colour)
    highlight = lighter(c0, 0.5)
    for x in range(3, c.w - 3):
        c.set(x, 1, highlight)
    # The line around the client area, one pixel inside the borders.
    edge = f(s['edge'])
    c.rect(LEFT - 1, cap_bottom - 1, c.w - RIGHT + 1, cap_bottom, edge)
    c.rect(LEFT - 1, cap_bottom - 1, LEFT, c.h - BOTTOM + 1, edge)
    c.rect(c.w - RIGHT, cap_bottom - 1, c.w - RIGHT + 1, c.h - BOTTOM + 1, edge)
    c.rect(LEFT - 1, c.h - BOTTOM, c.w - RIGHT + 1, c.h - BOTTOM + 1, edge)
    # The client side: what R1 shows behind its bar areas.
    c.gradient(LEFT, cap_bottom, c.w - RIGHT, c.h - BOTTOM, f(s['inside'][0]), f(s['inside'][1]))


# active and inactive ids, with the size of the scheme's frame
FRAMES = (('r1', 29330, 29334, 461, 40), ('luna', 29331, 29335, 135, 50),
          ('obsidian', 29332, 29336, 135, 50), ('silver', 29333, 29337, 135, 50))
for scheme, act, inact, fw, fh in FRAMES:
    bitmap(act, 'o07_frame_active_' + scheme, fw, fh, key=KEY_ACTIVE)(
        lambda c, s=scheme: office2007_frame(c, s, KEY_ACTIVE, True))
    bitmap(inact, 'o07_frame_inactive_' + scheme, fw, fh, key=KEY_INACTIVE)(
        lambda c, s=scheme: office2007_frame(c, s, KEY_INACTIVE, False))


# --- caption-button backgrounds --------------------------------------------------------------

def pillow(c, border, upper, lower, shine):
    """A rounded button face: a light upper half over a saturated lower half, a border
    and an inner light line; the corners stay on the key."""
    c.fill(KEY_INACTIVE)
    face = rgb(254, 1, 254)  # a stand-in, painted over below
    outlined_shape(c, rounded(c.w, c.h, 3.0, True), border, face)
    mid = c.h // 2
    for y in range(1, c.h - 1):
        colour = (mix(upper[0], upper[1], (y - 1) / max(mid - 2, 1)) if y < mid
                  else mix(lower[0], lower[1], (y - mid) / max(c.h - 2 - mid, 1)))
        for x in range(1, c.w - 1):
            if c.get(x, y)[:3] == face[:3]:
                c.set(x, y, colour)
    for x in range(2, c.w - 2):
        c.set(x, 1, mix(c.get(x, 1), shine, 0.6))


# (hot id, pressed id, hot border, hot upper, hot lower, pressed border, upper, lower)
BACKS = (
    # R1: a cool blue-grey face, as the look's accent.
    ('r1', 29020, 29023,
     rgb(83, 96, 125), (rgb(250, 252, 255), rgb(222, 234, 248)),
     (rgb(190, 213, 240), rgb(156, 193, 234)),
     rgb(66, 77, 100), (rgb(205, 220, 240), rgb(170, 196, 228)),
     (rgb(140, 175, 220), rgb(118, 160, 214))),
    # Luna Blue and Silver: the golden face of the hot bar buttons.
    ('gold', 29018, 29021,
     rgb(255, 189, 105), (rgb(255, 252, 228), rgb(255, 236, 175)),
     (rgb(255, 219, 117), rgb(255, 231, 162)),
     rgb(194, 118, 43), (rgb(255, 215, 150), rgb(255, 186, 90)),
     (rgb(255, 150, 82), rgb(255, 170, 90))),
    # Obsidian: the same gold, a shade deeper against the dark caption.
    ('obsidian', 29019, 29022,
     rgb(210, 150, 70), (rgb(255, 247, 206), rgb(255, 228, 160)),
     (rgb(255, 205, 100), rgb(255, 222, 140)),
     rgb(160, 95, 30), (rgb(250, 200, 130), rgb(250, 170, 80)),
     (rgb(245, 135, 60), rgb(250, 160, 80))),
)
for name, hot, pressed, hb, hu, hl, pb, pu, pl in BACKS:
    bitmap(hot, 'o07_caption_hot_' + name, 24, 23, key=KEY_INACTIVE)(
        lambda c, b=hb, u=hu, l=hl: pillow(c, b, u, l, WHITE))
    bitmap(pressed, 'o07_caption_pressed_' + name, 24, 23, key=KEY_INACTIVE)(
        lambda c, b=pb, u=pu, l=pl: pillow(c, b, u, l, rgb(255, 240, 220)))


# --- caption glyph strips ----------------------------------------------------------------------

def glyph_shapes(kind, x0, y0, w, h):
    """The glyph of a w x h cell at (x0, y0) as a list of filled rectangles (x, y, x1, y1)
    and diagonal strokes ('line', xa, ya, xb, yb, width)."""
    cx, cy = x0 + w // 2, y0 + h // 2
    big = w >= 20
    n = 9 if big else 7           # side of the boxes
    t = 2 if big else 2           # thickness of heavy lines
    if kind == 'minimize':
        bw = n + 1
        return [(cx - bw // 2, cy + n // 2 - t + 1, cx - bw // 2 + bw, cy + n // 2 + 1)]
    if kind == 'maximize':
        l, tp = cx - n // 2, cy - n // 2
        return [(l, tp, l + n, tp + t), (l, tp, l + 1, tp + n), (l + n - 1, tp, l + n, tp + n),
                (l, tp + n - 1, l + n, tp + n)]
    if kind == 'restore':
        m = n - 2
        l, tp = cx - n // 2 + 2, cy - n // 2
        back = [(l, tp, l + m, tp + t), (l + m - 1, tp, l + m, tp + m)]
        l2, t2 = l - 2, tp + 2 + (1 if big else 0)
        front = [(l2, t2, l2 + m, t2 + t), (l2, t2, l2 + 1, t2 + m),
                 (l2 + m - 1, t2, l2 + m, t2 + m), (l2, t2 + m - 1, l2 + m, t2 + m)]
        return back + [(l + m - 1, tp + m - 1, l + m, tp + m),
                       (l2 + m, tp + m - 1, l + m, tp + m)] + front
    if kind == 'close':
        d = (n - 1) / 2.0
        return [('line', cx - d + 0.5, cy - d + 0.5, cx + d + 0.5, cy + d + 0.5, 2.2 if big else 1.9),
                ('line', cx - d + 0.5, cy + d + 0.5, cx + d + 0.5, cy - d + 0.5, 2.2 if big else 1.9)]
    if kind == 'help':
        r = 3 if not big else 4
        top = cy - r - 2
        return [(cx - r, top, cx + r, top + 2), (cx - r - 1, top + 1, cx - r + 1, top + 3),
                (cx + r - 1, top + 1, cx + r + 1, top + r + 1),
                (cx, top + r, cx + r, top + r + 2), (cx - 1, top + r + 1, cx + 1, cy + 2),
                (cx - 1, cy + 3, cx + 1, cy + 5)]
    raise ValueError(kind)


def paint_glyph(c, kind, x0, y0, w, h, colour, halo):
    """A glyph over a soft halo: the shapes one pixel down and right in the halo colour,
    then the shapes themselves."""
    shapes = glyph_shapes(kind, x0, y0, w, h)
    for layer, (dx, colr) in enumerate(((1, halo), (0, colour))):
        for sh in shapes:
            if sh[0] == 'line':
                _, xa, ya, xb, yb, width = sh
                c.line(xa + dx, ya + dx, xb + dx, yb + dx, colr, width)
            else:
                xa, ya, xb, yb = sh
                for y in range(ya + dx, yb + dx):
                    for x in range(xa + dx, xb + dx):
                        if layer == 0 and c.get(x, y)[3] > 0:
                            continue
                        c.put(x, y, colr)


# Rows per glyph set: (glyph, halo) for normal, hot, pressed, disabled (and inactive).
GLYPH_ROWS = {
    'r1': ((rgb(70, 78, 92), rgb(255, 255, 255, 150)), (rgb(36, 42, 54), rgb(255, 255, 255, 170)),
           (rgb(20, 24, 32), rgb(255, 255, 255, 120)), (rgb(160, 162, 166), rgb(255, 255, 255, 90))),
    'luna': ((rgb(42, 62, 97), rgb(255, 255, 255, 150)), (rgb(30, 45, 72), rgb(255, 255, 255, 170)),
             (rgb(20, 32, 54), rgb(255, 255, 255, 120)), (rgb(150, 160, 175), rgb(255, 255, 255, 80)),
             (rgb(110, 120, 135), rgb(255, 255, 255, 110))),
    'obsidian': ((rgb(255, 255, 255), rgb(20, 20, 20, 150)), (rgb(0, 0, 0), rgb(255, 255, 255, 150)),
                 (rgb(0, 0, 0), rgb(255, 255, 255, 110)), (rgb(120, 120, 120), rgb(20, 20, 20, 90)),
                 (rgb(183, 183, 183), rgb(20, 20, 20, 110))),
}
# help, close, maximise, restore, minimise ids per glyph set (Luna Blue and Silver share
# theirs); R1 has 21 x 21 cells, the others 17 x 16.
GLYPH_SETS = (('r1', (29582, 29008, 29011, 29017, 29014), 21, 21),
              ('luna', (29580, 29006, 29009, 29015, 29012), 17, 16),
              ('obsidian', (29581, 29007, 29010, 29016, 29013), 17, 16))
for name, ids, cw, ch in GLYPH_SETS:
    rows = GLYPH_ROWS[name]
    for rid, kind in zip(ids, ('help', 'close', 'maximize', 'restore', 'minimize')):
        bitmap(rid, 'o07_glyph_%s_%s' % (kind, name), cw, ch * len(rows), bpp=32)(
            lambda c, k=kind, rows=rows, cw=cw, ch=ch:
                [paint_glyph(c, k, 0, i * ch, cw, ch, g, halo) for i, (g, halo) in enumerate(rows)])


# --- status bar ----------------------------------------------------------------------------

# Per scheme: the line along the top, the light line under it, the kind-1 section (top,
# bottom) and the kind-2 section (top, bottom), the separator's dark and light lines.
STATUS = {
    'r1': dict(line=rgb(130, 135, 146), light=rgb(255, 255, 255),
               kind1=(rgb(242, 242, 242), rgb(210, 210, 210)),
               kind2=(rgb(224, 224, 224), rgb(186, 186, 186)),
               sep=(rgb(130, 135, 146), rgb(255, 255, 255))),
    'luna': dict(line=rgb(101, 147, 207), light=rgb(227, 239, 255),
                 kind1=(rgb(221, 236, 255), rgb(191, 219, 255)),
                 kind2=(rgb(199, 224, 255), rgb(167, 205, 255)),
                 sep=(rgb(111, 157, 217), rgb(235, 244, 255))),
    'obsidian': dict(line=rgb(30, 34, 38), light=rgb(110, 116, 124),
                     kind1=(rgb(95, 100, 108), rgb(66, 70, 77)),
                     kind2=(rgb(78, 83, 92), rgb(48, 52, 58)),
                     sep=(rgb(30, 34, 38), rgb(120, 126, 134))),
    'silver': dict(line=rgb(122, 121, 153), light=rgb(255, 255, 255),
                   kind1=(rgb(243, 244, 250), rgb(215, 215, 229)),
                   kind2=(rgb(225, 226, 236), rgb(184, 185, 202)),
                   sep=(rgb(110, 109, 143), rgb(255, 255, 255))),
}


def status_piece(c, s, kind):
    top, bottom = s[kind]
    c.gradient(0, 0, c.w, c.h, top, bottom)
    c.rect(0, 0, c.w, 1, s['line'])
    c.rect(0, 1, c.w, 2, s['light'])
    c.rect(0, c.h - 1, c.w, c.h, mix(bottom, s['line'], 0.3))


def status_separator(c, s):
    """A dark groove with a light line at its right (and left, when three wide), fading
    out at both ends."""
    dark, light = s['sep']
    top, bottom = s['kind1']
    c.gradient(0, 0, c.w, c.h, top, bottom)
    cols = (dark, light) if c.w == 2 else (light, dark, light)
    for x, colour in enumerate(cols):
        for y in range(2, c.h - 2):
            fade = min(y - 1, c.h - 2 - y, 4) / 4.0
            c.set(x, y, mix(mix(top, bottom, y / (c.h - 1.0)), colour, fade))


# (kind 1, kind 2, separator) ids per scheme, with the height and the separator's width
STATUS_IDS = (('r1', 29454, 29450, 29458, 23, 2), ('luna', 29455, 29451, 29459, 22, 3),
              ('obsidian', 29456, 29452, 29460, 22, 3), ('silver', 29457, 29453, 29461, 22, 3))
for name, k1, k2, sep, sh, sw in STATUS_IDS:
    s = STATUS[name]
    bitmap(k1, 'o07_status_kind1_' + name, 27, sh)(lambda c, s=s: status_piece(c, s, 'kind1'))
    bitmap(k2, 'o07_status_kind2_' + name, 27, sh)(lambda c, s=s: status_piece(c, s, 'kind2'))
    bitmap(sep, 'o07_status_separator_' + name, sw, sh)(lambda c, s=s: status_separator(c, s))


# --- size grippers -------------------------------------------------------------------------------

def gripper(c, dot, shadow):
    """Square dots in a staircase towards the bottom-right corner, each with a shadow
    below and to the right, on the magenta key."""
    c.fill(KEY_INACTIVE)
    step = 4
    for i in range(3):
        for j in range(3):
            if i + j < 2:
                continue
            x = c.w - 3 - (2 - i) * step - 1
            y = c.h - 3 - (2 - j) * step - 1
            c.rect(x + 1, y + 1, x + 3, y + 3, shadow)
            c.rect(x, y, x + 2, y + 2, dot)


for rid, name, gw, dot, shadow in ((29247, 'r1', 12, rgb(130, 135, 146), rgb(255, 255, 255)),
                                   (29248, 'luna', 11, rgb(86, 125, 176), rgb(255, 255, 255)),
                                   (29249, 'dark', 11, rgb(150, 152, 170), rgb(40, 40, 48))):
    bitmap(rid, 'o07_size_gripper_' + name, gw, 11, key=KEY_INACTIVE)(
        lambda c, d=dot, sh=shadow: gripper(c, d, sh))


# --- tab strips --------------------------------------------------------------------------------
# Tab items: R1 72 x 100, four cells of 25 (hot, pressed, selected, selected and hot); the R2
# schemes 57 x 120, five cells of 24 (a spare quiet cell, then the same four), in two sets:
# A for every strip and B for the open tab of a minimised ribbon. Bands 78 x 89 (the page
# edge along the strip), edges 1 x 25 or 1 x 24, 32 bits with alpha.

TAB_FACES = {
    'r1': dict(quiet=(rgb(190, 195, 205), rgb(240, 241, 243), rgb(225, 227, 231)),
               hot=(rgb(150, 160, 180), rgb(252, 252, 253), rgb(228, 234, 244)),
               pressed=(rgb(120, 130, 150), rgb(215, 222, 234), rgb(200, 210, 226)),
               selected=(rgb(119, 130, 153), rgb(255, 255, 255), rgb(245, 246, 248))),
    'luna': dict(quiet=(rgb(141, 178, 227), rgb(227, 239, 255), rgb(199, 222, 255)),
                 hot=(rgb(255, 189, 105), rgb(255, 245, 214), rgb(255, 226, 160)),
                 pressed=(rgb(194, 118, 43), rgb(255, 215, 150), rgb(255, 186, 90)),
                 selected=(rgb(101, 147, 207), rgb(255, 255, 255), rgb(232, 241, 252))),
    'obsidian': dict(quiet=(rgb(60, 64, 70), rgb(110, 114, 120), rgb(88, 92, 98)),
                     hot=(rgb(255, 189, 105), rgb(255, 245, 214), rgb(255, 226, 160)),
                     pressed=(rgb(194, 118, 43), rgb(255, 215, 150), rgb(255, 186, 90)),
                     selected=(rgb(49, 60, 66), rgb(235, 236, 238), rgb(205, 207, 211))),
    'silver': dict(quiet=(rgb(164, 164, 176), rgb(245, 245, 248), rgb(222, 224, 230)),
                   hot=(rgb(255, 189, 105), rgb(255, 245, 214), rgb(255, 226, 160)),
                   pressed=(rgb(194, 118, 43), rgb(255, 215, 150), rgb(255, 186, 90)),
                   selected=(rgb(122, 121, 153), rgb(255, 255, 255), rgb(240, 240, 245))),
}


def tab_item_cells(c, scheme, cells, open_set):
    faces = TAB_FACES[scheme]
    order = ['hot', 'pressed', 'selected', 'selected']
    if cells == 5:
        order = ['quiet'] + order
    ch = c.h // cells
    for i, look in enumerate(order):
        border, top, bottom = faces[look]
        if open_set and look != 'quiet':
            top = mix(top, faces['hot'][1], 0.5)
        y0 = i * ch
        # Open at the bottom: the item joins the page below it.
        c.rect(1, y0, c.w - 1, y0 + 1, border)
        c.rect(0, y0 + 1, 1, y0 + ch, border)
        c.rect(c.w - 1, y0 + 1, c.w, y0 + ch, border)
        c.gradient(1, y0 + 1, c.w - 1, y0 + ch, top, bottom)
        if i == len(order) - 1:
            c.rect(1, y0 + 1, c.w - 1, y0 + 2, faces['hot'][2])


def tab_band(c, scheme):
    border, top, bottom = TAB_FACES[scheme]['selected']
    c.gradient(0, 0, c.w, c.h, bottom, mix(bottom, top, 0.6))
    c.frame(0, 0, c.w, c.h, border)


def tab_edge(c, scheme):
    border = TAB_FACES[scheme]['selected'][0]
    for y in range(c.h):
        t = y / max(c.h - 1, 1)
        c.set(0, y, (border[0], border[1], border[2], int(255 * (1 - abs(2 * t - 1)) * 0.8)))


bitmap(29500, 'o07_tab_items_r1', 72, 100, bpp=32)(lambda c: tab_item_cells(c, 'r1', 4, False))
for rid_a, rid_b, band, edge, scheme in ((29501, 29504, 29507, 29511, 'luna'),
                                         (29502, 29505, 29508, 29512, 'obsidian'),
                                         (29503, 29506, 29509, 29513, 'silver')):
    bitmap(rid_a, 'o07_tab_items_' + scheme, 57, 120, bpp=32)(
        lambda c, s=scheme: tab_item_cells(c, s, 5, False))
    bitmap(rid_b, 'o07_tab_items_open_' + scheme, 57, 120, bpp=32)(
        lambda c, s=scheme: tab_item_cells(c, s, 5, True))
    bitmap(band, 'o07_tab_band_' + scheme, 78, 89, bpp=32)(lambda c, s=scheme: tab_band(c, s))
    bitmap(edge, 'o07_tab_edge_' + scheme, 1, 24, bpp=32)(
        lambda c, s=scheme: tab_edge(c, s))
bitmap(29510, 'o07_tab_edge_r1', 1, 25, bpp=32)(lambda c: tab_edge(c, 'r1'))


# --- workspace ---------------------------------------------------------------------------------
# R1: a 64 x 64 emblem with alpha, centred over the gradient. R2: a 499 x 157 band of 8 bits
# per pixel along the top of the workspace, its last 8 columns plain so that they stretch.

def workspace_emblem(c):
    for y in range(c.h):
        for x in range(c.w):
            d = math.hypot(x - 31.5, y - 31.5)
            if d <= 30:
                a = int(90 * (1 - d / 30.0))
                c.set(x, y, (255, 255, 255, a))


def workspace_band(c, top, bottom):
    c.gradient(0, 0, c.w, c.h, top, bottom)
    # Soft diagonal streaks towards the left; the right 8 columns stay plain.
    for i in range(6):
        x0 = 40 + i * 70
        for y in range(c.h):
            for x in range(x0 + y // 3, min(x0 + y // 3 + 18, c.w - 8)):
                p = c.get(x, y)
                c.set(x, y, mix(p, rgb(255, 255, 255), 0.12))


bitmap(29320, 'o07_workspace_r1', 64, 64, bpp=32)(workspace_emblem)
for rid, top, bottom, scheme in ((29321, rgb(191, 219, 255), rgb(136, 170, 214), 'luna'),
                                 (29322, rgb(102, 102, 102), rgb(72, 72, 72), 'obsidian'),
                                 (29323, rgb(226, 228, 236), rgb(200, 203, 211), 'silver')):
    bitmap(rid, 'o07_workspace_' + scheme, 499, 157, bpp=8)(
        lambda c, t=top, b=bottom: workspace_band(c, t, b))


# --- scroll bars, screen tips, progress bars ---------------------------------------------------
# Zoom scroll bars: arrow strips 18 x 54 and thumb strips 11 x 30, three rows (normal, hot,
# pressed). Scroll bars: part strips of four rows (R1 rows of 17; the R2 horizontal strips
# rows of 15, the vertical ones rows of 21), arrow images (R1 one 8 x 8 image, R2 four rows
# of 8), button-state glyphs 7 x 7, and the track and pressed-page images 17 x 17. The
# screen tip's frame 24 x 24 (magenta key) and the progress bar's track and bar 16 x 13.

SCROLL_FACES = {
    'r1': (rgb(160, 170, 190), rgb(250, 251, 253), rgb(220, 225, 235)),
    'luna': (rgb(141, 178, 227), rgb(234, 242, 253), rgb(199, 222, 255)),
    'obsidian': (rgb(90, 94, 100), rgb(200, 202, 206), rgb(150, 153, 158)),
    'silver': (rgb(164, 164, 176), rgb(250, 250, 251), rgb(222, 224, 230)),
}
SCROLL_HOT = (rgb(255, 189, 105), rgb(255, 245, 214), rgb(255, 226, 160))
SCROLL_PRESSED = (rgb(194, 118, 43), rgb(255, 215, 150), rgb(255, 186, 90))


def scroll_rows(c, scheme, rows):
    looks = (SCROLL_FACES[scheme], SCROLL_FACES[scheme], SCROLL_HOT, SCROLL_PRESSED)
    c.state_cells(looks[1:] if rows == 3 else looks, rows)


def scroll_glyph(c, colour, first):
    """An arrow for a vertical bar, up for the first arrow and down for the second; the
    loader turns it a quarter to the left for horizontal bars (left and right)."""
    c.pixel_arrow(3, 2 if first else 1, 7, 'up' if first else 'down', colour)


for scheme, (second, first, thumb) in (('r1', (29253, 29256, 29250)),
                                       ('luna', (29254, 29257, 29251)),
                                       ('obsidian', (29255, 29258, 29252))):
    bitmap(second, 'o07_zoom_second_' + scheme, 18, 54, bpp=32)(lambda c, s=scheme: scroll_rows(c, s, 3))
    bitmap(first, 'o07_zoom_first_' + scheme, 18, 54, bpp=32)(lambda c, s=scheme: scroll_rows(c, s, 3))
    bitmap(thumb, 'o07_zoom_thumb_' + scheme, 11, 30, bpp=32)(lambda c, s=scheme: scroll_rows(c, s, 3))

for rid, scheme, w, h in ((29076, 'r1', 17, 68), (29077, 'r1', 17, 68),
                          (29055, 'luna', 21, 60), (29056, 'luna', 21, 84),
                          (29057, 'obsidian', 21, 60), (29058, 'obsidian', 21, 84)):
    bitmap(rid, 'o07_scroll_parts_%d' % rid, w, h, bpp=32)(lambda c, s=scheme: scroll_rows(c, s, 4))
for rid, scheme, h in ((29074, 'r1', 8), (29075, 'r1', 8), (29059, 'luna', 32), (29060, 'luna', 32)):
    bitmap(rid, 'o07_scroll_arrow_%d' % rid, 8, h, bpp=32)(
        lambda c, s=scheme: c.rect(2, 2, 6, c.h - 2, SCROLL_FACES[s][0]))
# In the loader's order: first arrow, first arrow disabled, second arrow, second disabled.
for ids, scheme in (((29081, 29080, 29079, 29078), 'r1'), ((29064, 29063, 29062, 29061), 'luna')):
    for k, rid in enumerate(ids):
        colour = darker(SCROLL_FACES[scheme][0], 0.4)
        if k % 2 == 1:
            colour = mix(colour, SCROLL_FACES[scheme][1], 0.55)
        bitmap(rid, 'o07_scroll_glyph_%d' % rid, 7, 7, bpp=32)(
            lambda c, colour=colour, first=k < 2: scroll_glyph(c, colour, first))
for rid, scheme in ((29082, 'r1'), (29083, 'r1'), (29084, 'r1'), (29085, 'r1'),
                    (29065, 'luna'), (29067, 'luna'), (29068, 'luna'), (29069, 'luna'),
                    (29070, 'obsidian'), (29071, 'obsidian'), (29072, 'obsidian'),
                    (29073, 'obsidian'), (29480, 'silver'), (29481, 'silver')):
    bitmap(rid, 'o07_scroll_track_%d' % rid, 17, 17, bpp=32)(
        lambda c, s=scheme: c.gradient(0, 0, c.w, c.h, SCROLL_FACES[s][1], SCROLL_FACES[s][2]))


# The screen tip's frame: a 10 x 10 nine-part image (3-pixel margins) with its corners
# cut by the key; the tip's gradient shows through its transparent middle.
@bitmap(29238, 'o07_screen_tip', 10, 10, key=rgb(255, 0, 255))
def screen_tip(c):
    c.fill(rgb(255, 0, 255))
    border = rgb(118, 118, 118)
    c.rect(1, 0, c.w - 1, 1, border)
    c.rect(1, c.h - 1, c.w - 1, c.h, border)
    c.rect(0, 1, 1, c.h - 1, border)
    c.rect(c.w - 1, 1, c.w, c.h - 1, border)


# The progress bar: one 182 x 8 image holding the fill cell (columns 0 to 91) and the
# background cell (92 to 181); the frame a 90 x 12 nine-part image (2-pixel margins).
@bitmap(29515, 'o07_progress_bar', 182, 8)
def progress_bar(c):
    c.gradient(0, 0, 92, 4, rgb(205, 247, 180), rgb(110, 205, 80))
    c.gradient(0, 4, 92, 8, rgb(60, 170, 40), rgb(120, 215, 90))
    c.gradient(92, 0, 182, 8, rgb(236, 236, 236), rgb(214, 214, 214))


@bitmap(29516, 'o07_progress_frame', 90, 12)
def progress_frame(c):
    c.fill(rgb(236, 236, 236))
    c.frame(0, 0, c.w, c.h, rgb(160, 160, 160))
    c.frame(1, 1, c.w - 1, c.h - 1, rgb(250, 250, 250))


# --- push buttons, check and radio boxes, combo drop buttons --------------------------------------
# Push buttons: each image a vertical strip of six state cells (normal, hot, pressed, default,
# disabled, hot in the other part of a split button), 132 rows high, 32 bits with alpha; its
# width is the cell height the button takes when turned upright (R1: plain 22, split main part
# 22, drop part 9; R2: 20, 23 and 10). Check boxes twelve and radio buttons eight 13 x 13
# cells (R1's check boxes 24 bits on the magenta key); combo drop buttons five 15 x 19 cells
# (four used), 24 bits on the key.

BUTTON_FACES = {
    'r1': (rgb(150, 160, 178), rgb(250, 250, 251), rgb(221, 224, 230)),
    'luna': (rgb(141, 178, 227), rgb(240, 246, 255), rgb(203, 225, 252)),
    'obsidian': (rgb(118, 123, 130), rgb(236, 237, 239), rgb(198, 201, 206)),
}
BUTTON_DEFAULT = (rgb(108, 140, 196), rgb(232, 240, 252), rgb(190, 212, 244))
BUTTON_DISABLED = (rgb(190, 192, 196), rgb(244, 244, 244), rgb(232, 232, 232))


def button_cells(c, scheme):
    face = BUTTON_FACES[scheme]
    c.state_cells((face, SCROLL_HOT, SCROLL_PRESSED, BUTTON_DEFAULT, BUTTON_DISABLED,
                   mix_look(SCROLL_HOT, face)), 6)


def mix_look(a, b):
    return tuple(mix(x, y, 0.5) for x, y in zip(a, b))


for scheme, ids in (('r1', ((29096, 22), (29094, 22), (29095, 9))),
                    ('luna', ((29099, 20), (29097, 23), (29098, 10))),
                    ('obsidian', ((29102, 20), (29100, 23), (29101, 10)))):
    for rid, w in ids:
        bitmap(rid, 'o07_push_button_%d' % rid, w, 132, bpp=32)(
            lambda c, s=scheme: button_cells(c, s))


def box_marks(c, scheme, rows, round_box):
    """Framed boxes per state; the checked cells carry a mark, the third-state cells a
    lighter square."""
    face = BUTTON_FACES[scheme]
    c.state_cells((face, SCROLL_HOT, SCROLL_PRESSED, BUTTON_DISABLED), rows)
    mark = darker(face[0], 0.55)
    for i in range(rows):
        y0 = i * 13
        kind = i // 4
        if kind == 1:
            if round_box:
                c.rect(5, y0 + 5, 8, y0 + 8, mark)
            else:
                c.line(3, y0 + 6.5, 5.5, y0 + 9, mark, 1.6)
                c.line(5.5, y0 + 9, 10, y0 + 3.5, mark, 1.6)
        elif kind == 2:
            c.rect(4, y0 + 4, 9, y0 + 9, mix(mark, rgb(255, 255, 255), 0.5))


def check_box_r1(c):
    c.fill(KEY_INACTIVE)
    box_marks(c, 'r1', 12, False)


bitmap(29259, 'o07_check_boxes_r1', 13, 156, key=KEY_INACTIVE)(check_box_r1)
for rid, scheme in ((29260, 'luna'), (29261, 'obsidian')):
    bitmap(rid, 'o07_check_boxes_' + scheme, 13, 156, bpp=32)(
        lambda c, s=scheme: box_marks(c, s, 12, False))
def radio_marks(c, scheme):
    """Eight 13 x 13 round buttons on a clear ground: normal, hot, pressed and disabled, then
    the same checked (a dot in the middle). Each is a ring in the state's border colour
    around a disc in its top-to-bottom gradient."""
    looks = (BUTTON_FACES[scheme], SCROLL_HOT, SCROLL_PRESSED, BUTTON_DISABLED)
    mark = darker(BUTTON_FACES[scheme][0], 0.55)
    for i in range(8):
        border, top, bottom = looks[i % 4]
        c.radio_cell(i * 13, border, top, bottom, mark if i >= 4 else None)


for rid, scheme in ((29086, 'r1'), (29087, 'luna')):
    bitmap(rid, 'o07_radio_buttons_' + scheme, 13, 104, bpp=32)(
        lambda c, s=scheme: radio_marks(c, s))
def combo_drop(c, scheme):
    """Five 15 x 19 cells on the magenta key (normal, hot, pressed, disabled, normal), each
    with its corner pixels cut and a small arrow pointing down in the middle, faded in the
    disabled cell."""
    c.fill(KEY_INACTIVE)
    c.state_cells((BUTTON_FACES[scheme], SCROLL_HOT, SCROLL_PRESSED, BUTTON_DISABLED), 5)
    arrow = darker(BUTTON_FACES[scheme][0], 0.6)
    for i in range(5):
        for x, y in ((0, 0), (c.w - 1, 0), (0, 18), (c.w - 1, 18)):
            c.set(x, i * 19 + y, KEY_INACTIVE)
        c.pixel_arrow(7, i * 19 + 8, 7, 'down', darker(BUTTON_DISABLED[0], 0.2) if i == 3 else arrow)


for rid, scheme in ((29052, 'r1'), (29053, 'luna'), (29054, 'obsidian')):
    bitmap(rid, 'o07_combo_drop_' + scheme, 15, 95, key=KEY_INACTIVE)(
        lambda c, s=scheme: combo_drop(c, s))


# --- popup menus ---------------------------------------------------------------------------------
# The menu border 12 x 12 on the magenta key (nine-part, 3-pixel margins: a frame, a light
# inner line, the menu's face inside), the menu caption bands 8 x 24 (R1) and 8 x 23, and the
# ribbon's application menu 56 x 390 on the key (a rounded frame with a 26- or 29-row band at
# the bottom for its buttons).

MENU_LOOKS = {
    'r1': (rgb(134, 134, 134), rgb(250, 250, 250), rgb(239, 239, 239)),
    'luna': (rgb(134, 134, 134), rgb(250, 250, 250), rgb(246, 246, 246)),
}
CAPTION_LOOKS = {
    'r1': (rgb(221, 222, 226), rgb(198, 201, 208)),
    'luna': (rgb(221, 231, 238), rgb(197, 211, 225)),
    'obsidian': (rgb(222, 222, 222), rgb(190, 190, 190)),
}
APP_MENU_LOOKS = {
    'r1': (rgb(119, 130, 153), rgb(233, 234, 238), rgb(205, 207, 212)),
    'luna': (rgb(101, 147, 207), rgb(215, 232, 255), rgb(191, 219, 255)),
    'obsidian': (rgb(49, 60, 66), rgb(112, 118, 128), rgb(83, 83, 83)),
    'silver': (rgb(122, 121, 153), rgb(243, 243, 247), rgb(215, 215, 229)),
}


def menu_border(c, look):
    frame, inner, face = look
    c.fill(KEY_INACTIVE)
    c.rect(1, 1, c.w - 1, c.h - 1, face)
    c.frame(0, 0, c.w, c.h, frame)
    c.frame(1, 1, c.w - 1, c.h - 1, inner)
    for x, y in ((0, 0), (c.w - 1, 0), (0, c.h - 1), (c.w - 1, c.h - 1)):
        c.set(x, y, KEY_INACTIVE)


def menu_caption(c, look):
    c.gradient(0, 0, c.w, c.h, look[0], look[1])
    c.rect(0, 0, c.w, 1, rgb(255, 255, 255))
    c.rect(0, c.h - 1, c.w, c.h, darker(look[1], 0.2))


def application_menu(c, look, band):
    frame, top, bottom = look
    c.fill(KEY_INACTIVE)
    outlined_shape(c, rounded(c.w, c.h, 4.0, True), frame, rgb(254, 1, 254))
    for y in range(1, c.h - 1):
        colour = top if y < 8 else (mix(top, bottom, 0.5) if y >= c.h - band else rgb(255, 255, 255))
        for x in range(1, c.w - 1):
            if c.get(x, y)[:3] == (254, 1, 254):
                c.set(x, y, colour)
    c.rect(4, c.h - band, c.w - 4, c.h - band + 1, darker(bottom, 0.15))


bitmap(29200, 'o07_menu_border_r1', 12, 12, key=KEY_INACTIVE)(
    lambda c: menu_border(c, MENU_LOOKS['r1']))
bitmap(29201, 'o07_menu_border_luna', 12, 12, key=KEY_INACTIVE)(
    lambda c: menu_border(c, MENU_LOOKS['luna']))
bitmap(29279, 'o07_menu_caption_r1', 8, 24)(lambda c: menu_caption(c, CAPTION_LOOKS['r1']))
bitmap(29280, 'o07_menu_caption_luna', 8, 23)(lambda c: menu_caption(c, CAPTION_LOOKS['luna']))
bitmap(29281, 'o07_menu_caption_obsidian', 8, 23)(
    lambda c: menu_caption(c, CAPTION_LOOKS['obsidian']))
for rid, scheme, band in ((29430, 'r1', 26), (29431, 'luna', 29), (29432, 'obsidian', 29),
                          (29433, 'silver', 29), (29434, 'luna', 29), (29435, 'obsidian', 29),
                          (29436, 'silver', 29)):
    bitmap(rid, 'o07_application_menu_%d' % rid, 56, 390, key=KEY_INACTIVE)(
        lambda c, s=scheme, b=band: application_menu(c, APP_MENU_LOOKS[s], b))
