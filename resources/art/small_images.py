# Small images of the classic themes: the filter buttons of grid header cells and the
# menu-item selection skins of the Studio 2008 look.

MAGENTA = rgb(255, 0, 255)


def funnel(c, colour, edge):
    # A funnel 9 pixels wide at the left of the 14 x 9 cell: a wide top that narrows
    # into a short spout.
    c.polygon([(0.5, 0.5), (9.5, 0.5), (6.0, 4.5), (6.0, 8.5), (4.0, 7.5), (4.0, 4.5)], edge)
    c.polygon([(1.8, 1.3), (8.2, 1.3), (5.2, 4.6), (5.2, 7.2), (4.8, 7.0), (4.8, 4.6)], colour)


@bitmap(30590, 'filter', 14, 9, key=MAGENTA)
def filter_image(c):
    funnel(c, rgb(255, 255, 255), rgb(0, 0, 0))
    # The small down arrow of a drop-down filter.
    for i, (x0, x1) in enumerate(((10, 15), (11, 14), (12, 13))):
        c.rect(x0 - 1, 3 + i, x1 - 1, 4 + i, rgb(0, 0, 0))


@bitmap(30591, 'filter_clear', 14, 9, key=MAGENTA)
def filter_clear_image(c):
    funnel(c, rgb(255, 255, 255), rgb(0, 0, 0))
    # A red cross: the filter is removed.
    c.line(9.5, 3.5, 13.0, 7.5, rgb(200, 0, 0), 1.3)
    c.line(9.5, 7.5, 13.0, 3.5, rgb(200, 0, 0), 1.3)


def selection(c, border, top, bottom):
    # A menu-item selection 7 pixels wide: a 1-pixel frame whose corner pixels show the key
    # colour, a vertical gradient inside; the toolkit stretches it by nine parts with 3-pixel
    # borders. Drawn pixel by pixel: edges blended into the key colour would show pink.
    for y in range(c.h):
        inner = mix(top, bottom, (y - 1) / float(c.h - 3))
        for x in range(c.w):
            edge_x, edge_y = x in (0, c.w - 1), y in (0, c.h - 1)
            if edge_x and edge_y:
                c.set(x, y, MAGENTA)
            elif edge_x or edge_y:
                c.set(x, y, border)
            else:
                c.set(x, y, inner)


SELECTIONS = (
    (30616, 'sel2008_blue', rgb(152, 181, 226), rgb(248, 251, 255), rgb(197, 220, 248)),
    (30617, 'sel2008_olive', rgb(181, 196, 143), rgb(250, 252, 240), rgb(211, 224, 174)),
    (30618, 'sel2008_royale', rgb(128, 150, 210), rgb(240, 244, 255), rgb(180, 198, 240)),
    (30619, 'sel2008_silver', rgb(160, 162, 180), rgb(252, 252, 254), rgb(214, 216, 228)),
    (30620, 'sel2008_vista', rgb(125, 162, 206), rgb(241, 248, 253), rgb(205, 228, 252)),
)
for rid, name, border, top, bottom in SELECTIONS:
    bitmap(rid, name, 7, 22, key=MAGENTA)(
        lambda c, b=border, t=top, bt=bottom: selection(c, b, t, bt))


@bitmap(30621, 'sel2008_classic', 7, 22, bpp=32)
def classic_selection(c):
    # The selection of the classic look, in one colour that the theme may replace by the
    # system's selection colour: an opaque frame with transparent corner pixels around a
    # translucent inside.
    blue = (49, 106, 197)
    for y in range(c.h):
        for x in range(c.w):
            edge_x, edge_y = x in (0, c.w - 1), y in (0, c.h - 1)
            alpha = 0 if (edge_x and edge_y) else (255 if (edge_x or edge_y) else 72)
            c.set(x, y, rgb(blue[0], blue[1], blue[2], alpha))


# The command icons of the header filter menu, 16 x 16: the two sort orders (the letters in
# their order beside an arrow pointing down) and the clear command (the funnel with a red cross).
LETTERS = {
    'A': ('.#.', '#.#', '###', '#.#', '#.#'),
    'Z': ('###', '..#', '.#.', '#..', '###'),
}


def letter(c, ch, x0, y0, colour):
    for y, row in enumerate(LETTERS[ch]):
        for x, px in enumerate(row):
            if px == '#':
                c.set(x0 + x, y0 + y, colour)


def sort_icon(c, first, second):
    letter(c, first, 2, 1, rgb(0, 0, 160))
    letter(c, second, 2, 9, rgb(0, 0, 160))
    # The arrow: a shaft from the top down to a head of 7 pixels.
    c.rect(10, 2, 12, 11, rgb(0, 0, 0))
    for i, (x0, x1) in enumerate(((8, 14), (9, 13), (10, 12))):
        c.rect(x0, 11 + i, x1, 12 + i, rgb(0, 0, 0))


@bitmap(30600, 'filter_sort_ascending', 16, 16, key=MAGENTA)
def filter_sort_ascending(c):
    sort_icon(c, 'A', 'Z')


@bitmap(30601, 'filter_sort_descending', 16, 16, key=MAGENTA)
def filter_sort_descending(c):
    sort_icon(c, 'Z', 'A')


def pixel_rows(c, rows, colours):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in colours:
                c.set(x, y, colours[ch])


@bitmap(30602, 'filter_clear_command', 16, 16, key=MAGENTA)
def filter_clear_command(c):
    # Drawn pixel by pixel: edges blended into the key colour would show pink.
    pixel_rows(c, (
        '................',
        'KKKKKKKKKKKK....',
        '.KWWWWWWWWK.....',
        '..KWWWWWWK......',
        '...KWWWWK.......',
        '....KWWK........',
        '....KWWK........',
        '....KWWK........',
        '....KWWK..R...R.',
        '....KWWK..RR.RR.',
        '....KWWK...RRR..',
        '....KWWK...RRR..',
        '....KKKK..RR.RR.',
        '..........R...R.',
        '................',
        '................',
    ), {'K': rgb(0, 0, 0), 'W': rgb(255, 255, 255), 'R': rgb(200, 0, 0)})
