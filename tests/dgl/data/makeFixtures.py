#!/usr/bin/python3
# makeFixtures.py -- regenerates the image fixtures of the bitmap tests (python PIL and ImageMagick).
import os
import struct
import subprocess

from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(here, name)


# ---- PNG -------------------------------------------------------------------
rgb = Image.new("RGB", (3, 2))
rgb.putdata([(10, 20, 30), (40, 50, 60), (70, 80, 90), (100, 110, 120), (130, 140, 150), (160, 170, 180)])
rgb.save(path("rgb.png"))

rgba = Image.new("RGBA", (2, 2))
rgba.putdata([(255, 0, 0, 0), (0, 255, 0, 85), (0, 0, 255, 170), (9, 8, 7, 255)])
rgba.save(path("rgba.png"))

gray = Image.new("L", (4, 1))
gray.putdata([0, 63, 128, 255])
gray.save(path("gray.png"))

gray_alpha = Image.new("LA", (2, 1))
gray_alpha.putdata([(50, 200), (150, 0)])
gray_alpha.save(path("grayAlpha.png"))

palette = Image.new("P", (2, 2))
palette.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255] + [0] * (252 * 3))
palette.putdata([0, 1, 2, 3])
palette.save(path("palette.png"))
palette.save(path("paletteTrns.png"), transparency=1)

gray16 = Image.new("I;16", (2, 1))
gray16.putdata([0x1234, 0xABCD])
gray16.save(path("gray16.png"))

pattern = Image.new("RGB", (8, 8))
pattern.putdata([(x * 30, y * 30, (x + y) * 15) for y in range(8) for x in range(8)])
pattern.save(path("pattern.png"))
subprocess.run(["convert", path("pattern.png"), "-interlace", "PNG", "PNG24:" + path("interlaced.png")], check=True)

Image.new("L", (1, 2049), 7).save(path("tall.png"))

# ---- BMP -------------------------------------------------------------------
rgb.save(path("rgb.bmp"))
palette.save(path("palette.bmp"))

# ---- GIF (own writer, so that screen, position and background are exact) ----


def lzw_uncompressed(indices):
    # Minimum code size 2: clear 4, end 5, 3-bit codes.  A clear before every
    # two pixels keeps the table from ever widening the codes.
    codes = []
    for i in range(0, len(indices), 2):
        codes.append(4)
        codes.extend(indices[i:i + 2])
    codes.append(5)
    bits = 0
    count = 0
    out = bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([2])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def gif(name, screen, background, colours, left, top, size, indices):
    table_bits = {2: 0, 4: 1}[len(colours)]
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", screen[0], screen[1], 0x80 | table_bits, background, 0)
    for colour in colours:
        data += bytes(colour)
    data += b"\x21\xFE\x05hello\x00"                     # a comment extension to skip
    data += b"\x21\xF9\x04\x00\x00\x00\x00\x00"          # a graphic control extension
    data += struct.pack("<BHHHHB", 0x2C, left, top, size[0], size[1], 0)
    data += lzw_uncompressed(indices)
    data += b"\x3B"
    with open(path(name), "wb") as f:
        f.write(data)


four = [(10, 20, 30), (40, 50, 60), (70, 80, 90), (100, 110, 120)]
gif("rgb.gif", (3, 2), 0, four, 0, 0, (3, 2), [0, 1, 2, 3, 2, 1])
# 2x2 image at (1, 1) of a 4x3 screen; index 1 is the background, 2 and 3 lie
# past the two-colour table.
gif("offset.gif", (4, 3), 1, four[:2], 1, 1, (2, 2), [0, 1, 2, 3])
# 3x3 image at (2, 2) of a 3x3 screen: only its top-left pixel is on screen.
gif("clipped.gif", (3, 3), 0, four, 2, 2, (3, 3), [3, 1, 1, 1, 1, 1, 1, 1, 1])

# ---- JPEG (with PIL's decode of each as the expected pixels) -----------------
pattern.save(path("rgb.jpg"), quality=90)
with open(path("rgb.jpg.rgb"), "wb") as f:
    f.write(Image.open(path("rgb.jpg")).convert("RGB").tobytes())
pattern.convert("L").save(path("gray.jpg"), quality=90)
with open(path("gray.jpg.gray"), "wb") as f:
    f.write(Image.open(path("gray.jpg")).tobytes())
pattern.convert("CMYK").save(path("cmyk.jpg"), quality=90)

# ---- The engine's own layouts ------------------------------------------------
palette_bytes = bytearray()
for i in range(256):
    palette_bytes += bytes([i, 255 - i, i // 2, 200])

# .bm8: 4x2 with two levels (4x2 at 0, 2x1 at 8).
pixels = bytes([0, 1, 2, 3, 4, 5, 6, 7, 10, 11])
with open(path("levels.bm8"), "wb") as f:
    f.write(struct.pack("<IIIII", len(pixels), 4, 2, 1, 2) + struct.pack("<II", 0, 8))
    f.write(struct.pack("<II", 0, 1) + palette_bytes + pixels)

# .dbm: 2x2 RGBA, one level.
pixels = bytes(range(16))
with open(path("rgba.dbm"), "wb") as f:
    f.write(struct.pack("<III", 1, 3, len(pixels)) + pixels)
    f.write(struct.pack("<III", 2, 2, 1) + struct.pack("<12I", *([0] + [0xFFFFFFFF] * 11)))

# .dbm: 2x1 paletted.
with open(path("palette.dbm"), "wb") as f:
    f.write(struct.pack("<III", 1, 0, 2) + bytes([3, 250]))
    f.write(struct.pack("<III", 2, 1, 1) + struct.pack("<12I", *([0] + [0] * 11)))
    f.write(struct.pack("<II", 0, 0) + palette_bytes)

# ---- A font cache made outside the engine --------------------------------------
# Two glyphs on one 16x16 scrambled sheet, a space without pixels, the table
# from 0x20 to 0x42 ('A' and 'B' at the end).
import io
import zlib


def uft(name, glyphs, table_first, table):
    out = bytearray(struct.pack("<I", 3))
    face = b"Fuzz Face"
    out += bytes([len(face)]) + face
    out += struct.pack("<6I", 12, 0, 10, 9, 9, 3)  # size, charset, height, baseline, ascent, descent
    out += struct.pack("<I", len(glyphs))
    for g in glyphs:
        out += struct.pack("<H7I", *g)
    sheet = Image.new("L", (16, 16))
    sheet.putdata([(x * 16 + y) & 0xFF for y in range(16) for x in range(16)])
    buf = io.BytesIO()
    sheet.save(buf, "PNG")
    out += struct.pack("<I", 1) + bytes(b ^ 0x9E for b in buf.getvalue())
    out += struct.pack("<III", 10, 0, 0)
    if table:
        raw = b"".join(struct.pack(">i", e) for e in table)
        packed = zlib.compress(raw, 9)
        out += struct.pack("<III", table_first, table_first + len(table) - 1, len(packed)) + packed
    else:
        out += struct.pack("<II", 0x7FFFFFFF, 0)
    with open(path(name), "wb") as f:
        f.write(out)


uft("twoGlyphs.uft", [(0, 0, 0, 5, 9, 0, 9, 6), (0, 5, 0, 5, 9, 0, 9, 6), (0, 0, 0, 0, 0, 0, 0, 3)],
    0x20, [2] + [-1] * 32 + [0, 1])
