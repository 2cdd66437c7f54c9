# The font-type glyphs of the font-face cell's list, 11 x 11, magenta shows through: a blocky
# dark red "A" marks a raster font, a dark blue "T" every other font.

MAGENTA = rgb(255, 0, 255)


def pixels(c, rows, colour):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == '#':
                c.set(x, y, colour)


@bitmap(30592, 'font_raster', 11, 11, key=MAGENTA)
def font_raster(c):
    pixels(c, (
        '...........',
        '....###....',
        '...#...#...',
        '..#.....#..',
        '..#.....#..',
        '..#######..',
        '..#.....#..',
        '..#.....#..',
        '..#.....#..',
        '...........',
        '...........',
    ), rgb(128, 0, 0))


@bitmap(30593, 'font_other', 11, 11, key=MAGENTA)
def font_other(c):
    pixels(c, (
        '...........',
        '.#########.',
        '.#...#...#.',
        '.....#.....',
        '.....#.....',
        '.....#.....',
        '.....#.....',
        '.....#.....',
        '....###....',
        '...........',
        '...........',
    ), rgb(0, 0, 128))
