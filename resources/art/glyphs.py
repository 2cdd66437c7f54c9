# The built-in glyphs: small pictures whose pixels are colour indices (0 transparent, 1 the
# foreground, 2 and 3 further colours of the four-colour glyphs). Each family is drawn by
# a function of its size; the rotated copies the toolkit makes at start-up are listed with
# their angle. The glyph table's entries are filled from these by the themes.


def blank(w, h):
    return [[0] * w for _ in range(h)]


def down_triangle(g, x0, y0, w):
    # Rows shrink by one pixel on each side: 5 wide gives 11111, 01110, 00100.
    for r in range((w + 1) // 2):
        for x in range(r, w - r):
            g[y0 + r][x0 + x] = 1


def up_triangle(g, x0, y0, w):
    n = (w + 1) // 2
    for r in range(n):
        for x in range(n - 1 - r, w - (n - 1 - r)):
            g[y0 + r][x0 + x] = 1


def right_triangle(g, x0, y0, h):
    for r in range(h):
        d = h // 2 - abs(r - h // 2)
        for x in range(d + 1):
            g[y0 + r][x0 + x] = 1


def chevron_up(g, x0, y0, w):
    # A two-pixel thick '^' of (w + 1) / 2 rows.
    n = (w + 1) // 2
    for r in range(n):
        for x in (n - 1 - r, n - r, w - n + r - 1, w - n + r):
            if 0 <= x < w and (r > 0 or x == n - 1):
                g[y0 + r][x0 + x] = 1


def chevron_right(g, x0, y0, h, thick=2):
    for r in range(h):
        c = h // 2 - abs(r - h // 2)
        for t in range(thick):
            g[y0 + r][x0 + c + t] = 1


def double_bar_down(w, h):
    g = blank(w, h)
    g[0] = [1] * w
    g[1] = [1] * w
    down_triangle(g, 0, 3, w)
    return g


def bar_up(w, h):
    g = blank(w, h)
    g[0] = [1] * w
    up_triangle(g, 0, 2, w)
    return g


def triangle_down(w, h):
    g = blank(w, h)
    down_triangle(g, 0, 0, w)
    return g


def triangle_under_bar(w, h):
    g = blank(w, h)
    g[0] = [1] * w
    down_triangle(g, 0, 2, w)
    return g


def double_chevron_up(w, h):
    g = blank(w, h)
    chevron_up(g, 0, 0, w)
    chevron_up(g, 0, (w + 1) // 2, w)
    return g


def double_chevron_down(w, h):
    return double_chevron_up(w, h)[::-1]


def double_chevron_right(w, h):
    # Two-pixel strokes when both fit side by side, else one-pixel strokes.
    g = blank(w, h)
    thick = 2 if 2 * (h // 2 + 2) <= w else 1
    chevron_right(g, 0, 0, h, thick)
    chevron_right(g, w - (h // 2 + thick), 0, h, thick)
    return g


def chevrons_over_triangle(w, h):
    # '>>' in the upper part, a downward triangle at the bottom (the toolbar chevron).
    g = blank(w, h)
    tri = (w + 1) // 2
    top = h - tri - 1
    ch = top if top % 2 == 1 else top - 1
    ch = min(ch, 2 * (w // 2 - 1) + 1)
    sub = double_chevron_right(w, ch)
    for r in range(ch):
        g[r] = sub[r]
    down_triangle(g, 0, h - tri, w)
    return g


def two_triangles_right(w, h):
    g = blank(w, h)
    right_triangle(g, 0, 0, h)
    right_triangle(g, w // 2, 0, h)
    return g


def submenu_triangle(w, h, bar=False):
    g = blank(w, h)
    th = h // 2 - 1 if (h // 2) % 2 == 0 else h // 2
    th = th if th % 2 == 1 else th - 1
    y0 = (h - th) // 2
    x0 = (w - (th + 1) // 2) // 2
    right_triangle(g, x0, y0, th)
    if bar:
        for r in range(y0, y0 + th):
            g[r][0] = 1
    return g


def outlined_box(w, h):
    # Four colours: 1 frame, 2 face, 3 highlight.
    g = blank(w, h)
    for y in range(1, h - 1):
        for x in range(1, w - 1):
            g[y][x] = 2
    for x in range(1, w - 1):
        g[1][x] = g[h - 2][x] = 1
    for y in range(1, h - 1):
        g[y][1] = g[y][w - 2] = 1
    for x in range(2, w - 3):
        g[2][x] = 3
    return g


def outlined_circle(w, h):
    g = blank(w, h)
    cx, cy, r = (w - 1) / 2.0, (h - 1) / 2.0, w / 2.0 - 0.8
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 1:
                g[y][x] = 3 if (y < cy - 1 and x < cx) else 2
            elif d <= r:
                g[y][x] = 1
    return g


EIGHT = ((7, 7), (9, 8), (11, 9), (13, 10), (15, 11), (17, 12), (19, 13), (21, 14))
FOUR_TRI = ((5, 3), (7, 4), (9, 5), (11, 6))

glyph('empty', 9, 9, 2, blank(9, 9))
for w, h in EIGHT:
    glyph('double_bar_down_%dx%d' % (w, h), w, h, 2, double_bar_down(w, h))
for w, h in EIGHT:
    glyph('bar_up_%dx%d' % (w, h), w, h, 2, bar_up(w, h))
for w, h in FOUR_TRI:
    glyph('triangle_down_a_%dx%d' % (w, h), w, h, 2, triangle_down(w, h))
for w, h in FOUR_TRI:
    glyph('triangle_down_b_%dx%d' % (w, h), w, h, 2, triangle_down(w, h), rotations=(90, 270))
for w, h in ((5, 6), (7, 7), (9, 8), (11, 9)):
    glyph('triangle_under_bar_%dx%d' % (w, h), w, h, 2, triangle_under_bar(w, h),
          rotations=(90, 270))
for w, h in ((7, 8), (9, 10), (11, 12), (13, 14)):
    glyph('double_chevron_up_%dx%d' % (w, h), w, h, 2, double_chevron_up(w, h), rotations=(180,))
for w, h in ((7, 12), (9, 15), (11, 18), (13, 21)):
    glyph('chevrons_over_triangle_%dx%d' % (w, h), w, h, 2, chevrons_over_triangle(w, h))
for w, h in ((8, 5), (10, 7), (12, 9), (14, 11)):
    glyph('double_chevron_right_%dx%d' % (w, h), w, h, 2, double_chevron_right(w, h),
          rotations=(90,))
for w, h in ((6, 5), (8, 7), (10, 9), (12, 11)):
    glyph('two_triangles_right_%dx%d' % (w, h), w, h, 2, two_triangles_right(w, h),
          rotations=(90,))
for w, h in ((12, 16), (13, 18), (14, 20), (15, 22)):
    glyph('submenu_triangle_%dx%d' % (w, h), w, h, 2, submenu_triangle(w, h))
for w, h in ((12, 16), (13, 18), (14, 20), (15, 22)):
    glyph('submenu_triangle_bar_%dx%d' % (w, h), w, h, 2, submenu_triangle(w, h, bar=True))
glyph('double_chevron_down_7x8', 7, 8, 2, double_chevron_down(7, 8))
glyph('double_chevron_up_small_7x8', 7, 8, 2, double_chevron_up(7, 8))
glyph('outlined_box_10x10', 10, 10, 4, outlined_box(10, 10), rotations=(90,))
glyph('outlined_circle_10x10', 10, 10, 4, outlined_circle(10, 10), rotations=(90,))
# The 180-degree copy is turned once more by 90 degrees (code 450 = 180, then 90).
glyph('triangle_down_9x5', 9, 5, 2, triangle_down(9, 5), rotations=(90, 180, 450))
