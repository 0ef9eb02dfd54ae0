#!/usr/bin/env python3
"""scripts/denoise run as a user runs it, from the Linux side.

The images are written and read by Python's own zlib (pngio), not by the codecs under
test, so a 16-bit PNG the host writes or reads wrongly shows. Each case is reported in
GoogleTest's XML form (--xml), so the test tally counts the cases.

usage: denoise_e2e.py --build-dir DIR [--xml FILE] [--shard K/N]
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
from xml.sax.saxutils import escape, quoteattr

sys.dont_write_bytecode = True  # nothing of the run lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngio  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = None
WORK = None


def denoise(*args, without_display=False, module=None, verbose=True, data_home=None):
    """scripts/denoise with the report on stdout (unless verbose is false), in the test
    program's own prefix, or as a user with the data home given."""
    env = dict(os.environ, GM_BUILD_DIR=BUILD)
    if module is not None:
        env["GM_MODULE"] = module
    if without_display:
        env.pop("DISPLAY", None)
    if data_home is not None:
        env["XDG_DATA_HOME"] = data_home
        env.pop("GM_WINEPREFIX", None)
    options = ["--verbose"] if verbose and "--help" not in args else []
    return subprocess.run([os.path.join(ROOT, "scripts", "denoise")] + [str(a) for a in args] + options,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300, env=env)


class Random:
    """The tests' own generator (the same one the C++ tests use)."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def below(self, n):
        return ((self.next() << 15) | self.next()) % n


def host16(v):
    """A 16-bit file sample as a 16-bit document keeps it (0..32768) and writes it back."""
    return (((v * 32768 + 32767) // 65535) * 65535 + 16384) // 32768


def image(width, height, channels, bits, seed, exact16=True):
    rng = Random(seed)
    top = 65536 if bits == 16 else 256
    samples = [rng.below(top) for _ in range(width * height * channels)]
    if bits == 16 and exact16:
        samples = [host16(v) for v in samples]
    return width, height, channels, bits, samples


def path(name):
    return os.path.join(WORK, name)


def about_box_closed():
    """The options that let an about call end: a UI script closes the modal about box
    (the start call of the same run stays silent)."""
    script = path("close-about.txt")
    with open(script, "w", encoding="utf-8") as out:
        out.write('wait-window "关于"\nclose\n')
    return ["--dialog", "--play-info", "2", "--ui-script", script]


def forget_last_used():
    """A run given no settings starts from the values the last run kept: the runs that
    expect the defaults forget them first."""
    prefix = os.environ.get("GM_WINEPREFIX") or os.path.join(ROOT, "build", "win32", "wineprefix")
    for kept in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                       "Talvorenic", "GM", "5.2", "*", "LastUsed.xml")):
        os.remove(kept)


def subprocess_in(folder, call, *args, **kwargs):
    """A call made with the current folder set to `folder`, as a user in that folder."""
    here = os.getcwd()
    os.chdir(folder)
    try:
        return call(*args, **kwargs)
    finally:
        os.chdir(here)


def copying_module():
    """The test tree's stand-in filter, which writes back every pixel as it read it: the
    host's own reading, converting and writing checked without the noise filter."""
    return os.path.join(BUILD, "tests", "e2e", "standin.8bf")


def noisy_flat(width, height, channels, bits, level, sigma, seed):
    """A flat colour of `level` (0..255 scale) with seeded noise of about `sigma`."""
    rng = Random(seed)
    scale = 257 if bits == 16 else 1
    top = 65535 if bits == 16 else 255
    samples = []
    for _ in range(width * height * channels):
        noise = sum(rng.below(2 * sigma + 1) - sigma for _ in range(3)) // 2
        samples.append(min(top, max(0, (level + noise) * scale)))
    return width, height, channels, bits, samples


def spread(samples, centre):
    return (sum((v - centre) ** 2 for v in samples) / len(samples)) ** 0.5


class SixteenBitPng(unittest.TestCase):
    """16-bit PNG through the host's codecs, checked against files another program wrote."""

    def test_png_written_by_another_program_is_read_as_written(self):
        for channels in (1, 3, 4):
            with self.subTest(channels=channels):
                w, h, c, b, samples = image(9, 7, channels, 16, 100 + channels)
                src, out = path("ref16-%d.png" % channels), path("read16-%d.pam" % channels)
                pngio.write_png(src, w, h, c, b, samples)
                run = denoise(src, out, module=copying_module())
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertEqual(pngio.read_pnm(out), (w, h, c, b, samples))

    def test_png_the_host_writes_is_read_by_another_program(self):
        for channels in (1, 3, 4):
            with self.subTest(channels=channels):
                w, h, c, b, samples = image(9, 7, channels, 16, 200 + channels)
                src, out = path("ref16-%d.pam" % channels), path("written16-%d.png" % channels)
                pngio.write_pnm(src, w, h, c, b, samples)
                run = denoise(src, out, module=copying_module())
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertEqual(pngio.read_png(out), (w, h, c, b, samples))

    def test_png_round_trip_keeps_every_sample_the_document_holds(self):
        w, h, c, b, samples = image(16, 12, 3, 16, 7, exact16=False)
        src, out = path("any16.png"), path("any16-out.png")
        pngio.write_png(src, w, h, c, b, samples)
        run = denoise(src, out, module=copying_module())
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(pngio.read_png(out)[4], [host16(v) for v in samples])


class HostPixels(unittest.TestCase):
    """Every mode and depth through the host with a filter that changes nothing: the
    document's samples must come back as they went in."""

    def test_every_mode_and_depth_comes_back_unchanged(self):
        for bits in (8, 16):
            for mode in ("gray", "rgb", "lab", "cmyk1"):
                with self.subTest(mode=mode, bits=bits):
                    channels = 1 if mode == "gray" else 3
                    w, h, c, b, samples = image(21, 13, channels, bits, bits * 10 + channels)
                    src, out = path("mode-%s-%d.png" % (mode, bits)), path("mode-%s-%d-out.png" % (mode, bits))
                    pngio.write_png(src, w, h, c, b, samples)
                    run = denoise(src, out, "--mode", mode, "--depth", bits, module=copying_module())
                    if mode == "cmyk1" and bits == 16:
                        # The filter's enable condition lists 8-bit CMYK only.
                        self.assertEqual(run.returncode, 2, run.stdout)
                        self.assertIn("not enabled for CMYK64Mode", run.stderr)
                        continue
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    self.assertIn("pixels: 0 of", run.stdout)
                    back = pngio.read_png(out)
                    self.assertEqual(back[:4], (w, h, c, b))
                    if mode == "lab":
                        # Lab documents round through the host's own RGB/Lab conversion.
                        worst = max(abs(x - y) for x, y in zip(back[4], samples))
                        self.assertLessEqual(worst, 24 if bits == 8 else 24 * 257)
                    else:
                        self.assertEqual(back[4], samples)

    def test_eight_bit_input_as_a_sixteen_bit_document(self):
        w, h, c, b, samples = image(8, 8, 3, 8, 5)
        src, out = path("up.png"), path("up-out.png")
        pngio.write_png(src, w, h, c, b, samples)
        run = denoise(src, out, "--depth", 16, module=copying_module())
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("RGB48Mode", run.stdout)
        # 8-bit v is the document value round(v * 32768 / 255), written as 16 bits.
        expected = [(((v * 32768 + 127) // 255) * 65535 + 16384) // 32768 for v in samples]
        self.assertEqual(pngio.read_png(out)[4], expected)


class FilteredPixels(unittest.TestCase):
    """The noise filter itself, run silently with its default settings."""

    # The 16-bit colour conversion of the engine keeps a flat colour within 36 document
    # units (of 32768), which a 16-bit file shows doubled.
    FLAT16_BOUND = 2 * 36 + 2

    def setUp(self):
        forget_last_used()

    def test_every_mode_and_depth_keeps_a_flat_colour_and_reduces_noise(self):
        for bits in (8, 16):
            for mode in ("gray", "rgb", "lab", "cmyk1"):
                if mode == "cmyk1" and bits == 16:
                    continue  # not enabled (see HostPixels)
                with self.subTest(mode=mode, bits=bits):
                    channels = 1 if mode == "gray" else 3
                    scale = 257 if bits == 16 else 1
                    flat = [120 * scale] * (48 * 40 * channels)
                    src, out = path("flat-%s-%d.png" % (mode, bits)), path("flat-%s-%d-out.png" % (mode, bits))
                    pngio.write_png(src, 48, 40, channels, bits, flat)
                    run = denoise(src, out, "--mode", mode, "--depth", bits)
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    back = pngio.read_png(out)[4]
                    worst = max(abs(x - y) for x, y in zip(back, flat))
                    bound = 0 if bits == 8 else self.FLAT16_BOUND
                    if mode == "lab":
                        bound = 2 * scale if bits == 8 else 24 * 257
                    self.assertLessEqual(worst, bound)

                    w, h, c, b, noisy = noisy_flat(64, 48, channels, bits, 120, 12, bits + channels)
                    src, out = path("noisy-%s-%d.png" % (mode, bits)), path("noisy-%s-%d-out.png" % (mode, bits))
                    pngio.write_png(src, w, h, c, b, noisy)
                    run = denoise(src, out, "--mode", mode, "--depth", bits)
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    back = pngio.read_png(out)
                    self.assertEqual(back[:4], (w, h, c, b))
                    before, after = spread(noisy, 120 * scale), spread(back[4], 120 * scale)
                    if mode != "cmyk1":  # there only the black plane is filtered
                        self.assertLess(after, 0.4 * before, "noise %.1f -> %.1f" % (before, after))

    def test_only_the_selection_is_filtered_and_the_transparency_is_kept(self):
        w, h, c, b, samples = noisy_flat(96, 48, 4, 8, 100, 12, 3)
        for i in range(3, len(samples), 4):
            samples[i] = 128 if (i // 4) % w == 50 else 255  # opaque but for one column
        mask = [0 if x < 32 else 255 for y in range(h) for x in range(w)]
        src, sel, out = path("alpha.png"), path("alpha-mask.png"), path("alpha-out.png")
        pngio.write_png(src, w, h, c, b, samples)
        pngio.write_png(sel, w, h, 1, 8, mask)
        run = denoise(src, out, "--mask", sel)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("3 target channels and transparency, selection 64 x 48 at (32, 0)", run.stdout)
        back = pngio.read_png(out)
        self.assertEqual(back[:4], (w, h, c, b))
        left = [i for i in range(len(samples)) if (i // 4) % w < 32]
        right = [i for i in range(len(samples)) if (i // 4) % w >= 32 and i % 4 != 3]
        self.assertEqual([back[4][i] for i in left], [samples[i] for i in left])
        self.assertEqual(back[4][3::4], samples[3::4])
        before, after = spread([samples[i] for i in right], 100), spread([back[4][i] for i in right], 100)
        self.assertLess(after, 0.4 * before, "noise %.1f -> %.1f" % (before, after))

    def test_a_24_megapixel_image_completes_at_8_and_16_bits(self):
        width, height = 6000, 4000
        src = path("big.ppm")
        rows = []
        rng = Random(24)
        for r in range(16):
            rows.append(bytes(min(255, max(0, 60 + (x * 150) // (3 * width) + rng.below(21) - 10))
                              for x in range(3 * width)))
        with open(src, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height))
            for y in range(height):
                f.write(rows[(y * 7) % 16])
        for bits in (8, 16):
            with self.subTest(bits=bits):
                out = path("big-%d-out.png" % bits)
                run = denoise(src, out, "--depth", bits)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertIn("result: 0 (no error)", run.stdout)
                self.assertNotIn("pixels: 0 of", run.stdout)
                with open(out, "rb") as f:
                    header = f.read(24)
                self.assertEqual(int.from_bytes(header[16:20], "big"), width)
                self.assertEqual(int.from_bytes(header[20:24], "big"), height)
                os.remove(out)


class CommandLine(unittest.TestCase):
    def test_help_lists_the_options(self):
        run = denoise("--help")
        self.assertEqual(run.returncode, 0)
        for option in ("--dialog", "--about", "--depth", "--mode", "--mask", "--record", "--play", "--set",
                       "--withhold", "--fail-advance", "--ui-script"):
            self.assertIn(option, run.stdout)

    def test_bad_invocations_exit_with_2_and_say_why(self):
        src = path("cli.png")
        pngio.write_png(src, *image(4, 4, 3, 8, 1))
        for args, says in ((["--bogus", src, path("o.png")], "unknown option"),
                           ([path("missing.png"), path("o.png")], "no such file"),
                           ([src], "give an input and an output"),
                           ([src, path("o.xyz")], "cannot tell the format"),
                           ([src, path("o.png"), "--depth", "12"], "--depth takes 8 or 16"),
                           ([src, path("o.png"), "--ui-script", path("s.txt")], "--ui-script needs --dialog"),
                           ([src, path("o.png"), "--mode", "cmyk"], "not enabled for CMYKMode with 4")):
            with self.subTest(args=args):
                run = denoise(*args)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertIn(says, run.stdout + run.stderr)

    def test_settings_are_passed_and_nothing_is_recorded_silently(self):
        src, out, record = path("set.png"), path("set-out.png"), path("set-record.txt")
        pngio.write_png(src, *image(4, 4, 3, 8, 2))
        run = denoise(src, out, "--set", "stvK=80", "--set", "stvL=20", "--record", record)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("descriptor passed: 2 keys, playInfo 2", run.stdout)
        self.assertIn("recorded: nothing", run.stdout)
        self.assertFalse(os.path.exists(record))
        play = path("play.txt")
        with open(play, "w") as f:
            f.write("GMDESC 1\n'stvK' long 80\n'pdRw' tdta 3C782F3E\n")
        run = denoise(src, out, "--play", play, "--play-info", "0")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("descriptor passed: 2 keys, playInfo 0", run.stdout)
        with open(play, "w") as f:
            f.write("not a descriptor\n")
        run = denoise(src, out, "--play", play)
        self.assertEqual(run.returncode, 2)
        self.assertIn("the first line must be", run.stderr)

    def test_file_names_with_spaces_and_non_ascii_letters(self):
        folder = path("a folder é")
        os.makedirs(folder, exist_ok=True)
        src, out = os.path.join(folder, "in put.png"), os.path.join(folder, "out put ü.tif")
        pngio.write_png(src, *image(5, 5, 3, 16, 4))
        run = denoise(src, out)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(os.path.exists(out))

    def test_a_run_says_one_line_and_errors_name_the_files_as_given(self):
        src = path("plain.png")
        pngio.write_png(src, *image(6, 5, 3, 8, 9))
        for shown, given in ((src, src), ("plain.png", "plain.png")):
            with self.subTest(given=given):
                out = path("plain-out.png") if given == src else "plain-out.png"
                run = subprocess_in(WORK, denoise, given, out, verbose=False)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertEqual(run.stdout.count("\n"), 1, run.stdout)
                self.assertTrue(run.stdout.startswith("%s -> %s: 6 x 5 RGB 8-bit, filtered in " % (shown, out)),
                                run.stdout)
                # (a first run in the test tree may bring the build up to date first)
                self.assertEqual([l for l in run.stderr.splitlines() if not l.startswith("denoise: building")], [])
        missing = path("missing-dir") + "/out.png"
        for args, says in (([src, missing], "cannot write %s: no such folder" % missing),
                           ([src, path("plain.bmpx")], "cannot tell the format of %s" % path("plain.bmpx")),
                           ([src, path("o.png"), "--set", "zzzz=5"], "the filter has no such settings key; its keys are stvS"),
                           ([src, path("o.png"), "--set", "stvk=0"], "--set stvk: the filter has no such settings key")):
            with self.subTest(args=args):
                run = denoise(*args, verbose=False)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertEqual(run.stdout, "")
                self.assertIn(says, run.stderr)
                self.assertNotIn("Z:", run.stderr)
                self.assertNotIn("parameters: result", run.stdout + run.stderr)  # refused before the filter ran
        run = denoise(src, path("clamped.png"), "--set", "stvK=1000", verbose=False)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("--set stvK=1000 is outside its range 0 to 100; the filter uses 100", run.stderr)

    def test_keys_lists_every_key_with_its_name_and_range(self):
        run = denoise("--keys", verbose=False)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("  stvK  luminance Noise Reduction, 0 to 100 (default 100)\n", run.stdout)
        self.assertEqual(len(run.stdout.splitlines()), 40)

    def test_the_output_goes_through_a_file_beside_it_and_never_destroys_the_input(self):
        src = path("same.png")
        original = image(8, 6, 3, 8, 12)
        pngio.write_png(src, *original)
        with open(src, "rb") as f:
            before = f.read()
        run = denoise(src, src, "--fail-advance", "1", verbose=False)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("was not written", run.stderr)
        with open(src, "rb") as f:
            self.assertEqual(f.read(), before)
        run = denoise(src, src, module=copying_module(), verbose=False)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(pngio.read_png(src), original)
        self.assertEqual([n for n in os.listdir(WORK) if "tmp" in n], [])

    def test_a_terminal_sees_a_progress_bar_fed_by_the_filter(self):
        import pty
        src = path("bar.png")
        pngio.write_png(src, *noisy_flat(256, 192, 3, 8, 120, 12, 5))
        main, side = pty.openpty()
        env = dict(os.environ, GM_BUILD_DIR=BUILD)
        child = subprocess.Popen([os.path.join(ROOT, "scripts", "denoise"), src, path("bar-out.png")],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=side, env=env)
        os.close(side)
        seen = b""
        while True:
            try:
                block = os.read(main, 4096)
            except OSError:  # the terminal's other side closed
                break
            if not block:
                break
            seen += block
        os.close(main)
        child.wait(timeout=300)
        self.assertEqual(child.returncode, 0, seen)
        # Wine draws the bar through its console, with cursor codes of its own.
        drawn = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", seen)
        self.assertIn(b"[########################################]100%", drawn)

    def test_about_alone_needs_no_image(self):
        run = denoise("--about", *about_box_closed())
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("about: result 0", run.stdout)
        self.assertNotIn("parameters: result", run.stdout)

    def test_dialog_without_a_display_runs_under_a_virtual_one(self):
        src, out = path("dialog.png"), path("dialog-out.png")
        pngio.write_png(src, *image(6, 6, 3, 8, 8))
        script = path("dialog-script.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write('wait-window "Grainmend"\nwait-idle\nclick-text "取消"\n')
        run = denoise(src, out, "--dialog", "--ui-script", script, without_display=True)
        self.assertIn("start with playInfo 1, no descriptor, the host window open", run.stdout)
        # The filter window opened; its Cancel button ends the call as cancelled.
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("result: -128 (cancelled)", run.stdout)

    def test_the_report_names_results_suites_and_procedures(self):
        src, out, report = path("rep.png"), path("rep-out.png"), path("rep.txt")
        pngio.write_png(src, *image(4, 4, 1, 8, 6))
        run = denoise(src, out, "--about", "--report", report, *about_box_closed())
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with open(report) as f:
            text = f.read()
        for line in ("about: result 0", "start: result 0", "\"SP Plug-ins Suite\" 4: acquired", "procedures:",
                     "setPropertyProc: 1", "problems: none"):
            self.assertIn(line, text)


class UserSettings(unittest.TestCase):
    """A user's runs keep their settings in the user's own prefix, in the data home: a run
    starts from the values of the run before it, --defaults from the defaults without
    losing them, and a user with a fresh data home from the defaults."""

    def setUp(self):
        self.homes = []

    def tearDown(self):
        for home in self.homes:
            prefix = os.path.join(home, "grainmend", "wineprefix")
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                           stdin=subprocess.DEVNULL, capture_output=True)

    def run_as_user(self, home, src, name, *options):
        if home not in self.homes:
            self.homes.append(home)
        out = path(name)
        run = denoise(src, out, *options, verbose=False, data_home=home)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        return run, pngio.read_png(out)[4]

    def test_each_run_starts_from_the_last_runs_values_and_a_fresh_data_home_from_the_defaults(self):
        src = path("user-noisy.png")
        pngio.write_png(src, *noisy_flat(64, 48, 3, 8, 120, 12, 31))
        home, other = path("home-a"), path("home-b")
        run, defaults = self.run_as_user(home, src, "user-1.png")
        self.assertIn("the first run prepares Wine", run.stderr)
        run, off = self.run_as_user(home, src, "user-2.png", "--set", "stvK=0", "--set", "stvL=0")
        self.assertNotIn("the first run prepares Wine", run.stderr)
        self.assertNotEqual(off, defaults)
        self.assertEqual(self.run_as_user(home, src, "user-3.png")[1], off)
        self.assertEqual(self.run_as_user(home, src, "user-4.png", "--defaults")[1], defaults)
        self.assertEqual(self.run_as_user(home, src, "user-5.png")[1], off)
        run, fresh = self.run_as_user(other, src, "user-6.png")
        self.assertIn("the first run prepares Wine", run.stderr)
        self.assertEqual(fresh, defaults)
        kept = glob.glob(os.path.join(home, "grainmend", "wineprefix", "drive_c", "users", "*", "AppData",
                                      "Roaming", "Talvorenic", "GM", "5.2", "*", "LastUsed.xml"))
        self.assertEqual(len(kept), 1, kept)


class XmlResult(unittest.TextTestResult):
    """Collects every case's outcome for GoogleTest-style XML."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.cases = []
        self._started = 0.0

    def startTest(self, test):
        self._started = time.time()
        super().startTest(test)

    def _add(self, test, failure):
        self.cases.append((test, time.time() - self._started, failure))

    def addSuccess(self, test):
        super().addSuccess(test)
        self._add(test, None)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._add(test, self._exc_info_to_string(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        self._add(test, self._exc_info_to_string(err, test))

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._add(subtest, self._exc_info_to_string(err, subtest))


def write_xml(result, target, suite="denoise_e2e"):
    failed = sum(1 for _, _, f in result.cases if f)
    with open(target, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write('<testsuites tests="%d" failures="%d" name=%s>\n' % (len(result.cases), failed, quoteattr(suite)))
        out.write('  <testsuite name=%s tests="%d" failures="%d">\n' % (quoteattr(suite), len(result.cases), failed))
        for test, seconds, failure in result.cases:
            name = test.id().split(".", 1)[-1]
            out.write('    <testcase name=%s classname=%s time="%.3f"' % (quoteattr(name), quoteattr(suite), seconds))
            if failure:
                out.write('>\n      <failure message="failed">%s</failure>\n    </testcase>\n' % escape(failure))
            else:
                out.write(' />\n')
        out.write('  </testsuite>\n</testsuites>\n')


def all_cases(suite):
    """The cases of a loaded suite, in the loader's order."""
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from all_cases(item)
        else:
            yield item


def run_cases(module, suite, prefix, setup):
    """Runs the test cases of the module with --build-dir and --xml from the command line;
    setup(build, work) gets the build folder and a work folder made for the run."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--xml")
    parser.add_argument("--shard", default="1/1",
                        help="K/N: run every N-th case from the K-th, so N programs share the cases")
    options = parser.parse_args()
    shard, shards = (int(part) for part in options.shard.split("/"))
    with tempfile.TemporaryDirectory(prefix=prefix) as work:
        setup(os.path.abspath(options.build_dir), work)
        cases = unittest.TestSuite(
            case for index, case in enumerate(all_cases(unittest.defaultTestLoader.loadTestsFromModule(module)))
            if index % shards == shard - 1)
        result = unittest.TextTestRunner(resultclass=XmlResult, verbosity=2, stream=sys.stdout).run(cases)
    if options.xml:
        write_xml(result, options.xml, suite)
    return 0 if result.wasSuccessful() else 1


def main():
    def setup(build, work):
        global BUILD, WORK
        BUILD, WORK = build, work
    return run_cases(sys.modules[__name__], "denoise_e2e", "denoise-e2e-", setup)


if __name__ == "__main__":
    sys.exit(main())
