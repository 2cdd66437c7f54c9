# The frame tests' pictures: the main frame's icon and its tool-bar strip.

@icon(1, 'frames', 16)
def frames_icon(c):
    # one opaque colour: the tests only ask that the frame's class has an icon
    c.fill(rgb(0, 32, 128))


@bitmap(2, 'frames_toolbar', 48, 15)
def frames_toolbar(c):
    # Three 16 x 15 buttons, red, green and blue, each a block inside a one-pixel grey rim
    # (the tests read the colour at each button's centre).
    c.fill(rgb(192, 192, 192))
    for i, colour in enumerate((rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255))):
        c.rect(16 * i + 1, 1, 16 * i + 15, 14, colour)
