# The pictures of the tool-bar colour buttons that show a tool above a colour bar: a paint
# bucket (fill colour) and a pen (line colour). 16 x 16 on the magenta key; the button
# paints the colour bar over rows 12 to 15 itself, so the tools stay in rows 0 to 11.

MAGENTA = rgb(255, 0, 255)
OUTLINE = rgb(64, 64, 64)


def clear(c):
    # Drawn over nothing rather than over the key colour, which would tint the edges pink.
    c.fill((0, 0, 0, 0))


def hard_edges(c):
    # Every pixel is either part of the picture or transparent (the key colour in the file).
    for p in c.px:
        p[3] = 255.0 if p[3] >= 128 else 0.0


@bitmap(30770, 'color_bucket', 16, 16, key=MAGENTA)
def color_bucket(c):
    clear(c)
    # A bucket tilted to the right, its handle arched over it, paint running off its lip.
    body = [(2.5, 5.5), (7.5, 1.0), (12.5, 6.0), (8.0, 11.0)]
    c.polygon(body, OUTLINE)
    c.polygon([(3.9, 5.6), (7.5, 2.4), (11.1, 6.0), (8.0, 9.6)], rgb(236, 236, 236))
    c.polygon([(3.9, 5.6), (7.5, 2.4), (8.6, 3.5), (5.0, 6.8)], rgb(190, 190, 190))
    c.line(5.0, 3.0, 2.5, 0.5, OUTLINE, 1.0)
    c.line(2.5, 0.5, 1.0, 3.5, OUTLINE, 1.0)
    c.rect(12, 6, 14, 10, rgb(96, 96, 96))
    c.rect(13, 10, 14, 11, rgb(96, 96, 96))
    hard_edges(c)


@bitmap(30771, 'color_pen', 16, 16, key=MAGENTA)
def color_pen(c):
    clear(c)
    # A pen lying from the upper right to the lower left, its nib just above the bar.
    c.line(13.5, 1.5, 5.5, 9.5, OUTLINE, 4.2)
    c.line(13.3, 1.7, 5.7, 9.3, rgb(250, 214, 96), 2.2)
    c.line(13.5, 1.5, 11.5, 3.5, rgb(150, 150, 150), 3.2)
    c.polygon([(4.0, 8.0), (6.6, 10.6), (2.5, 11.8)], OUTLINE)
    c.polygon([(4.2, 9.3), (5.4, 10.5), (3.4, 11.0)], rgb(236, 236, 236))
    hard_edges(c)
