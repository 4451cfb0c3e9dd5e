"""Pictures as plain RGB pixels: screenshots of a window (xwd) and the game's
own PNG files, so that what the window shows can be held against what the game
should draw. Standard library only."""

import collections
import struct
import subprocess
import zlib


class Picture:
    """Width x height pixels, three bytes (R, G, B) each, rows top to bottom.
    alpha, when present, holds one byte a pixel (PNG files only)."""

    def __init__(self, width, height, rgb, alpha=None):
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)
        self.alpha = bytes(alpha) if alpha is not None else None

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def opaque(self, x, y):
        return self.alpha is None or self.alpha[y * self.width + x] == 255

    def crop(self, left, top, right, bottom):
        rows = [self.rgb[(y * self.width + left) * 3:(y * self.width + right) * 3]
                for y in range(top, bottom)]
        alpha = None
        if self.alpha is not None:
            alpha = b"".join(self.alpha[y * self.width + left:y * self.width + right]
                             for y in range(top, bottom))
        return Picture(right - left, bottom - top, b"".join(rows), alpha)

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            _chunk(out, b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
            _chunk(out, b"IDAT", zlib.compress(raw, 6))
            _chunk(out, b"IEND", b"")


def _chunk(out, kind, data):
    out.write(struct.pack(">I", len(data)) + kind + data)
    out.write(struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


# --------------------------------------------------------------------------
# Screenshots


def grab_window(display, window):
    """The client area of an X window as the X server holds it now, or None when
    the window is gone."""
    return _xwd(display, "-id", str(window))


def grab_screen(display):
    """The whole screen as it shows, windows over windows: what a window's own
    contents, which the server may keep apart, do not tell."""
    return _xwd(display, "-root")


def _xwd(display, *which):
    done = subprocess.run(["xwd", "-silent", *which], env={"DISPLAY": display},
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
    if done.returncode != 0 or len(done.stdout) < 100:
        return None
    return parse_xwd(done.stdout)


def parse_xwd(data):
    header = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
     blue_mask, _bits_rgb, _entries, colours) = header[:20]
    # A window of the game's own visual has 32 bits a pixel, the whole screen
    # 24 packed.
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("screenshot in a pixel format the suite does not read "
                         f"(format {pixmap_format}, {bits_per_pixel} bits a pixel)")
    size = bits_per_pixel // 8
    start = header_size + colours * 12
    pixels = data[start:start + bytes_per_line * height]
    offsets = [_byte_of_mask(mask, byte_order, size)
               for mask in (red_mask, green_mask, blue_mask)]
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width * size]
        for channel, offset in enumerate(offsets):
            rgb[y * width * 3 + channel:(y + 1) * width * 3:3] = row[offset::size]
    return Picture(width, height, rgb)


def _byte_of_mask(mask, byte_order, size):
    shift = (mask & -mask).bit_length() - 1
    index = shift // 8
    return index if byte_order == 0 else size - 1 - index


# --------------------------------------------------------------------------
# PNG files (8 bits a channel, not interlaced: what the game's assets use)


def load_png(path):
    """The file's pixels and alpha, or raises ValueError for a file the suite
    cannot read."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    header = None
    palette = b""
    transparency = b""
    compressed = []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour_type, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour_type)
    if depth != 8 or interlace != 0 or channels is None:
        raise ValueError(f"{path}: depth {depth}, colour type {colour_type}, "
                         f"interlace {interlace} not read by the suite")
    raw = _unfilter(zlib.decompress(b"".join(compressed)), width, height, channels)
    return _to_rgba(raw, width, height, colour_type, palette, transparency)


def _unfilter(data, width, height, channels):
    stride = width * channels
    out = bytearray(stride * height)
    previous = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = data[pos]
        row = bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                corner = previous[i - channels] if i >= channels else 0
                row[i] = (row[i] + _paeth(left, previous[i], corner)) & 255
        elif kind != 0:
            raise ValueError(f"unknown PNG row filter {kind}")
        out[y * stride:(y + 1) * stride] = row
        previous = row
    return out


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _to_rgba(raw, width, height, colour_type, palette, transparency):
    count = width * height
    rgb = bytearray(count * 3)
    alpha = bytearray(b"\xff" * count)
    if colour_type == 6:
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[0::4], raw[1::4], raw[2::4]
        alpha[:] = raw[3::4]
    elif colour_type == 2:
        rgb[:] = raw
    elif colour_type in (0, 4):
        grey = raw[0::2] if colour_type == 4 else raw
        rgb[0::3] = rgb[1::3] = rgb[2::3] = grey
        if colour_type == 4:
            alpha[:] = raw[1::2]
    else:
        for i, index in enumerate(raw):
            rgb[i * 3:i * 3 + 3] = palette[index * 3:index * 3 + 3]
            if index < len(transparency):
                alpha[i] = transparency[index]
    return Picture(width, height, rgb, alpha)


def over_black(picture):
    """The picture as the game shows it drawn with transparency on a black
    frame."""
    rgb = bytearray(picture.rgb)
    if picture.alpha is not None:
        for i, a in enumerate(picture.alpha):
            if a != 255:
                j = i * 3
                rgb[j] = rgb[j] * a // 255
                rgb[j + 1] = rgb[j + 1] * a // 255
                rgb[j + 2] = rgb[j + 2] * a // 255
    return Picture(picture.width, picture.height, rgb)


# --------------------------------------------------------------------------
# Comparisons


def close(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def match_fraction(shot, expected, at=(0, 0), box=None, step=4, tolerance=12, scale=1.0):
    """The share of the expected picture's opaque pixels (sampled every step
    pixels, inside box when given, in the expected picture's coordinates) that
    the shot shows with expected's top-left corner at `at`, each channel within
    the tolerance; scale darkens the expected colour first."""
    left, top, right, bottom = box or (0, 0, expected.width, expected.height)
    matched = total = 0
    for y in range(top, bottom, step):
        for x in range(left, right, step):
            sx, sy = x + at[0], y + at[1]
            if not expected.opaque(x, y) or not (0 <= sx < shot.width and 0 <= sy < shot.height):
                continue
            want = expected.pixel(x, y)
            if scale != 1.0:
                want = tuple(int(c * scale + 0.5) for c in want)
            total += 1
            matched += close(shot.pixel(sx, sy), want, tolerance)
    return matched / total if total else 0.0


def count_pixels(shot, box, test):
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right) if test(shot.pixel(x, y)))


def is_red(p):
    return p[0] >= 200 and p[1] <= 70 and p[2] <= 70


def is_white(p):
    return min(p) >= 200


def same_region(a, b, box):
    return a.crop(*box).rgb == b.crop(*box).rgb


def field_shift(before, after, points, length=48):
    """How far the picture content moved from `before` to `after`, found by
    looking up short rows of `after` (starting at each of the points) in
    `before`: the (dx, dy) with after[p] == before[p + (dx, dy)] that most rows
    agree on, with its number of votes and the number of rows found at all.
    Rows found twice or more vote for nothing."""
    votes = collections.Counter()
    for x, y in points:
        start = (y * after.width + x) * 3
        row = after.rgb[start:start + length * 3]
        found = before.rgb.find(row)
        if found < 0 or found % 3 or before.rgb.find(row, found + 1) >= 0:
            continue
        bx, by = (found // 3) % before.width, (found // 3) // before.width
        if bx + length <= before.width:
            votes[(bx - x, by - y)] += 1
    if not votes:
        return None, 0, 0
    shift, count = votes.most_common(1)[0]
    return shift, count, sum(votes.values())
