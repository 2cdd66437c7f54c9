# The command tests' tool-bar strip: two 16 x 15 images, so that a bar that names three
# buttons finds no image for its third.

@bitmap(3, 'commands_toolbar', 32, 15)
def commands_toolbar(c):
    # The first image is red with a magenta column at x 0 (the transparent colour the test
    # names) and a near-magenta one at x 1 (which must stay opaque); the second is green.
    c.rect(0, 0, 1, 15, rgb(255, 0, 255))
    c.rect(1, 0, 2, 15, rgb(254, 0, 255))
    c.rect(2, 0, 16, 15, rgb(200, 0, 0))
    c.rect(16, 0, 32, 15, rgb(0, 180, 0))
