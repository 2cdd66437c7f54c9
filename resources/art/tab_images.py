# Images of the tab windows: the close button drawn inside tab items, a strip of four
# 16 x 16 cells (0 disabled, 1 normal, 2 hover, 3 pressed) over the magenta key.

MAGENTA = rgb(255, 0, 255)


def cross(c, ox, colour, width):
    # The cross of one cell: two strokes of whole pixels (no blending with the key colour)
    # from corner to corner of an 8 x 8 square, two pixels wide.
    for i in range(8):
        for dx in (0, 1):
            x = min(4 + i + dx, 11)
            c.rect(ox + x, 4 + i, ox + x + 1, 5 + i, colour)
            x = max(11 - i - dx, 4)
            c.rect(ox + x, 4 + i, ox + x + 1, 5 + i, colour)


@bitmap(30547, 'tab_close', 64, 16, key=MAGENTA)
def tab_close(c):
    c.fill(MAGENTA)
    # Disabled: a light grey cross.
    cross(c, 0, rgb(160, 160, 160), 1.6)
    # Normal: a dark cross.
    cross(c, 16, rgb(64, 64, 64), 1.6)
    # Hover: a framed light square behind a black cross.
    c.rect(32 + 1, 1, 32 + 15, 15, rgb(225, 230, 240))
    c.frame(32 + 1, 1, 32 + 15, 15, rgb(90, 110, 150))
    cross(c, 32, rgb(0, 0, 0), 1.6)
    # Pressed: a darker framed square behind a white cross.
    c.rect(48 + 1, 1, 48 + 15, 15, rgb(110, 130, 170))
    c.frame(48 + 1, 1, 48 + 15, 15, rgb(60, 75, 110))
    cross(c, 48, rgb(255, 255, 255), 1.6)
