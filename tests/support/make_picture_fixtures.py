#!/usr/bin/env python3
"""Makes the picture reader's fixtures with ImageMagick, into OUT_DIR.

    make_picture_fixtures.py OUT_DIR

Every picture is one upright scene (a vertical gradient; a red marker in
the top-left corner, green top-right, blue bottom-left; a see-through
band and a half see-through one where the form has alpha) in a given
PNG colour type and depth, interlaced or not, or as a JPEG: baseline,
progressive, grey, and stored turned for each EXIF orientation 1-8 with
the tag saying how to stand it up. Beside each NAME.png / NAME.jpg /
NAME.bmp lies NAME.rgb: ImageMagick's own decoding of it, upright and over
black, as top-down RGB bytes, for the test to hold the reader against.
Broken files come too: each format cut short, sizes declared past every
limit, no pixels, an empty file, no picture at all. Each PNG's header is
checked to be the form its name says, so the table covers what it claims.
"""
import os
import struct
import subprocess
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) == 2 else sys.exit(__doc__)
os.makedirs(OUT, exist_ok=True)


def path(name):
    return os.path.join(OUT, name)


def magick(*args):
    subprocess.run(["convert", *args], check=True)


def scene(name, width, height, alpha):
    """The upright scene as a PNG of 16 bits a channel, the source of the rest."""
    mark = max(10, min(width, height) // 4)
    draw = [
        "-fill", "#e01010", "-draw", f"rectangle 0,0 {mark - 1},{mark - 1}",
        "-fill", "#10e010", "-draw", f"rectangle {width - mark},0 {width - 1},{mark - 1}",
        "-fill", "#1010e0", "-draw", f"rectangle 0,{height - mark} {mark - 1},{height - 1}",
    ]
    if alpha:
        # A band that shows nothing and one that shows half, across the middle.
        draw += ["-alpha", "set", "-region", f"{width // 3}x{height // 6}+{width // 3}+{height // 3}",
                 "-channel", "A", "-evaluate", "set", "0", "+channel", "+region",
                 "-region", f"{width // 3}x{height // 6}+{width // 3}+{height // 2}",
                 "-channel", "A", "-evaluate", "set", "50%", "+channel", "+region"]
    magick("-size", f"{width}x{height}", "gradient:#305070-#c0a040", *draw, "-depth", "16", path(name))


def reference(name):
    """ImageMagick's decoding: upright, over black, 8-bit top-down RGB."""
    stem = os.path.splitext(name)[0]
    magick(path(name), "-auto-orient", "-background", "black", "-alpha", "remove", "-alpha", "off",
           "-depth", "8", f"rgb:{path(stem + '.rgb')}")


def png_header(name):
    data = open(path(name), "rb").read()
    assert data[12:16] == b"IHDR", name
    return data[24], data[25], data[28]  # depth, colour type, interlace


# name: (options, depth, colour type, interlaced, with alpha)
PNG_FORMS = {
    "png_grey1": (["-colorspace", "Gray", "-define", "png:color-type=0", "-define", "png:bit-depth=1"], 1, 0, 0, False),
    "png_grey2": (["-colorspace", "Gray", "-define", "png:color-type=0", "-define", "png:bit-depth=2"], 2, 0, 0, False),
    "png_grey4": (["-colorspace", "Gray", "-define", "png:color-type=0", "-define", "png:bit-depth=4"], 4, 0, 0, False),
    "png_grey8": (["-colorspace", "Gray", "-define", "png:color-type=0", "-define", "png:bit-depth=8"], 8, 0, 0, False),
    "png_grey16": (["-colorspace", "Gray", "-define", "png:color-type=0", "-define", "png:bit-depth=16"], 16, 0, 0, False),
    "png_rgb8": (["-define", "png:color-type=2", "-define", "png:bit-depth=8"], 8, 2, 0, False),
    "png_rgb16": (["-define", "png:color-type=2", "-define", "png:bit-depth=16"], 16, 2, 0, False),
    "png_palette4": (["-colors", "16", "-define", "png:color-type=3"], 4, 3, 0, False),
    "png_palette8": (["-colors", "200", "-define", "png:color-type=3", "-define", "png:bit-depth=8"], 8, 3, 0, False),
    "png_grey_alpha8": (["-colorspace", "Gray", "-define", "png:color-type=4", "-define", "png:bit-depth=8"], 8, 4, 0, True),
    "png_grey_alpha16": (["-colorspace", "Gray", "-define", "png:color-type=4", "-define", "png:bit-depth=16"], 16, 4, 0, True),
    "png_rgba8": (["-define", "png:color-type=6", "-define", "png:bit-depth=8"], 8, 6, 0, True),
    "png_rgba16": (["-define", "png:color-type=6", "-define", "png:bit-depth=16"], 16, 6, 0, True),
    "png_interlaced": (["-interlace", "PNG", "-define", "png:color-type=2", "-define", "png:bit-depth=8"], 8, 2, 1, False),
    "png_interlaced_rgba16": (["-interlace", "PNG", "-define", "png:color-type=6", "-define", "png:bit-depth=16"], 16, 6, 1, True),
}

# The stored picture for each EXIF orientation: the upright one turned the
# other way, so that the tag's turn stands it up again.
STORED_FOR_ORIENTATION = {1: [], 2: ["-flop"], 3: ["-rotate", "180"], 4: ["-flip"], 5: ["-transpose"],
                          6: ["-rotate", "-90"], 7: ["-transverse"], 8: ["-rotate", "90"]}


def with_exif_orientation(name, orientation, motorola=True):
    """An APP1 EXIF block holding only the orientation, right after SOI."""
    order = ">" if motorola else "<"
    tiff = (b"MM\x00\x2a" if motorola else b"II\x2a\x00") + struct.pack(order + "I", 8)
    tiff += struct.pack(order + "H", 1) + struct.pack(order + "HHIHH", 0x0112, 3, 1, orientation, 0)
    tiff += struct.pack(order + "I", 0)
    block = b"Exif\x00\x00" + tiff
    data = open(path(name), "rb").read()
    assert data[:2] == b"\xff\xd8"
    open(path(name), "wb").write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(block) + 2) + block + data[2:])


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def palette_png(name, colours, depth, alpha=False):
    """ImageMagick writes no palette of 1 or 2 bits a pixel, nor one with
    transparency: the scene cut down to COLOURS by ImageMagick, packed here."""
    form = "rgba" if alpha else "rgb"
    raw = subprocess.run(["convert", path("scene_alpha.png" if alpha else "scene.png"), "-depth", "8", "+dither",
                          "-colors", str(colours), f"{form}:-"], check=True, capture_output=True).stdout
    size = len(form)
    width, height = 62, 38
    pixels = [raw[i:i + size] for i in range(0, len(raw), size)]
    palette = sorted(set(pixels))
    assert len(palette) <= 1 << depth
    rows = b""
    for y in range(height):
        bits = "".join(format(palette.index(p), f"0{depth}b") for p in pixels[y * width:(y + 1) * width])
        bits += "0" * (-len(bits) % 8)
        rows += b"\x00" + int(bits, 2).to_bytes(len(bits) // 8, "big")
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0))
    data += png_chunk(b"PLTE", b"".join(p[:3] for p in palette))
    if alpha:
        data += png_chunk(b"tRNS", bytes(p[3] for p in palette))
    data += png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b"")
    open(path(name + ".png"), "wb").write(data)
    reference(name + ".png")


def main():
    scene("scene.png", 62, 38, False)
    scene("scene_alpha.png", 62, 38, True)
    for name, (options, depth, colour, interlace, alpha) in PNG_FORMS.items():
        magick(path("scene_alpha.png" if alpha else "scene.png"), *options, f"PNG:{path(name + '.png')}")
        made = png_header(name + ".png")
        assert made == (depth, colour, interlace), f"{name}: made {made}"
        reference(name + ".png")

    palette_png("png_palette1", 2, 1)
    palette_png("png_palette2", 4, 2)
    palette_png("png_palette_alpha", 200, 8, alpha=True)

    magick(path("scene.png"), "-depth", "8", "-quality", "92", path("jpeg_baseline.jpg"))
    magick(path("scene.png"), "-depth", "8", "-quality", "92", "-interlace", "JPEG", path("jpeg_progressive.jpg"))
    magick(path("scene.png"), "-depth", "8", "-colorspace", "Gray", "-quality", "92", path("jpeg_grey.jpg"))
    for orientation, turn in STORED_FOR_ORIENTATION.items():
        name = f"jpeg_orientation{orientation}.jpg"
        magick(path("scene.png"), *turn, "-depth", "8", "-quality", "92", path(name))
        with_exif_orientation(name, orientation)
    magick(path("scene.png"), "-rotate", "-90", "-depth", "8", "-quality", "92", path("jpeg_orientation6_intel.jpg"))
    with_exif_orientation("jpeg_orientation6_intel.jpg", 6, motorola=False)
    for name in ["jpeg_baseline", "jpeg_progressive", "jpeg_grey"] + [f"jpeg_orientation{o}" for o in range(1, 9)] + [
            "jpeg_orientation6_intel"]:
        reference(name + ".jpg")

    # The BMP forms through the same reader, and pictures past the largest
    # texture side, scaled down on their way.
    magick(path("scene.png"), "-depth", "8", f"BMP3:{path('bmp_plain.bmp')}")
    reference("bmp_plain.bmp")
    scene("large_scene.png", 3000, 1000, False)
    magick(path("large_scene.png"), "-depth", "8", "-define", "png:color-type=2", f"PNG:{path('png_large.png')}")
    scene("large_bmp_scene.png", 2100, 60, False)
    magick(path("large_bmp_scene.png"), "-depth", "8", f"BMP3:{path('bmp_large.bmp')}")

    # Broken files.
    for source, name in [("png_rgb8.png", "png_truncated.png"), ("jpeg_baseline.jpg", "jpeg_truncated.jpg"),
                         ("bmp_plain.bmp", "bmp_truncated.bmp")]:
        data = open(path(source), "rb").read()
        open(path(name), "wb").write(data[: len(data) // 2])
    signature = b"\x89PNG\r\n\x1a\n"
    huge = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 60000, 60000, 8, 2, 0, 0, 0))
    open(path("png_huge.png"), "wb").write(signature + huge + png_chunk(b"IEND", b""))
    zero = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 0, 0, 8, 2, 0, 0, 0))
    open(path("png_zero.png"), "wb").write(signature + zero + png_chunk(b"IEND", b""))
    jpeg = bytearray(open(path("jpeg_baseline.jpg"), "rb").read())
    frame = jpeg.find(b"\xff\xc0")
    assert frame > 0
    jpeg[frame + 5:frame + 9] = struct.pack(">HH", 60000, 60000)  # height, width
    open(path("jpeg_huge.jpg"), "wb").write(jpeg)
    bmp = bytearray(open(path("bmp_plain.bmp"), "rb").read())
    bmp[18:26] = struct.pack("<ii", 60000, 60000)
    open(path("bmp_huge.bmp"), "wb").write(bmp)
    bmp[18:26] = struct.pack("<ii", 0, 0)
    bmp[34:38] = struct.pack("<I", 0)
    open(path("bmp_zero.bmp"), "wb").write(bmp[:54])
    open(path("empty.png"), "wb").close()
    open(path("not_a_picture.txt"), "w").write("These are words, not pixels.\n")
    magick(path("scene.png"), "-depth", "8", path("gif_picture.gif"))


main()
