# The bitmap tests' resource: four by two pixels of known colours.

@bitmap(4, 'bitmap_tiny', 4, 2)
def bitmap_tiny(c):
    # top row: red, green, blue and white (white is the near-grey pixel a lightness
    # transform darkens); bottom row: a dark colour whose channels lie 20 apart
    for x, colour in enumerate((rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255))):
        c.set(x, 0, colour)
    c.rect(0, 1, 4, 2, rgb(10, 20, 30))
