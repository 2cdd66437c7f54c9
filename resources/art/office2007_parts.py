# The remaining parts of the Office 2007 skins, per scheme (R1 silver-grey, Luna Blue,
# Obsidian, Silver; where a scheme has no image of its own it uses Obsidian's):
# - popup menus: the resize bars of resizable menus (one direction, both directions) and
#   their gripper glyphs, which the Office 2010 family loads from the same ids; the check
#   frames behind menu check marks (two rows: checked, checked and dimmed) and the
#   selection skins (a left and a right part, quiet row first, then the selected rows),
#   the submenu arrow;
# - text fields on bars: the drop button (five cells of 20, four used) and its arrow;
# - the ribbon: the page panel, the group bodies (normal, hot), the collapsed groups' face
#   per state and the frame round their icon, the separators, the file button (three rows
#   of 45: normal, hot, pressed) and its shape (magenta outside the round button), R1's
#   flat file button and file tab, the quick access bar's background, its fallback skins
#   and the third release's left and right caption skins, the customise and ellipsis
#   buttons (one row per state) and the gallery side buttons (up, down, more; one row per
#   state, four rows in R1, five in the others).
#
# Sizes are the ones the Office 2007 skins cut their cells by. Images drawn with alpha
# blending are 32 bits (the ribbon's premultiplied); keyed images are 24 bits on magenta.

O07_KEY = rgb(255, 0, 255)
O07_GREEN = rgb(0, 255, 0)

# (border, top, bottom, text or glyph colour) of each scheme's quiet face.
O07_FACE = {
    'r1': (rgb(169, 177, 191), rgb(248, 249, 251), rgb(218, 222, 230), rgb(76, 83, 92)),
    'luna': (rgb(141, 178, 227), rgb(234, 242, 253), rgb(199, 220, 248), rgb(21, 66, 139)),
    'obsidian': (rgb(107, 107, 107), rgb(148, 148, 148), rgb(88, 88, 88), rgb(230, 230, 230)),
    'silver': (rgb(164, 164, 176), rgb(250, 250, 251), rgb(214, 216, 224), rgb(76, 83, 92)),
}
O07_HOT = (rgb(221, 207, 155), rgb(255, 245, 204), rgb(255, 219, 117))
O07_PRESSED = (rgb(194, 155, 41), rgb(255, 212, 120), rgb(255, 180, 86))
O07_CHECKED = (rgb(194, 155, 41), rgb(255, 232, 166), rgb(255, 202, 100))
O07_DISABLED = (rgb(190, 190, 190), rgb(240, 240, 240), rgb(224, 224, 224))


def o07_quiet(scheme):
    return O07_FACE[scheme][:3]


def o07_rows(c, looks, rows):
    """rows framed cells stacked from the top, a (border, top, bottom) look each; None
    leaves a cell transparent."""
    ch = c.h // rows
    for i, look in enumerate(looks[:rows]):
        if look is None:
            continue
        cell = Canvas(c.w, ch)
        cell.state_cells((look,), 1)
        c.paste(cell, 0, i * ch)


# --- popup menus --------------------------------------------------------------------------

def o07_resize_bar(c, scheme):
    border, top, bottom, _ = O07_FACE[scheme]
    c.gradient(0, 0, c.w, c.h, top, bottom)
    c.rect(0, 0, c.w, 1, border)


def o07_grip_corner(c, scheme):
    """Six dots in a triangle towards the bottom-right corner, on the key."""
    c.fill(O07_KEY)
    dot, light = O07_FACE[scheme][0], rgb(255, 255, 255)
    for i, j in ((2, 2), (1, 2), (2, 1), (0, 2), (1, 1), (2, 0)):
        x, y = c.w - 4 * (3 - i) + 1, c.h - 4 * (3 - j) + 1
        c.rect(x + 1, y + 1, x + 3, y + 3, light)
        c.rect(x, y, x + 2, y + 2, dot)


def o07_grip_row(c, scheme):
    """A row of four dots, on the key."""
    c.fill(O07_KEY)
    dot, light = O07_FACE[scheme][0], rgb(255, 255, 255)
    for i in range(4):
        x = 1 + i * 4
        c.rect(x + 1, 2, x + 3, 4, light)
        c.rect(x, 1, x + 2, 3, dot)


for rid, scheme, kind in ((29262, 'luna', 'bar'), (29263, 'luna', 'bar'),
                          (29264, 'luna', 'corner'), (29265, 'luna', 'row'),
                          (29266, 'silver', 'bar'), (29267, 'silver', 'bar'),
                          (29268, 'silver', 'corner'), (29269, 'silver', 'row')):
    if kind == 'bar':
        bitmap(rid, 'o07_menu_resize_bar_%d' % rid, 12, 11, bpp=32)(
            lambda c, s=scheme: o07_resize_bar(c, s))
    elif kind == 'corner':
        bitmap(rid, 'o07_menu_resize_grip_corner_%d' % rid, 11, 11, bpp=24, key=O07_KEY)(
            lambda c, s=scheme: o07_grip_corner(c, s))
    else:
        bitmap(rid, 'o07_menu_resize_grip_row_%d' % rid, 17, 5, bpp=24, key=O07_KEY)(
            lambda c, s=scheme: o07_grip_row(c, s))


def o07_check_frames(c, dimmed_to):
    ch = c.h // 2
    for row, look in enumerate((O07_CHECKED, tuple(mix(v, dimmed_to, 0.5) for v in O07_CHECKED))):
        cell = Canvas(c.w, ch)
        border, top, bottom = look
        cell.round_rect_gradient(0.0, 0.0, float(c.w), float(ch), 2.0, top, bottom, border, 1.0)
        c.paste(cell, 0, row * ch)


for rid, w in ((29045, 16), (29046, 16), (29047, 20), (29048, 20)):
    bitmap(rid, 'o07_menu_check_frame_%d' % rid, w, 2 * w, bpp=32)(
        lambda c: o07_check_frames(c, rgb(255, 255, 255)))


# Selection skins: quiet row (transparent), then the selected faces; the submenu part's
# rows follow the same order.
for rid, w, h, rows in ((29550, 92, 176, 4), (29551, 14, 176, 4), (29552, 41, 88, 4),
                        (29553, 14, 88, 4), (29554, 90, 176, 4), (29555, 24, 176, 4),
                        (29556, 90, 88, 4), (29557, 24, 88, 4)):
    bitmap(rid, 'o07_menu_selection_%d' % rid, w, h, bpp=32)(
        lambda c, r=rows: o07_rows(c, (None, O07_HOT, O07_CHECKED, O07_PRESSED), r))


@bitmap(29558, 'o07_menu_submenu_arrow', 4, 7, bpp=32)
def o07_submenu_arrow(c):
    for y in range(7):
        for x in range(4 - abs(3 - y)):
            c.set(x, y, rgb(0, 0, 0))


# --- text fields on bars ------------------------------------------------------------------

# Drop buttons of text fields: quiet, hot, hot while the field is open or tracked, pressed;
# the fifth cell is spare. A disabled field shows no cell at all.
for rid, scheme in ((29533, 'r1'), (29534, 'luna'), (29535, 'obsidian'), (29536, 'silver')):
    bitmap(rid, 'o07_field_drop_button_%s' % scheme, 15, 100, bpp=32)(
        lambda c, s=scheme: o07_rows(c, (o07_quiet(s), O07_HOT, O07_CHECKED, O07_PRESSED, None), 5))


def o07_drop_arrow(c, colour):
    c.fill(O07_KEY)
    for y in range(4):
        c.rect(y, y, c.w - y, y + 1, colour)


for rid, scheme in ((29191, 'r1'), (29192, 'luna'), (29193, 'silver')):
    bitmap(rid, 'o07_drop_arrow_%s' % scheme, 7, 5, bpp=24, key=O07_KEY)(
        lambda c, s=scheme: o07_drop_arrow(c, O07_FACE[s][3]))


# --- the ribbon ---------------------------------------------------------------------------

def o07_ribbon(rid, name, w, h):
    return bitmap(rid, 'o07_ribbon_%s_%d' % (name, rid), w, h, bpp=32, premultiplied=True)


def o07_panel(c, scheme, caption):
    """A framed panel, with a caption band of 17 rows at its foot when asked."""
    border, top, bottom, _ = O07_FACE[scheme]
    c.round_rect_gradient(0.0, 0.0, float(c.w), float(c.h), 3.0, top, bottom, border, 1.0)
    if caption:
        c.rect(1, c.h - 17, c.w - 1, c.h - 1, mix(border, bottom, 0.5))


SCHEMES4 = ('r1', 'luna', 'obsidian', 'silver')
for i, scheme in enumerate(SCHEMES4):
    o07_ribbon(29370 + i, 'page_panel', 41, 85)(lambda c, s=scheme: o07_panel(c, s, False))
    o07_ribbon(29366 + i, 'group_body', 50, 85)(lambda c, s=scheme: o07_panel(c, s, True))
    o07_ribbon(29362 + i, 'group_body_hot', 50, 85)(
        lambda c, s=scheme: (o07_panel(c, s, True), c.frame(0, 0, c.w, c.h, O07_HOT[0])))

# Collapsed groups: one face per image (normal, hot, pressed, tracked).
O07_COLLAPSED = ((29354, 'r1', 0), (29355, 'luna', 0), (29356, 'obsidian', 0),
                 (29357, 'silver', 0), (29350, 'r1', 1), (29351, 'luna', 1),
                 (29352, 'obsidian', 1), (29353, 'silver', 1), (29358, 'r1', 2),
                 (29329, 'luna', 2), (29360, 'obsidian', 2), (29361, 'silver', 2),
                 (29237, 'luna', 3))
for rid, scheme, state in O07_COLLAPSED:
    look = (o07_quiet(scheme), O07_HOT, O07_PRESSED, O07_CHECKED)[state]
    o07_ribbon(rid, 'collapsed_group', 20, 85)(lambda c, l=look: o07_rows(c, (l,), 1))

for rid, scheme in ((29202, 'luna'), (29203, 'silver')):
    o07_ribbon(rid, 'collapsed_icon_frame', 38, 38)(lambda c, s=scheme: o07_panel(c, s, False))


def o07_separator(c, scheme):
    border, top = O07_FACE[scheme][0], rgb(255, 255, 255)
    if c.w > c.h:
        c.rect(0, 1, c.w, 2, border)
        c.rect(0, 2, c.w, 3, top)
    else:
        c.rect(0, 0, 1, c.h, border)
        c.rect(1, 0, 2, c.h, top)


for i, scheme in enumerate(('r1', 'luna', 'obsidian')):
    o07_ribbon(29144 + i, 'separator_h', 21, 4)(lambda c, s=scheme: o07_separator(c, s))
    o07_ribbon(29147 + i, 'separator_v', 3, 22)(lambda c, s=scheme: o07_separator(c, s))


def o07_orb(c, scheme, rows):
    """A round button per row: quiet, hot, pressed."""
    ch = c.h // rows
    border = O07_FACE[scheme][0]
    for row, look in enumerate((o07_quiet(scheme), O07_HOT, O07_PRESSED)[:rows]):
        cell = Canvas(c.w, ch)
        r = min(c.w, ch) / 2.0 - 1.0
        cx, cy = c.w / 2.0, ch / 2.0
        cell.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (r + 1) ** 2, border)
        cell.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r ** 2, look[1])
        cell.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r ** 2 and y > cy, look[2])
        c.paste(cell, 0, row * ch)


for rid, scheme in ((29290, 'r1'), (29291, 'luna'), (29292, 'luna'), (29293, 'obsidian'),
                    (29294, 'silver')):
    o07_ribbon(rid, 'file_button', 46, 135)(lambda c, s=scheme: o07_orb(c, s, 3))


@bitmap(29220, 'o07_ribbon_file_shape_r1', 21, 26)
def o07_file_shape_r1(c):
    c.fill(O07_KEY)
    c.ellipse(10.5, 13.0, 10.5, 10.5, rgb(255, 255, 255))


@bitmap(29221, 'o07_ribbon_file_shape', 21, 26)
def o07_file_shape(c):
    c.fill(O07_KEY)
    c.ellipse(10.5, 13.0, 10.5, 12.0, rgb(255, 255, 255))


o07_ribbon(29295, 'file_button_flat_r1', 35, 44)(
    lambda c: o07_rows(c, (O07_HOT, O07_PRESSED), 2))


@bitmap(29296, 'o07_ribbon_file_tab_r1', 13, 26, key=O07_KEY)
def o07_file_tab_r1(c):
    c.fill(O07_KEY)
    border, top, bottom, _ = O07_FACE['r1']
    c.rect(0, 0, c.w - 3, c.h, border)
    c.gradient(1, 1, c.w - 4, c.h - 1, top, bottom)


for i, scheme in enumerate(SCHEMES4):
    o07_ribbon(29425 + i, 'quick_access_back', 26, 22)(
        lambda c, s=scheme: o07_rows(c, (o07_quiet(s),), 1))

# Fallback skins of the quick access bar: R2 and R3 of Luna Blue, Obsidian and Silver,
# four each (left and right end, active; left and right end, inactive).
for base, release in ((29400, 'r2'), (29412, 'r3')):
    for i, scheme in enumerate(('luna', 'obsidian', 'silver')):
        for j in range(4):
            look = o07_quiet(scheme) if j < 2 else tuple(mix(v, rgb(255, 255, 255), 0.4)
                                                         for v in o07_quiet(scheme))
            o07_ribbon(base + 4 * i + j, 'quick_access_%s' % release, 47, 26)(
                lambda c, l=look: o07_rows(c, (l,), 1))

for i, scheme in enumerate(('luna', 'obsidian', 'silver')):
    o07_ribbon(29570 + 2 * i, 'quick_access_left_r3', 60, 26)(
        lambda c, s=scheme: o07_panel(c, s, False))
    o07_ribbon(29571 + 2 * i, 'quick_access_right_r3', 48, 26)(
        lambda c, s=scheme: o07_panel(c, s, False))


def o07_states(scheme, rows, disabled_last):
    looks = [o07_quiet(scheme), O07_HOT, O07_PRESSED]
    if disabled_last:
        looks.append(O07_DISABLED)
    return tuple(looks[:rows])


# Customise buttons: normal, hot, pressed. Ellipsis buttons: R1 normal, hot, pressed (its
# disabled state uses the normal row); the others also a disabled row.
o07_ribbon(29226, 'customize', 13, 54)(lambda c: o07_rows(c, o07_states('r1', 3, False), 3))
o07_ribbon(29227, 'customize', 13, 66)(lambda c: o07_rows(c, o07_states('luna', 3, False), 3))
o07_ribbon(29228, 'customize', 13, 66)(lambda c: o07_rows(c, o07_states('silver', 3, False), 3))
o07_ribbon(29229, 'ellipsis', 15, 36)(lambda c: o07_rows(c, o07_states('r1', 3, False), 3))
o07_ribbon(29230, 'ellipsis', 15, 56)(lambda c: o07_rows(c, o07_states('luna', 4, True), 4))
o07_ribbon(29231, 'ellipsis', 15, 56)(lambda c: o07_rows(c, o07_states('silver', 4, True), 4))

# Gallery side buttons: rows disabled, normal, hot, pressed (R1); normal, hot, pressed,
# (unused), disabled (the others). Cells 21 (up), 19 (down) and 20 (more) high.
for i, scheme in enumerate(('r1', 'luna', 'obsidian')):
    rows = 4 if scheme == 'r1' else 5
    if scheme == 'r1':
        looks = (O07_DISABLED, o07_quiet(scheme), O07_HOT, O07_PRESSED)
    else:
        looks = (o07_quiet(scheme), o07_quiet(scheme), O07_HOT, O07_PRESSED, O07_DISABLED)
    for base, name, cell in ((29276, 'gallery_up', 21), (29270, 'gallery_down', 19),
                             (29273, 'gallery_more', 20)):
        o07_ribbon(base + i, name, 15, cell * rows)(lambda c, l=looks, r=rows: o07_rows(c, l, r))
