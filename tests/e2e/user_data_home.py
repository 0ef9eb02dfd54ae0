#!/usr/bin/env python3
"""A stand-in of a user's data home for the Windows tests, and the check that they left
it as it was.

The test programs that run the module run with XDG_DATA_HOME set to this folder, where
scripts/denoise would keep the user's Wine prefix. `make` writes a user's settings files
into that prefix's settings folder; `check` (after every such program) fails when any
file or folder of it was added, removed or changed, then removes it. A program that
wrongly ran in the user's prefix would have made it a real prefix, or rewritten the
last-used values.

usage: user_data_home.py make|check DIR
"""
import hashlib
import os
import shutil
import sys

SETTINGS = os.path.join("grainmend", "wineprefix", "drive_c", "users", "someone", "AppData", "Roaming",
                        "Talvorenic", "GM", "5.2", "设置")
FILES = {
    "LastUsed.xml": "<!-- a user's last-used values: stvK 37, stvL 11 -->\r\n",
    "首选项.xml": "<!-- a user's preferences -->\r\n",
    "Portraits_Soft_skin.xml": "<!-- a user's preset -->\r\n",
}


def snapshot(folder):
    """Every path below the folder, with the digest of each file's bytes."""
    seen = {}
    for here, dirs, files in os.walk(folder):
        for name in dirs:
            seen[os.path.relpath(os.path.join(here, name), folder)] = "folder"
        for name in files:
            path = os.path.join(here, name)
            with open(path, "rb") as f:
                seen[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return seen


def manifest_of(folder):
    return os.path.normpath(folder) + ".manifest"


def make(folder):
    shutil.rmtree(folder, ignore_errors=True)
    settings = os.path.join(folder, SETTINGS)
    os.makedirs(settings)
    for name, text in FILES.items():
        with open(os.path.join(settings, name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(manifest_of(folder), "w", encoding="utf-8") as f:
        for path, digest in sorted(snapshot(folder).items()):
            f.write("%s\t%s\n" % (digest, path))
    return 0


def check(folder):
    try:
        with open(manifest_of(folder), encoding="utf-8") as f:
            before = dict(reversed(line.rstrip("\n").split("\t", 1)) for line in f)
    except OSError as error:
        print("no record of the user's data home as it was made: %s" % error)
        return 1
    after = snapshot(folder) if os.path.isdir(folder) else {}
    changes = sorted(set(before) ^ set(after)) + sorted(p for p in set(before) & set(after) if before[p] != after[p])
    for path in changes[:20]:
        state = "added" if path not in before else "removed" if path not in after else "changed"
        print("the tests touched the user's data home: %s %s" % (path, state))
    shutil.rmtree(folder, ignore_errors=True)
    os.remove(manifest_of(folder))
    if not changes:
        print("the user's data home %s is as it was made" % folder)
    return 1 if changes else 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        sys.exit(__doc__)
    sys.exit(make(sys.argv[2]) if sys.argv[1] == "make" else check(sys.argv[2]))
