# Element skins of the Office 2010 family: check and radio boxes, menu parts, tool-box
# items, scroll bars, push buttons, the combo drop button, the ribbon's groups, buttons,
# galleries, tab pages and captions, grippers and the popup menu's parts, in the
# four sets (White, Blue, Silver, Black; see office2010_skins.py for their colours).
#
# Most images are a stack of state cells of equal height, each a framed face in the set's
# colours: the first cell the quiet face, then hot, pressed, and (where there are more)
# checked and disabled faces. The loader cuts the cells by its own row counts, so a cell
# here is the image height divided by the row count written beside each entry. The ribbon's
# page panel, the collapsed group's and the launcher's state pictures are one face each
# (ONE_STATE), and the group bodies a face over their caption band (GROUP_BODY): the ribbon
# blends each of them whole.

# The set colours of office2010_skins.py, repeated for the faces drawn here.
FACE = {
    'white': (rgb(172, 180, 192), rgb(255, 255, 255), rgb(232, 236, 241)),
    'blue': (rgb(141, 168, 203), rgb(241, 246, 252), rgb(207, 221, 238)),
    'silver': (rgb(164, 170, 179), rgb(252, 252, 253), rgb(226, 229, 234)),
    'black': (rgb(45, 45, 45), rgb(150, 150, 150), rgb(104, 104, 104)),
}
# The ribbon's page, group and launcher faces: as FACE, but light in the Black set too, where
# the ribbon writes its captions and button texts in dark colours as in the other sets.
RIBBON_FACE = dict(FACE, black=(rgb(120, 120, 120), rgb(226, 226, 226), rgb(200, 200, 200)))
HOT = (rgb(221, 207, 155), rgb(255, 245, 204), rgb(255, 219, 117))
PRESSED = (rgb(194, 155, 41), rgb(255, 212, 120), rgb(255, 180, 86))
CHECKED = (rgb(194, 155, 41), rgb(255, 232, 166), rgb(255, 202, 100))
SETNAMES = ('white', 'blue', 'silver', 'black')
MAGENTA_KEY = rgb(255, 0, 255)


def face_cells(c, s, rows, transparent):
    """rows cells stacked vertically: quiet, hot, pressed, checked, then quiet again."""
    if not transparent:
        c.fill(MAGENTA_KEY)
    c.state_cells((FACE[s], HOT, PRESSED, CHECKED), rows)


# The pictures that hold one state's face alone: the state each shows (0 quiet, 1 hot,
# 2 pressed).
ONE_STATE = {
    'ribbon_group': 0, 'ribbon_group_button': 0, 'ribbon_group_back': 1, 'ribbon_group_hot': 2,
    'ribbon_launcher': 0, 'ribbon_launcher_hot': 1, 'ribbon_launcher_pressed': 2,
}


def one_state_face(c, s, state, transparent):
    """The whole picture one framed face of one state: quiet, hot or pressed."""
    if not transparent:
        c.fill(MAGENTA_KEY)
    c.state_cells(((RIBBON_FACE[s], HOT, PRESSED)[state],), 1)


# The group body pictures: normal (False) or hot (True).
GROUP_BODY = {'ribbon_group_caption': False, 'ribbon_group_collapsed': True}
GROUP_CAPTION_ROWS = 17


def group_body(c, s, hot):
    """A framed group body over its caption band (the last 17 rows, a shade deeper and set
    off by a line in the frame colour); the hot body in the hot face."""
    border, top, bottom = HOT if hot else RIBBON_FACE[s]
    y = c.h - GROUP_CAPTION_ROWS
    c.rect(0, 0, c.w, c.h, border)
    c.gradient(1, 1, c.w - 1, y - 1, top, bottom)
    c.rect(1, y - 1, c.w - 1, y, border)
    c.gradient(1, y, c.w - 1, c.h - 1, mix(bottom, border, 0.25), mix(bottom, border, 0.4))


def push_cells(c, s, rows):
    """Push-button cells in the painting's order: normal, hot, pressed, default (the quiet
    face in the hot frame), disabled (the quiet face faded, its frame near its fill) and hot
    in the other part of a split button (a paler hot face)."""
    border, top, bottom = FACE[s]
    white = rgb(255, 255, 255)
    disabled = (mix(border, bottom, 0.6), mix(top, white, 0.5), mix(bottom, white, 0.5))
    if s == 'black':
        disabled = (mix(border, bottom, 0.6), mix(top, bottom, 0.5), bottom)
    other = (HOT[0], mix(HOT[1], white, 0.6), mix(HOT[2], white, 0.6))
    c.state_cells((FACE[s], HOT, PRESSED, (HOT[0], top, bottom), disabled, other), rows)


def box_faces(s):
    """The four faces of a box, in the strips' order: normal, hot, pressed, disabled (the
    quiet face faded towards white, its frame near its fill)."""
    border, top, bottom = FACE[s]
    white = rgb(255, 255, 255)
    disabled = (mix(border, bottom, 0.6), mix(top, white, 0.5), mix(bottom, white, 0.5))
    if s == 'black':
        disabled = (mix(border, bottom, 0.6), mix(top, bottom, 0.5), bottom)
    return (FACE[s], HOT, PRESSED, disabled)


def box_mark(s, disabled):
    mark = rgb(60, 60, 60) if s != 'black' else rgb(230, 230, 230)
    return mix(mark, box_faces(s)[3][2], 0.55) if disabled else mark


def box_cells(c, s, rows):
    """Check-box cells, 13 x 13, on a clear ground: the four faces unchecked, then checked
    (a tick), then in the third state (a lighter square); disabled marks are faded."""
    c.state_cells(box_faces(s), rows)
    ch = c.h // rows
    for i in range(rows):
        y0 = i * ch
        mark = box_mark(s, i % 4 == 3)
        if (i // 4) % 3 == 1:            # checked states
            c.line(3, y0 + 6.5, 5.5, y0 + 9, mark, 1.6)
            c.line(5.5, y0 + 9, 10, y0 + 3.5, mark, 1.6)
        elif (i // 4) % 3 == 2:          # third state
            c.rect(4, y0 + 4, c.w - 4, y0 + ch - 4, mix(mark, rgb(255, 255, 255), 0.5))


def radio_cells(c, s, rows):
    """Radio-button cells, 13 x 13, on a clear ground: a ring in the face's border around a
    disc in its top-to-bottom gradient, the four faces unchecked, then checked (a dot)."""
    faces = box_faces(s)
    ch = c.h // rows
    for i in range(rows):
        border, top, bottom = faces[i % 4]
        c.radio_cell(i * ch, border, top, bottom, box_mark(s, i % 4 == 3) if i >= 4 else None)


# The scroll bars' arrow glyphs (7 x 7): an arrow drawn for a vertical bar, up for the first
# arrow and down for the second; the loader turns them a quarter to the left for horizontal
# bars, where they point left and right. Dark on the light faces (and on the Black set's grey
# parts, where the one shared set of glyphs also lies), faded when the bar is disabled; the
# Black set's own glyphs are light on its dark parts.
SCROLL_GLYPH = {
    'white': (rgb(40, 44, 50), rgb(172, 176, 182)),
    'blue': (rgb(52, 70, 96), rgb(160, 176, 198)),
    'silver': (rgb(40, 44, 50), rgb(172, 176, 182)),
    'black': (rgb(236, 236, 236), rgb(178, 178, 178)),
}


def scroll_glyph(c, s, name):
    first = '_first' in name
    colour = SCROLL_GLYPH[s][1 if 'disabled' in name else 0]
    c.pixel_arrow(3, 2 if first else 1, 7, 'up' if first else 'down', colour)


# The scroll bar's thumb gripper (8 x 8): three grip lines across the thumb, each a dark line
# with a light one beside it; the horizontal bar's thumb has upright lines.
def scroll_gripper(c, s, name):
    dark, light = (rgb(236, 236, 236), rgb(70, 70, 70)) if s == 'black' else \
        (darker(FACE[s][0], 0.35), rgb(255, 255, 255))
    upright = '_h' in name
    for i in range(3):
        a = 1 + 2 * i
        if upright:
            c.rect(a, 1, a + 1, 7, dark)
            c.rect(a + 1, 2, a + 2, 8, light)
        else:
            c.rect(1, a, 7, a + 1, dark)
            c.rect(2, a + 1, 8, a + 2, light)


# The combo box's drop button: five 15 x 19 cells (normal, hot, pressed, disabled, normal)
# with a small arrow pointing down in the middle, faded in the disabled cell.
def combo_drop_cells(c, s, rows):
    c.state_cells((FACE[s], HOT, PRESSED, box_faces(s)[3], FACE[s]), rows)
    ch = c.h // rows
    for i in range(rows):
        c.pixel_arrow(c.w // 2, i * ch + 8, 7, 'down', SCROLL_GLYPH[s][1 if i == 3 else 0])


# The ribbon's drop-down arrow (5 x 4, one picture for every set): a triangle pointing down,
# 5, 3 and 1 pixels wide in the three lower rows, in the dark glyph colour; the rest is the
# key colour, clear once loaded. The ribbon's faces are light in every set, the Black one
# too, so one dark arrow serves all four.
def drop_arrow(c):
    c.fill(MAGENTA_KEY)
    c.pixel_arrow(c.w // 2, c.h - 3, c.w, 'down', SCROLL_GLYPH['white'][0])


# One row per image: (ids White, Blue, Silver, Black - one id for all sets when the four
# are equal), name, size of the White image, size of the others, bits per pixel, cells.
ENTRIES = (
    # Check boxes (twelve cells) and radio buttons (eight).
    ((29935,), 'check_boxes', (13, 156), None, 32, 12),
    ((29936,), 'radio_buttons', (13, 104), None, 32, 8),
    # The popup menu's expansion and selection parts and their two small images.
    ((29944,), 'menu_expand_left', (92, 176), None, 32, 8),
    ((29945,), 'menu_expand_right', (14, 176), None, 32, 8),
    ((29946,), 'menu_select_left', (41, 88), None, 32, 4),
    ((29947,), 'menu_select_right', (14, 88), None, 32, 4),
    ((29943,), 'menu_expand_arrow', (4, 7), None, 32, 1),
    ((29941,), 'menu_glyph_back', (16, 32), None, 32, 2),
    ((29942,), 'menu_glyph_back_checked', (16, 32), None, 32, 2),
    # Tool-box items: five 32 x 32 and five 30 x 30 images.
    ((28202,), 'toolbox_a0', (32, 32), None, 32, 1), ((28201,), 'toolbox_a1', (32, 32), None, 32, 1),
    ((28203,), 'toolbox_a2', (32, 32), None, 32, 1), ((28205,), 'toolbox_a3', (32, 32), None, 32, 1),
    ((28204,), 'toolbox_a4', (32, 32), None, 32, 1),
    ((28197,), 'toolbox_b0', (30, 30), None, 32, 1), ((28196,), 'toolbox_b1', (30, 30), None, 32, 1),
    ((28198,), 'toolbox_b2', (30, 30), None, 32, 1), ((28200,), 'toolbox_b3', (30, 30), None, 32, 1),
    ((28199,), 'toolbox_b4', (30, 30), None, 32, 1),
    # The combo drop button, five cells of 19.
    ((29948,), 'combo_drop', (15, 95), None, 32, 5),
    # Zoom scroll bars: two arrow strips and a thumb strip of three rows.
    ((29915, 28085, 28088, 28091), 'zoom_arrow_second', (18, 54), None, 32, 3),
    ((29914, 28086, 28089, 28092), 'zoom_arrow_first', (18, 54), None, 32, 3),
    ((29916, 28087, 28090, 28093), 'zoom_thumb', (11, 30), None, 32, 3),
    # Scroll bars: part strips of four rows of 17, the gripper, four arrow glyphs, the
    # track and the pressed page.
    ((29927, 28104, 28118, 28132), 'scroll_parts_h', (17, 68), None, 32, 4),
    ((29929, 28106, 28120, 28134), 'scroll_parts_v', (17, 68), None, 32, 4),
    ((29928, 28105, 28119, 28133), 'scroll_parts_h2', (17, 68), None, 32, 4),
    ((29930, 28107, 28121, 28135), 'scroll_parts_v2', (17, 68), None, 32, 4),
    ((29923,), 'scroll_gripper_h', (8, 8), None, 32, 1),
    ((29924,), 'scroll_gripper_v', (8, 8), None, 32, 1),
    ((28212,), 'scroll_gripper_h_flat', (8, 8), None, 32, 1),
    ((28211,), 'scroll_gripper_v_flat', (8, 8), None, 32, 1),
    ((28100, 28114, 28128), 'scroll_gripper_h2', (8, 8), None, 32, 1),
    ((28101, 28115, 28129), 'scroll_gripper_v2', (8, 8), None, 32, 1),
    ((29920,), 'scroll_glyph_first', (7, 7), None, 32, 1),
    ((29919,), 'scroll_glyph_first_disabled', (7, 7), None, 32, 1),
    ((29918,), 'scroll_glyph_second', (7, 7), None, 32, 1),
    ((29917,), 'scroll_glyph_second_disabled', (7, 7), None, 32, 1),
    ((28210,), 'scroll_glyph_first_flat', (7, 7), None, 32, 1),
    ((28209,), 'scroll_glyph_first_disabled_flat', (7, 7), None, 32, 1),
    ((28208,), 'scroll_glyph_second_flat', (7, 7), None, 32, 1),
    ((28207,), 'scroll_glyph_second_disabled_flat', (7, 7), None, 32, 1),
    ((28097, 28111, 28125), 'scroll_glyph_first2', (7, 7), None, 32, 1),
    ((28096, 28110, 28124), 'scroll_glyph_first_disabled2', (7, 7), None, 32, 1),
    ((28095, 28109, 28123), 'scroll_glyph_second2', (7, 7), None, 32, 1),
    ((28094, 28108, 28122), 'scroll_glyph_second_disabled2', (7, 7), None, 32, 1),
    ((29922, 28099, 28113, 28127), 'scroll_track', (17, 17), None, 32, 1),
    ((29921, 28098, 28112, 28126), 'scroll_track2', (17, 17), None, 32, 1),
    ((29926, 28103, 28117, 28131), 'scroll_page_pressed', (17, 17), None, 32, 1),
    ((29925, 28102, 28116, 28130), 'scroll_page_pressed2', (17, 17), None, 32, 1),
    # Push buttons: six cells of 43.
    ((29951,), 'push_button', (20, 258), None, 32, 6),
    ((29949,), 'push_button_left', (16, 258), None, 32, 6),
    ((29950,), 'push_button_right', (9, 258), None, 32, 6),
    # The ribbon's tab strip skin (Vista and later).
    ((29986, 29986, 29986, 28206), 'ribbon_tab_strip', (140, 36), None, 24, 1),
    # Ribbon groups and buttons.
    # The page panel behind the groups, one quiet face over the whole page.
    ((29960, 28043, 28044, 28042), 'ribbon_group', (40, 120), None, 32, 1),
    # The group body, normal and hot: the body over the caption band of its last 17 rows
    # (the painting splits it there).
    ((29965, 28040, 28041, 28039), 'ribbon_group_caption', (40, 40), None, 32, 1),
    ((29964, 28037, 28038, 28036), 'ribbon_group_collapsed', (40, 120), None, 32, 1),
    # A collapsed group is one button over the group: each of its skins is the whole picture
    # of one state, blended over the group at once (idle, hovered or tracked, pressed).
    ((29962, 28031, 28032, 28030), 'ribbon_group_button', (44, 88), None, 32, 1),
    ((29961, 28028, 28029, 28027), 'ribbon_group_back', (40, 120), None, 32, 1),
    ((29963, 28034, 28035, 28033), 'ribbon_group_hot', (40, 120), None, 32, 1),
    # The dialog launcher's skins, one state each in the same way: idle, hovered (and
    # tracked), pressed.
    ((29987, 28022, 28023, 28021), 'ribbon_launcher', (15, 60), None, 24, 1),
    ((29988, 28019, 28020, 28018), 'ribbon_launcher_hot', (22, 88), None, 24, 1),
    ((29989, 28025, 28026, 28024), 'ribbon_launcher_pressed', (13, 88), None, 24, 1),
    # Separators: the lying one a flat line for rectangles wider than high, the upright one
    # a standing line.
    ((29966, 28136, 28138, 28140), 'ribbon_separator_h', (22, 2), None, 24, 1),
    ((29967, 28137, 28139, 28141), 'ribbon_separator_v', (2, 22), None, 24, 1),
    # Ribbon page, tabs and captions.
    ((29968, 28151, 28152, 28153), 'ribbon_page_button', (13, 88), None, 32, 4),
    ((28216, 28217, 28218, 28219), 'ribbon_tab_page', (31, 26), (27, 26), 32, 1),
    ((29969, 28163, 28164, 28165), 'ribbon_caption_button', (15, 42), None, 32, 3),
    ((29970, 28154, 28157, 28160), 'ribbon_tool_first', (15, 76), None, 32, 4),
    ((29972, 28156, 28159, 28162), 'ribbon_tool_middle', (15, 84), None, 32, 4),
    ((29971, 28155, 28158, 28161), 'ribbon_tool_last', (15, 80), None, 32, 4),
    ((29974,), 'ribbon_drop_arrow', (5, 4), None, 24, 1),
    ((29973,), 'ribbon_tool_alone', (15, 100), None, 32, 5),
    ((29975,), 'ribbon_button', (20, 176), None, 32, 8),
    ((29976,), 'ribbon_split_left', (20, 132), None, 32, 6),
    ((29977,), 'ribbon_split_right', (14, 132), None, 32, 6),
    ((29980,), 'ribbon_large_upper', (42, 234), None, 32, 6),
    ((29979,), 'ribbon_large_lower', (42, 162), None, 32, 6),
    ((29983, 28167, 28169, 28171), 'ribbon_split_separator', (2, 44), None, 32, 2),
    ((29982, 28166, 28168, 28170), 'ribbon_split_separator2', (2, 44), None, 32, 2),
    ((29183, 29185, 29185, 29185), 'ribbon_gallery_scroll_up', (15, 60), None, 24, 4),
    ((29184, 29186, 29186, 29186), 'ribbon_gallery_scroll_down', (15, 60), None, 24, 4),
    # The menu resize bars (29262-29269) are the Office 2007 skins' (office2007_parts.py).
    # Grippers, popup-menu parts and the menu's resize bar.
    ((29939, 28175, 28177, 28179), 'gripper_glyph', (12, 12), None, 24, 1),
    ((29940, 28176, 28178, 28180), 'gripper_strip', (8, 24), None, 24, 3),
    ((29990, 28213, 28214, 28215), 'menu_items', (56, 390), None, 24, 10),
    ((29439, 29440, 29440, 29440), 'menu_resize_bar', (40, 22), None, 24, 2),
    ((29931, 29517, 29520, 29518), 'menu_scroll_up', (7, 10), (17, 30), 32, 1),
    ((29932, 29521, 29524, 29522), 'menu_scroll_down', (7, 10), (17, 30), 32, 1),
    ((29933, 29525, 29528, 29526), 'menu_scroll_left', (7, 10), (17, 40), 32, 1),
    ((29934, 29529, 29532, 29530), 'menu_scroll_right', (7, 10), (17, 40), 32, 1),
)


def _register():
    drawn = set()
    for ids, name, size_white, size_other, bpp, rows in ENTRIES:
        if len(ids) == 1:
            per_set = ((ids[0], 'white'),)
        elif len(ids) == 3:                  # Blue, Silver and Black only
            per_set = tuple(zip(ids, SETNAMES[1:]))
        else:
            per_set = tuple(zip(ids, SETNAMES))
        for rid, s in per_set:
            if rid in drawn:
                continue
            drawn.add(rid)
            w, h = size_white if s == 'white' or size_other is None else size_other
            key = None if bpp == 32 else MAGENTA_KEY
            if name.startswith('push_button'):
                painter = lambda c, s=s, rows=rows: push_cells(c, s, rows)
            elif name == 'check_boxes':
                painter = lambda c, s=s, rows=rows: box_cells(c, s, rows)
            elif name == 'radio_buttons':
                painter = lambda c, s=s, rows=rows: radio_cells(c, s, rows)
            elif name.startswith('scroll_glyph'):
                painter = lambda c, s=s, name=name: scroll_glyph(c, s, name)
            elif name.startswith('scroll_gripper'):
                painter = lambda c, s=s, name=name: scroll_gripper(c, s, name)
            elif name in GROUP_BODY:
                painter = lambda c, s=s, name=name: group_body(c, s, GROUP_BODY[name])
            elif name in ONE_STATE:
                painter = lambda c, s=s, name=name, bpp=bpp: one_state_face(
                    c, s, ONE_STATE[name], bpp == 32)
            elif name == 'ribbon_drop_arrow':
                painter = drop_arrow
            elif name == 'combo_drop':
                painter = lambda c, s=s, rows=rows: combo_drop_cells(c, s, rows)
            else:
                painter = lambda c, s=s, rows=rows, bpp=bpp: face_cells(c, s, rows, bpp == 32)
            bitmap(rid, 'o10_%s_%d' % (name, rid), w, h, bpp=bpp, key=key)(painter)


_register()
