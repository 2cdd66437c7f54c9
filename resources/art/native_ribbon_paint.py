# Skins of the native theme's ribbon that complete the sets of native_skins.py: the idle
# segments of a tool group, the tab of a page opened over a minimised ribbon, the states of
# a collapsed group and the plate under its icon, separators, the quick access expand glyph
# and the dialog launcher. Drawn with an alpha channel, so round corners blend with what
# lies beneath; nine-part stretched with the margins the theme gives them.

IDLE = (rgb(171, 193, 222), rgb(250, 252, 255), rgb(226, 235, 247))
HOT = (rgb(219, 206, 153), rgb(255, 252, 242), rgb(255, 230, 158))
PRESSED = (rgb(194, 155, 41), rgb(255, 220, 140), rgb(255, 180, 86))
OPEN = (rgb(194, 160, 70), rgb(255, 234, 180), rgb(255, 206, 120))


def segment(c, colours, left_round, right_round):
    # One idle button of a tool group: round ends only where the group ends, a thin
    # divider where it meets its neighbour.
    border, top, bottom = colours
    x0 = 0.0 if left_round else -4.0
    x1 = c.w if right_round else c.w + 4.0
    c.round_rect_gradient(x0, 0.0, x1, c.h, 2.5, top, bottom, border, 1.0)
    if not left_round:
        c.rect(0, 1, 1, c.h - 1, darker(border, 0.1))


for i, (name, lr, rr) in enumerate((('alone', True, True), ('first', True, False),
                                    ('middle', False, False), ('last', False, True))):
    bitmap(29700 + i, 'ribbon_tool_segment_' + name, 20, 22, bpp=32)(
        lambda c, l=lr, r=rr: segment(c, IDLE, l, r))


@bitmap(29704, 'ribbon_tab_menu_open', 24, 22, bpp=32)
def tab_menu_open(c):
    # The tab of a page shown over a minimised ribbon: open at the bottom.
    c.round_rect_gradient(0.0, 0.0, c.w, c.h + 4, 3.5, rgb(255, 255, 255), rgb(232, 240, 251),
                          rgb(141, 178, 227), 1.0)


def collapsed(c, colours):
    border, top, bottom = colours
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, 3.0, top, bottom, border, 1.0)
    c.round_rect(1.5, 1.5, c.w - 1.5, c.h / 2.0, 2.0, rgb(255, 255, 255, 70))


for i, (name, colours) in enumerate((('hot', HOT), ('pressed', PRESSED), ('menu_open', OPEN))):
    bitmap(29705 + i, 'ribbon_collapsed_group_' + name, 32, 40, bpp=32)(
        lambda c, col=colours: collapsed(c, col))


@bitmap(29708, 'ribbon_group_icon_back', 32, 32, bpp=32)
def group_icon_back(c):
    # The round plate a collapsed group's icon sits on.
    c.round_rect_gradient(1.0, 1.0, c.w - 1.0, c.h - 1.0, 6.0, rgb(255, 255, 255),
                          rgb(214, 228, 246), rgb(141, 178, 227), 1.0)


@bitmap(29709, 'ribbon_separator_h', 16, 3, bpp=32)
def separator_h(c):
    c.rect(0, 1, c.w, 2, rgb(160, 187, 223))
    c.rect(0, 2, c.w, 3, rgb(255, 255, 255, 200))


@bitmap(29710, 'ribbon_separator_v', 3, 16, bpp=32)
def separator_v(c):
    c.rect(1, 0, 2, c.h, rgb(160, 187, 223))
    c.rect(2, 0, 3, c.h, rgb(255, 255, 255, 200))


@bitmap(29711, 'quick_access_expand_glyph', 13, 22, bpp=32)
def quick_access_expand_glyph(c):
    # A bar above a downward triangle, in the middle of the button.
    ink = rgb(30, 57, 91)
    c.rect(4, 8, 9, 9, ink)
    c.polygon([(3.5, 11.0), (9.5, 11.0), (6.5, 14.0)], ink)


def launcher(c, colours, ink):
    border, top, bottom = colours
    if border is not None:
        c.round_rect_gradient(0.0, 0.0, c.w, c.h, 2.0, top, bottom, border, 1.0)
    # The corner arrow: a frame corner with a diagonal into the lower right.
    c.rect(4, 4, 10, 5, ink)
    c.rect(4, 4, 5, 10, ink)
    c.line(6.5, 6.5, 11.5, 11.5, ink, 1.2)
    c.polygon([(12.5, 8.0), (12.5, 12.5), (8.0, 12.5)], ink)


bitmap(29712, 'ribbon_launcher', 17, 15, bpp=32)(
    lambda c: launcher(c, (None, None, None), rgb(90, 110, 140)))
bitmap(29713, 'ribbon_launcher_hover', 17, 15, bpp=32)(
    lambda c: launcher(c, HOT, rgb(60, 70, 100)))
bitmap(29714, 'ribbon_launcher_pressed', 17, 15, bpp=32)(
    lambda c: launcher(c, PRESSED, rgb(60, 70, 100)))
bitmap(29715, 'ribbon_launcher_disabled', 17, 15, bpp=32)(
    lambda c: launcher(c, (None, None, None), rgb(170, 178, 190)))


@bitmap(29716, 'ribbon_drop_down_arrow', 7, 4, bpp=32)
def drop_down_arrow(c):
    # The arrow of ribbon button texts: a small triangle pointing down.
    for y in range(4):
        c.rect(y, y, 7 - y, y + 1, rgb(30, 57, 91))
