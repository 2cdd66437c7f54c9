# Pictures of the monitor program (resource type "PNG"): the four status LEDs, the
# background of the LCD value display and the maker's logo (main frame and About box).
# The program draws them through GDI+, which keeps their alpha channel.

# --- status LEDs, 14 x 14 with transparency ------------------------------------------------
# Each LED: a dark rim, the body in its colour, a small light reflex towards the upper
# left. The body colour fills every pixel within 4.5 px of the centre (7, 7) apart from the
# reflex, so the pixel (8, 9) shows the plain body colour.
LED_BODY = {
    140: ('led_grey', rgb(150, 150, 150)),
    141: ('led_yellow', rgb(255, 210, 0)),
    142: ('led_green', rgb(0, 200, 0)),
    143: ('led_red', rgb(230, 0, 0)),
}


def _led(body):
    def paint(c):
        c.ellipse(7.0, 7.0, 6.8, 6.8, darker(body, 0.55))
        c.ellipse(7.0, 7.0, 5.8, 5.8, darker(body, 0.2))
        c.ellipse(7.0, 7.0, 4.6, 4.6, body)
        c.ellipse(5.0, 4.8, 1.6, 1.4, lighter(body, 0.75))
    return paint


for _rid, (_name, _body) in LED_BODY.items():
    picture(_rid, _name, 14, 14)(_led(_body))


# --- LCD background, 220 x 49 ---------------------------------------------------------------
# A black panel in a light bevelled frame: two pixels light grey at the top and left, two
# pixels mid grey at the bottom and right.
@picture(179, 'lcd_background', 220, 49)
def lcd_background(c):
    c.fill(rgb(0, 0, 0))
    w, h = c.w, c.h
    light, shade = rgb(214, 214, 214), rgb(112, 112, 112)
    for i in range(2):
        c.rect(i, i, w - i, i + 1, light)          # top
        c.rect(i, i, i + 1, h - i, light)          # left
        c.rect(i + 1, h - 1 - i, w - i, h - i, shade)  # bottom
        c.rect(w - 1 - i, i + 1, w - i, h - i, shade)  # right


# --- the maker's logo -------------------------------------------------------------------------
# An opaque deep-blue plate with a sine and a cosine wave across it (the signals the chip
# interpolates) and a light base line; opaque everywhere, so its drawn size is its extent.
LOGO_PLATE = rgb(0, 70, 140)


def _logo(c):
    w, h = c.w, c.h
    c.fill(LOGO_PLATE)
    k = h / 200.0
    mid, amp = h * 0.45, h * 0.28
    step = max(4, int(8 * k))
    for phase, colour in ((0.0, rgb(255, 255, 255)), (math.pi / 2, rgb(120, 200, 255))):
        prev = None
        for x in range(int(20 * k), w - int(20 * k) + 1, step):
            y = mid - amp * math.sin(2 * math.pi * x / (w / 2.5) + phase)
            if prev is not None:
                c.line(prev[0], prev[1], x, y, colour, 5.0 * k)
            prev = (x, y)
    c.rect(int(20 * k), int(h * 0.86), w - int(20 * k), int(h * 0.86) + max(2, int(6 * k)),
           rgb(200, 220, 240))


picture(180, 'logo', 704, 200)(_logo)
# The About box's logo (a metafile in the original program; a PNG loads everywhere GDI+ runs).
picture(145, 'about_logo', 352, 100)(_logo)
