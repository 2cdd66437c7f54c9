# Pictures of the native theme's ribbon caption and file button that the other native
# skins do not hold: the drop-down arrow drawn on the file button's caption, white so that
# it reads on the button's dark blue face (magenta is made transparent by the theme).

MAGENTA_KEY = rgb(255, 0, 255)


@bitmap(29750, 'file_button_arrow', 7, 4, key=MAGENTA_KEY)
def file_button_arrow(c):
    c.fill(MAGENTA_KEY)
    for y in range(4):
        c.rect(y, y, 7 - y, y + 1, rgb(255, 255, 255))
