#!/usr/bin/env python3
"""The about box, the update check and the preferences of the real module, through
scripts/denoise --about --dialog --ui-script, against a scripted update server on
127.0.0.1 (bounded in requests and time; no proxy). Screenshots for review go to
build/win32/screenshots. Each case is reported in GoogleTest's XML form (--xml).

usage: dialogs_e2e.py --build-dir DIR [--xml FILE]
"""
import os
import re
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing of the run lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from denoise_e2e import run_cases  # noqa: E402
from update_server import Reply, UpdateServer, refused_address  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = None
WORK = None
PROXY_VARIABLES = ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY")
REQUEST_LINE = "GET /%BC%EC%B2%E9%B8%FC%D0%C2/?v=5007&e=4&p=W HTTP/1.1"


def path(name):
    return os.path.join(WORK, name)


def wine_path(name):
    return "Z:" + name


def shot(name):
    folder = os.path.join(BUILD, "screenshots")
    os.makedirs(folder, exist_ok=True)
    return wine_path(os.path.join(folder, name))


def about_run(steps, server):
    """The about call with the script's steps (after the box came); returns the exit
    status, the output and the seconds the run took."""
    script = path("script-%d.txt" % time.monotonic_ns())
    with open(script, "w", encoding="utf-8") as out:
        out.write('wait-window "关于"\nwait-idle\n' + steps)
    env = dict(os.environ, GM_BUILD_DIR=BUILD, GRAINMEND_UPDATE_SERVER=server, no_proxy="127.0.0.1")
    for name in PROXY_VARIABLES:
        env.pop(name, None)
    started = time.monotonic()
    run = subprocess.run([os.path.join(ROOT, "scripts", "denoise"), "--about", "--dialog", "--ui-script", script],
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=180, env=env)
    return run.returncode, run.stdout + run.stderr, time.monotonic() - started


def read_dump(name):
    """{text: (left, top, right, bottom, visible, enabled)} of a dump's children."""
    children = {}
    with open(path(name), encoding="utf-8") as dump:
        for line in dump:
            m = re.match(r'child \S+ "((?:[^"\\]|\\.)*)" (-?\d+) (-?\d+) (-?\d+) (-?\d+) (\S+) (\S+)', line)
            if m:
                children[m.group(1)] = tuple(int(v) for v in m.groups()[1:5]) + (m.group(6), m.group(7))
    return children


def dump(name):
    return 'dump "%s"\n' % wine_path(path(name))


def open_and_check():
    """The update dialog from the about box, a check started with "现在检查"."""
    return ('click-text "检查更新"\nwait-window "更新"\nwait-idle\n' + dump("before.txt") +
            'click-text "现在检查"\nwait 2000\n')


CLOSE_ALL = 'close\nwait-window "关于"\nclose\n'


class UpdateCheck(unittest.TestCase):
    def check(self, reply, steps, max_requests=2):
        with UpdateServer(reply, max_requests=max_requests, max_seconds=90) as server:
            status, output, seconds = about_run(steps, server.address)
        return status, output, seconds, server.requests

    def test_a_newer_build_is_announced_with_its_version(self):
        status, output, _, requests = self.check(
            Reply(200, b"5008 5010"),
            open_and_check() + dump("newer.txt") + 'screenshot "%s"\n' % shot("update-newer.png") + CLOSE_ALL)
        self.assertEqual(status, 0, output)
        self.assertEqual(requests, [(REQUEST_LINE, "TalvorenicAutoUpdateAgent")])
        before = read_dump("before.txt")
        self.assertIn("更新信息还没有被检查", before)
        self.assertIn("现在检查", before)
        after = read_dump("newer.txt")
        self.assertIn("更新Grainmend插件", after)
        self.assertIn("最新版本：5.0 (build 5007)", after)
        self.assertIn("新版本：5.0 (build 5010)", after)
        self.assertEqual(after["下载"][4], "visible")

    def test_the_same_build_is_no_update(self):
        status, output, _, requests = self.check(
            Reply(200, b"5007"), open_and_check() + dump("same.txt") +
            'screenshot "%s"\n' % shot("update-same.png") + CLOSE_ALL)
        self.assertEqual(status, 0, output)
        self.assertEqual(len(requests), 1)
        after = read_dump("same.txt")
        self.assertIn("没有可用的更新Grainmend插件", after)
        self.assertNotIn("下载", after)

    def test_malformed_replies_and_error_pages_fail_quietly(self):
        for reply in (Reply(200, b"garbage 5008"), Reply(500, b"9999"), Reply(200, b"1" * (2 * 1024 * 1024))):
            with self.subTest(status=reply.status, body=reply.body[:12]):
                status, output, _, requests = self.check(reply, open_and_check() + dump("bad.txt") + CLOSE_ALL)
                self.assertEqual(status, 0, output)
                self.assertEqual(len(requests), 1)
                self.assertIn("试图连接到服务器时发生错误！", read_dump("bad.txt"))

    def test_a_refused_connection_fails_quietly(self):
        status, output, _ = about_run(open_and_check() + dump("refused.txt") +
                                      'screenshot "%s"\n' % shot("update-refused.png") + CLOSE_ALL,
                                      refused_address())
        self.assertEqual(status, 0, output)
        self.assertIn("试图连接到服务器时发生错误！", read_dump("refused.txt"))

    def test_closing_during_a_stalled_check_ends_the_call_within_the_time_out(self):
        status, output, seconds, requests = self.check(
            Reply(200, b"5008", stall=60), open_and_check() + dump("slow.txt") + CLOSE_ALL, max_requests=1)
        self.assertEqual(status, 0, output)
        self.assertEqual(len(requests), 1)
        self.assertIn("检查更新...", read_dump("slow.txt"))
        # The start of Wine and the box take a few seconds, the request's time-out 10.
        self.assertLess(seconds, 40)

    def test_an_update_found_after_the_dialog_closed_opens_it_by_itself(self):
        status, output, _, _ = self.check(
            Reply(200, b"5008 5010", stall=2),
            'click-text "检查更新"\nwait-window "更新"\nclick-text "现在检查"\nclose\n'
            'wait 300\nwait-window "更新" 15000\nwait-idle\n' + dump("itself.txt") + CLOSE_ALL)
        self.assertEqual(status, 0, output)
        self.assertIn("更新Grainmend插件", read_dump("itself.txt"))


class AboutAndPreferences(unittest.TestCase):
    def test_the_about_box_names_the_product_and_its_version(self):
        status, output, _ = about_run(dump("about.txt") + 'screenshot "%s"\nclose\n' % shot("about.png"),
                                      refused_address())
        self.assertEqual(status, 0, output)
        about = read_dump("about.txt")
        for text in ("Grainmend滤镜", "v5.0 (build 5007-01)", "检查更新", "首选项", "好"):
            self.assertIn(text, about)
        self.assertNotIn("取消", about)

    def test_the_preferences_show_both_tabs_in_both_themes_and_cancel_restores(self):
        # The tab "性能" sits right of "接口" in the bar at the top; the theme's field
        # opens its menu, whose second item is "银色".
        steps = 'click-text "首选项"\nwait-window "首选项"\nwait-idle\n'
        steps += dump("prefs-black.txt") + 'screenshot "%s"\n' % shot("preferences-interface-black.png")
        steps += 'click 75 14\nwait-idle\nscreenshot "%s"\n' % shot("preferences-performance-black.png")
        steps += 'click 30 14\nwait-idle\nclick 200 70\nkey down\nkey down\nkey enter\nwait-idle\n' + dump("prefs-silver.txt")
        steps += 'screenshot "%s"\n' % shot("preferences-interface-silver.png")
        steps += 'click 75 14\nwait-idle\nscreenshot "%s"\n' % shot("preferences-performance-silver.png")
        steps += 'click-text "取消"\nwait-window "关于"\nwait-idle\n'
        steps += 'click-text "首选项"\nwait-window "首选项"\nwait-idle\n' + dump("prefs-again.txt")
        steps += 'close\nwait-window "关于"\nclose\n'
        status, output, _ = about_run(steps, refused_address())
        self.assertEqual(status, 0, output)
        black = read_dump("prefs-black.txt")
        self.assertIn("中灰", black)
        self.assertEqual(black["亮度"][5], "enabled")
        self.assertEqual(black["复位"][4], "visible")
        silver = read_dump("prefs-silver.txt")
        self.assertEqual(silver["亮度"][5], "disabled")
        again = read_dump("prefs-again.txt")
        self.assertEqual(again["亮度"][5], "enabled")


def main():
    def setup(build, work):
        global BUILD, WORK
        BUILD, WORK = build, work
    return run_cases(sys.modules[__name__], "dialogs_e2e", "dialogs-e2e-", setup)


if __name__ == "__main__":
    sys.exit(main())
