# The four side icons of the rectangle-side up-down cell, 16 x 16, magenta shows through: a
# square from (1, 1) to (13, 13) outlined with black dots wherever x + y is even, the edited side
# drawn solid in blue, and a blue arrow from the middle pointing at that side (a shaft on the
# middle line that stops one pixel short of the side, a tip and a head 3 and 5 pixels across).
# Drawn pixel by pixel: edges blended into the key colour would show pink.

MAGENTA = rgb(255, 0, 255)
DOT = rgb(0, 0, 0)
SIDE = rgb(0, 0, 192)


def left_side_pixels():
    # The picture of the left side; the other sides are this one turned or mirrored.
    dots = set()
    for i in range(1, 14):
        for p in ((i, 1), (i, 13), (1, i), (13, i)):
            if (p[0] + p[1]) % 2 == 0:
                dots.add(p)
    ink = set((1, y) for y in range(1, 14))
    ink |= set((x, 7) for x in range(3, 11))
    ink |= set((4, y) for y in range(6, 9))
    ink |= set((5, y) for y in range(5, 10))
    return dots - ink, ink


def side_icon(c, turn):
    # turn maps a pixel of the left picture to its place in this side's picture.
    dots, ink = left_side_pixels()
    for p in dots:
        c.set(*turn(p), DOT)
    for p in ink:
        c.set(*turn(p), SIDE)


@bitmap(30594, 'rect_side_left', 16, 16, key=MAGENTA)
def rect_side_left(c):
    side_icon(c, lambda p: p)


@bitmap(30595, 'rect_side_top', 16, 16, key=MAGENTA)
def rect_side_top(c):
    side_icon(c, lambda p: (p[1], p[0]))


@bitmap(30596, 'rect_side_right', 16, 16, key=MAGENTA)
def rect_side_right(c):
    side_icon(c, lambda p: (14 - p[0], p[1]))


@bitmap(30597, 'rect_side_bottom', 16, 16, key=MAGENTA)
def rect_side_bottom(c):
    side_icon(c, lambda p: (p[1], 14 - p[0]))
