# The theme switcher's button images: one strip per icon size (16, 24 and 32 pixels), 32 bits
# per pixel, one image per theme in the order of the tool-bar resources 29740 to 29742. Each
# image is a small window in the theme's colours: a frame and caption band in the theme's
# main colour, a lighter client area and an accent bar.

THEMES = (
    # theme id, caption top, caption bottom, client, accent
    (29800, rgb(83, 83, 83), rgb(50, 50, 50), rgb(110, 110, 110), rgb(49, 163, 237)),    # Photoshop
    (29772, rgb(120, 170, 230), rgb(60, 110, 190), rgb(235, 242, 252), rgb(40, 90, 170)),  # Windows 7
    (29773, rgb(0, 150, 170), rgb(0, 120, 140), rgb(240, 240, 240), rgb(0, 90, 110)),    # Windows 8
    (29774, rgb(0, 120, 215), rgb(0, 100, 190), rgb(250, 250, 250), rgb(0, 70, 140)),    # Windows 10
    (29764, rgb(255, 255, 255), rgb(225, 230, 238), rgb(250, 251, 253), rgb(140, 150, 170)),  # Office 2010 White
    (29765, rgb(205, 222, 245), rgb(160, 190, 230), rgb(236, 243, 252), rgb(50, 90, 150)),  # Office 2010 Blue
    (29766, rgb(235, 238, 243), rgb(195, 202, 212), rgb(246, 247, 249), rgb(90, 100, 115)),  # Office 2010 Silver
    (29767, rgb(110, 110, 110), rgb(50, 50, 50), rgb(200, 200, 200), rgb(20, 20, 20)),    # Office 2010 Black
    (29777, rgb(43, 87, 154), rgb(30, 70, 130), rgb(255, 255, 255), rgb(43, 87, 154)),   # Office 2013 Asure
    (29780, rgb(33, 115, 70), rgb(25, 95, 58), rgb(255, 255, 255), rgb(33, 115, 70)),    # Office 2013 Green
    (29783, rgb(210, 71, 38), rgb(180, 58, 30), rgb(255, 255, 255), rgb(210, 71, 38)),   # Office 2013 Orange
    (29768, rgb(64, 86, 141), rgb(41, 57, 85), rgb(214, 219, 233), rgb(255, 232, 166)),  # Studio 2010
    (29789, rgb(238, 238, 242), rgb(204, 206, 219), rgb(245, 245, 245), rgb(0, 122, 204)),  # Studio Light 2015
    (29792, rgb(70, 70, 70), rgb(10, 10, 10), rgb(45, 45, 45), rgb(200, 200, 200)),      # Zidi-ZAZ Shinny Black
    (29793, rgb(170, 170, 170), rgb(120, 120, 120), rgb(215, 215, 215), rgb(80, 80, 80)),  # Zidi-ZAZ Grey
    (29794, rgb(230, 232, 236), rgb(180, 186, 196), rgb(242, 243, 245), rgb(120, 125, 135)),  # Zidi-ZAZ Silver
    (29795, rgb(150, 200, 245), rgb(90, 160, 225), rgb(225, 240, 252), rgb(40, 110, 180)),  # Zidi-ZAZ Sky Blue
    (29796, rgb(80, 150, 255), rgb(30, 100, 230), rgb(215, 232, 255), rgb(0, 60, 170)),   # Zidi-ZAZ Bright Blue
    (29799, rgb(110, 140, 170), rgb(70, 100, 130), rgb(210, 222, 234), rgb(40, 60, 85)),  # Zidi-ZAZ Steel Blue
    (29797, rgb(250, 215, 110), rgb(215, 165, 40), rgb(255, 245, 215), rgb(150, 100, 10)),  # Zidi-ZAZ Gold
    (29798, rgb(255, 255, 255), rgb(235, 235, 235), rgb(255, 255, 255), rgb(160, 160, 160)),  # Zidi-ZAZ White
)


def theme_window(c, x0, size, top, bottom, client, accent):
    # A rounded window filling the cell but for a one-pixel margin; the caption takes a
    # quarter of its height, an accent bar lies along the client's left side.
    m = 1.0 if size <= 16 else size / 16.0
    x1 = x0 + size - m
    y0, y1 = m, size - m
    border = mix(bottom, rgb(0, 0, 0), 0.35)
    c.round_rect_gradient(x0 + m, y0, x1, y1, size / 8.0, top, bottom, border, 1.0)
    cap = y0 + max(3.0, size / 4.0)
    inset = max(1.0, size / 12.0)
    c.rect(int(x0 + m + inset), int(cap), int(x1 - inset), int(y1 - inset), client)
    bar = max(2, size // 6)
    c.rect(int(x0 + m + inset), int(cap), int(x0 + m + inset) + bar, int(y1 - inset), accent)


def theme_strip(size):
    def paint(c):
        for n, (_, top, bottom, client, accent) in enumerate(THEMES):
            theme_window(c, n * size, size, top, bottom, client, accent)
    return paint


for rid, size in ((29740, 16), (29741, 24), (29742, 32)):
    bitmap(rid, 'theme_switcher_%d' % size, size * len(THEMES), size, bpp=32)(theme_strip(size))
