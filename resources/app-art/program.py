# The program's own pictures: its icon, the status indicator, the START/STOPP icons,
# the two tool-bar strips and the logo beside the tool bar.

GREY = rgb(192, 192, 192)      # the tool bars' transparent colour
BLUE = rgb(30, 90, 170)
DARK = rgb(20, 40, 80)


def sine(c, x0, y0, w, h, colour, width):
    pts = [(x0 + w * i / 24.0, y0 + h / 2.0 - h / 2.0 * math.sin(2 * math.pi * i / 24.0)) for i in range(25)]
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        c.line(xa, ya, xb, yb, colour, width)


@icon(128, 'app', 32)
def app_icon(c):
    c.ellipse(16, 16, 15, 15, DARK)
    c.ellipse(16, 16, 13.5, 13.5, BLUE)
    sine(c, 4, 8, 24, 16, rgb(255, 255, 255), 2.2)
    sine(c, 4, 8, 24, 16, rgb(255, 200, 60), 1.0)


def led(c, core):
    c.ellipse(8, 8, 6.5, 6.5, rgb(40, 60, 40))
    c.ellipse(8, 8, 5.5, 5.5, core)
    c.ellipse(6.5, 6.5, 2.0, 2.0, lighter(core, 0.6))


@icon(136, 'indicator_dim', 16)
def indicator_dim(c):
    led(c, rgb(30, 110, 30))


@icon(137, 'indicator_mid', 16)
def indicator_mid(c):
    led(c, rgb(40, 170, 40))


@icon(138, 'indicator_bright', 16)
def indicator_bright(c):
    led(c, rgb(80, 240, 80))


@icon(199, 'start', 16)
def start_icon(c):
    c.polygon([(3.5, 2.5), (13.5, 8.0), (3.5, 13.5)], rgb(20, 120, 20))
    c.polygon([(4.7, 4.4), (11.4, 8.0), (4.7, 11.6)], rgb(70, 200, 70))


@icon(200, 'stop', 16)
def stop_icon(c):
    c.round_rect(2.5, 2.5, 13.5, 13.5, 1.5, rgb(150, 20, 20))
    c.round_rect(3.7, 3.7, 12.3, 12.3, 1.0, rgb(225, 60, 50))


def box(c, x0, y0, x1, y1, colour):
    c.rect(int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1)), colour)


# Tool-bar pictures, drawn for a cell of s x s pixels at x0.
def page(c, x0, s):
    k = s / 16.0
    c.polygon([(x0 + 3 * k, 1 * k), (x0 + 10 * k, 1 * k), (x0 + 13 * k, 4 * k), (x0 + 13 * k, 15 * k),
               (x0 + 3 * k, 15 * k)], rgb(90, 90, 90))
    c.polygon([(x0 + 4 * k, 2 * k), (x0 + 9.5 * k, 2 * k), (x0 + 12 * k, 4.5 * k), (x0 + 12 * k, 14 * k),
               (x0 + 4 * k, 14 * k)], rgb(255, 255, 255))


def folder(c, x0, s):
    k = s / 16.0
    box(c, x0 + 1 * k, 4 * k, x0 + 14 * k, 14 * k, rgb(170, 120, 20))
    box(c, x0 + 1 * k, 3 * k, x0 + 6 * k, 5 * k, rgb(170, 120, 20))
    c.polygon([(x0 + 3 * k, 7 * k), (x0 + 15.5 * k, 7 * k), (x0 + 13.5 * k, 14 * k), (x0 + 1 * k, 14 * k)],
              rgb(250, 200, 70))


def disk(c, x0, s):
    k = s / 16.0
    box(c, x0 + 1 * k, 1 * k, x0 + 15 * k, 15 * k, rgb(40, 60, 130))
    box(c, x0 + 4 * k, 1 * k, x0 + 12 * k, 6 * k, rgb(235, 235, 235))
    box(c, x0 + 4 * k, 9 * k, x0 + 12 * k, 15 * k, rgb(120, 140, 190))


def scope(c, x0, s):
    k = s / 16.0
    box(c, x0 + 0.5 * k, 2 * k, x0 + 15.5 * k, 14 * k, rgb(60, 60, 60))
    box(c, x0 + 1.5 * k, 3 * k, x0 + 14.5 * k, 13 * k, rgb(10, 40, 10))
    sine(c, x0 + 2 * k, 4.5 * k, 12 * k, 7 * k, rgb(90, 250, 90), max(1.0, k))


def export(c, x0, s):
    k = s / 16.0
    page(c, x0 - 2 * k, s)
    box(c, x0 + 7 * k, 7 * k, x0 + 12 * k, 10 * k, rgb(20, 130, 20))
    c.polygon([(x0 + 11 * k, 4 * k), (x0 + 15.5 * k, 8.5 * k), (x0 + 11 * k, 13 * k)], rgb(20, 130, 20))


def gear(c, x0, s):
    k = s / 16.0
    cx, cy = x0 + 8 * k, 8 * k
    for i in range(8):
        a = i * math.pi / 4
        c.line(cx, cy, cx + 7 * k * math.cos(a), cy + 7 * k * math.sin(a), rgb(90, 90, 100), 2.2 * k)
    c.ellipse(cx, cy, 5 * k, 5 * k, rgb(120, 120, 135))
    c.ellipse(cx, cy, 2 * k, 2 * k, GREY)


def info(c, x0, s):
    k = s / 16.0
    c.ellipse(x0 + 8 * k, 8 * k, 7 * k, 7 * k, BLUE)
    box(c, x0 + 7 * k, 7 * k, x0 + 9 * k, 13 * k, rgb(255, 255, 255))
    c.ellipse(x0 + 8 * k, 4.5 * k, 1.2 * k, 1.2 * k, rgb(255, 255, 255))


TOOLS = (page, folder, disk, scope, export, gear, info)


@bitmap(128, 'toolbar_small', 16 * len(TOOLS), 16, key=GREY)
def toolbar_small(c):
    for i, tool in enumerate(TOOLS):
        tool(c, 16 * i, 16)


@bitmap(129, 'toolbar_large', 32 * len(TOOLS), 32, key=GREY)
def toolbar_large(c):
    for i, tool in enumerate(TOOLS):
        tool(c, 32 * i, 32)


@bitmap(180, 'logo', 149, 32)
def logo(c):
    c.fill(rgb(255, 255, 255))
    c.round_rect(0.5, 0.5, 148.5, 31.5, 5, DARK)
    c.round_rect(1.5, 1.5, 147.5, 30.5, 4, BLUE)
    sine(c, 6, 5, 40, 22, rgb(255, 200, 60), 2.0)
    # "TELV" in block letters.
    white = rgb(255, 255, 255)
    x = 56
    box(c, x, 7, x + 14, 10, white); box(c, x + 5.5, 7, x + 8.5, 25, white)             # T
    x = 76
    box(c, x, 7, x + 3, 25, white); box(c, x, 7, x + 12, 10, white)
    box(c, x, 14.5, x + 10, 17.5, white); box(c, x, 22, x + 12, 25, white)               # E
    x = 94
    box(c, x, 7, x + 3, 25, white); box(c, x, 22, x + 12, 25, white)                     # L
    x = 112
    c.polygon([(x, 7), (x + 3.5, 7), (x + 8, 21), (x + 12.5, 7), (x + 16, 7), (x + 9.8, 25), (x + 6.2, 25)],
              white)                                                                     # V
