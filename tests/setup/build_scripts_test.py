#!/usr/bin/env python3
"""The build's own checking scripts against small fixtures made here:

    build_scripts_test.py skips          scripts/test-skips
    build_scripts_test.py unity-names    scripts/unity-names (needs the cross compiler)
    build_scripts_test.py art-cache      scripts/artgen-cached (with a stand-in artgen.py)

Prints each failed check and ends with status 1 when one failed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FAILURES = []


def check(what, expected, actual):
    if expected != actual:
        FAILURES.append(what)
        print("FAIL %s\n  expected: %r\n  actual:   %r" % (what, expected, actual))


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


# --- scripts/test-skips ---------------------------------------------------------------------

SKIP_CALL = re.compile(r"GTEST_SKIP\(\)\s*<<\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+)")
SKIP_ANY = re.compile(r"GTEST_SKIP\(\)\s*<<\s*(\w+)")


def skip_reasons_in_tests():
    """Every reason a test of the tree gives when it skips: the literal after GTEST_SKIP() <<
    (pieces joined), and for a reason held in a variable every string the file returns."""
    literal, computed = [], []
    for dirpath, _, files in os.walk(os.path.join(ROOT, "tests")):
        for f in files:
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.join(dirpath, f)
            with open(path, encoding="utf-8", errors="replace") as fh:
                text = fh.read()
            for m in SKIP_CALL.finditer(text):
                pieces = re.findall(r"\"((?:[^\"\\]|\\.)*)\"", m.group(1))
                literal.append((os.path.relpath(path, ROOT), "".join(pieces)))
            if any(not m.group(1).startswith("\"") for m in SKIP_ANY.finditer(text)):
                for r in re.findall(r"return\s+\"((?:[^\"\\]|\\.)*)\"", text):
                    computed.append((os.path.relpath(path, ROOT), r))
    return literal, computed


def result_file(folder, name, cases):
    """A GoogleTest XML result file with the given (case, skip reason or None) list."""
    rows = []
    for case, reason in cases:
        if reason is None:
            rows.append('<testcase name="%s" classname="Fixture" status="run" result="completed"/>' % case)
        elif isinstance(reason, tuple):   # ("failure", message)
            rows.append('<testcase name="%s" classname="Fixture" status="run" result="completed">'
                        '<failure message="%s" type=""/></testcase>' % (case, reason[1]))
        elif reason == "":
            rows.append('<testcase name="%s" classname="Fixture" status="run" result="skipped"/>' % case)
        else:
            rows.append('<testcase name="%s" classname="Fixture" status="run" result="skipped">'
                        '<skipped message="tests/x.cpp:12&#x0A;%s"/></testcase>' % (case, reason))
    with open(os.path.join(folder, name), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<testsuites><testsuite name="Fixture">%s'
                '</testsuite></testsuites>\n' % "".join(rows))


def test_skips():
    script = os.path.join(ROOT, "scripts", "test-skips")
    literal, computed = skip_reasons_in_tests()
    # The scan must see the tree's skips at all (a broken pattern would pass everything).
    check("the scan finds the high-contrast skips", True,
          sum(1 for _, r in literal if r == "high contrast") >= 5)
    check("the scan finds the reasons a visual-style check returns", True,
          any("no visual style is active" in r for _, r in computed))
    # Every reason in the tree is known to the script: a new or reworded skip that fires
    # would otherwise pass unnoticed, or drop out of the guarantees.
    for path, reason in literal + computed:
        kind = run([sys.executable, script, "--classify", reason]).stdout.strip()
        check("%s: skip reason %r is classified" % (path, reason), True, kind in ("guaranteed", "expected"))
    # Reasons the setup rules out, and ones it does not, written out here.
    for reason, kind in [("no visual style is active in this Wine prefix", "guaranteed"),
                         ("no BidiTest.txt in the system's Unicode data (package unicode-data); ", "guaranteed"),
                         ("high contrast", "guaranteed"),
                         ("no logo picture in this program's resources", "guaranteed"),
                         ("no visual styles", "guaranteed"),
                         ("the German keyboard map runs as toolkit_menus_tests_de", "expected"),
                         ("the double-byte code page runs as toolkit_popups_tests_zh", "expected"),
                         ("run by CrashesAndHangsEndTheRunWithTheInputWritten", "expected"),
                         ("the display keeps no maximised state", "expected"),
                         ("other system metrics", "guaranteed"),
                         ("the screen shows no gradients", "guaranteed"),
                         ("this machine has a printer", "expected"),
                         ("the rectangles are written out at 96 DPI", "expected"),
                         ("something new", "unknown")]:
        check("classify %r" % reason, kind, run([sys.executable, script, "--classify", reason]).stdout.strip())

    gui_log = "Label Time Summary:\ngui         =  12.00 sec*proc (3 tests)\nshell       =   1.00 sec*proc (1 test)\n"
    shell_log = "Label Time Summary:\nshell       =   1.00 sec*proc (1 test)\n"
    # (name, result files, ctest log, status, a line the output must hold)
    cases = [
        ("only an expected skip", [("a--p-1.xml", [("A", None), ("B", "this machine has a printer")])],
         gui_log, 0, r"^  a \(p\)  Fixture\.B: this machine has a printer$"),
        ("a guaranteed condition skipped", [("a--p-1.xml", [("A", "high contrast")])],
         gui_log, 1, r"FAILED: 1 case\(s\) skipped although the setup guarantees"),
        ("an unknown reason", [("box--p-2.xml", [("A", "the moon is full")])],
         gui_log, 1, r"FAILED: 1 case\(s\) skipped for a reason scripts/test-skips does not know"),
        ("no skips", [("a--p-1.xml", [("A", None)])], gui_log, 0, None),
        # A failed case is named with its message's first lines; the status is ctest's to give.
        ("a failed case", [("m--menus-3.xml", [("A", ("failure", "tests/m.cpp:40&#x0A;Expected equality of these values:&#x0A;  2&#x0A;  got&#x0A;    Which is: 3")), ("B", None)])],
         gui_log, 0, r"test: 1 test case\(s\) failed:\n  m \(menus\)  Fixture\.A\n    tests/m\.cpp:40\n    Expected equality of these values:\n      2\n      got\n        Which is: 3\n"),
        ("GUI programs ran, no result file", [], gui_log, 1, r"FAILED: 3 GUI test program\(s\) ran"),
        ("only shell tests ran, no result file", [], shell_log, 0, None),
        ("an unreadable result file", [("a--p-1.xml", None)], gui_log, 1, r"FAILED: unreadable results"),
        ("skipped by its suite's set-up, no reason", [("a--p-1.xml", [("A", "")])], gui_log, 1,
         r"^  a \(p\)  Fixture\.A: \(no reason given\)  UNKNOWN REASON$"),
    ]
    for name, files, log, status, line in cases:
        folder = tempfile.mkdtemp()
        try:
            for fname, rows in files:
                if rows is None:
                    with open(os.path.join(folder, fname), "w") as f:
                        f.write("<testsuites><testsuite")   # cut off while written
                else:
                    result_file(folder, fname, rows)
            with open(os.path.join(folder, "ctest.log"), "w") as f:
                f.write(log)
            res = run([sys.executable, script, folder, os.path.join(folder, "ctest.log")])
            check("%s: status" % name, status, res.returncode)
            if line:
                check("%s: output holds /%s/" % (name, line), True,
                      re.search(line, res.stdout, re.M) is not None)
        finally:
            shutil.rmtree(folder)


# --- scripts/unity-names --------------------------------------------------------------------

UNITY_FILES = {
    # Two static functions of one name with different parameters: in one unit they become
    # overloads, and a call of either file may pick the other's.
    "lib/a.cpp": "static int Clamp(int v) { return v < 0 ? 0 : v; }\n"
                 "int (*a_pick)(int) = Clamp;\n",
    "lib/b.cpp": "static double Clamp(double v) { return v > 1 ? 1 : v; }\n"
                 "double (*b_pick)(double) = Clamp;\n",
    # Names in anonymous namespaces meet the same way.
    "lib/c.cpp": "namespace { int s_count = 1; }\nint* c_count = &s_count;\n",
    "lib/d.cpp": "namespace { int s_count = 2; }\nint* d_count = &s_count;\n",
    # Names of their own: nothing to say.
    "lib/e.cpp": "static int EOwn(int v) { return v + 1; }\nint (*e_pick)(int) = EOwn;\n",
    # The same name in another target is no clash.
    "other/f.cpp": "static int Clamp(int v) { return v; }\nint (*f_pick)(int) = Clamp;\n",
}


def compile_fixture(build, files, target_of, flags):
    cxx = os.environ.get("TELV_CXX", "i686-w64-mingw32-g++-posix")
    if shutil.which(cxx) is None:
        cxx = "i686-w64-mingw32-g++"
    for rel in files:
        obj = os.path.join(build, "CMakeFiles", "%s.dir" % target_of(rel), rel + ".obj")
        os.makedirs(os.path.dirname(obj), exist_ok=True)
        res = run([cxx, "-c", "-O0"] + flags + [os.path.join(build, "..", rel), "-o", obj])
        if res.returncode != 0:
            raise RuntimeError("%s: %s" % (rel, res.stderr))


def test_unity_names():
    script = os.path.join(ROOT, "scripts", "unity-names")
    for flags in (["-g"], ["-g0"]):
        top = tempfile.mkdtemp()
        try:
            for rel, text in UNITY_FILES.items():
                os.makedirs(os.path.join(top, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(top, rel), "w") as f:
                    f.write(text)
            build = os.path.join(top, "build")
            os.makedirs(build)
            with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
                f.write("CMAKE_HOME_DIRECTORY:INTERNAL=%s\nTELV_UNITY_BUILD:BOOL=OFF\n" % top)
            # The targets are named after the folders; "other" gets a second file so that it
            # is looked at.
            compile_fixture(build, UNITY_FILES, lambda rel: rel.split("/")[0], flags)
            res = run([sys.executable, script, build])
            tag = " ".join(flags)
            check("%s: status with two clashes" % tag, 1, res.returncode)
            listed = re.findall(r"^(\w+): (\S+)$", res.stdout, re.M)
            check("%s: the clashing names and only they" % tag, [("lib", "Clamp"), ("lib", "s_count")],
                  sorted(listed))
            for rel in ("lib/a.cpp", "lib/b.cpp", "lib/c.cpp", "lib/d.cpp"):
                check("%s: %s is named" % (tag, rel), True, ("    " + rel) in res.stdout)
            # Renamed, the same fixture passes.
            for rel, old, new in (("lib/b.cpp", "Clamp", "BClamp"), ("lib/d.cpp", "s_count", "s_dCount")):
                p = os.path.join(top, rel)
                with open(p) as f:
                    text = f.read().replace(old, new)
                with open(p, "w") as f:
                    f.write(text)
            compile_fixture(build, ["lib/b.cpp", "lib/d.cpp"], lambda rel: "lib", flags)
            res = run([sys.executable, script, build])
            check("%s: status once renamed" % tag, 0, res.returncode)
            # A unity build folder is refused: it cannot tell the files apart.
            with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
                f.write("CMAKE_HOME_DIRECTORY:INTERNAL=%s\nTELV_UNITY_BUILD:BOOL=ON\n" % top)
            check("%s: a unity build folder is refused" % tag, 2, run([sys.executable, script, build]).returncode)
        finally:
            shutil.rmtree(top)


# --- scripts/artgen-cached ------------------------------------------------------------------

# A stand-in for artgen.py, put beside a copy of artgen-cached: it writes down each call, draws
# what the art folder's "pictures" file lists (one "<id> <file>" a line) into the out folder with
# the art's "version" inside, a resource script naming the bitmaps by path (icons by their image
# and group, as the real one does), a manifest listing every picture and the glyph source;
# "fail" in the art folder makes it fail after writing half of it.
FAKE_ARTGEN = r'''
import os, sys
art, out, rc = sys.argv[1:4]
with open(os.environ["ART_CALLS"], "a") as f:
    f.write(out + "\n")
version = open(os.path.join(art, "version")).read()
os.makedirs(out, exist_ok=True)
lines, manifest = ["// drawn"], []
for line in open(os.path.join(art, "pictures")):
    pid, fn = line.split()
    with open(os.path.join(out, fn), "w") as f:
        f.write("%s %s" % (fn, version))
    manifest.append("%s %s 16 16" % (pid, fn))
    if fn.endswith(".ico"):
        for part, kind in (("icon-image", 3), ("icon-group", 14)):
            name = fn[:-4] + "." + part
            with open(os.path.join(out, name), "w") as f:
                f.write(version)
            lines.append('%s %d "%s/%s"' % (pid, kind, out.replace(os.sep, "/"), name))
    else:
        lines.append('%s BITMAP "%s/%s"' % (pid, out.replace(os.sep, "/"), fn))
if os.path.exists(os.path.join(art, "fail")):
    sys.exit(1)
with open(os.path.join(out, "manifest.txt"), "w") as f:
    f.write("\n".join(manifest) + "\n")
with open(rc, "w") as f:
    f.write("\n".join(lines) + "\n")
with open(os.path.join(os.path.dirname(rc), "toolkit_glyphs.cpp"), "w") as f:
    f.write("// glyphs " + version)
'''


def test_art_cache():
    top = tempfile.mkdtemp(prefix="art-cache-")
    try:
        scripts = os.path.join(top, "scripts")
        os.mkdir(scripts)
        shutil.copy(os.path.join(ROOT, "scripts", "artgen-cached"), scripts)
        with open(os.path.join(scripts, "artgen.py"), "w") as f:
            f.write(FAKE_ARTGEN)
        art = os.path.join(top, "art")
        os.mkdir(art)
        with open(os.path.join(art, "pictures"), "w") as f:
            f.write("128 128_bar.bmp\n130 130_app.ico\n")
        with open(os.path.join(art, "version"), "w") as f:
            f.write("v1")
        calls = os.path.join(top, "calls")
        cache = os.path.join(top, "cache")

        def draw(clone, cache_setting=cache):
            """Runs artgen-cached for a clone's build folder; returns (status, calls so far, out)."""
            build = os.path.join(top, clone, "build")
            os.makedirs(build, exist_ok=True)
            out, rc = os.path.join(build, "art"), os.path.join(build, "art.rc")
            env = dict(os.environ, ART_CALLS=calls, TELV_ART_CACHE=cache_setting)
            res = run([sys.executable, os.path.join(scripts, "artgen-cached"), art, out, rc], env=env)
            drawn = open(calls).read().split() if os.path.exists(calls) else []
            return res.returncode, drawn, out, rc

        def read(path):
            if not os.path.exists(path):
                return None
            with open(path) as f:
                return f.read()

        # The first clone draws; the second copies every file, the resource script naming its
        # own out folder, and never draws.
        status, drawn, out1, _ = draw("one")
        check("art-cache: first clone draws", (0, 1), (status, len(drawn)))
        status, drawn, out2, rc2 = draw("two")
        check("art-cache: second clone does not draw", (0, 1), (status, len(drawn)))
        check("art-cache: every file of the drawing, the icon the manifest lists included",
              sorted(["128_bar.bmp", "130_app.ico", "130_app.icon-image", "130_app.icon-group",
                      "manifest.txt"]), sorted(os.listdir(out2)))
        check("art-cache: a picture's content", "130_app.ico v1", read(os.path.join(out2, "130_app.ico")))
        o2 = out2.replace(os.sep, "/")
        check("art-cache: the script names the second clone's folder",
              '// drawn\n128 BITMAP "%s/128_bar.bmp"\n130 3 "%s/130_app.icon-image"\n'
              '130 14 "%s/130_app.icon-group"\n' % (o2, o2, o2), read(rc2))
        check("art-cache: glyph source", "// glyphs v1",
              read(os.path.join(os.path.dirname(rc2), "toolkit_glyphs.cpp")))

        # A file an older drawing left in the out folder is not kept in the cache.
        with open(os.path.join(art, "version"), "w") as f:
            f.write("v2")
        os.makedirs(os.path.join(top, "three", "build", "art"))
        with open(os.path.join(top, "three", "build", "art", "old.bmp"), "w") as f:
            f.write("old")
        status, drawn, _, _ = draw("three")
        check("art-cache: a changed description draws again", (0, 2), (status, len(drawn)))
        status, drawn, out4, _ = draw("four")
        check("art-cache: and is then cached", (0, 2), (status, len(drawn)))
        check("art-cache: the new pictures", "128_bar.bmp v2", read(os.path.join(out4, "128_bar.bmp")))
        check("art-cache: nothing an older drawing left", False, os.path.exists(os.path.join(out4, "old.bmp")))

        # A failed drawing fails and stores nothing: the next clone draws again.
        with open(os.path.join(art, "fail"), "w") as f:
            f.write("")
        status, drawn, _, _ = draw("five")
        check("art-cache: a failed drawing fails", (1, 3), (status, len(drawn)))
        status, drawn, _, _ = draw("six")
        check("art-cache: and stored nothing", (1, 4), (status, len(drawn)))
        os.remove(os.path.join(art, "fail"))

        # TELV_ART_CACHE=off draws every time and stores nothing.
        entries = sorted(os.listdir(cache))
        for clone in ("seven", "eight"):
            draw(clone, "off")
        check("art-cache: off draws every time", 6, len(read(calls).split()))
        check("art-cache: off stores nothing", entries, sorted(os.listdir(cache)))
    finally:
        shutil.rmtree(top)


def main():
    which = sys.argv[1] if len(sys.argv) > 1 else ""
    if which == "skips":
        test_skips()
    elif which == "unity-names":
        test_unity_names()
    elif which == "art-cache":
        test_art_cache()
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
