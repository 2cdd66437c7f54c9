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


# The drag cursors of command customization: the plain pointer (white, black outline, its
# tip at the click point (0, 0)) with a mark at its lower right:
#   30211 move: an empty box with a dotted frame;
#   30209 copy: the box, with a plus in it;
#   30212 no drop: a round "no" sign (a ring crossed from upper left to lower right).
# The resize cursors of text-field widths and dividers, black on a white border, the click
# point at the centre (15, 15):
#   30262 horizontal: a double vertical bar with arrows pointing left and right;
#   30260 vertical: the same turned a quarter, arrows pointing up and down.

CURSOR_INK = rgb(0, 0, 0)
CURSOR_PAPER = rgb(255, 255, 255)


# The pointer: 'X' outline, '.' face, its tip at the top left.
POINTER_ROWS = [
    'X',
    'XX',
    'X.X',
    'X..X',
    'X...X',
    'X....X',
    'X.....X',
    'X......X',
    'X.......X',
    'X........X',
    'X.........X',
    'X......XXXXX',
    'X...X..X',
    'X..XX..X',
    'X.X  X..X',
    'XX   X..X',
    'X     X..X',
    '      X..X',
    '       XX',
]


def _paint_pointer(c):
    for y, row in enumerate(POINTER_ROWS):
        for x, ch in enumerate(row):
            if ch != ' ':
                c.set(x, y, CURSOR_INK if ch == 'X' else CURSOR_PAPER)


def _paint_box(c, dotted):
    """The mark's box: columns 16 to 26, rows 19 to 29; a white inside, the frame dotted
    (every other pixel) or solid."""
    x0, y0, x1, y1 = 16, 19, 27, 30
    for y in range(y0, y1):
        for x in range(x0, x1):
            border = x in (x0, x1 - 1) or y in (y0, y1 - 1)
            if not border:
                c.set(x, y, CURSOR_PAPER)
            elif not dotted or (x + y) % 2 == 0:
                c.set(x, y, CURSOR_INK)
            else:
                c.set(x, y, CURSOR_PAPER)


@cursor(30211, 'drag_move', 32, (0, 0))
def drag_move(c):
    _paint_pointer(c)
    _paint_box(c, True)


@cursor(30209, 'drag_copy', 32, (0, 0))
def drag_copy(c):
    _paint_pointer(c)
    _paint_box(c, False)
    for i in range(18, 25):
        c.set(21, i + 3, CURSOR_INK)
        c.set(i, 24, CURSOR_INK)


@cursor(30212, 'drag_no_drop', 32, (0, 0))
def drag_no_drop(c):
    _paint_pointer(c)
    cx, cy = 21.5, 23.5
    for y in range(15, 32):
        for x in range(13, 31):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            # The bar runs along the diagonal from upper left to lower right.
            across = abs((x + 0.5 - cx) - (y + 0.5 - cy)) / 2 ** 0.5
            if 5.0 <= d <= 7.5 or (d < 5.0 and across <= 1.3):
                c.set(x, y, CURSOR_INK)
            elif d <= 8.5 and c.get(x, y)[3] == 0:
                c.set(x, y, CURSOR_PAPER)


def _resize_cells():
    """The horizontal resize shape without its border: two bars of columns 14 and 17 over
    rows 8 to 23, a shaft on rows 15 and 16 from column 5 to 26, and a head at each end."""
    cells = set()
    for y in range(8, 24):
        cells.add((14, y))
        cells.add((17, y))
    for x in range(5, 27):
        cells.add((x, 15))
        cells.add((x, 16))
    for i in range(5):
        for y in range(15 - i, 17 + i):
            cells.add((1 + i, y))
            cells.add((30 - i, y))
    return cells


def _paint_resize(c, cells):
    for (x, y) in cells:
        c.set(x, y, CURSOR_INK)
    for (x, y) in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in cells and 0 <= x + dx < 32 and 0 <= y + dy < 32:
                    c.set(x + dx, y + dy, CURSOR_PAPER)


@cursor(30262, 'resize_horizontal', 32, (15, 15))
def resize_horizontal(c):
    _paint_resize(c, _resize_cells())


@cursor(30260, 'resize_vertical', 32, (15, 15))
def resize_vertical(c):
    _paint_resize(c, set((y, x) for (x, y) in _resize_cells()))


# The header control's cursors, black on a white border, the click point at the centre:
#   30263 open divider: the horizontal resize shape with the two bars drawn apart (a gap of
#         three pixels between them), for the divider of a column of no width;
#   30290 no drop: the round "no" sign alone, over the click point, while a dragged column
#         is over no place where it could be dropped.

def _open_divider_cells():
    cells = set()
    for y in range(8, 24):
        cells.add((13, y))
        cells.add((18, y))
    for x in range(5, 27):
        if x not in (14, 15, 16, 17):
            cells.add((x, 15))
            cells.add((x, 16))
    for i in range(5):
        for y in range(15 - i, 17 + i):
            cells.add((1 + i, y))
            cells.add((30 - i, y))
    return cells


@cursor(30263, 'resize_open_divider', 32, (15, 15))
def resize_open_divider(c):
    _paint_resize(c, _open_divider_cells())


@cursor(30290, 'header_no_drop', 32, (15, 15))
def header_no_drop(c):
    cx, cy = 16.0, 16.0
    for y in range(32):
        for x in range(32):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            across = abs((x + 0.5 - cx) - (y + 0.5 - cy)) / 2 ** 0.5
            if 8.0 <= d <= 11.0 or (d < 8.0 and across <= 1.8):
                c.set(x, y, CURSOR_INK)
            elif d <= 12.5:
                c.set(x, y, CURSOR_PAPER)


# The grid window's cursors, black on a white border like the resize cursors:
#   30261 open divider, vertical: 30263 turned a quarter, for the divider of a row of no
#         height, the click point at the centre (15, 15);
#   30275, 30276, 30278, 30277: a thick arrow over the outer cells of the top, bottom, left and
#         right side, pointing into the grid (down, up, right, left); a shaft four pixels wide
#         (columns 14 to 17) from row 3 to row 17 and a head from row 18 narrowing to its tip
#         on row 27 (columns 15 and 16) for the downward one, the others turned; the click
#         point at the tip: (15, 27), (15, 4), (27, 15), (4, 15);
#   30764 copy while dragging cells: the pointer with the box holding a plus (the picture of
#         30209), the click point at the pointer's tip (0, 0).

@cursor(30261, 'resize_open_divider_vertical', 32, (15, 15))
def resize_open_divider_vertical(c):
    _paint_resize(c, set((y, x) for (x, y) in _open_divider_cells()))


def _outer_arrow_cells():
    """The downward arrow: the shaft and the head narrowing to its tip."""
    cells = set()
    for y in range(3, 18):
        for x in range(14, 18):
            cells.add((x, y))
    for k in range(10):
        for x in range(6 + k, 26 - k):
            cells.add((x, 18 + k))
    return cells


@cursor(30275, 'grid_outer_top', 32, (15, 27))
def grid_outer_top(c):
    _paint_resize(c, _outer_arrow_cells())


@cursor(30276, 'grid_outer_bottom', 32, (15, 4))
def grid_outer_bottom(c):
    _paint_resize(c, set((x, 31 - y) for (x, y) in _outer_arrow_cells()))


@cursor(30278, 'grid_outer_left', 32, (27, 15))
def grid_outer_left(c):
    _paint_resize(c, set((y, x) for (x, y) in _outer_arrow_cells()))


@cursor(30277, 'grid_outer_right', 32, (4, 15))
def grid_outer_right(c):
    _paint_resize(c, set((31 - y, x) for (x, y) in _outer_arrow_cells()))


@cursor(30764, 'grid_drag_copy', 32, (0, 0))
def grid_drag_copy(c):
    drag_copy(c)
