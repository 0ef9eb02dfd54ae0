"""Image files for scripts/denoise, decoded and encoded on the Linux side.

The emulated host reads and writes the portable pixmaps itself, quickly; every other
format is turned into a PAM here before the host runs and back after it, by the
system's native libpng, libtiff and libjpeg (through Pillow, and OpenCV for the 16-bit
colour images that Pillow cannot hold). What the output needs of the input besides its
pixels (the format's options, the ICC profile, EXIF with its orientation, text, the
resolution) goes into a small sidecar file between the two steps.

    imagefile.py read IN PAM SIDECAR
    imagefile.py write PAM OUT SIDECAR [--quality Q]

`read` writes PAM (grey, grey+alpha, RGB, RGB+alpha or CMYK, 8 or 16 bits, samples as
the file holds them) and SIDECAR. `write` encodes PAM as OUT's extension says, with the
sidecar's metadata, through a temporary file beside OUT; what OUT cannot keep is said
in one line on standard error. Exit status 0, or 2 with the reason on standard error.
"""

import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

import numpy as np
from PIL import Image, PngImagePlugin

# Pillow's name for zlib's run-length strategy: with the fastest level it compresses a
# smooth (filtered) photograph nearly as well as the default strategy, and a noisy one
# about twice as fast.
Z_RLE = 3
PNG_LEVEL = 1
DEFAULT_QUALITY = 95

EXTENSIONS = {
    ".png": "PNG", ".tif": "TIFF", ".tiff": "TIFF", ".jpg": "JPEG", ".jpeg": "JPEG", ".bmp": "BMP",
}
TUPLES = {1: "GRAYSCALE", 2: "GRAYSCALE_ALPHA", 3: "RGB", 4: "RGB_ALPHA"}
LOSSLESS_TIFF = {None, "raw", "tiff_lzw", "tiff_deflate", "tiff_adobe_deflate", "packbits"}
# The descriptive tags of a TIFF's first directory that travel as its EXIF (the others
# describe the file's own layout): description, make, model, orientation, software,
# date, artist, copyright.
TIFF_DESCRIPTIVE_TAGS = (270, 271, 272, 274, 305, 306, 315, 33432)



class Refused(Exception):
    pass


# ---- PAM ------------------------------------------------------------------------------


def write_pam(path, samples, inks=False):
    """samples: height x width x channels, uint8 or uint16."""
    height, width, channels = samples.shape
    wide = samples.dtype == np.uint16
    header = (f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH {channels}\nMAXVAL {65535 if wide else 255}\n"
              f"TUPLTYPE {'CMYK' if inks else TUPLES[channels]}\nENDHDR\n").encode()
    with open(path, "wb") as out:
        out.write(header)
        # The array's own buffer, not a copy of it: a 12-megapixel image is 36 MB.
        out.write(np.ascontiguousarray(samples.astype(">u2") if wide else samples).reshape(-1).view(np.uint8))


def read_pam(path):
    """(samples, tuple type) of a PAM the host wrote."""
    data = Path(path).read_bytes()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    fields = {}
    for line in data[:end].decode().splitlines()[1:-1]:
        key, _, value = line.partition(" ")
        fields[key] = value.strip()
    width, height, channels = int(fields["WIDTH"]), int(fields["HEIGHT"]), int(fields["DEPTH"])
    dtype = ">u2" if int(fields["MAXVAL"]) > 255 else np.uint8
    samples = np.frombuffer(data, dtype, width * height * channels, end).reshape(height, width, channels)
    return samples.astype(np.uint16) if dtype == ">u2" else samples, fields.get("TUPLTYPE", "")


# ---- Reading --------------------------------------------------------------------------


def sixteen_bits(image):
    if image.mode.startswith("I"):
        return True
    args = image.tile[0][3] if image.tile else ""
    rawmode = args[0] if isinstance(args, tuple) else args
    return isinstance(rawmode, str) and ";16" in rawmode


def metadata(image):
    """What the output should carry of the input, as the sidecar keeps it."""
    info = image.info
    kept = {"format": image.format, "mode": image.mode}
    if info.get("icc_profile"):
        kept["icc"] = base64.b64encode(info["icc_profile"]).decode()
    exif = info.get("exif")
    if not exif and image.format == "TIFF":
        tags, own = Image.Exif(), image.getexif()
        for tag in TIFF_DESCRIPTIVE_TAGS:
            if tag in own:
                tags[tag] = own[tag]
        exif = tags.tobytes() if len(tags) else None
    if exif:
        kept["exif"] = base64.b64encode(exif).decode()
    text = {k: v for k, v in info.items() if isinstance(v, str) and image.format == "PNG"}
    if text:
        kept["text"] = text
    if "dpi" in info:
        kept["dpi"] = [float(v) for v in info["dpi"]]
    if image.format == "TIFF":
        kept["compression"] = info.get("compression")
    return kept


def pixels(image, path, kept):
    """Height x width x channels samples and whether they are inks."""
    notes = kept.setdefault("notes", [])
    if sixteen_bits(image) and image.mode in ("RGB", "RGBA"):
        import cv2  # only for what Pillow cannot hold: 16-bit colour

        samples = cv2.imread(str(path), cv2.IMREAD_UNCHANGED)
        if samples is None or samples.dtype != np.uint16:
            raise OSError("cannot decode its 16-bit samples")
        order = [2, 1, 0, 3][:samples.shape[2]]
        return np.ascontiguousarray(samples[..., order]), False
    if image.mode.startswith("I"):
        samples = np.asarray(image, dtype=np.int64)
        return np.clip(samples, 0, 65535).astype(np.uint16)[..., None], False
    if image.mode in ("P", "PA"):
        rgba = "transparency" in image.info or image.mode == "PA"
        notes.append(f"the palette (written as {'RGBA' if rgba else 'RGB'})")
        image = image.convert("RGBA" if rgba else "RGB")
    elif image.mode == "1":
        notes.append("the 1-bit depth (written as 8-bit grey)")
        image = image.convert("L")
    elif image.mode not in ("L", "LA", "RGB", "RGBA", "CMYK"):
        notes.append(f"the {image.mode} layout (written as RGB)")
        image = image.convert("RGB")
    samples = np.asarray(image)
    if samples.ndim == 2:
        samples = samples[..., None]
    return samples, image.mode == "CMYK"


def read(source, pam, sidecar):
    try:
        image = Image.open(source)
    except (OSError, ValueError) as error:
        raise Refused(f"cannot read {source}: not an image these codecs read ({error})")
    kept = metadata(image)
    try:
        samples, inks = pixels(image, source, kept)
    except (OSError, ValueError) as error:
        raise Refused(f"cannot read {source}: {error}")
    write_pam(pam, samples, inks)
    Path(sidecar).write_text(json.dumps(kept))


# ---- Writing --------------------------------------------------------------------------


def fitted(samples, tuple_type, target_format, notes):
    """The samples as the format can hold them, and the Pillow mode (None: 16-bit
    colour, which Pillow cannot write)."""
    channels = samples.shape[2]
    wide = samples.dtype == np.uint16
    if target_format in ("JPEG", "BMP"):
        if wide:
            notes.append("the 16-bit depth (written at 8 bits)")
            samples = ((samples.astype(np.uint32) * 255 + 32767) // 65535).astype(np.uint8)
            wide = False
        if tuple_type.endswith("ALPHA"):
            notes.append("the transparency")
            samples = samples[..., :channels - 1]
            channels -= 1
    if tuple_type == "CMYK" and target_format not in ("TIFF", "JPEG"):
        notes.append("the CMYK inks (written as RGB)")
        rgb = (255 if not wide else 65535) - np.minimum(
            samples[..., :3].astype(np.uint32) + samples[..., 3:4], 255 if not wide else 65535)
        samples = rgb.astype(samples.dtype)
        channels, tuple_type = 3, "RGB"
    if tuple_type == "CMYK":
        if wide:
            notes.append("the 16-bit depth of the inks (written at 8 bits)")
            samples = ((samples.astype(np.uint32) * 255 + 32767) // 65535).astype(np.uint8)
        return samples, "CMYK"
    if wide:
        if channels == 1:
            return samples, "I;16"
        if channels == 2:
            notes.append("the grey+alpha layout at 16 bits (written as RGBA)")
            samples = samples[..., [0, 0, 0, 1]]
        return samples, None
    return samples, {1: "L", 2: "LA", 3: "RGB", 4: "RGBA"}[channels]


def pillow_options(target_format, kept, quality, notes):
    options = {}
    icc = base64.b64decode(kept["icc"]) if "icc" in kept else None
    exif = base64.b64decode(kept["exif"]) if "exif" in kept else None
    if icc:
        options["icc_profile"] = icc
    if exif:
        if target_format == "BMP":
            notes.append("the EXIF data")
        elif target_format == "TIFF":
            # Pillow reads a TIFF with an orientation through libtiff's RGBA interface,
            # which turns the pixels: a TIFF written here carries none.
            tags = Image.Exif()
            tags.load(exif)
            if tags.get(274, 1) != 1:
                notes.append("the orientation (TIFF)")
                del tags[274]
            options["exif"] = tags.tobytes()
        else:
            options["exif"] = exif
    if "dpi" in kept:
        options["dpi"] = tuple(kept["dpi"])
    if target_format == "PNG":
        options.update(compress_level=PNG_LEVEL, compress_type=Z_RLE)
        if kept.get("text"):
            info = PngImagePlugin.PngInfo()
            for key, value in kept["text"].items():
                info.add_text(key, value)
            options["pnginfo"] = info
    elif target_format == "JPEG":
        options.update(quality=quality, subsampling=0 if quality >= 90 else 2)
    elif target_format == "TIFF":
        compression = kept.get("compression") if kept.get("format") == "TIFF" else None
        options["compression"] = compression if compression in LOSSLESS_TIFF and compression != "raw" else None
    return options


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def with_png_metadata(png, kept):
    """The PNG with the sidecar's profile, EXIF and text chunks after its header: the
    container's own chunks, copied, for the encoders that write none."""
    chunks = b""
    if "icc" in kept:
        chunks += png_chunk(b"iCCP", b"ICC profile\0\0" + zlib.compress(base64.b64decode(kept["icc"])))
    if "exif" in kept:
        exif = base64.b64decode(kept["exif"])
        chunks += png_chunk(b"eXIf", exif[6:] if exif.startswith(b"Exif\0\0") else exif)
    for key, value in kept.get("text", {}).items():
        chunks += png_chunk(b"iTXt", key.encode("latin-1", "replace")[:79] + b"\0\0\0\0\0" + value.encode())
    header_end = 8 + 8 + 13 + 4  # signature, then the IHDR chunk
    return png[:header_end] + chunks + png[header_end:]


def write_sixteen_bit_colour(samples, target, target_format, kept, notes):
    """OpenCV's libpng or libtiff; for TIFF with metadata to carry, ImageMagick."""
    import cv2

    bgr = np.ascontiguousarray(samples[..., [2, 1, 0, 3][:samples.shape[2]]])
    if target_format == "PNG":
        ok, png = cv2.imencode(".png", bgr, [cv2.IMWRITE_PNG_COMPRESSION, PNG_LEVEL, cv2.IMWRITE_PNG_STRATEGY, Z_RLE])
        if not ok:
            raise OSError("the codec cannot write it")
        Path(target).write_bytes(with_png_metadata(png.tobytes(), kept))
        return
    if "icc" not in kept and "exif" not in kept:
        if not cv2.imwrite(str(target), bgr):
            raise OSError("the codec cannot write it")
        return
    with tempfile.TemporaryDirectory(prefix="gm-imagefile-") as folder:
        source = Path(folder) / "pixels.pam"
        write_pam(source, samples)
        command = ["convert", str(source)]
        for name in ("icc", "exif"):
            if name in kept:
                blob = Path(folder) / f"profile.{name}"
                blob.write_bytes(base64.b64decode(kept[name]))
                command += ["-profile", f"{name}:{blob}"]
        command += ["-depth", "16", f"{target_format}:{target}"]
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise OSError("the codec cannot write it: " + done.stderr.strip())


def write(pam, target, sidecar, quality):
    target = Path(target)
    target_format = EXTENSIONS.get(target.suffix.lower())
    if target_format is None:
        raise Refused("unknown image format (png, tif, jpg, bmp, pgm, ppm, pnm, pam)")
    kept = json.loads(Path(sidecar).read_text()) if sidecar and Path(sidecar).is_file() else {}
    notes = list(kept.get("notes", []))
    samples, tuple_type = read_pam(pam)
    samples, mode = fitted(samples, tuple_type, target_format, notes)
    # Beside the target, so that a failure leaves what was there and the rename is atomic.
    handle, temporary = tempfile.mkstemp(prefix=f".{target.name}.", suffix=target.suffix, dir=target.parent)
    os.close(handle)
    try:
        if mode is None:
            write_sixteen_bit_colour(samples, temporary, target_format, kept, notes)
        else:
            height, width = samples.shape[:2]
            if mode == "I;16":
                image = Image.fromarray(samples[..., 0].astype(np.int32), "I")
            else:
                image = Image.frombuffer(mode, (width, height), np.ascontiguousarray(samples), "raw", mode, 0, 1)
            image.save(temporary, target_format, **pillow_options(target_format, kept, quality, notes))
        os.replace(temporary, target)
    except OSError as error:
        Path(temporary).unlink(missing_ok=True)
        raise Refused(f"cannot write {target}: {error}")
    except BaseException:
        Path(temporary).unlink(missing_ok=True)
        raise
    if notes:
        sys.stderr.write(f"denoise: {target} could not keep {'; '.join(notes)}\n")


def main(argv):
    try:
        if len(argv) == 4 and argv[0] == "read":
            read(*argv[1:])
        elif len(argv) in (4, 6) and argv[0] == "write":
            quality = DEFAULT_QUALITY
            if len(argv) == 6:
                if argv[4] != "--quality" or not argv[5].isdigit() or not 1 <= int(argv[5]) <= 100:
                    raise Refused("--quality takes 1 to 100")
                quality = int(argv[5])
            write(*argv[1:4], quality)
        else:
            raise Refused(__doc__.split("\n\n")[2])
    except Refused as refusal:
        sys.stderr.write(f"denoise: {refusal}\n")
        return 2
    except MemoryError:
        sys.stderr.write("denoise: out of memory while reading or writing the image file\n")
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
