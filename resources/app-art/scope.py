# The oscilloscope's picture: the button beside the time scroll bar that returns to the
# newest data, an arrow that runs into a bar.

ARROW = rgb(30, 90, 170)
BAR = rgb(20, 40, 80)


@icon(191, 'scope_end', 16)
def scope_end(c):
    c.polygon([(2.5, 5.5), (8.5, 5.5), (8.5, 2.5), (13.0, 8.0), (8.5, 13.5), (8.5, 10.5), (2.5, 10.5)], ARROW)
    c.rect(13, 2, 15, 14, BAR)
