# Skins of the Office 2010 family: window frames, caption buttons and their glyph strips,
# status-bar strips, tab items, tab pages, tab separators, the workspace background and the
# ribbon's MDI child glyphs, in the four sets (White, Blue, Silver, Black) and the flat set
# of the later themes. The themes recolour them through their own colour chains at load
# time, so each set is drawn once in its own colours.
#
# Every size here is the size the skin loader cuts its cells from: a frame is 135 x 100
# (4-pixel top border and 26-pixel caption, 8-pixel side and bottom borders), glossy glyph
# strips are four 21 x 21 cells (normal, hot, pressed, disabled), flat glyph strips five
# 13 x 12 cells (normal, hot, pressed, inactive, disabled), tab items four 13 x 23 cells.

MAGENTA = rgb(255, 0, 255)
FRAME_KEY = rgb(1, 1, 1)

# Per set: outer frame line, caption top, caption bottom, border body, client edge line,
# hot button (border, top, bottom), pressed button (border, top, bottom), glyph colour,
# status bar (top, bottom, line), tab (border, top, bottom), workspace (top, bottom), and
# the flat frames' caption (active, inactive).
#
# The flat captions carry the window title and the caption glyphs of every later kind of
# the set, after the kind's chain has recoloured them: the Blue set's serves the kinds with
# light titles (their chains darken it by up to 110 of 255 in lightness and turn its hue)
# and those with dark titles (their chains grey it or lighten it), so it is a medium blue
# from which either side keeps a contrast of 4.5 with white or near-black; the Black set's
# only carries light titles and stays dark when inactive.
SETS = {
    'white': dict(outer=rgb(141, 149, 160), cap0=rgb(253, 253, 254), cap1=rgb(230, 234, 239),
                  body=rgb(223, 228, 234), edge=rgb(182, 188, 198),
                  glyph=rgb(70, 76, 86), status=(rgb(250, 251, 252), rgb(224, 229, 235),
                                                 rgb(182, 188, 198)),
                  tab=(rgb(172, 180, 192), rgb(255, 255, 255), rgb(238, 241, 245)),
                  work=(rgb(226, 231, 237), rgb(206, 213, 222)),
                  flat=(rgb(230, 234, 239), rgb(240, 242, 245))),
    'blue': dict(outer=rgb(101, 128, 165), cap0=rgb(227, 237, 249), cap1=rgb(199, 216, 237),
                 body=rgb(207, 221, 238), edge=rgb(141, 168, 203),
                 glyph=rgb(30, 57, 91), status=(rgb(229, 238, 249), rgb(199, 216, 237),
                                                rgb(141, 168, 203)),
                 tab=(rgb(141, 168, 203), rgb(255, 255, 255), rgb(221, 233, 247)),
                 work=(rgb(207, 221, 238), rgb(164, 190, 222)),
                 flat=(rgb(113, 148, 208), rgb(100, 148, 196))),
    'silver': dict(outer=rgb(143, 148, 156), cap0=rgb(246, 247, 249), cap1=rgb(222, 226, 231),
                   body=rgb(230, 233, 237), edge=rgb(176, 181, 189),
                   glyph=rgb(59, 64, 71), status=(rgb(245, 246, 248), rgb(220, 224, 229),
                                                  rgb(176, 181, 189)),
                   tab=(rgb(176, 181, 189), rgb(255, 255, 255), rgb(234, 237, 241)),
                   work=(rgb(233, 235, 238), rgb(200, 204, 210)),
                   flat=(rgb(236, 238, 241), rgb(246, 247, 249))),
    'black': dict(outer=rgb(40, 40, 40), cap0=rgb(112, 112, 112), cap1=rgb(80, 80, 80),
                  body=rgb(92, 92, 92), edge=rgb(60, 60, 60),
                  glyph=rgb(235, 235, 235), status=(rgb(96, 96, 96), rgb(70, 70, 70),
                                                    rgb(45, 45, 45)),
                  tab=(rgb(90, 90, 90), rgb(236, 236, 236), rgb(214, 214, 214)),
                  tab_hot=(rgb(30, 30, 30), rgb(128, 128, 128), rgb(96, 96, 96)),
                  work=(rgb(104, 104, 104), rgb(72, 72, 72)),
                  flat=(rgb(80, 80, 80), rgb(128, 128, 128))),
}
ORDER = ('white', 'blue', 'silver', 'black')
# The caption-button backgrounds are the same golden and red in every set.
for _s in SETS.values():
    _s.update(hot=(rgb(221, 207, 155), rgb(255, 245, 204), rgb(255, 219, 117)),
              pressed=(rgb(194, 155, 41), rgb(255, 212, 120), rgb(255, 180, 86)),
              close_hot=(rgb(171, 54, 54), rgb(240, 128, 112), rgb(212, 63, 46)),
              close_pressed=(rgb(140, 30, 30), rgb(208, 80, 70), rgb(170, 36, 26)))


# --- window frames -------------------------------------------------------------------------

def glossy_frame(c, s, key, active):
    """135 x 100: a rounded caption of 4 + 26 rows over 8-pixel borders. An inactive frame
    is paler; the Black set's, whose title and glyphs are light, turns a darker grey."""
    dark = s['glyph'][0] > 128
    fade = rgb(48, 48, 48) if dark else rgb(255, 255, 255)
    body = s['body'] if active else mix(s['body'], fade, 0.25 if dark else 0.35)
    cap0 = s['cap0'] if active else mix(s['cap0'], fade, 0.25 if dark else 0.35)
    cap1 = s['cap1'] if active else mix(s['cap1'], fade, 0.25 if dark else 0.35)
    outer = s['outer'] if active else mix(s['outer'], rgb(255, 255, 255), 0.4)
    c.fill(key)
    c.round_rect(0.0, 0.0, c.w, c.h + 6, 6.0, outer)
    c.round_rect(1.0, 1.0, c.w - 1, c.h + 5, 5.0, body)
    for y in range(1, 30):
        t = (y - 1) / 28.0
        for x in range(1, c.w - 1):
            if c.get(x, y)[:3] == body[:3]:
                c.set(x, y, mix(cap0, cap1, t))
    c.rect(0, c.h - 1, c.w, c.h, outer)
    c.rect(0, 30, 1, c.h, outer)
    c.rect(c.w - 1, 30, c.w, c.h, outer)
    # The line around the client area.
    c.frame(7, 29, c.w - 7, c.h - 7, s['edge'])
    c.rect(8, 30, c.w - 8, c.h - 8, rgb(255, 255, 255))


def flat_frame(c, s, key, active):
    """135 x 100: square corners, a plain caption and a one-pixel accent line."""
    body = s['flat'][0 if active else 1]
    outer = s['outer'] if active else mix(s['outer'], rgb(255, 255, 255), 0.5)
    c.fill(body)
    c.frame(0, 0, c.w, c.h, outer)
    c.frame(7, 29, c.w - 7, c.h - 7, s['edge'])
    c.rect(8, 30, c.w - 8, c.h - 8, rgb(255, 255, 255))


GLOSSY_FRAMES = ((29900, 29901), (28013, 28016), (28014, 28017), (28012, 28015))
FLAT_FRAMES = ((28260, 28261), (28263, 28266), (28264, 28267), (28262, 28265))
for name, (act, inact) in zip(ORDER, GLOSSY_FRAMES):
    bitmap(act, 'o10_frame_active_' + name, 135, 100, key=FRAME_KEY)(
        lambda c, s=SETS[name]: glossy_frame(c, s, FRAME_KEY, True))
    bitmap(inact, 'o10_frame_inactive_' + name, 135, 100, key=MAGENTA)(
        lambda c, s=SETS[name]: glossy_frame(c, s, MAGENTA, False))
for name, (act, inact) in zip(ORDER, FLAT_FRAMES):
    bitmap(act, 'o10_flat_frame_active_' + name, 135, 100, key=FRAME_KEY)(
        lambda c, s=SETS[name]: flat_frame(c, s, FRAME_KEY, True))
    bitmap(inact, 'o10_flat_frame_inactive_' + name, 135, 100, key=MAGENTA)(
        lambda c, s=SETS[name]: flat_frame(c, s, MAGENTA, False))


# --- caption-button backgrounds --------------------------------------------------------------

def button_back(c, colours, radius=2.5):
    border, top, bottom = colours
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, radius, top, bottom, border, 1.0)
    c.round_rect(1.5, 1.5, c.w - 1.5, c.h / 2.0, max(radius - 1, 0.5), rgb(255, 255, 255, 60))


# (hot, pressed, close hot, close pressed) per set; 15 x 16 and 13 x 16.
BACKS = ((29902, 29903, 29904, 29905), (28001, 28007, 28004, 28010),
         (28002, 28008, 28005, 28011), (28000, 28006, 28003, 28009))
for name, (hot, pressed, chot, cpressed) in zip(ORDER, BACKS):
    s = SETS[name]
    bitmap(hot, 'o10_caption_hot_' + name, 15, 16, key=MAGENTA)(
        lambda c, s=s: button_back(c, s['hot']))
    bitmap(pressed, 'o10_caption_pressed_' + name, 15, 16, key=MAGENTA)(
        lambda c, s=s: button_back(c, s['pressed']))
    bitmap(chot, 'o10_close_hot_' + name, 13, 16, key=MAGENTA)(
        lambda c, s=s: button_back(c, s['close_hot']))
    bitmap(cpressed, 'o10_close_pressed_' + name, 13, 16, key=MAGENTA)(
        lambda c, s=s: button_back(c, s['close_pressed']))

# The flat set: plain rectangles.
FLAT_BLUE = SETS['blue']
bitmap(28254, 'o10_flat_caption_hot', 17, 16, key=MAGENTA)(
    lambda c: c.fill(rgb(213, 225, 242)))
bitmap(28268, 'o10_flat_caption_hot_light', 17, 16, key=MAGENTA)(
    lambda c: c.fill(rgb(90, 100, 112)))
for rid, name in zip((28272, 28273, 28274, 28275), ORDER):
    bitmap(rid, 'o10_flat_caption_pressed_' + name, 15, 16, key=MAGENTA)(
        lambda c, s=SETS[name]: c.fill(mix(s['cap1'], s['outer'], 0.45)))
bitmap(28276, 'o10_flat_close_hot', 30, 16, key=MAGENTA)(lambda c: c.fill(rgb(232, 17, 35)))
for rid, name in zip((28280, 28281, 28282, 28283), ORDER):
    bitmap(rid, 'o10_flat_close_pressed_' + name, 13, 16, key=MAGENTA)(
        lambda c: c.fill(rgb(196, 32, 44)))
bitmap(28285, 'o10_flat_close_normal', 30, 16)(lambda c: c.fill(rgb(196, 43, 43)))
bitmap(28286, 'o10_flat_close_normal_inactive', 30, 16)(lambda c: c.fill(rgb(188, 188, 188)))


# --- caption glyph strips --------------------------------------------------------------------

def erase(c, x0, y0, x1, y1):
    for y in range(max(0, y0), min(c.h, y1)):
        for x in range(max(0, x0), min(c.w, x1)):
            c.set(x, y, (0, 0, 0, 0))


def draw_glyph(c, kind, x0, y0, size, colour):
    """One caption glyph in the square cell at (x0, y0)."""
    m = size / 2.0
    if kind == 'close':
        d = size * 0.22
        c.line(x0 + m - d, y0 + m - d, x0 + m + d, y0 + m + d, colour, 1.6)
        c.line(x0 + m - d, y0 + m + d, x0 + m + d, y0 + m - d, colour, 1.6)
    elif kind == 'minimize':
        w = int(round(size * 0.45))
        xa = int(x0 + (size - w) // 2)
        ya = int(y0 + m + size * 0.18)
        c.rect(xa, ya, xa + w, ya + 2, colour)
    elif kind == 'maximize':
        w = int(round(size * 0.45))
        xa, ya = int(x0 + (size - w) // 2), int(y0 + (size - w) // 2)
        c.frame(xa, ya, xa + w, ya + w, colour)
        c.rect(xa, ya + 1, xa + w, ya + 2, colour)
    elif kind == 'restore':
        w = int(round(size * 0.36))
        xa, ya = int(x0 + (size - w) // 2) + 1, int(y0 + (size - w) // 2) - 1
        c.frame(xa, ya, xa + w, ya + w, colour)
        c.frame(xa - 2, ya + 2, xa - 2 + w, ya + 2 + w, colour)
        erase(c, xa - 1, ya + 3, xa - 3 + w, ya + 1 + w)
    elif kind == 'help':
        c.ring(x0 + m, y0 + m - size * 0.12, size * 0.2, 1.5, colour)
        erase(c, int(x0 + m - 1) - 8, int(y0 + m - size * 0.12) + 1, int(x0 + m - 1),
              int(y0 + m) + 6)
        c.rect(int(x0 + m - 1), int(y0 + m), int(x0 + m + 1), int(y0 + m + size * 0.12), colour)
        c.rect(int(x0 + m - 1), int(y0 + m + size * 0.2), int(x0 + m + 1),
               int(y0 + m + size * 0.2) + 2, colour)


def glyph_strip(c, kind, rows, size, light=False):
    """Cells of size x size stacked vertically, one per entry of rows (a colour each)."""
    for i, colour in enumerate(rows):
        draw_glyph(c, kind, 0, i * size, size, colour)


def glossy_rows(s, kind='minimize'):
    g = s['glyph']
    # normal, hot, pressed, disabled. Hot and pressed buttons lie on golden faces (red ones
    # for close): the glyph turns dark on the golden faces and white on the red ones, also
    # in the Black set, whose glyphs are light on its dark caption.
    if kind == 'close':
        hot = pressed = rgb(255, 255, 255)
    elif g[0] < 128:
        hot, pressed = darker(g, 0.2), darker(g, 0.35)
    else:
        hot, pressed = rgb(40, 40, 40), rgb(20, 20, 20)
    return (g, hot, pressed, mix(g, s['cap1'], 0.6))


# close, maximise, restore, minimise per set.
GLOSSY_GLYPHS = ((29910, 29909, 29908, 29907), (28185, 28188, 28194, 28191),
                 (28186, 28189, 28195, 28192), (28184, 28187, 28193, 28190))
for name, ids in zip(ORDER, GLOSSY_GLYPHS):
    for rid, kind in zip(ids, ('close', 'maximize', 'restore', 'minimize')):
        bitmap(rid, 'o10_glyph_%s_%s' % (kind, name), 21, 84, bpp=32)(
            lambda c, k=kind, s=SETS[name]: glyph_strip(c, k, glossy_rows(s, k), 21))
bitmap(29906, 'o10_glyph_help', 21, 84, bpp=32)(
    lambda c: glyph_strip(c, 'help', glossy_rows(SETS['white']), 21))

# The flat set: normal, hot, pressed, inactive, disabled; dark glyphs and light ones. The
# normal and inactive rows lie on the captions of every kind that uses the strip, so they
# keep near-black or near-white; the close glyph lies on the red normal face and on the
# grey inactive one.
DARK_ROWS = (rgb(10, 10, 10), rgb(0, 0, 0), rgb(0, 0, 0), rgb(35, 35, 35),
             rgb(190, 190, 190))
LIGHT_ROWS = (rgb(250, 250, 250), rgb(255, 255, 255), rgb(255, 255, 255), rgb(240, 240, 240),
              rgb(110, 110, 110))
CLOSE_ROWS = (rgb(250, 250, 250), rgb(255, 255, 255), rgb(255, 255, 255), rgb(35, 35, 35),
              rgb(190, 190, 190))
for rid, kind, rows in ((28284, 'close', CLOSE_ROWS), (28288, 'maximize', DARK_ROWS),
                        (28291, 'maximize', LIGHT_ROWS), (28296, 'restore', DARK_ROWS),
                        (28299, 'restore', LIGHT_ROWS), (28292, 'minimize', DARK_ROWS),
                        (28293, 'minimize', LIGHT_ROWS), (28300, 'help', DARK_ROWS)):
    bitmap(rid, 'o10_flat_glyph_%s_%d' % (kind, rid), 13, 60, bpp=32)(
        lambda c, k=kind, r=rows: [draw_glyph(c, k, 0, i * 12, 12, colour)
                                   for i, colour in enumerate(r)])


# The ribbon's MDI child buttons: minimise, maximise/restore, close (13 x 12).
for rid, kind in ((29991, 'minimize'), (29992, 'restore'), (29993, 'close')):
    bitmap(rid, 'o10_mdi_' + kind, 13, 12, bpp=32)(
        lambda c, k=kind: draw_glyph(c, k, 0, 0, 12, rgb(70, 76, 86)))


# The ribbon's file button: normal, hot and pressed faces stacked, 24 rows each, a blue tab
# lighter while hot and darker while pressed, with a light line along its top.
FILE_FACES = ((rgb(43, 87, 154), rgb(25, 60, 120)), (rgb(64, 112, 184), rgb(43, 87, 154)),
              (rgb(25, 60, 120), rgb(19, 48, 99)))


def file_button(c):
    for i, (top, bottom) in enumerate(FILE_FACES):
        y = i * 24
        c.gradient(0, y, c.w, y + 24, top, bottom)
        c.rect(0, y, c.w, y + 1, mix(top, rgb(255, 255, 255), 0.35))


bitmap(29985, 'o10_ribbon_file_button', 56, 72, bpp=32)(file_button)


# --- status bar ------------------------------------------------------------------------------

def status_section(c, s, darker=0.0):
    """A pane section; the second look (panes at the right) is a little darker."""
    top, bottom, line = s['status']
    c.gradient(0, 0, c.w, c.h, mix(top, line, darker), mix(bottom, line, darker))
    c.rect(0, 0, c.w, 1, line)


def size_gripper(c, s):
    """11 x 11: six 2 x 2 dots in a triangle towards the bottom-right corner, each over a
    white copy one pixel down and right, on the magenta key."""
    c.fill(MAGENTA)
    dots = s['status'][2] if s is not SETS['black'] else rgb(150, 150, 150)
    for row in range(3):
        for col in range(3 - row):
            x = 8 - 4 * col
            y = 8 - 4 * row
            c.rect(x + 1, y + 1, x + 3, y + 3, rgb(255, 255, 255))
            c.rect(x, y, x + 2, y + 2, dots)


def status_separator(c, s):
    top, bottom, line = s['status']
    c.gradient(0, 0, c.w, c.h, top, bottom)
    c.rect(0, 3, 1, c.h - 3, line)
    if c.w > 1:
        c.rect(1, 3, 2, c.h - 3, rgb(255, 255, 255))


# (section, last section, separator) per set: the White set 7 and 2 pixels wide, the
# others 4 and 3.
STATUS = ((29912, 29911, 29913, 7, 2), (28071, 28068, 28074, 4, 3),
          (28072, 28069, 28075, 4, 3), (28070, 28067, 28073, 4, 3))
for name, (sec, last, sep, w, ws) in zip(ORDER, STATUS):
    s = SETS[name]
    bitmap(sec, 'o10_status_section_' + name, w, 23)(lambda c, s=s: status_section(c, s))
    bitmap(last, 'o10_status_last_' + name, w, 23)(lambda c, s=s: status_section(c, s, 0.08))
    bitmap(sep, 'o10_status_separator_' + name, ws, 23)(lambda c, s=s: status_separator(c, s))


# The size gripper of status bars and resizable menus, per set.
for name, rid in zip(ORDER, (29984, 28172, 28173, 28174)):
    bitmap(rid, 'o10_size_gripper_' + name, 11, 11, key=MAGENTA)(
        lambda c, s=SETS[name]: size_gripper(c, s))


# --- tabs ------------------------------------------------------------------------------------

def tab_cells(c, s, strong, white_order):
    """Four 13 x 23 cells. The White set's loader reads cell 1 for a hot tab and cell 0
    for the selected ones; the other sets read cell 0 for hot and cell 1 for selected."""
    border, top, bottom = s['tab']
    # A hot tab is golden, but in the Black set a lighter grey, under the light text that set
    # gives its tabs that are not selected.
    hot = s.get('tab_hot', s['hot'])
    selected = (border, top, bottom)
    hover = (hot[0], hot[1], hot[2])
    first, second = (selected, hover) if white_order else (hover, selected)
    looks = (first, second, (hot[0], top, hot[2]), (s['pressed'][0], top, bottom))
    for i, (b, t, bt) in enumerate(looks):
        cell = Canvas(13, 23)
        cell.round_rect_gradient(0.0, 0.0, 13.0, 27.0, 2.5, t, bt if strong else t, b, 1.0)
        c.paste(cell, 0, i * 23)


TABS = ((29937, 29981, 29938), (28142, 28144, 28143), (28145, 28147, 28146),
        (28148, 28150, 28149))
for name, (item, item2, sep) in zip(ORDER, TABS):
    s = SETS[name]
    w = name == 'white'
    # The White strips are 19 wide; the loader cuts its 13-pixel cells from the left and
    # the six columns beyond stay transparent.
    bitmap(item, 'o10_tab_item_' + name, 19 if w else 13, 92, bpp=32)(
        lambda c, s=s, w=w: tab_cells(c, s, True, w))
    bitmap(item2, 'o10_tab_item2_' + name, 19 if w else 13, 92, bpp=32)(
        lambda c, s=s, w=w: tab_cells(c, s, False, w))
    bitmap(sep, 'o10_tab_separator_' + name, 2, 23, bpp=32)(
        lambda c, s=s: (c.rect(0, 3, 1, 20, s['tab'][0]), c.rect(1, 3, 2, 20, rgb(255, 255, 255))))


def tab_page(c, s):
    border, top, bottom = s['tab']
    c.gradient(0, 0, c.w, c.h, top, bottom)
    c.frame(0, 0, c.w, c.h, border)


for rid, name in ((28222, 'white'), (28221, 'blue'), (28220, 'black')):
    bitmap(rid, 'o10_tab_page_' + name, 78, 89)(lambda c, s=SETS[name]: tab_page(c, s))


# --- workspace background ----------------------------------------------------------------------

def workspace(c, s):
    top, bottom = s['work']
    c.gradient(0, 0, c.w, c.h, top, bottom)
    # A soft light band across the top third.
    for y in range(c.h // 3):
        c.rect(0, y, c.w, y + 1, rgb(255, 255, 255, int(70 * (1 - y / (c.h / 3.0)))))


for rid, name in ((28181, 'blue'), (28182, 'silver'), (28183, 'black')):
    bitmap(rid, 'o10_workspace_' + name, 356, 256)(lambda c, s=SETS[name]: workspace(c, s))
