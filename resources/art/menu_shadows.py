# The six shadow images of the layered shadow behind popup menus and tips: 32 x 32 pixels,
# 32 bits with alpha, black. The toolkit stretches them by nine parts over the shadow
# window, so only the band along the right and bottom edges is ever seen: kind k casts a
# band of k pixels whose alpha falls off outwards, the softest reaching about 75 at its
# inner edge; everything else is transparent.

SIZE = 32
# Alpha at the inner edge of the band for kinds 1..6: heavier shadows start darker.
INNER = (75, 90, 105, 115, 125, 135)


def shadow(c, n, inner):
    # Distance into the band from the window's edge, measured separately for the right
    # band and the bottom band; the lower-right corner fades in both directions.
    for y in range(SIZE):
        for x in range(SIZE):
            dx = x - (SIZE - n)          # >= 0 inside the right band
            dy = y - (SIZE - n)          # >= 0 inside the bottom band
            if dx < 0 and dy < 0:
                continue
            # Outward falloff: the first pixel of the band carries `inner`, the last about
            # a fifth of it.
            def fall(d):
                return inner * (1.0 - 0.8 * d / n) if n > 1 else inner
            a = inner
            if dx >= 0:
                a = min(a, fall(dx))
            if dy >= 0:
                a = min(a, fall(dy))
            # The band starts softly at the top of the right edge and the left of the
            # bottom edge, so the shadow looks cast rather than cut.
            if dx >= 0 and dy < 0 and y < 2 * n:
                a *= (y + 1) / (2.0 * n + 1)
            if dy >= 0 and dx < 0 and x < 2 * n:
                a *= (x + 1) / (2.0 * n + 1)
            c.set(x, y, rgb(0, 0, 0, int(round(a))))


for kind in range(1, 7):
    bitmap(30449 + kind, 'menu_shadow%d' % kind, SIZE, SIZE, bpp=32)(
        lambda c, n=kind: shadow(c, n, INNER[n - 1]))
