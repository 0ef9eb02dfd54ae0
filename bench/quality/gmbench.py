"""Grainmend against its peers: quality and speed. Run it through scripts/bench.

Quality: clean photographs with added noise (Gaussian of sigma 5, 10 and 25 on every
channel, and smooth chroma blotches that leave the luminance alone), filtered by
Grainmend at its default settings (a silent run in the emulated host, with the noise
profile it measures itself), by OpenCV's non-local means, by scikit-image's wavelet
denoiser and by ImageMagick's -wavelet-denoise; PSNR and SSIM against the clean
photograph.

Speed and memory: whole silent runs of Grainmend in the emulated host under Wine
(start-up, host I/O and the noise profile included) on a 12-megapixel image with 8
workers and with the default count, the same at 16 bits, OpenCV's non-local means on
the same image, and the peak memory of the host process for a 24-megapixel run.

Prints markdown tables on standard output; the images it made stay in the work folder.
"""

import argparse
import concurrent.futures
import getpass
import os
import re
import statistics
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

import cv2
import numpy as np
from skimage.metrics import peak_signal_noise_ratio, structural_similarity
from skimage.restoration import denoise_wavelet

ROOT = Path(__file__).resolve().parents[2]
DENOISE = ROOT / "scripts" / "denoise"

# Committed crops (tests/data/README.md says where they come from), and larger
# photographs from Debian's mate-backgrounds package (GPL-2+, not committed), taken at
# half size so that their JPEG blocks and sensor noise average away, then cropped.
COMMITTED = ["astronaut-face", "chelsea-eyes", "coffee-cup"]
DEBIAN_PHOTOS = {
    "dune": "/usr/share/backgrounds/mate/nature/Dune.jpg",
    "storm": "/usr/share/backgrounds/mate/nature/Storm.jpg",
    "raindrops": "/usr/share/backgrounds/mate/nature/RainDrops.jpg",
}
DEBIAN_CROP = (768, 512)
# A scan of a painting, 5640 x 3172: fine texture everywhere, for the speed runs.
LARGE_SOURCE = "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg"


@dataclass(frozen=True)
class Condition:
    name: str
    kind: str  # "gauss" or "chroma"
    sigma: float
    # Non-local means strengths (h for luminance, hColor for colour), OpenCV's template
    # and search windows (7, 21). The best of a sweep of 0.4 to 1.2 sigma on these
    # photographs: what a photographer settles on after trying a few.
    nlm_h: int
    nlm_hcolor: int
    # ImageMagick's threshold in per cent of the range, likewise the best of a sweep
    # (0.5 to 3 sigma).
    im_threshold: float


CONDITIONS = [
    Condition("gaussian sigma 5", "gauss", 5, 3, 3, 2.0),
    Condition("gaussian sigma 10", "gauss", 10, 6, 6, 4.0),
    Condition("gaussian sigma 25", "gauss", 25, 18, 18, 15.0),
    # Cb and Cr get white noise blurred by a Gaussian of 4 pixels, scaled to a spread of
    # 6 levels; the luminance is untouched. The peers that can work on colour alone do
    # (ImageMagick on the Cb and Cr channels only).
    Condition("chroma blotches", "chroma", 6, 1, 8, 1.2),
]
CHROMA_BLUR = 4.0

METHODS = ["noisy", "grainmend", "preset", "nlm", "skimage", "magick"]
METHOD_TITLES = {
    "noisy": "noisy input",
    "grainmend": "Grainmend (defaults)",
    "preset": "Grainmend (best factory preset)",
    "nlm": "OpenCV NLM",
    "skimage": "skimage wavelet",
    "magick": "ImageMagick wavelet",
}

# The preference that holds the worker count ('prTc' as the module's integer), and
# where the module keeps its preferences and last-used settings (GBK names, which Wine
# stores as UTF-8 on the Linux side).
PREF_THREAD_COUNT = (ord("p") << 24) | (ord("r") << 16) | (ord("T") << 8) | ord("c")
SETTINGS_FOLDER = Path("Talvorenic") / "GM" / "5.2" / "设置"
PREFERENCES_FILE = "首选项.xml"
LAST_USED_FILE = "LastUsed.xml"
# The worker count the module takes when 'prTc' is 0 on a machine with more than one
# processor.
DEFAULT_WORKERS = 2


def factory_presets():
    """The module's factory presets, read from their table: code -> (name, [--set
    arguments]). A preset sets its keys on top of the defaults."""
    source = (ROOT / "app" / "FactoryPresets.cpp").read_text(encoding="utf-8")
    names = dict(re.findall(r"\{'(set\w)', \"([^\"]+)\"", source))
    presets, pairs = {}, []
    for key, value in re.findall(r"\{(0|'\w{4}'), (-?\d+|'set\w')\}", source):
        if key == "0":
            code = value.strip("'")
            presets[code] = (names.get(code, code), pairs)
            pairs = []
        else:
            pairs += ["--set", f"{key.strip(chr(39))}={value}"]
    return presets


# ---- Images -------------------------------------------------------------------------------


def read_rgb(path):
    image = cv2.imread(str(path), cv2.IMREAD_UNCHANGED)
    if image is None:
        raise SystemExit(f"bench: cannot read {path}")
    if image.ndim == 2:
        image = cv2.cvtColor(image, cv2.COLOR_GRAY2BGR)
    return cv2.cvtColor(image[..., :3], cv2.COLOR_BGR2RGB)


def write_rgb(path, rgb):
    if not cv2.imwrite(str(path), cv2.cvtColor(rgb, cv2.COLOR_RGB2BGR)):
        raise SystemExit(f"bench: cannot write {path}")


def half_size_crop(rgb, width, height):
    h, w = rgb.shape[:2]
    small = cv2.resize(rgb, (w // 2, h // 2), interpolation=cv2.INTER_AREA)
    h, w = small.shape[:2]
    if w < width or h < height:
        raise SystemExit(f"bench: a photograph is smaller than {width} x {height} at half size")
    top, left = (h - height) // 2, (w - width) // 2
    return np.ascontiguousarray(small[top:top + height, left:left + width])


def load_photographs(quick):
    photos = {name: read_rgb(ROOT / "tests" / "data" / f"{name}.png") for name in COMMITTED}
    if not quick:
        for name, path in DEBIAN_PHOTOS.items():
            photos[name] = half_size_crop(read_rgb(path), *DEBIAN_CROP)
    return photos


def to_uint8(values):
    return np.clip(np.rint(values), 0, 255).astype(np.uint8)


def add_gaussian(rgb, sigma, seed):
    rng = np.random.default_rng(seed)
    return to_uint8(rgb.astype(np.float64) + rng.normal(0.0, sigma, rgb.shape))


def add_chroma_blotches(rgb, sigma, seed):
    """Smooth noise in Cb and Cr (BT.601, full range); Y stays as it is."""
    rng = np.random.default_rng(seed)
    r, g, b = (rgb[..., c].astype(np.float64) for c in range(3))
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = (b - y) / 1.772
    cr = (r - y) / 1.402
    for plane in (cb, cr):
        field = cv2.GaussianBlur(rng.normal(size=y.shape), (0, 0), CHROMA_BLUR)
        plane += field * (sigma / field.std())
    r = y + 1.402 * cr
    b = y + 1.772 * cb
    g = (y - 0.299 * r - 0.114 * b) / 0.587
    return to_uint8(np.dstack([r, g, b]))


def make_noisy(rgb, condition, seed):
    if condition.kind == "chroma":
        return add_chroma_blotches(rgb, condition.sigma, seed)
    return add_gaussian(rgb, condition.sigma, seed)


# ---- The denoisers ------------------------------------------------------------------------


class Grainmend:
    """Silent runs of the module in the emulated host (scripts/denoise)."""

    def __init__(self, prefix):
        self.prefix = Path(prefix)
        # One wineserver for the bench's runs, as an image editor keeps its plug-ins'
        # process started: scripts/wine-run starts it at the first run, and it ends by
        # itself a minute after the last.
        self.env = dict(os.environ, GM_WINEPREFIX=str(self.prefix), GM_WINESERVER_PERSIST="60")

    def settings_folder(self):
        return self.prefix / "drive_c" / "users" / getpass.getuser() / "AppData" / "Roaming" / SETTINGS_FOLDER

    def use_workers(self, count):
        """Writes the preferences file with 'prTc' = count (0: the default count) and
        removes the last-used settings, so every run starts from the defaults."""
        folder = self.settings_folder()
        folder.mkdir(parents=True, exist_ok=True)
        (folder / LAST_USED_FILE).unlink(missing_ok=True)
        text = (
            '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">\r\n'
            '<rdf:Document rdf:about="" xmlns:gms="http://www.talvorenic.com/KV/2.0/prefs/">\r\n'
            f"<gms:VM_{PREF_THREAD_COUNT}>\r\n<rdf:Seq>\r\n<rdf:_1>-1,{count}</rdf:_1>\r\n"
            f"</rdf:Seq>\r\n</gms:VM_{PREF_THREAD_COUNT}>\r\n"
            "</rdf:Document></rdf:RDF>\r\n"
        )
        (folder / PREFERENCES_FILE).write_bytes(text.encode("gbk"))

    def preferences_rewritten(self):
        """True when the module wrote its own preferences file back (it reads the file
        before a run and saves it after one)."""
        path = self.settings_folder() / PREFERENCES_FILE
        return path.exists() and path.read_bytes().count(b"<gms:VM_") > 1

    def run(self, source, target, extra=(), measure=False, module=None):
        """Runs the filter (or another module); returns (seconds, peak resident
        kilobytes or None, the seconds of the selector calls and of the host's own
        procedures in them, from the host's report)."""
        command = [str(DENOISE), str(source), str(target), "--verbose", *extra]
        if measure:
            command = ["/usr/bin/time", "-v", *command]
        env = dict(self.env, GM_MODULE=str(module)) if module else self.env
        start = time.perf_counter()
        done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              check=False)
        seconds = time.perf_counter() - start
        if done.returncode != 0 or not Path(target).exists():
            sys.stderr.write(done.stdout + done.stderr)
            raise SystemExit(f"bench: scripts/denoise failed on {source} (exit {done.returncode})")
        peak = None
        found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr)
        if found:
            peak = int(found.group(1))
        calls = re.search(r"selector calls: ([0-9.]+) s", done.stdout)
        procedures = re.search(r"host procedures: ([0-9.]+) s", done.stdout)
        return (seconds, peak, float(calls.group(1)) if calls else float("nan"),
                float(procedures.group(1)) if procedures else float("nan"))


def run_nlm(rgb, condition):
    bgr = cv2.cvtColor(rgb, cv2.COLOR_RGB2BGR)
    out = cv2.fastNlMeansDenoisingColored(bgr, None, condition.nlm_h, condition.nlm_hcolor, 7, 21)
    return cv2.cvtColor(out, cv2.COLOR_BGR2RGB)


def run_skimage(rgb):
    out = denoise_wavelet(rgb / 255.0, method="BayesShrink", mode="soft", channel_axis=-1,
                          convert2ycbcr=True, rescale_sigma=True)
    return to_uint8(out * 255.0)


def run_magick(source, target, condition):
    threshold = f"{condition.im_threshold:g}%"
    if condition.kind == "chroma":
        steps = ["-colorspace", "YCbCr", "-channel", "G,B", "-wavelet-denoise", threshold, "+channel",
                 "-colorspace", "sRGB"]
    else:
        steps = ["-wavelet-denoise", threshold]
    subprocess.run(["convert", str(source), *steps, str(target)], check=True)
    return read_rgb(target)


# ---- Quality ------------------------------------------------------------------------------


def measure(clean, image):
    return (peak_signal_noise_ratio(clean, image, data_range=255),
            structural_similarity(clean, image, channel_axis=2, data_range=255))


def quality_job(grainmend, folder, name, clean, index, condition):
    tag = condition.name.replace(" ", "-")
    seed = 1000 * (index + 1) + CONDITIONS.index(condition)
    noisy = make_noisy(clean, condition, seed)
    noisy_path = folder / f"{name}-{tag}-noisy.png"
    write_rgb(noisy_path, noisy)
    outputs = {"noisy": noisy}
    gm_path = folder / f"{name}-{tag}-grainmend.png"
    grainmend.run(noisy_path, gm_path)
    outputs["grainmend"] = read_rgb(gm_path)
    for code, (_, settings) in factory_presets().items():
        preset_path = folder / f"{name}-{tag}-grainmend-{code}.png"
        grainmend.run(noisy_path, preset_path, settings)
        outputs[f"preset:{code}"] = read_rgb(preset_path)
    outputs["nlm"] = run_nlm(noisy, condition)
    write_rgb(folder / f"{name}-{tag}-nlm.png", outputs["nlm"])
    outputs["skimage"] = run_skimage(noisy)
    write_rgb(folder / f"{name}-{tag}-skimage.png", outputs["skimage"])
    outputs["magick"] = run_magick(noisy_path, folder / f"{name}-{tag}-magick.png", condition)
    return name, condition.name, {method: measure(clean, image) for method, image in outputs.items()}


def run_quality(grainmend, work, quick, jobs):
    folder = work / "quality"
    folder.mkdir(parents=True, exist_ok=True)
    photos = load_photographs(quick)
    for name, clean in photos.items():
        write_rgb(folder / f"{name}-clean.png", clean)
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(quality_job, grainmend, folder, name, clean, index, condition)
                   for index, (name, clean) in enumerate(photos.items()) for condition in CONDITIONS]
        for future in concurrent.futures.as_completed(futures):
            name, condition, scores = future.result()
            results[(name, condition)] = scores
    return list(photos), results


def best_presets(names, results):
    """Per noise kind, the factory preset of the best mean PSNR, copied into each
    photograph's "preset" scores (as NLM gets its best h per noise level)."""
    presets = factory_presets()
    chosen = {}
    for condition in CONDITIONS:
        def mean_psnr(code):
            return statistics.fmean(results[(n, condition.name)][f"preset:{code}"][0] for n in names)
        best = max(presets, key=mean_psnr)
        chosen[condition.name] = f"{presets[best][0]} ({best})"
        for n in names:
            results[(n, condition.name)]["preset"] = results[(n, condition.name)][f"preset:{best}"]
    return chosen


def quality_tables(names, results):
    chosen = best_presets(names, results)
    lines = [f"### Quality: mean PSNR (dB) / SSIM over {len(names)} photographs ({', '.join(names)})", ""]
    lines.append("| noise | " + " | ".join(METHOD_TITLES[m] for m in METHODS) +
                 " | Grainmend - NLM | ahead of both wavelets |")
    lines.append("|---" * (len(METHODS) + 3) + "|")
    for condition in CONDITIONS:
        means = {}
        for method in METHODS:
            scores = [results[(name, condition.name)][method] for name in names]
            means[method] = (statistics.fmean(s[0] for s in scores), statistics.fmean(s[1] for s in scores))
        cells = [f"{means[m][0]:.2f} / {means[m][1]:.3f}" for m in METHODS]
        gap = means["grainmend"][0] - means["nlm"][0]
        ahead = all(means["grainmend"][0] > means[m][0] for m in ("skimage", "magick"))
        lines.append(f"| {condition.name} | " + " | ".join(cells) +
                     f" | {gap:+.2f} dB | {'yes' if ahead else 'no'} |")
    lines += ["", "### Quality by photograph: PSNR (dB)", ""]
    lines.append("| photograph | noise | " + " | ".join(METHOD_TITLES[m] for m in METHODS) + " |")
    lines.append("|---" * (len(METHODS) + 2) + "|")
    for name in names:
        for condition in CONDITIONS:
            scores = results[(name, condition.name)]
            lines.append(f"| {name} | {condition.name} | " +
                         " | ".join(f"{scores[m][0]:.2f}" for m in METHODS) + " |")
    lines += ["", "Best factory preset per noise kind (of " + str(len(factory_presets())) + ", by mean PSNR): " +
              "; ".join(f"{c.name}: {chosen[c.name]}" for c in CONDITIONS) + "."]
    lines += ["", "PSNR over all samples; SSIM is scikit-image's structural_similarity (7 x 7 window, the mean "
              "over the three channels). Peers' settings: OpenCV fastNlMeansDenoisingColored (template 7, search 21) with "
              + ", ".join(f"h = hColor = {c.nlm_h}" if c.nlm_h == c.nlm_hcolor else f"h = {c.nlm_h}, hColor = {c.nlm_hcolor}"
                          for c in CONDITIONS)
              + " for " + ", ".join(c.name for c in CONDITIONS) + "; scikit-image denoise_wavelet "
              "(BayesShrink, soft, channel_axis=-1, convert2ycbcr=True, rescale_sigma=True, its own sigma "
              "estimate); ImageMagick -wavelet-denoise " + ", ".join(f"{c.im_threshold:g}%" for c in CONDITIONS)
              + " (chroma blotches: on Cb and Cr only, through -colorspace YCbCr)."]
    return lines


# ---- Speed and memory ---------------------------------------------------------------------


def large_images(work):
    """The speed runs' images, made once: 12 MP (a 4000 x 3000 crop) at 8 and 16 bits and
    24 MP (the whole scan scaled to 6000 x 4000), with noise of sigma 10, each as PNG
    (compressed by the host's codec) and as binary PPM (no codec work)."""
    folder = work / "speed"
    folder.mkdir(parents=True, exist_ok=True)
    names = ["12mp-8bit", "12mp-16bit", "24mp-8bit"]
    paths = {f"{n}.{e}": folder / f"{n}.{e}" for n in names for e in ("png", "ppm")}
    if not all(p.exists() for p in paths.values()):
        source = read_rgb(LARGE_SOURCE)
        h, w = source.shape[:2]
        top, left = (h - 3000) // 2, (w - 4000) // 2
        twelve = add_gaussian(np.ascontiguousarray(source[top:top + 3000, left:left + 4000]), 10, 12)
        images = {
            "12mp-8bit": twelve,
            "12mp-16bit": twelve.astype(np.uint16) * 257,
            "24mp-8bit": add_gaussian(cv2.resize(source, (6000, 4000), interpolation=cv2.INTER_CUBIC), 10, 24),
        }
        for name, image in images.items():
            for extension in ("png", "ppm"):
                if not cv2.imwrite(str(paths[f"{name}.{extension}"]), cv2.cvtColor(image, cv2.COLOR_RGB2BGR)):
                    raise SystemExit(f"bench: cannot write {paths[f'{name}.{extension}']}")
    return paths, read_rgb(paths["12mp-8bit.png"])


def run_speed(grainmend, work, repeats, pass_through):
    paths, twelve = large_images(work)
    out = work / "speed"
    rows = []

    def timed(label, name, workers, extra=(), times=repeats, module=None):
        grainmend.use_workers(workers)
        target = out / ("out" + Path(name).suffix)
        runs = [grainmend.run(paths[name], target, extra, measure=True, module=module) for _ in range(times)]
        seconds = statistics.median(r[0] for r in runs)
        peak = max((r[1] or 0) for r in runs)
        rows.append((label, seconds, peak, statistics.median(r[2] for r in runs), statistics.median(r[3] for r in runs)))
        return seconds

    default = f"default workers ({DEFAULT_WORKERS})"
    results = {}
    for extension, how in (("png", "PNG"), ("ppm", "PPM")):
        results[extension] = timed(f"Grainmend, 12 MP 8-bit {how}, 8 workers ('prTc' 8)", f"12mp-8bit.{extension}", 8)
        timed(f"Grainmend, 12 MP 8-bit {how}, {default}", f"12mp-8bit.{extension}", 0)
    preferences_read = grainmend.preferences_rewritten()
    timed("Grainmend, 12 MP 16-bit PPM, 8 workers", "12mp-16bit.ppm", 8, ("--depth", "16"))
    timed(f"Grainmend, 12 MP 16-bit PPM, {default}", "12mp-16bit.ppm", 0, ("--depth", "16"))
    timed("Grainmend, 12 MP 16-bit PNG, 8 workers", "12mp-16bit.png", 8, ("--depth", "16"))
    host_alone = {}
    if pass_through:
        for extension, how in (("png", "PNG"), ("ppm", "PPM")):
            host_alone[how] = timed(f"host alone (a module that passes the pixels through), 12 MP 8-bit {how}",
                                    f"12mp-8bit.{extension}", 0, module=pass_through)
    timed("Grainmend, 24 MP 8-bit PPM, 8 workers", "24mp-8bit.ppm", 8, times=1)
    timed("Grainmend, 24 MP 8-bit PNG, 8 workers", "24mp-8bit.png", 8, times=1)

    condition = CONDITIONS[1]
    start = time.perf_counter()
    run_nlm(twelve, condition)
    nlm_seconds = time.perf_counter() - start

    lines = ["### Speed and memory", "",
             "Whole silent runs of scripts/denoise under Wine with a persistent wineserver: host start-up, "
             "reading and writing the image file, the noise profile (which always runs with the default "
             "worker count) and the render; median of "
             f"{repeats} (24 MP: one run). The image is a 12 MP crop of a painted scan with noise of sigma 10. "
             "Peak memory is the host process's maximum resident set size (/usr/bin/time -v).", "",
             "Selector calls: the wall time of the module's calls, what a user waits for in an editor; "
             "host procedures: the part of it spent in the host's own procedures (advanceState, "
             "progress, suites), as the host's report gives them.", "",
             "| run | seconds | selector calls | host procedures | NLM time / this | peak memory |",
             "|---|---|---|---|---|---|"]
    for label, seconds, peak, calls, procedures in rows:
        lines.append(f"| {label} | {seconds:.2f} | {calls:.2f} | {procedures:.2f} | {nlm_seconds / seconds:.1f}x "
                     f"| {peak / 1024:.0f} MiB |")
    lines.append(f"| OpenCV NLM, 12 MP 8-bit in memory, h = hColor = {condition.nlm_h}, {cv2.getNumThreads()} threads "
                 f"(its default) | {nlm_seconds:.2f} | | | 1.0x | |")
    lines += ["", "Goal, the whole 12 MP PNG run with 8 workers at least 3x faster than NLM: "
              f"{'met' if nlm_seconds / results['png'] >= 3 else 'not met'} "
              f"({nlm_seconds / results['png']:.1f}x; with PPM files {nlm_seconds / results['ppm']:.1f}x)."]
    for how, seconds in host_alone.items():
        lines.append(f"Goal, the host alone for 12 MP {how} at most a fifth of NLM's time: "
                     f"{'met' if seconds <= nlm_seconds / 5 else 'not met'} ({seconds / nlm_seconds:.2f} of it).")
    lines += [""] + largest_images(grainmend, work)
    if not preferences_read:
        lines.append("The module did not write its preferences file back: it does not read it yet, so the "
                     "'prTc' 8 runs used the default worker count too.")
    return lines


# The large images tried, smallest first: 50 MP (8688 x 5792, a 24 x 36 mm sensor's
# shape), then larger in the same shape. The first that does not complete ends a depth.
LADDER = [(8688, 5792), (10640, 7094), (12288, 8192)]


def largest_images(grainmend, work):
    """The largest 8- and 16-bit PPM of the ladder that complete (8 workers), their
    time and peak memory."""
    folder = work / "large"
    folder.mkdir(parents=True, exist_ok=True)
    grainmend.use_workers(8)
    lines = ["| largest image that completes | seconds | peak memory | next size |", "|---|---|---|---|"]
    for bits in (8, 16):
        best, failed = None, "none tried larger"
        for width, height in LADDER:
            path = folder / f"{width}x{height}-{bits}.ppm"
            if not path.exists():
                rng = np.random.default_rng(width + bits)
                row = rng.normal(128, 40, (1, width, 3))
                image = np.clip(row + rng.normal(0, 10, (height, 1, 3)), 0, 255).astype(np.uint8)
                if bits == 16:
                    image = image.astype(np.uint16) * 257
                cv2.imwrite(str(path), image)
            target = folder / f"out-{bits}.ppm"
            target.unlink(missing_ok=True)
            try:
                seconds, peak, _, _ = grainmend.run(path, target, ("--depth", str(bits)), measure=True)
            except SystemExit:
                failed = f"{width} x {height} ({width * height / 1e6:.0f} MP) did not complete"
                break
            best = (width, height, seconds, peak)
            path.unlink()
        if best:
            width, height, seconds, peak = best
            lines.append(f"| {bits}-bit PPM, {width} x {height} ({width * height / 1e6:.0f} MP) | {seconds:.2f} | "
                         f"{(peak or 0) / 1024:.0f} MiB | {failed} |")
        else:
            lines.append(f"| {bits}-bit PPM | | | {failed} |")
    return lines


# ---- Main ---------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--work", required=True, help="folder for the images made")
    parser.add_argument("--prefix", required=True, help="the Wine prefix of the runs")
    parser.add_argument("--quick", action="store_true", help="committed crops only, no speed runs")
    parser.add_argument("--no-speed", action="store_true")
    parser.add_argument("--no-quality", action="store_true")
    parser.add_argument("--repeats", type=int, default=3, help="timed runs of each kind (median)")
    parser.add_argument("--jobs", type=int, default=4, help="photographs filtered at once")
    parser.add_argument("--pass-through", help="a module that returns the pixels unchanged, for the host's own time")
    args = parser.parse_args()

    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    grainmend = Grainmend(args.prefix)
    # The first run makes the prefix and starts Wine for the others.
    warm = work / "warm-up.png"
    write_rgb(warm, np.full((64, 64, 3), 128, np.uint8))
    grainmend.run(warm, work / "warm-up-out.png")

    lines = [f"Grainmend bench, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {os.cpu_count()} processors; "
             f"OpenCV {cv2.__version__}, scikit-image {__import__('skimage').__version__}, "
             f"{subprocess.run(['convert', '-version'], capture_output=True, text=True).stdout.splitlines()[0]}", ""]
    if not args.no_quality:
        grainmend.use_workers(0)
        names, results = run_quality(grainmend, work, args.quick, args.jobs)
        lines += quality_tables(names, results) + [""]
    if not (args.no_speed or args.quick):
        lines += run_speed(grainmend, work, args.repeats, args.pass_through)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
