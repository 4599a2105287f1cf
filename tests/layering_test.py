#!/usr/bin/env python3
"""The layering test: every #include "..." of every source against the map of the house.

The map is the fenced block of docs/house.md: one line per folder, what it holds, and after
"<-" the folders it may include ("nothing", or "anything" for the tests and their kin). A
folder may always include its own headers and the public ones (include/lofivox/). Fails on
any other edge, on a folder with sources that the map leaves out, and on a map line that
names no folder of the tree. Before the tree, it checks itself on small trees made to break
each rule. Usage: layering_test.py [REPOSITORY]
"""

import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".inc")
# The public headers (include/lofivox/) as their includes name them: under include/.
PUBLIC = "lofivox"
# Folders that hold no sources of the project: build trees, the page's node modules and its
# test output, hidden folders at any depth (the listening bench's bench/.venv holds the headers
# of the packages it installs), and virtual environments of Python (a folder with a
# pyvenv.cfg), wherever they are made.
SKIPPED = re.compile(r"^(build[^/]*|web/node_modules|web/test-output)(/|$)|(^|/)\.[^/]*$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MAP_LINE = re.compile(r"^(\S+)/\s+(.*?)\s*<-\s*(.*)$")


def read_map(text):
    """The fenced block's lines as {folder: allowed set or None for anything}, and problems."""
    blocks = re.findall(r"^```\n(.*?)^```", text, re.M | re.S)
    if len(blocks) != 1:
        return {}, [f"the map has {len(blocks)} fenced blocks, not one"]
    rows, problems = {}, []
    for line in blocks[0].splitlines():
        if not line.strip():
            continue
        m = MAP_LINE.match(line)
        if not m:
            problems.append(f"map line names no folder and what it may include: {line!r}")
            continue
        folder, _, allowed = m.groups()
        if folder in rows:
            problems.append(f"{folder}/ has two map lines")
        names = [name.strip().rstrip("/") for name in allowed.split(",")]
        if names == ["anything"]:
            rows[folder] = None
        elif names == ["nothing"]:
            rows[folder] = set()
        else:
            rows[folder] = set(names)
    return rows, problems


def source_folders(root):
    """{folder: [source files]} for every folder of the tree that holds sources."""
    found = {}
    for here, dirs, files in os.walk(root):
        rel = os.path.relpath(here, root).replace(os.sep, "/")
        if rel == ".":
            rel = ""
        dirs[:] = [d for d in dirs if not SKIPPED.search(f"{rel}/{d}".lstrip("/"))
                   and not os.path.isfile(os.path.join(here, d, "pyvenv.cfg"))]
        sources = sorted(f for f in files if f.endswith(SOURCE_SUFFIXES))
        if sources:
            found[rel] = [os.path.join(here, f) for f in sources]
    return found


def check(root, map_text):
    rows, problems = read_map(map_text)
    folders = source_folders(root)
    for folder in sorted(rows):
        if not os.path.isdir(os.path.join(root, folder)):
            problems.append(f"map line for {folder}/, which the tree does not have")
        allowed = rows[folder] or set()
        for name in sorted(allowed - set(rows)):
            problems.append(f"{folder}/ may include {name}/, which the map does not have")
    for folder, files in sorted(folders.items()):
        if folder not in rows:
            problems.append(f"{folder or '.'}/ holds sources but has no line in the map")
            continue
        allowed = rows[folder]
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                target = os.path.dirname(included)
                if target in ("", folder, PUBLIC) or allowed is None:
                    continue
                if target not in allowed:
                    rel = os.path.relpath(path, root)
                    problems.append(f'{rel}: #include "{included}": {folder}/ -> {target}/ '
                                    f"is not in the map")
    return problems


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def fence(lines):
    return "```\n" + "".join(line + "\n" for line in lines) + "```\n"


def self_check():
    """Each rule broken once in a small tree must be reported; the sound tree passes."""
    good_map = [
        "low/   the bottom   <- nothing",
        "high/  the top      <- low",
    ]
    good_tree = {
        "low/A.h": '#include "lofivox/lofivox.h"\n',
        "high/B.cpp": '#include "high/B.h"\n#include "low/A.h"\n',
        "high/B.h": "",
    }
    cases = [
        ("a sound tree", good_map, {}, 0),
        ("an upward edge", good_map, {"low/C.cpp": '#include "high/B.h"\n'}, 1),
        ("a folder left out of the map", good_map, {"side/D.cpp": ""}, 1),
        ("a map line naming no folder", good_map + ["just words"], {}, 1),
        ("a map line for a folder the tree lacks", good_map + ["gone/  x  <- low"], {}, 1),
        ("an include of a folder the map lacks", good_map + ["more/  x  <- missing"],
         {"more/E.cpp": ""}, 1),
        ("a virtual environment's headers", good_map,
         {"v/pyvenv.cfg": "", "v/lib/numpy/F.h": '#include "high/B.h"\n'}, 0),
    ]
    failures = []
    for name, lines, extra, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**good_tree, **extra})
            found = check(root, fence(lines))
        if (len(found) > 0) != (expected > 0):
            failures.append(f"self-check, {name}: expected {'a problem' if expected else 'none'},"
                            f" got {found}")
    return failures


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    failures = self_check()
    with open(os.path.join(root, "docs", "house.md"), encoding="utf-8") as f:
        problems = check(root, f.read())
    for line in failures + problems:
        print(line)
    if failures or problems:
        count = len(failures) + len(problems)
        print(f"layering_test: {count} problem{'' if count == 1 else 's'}")
        return 1
    print("layering_test: every include follows the map of the house")
    return 0


if __name__ == "__main__":
    sys.exit(main())
