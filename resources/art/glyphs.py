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


def shaded_triangle_up(w, h):
    # A classic header sort arrow: an outlined triangle whose left edge lies in shadow
    # (1) and whose right edge and base catch the light (2). Four colours, so that the
    # dark shadow (3) is at hand for the state glyphs that share the entries.
    g = blank(w, h)
    rows = h - 2
    for r in range(rows):
        left, right = w // 2 - 1 - r // 2, w // 2 + r // 2
        y = 1 + r
        g[y][left] = 1
        g[y][right] = 2
    for x in range(w // 2 - 1 - (rows - 1) // 2, w // 2 + (rows - 1) // 2 + 1):
        g[h - 2][x] = 2
    g[h - 2][w // 2 - 1 - (rows - 1) // 2] = 1
    return g


def shaded_triangle_down(w, h):
    # The same arrow pointing down: the top edge and the left edge in shadow, the right
    # edge in the light.
    g = blank(w, h)
    rows = h - 2
    for r in range(rows):
        left, right = w // 2 - 1 - r // 2, w // 2 + r // 2
        y = h - 2 - r
        g[y][left] = 1
        g[y][right] = 2
    for x in range(w // 2 - 1 - (rows - 1) // 2, w // 2 + (rows - 1) // 2 + 1):
        g[1][x] = 1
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
glyph('shaded_triangle_up_10x10', 10, 10, 4, shaded_triangle_up(10, 10), rotations=(90,))
glyph('shaded_triangle_down_10x10', 10, 10, 4, shaded_triangle_down(10, 10), rotations=(90,))
# The 180-degree copy is turned once more by 90 degrees (code 450 = 180, then 90).
glyph('triangle_down_9x5', 9, 5, 2, triangle_down(9, 5), rotations=(90, 180, 450))


# --- the pixel tables of the glyph table's sized shapes ---------------------------------
# One table per shape and size: the table builder picks the one of a level's size. The
# shapes are drawn from their outlines; pixels are set where the pixel's centre is inside.

def raster(w, h, inside):
    return [[1 if inside(x + 0.5, y + 0.5) else 0 for x in range(w)] for y in range(h)]


def restore_windows(n):
    # Two overlapping windows: the one behind at the top right, the one in front at the
    # bottom left, each with a thick title bar.
    g = blank(n, n)
    s = max(2, (n - 1) // 4)
    t = 2 if n < 17 else 3
    m = n - s

    def window(x0, y0, clear):
        if clear:
            for y in range(y0, y0 + m):
                for x in range(x0, x0 + m):
                    g[y][x] = 0
        for y in range(y0, y0 + m):
            g[y][x0] = g[y][x0 + m - 1] = 1
        for x in range(x0, x0 + m):
            g[y0 + m - 1][x] = 1
            for k in range(t):
                g[y0 + k][x] = 1
    window(s, 0, False)
    window(0, s, True)
    return g


def question_mark(n):
    # A stroke along the hook and down the stem, then a separate square dot; designed on
    # 9 x 9 and scaled (the 9 x 9 table is drawn pixel by pixel).
    if n == 9:
        return [[int(ch) for ch in row] for row in (
            '001111100', '011000110', '011000110', '000001100', '000011000',
            '000011000', '000000000', '000011000', '000011000')]
    k = n / 9.0
    pts = [(1.5, 2.3), (1.9, 1.1), (3.1, 0.5), (5.9, 0.5), (7.1, 1.1), (7.5, 2.3),
           (7.0, 3.3), (5.0, 4.6), (5.0, 5.9)]
    pts = [(x * k, y * k) for x, y in pts]
    sw = 1.7 * k

    def dist(px, py, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - (a[0] + t * dx), py - (a[1] + t * dy))

    g = raster(n, n, lambda x, y: min(dist(x, y, pts[i], pts[i + 1])
                                      for i in range(len(pts) - 1)) <= sw / 2.0)
    d = max(2, int(round(sw)))
    x0 = int(round(5.0 * k - d / 2.0))
    for y in range(n - d, n):
        for x in range(x0, x0 + d):
            g[y][x] = 1
    return g


def pin(n):
    # A push pin lying on its side, needle to the right: the head as a box whose lower
    # edge is doubled, a flange, and the needle. Turned by 90 degrees it stands pinned,
    # needle down.
    g = blank(n, n)
    c = n // 2
    f = n // 3
    hf = n // 2 - 1
    hb = max(2, n // 4)
    for x in range(0, f):
        g[c][x] = 1
    for y in range(c - hf, c + hf + 1):
        g[y][f] = 1
    x0, x1, y0, y1 = f + 1, n - 1, c - hb, c + hb
    for x in range(x0, x1 + 1):
        g[y0][x] = g[y1][x] = g[y1 - 1][x] = 1
    for y in range(y0, y1 + 1):
        g[y][x1] = 1
    return [row[::-1] for row in g]


def block_arrow_up(n):
    # A solid head as wide as the glyph over a shaft a third as wide.
    g = blank(n, n)
    c = n // 2
    head = c + 1
    for r in range(head):
        for x in range(c - r, c + r + 1):
            g[r][x] = 1
    sw = max(1, n // 3) | 1
    for y in range(head, n):
        for x in range(c - sw // 2, c + sw // 2 + 1):
            g[y][x] = 1
    return g


def sign_in_circle(n, plus):
    # A one-pixel ring with a plus or minus sign inside.
    cx = cy = (n - 1) / 2.0
    r = (n - 1) / 2.0
    g = [[1 if abs(math.hypot(x - cx, y - cy) - r) < 0.5 else 0 for x in range(n)]
         for y in range(n)]
    c = n // 2
    arm = max(2, n // 2 - 2)
    for k in range(c - arm, c + arm + 1):
        g[c][k] = 1
        if plus:
            g[k][c] = 1
    return g


def diagonal_arrow(n):
    # A block arrow pointing into the upper-left corner: the head fills the corner's
    # triangle, the shaft runs along the diagonal from its long edge to the lower right.
    g = blank(n, n)
    head = (n * 6 + 5) // 11
    half = max(1, n // 8)
    for y in range(n):
        for x in range(n):
            if x + y < head:
                g[y][x] = 1
            elif abs(x - y) <= half and x + y >= head - 1 and max(x, y) <= n - 2:
                g[y][x] = 1
    return g


def ellipsis(w, h):
    # Three square dots on the middle line.
    g = blank(w, h)
    d = min(h, max(1, (w + 1) // 5))
    gap = (w - 3 * d) // 2
    gap = max(1, min(gap, d + 2))
    x0 = (w - (3 * d + 2 * gap)) // 2
    y0 = (h - d) // 2
    for i in range(3):
        for y in range(y0, y0 + d):
            for x in range(x0 + i * (d + gap), x0 + i * (d + gap) + d):
                g[y][x] = 1
    return g


SQUARE_9 = range(9, 24, 2)     # 9 x 9 up to 23 x 23: levels 1 to 8
SQUARE_11 = range(11, 26, 2)   # 11 x 11 up to 25 x 25
for n in SQUARE_9:
    glyph('restore_%dx%d' % (n, n), n, n, 2, restore_windows(n), sized=True)
    glyph('help_%dx%d' % (n, n), n, n, 2, question_mark(n), sized=True)
    glyph('pin_%dx%d' % (n, n), n, n, 2, pin(n), rotations=(90,), sized=True)
    glyph('block_arrow_up_%dx%d' % (n, n), n, n, 2, block_arrow_up(n),
          rotations=(180, 270, 90), sized=True)
    glyph('plus_in_circle_%dx%d' % (n, n), n, n, 2, sign_in_circle(n, True), sized=True)
    glyph('minus_in_circle_%dx%d' % (n, n), n, n, 2, sign_in_circle(n, False), sized=True)
for n in SQUARE_11:
    glyph('large_block_arrow_up_%dx%d' % (n, n), n, n, 2, block_arrow_up(n),
          rotations=(180, 270, 90), sized=True)
    glyph('diagonal_arrow_%dx%d' % (n, n), n, n, 2, diagonal_arrow(n),
          rotations=(90, 180, 270), sized=True)
for w, h in ((9, 3), (10, 4), (13, 5), (16, 6), (19, 7), (22, 8), (25, 9), (28, 10)):
    glyph('ellipsis_%dx%d' % (w, h), w, h, 2, ellipsis(w, h), sized=True)
