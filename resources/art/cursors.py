# Cursors of the toolkit.
#
# 30264, the link cursor of link buttons: a white pointing hand with a black outline on a
# 32 x 32 cell, the top of the raised index finger at the click point (7, 0).

HAND_OUTLINE = rgb(0, 0, 0)
HAND_FACE = rgb(255, 255, 255)


def _hand_cells():
    """The pixels the hand covers, outline included, as a set of (x, y)."""
    cells = set()

    def block(x0, y0, x1, y1):
        for y in range(y0, y1):
            for x in range(x0, x1):
                cells.add((x, y))
    # The index finger with a rounded tip (its top row two pixels narrower).
    block(6, 0, 10, 1)
    block(5, 1, 11, 17)
    # Middle, ring and little fingers, each a little lower, their tops rounded.
    for x0, top in ((10, 7), (14, 8), (18, 10)):
        block(x0 + 1, top, x0 + 4, top + 1)
        block(x0, top + 1, x0 + 5, 18)
    # The palm, narrowing towards the wrist.
    block(5, 16, 23, 23)
    block(6, 23, 22, 26)
    block(7, 26, 21, 28)
    # The thumb bent in from the left.
    for i in range(6):
        block(1 + i // 2, 13 + i, 6, 14 + i)
    return cells


@cursor(30264, 'link_hand', 32, (7, 0))
def link_hand(c):
    cells = _hand_cells()
    for (x, y) in cells:
        edge = any((x + dx, y + dy) not in cells
                   for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
        c.set(x, y, HAND_OUTLINE if edge else HAND_FACE)
    # The gaps between the fingers down to the palm, and the thumb's crease.
    for x, top, bottom in ((10, 9, 17), (14, 10, 17), (18, 12, 17)):
        for y in range(top, bottom):
            c.set(x, y, HAND_OUTLINE)
    for y in range(16, 20):
        c.set(5, y, HAND_OUTLINE)
