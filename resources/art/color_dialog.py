# The colour dialog's icon: three overlapping discs of red, green and blue on a white
# palette with a dark rim.

@icon(30001, 'color_dialog', 32)
def color_dialog(c):
    c.ellipse(16, 16, 15, 15, rgb(60, 60, 60))
    c.ellipse(16, 16, 13.5, 13.5, rgb(255, 255, 255))
    c.ellipse(12, 12, 6.5, 6.5, rgb(220, 40, 40))
    c.ellipse(20, 12, 6.5, 6.5, rgb(40, 170, 60))
    c.ellipse(16, 20, 6.5, 6.5, rgb(40, 80, 220))
