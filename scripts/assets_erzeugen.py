#!/usr/bin/env python3
"""Draws the product's logo and window icon: a shield in the accent colour #FF2137 on
transparency, 256 x 256 RGBA PNG. The logo carries a "V" cut out of the shield.
Run from anywhere; writes assets/logo.png and assets/fenster_icon.png."""

import math
import os
import struct
import zlib

GROESSE = 256
AKZENT = (0xFF, 0x21, 0x37)
STUFEN = 4  # supersampling per axis, for smooth edges


def im_schild(x, y):
    # Centred coordinates: the shield spans x in [-100, 100], y from -104 (top) to 112 (tip).
    if y < -104 or y > 112:
        return False
    oben = -104 + 14 * (1 - (x / 100) ** 2)  # the top edge rises a little towards the middle
    if y < oben:
        return False
    if y <= 0:
        halb = 100
    else:
        t = y / 112
        halb = 100 * (1 - t ** 1.8) ** 0.9
    return abs(x) <= halb


def abstand_zur_strecke(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def im_v(x, y):
    breite = 13
    return (abstand_zur_strecke(x, y, -46, -42, 0, 48) <= breite
            or abstand_zur_strecke(x, y, 46, -42, 0, 48) <= breite)


def bild(mit_v):
    zeilen = []
    mitte = GROESSE / 2
    for py in range(GROESSE):
        zeile = bytearray([0])  # filter type: none
        for px in range(GROESSE):
            treffer = 0
            for sy in range(STUFEN):
                for sx in range(STUFEN):
                    x = px + (sx + 0.5) / STUFEN - mitte
                    y = py + (sy + 0.5) / STUFEN - mitte
                    if im_schild(x, y) and not (mit_v and im_v(x, y)):
                        treffer += 1
            alpha = round(255 * treffer / (STUFEN * STUFEN))
            zeile += bytes(AKZENT) + bytes([alpha]) if alpha else bytes(4)
        zeilen.append(bytes(zeile))
    return b"".join(zeilen)


def png(roh):
    def block(art, daten):
        return (struct.pack(">I", len(daten)) + art + daten
                + struct.pack(">I", zlib.crc32(art + daten) & 0xFFFFFFFF))

    kopf = struct.pack(">IIBBBBB", GROESSE, GROESSE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + block(b"IHDR", kopf)
            + block(b"IDAT", zlib.compress(roh, 9)) + block(b"IEND", b""))


def main():
    ordner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    os.makedirs(ordner, exist_ok=True)
    for name, mit_v in (("logo.png", True), ("fenster_icon.png", False)):
        with open(os.path.join(ordner, name), "wb") as f:
            f.write(png(bild(mit_v)))


if __name__ == "__main__":
    main()
