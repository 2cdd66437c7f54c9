# Skins of the native theme for the elements the operating system's visual styles do not
# draw: ribbon pages, groups, tabs and buttons, the quick-access bar, the file button, the
# ribbon combo fields, galleries and their scroll buttons, and the application-menu frame.
# Each is stretched by nine parts with the margins its theme gives it, so corners and
# edges sit in the outer pixels and the middle is plain.

MAGENTA = rgb(255, 0, 255)

# Button states of the ribbon: hover, pressed, checked, checked and hovered.
STATES = (
    (rgb(219, 206, 153), rgb(255, 252, 242), rgb(255, 230, 158)),
    (rgb(194, 155, 41), rgb(255, 220, 140), rgb(255, 180, 86)),
    (rgb(194, 160, 70), rgb(255, 234, 180), rgb(255, 206, 120)),
    (rgb(186, 140, 40), rgb(255, 210, 120), rgb(250, 170, 70)),
)


def button(c, state, radius=2.5):
    border, top, bottom = STATES[state]
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, radius, top, bottom, border, 1.0)
    # The glassy upper half.
    c.round_rect(1.5, 1.5, c.w - 1.5, c.h / 2.0, max(radius - 1, 0.5), rgb(255, 255, 255, 70))


@bitmap(29800, 'ribbon_group_caption', 20, 17)
def group_caption(c):
    c.gradient(0, 0, c.w, c.h, rgb(193, 214, 239), rgb(174, 199, 232))
    c.rect(0, 0, c.w, 1, rgb(153, 187, 232))
    c.rect(0, c.h - 2, c.w, c.h, rgb(140, 170, 214))


# The group body: stretched with margins (0, 0, 3, 0), so only its right 3 pixels keep their
# shape (the divider to the next group); the rest is a plain top-to-bottom gradient.
def group_body(c, top, bottom):
    c.gradient(0, 0, c.w - 3, c.h, top, bottom)
    c.gradient(c.w - 3, 0, c.w, c.h, top, bottom)
    c.rect(c.w - 2, 0, c.w - 1, c.h, rgb(176, 201, 232))


bitmap(29801, 'ribbon_group', 24, 40)(
    lambda c: group_body(c, rgb(229, 237, 248), rgb(207, 222, 242)))
bitmap(29802, 'ribbon_group_hover', 24, 40)(
    lambda c: group_body(c, rgb(240, 246, 253), rgb(220, 233, 250)))


@bitmap(29803, 'ribbon_page', 24, 24)
def page(c):
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, 3, rgb(222, 234, 248), rgb(196, 216, 242),
                          rgb(141, 178, 227), 1.0)


def tab(c, top, bottom, border):
    c.round_rect_gradient(0.0, 0.0, c.w, c.h + 4, 3.5, top, bottom, border, 1.0)


bitmap(29804, 'ribbon_tab_hover', 24, 22)(
    lambda c: tab(c, rgb(240, 246, 253), rgb(214, 228, 246), rgb(160, 190, 226)))
bitmap(29805, 'ribbon_tab_selected', 24, 22)(
    lambda c: tab(c, rgb(255, 255, 255), rgb(222, 234, 248), rgb(141, 178, 227)))
bitmap(29806, 'ribbon_tab_selected_hover', 24, 22)(
    lambda c: tab(c, rgb(255, 252, 240), rgb(230, 238, 250), rgb(230, 190, 100)))
bitmap(29807, 'ribbon_tab_context', 24, 22)(
    lambda c: tab(c, rgb(252, 240, 220), rgb(240, 214, 170), rgb(200, 160, 90)))

for i, name in enumerate(('hover', 'pressed', 'checked', 'checked_hover')):
    bitmap(29808 + i, 'ribbon_large_button_' + name, 24, 24)(
        lambda c, s=i: button(c, s, 3.5))
    bitmap(29814 + i, 'quick_access_' + name, 16, 16)(lambda c, s=i: button(c, s, 1.5))


@bitmap(29812, 'ribbon_collapsed_group', 32, 40)
def collapsed_group(c):
    # A plain button; the plate under its icon is a skin of its own.
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, 3, rgb(238, 244, 252), rgb(200, 218, 242),
                          rgb(141, 178, 227), 1.0)


@bitmap(29813, 'ribbon_collapsed_arrow', 9, 6, key=MAGENTA)
def collapsed_arrow(c):
    c.polygon([(1.0, 1.0), (8.0, 1.0), (4.5, 5.0)], rgb(60, 70, 100))


def file_button(c, top, bottom, border):
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, 3.0, top, bottom, border, 1.0)
    c.round_rect(1.5, 1.5, c.w - 1.5, c.h / 2.0, 2, rgb(255, 255, 255, 50))


bitmap(29818, 'file_button', 56, 24)(
    lambda c: file_button(c, rgb(64, 120, 200), rgb(30, 80, 160), rgb(20, 60, 130)))
bitmap(29819, 'file_button_hover', 56, 24)(
    lambda c: file_button(c, rgb(90, 150, 230), rgb(45, 105, 190), rgb(20, 60, 130)))
bitmap(29820, 'file_button_pressed', 56, 24)(
    lambda c: file_button(c, rgb(30, 80, 160), rgb(20, 60, 130), rgb(10, 40, 100)))


def glass(c, strength):
    # A white sheen over the upper half; the theme turns magenta transparent and halves
    # the opacity of the rest.
    c.fill(MAGENTA)
    for y in range(c.h // 2):
        t = y / max(c.h // 2 - 1, 1)
        c.rect(1, y + 1, c.w - 1, y + 2, mix(rgb(255, 255, 255), rgb(220, 235, 255), t * strength))


bitmap(29821, 'glass_overlay', 24, 24, key=MAGENTA)(lambda c: glass(c, 1.0))
bitmap(29822, 'glass_overlay_dim', 24, 24, key=MAGENTA)(lambda c: glass(c, 0.5))


def field(c, frame, fill):
    c.rect(0, 0, c.w, c.h, fill)
    c.frame(0, 0, c.w, c.h, frame)
    c.rect(1, 1, c.w - 1, 2, mix(frame, fill, 0.6))


bitmap(29823, 'combo_field', 20, 20)(lambda c: field(c, rgb(171, 193, 222), rgb(255, 255, 255)))
bitmap(29824, 'combo_field_hover', 20, 20)(lambda c: field(c, rgb(120, 150, 200), rgb(255, 255, 255)))
bitmap(29825, 'combo_field_disabled', 20, 20)(lambda c: field(c, rgb(190, 200, 214), rgb(234, 238, 244)))
bitmap(29826, 'combo_field_focus', 20, 20)(lambda c: field(c, rgb(90, 130, 200), rgb(255, 255, 255)))


def half_button(c, state):
    # The left half of a split combo button; the theme mirrors it for the right half.
    border, top, bottom = STATES[state]
    c.round_rect_gradient(0.0, 0.0, c.w + 4, c.h, 2.5, top, bottom, border, 1.0)


bitmap(29827, 'combo_button_hover', 16, 20)(lambda c: half_button(c, 0))
bitmap(29828, 'combo_button_pressed', 16, 20)(lambda c: half_button(c, 1))


def segment(c, state, left_round, right_round):
    # One button of a button group: round ends only where the group ends.
    border, top, bottom = STATES[state]
    x0 = 0.0 if left_round else -4.0
    x1 = c.w if right_round else c.w + 4.0
    c.round_rect_gradient(x0, 0.0, x1, c.h, 2.5, top, bottom, border, 1.0)
    if not left_round:
        c.rect(0, 1, 1, c.h - 1, darker(border, 0.1))


GROUPS = ((29829, 'button', True, True), (29833, 'button_alone', True, True),
          (29837, 'group_left', True, False), (29841, 'group_middle', False, False),
          (29845, 'group_right', False, True))
for first, name, lr, rr in GROUPS:
    for i, state in enumerate(('hover', 'pressed', 'checked', 'checked_hover')):
        bitmap(first + i, 'ribbon_%s_%s' % (name, state), 20, 22)(
            lambda c, s=i, l=lr, r=rr: segment(c, s, l, r))


def gallery_skin(c, frame, top, bottom):
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, 2.0, top, bottom, frame, 1.0)


for i, (name, frame, top, bottom) in enumerate((
        ('gallery_frame', rgb(171, 193, 222), rgb(255, 255, 255), rgb(245, 248, 252)),
        ('gallery_frame_hover', rgb(120, 150, 200), rgb(255, 255, 255), rgb(240, 246, 253)),
        ('gallery_item_hover', rgb(219, 206, 153), rgb(255, 252, 242), rgb(255, 230, 158)),
        ('gallery_item_pressed', rgb(194, 155, 41), rgb(255, 220, 140), rgb(255, 180, 86)),
        ('gallery_item_selected', rgb(194, 160, 70), rgb(255, 234, 180), rgb(255, 206, 120)),
        ('gallery_item_disabled', rgb(190, 200, 214), rgb(244, 246, 250), rgb(230, 234, 240)))):
    bitmap(29849 + i, name, 16, 16)(
        lambda c, f=frame, t=top, b=bottom: gallery_skin(c, f, t, b))


# The side buttons of an in-ribbon gallery's scroll bar: one strip per button (up 21, down 19,
# popup 20 pixels high) with the rows disabled, normal, hot and pressed.
SCROLL_STATES = (
    (rgb(244, 246, 250), rgb(232, 236, 242), rgb(196, 204, 216)),
    (rgb(236, 242, 250), rgb(212, 226, 244), rgb(171, 193, 222)),
    (rgb(255, 252, 242), rgb(255, 230, 158), rgb(219, 206, 153)),
    (rgb(255, 220, 140), rgb(255, 180, 86), rgb(194, 155, 41)),
)


def scroll_strip(c, row_height):
    for row, (top, bottom, frame) in enumerate(SCROLL_STATES):
        sub = Canvas(c.w, row_height)
        sub.round_rect_gradient(0.0, 0.0, c.w, row_height, 1.5, top, bottom, frame, 1.0)
        c.paste(sub, 0, row * row_height)


for rid, name, height in ((29857, 'gallery_scroll_up', 21), (29855, 'gallery_scroll_down', 19),
                          (29856, 'gallery_scroll_popup', 20)):
    bitmap(rid, name, 15, 4 * height)(lambda c, h=height: scroll_strip(c, h))


def scroll_glyph(c, kind, colour):
    if kind == 'up':
        c.polygon([(0.5, 4.0), (6.5, 4.0), (3.5, 1.0)], colour)
    elif kind == 'down':
        c.polygon([(0.5, 1.0), (6.5, 1.0), (3.5, 4.0)], colour)
    else:  # drop-down: a bar above a downward triangle
        c.rect(1, 0, 6, 1, colour)
        c.polygon([(0.5, 2.0), (6.5, 2.0), (3.5, 5.0)], colour)


for i, (kind, colour) in enumerate((('up', rgb(40, 50, 80)), ('down', rgb(40, 50, 80)),
                                    ('menu', rgb(40, 50, 80)), ('up', rgb(160, 168, 180)),
                                    ('down', rgb(160, 168, 180)), ('menu', rgb(160, 168, 180)))):
    bitmap(29858 + i, 'gallery_glyph_%s%s' % (kind, '' if i < 3 else '_disabled'), 7, 6,
           key=MAGENTA)(lambda c, k=kind, col=colour: scroll_glyph(c, k, col))


@bitmap(29864, 'file_menu_frame', 64, 64, key=MAGENTA)
def file_menu_frame(c):
    # The application menu: a rounded frame, a band of 28 pixels at the bottom for the
    # option buttons and a white inner area.
    c.round_rect_gradient(0.0, 0.0, c.w, c.h, 4.0, rgb(214, 228, 246), rgb(190, 208, 234),
                          rgb(120, 150, 200), 1.0)
    c.rect(6, 7, c.w - 6, c.h - 28, rgb(255, 255, 255))
    c.frame(5, 6, c.w - 5, c.h - 27, rgb(160, 187, 223))


@bitmap(29978, 'gallery_item_strip', 22, 84, bpp=32, premultiplied=True)
def gallery_item_strip(c):
    # Four rows of 21 pixels: hover, pressed, selected, selected and hovered.
    for row in range(4):
        border, top, bottom = STATES[row]
        sub = Canvas(22, 21)
        sub.round_rect_gradient(0.0, 0.0, 22.0, 21.0, 2.5, top[:3] + (230,), bottom[:3] + (230,),
                                border, 1.0)
        c.paste(sub, 0, row * 21)
