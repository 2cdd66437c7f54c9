# Skins of the Office 2007 ribbon buttons, for the first release (R1) and the R2 schemes
# (Luna Blue; Obsidian and Silver share theirs). All are 32 bits with premultiplied alpha;
# each holds one cell per row, of the row's state:
# - tool-group items by their place among their neighbours (alone, first, middle, last),
#   22 x 110: five rows of 22 (normal, the other part of a split item active, pressed,
#   hot, checked); a tool-group item always shows a face, also when normal;
# - small split buttons, left (main) and right (drop-down) part, 20 and 14 wide, rows of
#   22: R1 four rows (hot, pressed, pressed and hot, the other part active), R2 six rows
#   (hot, pressed, pressed and hot, checked, the drop-down part's and the main part's
#   face while the other part is active); the small skin is the left skin with its left
#   half mirrored, so the left skin is drawn with rounded left corners;
# - large buttons, upper part 42 x 39 per row and lower part 42 x 27 per row: R1 seven
#   and six rows, R2 six and five (hot, pressed, pressed and hot, the part beside a
#   pressed one, checked, tracked, ...: see ROWS below);
# - split separators of tool-group items, 2 x 22, normal and pressed;
# - gallery items: R1 50 x 264 (four rows of 66), R2 72 x 224 (three rows of 66 and an
#   unused transparent band): hot, pressed or checked, pressed or checked and hot.

# Faces: (border, top colour of the upper half, bottom of the upper half, top of the lower
# half, bottom of the lower half).
R1_FACES = {
    'normal': (rgb(169, 177, 191), rgb(252, 252, 253), rgb(238, 240, 243),
               rgb(228, 231, 236), rgb(240, 242, 245)),
    'hot': (rgb(83, 96, 125), rgb(250, 252, 255), rgb(222, 234, 248),
            rgb(190, 213, 240), rgb(156, 193, 234)),
    'pressed': (rgb(66, 77, 100), rgb(205, 220, 240), rgb(170, 196, 228),
                rgb(140, 175, 220), rgb(118, 160, 214)),
    'pressed_hot': (rgb(58, 68, 90), rgb(190, 208, 232), rgb(150, 182, 222),
                    rgb(122, 162, 212), rgb(100, 146, 206)),
    'other': (rgb(150, 162, 186), rgb(250, 251, 253), rgb(236, 241, 248),
              rgb(222, 231, 243), rgb(212, 225, 241)),
    'checked': (rgb(96, 110, 140), rgb(228, 236, 246), rgb(208, 222, 240),
                rgb(186, 206, 232), rgb(200, 216, 238)),
}
GOLD_FACES = {
    'hot': (rgb(255, 189, 105), rgb(255, 252, 228), rgb(255, 236, 175),
            rgb(255, 219, 117), rgb(255, 231, 162)),
    'pressed': (rgb(194, 118, 43), rgb(255, 215, 150), rgb(255, 186, 90),
                rgb(255, 150, 82), rgb(255, 170, 90)),
    'pressed_hot': (rgb(180, 105, 35), rgb(255, 205, 135), rgb(255, 174, 78),
                    rgb(250, 138, 70), rgb(255, 160, 80)),
    'other': (rgb(240, 200, 140), rgb(255, 253, 240), rgb(255, 245, 214),
              rgb(255, 236, 190), rgb(255, 243, 212)),
    'checked': (rgb(255, 171, 63), rgb(255, 228, 180), rgb(255, 212, 140),
                rgb(255, 192, 100), rgb(255, 214, 150)),
}
NORMAL = {
    'luna': (rgb(141, 178, 227), rgb(234, 242, 253), rgb(221, 234, 251),
             rgb(205, 224, 249), rgb(220, 234, 252)),
    'silver': (rgb(164, 164, 176), rgb(250, 250, 251), rgb(236, 237, 241),
               rgb(222, 224, 230), rgb(236, 237, 242)),
}


def faces(scheme):
    if scheme == 'r1':
        return R1_FACES
    return dict(GOLD_FACES, normal=NORMAL[scheme])


def face(c, y0, h, x0, x1, colours, r=2.5):
    """A glossy face between the edges x0 and x1 (which may lie outside the canvas, to cut
    off the round corners of that side) in the row band y0 .. y0 + h."""
    border, t0, t1, b0, b1 = colours
    cell = Canvas(c.w, h)
    cell.round_rect_gradient(x0, 0.0, x1, float(h), r, t0, b1, border, 1.0)
    half = h * 2 // 5
    corner = int(math.ceil(r)) + 1
    # The glossy upper part over the deeper lower part, inside the border; the round
    # corners keep the box's own shading.
    for y in range(1, h - 1):
        colour = (mix(t0, t1, (y - 1) / max(half - 2, 1)) if y < half
                  else mix(b0, b1, (y - half) / max(h - 2 - half, 1)))
        in_corner_rows = y < corner or y >= h - corner
        for x in range(max(0, int(x0) + 1), min(c.w, int(x1) - 1)):
            if in_corner_rows and (x < x0 + corner or x >= x1 - corner):
                continue
            cell.set(x, y, colour[:3] + (255,))
    c.paste(cell, 0, y0)


# --- tool-group items ---------------------------------------------------------------------

TOOL_GROUP_ROWS = ('normal', 'other', 'pressed', 'hot', 'checked')
# The left and right edges of each place: a neighbour's side runs on past the cell, and a
# line to the right marks the boundary to the next item.
PLACES = (('alone', 0.0, 22.0, False), ('first', 0.0, 26.0, True),
          ('middle', -4.0, 26.0, True), ('last', -4.0, 22.0, False))


def tool_group_item(c, scheme, x0, x1, divider):
    f = faces(scheme)
    for row, state in enumerate(TOOL_GROUP_ROWS):
        face(c, row * 22, 22, x0, x1, f[state])
        if divider:
            border = f[state][0]
            c.rect(c.w - 1, row * 22 + 1, c.w, row * 22 + 21, border)


for scheme, first in (('r1', 29160), ('luna', 29164), ('silver', 29168)):
    for i, (place, x0, x1, divider) in enumerate(PLACES):
        bitmap(first + i, 'o07_ribbon_toolgroup_%s_%s' % (place, scheme), 22, 110, bpp=32,
               premultiplied=True)(
            lambda c, s=scheme, a=x0, b=x1, d=divider: tool_group_item(c, s, a, b, d))


# --- small split buttons ------------------------------------------------------------------

# The state of each row, per release.
SPLIT_ROWS = {
    'r1': ('hot', 'pressed', 'pressed_hot', 'other'),
    'r2': ('hot', 'pressed', 'pressed_hot', 'checked', 'other', 'other'),
}


def split_part(c, scheme, rows, left):
    f = faces(scheme)
    for row, state in enumerate(rows):
        if left:
            face(c, row * 22, 22, 0.0, c.w + 4.0, f[state])
        else:
            face(c, row * 22, 22, 0.0, float(c.w), f[state])


for scheme, release, left_id, right_id in (('r1', 'r1', 29172, 29173),
                                           ('luna', 'r2', 29174, 29175)):
    rows = SPLIT_ROWS[release]
    bitmap(left_id, 'o07_ribbon_split_left_' + scheme, 20, 22 * len(rows), bpp=32,
           premultiplied=True)(lambda c, s=scheme, r=rows: split_part(c, s, r, True))
    bitmap(right_id, 'o07_ribbon_split_right_' + scheme, 14, 22 * len(rows), bpp=32,
           premultiplied=True)(lambda c, s=scheme, r=rows: split_part(c, s, r, False))


# --- large buttons ------------------------------------------------------------------------

LARGE_ROWS = {
    # upper part, lower part
    'r1': (('hot', 'pressed', 'pressed_hot', 'other', 'other', 'checked', 'pressed'),
           ('hot', 'pressed', 'pressed_hot', 'other', 'checked', 'pressed')),
    'r2': (('hot', 'pressed', 'pressed_hot', 'other', 'checked', 'pressed'),
           ('hot', 'pressed', 'pressed_hot', 'checked', 'pressed')),
}


def large_part(c, scheme, rows, cell, upper):
    """The upper part is open at its bottom and the lower part at its top, so that the two
    meet without a seam under the icon: each cell is cut from a face 4 rows taller."""
    f = faces(scheme)
    for row, state in enumerate(rows):
        tall = Canvas(c.w, cell + 4)
        face(tall, 0, cell + 4, 0.0, float(c.w), f[state], 3.0)
        band = Canvas(c.w, cell)
        band.paste(tall, 0, 0 if upper else -4)
        c.paste(band, 0, row * cell)


for scheme, release, upper_id, lower_id in (('r1', 'r1', 29177, 29178),
                                            ('luna', 'r2', 29180, 29181)):
    upper_rows, lower_rows = LARGE_ROWS[release]
    bitmap(upper_id, 'o07_ribbon_large_upper_' + scheme, 42, 39 * len(upper_rows), bpp=32,
           premultiplied=True)(lambda c, s=scheme, r=upper_rows: large_part(c, s, r, 39, True))
    bitmap(lower_id, 'o07_ribbon_large_lower_' + scheme, 42, 27 * len(lower_rows), bpp=32,
           premultiplied=True)(lambda c, s=scheme, r=lower_rows: large_part(c, s, r, 27, False))


# --- split separators ---------------------------------------------------------------------

def split_separator(c, dark, light):
    """A dark line beside a light one, fading out towards both ends."""
    for y in range(c.h):
        fade = min(y + 1, c.h - y, 5) / 5.0
        c.put(0, y, dark[:3] + (int(round(dark[3] * fade)),))
        c.put(1, y, light[:3] + (int(round(light[3] * fade)),))


for rid, name, dark, light in ((29187, 'r1_normal', rgb(83, 96, 125), rgb(255, 255, 255)),
                               (29188, 'r1_pressed', rgb(66, 77, 100), rgb(205, 220, 240)),
                               (29189, 'r2_normal', rgb(255, 189, 105), rgb(255, 255, 255)),
                               (29190, 'r2_pressed', rgb(194, 118, 43), rgb(255, 215, 150))):
    bitmap(rid, 'o07_ribbon_split_separator_' + name, 2, 22, bpp=32, premultiplied=True)(
        lambda c, d=dark, l=light: split_separator(c, d, l))


# --- gallery items ------------------------------------------------------------------------

GALLERY_ROWS = ('hot', 'pressed', 'pressed_hot', 'checked')


def gallery_item(c, scheme, rows):
    f = faces(scheme)
    for row in range(rows):
        face(c, row * 66, 66, 0.0, float(c.w), f[GALLERY_ROWS[row]], 3.0)


bitmap(29176, 'o07_ribbon_gallery_item_r1', 50, 264, bpp=32, premultiplied=True)(
    lambda c: gallery_item(c, 'r1', 4))
bitmap(29179, 'o07_ribbon_gallery_item_luna', 72, 224, bpp=32, premultiplied=True)(
    lambda c: gallery_item(c, 'luna', 3))
