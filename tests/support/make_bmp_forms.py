#!/usr/bin/env python3
# Writes small BMP fixtures: one picture in each form the reader shows, with
# its plain 24-bit twin and the RGB rows it must decode to, and a table of
# broken files with the box each must get.
#
#   make_bmp_forms.py OUT_DIR
#
# OUT_DIR/forms.txt     one line per form file: FILE TWIN EXPECTED.rgb WIDTH HEIGHT
# OUT_DIR/broken.txt    one line per broken file: FILE<TAB>box text
# EXPECTED.rgb holds the picture bottom-up, 3 bytes a pixel (R, G, B), each row
# padded with zeros to a multiple of 4 bytes, as the reader hands it to GL.
# Only the Python standard library is used.

import os
import struct
import sys
import zlib

UNSUPPORTED = "Unsupported bitmap format"
HEADER = "Error reading header"
PALETTE = "Error reading palette"
DATA = "Error reading bitmap data"


# ---- pictures: rows top to bottom, each pixel an index or a channel tuple ----

def pattern(width, height, colours, zero_areas=False):
    """Indices 0..colours-1 in stripes, runs and noise, so that every encoder
    takes its runs, literal stretches and (with zero_areas) skips."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if x < width // 3:
                value = (y * 3 + x // 2) % colours  # short runs
            elif x < 2 * width // 3:
                value = (x * 7 + y * 5 + (x * y) % 3) % colours  # little repetition
            else:
                value = (y + 1) % colours  # one run to the row's end
            row.append(value)
        rows.append(row)
    if zero_areas:
        # Index 0 where RLE can skip: the two middle rows, a stretch of the
        # row under them, and the ends of the top rows.
        for y in (height // 2, height // 2 + 1):
            rows[y] = [0] * width
        rows[height // 2 + 2][2:9] = [0] * 7
        for y in range(0, 2):
            rows[y][width - 5:] = [0] * 5
    return rows


def palette_of(count, seed):
    """count distinct 8-bit colours (R, G, B)."""
    colours = []
    for i in range(count):
        colours.append(((i * 37 + seed) % 256, (i * 91 + 2 * seed + 11) % 256, (255 - i * 53 - seed) % 256))
    return colours


def channel_picture(width, height, bits):
    """Pixels as channel values of the given widths (r, g, b bits)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            row.append(tuple(((x * (3 + c) + y * (5 + 2 * c) + c * 7) * 11 + x * y) % (1 << b)
                             for c, b in enumerate(bits)))
        rows.append(row)
    # the extremes, exactly
    rows[0][0] = tuple((1 << b) - 1 for b in bits)
    rows[-1][-1] = (0, 0, 0)
    return rows


def scale(value, bits):
    largest = (1 << bits) - 1
    return (value * 255 + largest // 2) // largest


def expected_rgb(rgb_rows):
    """Bottom-up rows of R, G, B, padded to 4 bytes."""
    out = bytearray()
    for row in reversed(rgb_rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((r, g, b))
        line += b"\0" * ((-len(line)) % 4)
        out += line
    return bytes(out)


# ---- encoders ----

def file_header(total, off_bits):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, off_bits)


def info_header(size, width, height, bits, compression=0, size_image=0, colours_used=0, masks=None, alpha=0):
    fields = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, size_image, 2835, 2835,
                         colours_used, 0)
    if size > 40:
        m = list(masks or (0, 0, 0)) + [alpha]
        extra = struct.pack("<IIII", *m)
        if size >= 108:
            extra += struct.pack("<I", 0x73524742) + b"\0" * 48  # 'sRGB', endpoints and gamma unused
        if size == 124:
            extra += struct.pack("<IIII", 4, 0, 0, 0)
        fields += extra[:size - 40]
    return fields


def os2_header(size, width, height, bits, compression=0, size_image=0, colours_used=0):
    if size == 12:
        return struct.pack("<IHHHH", 12, width, height, 1, bits)
    if size == 16:
        return struct.pack("<IIIHH", 16, width, height, 1, bits)
    fields = struct.pack("<IIIHHIIIIII", 64, width, height, 1, bits, compression, size_image, 0, 0,
                         colours_used, 0)
    return fields + struct.pack("<HHHHIIII", 0, 0, 0, 0, 0, 0, 0, 0)


def pack_rows(rows, bits, top_down=False, pixel=None):
    """Uncompressed rows, bottom-up unless top_down, each padded to 4 bytes."""
    order = rows if top_down else list(reversed(rows))
    out = bytearray()
    for row in order:
        line = bytearray()
        if bits <= 8:
            acc, filled = 0, 0
            for value in row:
                acc = (acc << bits) | value
                filled += bits
                if filled == 8:
                    line.append(acc)
                    acc, filled = 0, 0
            if filled:
                line.append(acc << (8 - filled))
        else:
            for value in row:
                line += pixel(value)
        line += b"\0" * ((-len(line)) % 4)
        out += line
    return bytes(out)


def rle_encode(rows, bits, skips=False):
    """RLE8 (bits 8) or RLE4 (bits 4) of bottom-up rows: runs, literal
    stretches, end-of-line and end-of-picture; with skips also index 0 left
    to the escapes (delta moves, early ends of lines and of the picture)."""
    order = list(reversed(rows))
    height = len(order)
    width = len(order[0])
    out = bytearray()

    def literal(values):
        if bits == 8:
            data = bytes(values)
        else:
            padded = values + [0] * (len(values) % 2)
            data = bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
        out.extend((0, len(values)))
        out.extend(data)
        if len(data) % 2:
            out.append(0)

    def run_length(row, x):
        # RLE4 runs repeat two indices alternately; RLE8 runs one.
        n = 1
        while x + n < len(row) and n < 255:
            want = row[x] if bits == 8 or n % 2 == 0 else row[x + 1]
            if row[x + n] != want:
                break
            n += 1
        return n

    y = 0
    while y < height:
        row = order[y]
        if skips and all(v == 0 for v in row):
            rest = order[y:]
            if all(all(v == 0 for v in r) for r in rest):
                out.extend((0, 1))
                return bytes(out)
            # move up over the blank rows: from the line's start, keep x at 0
            blank = 0
            while all(v == 0 for v in order[y + blank]):
                blank += 1
            out.extend((0, 2, 0, blank))
            y += blank
            continue
        x = 0
        while x < width:
            if skips and row[x] == 0:
                n = 0
                while x + n < width and row[x + n] == 0:
                    n += 1
                if x + n == width:
                    break  # the end of the line skips the rest
                if n >= 3:
                    out.extend((0, 2, n, 0))
                    x += n
                    continue
            n = run_length(row, x)
            if n >= 3 or width - x < 3:
                value = row[x] if bits == 8 else (row[x] << 4) | (row[x + 1] if n > 1 else 0)
                out.extend((n, value))
                x += n
                continue
            # a literal stretch up to where a run of 3 or more starts
            end = x
            while end < width and end - x < 255 and (end == x or run_length(row, end) < 3):
                if skips and row[end] == 0 and end > x:
                    break
                end += 1
            if end - x < 3:
                # too short for a literal: a run of one pixel (RLE4: of two)
                if bits == 8:
                    out.extend((1, row[x]))
                    x += 1
                else:
                    count = min(2, width - x)
                    out.extend((count, (row[x] << 4) | (row[x + 1] if count == 2 else 0)))
                    x += count
                continue
            literal(row[x:end])
            x = end
        y += 1
        if y < height:
            out.extend((0, 0))
    out.extend((0, 0, 0, 1))
    return bytes(out)


def bmp(header, palette=b"", pixels=b"", gap=b"", extra_after_header=b""):
    off_bits = 14 + len(header) + len(extra_after_header) + len(palette) + len(gap)
    total = off_bits + len(pixels)
    return file_header(total, off_bits) + header + extra_after_header + palette + gap + pixels


def palette_bytes(colours, entry=4):
    out = bytearray()
    for r, g, b in colours:
        out += bytes((b, g, r)) + (b"\0" if entry == 4 else b"")
    return bytes(out)


def plain24(rgb_rows):
    width, height = len(rgb_rows[0]), len(rgb_rows)
    pixels = pack_rows(rgb_rows, 24, pixel=lambda c: bytes((c[2], c[1], c[0])))
    return bmp(info_header(40, width, height, 24, size_image=len(pixels)), pixels=pixels)


# ---- the forms ----

def forms():
    """(name, picture name, rgb rows, file bytes) for every form."""
    out = []

    for width, height in ((12, 6), (13, 7)):
        size = "%dx%d" % (width, height)

        # 1-bit: two colours, full and core palettes.
        rows = pattern(width, height, 2)
        colours = palette_of(2, 5)
        rgb = [[colours[v] for v in row] for row in rows]
        pic = "mono-" + size
        pix = pack_rows(rows, 1)
        out.append(("1bit", pic, rgb, bmp(info_header(40, width, height, 1), palette_bytes(colours), pix)))
        out.append(("1bit-used2", pic, rgb, bmp(info_header(40, width, height, 1, colours_used=2),
                                                palette_bytes(colours), pix)))
        out.append(("1bit-core", pic, rgb, bmp(os2_header(12, width, height, 1), palette_bytes(colours, 3), pix)))
        out.append(("1bit-os2-16", pic, rgb, bmp(os2_header(16, width, height, 1), palette_bytes(colours), pix)))

        # 4-bit: eleven colours, a short palette and the full one; RLE4.
        rows = pattern(width, height, 11)
        colours = palette_of(11, 17)
        full = colours + palette_of(5, 200)
        rgb = [[colours[v] for v in row] for row in rows]
        pic = "c11-" + size
        pix = pack_rows(rows, 4)
        out.append(("4bit", pic, rgb, bmp(info_header(40, width, height, 4), palette_bytes(full), pix)))
        out.append(("4bit-used11", pic, rgb, bmp(info_header(40, width, height, 4, colours_used=11),
                                                 palette_bytes(colours), pix)))
        out.append(("4bit-core", pic, rgb, bmp(os2_header(12, width, height, 4), palette_bytes(full, 3), pix)))
        out.append(("4bit-top-down", pic, rgb, bmp(info_header(40, width, -height, 4), palette_bytes(full),
                                                   pack_rows(rows, 4, top_down=True))))
        data = rle_encode(rows, 4)
        out.append(("rle4", pic, rgb, bmp(info_header(40, width, height, 4, 2, len(data), 11),
                                          palette_bytes(colours), data)))
        out.append(("rle4-unsized", pic, rgb, bmp(info_header(40, width, height, 4, 2, 0, 11),
                                                  palette_bytes(colours), data)))
        out.append(("rle4-os2-64", pic, rgb, bmp(os2_header(64, width, height, 4, 2, len(data), 11),
                                                 palette_bytes(colours), data)))
        zrows = pattern(width, height, 11, zero_areas=True)
        zrgb = [[colours[v] for v in row] for row in zrows]
        data = rle_encode(zrows, 4, skips=True)
        out.append(("rle4-skips", "c11z-" + size, zrgb, bmp(info_header(40, width, height, 4, 2, len(data), 11),
                                                           palette_bytes(colours), data)))

        # 8-bit: forty colours.
        rows = pattern(width, height, 40)
        colours = palette_of(40, 29)
        full = colours + palette_of(216, 3)
        rgb = [[colours[v] for v in row] for row in rows]
        pic = "c40-" + size
        pix = pack_rows(rows, 8)
        out.append(("8bit", pic, rgb, bmp(info_header(40, width, height, 8), palette_bytes(full), pix)))
        out.append(("8bit-used40", pic, rgb, bmp(info_header(40, width, height, 8, colours_used=40),
                                                 palette_bytes(colours), pix)))
        out.append(("8bit-gap", pic, rgb, bmp(info_header(40, width, height, 8, colours_used=40),
                                              palette_bytes(colours), pix, gap=b"\xa5" * 10)))
        out.append(("8bit-core", pic, rgb, bmp(os2_header(12, width, height, 8), palette_bytes(full, 3), pix)))
        out.append(("8bit-os2-64", pic, rgb, bmp(os2_header(64, width, height, 8, colours_used=40),
                                                 palette_bytes(colours), pix)))
        out.append(("8bit-v5", pic, rgb, bmp(info_header(124, width, height, 8, colours_used=40),
                                             palette_bytes(colours), pix)))
        out.append(("8bit-top-down", pic, rgb, bmp(info_header(40, width, -height, 8, colours_used=40),
                                                   palette_bytes(colours), pack_rows(rows, 8, top_down=True))))
        data = rle_encode(rows, 8)
        out.append(("rle8", pic, rgb, bmp(info_header(40, width, height, 8, 1, len(data), 40),
                                          palette_bytes(colours), data)))
        out.append(("rle8-os2-64", pic, rgb, bmp(os2_header(64, width, height, 8, 1, len(data), 40),
                                                 palette_bytes(colours), data)))
        zrows = pattern(width, height, 40, zero_areas=True)
        zrgb = [[colours[v] for v in row] for row in zrows]
        data = rle_encode(zrows, 8, skips=True)
        out.append(("rle8-skips", "c40z-" + size, zrgb, bmp(info_header(40, width, height, 8, 1, len(data), 40),
                                                           palette_bytes(colours), data)))

        # 16-bit: 5-5-5 by default and in masks, 5-6-5, 4-4-4 with alpha.
        def sixteen(r_bits, g_bits, b_bits, shifts):
            crows = channel_picture(width, height, (r_bits, g_bits, b_bits))
            crgb = [[(scale(c[0], r_bits), scale(c[1], g_bits), scale(c[2], b_bits)) for c in row] for row in crows]
            word = lambda c: struct.pack("<H", (c[0] << shifts[0]) | (c[1] << shifts[1]) | (c[2] << shifts[2]))
            return crows, crgb, word

        crows, crgb, word = sixteen(5, 5, 5, (10, 5, 0))
        pic = "rgb555-" + size
        pix = pack_rows(crows, 16, pixel=word)
        masks555 = struct.pack("<III", 0x7C00, 0x03E0, 0x001F)
        out.append(("16bit", pic, crgb, bmp(info_header(40, width, height, 16), pixels=pix)))
        out.append(("16bit-555-masks", pic, crgb, bmp(info_header(40, width, height, 16, 3), pixels=pix,
                                                      extra_after_header=masks555)))
        out.append(("16bit-top-down", pic, crgb, bmp(info_header(40, width, -height, 16),
                                                     pixels=pack_rows(crows, 16, True, word))))
        crows, crgb, word = sixteen(5, 6, 5, (11, 5, 0))
        pic = "rgb565-" + size
        pix = pack_rows(crows, 16, pixel=word)
        masks = (0xF800, 0x07E0, 0x001F)
        out.append(("16bit-565", pic, crgb, bmp(info_header(40, width, height, 16, 3), pixels=pix,
                                                extra_after_header=struct.pack("<III", *masks))))
        for size_ in (52, 56, 108, 124):
            out.append(("16bit-565-h%d" % size_, pic, crgb,
                        bmp(info_header(size_, width, height, 16, 3, masks=masks), pixels=pix)))
        crows, crgb, word = sixteen(4, 4, 4, (8, 4, 0))
        alpha = lambda c: struct.pack("<H", 0xF000 | (c[0] << 8) | (c[1] << 4) | c[2])
        pix = pack_rows(crows, 16, pixel=alpha)
        out.append(("16bit-444-alpha", "rgb444-" + size, crgb,
                    bmp(info_header(40, width, height, 16, 6), pixels=pix,
                        extra_after_header=struct.pack("<IIII", 0x0F00, 0x00F0, 0x000F, 0xF000))))

        # 24 and 32 bits: any colour.
        crows = channel_picture(width, height, (8, 8, 8))
        pic = "rgb888-" + size
        bgr = lambda c: bytes((c[2], c[1], c[0]))
        out.append(("24bit-top-down", pic, crows, bmp(info_header(40, width, -height, 24),
                                                      pixels=pack_rows(crows, 24, True, bgr))))
        out.append(("24bit-core", pic, crows, bmp(os2_header(12, width, height, 24),
                                                  pixels=pack_rows(crows, 24, pixel=bgr))))
        out.append(("24bit-os2-16", pic, crows, bmp(os2_header(16, width, height, 24),
                                                    pixels=pack_rows(crows, 24, pixel=bgr))))
        out.append(("24bit-os2-64-gap", pic, crows, bmp(os2_header(64, width, height, 24),
                                                        pixels=pack_rows(crows, 24, pixel=bgr), gap=b"\x5a" * 6)))
        if width % 4:
            # Rows with fill bytes, as Paint, GIMP and ImageMagick write them.
            out.append(("24bit-fill", pic, crows, bmp(info_header(40, width, height, 24),
                                                      pixels=pack_rows(crows, 24, pixel=bgr))))
            out.append(("24bit-fill-gap", pic, crows, bmp(info_header(40, width, height, 24),
                                                          pixels=pack_rows(crows, 24, pixel=bgr), gap=b"\x33" * 2)))
        xbgr = lambda c: bytes((c[2], c[1], c[0], 0x7F))
        pix = pack_rows(crows, 32, pixel=xbgr)
        out.append(("32bit", pic, crows, bmp(info_header(40, width, height, 32), pixels=pix)))
        out.append(("32bit-masks", pic, crows, bmp(info_header(40, width, height, 32, 3), pixels=pix,
                                                   extra_after_header=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))))
        out.append(("32bit-top-down", pic, crows, bmp(info_header(40, width, -height, 32),
                                                      pixels=pack_rows(crows, 32, True, xbgr))))
        rgbx = lambda c: bytes((c[0], c[1], c[2], 0xFF))
        out.append(("32bit-v4-rgba", pic, crows,
                    bmp(info_header(108, width, height, 32, 3, masks=(0xFF, 0xFF00, 0xFF0000), alpha=0xFF000000),
                        pixels=pack_rows(crows, 32, pixel=rgbx))))
        out.append(("32bit-v5-rgba", pic, crows,
                    bmp(info_header(124, width, height, 32, 3, masks=(0xFF, 0xFF00, 0xFF0000), alpha=0xFF000000),
                        pixels=pack_rows(crows, 32, pixel=rgbx))))
        crows = channel_picture(width, height, (10, 10, 10))
        crgb = [[tuple(scale(v, 10) for v in c) for c in row] for row in crows]
        tenbit = lambda c: struct.pack("<I", (3 << 30) | (c[0] << 20) | (c[1] << 10) | c[2])
        out.append(("32bit-101010", "rgb101010-" + size, crgb,
                    bmp(info_header(56, width, height, 32, 3, masks=(0x3FF00000, 0xFFC00, 0x3FF), alpha=0xC0000000),
                        pixels=pack_rows(crows, 32, pixel=tenbit))))
    return out


# ---- broken files ----

def broken():
    out = []
    colours = palette_of(16, 1)
    rows = pattern(8, 4, 16)
    pal16 = palette_bytes(colours)
    good_rle8 = rle_encode(rows, 8)

    def rle8(data, height=4, width=8, top_down=False, bits=8, colours_used=16, size_image=None):
        return bmp(info_header(40, width, -height if top_down else height, bits, 1,
                               len(data) if size_image is None else size_image, colours_used), pal16, data)

    def rle4(data):
        return bmp(info_header(40, 8, 4, 4, 2, len(data), 16), pal16, data)

    jpeg = bytes.fromhex("ffd8ffe000104a46494600010100000100010000ffd9")
    png = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">IIBBBBB", 8, 4, 8, 2, 0, 0, 0)
    png += struct.pack(">I", zlib.crc32(png[12:29]))
    out.append(("jpeg-inside", UNSUPPORTED, bmp(info_header(40, 8, 4, 0, 4, len(jpeg)), pixels=jpeg)))
    out.append(("png-inside", UNSUPPORTED, bmp(info_header(40, 8, 4, 0, 5, len(png)), pixels=png)))
    out.append(("huffman-os2", UNSUPPORTED, bmp(os2_header(64, 8, 4, 1, 3, 16), palette_bytes(colours[:2]),
                                                b"\x12" * 16)))
    out.append(("rle24-os2", UNSUPPORTED, bmp(os2_header(64, 8, 4, 24, 4, 16), pixels=b"\x02\x10" * 8)))
    out.append(("rle8-run-past-row", DATA, rle8(bytes((9, 1)) + good_rle8)))
    out.append(("rle8-literal-past-row", DATA, rle8(bytes((6, 1, 0, 4, 1, 2, 3, 4)) + good_rle8)))
    out.append(("rle8-past-picture", DATA, rle8(bytes((0, 0)) * 4 + bytes((2, 1, 0, 1)))))
    out.append(("rle8-delta-past-row", DATA, rle8(bytes((4, 1, 0, 2, 5, 0)) + good_rle8)))
    out.append(("rle8-delta-past-picture", DATA, rle8(bytes((0, 2, 0, 5, 0, 1)))))
    out.append(("rle8-stops-early", DATA, rle8(good_rle8[:len(good_rle8) // 2])))
    out.append(("rle8-longer-than-file", DATA, rle8(good_rle8, size_image=len(good_rle8) + 100)))
    out.append(("rle8-index-past-palette", DATA, rle8(bytes((8, 20)) + good_rle8[2:], colours_used=16)))
    out.append(("rle8-top-down", UNSUPPORTED, rle8(good_rle8, top_down=True)))
    out.append(("rle8-four-bits", UNSUPPORTED, rle8(good_rle8, bits=4)))
    out.append(("rle8-huge-picture", DATA, rle8(bytes((0, 1)), width=4000, height=4000)))
    out.append(("rle4-run-past-row", DATA, rle4(bytes((9, 0x12, 0, 1)))))
    out.append(("rle4-literal-past-row", DATA, rle4(bytes((6, 0x11, 0, 3, 0x12, 0x30)) + bytes((0, 1)))))
    out.append(("bits-7", UNSUPPORTED, bmp(info_header(40, 8, 4, 7), pixels=b"\0" * 64)))
    out.append(("bits-64", UNSUPPORTED, bmp(info_header(40, 8, 4, 64), pixels=b"\0" * 256)))
    out.append(("bits-2", UNSUPPORTED, bmp(info_header(40, 8, 4, 2), palette_bytes(colours[:4]), b"\0" * 16)))
    for name, masks in (("mask-zero", (0xF800, 0x07E0, 0)), ("masks-overlap", (0xF800, 0x0FE0, 0x001F)),
                        ("mask-gaps", (0xF800, 0x07E0, 0x0015)), ("mask-past-16-bits", (0x1F0000, 0x07E0, 0x001F))):
        out.append((name, UNSUPPORTED, bmp(info_header(40, 8, 4, 16, 3), pixels=b"\0" * 64,
                                           extra_after_header=struct.pack("<III", *masks))))
    out.append(("bitfields-24", UNSUPPORTED, bmp(info_header(40, 8, 4, 24, 3), pixels=b"\0" * 96,
                                                 extra_after_header=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))))
    out.append(("bitfields-masks-cut", HEADER, file_header(0, 66) + info_header(40, 8, 4, 16, 3) + b"\0\xf8\0"))
    index_rows = [[v if v < 5 else 9 for v in row] for row in rows]
    out.append(("index-past-palette", DATA, bmp(info_header(40, 8, 4, 8, colours_used=5),
                                               palette_bytes(colours[:5]), pack_rows(index_rows, 8))))
    out.append(("palette-of-300", UNSUPPORTED, bmp(info_header(40, 8, 4, 8, colours_used=300),
                                                   palette_bytes(palette_of(300, 2)), b"\0" * 32)))
    # bfOffBits past the whole palette, so that it cannot shorten it
    out.append(("palette-cut", PALETTE, file_header(0, 118) + info_header(40, 8, 4, 4) + pal16[:40]))
    out.append(("core-header-cut", HEADER, file_header(0, 26) + struct.pack("<IHH", 12, 8, 4)))
    out.append(("16bit-cut", DATA, bmp(info_header(40, 8, 4, 16), pixels=b"\0" * 63)))
    out.append(("1bit-far-beyond-file", DATA, bmp(info_header(40, 8000, 8000, 1), palette_bytes(colours[:2]),
                                                  b"\xff" * 64)))
    out.append(("top-down-too-large", UNSUPPORTED, bmp(info_header(40, 20000, -20000, 24), pixels=b"\0" * 64)))
    out.append(("negative-width", UNSUPPORTED, bmp(info_header(40, -8, 4, 32), pixels=b"\0" * 128)))
    out.append(("zero-width-with-bytes", UNSUPPORTED, bmp(info_header(40, 0, 4, 24, size_image=48), pixels=b"\0" * 48)))
    out.append(("zero-height-with-bytes", UNSUPPORTED, bmp(info_header(40, 8, 0, 24, size_image=96), pixels=b"\0" * 96)))
    out.append(("zero-width-8bit-with-bytes", UNSUPPORTED,
                bmp(info_header(40, 0, 4, 8, size_image=16, colours_used=2), palette_bytes(colours[:2]), b"\0" * 16)))
    out.append(("size-image-4gb", DATA, bmp(info_header(40, 8, 4, 24, size_image=0xFFFFFF00), pixels=b"\0" * 96)))
    return out


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_bmp_forms.py OUT_DIR\n")
        return 2
    root = sys.argv[1]
    os.makedirs(root, exist_ok=True)

    def write(name, data):
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)

    lines = []
    twins = {}
    for form, pic, rgb, data in forms():
        if pic not in twins:
            twins[pic] = (pic + "-twin.bmp", len(rgb[0]), len(rgb))
            write(twins[pic][0], plain24(rgb))
            write(pic + ".rgb", expected_rgb(rgb))
        elif open(os.path.join(root, pic + ".rgb"), "rb").read() != expected_rgb(rgb):
            raise SystemExit("picture %s differs between its forms" % pic)
        name = "%s-%s.bmp" % (pic, form)
        write(name, data)
        lines.append("%s %s %s.rgb %d %d\n" % (name, twins[pic][0], pic, len(rgb[0]), len(rgb)))
    for pic, (twin, width, height) in sorted(twins.items()):
        lines.append("%s %s %s.rgb %d %d\n" % (twin, twin, pic, width, height))
    with open(os.path.join(root, "forms.txt"), "w") as f:
        f.writelines(lines)

    with open(os.path.join(root, "broken.txt"), "w") as f:
        for name, box, data in broken():
            write("broken-%s.bmp" % name, data)
            f.write("broken-%s.bmp\t%s\n" % (name, box))
    return 0


if __name__ == "__main__":
    sys.exit(main())
