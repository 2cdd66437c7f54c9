# Dock markers: the images shown while a control bar is dragged. Edge markers sit at the
# four sides of the frame, the compass in the middle of the window under the cursor, the
# tab marker docks the bar as a tab page. Each family has its own key colour (pixels of
# that colour are cut away by the marker window's region).
#
# Every marker shows a small window with the side it docks to filled in blue, and an
# arrow that points to that side.

GREEN = rgb(0, 255, 0)
MAGENTA = rgb(255, 0, 255)

SIDES = ('top', 'bottom', 'left', 'right')


def dock_window(c, x, y, w, h, side, frame, fill, dock, title=None):
    """A small window (x, y, w, h) whose 'side' part (or 'tab' or 'fill') is blue."""
    c.rect(x, y, x + w, y + h, fill)
    if title is not None:
        c.rect(x, y, x + w, y + 2, title)
    area = {'top': (x, y, x + w, y + h // 2), 'bottom': (x, y + h - h // 2, x + w, y + h),
            'left': (x, y, x + w // 2, y + h), 'right': (x + w - w // 2, y, x + w, y + h),
            'fill': (x + 2, y + 2, x + w - 2, y + h - 2),
            'tab': (x + 2, y + 3, x + w - 2, y + h - 4)}[side]
    c.rect(area[0], area[1], area[2], area[3], dock)
    if side == 'tab':
        c.rect(x + 2, y + h - 4, x + 2 + w // 3, y + h - 1, dock)
    c.frame(x, y, x + w, y + h, frame)


def arrow_to(c, cx, cy, size, side, colour):
    c.arrow(cx, cy, size, {'top': 'up', 'bottom': 'down', 'left': 'left',
                           'right': 'right'}[side], colour)


def edge_marker(c, side, look, hover=False, margin=0):
    """A square-ish button with a window picture and an arrow towards 'side'."""
    w, h = c.w, c.h
    m = margin
    if look == 'classic':
        c.round_rect_gradient(m + 0.5, m + 0.5, w - m - 0.5, h - m - 0.5, 4,
                              rgb(255, 255, 255), rgb(214, 219, 233), rgb(90, 100, 128))
        shade, dock = rgb(172, 168, 153), rgb(49, 106, 197)
    elif look == 'beta2':
        c.round_rect_gradient(m + 0.5, m + 0.5, w - m - 0.5, h - m - 0.5, 3,
                              rgb(250, 250, 252), rgb(204, 210, 222), rgb(112, 128, 160))
        shade, dock = rgb(140, 140, 140), rgb(0, 96, 196)
    elif look == 'xp2008':
        top, bot = (rgb(255, 248, 220), rgb(255, 214, 120)) if hover else \
                   (rgb(252, 252, 252), rgb(222, 228, 238))
        c.round_rect_gradient(m + 0.5, m + 0.5, w - m - 0.5, h - m - 0.5, 2, top, bot,
                              rgb(120, 134, 160))
        shade, dock = rgb(128, 128, 128), rgb(61, 110, 196) if not hover else rgb(30, 80, 180)
    elif look == 'vista2008':
        top, bot = (rgb(232, 246, 253), rgb(140, 200, 240)) if hover else \
                   (rgb(250, 252, 255), rgb(196, 216, 240))
        c.round_rect_gradient(m + 0.5, m + 0.5, w - m - 0.5, h - m - 0.5, 4, top, bot,
                              rgb(60, 127, 177) if hover else rgb(130, 150, 180), 1.0)
        shade, dock = rgb(100, 110, 130), rgb(40, 120, 220)
    else:  # 2010
        top, bot = (rgb(255, 240, 180), rgb(255, 206, 90)) if hover else \
                   (rgb(244, 247, 252), rgb(206, 214, 228))
        c.round_rect_gradient(m + 0.5, m + 0.5, w - m - 0.5, h - m - 0.5, 3, top, bot,
                              rgb(70, 90, 130))
        shade, dock = rgb(90, 100, 120), rgb(45, 86, 160)
    # Window picture and arrow share the inner box; the arrow stands between the picture
    # and the side it points to.
    iw, ih = w - 2 * m, h - 2 * m
    horizontal = side in ('top', 'bottom')
    pw, ph = (min(iw - 10, 17), min(ih // 2 - 1, 11)) if horizontal else \
             (min(iw // 2 - 1, 11), min(ih - 10, 17))
    cx, cy = m + iw / 2.0, m + ih / 2.0
    if side == 'top':
        px, py, ax, ay = int(cx - pw / 2), m + ih - ph - 3, cx, m + 6
    elif side == 'bottom':
        px, py, ax, ay = int(cx - pw / 2), m + 3, cx, m + ih - 6
    elif side == 'left':
        px, py, ax, ay = m + iw - pw - 3, int(cy - ph / 2), m + 6, cy
    else:
        px, py, ax, ay = m + 3, int(cy - ph / 2), m + iw - 6, cy
    dock_window(c, px, py, pw, ph, side, shade, rgb(255, 255, 255), dock, rgb(110, 110, 110))
    arrow_to(c, ax, ay, 8 if min(iw, ih) > 24 else 6, side, dock)


def centre_marker(c, what, look, hover=False):
    """The centre button of a compass: a window with a tab page (what='tab') or filled."""
    w, h = c.w, c.h
    if look == 'vista2008' or look == 'xp2008':
        top, bot = (rgb(255, 248, 220), rgb(255, 214, 120)) if hover else \
                   (rgb(252, 252, 252), rgb(212, 222, 238))
    else:
        top, bot = rgb(255, 255, 255), rgb(214, 219, 233)
    c.round_rect_gradient(0.5, 0.5, w - 0.5, h - 0.5, 4, top, bot, rgb(100, 116, 150))
    pw, ph = w * 5 // 8, h * 5 // 8
    dock_window(c, (w - pw) // 2, (h - ph) // 2, pw, ph, what, rgb(110, 110, 110),
                rgb(255, 255, 255), rgb(61, 110, 196) if not hover else rgb(30, 80, 180),
                rgb(110, 110, 110))


def compass(c, look, hover=False, centre='tab', arms=True):
    """A compass: a cross of four arm buttons around a centre button."""
    w, h = c.w, c.h
    cx, cy = w / 2.0, h / 2.0
    a = min(w, h) / 3.0          # width of an arm
    if look == 'classic':
        plate, edge = rgb(236, 233, 216), rgb(128, 128, 128)
    elif look == 'beta2':
        plate, edge = rgb(220, 226, 236), rgb(112, 128, 160)
    elif look == 'vista2008':
        plate, edge = rgb(214, 228, 246), rgb(120, 150, 190)
    else:
        plate, edge = rgb(200, 210, 228), rgb(70, 90, 130)
    if hover:
        plate = mix(plate, rgb(255, 220, 120), 0.35)
    # Plate: a rounded cross (for 'beta2' with slanted inner corners).
    c.polygon([(cx - a / 2 - 1, 0.5), (cx + a / 2 + 1, 0.5), (cx + a / 2 + 1, cy - a / 2 - 1),
               (w - 0.5, cy - a / 2 - 1), (w - 0.5, cy + a / 2 + 1), (cx + a / 2 + 1, cy + a / 2 + 1),
               (cx + a / 2 + 1, h - 0.5), (cx - a / 2 - 1, h - 0.5), (cx - a / 2 - 1, cy + a / 2 + 1),
               (0.5, cy + a / 2 + 1), (0.5, cy - a / 2 - 1), (cx - a / 2 - 1, cy - a / 2 - 1)], edge)
    c.polygon([(cx - a / 2, 1.5), (cx + a / 2, 1.5), (cx + a / 2, cy - a / 2),
               (w - 1.5, cy - a / 2), (w - 1.5, cy + a / 2), (cx + a / 2, cy + a / 2),
               (cx + a / 2, h - 1.5), (cx - a / 2, h - 1.5), (cx - a / 2, cy + a / 2),
               (1.5, cy + a / 2), (1.5, cy - a / 2), (cx - a / 2, cy - a / 2)], plate)
    if arms:
        arm_look = 'classic' if look == 'classic' else ('beta2' if look == 'beta2' else look)
        iw, ih = int(a) - 2, int(a) - 2
        for side in SIDES:
            sub = Canvas(iw if side in ('top', 'bottom') else ih,
                         ih if side in ('top', 'bottom') else iw)
            edge_marker(sub, side, arm_look)
            ox = {'top': cx - iw / 2, 'bottom': cx - iw / 2, 'left': 2, 'right': w - 2 - ih}[side]
            oy = {'top': 2, 'bottom': h - 2 - ih, 'left': cy - iw / 2, 'right': cy - iw / 2}[side]
            c.paste(sub, int(round(ox)), int(round(oy)))
    sub = Canvas(int(a) - 2, int(a) - 2)
    centre_marker(sub, centre, look, hover)
    c.paste(sub, int(round(cx - (a - 2) / 2)), int(round(cy - (a - 2) / 2)))


def group_frame(c, key_look):
    """The frame behind an outer edge marker of the Beta2 look."""
    c.round_rect_gradient(0.5, 0.5, c.w - 0.5, c.h - 0.5, 5, rgb(236, 240, 246),
                          rgb(196, 204, 220), rgb(112, 128, 160))


# --- classic look (one image for both states, key green) ---------------------------------
for rid, side, size in ((30347, 'top', (43, 30)), (30343, 'bottom', (43, 30)),
                        (30344, 'left', (30, 43)), (30345, 'right', (30, 43))):
    bitmap(rid, 'dock_classic_' + side, size[0], size[1], key=GREEN)(
        lambda c, side=side: edge_marker(c, side, 'classic'))
bitmap(30348, 'dock_classic_compass', 83, 83, key=GREEN)(lambda c: compass(c, 'classic'))
bitmap(30346, 'dock_classic_tab', 33, 33, key=GREEN)(lambda c: centre_marker(c, 'tab', 'classic'))

# --- Beta2 look (key green) ----------------------------------------------------------------
for rid, side, size in ((30392, 'top', (23, 26)), (30393, 'bottom', (23, 26)),
                        (30390, 'left', (26, 23)), (30391, 'right', (26, 23))):
    bitmap(rid, 'dock_beta2_' + side, size[0], size[1], key=GREEN)(
        lambda c, side=side: edge_marker(c, side, 'beta2'))
bitmap(30394, 'dock_beta2_compass', 88, 88, key=GREEN)(lambda c: compass(c, 'beta2'))
bitmap(30395, 'dock_beta2_tab', 25, 25, key=GREEN)(lambda c: centre_marker(c, 'tab', 'beta2'))
# Group frames of the outer edge markers: the marker sits 4 pixels in from the outer side.
for rid, side, size in ((30398, 'top', (33, 34)), (30399, 'bottom', (33, 34)),
                        (30396, 'left', (34, 33)), (30397, 'right', (34, 33))):
    bitmap(rid, 'dock_beta2_frame_' + side, size[0], size[1], key=GREEN)(
        lambda c: group_frame(c, 'beta2'))


# --- the three later looks: normal and hover images, outer and inner sets (key magenta) ----
def later_family(prefix, look, outer, inner, centre_size, ids):
    """ids: side -> (outer normal, outer hover, inner normal, inner hover)."""
    for side in SIDES:
        on, oh, inn, ih = ids[side]
        ow, oh_ = outer if side in ('top', 'bottom') else (outer[1], outer[0])
        iw, ihh = inner if side in ('top', 'bottom') else (inner[1], inner[0])
        bitmap(on, '%s_outer_%s' % (prefix, side), ow, oh_, key=MAGENTA)(
            lambda c, s=side: edge_marker(c, s, look))
        bitmap(oh, '%s_outer_%s_hover' % (prefix, side), ow, oh_, key=MAGENTA)(
            lambda c, s=side: edge_marker(c, s, look, hover=True))
        bitmap(inn, '%s_%s' % (prefix, side), iw, ihh, key=MAGENTA)(
            lambda c, s=side: edge_marker(c, s, look))
        bitmap(ih, '%s_%s_hover' % (prefix, side), iw, ihh, key=MAGENTA)(
            lambda c, s=side: edge_marker(c, s, look, hover=True))
    (cn, ch), (tn, th) = ids['compass'], ids['tab']
    cw, chh = centre_size
    if cw >= 70:
        bitmap(cn, prefix + '_compass', cw, chh, key=MAGENTA)(
            lambda c: compass(c, look, centre='fill', arms=False))
        bitmap(ch, prefix + '_compass_hover', cw, chh, key=MAGENTA)(
            lambda c: compass(c, look, hover=True, centre='fill', arms=False))
        bitmap(tn, prefix + '_tab', cw, chh, key=MAGENTA)(
            lambda c: compass(c, look, centre='tab', arms=False))
        bitmap(th, prefix + '_tab_hover', cw, chh, key=MAGENTA)(
            lambda c: compass(c, look, hover=True, centre='tab', arms=False))
    else:
        bitmap(cn, prefix + '_compass', cw, chh, key=MAGENTA)(
            lambda c: centre_marker(c, 'fill', look))
        bitmap(ch, prefix + '_compass_hover', cw, chh, key=MAGENTA)(
            lambda c: centre_marker(c, 'fill', look, hover=True))
        bitmap(tn, prefix + '_tab', cw, chh, key=MAGENTA)(
            lambda c: centre_marker(c, 'tab', look))
        bitmap(th, prefix + '_tab_hover', cw, chh, key=MAGENTA)(
            lambda c: centre_marker(c, 'tab', look, hover=True))


later_family('dock_2008xp', 'xp2008', (29, 32), (29, 31), (41, 41), {
    'top': (30637, 30633, 30645, 30641), 'bottom': (30634, 30630, 30642, 30638),
    'left': (30635, 30631, 30643, 30639), 'right': (30636, 30632, 30644, 30640),
    'compass': (30648, 30649), 'tab': (30646, 30647)})
later_family('dock_2008vista', 'vista2008', (35, 36), (35, 35), (77, 75), {
    'top': (30657, 30653, 30665, 30661), 'bottom': (30654, 30650, 30662, 30658),
    'left': (30655, 30651, 30663, 30659), 'right': (30656, 30652, 30664, 30660),
    'compass': (30668, 30669), 'tab': (30666, 30667)})
later_family('dock_2010', '2010', (32, 32), (32, 32), (112, 112), {
    'top': (30797, 30793, 30805, 30801), 'bottom': (30794, 30790, 30802, 30798),
    'left': (30795, 30791, 30803, 30799), 'right': (30796, 30792, 30804, 30800),
    'compass': (30808, 30809), 'tab': (30806, 30807)})
