#!/usr/bin/python3
"""The Linux side of scripts/denoise's image files (scripts/imagefile.py), and one whole
run through the host: lossless formats round-trip bit-exactly at 8 and 16 bits, and the
output keeps the input's channels, ICC profile and metadata, or says in one line what
it could not keep. Files are checked with another program's reader (OpenCV) too, so a
fault that the reader and the writer share shows.

usage: imagefile_e2e.py --build-dir DIR [--xml FILE]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import cv2
import numpy as np
from PIL import Image, ImageCms, PngImagePlugin

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import denoise_e2e  # noqa: E402  (its generator and its XML report)

ROOT = Path(__file__).resolve().parents[2]
IMAGEFILE = ROOT / "scripts" / "imagefile.py"
WORK = None
BUILD = None


def samples(width, height, channels, bits, seed):
    rng = denoise_e2e.Random(seed)
    top = 65536 if bits == 16 else 256
    values = [rng.below(top) for _ in range(width * height * channels)]
    return np.array(values, np.uint16 if bits == 16 else np.uint8).reshape(height, width, channels)


def imagefile(*args):
    return subprocess.run(["/usr/bin/python3", str(IMAGEFILE), *map(str, args)], capture_output=True, text=True)


def read_back(path, name):
    """The samples and sidecar scripts/imagefile.py makes of a file."""
    pam, sidecar = WORK / f"{name}.pam", WORK / f"{name}.json"
    done = imagefile("read", path, pam, sidecar)
    assert done.returncode == 0, done.stderr
    pixels, tuple_type = IMAGEFILE_MODULE.read_pam(pam)
    return pixels, tuple_type, sidecar


def srgb_profile():
    return ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()


def exif_rotated():
    exif = Image.Exif()
    exif[274] = 6  # orientation: the camera was turned
    exif[271] = "Grainmend test"
    return exif.tobytes()


class LosslessRoundTrips(unittest.TestCase):
    def test_png_tiff_and_pam_round_trip_bit_exactly_at_both_depths(self):
        layouts = [(1, 8), (2, 8), (3, 8), (4, 8), (1, 16), (3, 16), (4, 16)]
        for extension in ("png", "tif"):
            for channels, bits in layouts:
                with self.subTest(extension=extension, channels=channels, bits=bits):
                    original = samples(7, 5, channels, bits, channels * 10 + bits)
                    pam = WORK / f"rt-{extension}-{channels}-{bits}.pam"
                    IMAGEFILE_MODULE.write_pam(pam, original)
                    target = WORK / f"rt-{channels}-{bits}.{extension}"
                    done = imagefile("write", pam, target, WORK / "none.json")
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertEqual(done.stderr, "")
                    back, _, _ = read_back(target, f"rt-{extension}-{channels}-{bits}-back")
                    np.testing.assert_array_equal(back, original)
                    # OpenCV reads TIFF alpha through libtiff's RGBA interface, which
                    # premultiplies it: it cannot check those.
                    if channels != 2 and not (extension == "tif" and channels == 4):
                        other = cv2.imread(str(target), cv2.IMREAD_UNCHANGED)
                        other = other[..., None] if other.ndim == 2 else other[..., [2, 1, 0, 3][:channels]]
                        np.testing.assert_array_equal(other, original)


class KeptAndSaid(unittest.TestCase):
    def test_icc_profile_exif_orientation_and_text_are_kept(self):
        icc, exif = srgb_profile(), exif_rotated()
        text = PngImagePlugin.PngInfo()
        text.add_text("Comment", "shot at dusk")
        cases = [("png", 8, "png"), ("png", 8, "jpg"), ("jpg", 8, "png"), ("jpg", 8, "jpg"), ("png", 16, "png")]
        for source_ext, bits, target_ext in cases:
            with self.subTest(source=source_ext, bits=bits, target=target_ext):
                source = WORK / f"meta-{bits}.{source_ext}"
                if bits == 8:
                    options = {"icc_profile": icc, "exif": exif}
                    if source_ext == "png":
                        options["pnginfo"] = text
                    Image.fromarray(samples(8, 6, 3, 8, 5)).save(source, **options)
                else:
                    # Pillow cannot write 16-bit colour: the helper's own writer makes the input.
                    pam = WORK / "meta16-src.pam"
                    IMAGEFILE_MODULE.write_pam(pam, samples(8, 6, 3, 16, 5))
                    sidecar = WORK / "meta16.json"
                    sidecar.write_text('{"icc": "%s", "exif": "%s"}' % (
                        __import__("base64").b64encode(icc).decode(), __import__("base64").b64encode(exif).decode()))
                    self.assertEqual(imagefile("write", pam, source, sidecar).returncode, 0)
                pixels, _, sidecar = read_back(source, f"meta-{source_ext}-{bits}")
                self.assertEqual(pixels.dtype, np.uint16 if bits == 16 else np.uint8)
                target = WORK / f"meta-out-{source_ext}-{bits}.{target_ext}"
                done = imagefile("write", WORK / f"meta-{source_ext}-{bits}.pam", target, sidecar)
                self.assertEqual(done.returncode, 0, done.stderr)
                with Image.open(target) as out:
                    self.assertEqual(out.info.get("icc_profile"), icc)
                    self.assertEqual(out.getexif().get(274), 6)
                    if source_ext == "png" and target_ext == "png" and bits == 8:
                        self.assertEqual(out.info.get("Comment"), "shot at dusk")

    def test_channels_are_kept_and_what_cannot_be_is_said_in_one_line(self):
        grey_alpha = WORK / "ga.png"
        Image.fromarray(samples(6, 4, 2, 8, 3), "LA").save(grey_alpha)
        palette = WORK / "palette.png"
        Image.fromarray(samples(6, 4, 3, 8, 4)).quantize(16).save(palette)
        cmyk = WORK / "cmyk.tif"
        Image.frombytes("CMYK", (6, 4), samples(6, 4, 4, 8, 6).tobytes()).save(cmyk, icc_profile=b"")
        cases = [(grey_alpha, "png", "LA", ""), (palette, "png", "RGB", "the palette (written as RGB)"),
                 (cmyk, "tif", "CMYK", ""), (cmyk, "png", "RGB", "the CMYK inks (written as RGB)"),
                 (grey_alpha, "jpg", "L", "the transparency")]
        for source, extension, mode, said in cases:
            with self.subTest(source=source.name, target=extension):
                pixels, tuple_type, sidecar = read_back(source, source.stem)
                target = WORK / f"kept-{source.stem}.{extension}"
                done = imagefile("write", WORK / f"{source.stem}.pam", target, sidecar)
                self.assertEqual(done.returncode, 0, done.stderr)
                with Image.open(target) as out:
                    self.assertEqual(out.mode, mode)
                    if mode in ("LA", "CMYK"):
                        np.testing.assert_array_equal(np.asarray(out).reshape(pixels.shape), pixels)
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 1 if said else 0, done.stderr)
                if said:
                    self.assertIn(said, lines[0])

    def test_jpeg_is_written_at_high_quality_unless_asked(self):
        pam = WORK / "jpeg.pam"
        IMAGEFILE_MODULE.write_pam(pam, samples(64, 48, 3, 8, 9))
        sizes = {}
        for quality in (None, 40):
            target = WORK / f"q{quality}.jpg"
            done = imagefile("write", pam, target, "", *(["--quality", quality] if quality else []))
            self.assertEqual(done.returncode, 0, done.stderr)
            sizes[quality] = target.stat().st_size
            with Image.open(target) as out:
                from PIL import JpegImagePlugin
                self.assertEqual(JpegImagePlugin.get_sampling(out), 0 if quality is None else 2)
        self.assertGreater(sizes[None], 2 * sizes[40])
        self.assertNotEqual(imagefile("write", pam, WORK / "bad.jpg", "", "--quality", "0").returncode, 0)


class WholeRuns(unittest.TestCase):
    def test_a_cmyk_tiff_with_its_profile_comes_back_as_it_went_in(self):
        source, target = WORK / "run-cmyk.tif", WORK / "run-cmyk-out.tif"
        original = samples(40, 30, 4, 8, 12)
        profile = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
        Image.frombytes("CMYK", (40, 30), original.tobytes()).save(source, icc_profile=profile)
        # One ink at a time, as filters take CMYK: the others come back as they were.
        done = denoise_e2e.denoise(source, target, "--mode", "cmyk1", "--channel", "2",
                                   module=os.path.join(BUILD, "tests", "e2e", "standin.8bf"))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("CMYKMode (CMYK, 8-bit), 1 target channel", done.stdout)
        with Image.open(target) as out:
            self.assertEqual(out.mode, "CMYK")
            self.assertEqual(out.info.get("icc_profile"), profile)
            np.testing.assert_array_equal(np.asarray(out), original)
        self.assertEqual([p.name for p in WORK.glob(".run-cmyk-out*")], [])


def main():
    global WORK, BUILD, IMAGEFILE_MODULE
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--xml")
    options = parser.parse_args()
    BUILD = denoise_e2e.BUILD = os.path.abspath(options.build_dir)
    sys.path.insert(0, str(ROOT / "scripts"))
    import imagefile as module  # noqa: E402
    IMAGEFILE_MODULE = module
    with tempfile.TemporaryDirectory(prefix="imagefile-e2e-") as work:
        WORK = Path(work)
        suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
        result = unittest.TextTestRunner(resultclass=denoise_e2e.XmlResult, verbosity=2, stream=sys.stdout).run(suite)
    if options.xml:
        denoise_e2e.write_xml(result, options.xml)
    return 0 if result.wasSuccessful() else 1


IMAGEFILE_MODULE = None

if __name__ == "__main__":
    sys.exit(main())
