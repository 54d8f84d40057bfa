#!/usr/bin/env python3
"""Draws the editor's pictures and writes them as XPM files plus the Qt resource list.

Run from anywhere:  python3 tools/art/make_pictures.py
Writes forms/pictures/*.xpm and forms/forms.qrc. Every picture is drawn here from simple shapes,
so the art can be changed by editing this file and running it again.
"""

import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "forms", "pictures")
QRC = os.path.join(ROOT, "forms", "forms.qrc")

# Colour keys of the tile list (the pixels of these colours are not drawn).
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
CHIP_ORANGE = (247, 148, 29)
NONE = None  # fully transparent (toolbar glyphs only)

# The statistics window puts its pictures on this grey; no picture may use it.
BUTTON_FACE = (212, 208, 200)


# --------------------------------------------------------------------------------------------
# A tiny raster canvas

class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.p = [[fill] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if self.inside(x, y):
            self.p[y][x] = c

    def get(self, x, y):
        return self.p[y][x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def bevel(self, x0, y0, x1, y1, light, dark):
        for x in range(x0, x1 + 1):
            self.set(x, y0, light)
            self.set(x, y1, dark)
        for y in range(y0, y1 + 1):
            self.set(x0, y, light)
            self.set(x1, y, dark)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def shape(self, test, colour):
        """Paints every pixel whose centre passes test(x, y); colour may be a function of (x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                cx, cy = x + 0.5, y + 0.5
                if test(cx, cy):
                    self.p[y][x] = colour(cx, cy) if callable(colour) else colour

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r0, r1, colour):
        self.shape(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1, colour)

    def poly(self, pts, colour):
        self.shape(lambda x, y: point_in_poly(x, y, pts), colour)

    def stroke(self, ax, ay, bx, by, r0, r1, colour):
        """A tapering bar from a (half width r0) to b (half width r1)."""
        def test(x, y):
            vx, vy = bx - ax, by - ay
            ll = vx * vx + vy * vy
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / ll))
            px, py = ax + t * vx, ay + t * vy
            return math.hypot(x - px, y - py) <= r0 + (r1 - r0) * t
        self.shape(test, colour)

    def text(self, x, y, s, c):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        self.set(x + gx, y + gy, c)
            x += len(glyph[0]) + 1

    def blit(self, other, ox, oy, skip=None):
        """Copies other onto this canvas; its transparent pixels (and skip) leave this one."""
        for y in range(other.h):
            for x in range(other.w):
                c = other.p[y][x]
                if c is None or c == skip:
                    continue
                self.set(ox + x, oy + y, c)

    def rotated(self, turns):
        """A copy turned clockwise by turns x 90 degrees (square canvases)."""
        c = self
        for _ in range(turns % 4):
            n = Canvas(c.h, c.w, None)
            for y in range(n.h):
                for x in range(n.w):
                    n.p[y][x] = c.p[c.h - 1 - x][y]
            c = n
        return c

    def colours(self):
        return {c for row in self.p for c in row}


def point_in_poly(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


FONT = {
    "E": ["###", "#..", "##.", "#..", "###"],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "I": ["#", "#", "#", "#", "#"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "?": ["###", "..#", ".##", "...", ".#."],
}


def ramp(stops, t):
    """Picks one of the stops by t in 0..1 (a few flat shades read better than a smooth blend)."""
    t = max(0.0, min(0.999, t))
    return stops[int(t * len(stops))]


def sphere(cx, cy, r, stops, light=(-0.55, -0.65)):
    """Colour function of a lit ball: brighter towards the light's side."""
    lx, ly = light
    lz = math.sqrt(max(0.0, 1 - lx * lx - ly * ly))

    def colour(x, y):
        nx, ny = (x - cx) / r, (y - cy) / r
        nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
        d = nx * lx + ny * ly + nz * lz
        return ramp(stops, (d + 0.15) / 1.15)
    return colour


# --------------------------------------------------------------------------------------------
# Shared palettes

METAL = {
    "hi": (226, 228, 234),
    "light": (186, 188, 196),
    "face": (150, 152, 162),
    "mid": (120, 122, 132),
    "dark": (84, 86, 96),
    "deep": (52, 54, 62),
    "corner": (101, 103, 111),  # only in the bottom-left corner of an opaque panel
}
GOLD = (232, 184, 52)
GOLD_DARK = (168, 122, 24)
CHIP = (34, 34, 40)
CHIP_EDGE = (78, 78, 90)
CHIP_MARK = (150, 150, 160)


def metal_panel(c=None):
    """An opaque grey panel with a raised edge; its bottom-left pixel is a colour of its own."""
    c = c or Canvas(16, 16, METAL["face"])
    c.rect(0, 0, 15, 15, METAL["face"])
    c.bevel(0, 0, 15, 15, METAL["hi"], METAL["deep"])
    c.bevel(1, 1, 14, 14, METAL["light"], METAL["dark"])
    c.set(0, 15, METAL["corner"])
    return c


def rivet(c, x, y):
    c.set(x, y, METAL["hi"])
    c.set(x + 1, y, METAL["light"])
    c.set(x, y + 1, METAL["light"])
    c.set(x + 1, y + 1, METAL["deep"])


def led(c, cx, cy, r, stops):
    c.disc(cx, cy, r + 0.9, METAL["deep"])
    c.disc(cx, cy, r, sphere(cx, cy, r, stops))


# --------------------------------------------------------------------------------------------
# Tile pictures (16 x 16 unless said otherwise)

def pom0():
    return Canvas(16, 16, (0, 0, 0))


def pom4():  # zonk: a grey boulder
    c = Canvas(16, 16, BLACK)
    stops = [(58, 58, 64), (88, 88, 96), (122, 122, 130), (156, 156, 164), (190, 190, 198),
             (222, 222, 228)]
    c.disc(7.8, 8.0, 7.4, sphere(7.8, 8.0, 7.4, stops))
    # chips and cracks in the stone
    for x, y in [(10, 5), (11, 6), (5, 10), (9, 11), (10, 11), (4, 6), (12, 9)]:
        c.set(x, y, (96, 96, 104))
    c.set(4, 4, (240, 240, 244))
    c.set(5, 3, (240, 240, 244))
    return c


BOARD = (24, 118, 48)
BOARD_DARK = (12, 84, 30)
TRACE = (70, 176, 86)
PAD = (206, 192, 96)


def base_board():
    c = Canvas(16, 16, BOARD)
    # a speckled board with copper traces and solder pads
    for x, y in [(1, 1), (6, 2), (12, 1), (3, 13), (13, 14), (10, 7), (1, 9), (14, 5)]:
        c.set(x, y, BOARD_DARK)
    c.line(2, 4, 9, 4, TRACE)
    c.line(9, 4, 9, 11, TRACE)
    c.line(9, 11, 14, 11, TRACE)
    c.line(0, 8, 5, 8, TRACE)
    c.line(5, 8, 5, 13, TRACE)
    c.line(12, 0, 12, 7, TRACE)
    for x, y in [(2, 4), (14, 11), (5, 13), (12, 7)]:
        c.set(x, y, PAD)
    c.set(0, 15, (20, 112, 44))
    return c


def pom5():  # base
    return base_board()


def mer():  # Merphy: a red ball with a face
    c = Canvas(16, 16, BLACK)
    stops = [(110, 12, 12), (150, 20, 20), (192, 30, 30), (226, 48, 40), (246, 96, 84),
             (252, 168, 156)]
    c.disc(7.8, 8.0, 7.4, sphere(7.8, 8.0, 7.4, stops))
    eye_white = (246, 244, 240)
    pupil = (24, 16, 16)
    for ex in (4, 9):
        c.rect(ex, 5, ex + 2, 7, eye_white)
        c.set(ex + 1, 6, pupil)
        c.set(ex + 1, 7, pupil)
    mouth = (70, 6, 6)
    for x, y in [(4, 10), (5, 11), (6, 12), (7, 12), (8, 12), (9, 12), (10, 11), (11, 10)]:
        c.set(x, y, mouth)
    return c


def pom6():  # infotron: a red atom-like chip
    c = Canvas(16, 16, BLACK)
    cx, cy = 8.0, 8.0
    mask = Canvas(16, 16, None)
    mask.poly([(4.5, 0.6), (11.5, 0.6), (15.4, 4.5), (15.4, 11.5), (11.5, 15.4), (4.5, 15.4),
               (0.6, 11.5), (0.6, 4.5)], True)
    paint_raised(c, mask, (196, 30, 34), (240, 96, 90), (112, 10, 16))
    points = []
    for angle in (0, 60, 120):
        a = math.radians(angle)
        for i in range(720):
            t = math.radians(i / 2)
            x, y = 5.6 * math.cos(t), 1.9 * math.sin(t)
            points.append((cx + x * math.cos(a) - y * math.sin(a),
                           cy + x * math.sin(a) + y * math.cos(a)))

    def near_orbit(x, y):
        return min((x - px) ** 2 + (y - py) ** 2 for px, py in points) < 0.2
    c.shape(near_orbit, (255, 186, 170))
    c.disc(cx, cy, 1.6, (255, 236, 200))
    return c


def chip_legs_h(c, xs, top, bottom):
    for x in xs:
        for y in top:
            c.set(x, y, GOLD)
        for y in bottom:
            c.set(x, y, GOLD_DARK if y == bottom[-1] else GOLD)


def chip_legs_v(c, ys, left, right):
    for y in ys:
        for x in left:
            c.set(x, y, GOLD)
        for x in right:
            c.set(x, y, GOLD_DARK if x == right[-1] else GOLD)


def pom7():  # a single RAM chip
    c = Canvas(16, 16, RED)
    chip_legs_h(c, [3, 6, 9, 12], [2, 3], [12, 13])
    c.rect(1, 4, 14, 11, CHIP)
    c.line(1, 4, 14, 4, CHIP_EDGE)
    c.set(1, 7, RED)
    c.set(1, 8, RED)
    c.set(3, 6, CHIP_MARK)
    return c


def ram_half_h(key, left):
    """Half of a chip two cells wide: the left half holds the notched end."""
    c = Canvas(16, 16, key)
    xs = [3, 6, 9, 12, 15] if left else [0, 3, 6, 9, 12]
    chip_legs_h(c, xs, [1, 2], [13, 14])
    x0, x1 = (1, 15) if left else (0, 14)
    c.rect(x0, 3, x1, 12, CHIP)
    c.line(x0, 3, x1, 3, CHIP_EDGE)
    if left:
        c.rect(1, 7, 2, 8, key)
        c.set(4, 5, CHIP_MARK)
        c.line(7, 8, 15, 8, (58, 58, 68))
    else:
        c.line(0, 8, 10, 8, (58, 58, 68))
        c.rect(7, 10, 10, 10, (96, 96, 108))
    return c


def ram_half_v(key, top):
    """Half of a chip two cells high: the top half holds the notched end."""
    c = Canvas(16, 16, key)
    ys = [3, 6, 9, 12, 15] if top else [0, 3, 6, 9, 12]
    chip_legs_v(c, ys, [1, 2], [13, 14])
    y0, y1 = (1, 15) if top else (0, 14)
    c.rect(3, y0, 12, y1, CHIP)
    c.line(3, y0, 3, y1, CHIP_EDGE)
    if top:
        c.rect(7, 1, 8, 2, key)
        c.set(5, 4, CHIP_MARK)
        c.line(8, 7, 8, 15, (58, 58, 68))
    else:
        c.line(8, 0, 8, 10, (58, 58, 68))
        c.rect(10, 7, 10, 10, (96, 96, 108))
    return c


def pomc():  # RAM chip, left half
    return ram_half_h(RED, True)


def pomb():  # RAM chip, right half
    return ram_half_h(CHIP_ORANGE, False)


def pomr():  # RAM chip, top half
    return ram_half_v(RED, True)


def poms():  # RAM chip, bottom half
    return ram_half_v(RED, False)


def pom1():  # hardware: the plain riveted wall block
    c = Canvas(16, 16, METAL["face"])
    c.bevel(0, 0, 15, 15, METAL["hi"], METAL["deep"])
    c.bevel(1, 1, 14, 14, METAL["light"], METAL["dark"])
    for x, y in [(3, 3), (11, 3), (3, 11), (11, 11)]:
        rivet(c, x, y)
    for x, y in [(0, 0), (15, 0), (0, 15), (15, 15)]:
        c.set(x, y, BLUE)
    return c


def pomt():  # hardware with a red lamp
    c = metal_panel()
    led(c, 8.0, 8.0, 3.6, [(120, 14, 14), (180, 30, 30), (232, 60, 50), (255, 160, 140)])
    return c


def pomf():  # hardware with four green lights
    c = metal_panel()
    c.rect(3, 3, 12, 12, METAL["deep"])
    stops = [(20, 100, 30), (40, 170, 50), (110, 236, 110), (200, 255, 200)]
    for cx, cy in [(5.5, 5.5), (10.5, 5.5), (5.5, 10.5), (10.5, 10.5)]:
        c.disc(cx, cy, 1.8, sphere(cx, cy, 1.8, stops))
    return c


def pomi():  # hardware with air vents
    c = metal_panel()
    for y in (4, 7, 10):
        c.line(3, y, 12, y, METAL["deep"])
        c.line(3, y + 1, 12, y + 1, METAL["hi"])
    led(c, 12.5, 13.0, 0.9, [(20, 60, 160), (60, 120, 240), (160, 200, 255)])
    return c


def pomm():  # hardware with a big slotted screw
    c = metal_panel()
    stops = [METAL["dark"], METAL["mid"], METAL["light"], METAL["hi"]]
    c.disc(8.0, 8.0, 4.6, METAL["deep"])
    c.disc(8.0, 8.0, 3.8, sphere(8.0, 8.0, 3.8, stops))
    c.line(5, 10, 10, 5, METAL["deep"])
    c.line(6, 10, 10, 6, METAL["deep"])
    return c


def pomh():  # hardware with yellow and black warning stripes
    c = metal_panel()
    yellow, black = (232, 196, 40), (40, 38, 34)
    c.shape(lambda x, y: 2 < x < 14 and 2 < y < 14,
            lambda x, y: yellow if int((x + y) / 3) % 2 else black)
    c.frame(2, 2, 13, 13, METAL["deep"])
    return c


def pomd():  # hardware: two resistors
    c = metal_panel()
    c.rect(2, 2, 13, 13, (70, 92, 70))
    lead = (200, 200, 206)
    bands = [(150, 60, 20), (40, 40, 40), (220, 40, 30), (230, 190, 60)]
    for y in (5, 10):
        c.line(2, y, 13, y, lead)
        c.rect(4, y - 1, 11, y + 1, (220, 188, 140))
        c.line(4, y - 1, 11, y - 1, (240, 216, 176))
        for i, x in enumerate((5, 7, 9, 10)):
            c.line(x, y - 1, x, y + 1, bands[i])
    return c


def pomq():  # hardware: a capacitor seen from above
    c = metal_panel()
    c.rect(2, 2, 13, 13, (70, 92, 70))
    stops = [(30, 50, 110), (50, 80, 160), (80, 120, 210), (150, 180, 240)]
    c.disc(8.0, 8.0, 5.6, (26, 30, 50))
    c.disc(8.0, 8.0, 4.9, sphere(8.0, 8.0, 4.9, stops))
    c.line(8, 4, 8, 12, (200, 206, 220))
    c.line(4, 8, 12, 8, (200, 206, 220))
    return c


def pomv():  # hardware: a pipe across
    c = metal_panel()
    for y, col in [(5, METAL["deep"]), (6, (150, 170, 190)), (7, (200, 216, 232)),
                   (8, (130, 150, 170)), (9, (96, 112, 130)), (10, METAL["deep"])]:
        c.line(1, y, 14, y, col)
    for x in (4, 11):
        c.rect(x, 4, x + 1, 11, METAL["mid"])
        c.line(x, 4, x, 11, METAL["hi"])
    return c


def pomw():  # hardware: a perforated grille
    c = metal_panel()
    for y in range(3, 13, 3):
        for x in range(3, 13, 3):
            c.set(x, y, METAL["deep"])
            c.set(x + 1, y, METAL["deep"])
            c.set(x, y + 1, METAL["deep"])
            c.set(x + 1, y + 1, METAL["hi"])
    return c


def pomp():  # hardware: a braced crate
    c = metal_panel()
    c.frame(2, 2, 13, 13, METAL["dark"])
    for i in range(3, 13):
        c.set(i, i, METAL["deep"])
        c.set(i, 15 - i, METAL["deep"])
        c.set(i + 1, i, METAL["hi"])
        c.set(16 - i, i, METAL["hi"])
    return c


def pom3():  # exit: a green sign
    c = Canvas(16, 16, RED)
    plate, edge, letters = (14, 120, 56), (70, 196, 110), (244, 244, 230)
    c.rect(0, 1, 15, 14, plate)
    c.frame(0, 1, 15, 14, edge)
    for x, y in [(0, 1), (15, 1), (0, 14), (15, 14)]:
        c.set(x, y, RED)
    c.text(2, 3, "EXIT", letters)
    c.line(4, 11, 10, 11, letters)
    c.line(9, 10, 9, 12, letters)
    c.set(11, 11, letters)
    c.set(10, 10, letters)
    c.set(10, 12, letters)
    return c


def disk(body, dark, letter_colour):
    c = Canvas(16, 16, WHITE)
    c.rect(1, 1, 14, 14, body)
    c.frame(1, 1, 14, 14, dark)
    for x, y in [(14, 1), (13, 1), (14, 2)]:
        c.set(x, y, WHITE)
    c.set(13, 2, dark)
    # metal shutter with its slot
    c.rect(4, 1, 11, 5, (188, 190, 200))
    c.frame(4, 1, 11, 5, (110, 112, 124))
    c.rect(8, 2, 9, 4, (64, 66, 78))
    # label with writing
    c.rect(3, 8, 12, 14, (240, 236, 214))
    c.line(3, 8, 12, 8, (250, 248, 236))
    c.line(4, 10, 11, 10, letter_colour)
    c.line(4, 12, 9, 12, letter_colour)
    return c


def pome():  # green disk
    return disk((44, 164, 64), (20, 92, 34), (44, 140, 60))


def pomz():  # yellow disk
    return disk((232, 200, 40), (140, 110, 10), (180, 140, 20))


def pomy():  # red disk
    return disk((214, 40, 40), (120, 16, 16), (200, 40, 40))


PORT_GROUND = (34, 36, 50)
PORT_EDGE = (66, 70, 92)
ARROW = (206, 212, 224)
ARROW_LIGHT = (244, 246, 250)
ARROW_DARK = (120, 126, 144)
SPECIAL_FRAME = (236, 164, 32)
SPECIAL_DOT = (232, 48, 48)


def port_ground(key, special):
    c = Canvas(16, 16, PORT_GROUND)
    c.frame(0, 0, 15, 15, PORT_EDGE)
    if special:
        c.frame(1, 1, 14, 14, SPECIAL_FRAME)
    for x, y in [(0, 0), (15, 0), (0, 15), (15, 15)]:
        c.set(x, y, key)
    return c


def arrow_right(c):
    """An arrow pointing right (a mask: True inside)."""
    shaft = lambda x, y: 2.5 <= x <= 9 and 6 <= y <= 10
    head = lambda x, y: point_in_poly(x, y, [(8, 2.5), (14, 8), (8, 13.5)])
    c.shape(lambda x, y: shaft(x, y) or head(x, y), True)


def arrow_both(c):
    """A double arrow left and right (a mask)."""
    shaft = lambda x, y: 4 <= x <= 12 and 6.5 <= y <= 9.5
    right = lambda x, y: point_in_poly(x, y, [(10, 3.5), (14.5, 8), (10, 12.5)])
    left = lambda x, y: point_in_poly(x, y, [(6, 3.5), (1.5, 8), (6, 12.5)])
    c.shape(lambda x, y: shaft(x, y) or right(x, y) or left(x, y), True)


def arrow_four(c):
    """Arrows in all four directions (a mask)."""
    def test(x, y):
        dx, dy = abs(x - 8), abs(y - 8)
        bar = (dx <= 1.5 and dy <= 5) or (dy <= 1.5 and dx <= 5)
        heads = (point_in_poly(x, y, [(8, 1), (11.5, 4.5), (4.5, 4.5)]) or
                 point_in_poly(x, y, [(8, 15), (11.5, 11.5), (4.5, 11.5)]) or
                 point_in_poly(x, y, [(1, 8), (4.5, 4.5), (4.5, 11.5)]) or
                 point_in_poly(x, y, [(15, 8), (11.5, 4.5), (11.5, 11.5)]))
        return bar or heads
    c.shape(test, True)


def paint_raised(c, mask, face, light, dark):
    """Paints a mask as a raised shape lit from the top left."""
    def on(x, y):
        return mask.inside(x, y) and mask.p[y][x] is True
    for y in range(c.h):
        for x in range(c.w):
            if not on(x, y):
                continue
            if not on(x, y - 1) or not on(x - 1, y):
                c.p[y][x] = light
            elif not on(x, y + 1) or not on(x + 1, y):
                c.p[y][x] = dark
            else:
                c.p[y][x] = face


def port_one_way(key, turns, special=False):
    a = Canvas(16, 16, None)
    arrow_right(a)
    c = port_ground(key, special)
    paint_raised(c, a.rotated(turns), ARROW, ARROW_LIGHT, ARROW_DARK)
    if special:
        c.rect(2, 2, 3, 3, SPECIAL_DOT)
    return c


def port_two_way(key, turns):
    a = Canvas(16, 16, None)
    arrow_both(a)
    c = port_ground(key, False)
    paint_raised(c, a.rotated(turns), ARROW, ARROW_LIGHT, ARROW_DARK)
    return c


# One-way ports point right, down, left and up for the codes 9, 10, 11 and 12; each special port
# points like its plain one.
def pomg():
    return port_one_way(WHITE, 0)


def pom_A():
    return port_one_way(BLACK, 1)


def pomk():
    return port_one_way(WHITE, 2)


def pom_B():
    return port_one_way(WHITE, 3)


def pomgS():
    return port_one_way(WHITE, 0, True)


def pom_AS():
    return port_one_way(WHITE, 1, True)


def pom_CS():
    return port_one_way(WHITE, 2, True)


def pom_BS():
    return port_one_way(WHITE, 3, True)


def pomx():  # two-way port, up and down
    return port_two_way(WHITE, 1)


def pomu():  # two-way port, left and right
    return port_two_way(WHITE, 0)


def pom_D():  # four-way port
    c = port_ground(WHITE, False)
    a = Canvas(16, 16, None)
    arrow_four(a)
    paint_raised(c, a, ARROW, ARROW_LIGHT, ARROW_DARK)
    return c


def poma():  # sniksnak: a pair of scissors
    c = Canvas(16, 16, BLUE)
    steel, steel_dark, grip = (214, 216, 226), (110, 112, 126), (222, 70, 40)
    # blades from the pivot to the tips (right), shanks to the grips (left)
    c.stroke(7.5, 8.0, 15.2, 2.6, 1.7, 0.4, steel_dark)
    c.stroke(7.5, 8.0, 15.2, 2.6, 1.1, 0.2, steel)
    c.stroke(7.5, 8.0, 15.2, 13.4, 1.7, 0.4, steel_dark)
    c.stroke(7.5, 8.0, 15.2, 13.4, 1.1, 0.2, steel)
    c.stroke(7.5, 8.0, 4.0, 4.2, 1.0, 1.0, steel_dark)
    c.stroke(7.5, 8.0, 4.0, 11.8, 1.0, 1.0, steel_dark)
    c.ring(3.2, 3.6, 1.2, 3.0, grip)
    c.ring(3.2, 12.4, 1.2, 3.0, grip)
    c.disc(7.5, 8.0, 1.2, (60, 60, 70))
    c.set(7, 7, (200, 200, 210))
    return c


def poml():  # terminal: a small computer screen
    casing, casing_light, casing_dark = (168, 170, 178), (214, 216, 222), (96, 98, 108)
    c = Canvas(16, 16, casing)
    c.bevel(0, 0, 15, 15, casing_light, casing_dark)
    c.rect(2, 2, 13, 10, (8, 28, 18))
    c.frame(2, 2, 13, 10, (60, 62, 72))
    green = (70, 230, 110)
    c.line(4, 4, 10, 4, green)
    c.line(4, 6, 8, 6, green)
    c.line(4, 8, 6, 8, green)
    c.rect(8, 8, 8, 8, (180, 255, 190))
    for x in range(2, 14, 2):
        c.set(x, 12, (70, 72, 82))
        c.set(x + 1, 13, (70, 72, 82))
    c.set(12, 12, (220, 50, 40))
    c.set(0, 15, (132, 134, 142))
    return c


def electron_frame(f):
    """Frame f of 30: a spark whose rays turn half a circle over the loop (one pair long, one
    pair shorter, so every frame differs) and whose glow swells and shrinks twice."""
    c = Canvas(16, 16, BLACK)
    phase = f / 30.0
    turn = math.pi * phase
    pulse = 0.5 + 0.5 * math.cos(2 * math.pi * 2 * phase)
    core = 1.3 + 1.1 * pulse
    rays = [5.6 + 1.8 * pulse, 2.4, 3.9 + 1.4 * pulse, 2.4] * 2  # every 45 degrees
    shades = [(24, 44, 132), (44, 96, 210), (96, 164, 255), (176, 220, 255), (246, 250, 255)]
    cx = cy = 8.0
    for y in range(16):
        for x in range(16):
            total = 0.0
            for sy in range(4):
                for sx in range(4):
                    px = x + (sx + 0.5) / 4 - cx
                    py = y + (sy + 0.5) / 4 - cy
                    r = math.hypot(px, py)
                    v = max(0.0, 1.0 - r / core)
                    ang = math.atan2(py, px) - turn
                    for k, length in enumerate(rays):
                        a = ang - k * math.pi / 4
                        along = r * math.cos(a)
                        across = abs(r * math.sin(a))
                        if 0 < along < length:
                            width = 0.9 * (1 - along / length) + 0.25
                            if across < width:
                                v = max(v, (1 - along / length) * (1 - across / width) * 1.4)
                    total += min(1.0, v)
            v = total / 16
            if v > 0.07:
                c.p[y][x] = ramp(shades, (v - 0.07) / 0.6)
    return c


def pomj():  # electron: 30 frames, 5 to a row
    c = Canvas(80, 96, BLACK)
    for f in range(30):
        c.blit(electron_frame(f), (f % 5) * 16, (f // 5) * 16)
    return c


def pom8():  # bug: base with sparks
    c = base_board()
    spark, bright, blue = (255, 236, 110), (255, 255, 224), (130, 200, 255)
    for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1), (-2, -2), (2, 2), (2, -2), (-2, 2),
                   (-3, 0), (3, 0), (0, -3), (0, 3)]:
        c.set(8 + dx, 7 + dy, spark)
    c.set(8, 7, bright)
    c.line(1, 2, 3, 4, blue)
    c.line(3, 4, 2, 5, blue)
    c.line(13, 11, 14, 13, blue)
    c.line(12, 12, 14, 13, spark)
    c.set(3, 12, spark)
    c.set(12, 2, spark)
    return c


def pom_R():  # invisible object: a faint dashed outline
    c = Canvas(16, 16, (0, 0, 0))
    faint = (52, 60, 82)
    for i in range(1, 15):
        if i % 3 != 0:
            c.set(i, 1, faint)
            c.set(i, 14, faint)
            c.set(1, i, faint)
            c.set(14, i, faint)
    c.set(7, 7, faint)
    c.set(8, 8, faint)
    c.set(7, 8, faint)
    c.set(8, 7, faint)
    c.set(0, 15, (6, 6, 8))
    return c


def unkown():  # never drawn (it is smaller than its pattern), so only a plain marker
    c = Canvas(15, 15, (96, 20, 96))
    c.text(6, 5, "?", (236, 236, 236))
    return c


def bucket(c, ox, oy):
    """A tipped paint bucket pouring a drop, about 13 x 13."""
    tin, tin_dark, paint = (214, 216, 226), (70, 72, 86), (60, 170, 255)
    body = [(ox + 1, oy + 5), (ox + 6, oy + 0), (ox + 11, oy + 5), (ox + 6, oy + 10)]
    c.poly(body, tin)
    for (ax, ay), (bx, by) in zip(body, body[1:] + body[:1]):
        c.line(int(ax), int(ay), int(bx), int(by), tin_dark)
    c.line(ox + 3, oy + 4, ox + 7, oy + 8, tin_dark)
    c.rect(ox + 10, oy + 6, ox + 12, oy + 9, paint)
    c.rect(ox + 11, oy + 10, ox + 12, oy + 12, paint)
    return c


def zalivka():  # Flood cursor: a paint bucket
    c = Canvas(13, 13, FUCHSIA)
    return bucket(c, 0, 0)


def rectangle():  # Rectangle cursor: an outline
    c = Canvas(14, 14, FUCHSIA)
    c.frame(0, 0, 13, 13, (30, 30, 36))
    c.frame(1, 1, 12, 12, (250, 244, 170))
    c.frame(2, 2, 11, 11, (30, 30, 36))
    for x, y in [(0, 0), (13, 0), (0, 13), (13, 13)]:
        c.set(x, y, FUCHSIA)
    return c


def rectangle_fill():  # Rectangle fill cursor: a box filled with a hatch the map shows through
    c = Canvas(14, 14, FUCHSIA)
    c.frame(0, 0, 13, 13, (30, 30, 36))
    c.frame(1, 1, 12, 12, (250, 244, 170))
    c.shape(lambda x, y: 2 < x < 12 and 2 < y < 12 and int(x + y) % 3 != 0, (90, 150, 230))
    for x, y in [(0, 0), (13, 0), (0, 13), (13, 13)]:
        c.set(x, y, FUCHSIA)
    return c


# --------------------------------------------------------------------------------------------
# Toolbar glyphs of the buttons that choose no tile (16 x 16, transparent ground)

INK, INK_LIGHT, PAPER = (36, 40, 56), (90, 96, 120), (250, 250, 244)


def tool_single():
    c = Canvas(16, 16, NONE)
    c.rect(1, 9, 6, 14, (60, 130, 220))
    c.frame(1, 9, 6, 14, INK)
    # pencil
    c.stroke(14.5, 1.5, 7.0, 9.0, 1.6, 1.6, (232, 190, 60))
    c.stroke(14.5, 1.5, 13.0, 3.0, 1.7, 1.7, (230, 120, 130))
    c.poly([(5.5, 10.5), (7.5, 7.0), (9.0, 8.5)], (236, 210, 170))
    c.set(6, 9, INK)
    return c


def tool_flood():
    c = Canvas(16, 16, NONE)
    return bucket(c, 1, 1)


def tool_group():
    c = Canvas(16, 16, NONE)
    for gy in range(3):
        for gx in range(3):
            x, y = 1 + gx * 5, 1 + gy * 5
            fill = (60, 130, 220) if (gx, gy) == (1, 1) else (140, 180, 236)
            c.rect(x, y, x + 3, y + 3, fill)
            c.frame(x, y, x + 3, y + 3, INK)
    return c


def tool_select():
    c = Canvas(16, 16, NONE)
    for i in range(1, 15):
        col = INK if (i // 2) % 2 == 0 else PAPER
        c.set(i, 2, col)
        c.set(i, 13, col)
        c.set(1, i if i < 14 else 13, col)
        c.set(14, i if i < 14 else 13, col)
    return c


def tool_rectanglefill():
    c = Canvas(16, 16, NONE)
    c.rect(1, 3, 14, 12, (60, 130, 220))
    c.frame(1, 3, 14, 12, INK)
    return c


def tool_rectangle():
    c = Canvas(16, 16, NONE)
    c.frame(1, 3, 14, 12, INK)
    c.frame(2, 4, 13, 11, INK_LIGHT)
    return c


def page(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, INK)
    for y in range(y0 + 2, y1 - 1, 2):
        c.line(x0 + 2, y, x1 - 2, y, INK_LIGHT)


def tool_copylevel():
    c = Canvas(16, 16, NONE)
    page(c, 1, 1, 9, 11)
    page(c, 6, 4, 14, 14)
    return c


def tool_pastelevel():
    c = Canvas(16, 16, NONE)
    c.rect(1, 2, 11, 14, (176, 128, 70))
    c.frame(1, 2, 11, 14, (96, 64, 30))
    c.rect(4, 1, 8, 3, (170, 172, 184))
    c.frame(4, 1, 8, 3, INK)
    page(c, 6, 6, 14, 15)
    return c


# --------------------------------------------------------------------------------------------
# The list of pictures: (file name, drawing function, key or None for opaque, size)

TILES = [
    ("pom0", pom0, None), ("pom4", pom4, BLACK), ("pom5", pom5, None), ("mer", mer, BLACK),
    ("pom6", pom6, BLACK), ("pom7", pom7, RED), ("POM1", pom1, BLUE), ("pom3", pom3, RED),
    ("pome", pome, WHITE), ("pomg", pomg, WHITE), ("pom_A", pom_A, BLACK), ("pomk", pomk, WHITE),
    ("pom_B", pom_B, WHITE), ("pomgS", pomgS, WHITE), ("pom_AS", pom_AS, WHITE),
    ("pom_CS", pom_CS, WHITE), ("pom_BS", pom_BS, WHITE), ("poma", poma, BLUE),
    ("pomz", pomz, WHITE), ("poml", poml, None), ("pomy", pomy, WHITE), ("pomx", pomx, WHITE),
    ("pomu", pomu, WHITE), ("pom_D", pom_D, WHITE), ("pomj", pomj, BLACK), ("pom8", pom8, None),
    ("pomc", pomc, RED), ("pomb", pomb, CHIP_ORANGE), ("pomt", pomt, None), ("pomf", pomf, None),
    ("pomi", pomi, None), ("pomm", pomm, None), ("pomh", pomh, None), ("pomd", pomd, None),
    ("pomq", pomq, None), ("pomv", pomv, None), ("pomw", pomw, None), ("pomp", pomp, None),
    ("pomr", pomr, RED), ("poms", poms, RED), ("pom_R", pom_R, None),
]
OTHERS = [
    ("unkown", unkown, None), ("zalivka", zalivka, FUCHSIA), ("Rectangle", rectangle, FUCHSIA),
    ("RectangleFill", rectangle_fill, FUCHSIA),
]
GLYPHS = [
    ("tool_single", tool_single), ("tool_flood", tool_flood), ("tool_group", tool_group),
    ("tool_select", tool_select), ("tool_rectanglefill", tool_rectanglefill),
    ("tool_rectangle", tool_rectangle), ("tool_copylevel", tool_copylevel),
    ("tool_pastelevel", tool_pastelevel),
]
SIZES = {"pomj": (80, 96), "unkown": (15, 15), "zalivka": (13, 13), "Rectangle": (14, 14),
         "RectangleFill": (14, 14)}
ALL_KEYS = [BLACK, WHITE, RED, BLUE, FUCHSIA, CHIP_ORANGE]

XPM_CHARS = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
             "#$%&'()*+,-./:;<=>?@[]^_`{|}~ ")


def to_xpm(name, c):
    colours = sorted(c.colours(), key=lambda v: (v is not None, v))
    per = 1 if len(colours) <= len(XPM_CHARS) else 2
    codes = {}
    for i, col in enumerate(colours):
        if per == 1:
            codes[col] = XPM_CHARS[i]
        else:
            codes[col] = XPM_CHARS[i // len(XPM_CHARS)] + XPM_CHARS[i % len(XPM_CHARS)]
    ident = "".join(ch if ch.isalnum() else "_" for ch in name)
    lines = ["/* XPM */", "static const char *const %s[] = {" % ident,
             '"%d %d %d %d",' % (c.w, c.h, len(colours), per)]
    for col in colours:
        value = "None" if col is None else "#%02X%02X%02X" % col
        lines.append('"%s c %s",' % (codes[col], value))
    rows = ['"%s"' % "".join(codes[px] for px in row) for row in c.p]
    lines.append(",\n".join(rows))
    lines.append("};")
    return "\n".join(lines) + "\n"


def check(name, c, key, tile):
    problems = []
    want = SIZES.get(name, (16, 16))
    if (c.w, c.h) != want:
        problems.append("size %dx%d, want %dx%d" % (c.w, c.h, want[0], want[1]))
    cols = c.colours()
    if None in cols:
        problems.append("transparent pixels in a list picture")
    if BUTTON_FACE in cols:
        problems.append("uses the statistics background grey")
    if tile and name != "pom0":
        # The statistics window makes the bottom-left colour see-through: for a keyed picture that
        # is the key, for an opaque one a colour found nowhere else in the first frame.
        corner = c.p[15][0]
        if key is not None and corner != key:
            problems.append("bottom-left pixel is not the key")
        if key is None:
            count = sum(1 for y in range(16) for x in range(16) if c.p[y][x] == corner)
            if count != 1:
                problems.append("bottom-left colour occurs %d times" % count)
    return problems


def main():
    os.makedirs(OUT, exist_ok=True)
    written = []
    failures = []
    for name, fn, key in TILES + OTHERS:
        c = fn()
        failures += ["%s: %s" % (name, p) for p in check(name, c, key, (name, fn, key) in TILES)]
        with open(os.path.join(OUT, name + ".xpm"), "w") as f:
            f.write(to_xpm(name, c))
        written.append(name)
    for name, fn in GLYPHS:
        c = fn()
        if (c.w, c.h) != (16, 16):
            failures.append("%s: not 16 x 16" % name)
        with open(os.path.join(OUT, name + ".xpm"), "w") as f:
            f.write(to_xpm(name, c))
        written.append(name)
    with open(QRC, "w") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
        for name in written:
            f.write("    <file>pictures/%s.xpm</file>\n" % name)
        f.write("</qresource>\n</RCC>\n")
    for p in failures:
        print("problem:", p, file=sys.stderr)
    print("wrote %d pictures" % len(written))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
