"""Whether a PNG screenshot shows a drawing: it decodes the image (8-bit
greyscale, RGB or RGBA, not interlaced) and asks for at least 1% of pixels
that are not white and at least 8 distinct colours. Prints what it found;
exits with 1 when the image is blank or cannot be read."""
import struct
import sys
import zlib


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"an image kind this check does not read: depth {depth}, colour type {colour}")
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def main(path):
    try:
        width, height, channels, rows = pixels(path)
    except (OSError, ValueError, TypeError, zlib.error) as error:
        print(f"{path}: {error}")
        return 1
    colours, inked = set(), 0
    for row in rows:
        for x in range(0, width * channels, channels * 2):  # every other pixel is enough
            pixel = row[x:x + min(channels, 3)]
            colours.add(pixel)
            if min(pixel) < 235:
                inked += 1
    share = inked / (width * height / 2)
    print(f"{path}: {width}x{height}, {len(colours)} colours, {share:.1%} of pixels inked")
    return 0 if share >= 0.01 and len(colours) >= 8 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
