"""PNG and PNM files for the whole-run tests, written and read with Python's own zlib:
the reference that the emulated host's image codecs are checked against.

Images are (width, height, channels, bits, samples) with samples a flat list in
row order, channels interleaved; 16-bit samples are 0..65535.
"""
import struct
import zlib


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


_COLOR_TYPE = {1: 0, 2: 4, 3: 2, 4: 6}
_CHANNELS = {0: 1, 4: 2, 2: 3, 6: 4}


def write_png(path, width, height, channels, bits, samples):
    fmt = ">%dH" if bits == 16 else "%dB"
    row_samples = width * channels
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        raw += struct.pack(fmt % row_samples, *samples[y * row_samples:(y + 1) * row_samples])
    header = struct.pack(">IIBBBBB", width, height, bits, _COLOR_TYPE[channels], 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 6)) +
                _chunk(b"IEND", b""))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, bits, color_type, _, _, interlace = header
    if interlace != 0 or color_type not in _CHANNELS or bits not in (8, 16):
        raise ValueError("unsupported PNG layout %r" % (header,))
    channels = _CHANNELS[color_type]
    bpp = channels * bits // 8
    stride = width * bpp
    raw = zlib.decompress(bytes(idat))
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        rows.append(bytes(line))
        prev = line
    joined = b"".join(rows)
    if bits == 16:
        samples = list(struct.unpack(">%dH" % (len(joined) // 2), joined))
    else:
        samples = list(joined)
    return width, height, channels, bits, samples


def write_pnm(path, width, height, channels, bits, samples):
    maxval = 65535 if bits == 16 else 255
    if channels in (1, 3):
        head = b"P5" if channels == 1 else b"P6"
        header = b"%s\n%d %d\n%d\n" % (head, width, height, maxval)
    else:
        tuple_type = b"GRAYSCALE_ALPHA" if channels == 2 else b"RGB_ALPHA"
        header = b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE %s\nENDHDR\n" % (
            width, height, channels, maxval, tuple_type)
    body = struct.pack(">%dH" % len(samples), *samples) if bits == 16 else bytes(samples)
    with open(path, "wb") as f:
        f.write(header + body)


def _header_words(data, count):
    """The first `count` words of a P5/P6 header and the offset of the pixels."""
    words, pos = [], 2
    while len(words) < count:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        words.append(int(data[start:pos]))
    return words, pos + 1  # one whitespace byte ends the header


def read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"P7":
        end = data.index(b"ENDHDR\n") + 7
        fields = {}
        for line in data[3:end - 7].split(b"\n"):
            if b" " in line:
                key, value = line.split(b" ", 1)
                fields[key] = value
        width, height = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"])
        channels, maxval = int(fields[b"DEPTH"]), int(fields[b"MAXVAL"])
        body = data[end:]
    else:
        (width, height, maxval), start = _header_words(data, 3)
        channels = 1 if data[:2] == b"P5" else 3
        body = data[start:]
    count = width * height * channels
    if maxval > 255:
        samples = list(struct.unpack(">%dH" % count, body[:2 * count]))
    else:
        samples = list(body[:count])
    return width, height, channels, 16 if maxval > 255 else 8, samples
