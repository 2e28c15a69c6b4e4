#!/usr/bin/env python3
"""The checks of the macOS bundle built on Linux by scripts/macos, one per call so
that ctest names each:

  check_bundle.py slices BUNDLE            universal, arm64 and x86_64, each MH_BUNDLE
  check_bundle.py exports BUNDLE           exactly _plugMain and _SetLogCallback
  check_bundle.py dylibs BUNDLE            only libSystem and the OpenGL framework
  check_bundle.py minos BUNDLE VERSION     LC_BUILD_VERSION macOS with that minimum
  check_bundle.py signature BUNDLE [--tamper]
                                           the arm64 slice's ad-hoc signature holds;
                                           --tamper changes one byte of code first,
                                           which must make the check fail
  check_bundle.py plist BUNDLE VERSION IDENTIFIER
  check_bundle.py no-paths BUNDLE TEXT...  none of the texts (build folders, the
                                           user's home and name) inside the binary
  check_bundle.py same BUNDLE OTHER        the two bundles have the same bytes
"""

import os
import plistlib
import sys

# The checks run from the source tree: leave no compiled cache behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import macho  # noqa: E402

EXPORTS = ["_SetLogCallback", "_plugMain"]
ALLOWED_DYLIBS = {
    "/usr/lib/libSystem.B.dylib",
    "/System/Library/Frameworks/OpenGL.framework/Versions/A/OpenGL",
}


def executable(bundle):
    with open(os.path.join(bundle, "Contents", "Info.plist"), "rb") as f:
        name = plistlib.load(f)["CFBundleExecutable"]
    return os.path.join(bundle, "Contents", "MacOS", name)


def images(bundle):
    with open(executable(bundle), "rb") as f:
        data = f.read()
    return [(arch, macho.Slice(part)) for arch, part in macho.slices(data)]


def check_slices(bundle):
    found = images(bundle)
    archs = sorted(arch for arch, _ in found)
    problems = [] if archs == ["arm64", "x86_64"] else [f"slices {archs}, expected arm64 and x86_64"]
    with open(executable(bundle), "rb") as f:
        if int.from_bytes(f.read(4), "big") != macho.FAT_MAGIC:
            problems.append("not a universal binary")
    for arch, image in found:
        if image.arch != arch:
            problems.append(f"the {arch} entry holds a {image.arch} image")
        if image.filetype != macho.MH_BUNDLE:
            problems.append(f"{arch}: file type {image.filetype}, expected MH_BUNDLE ({macho.MH_BUNDLE})")
    return problems, f"slices {archs}, all MH_BUNDLE"


def check_exports(bundle):
    problems = []
    for arch, image in images(bundle):
        trie = image.exported_names()
        if trie != EXPORTS:
            problems.append(f"{arch}: export trie {trie}, expected {EXPORTS}")
        table = sorted(image.external_symbols())
        if table != EXPORTS:
            problems.append(f"{arch}: external symbols {table}, expected {EXPORTS}")
    return problems, f"each slice exports {EXPORTS}"


def check_dylibs(bundle):
    problems = []
    for arch, image in images(bundle):
        for name in image.dylibs():
            if name not in ALLOWED_DYLIBS:
                problems.append(f"{arch}: loads {name}, which is not on the allow-list {sorted(ALLOWED_DYLIBS)}")
        if "/usr/lib/libSystem.B.dylib" not in image.dylibs():
            problems.append(f"{arch}: does not load libSystem")
    return problems, "libraries: " + ", ".join(sorted({n for _, i in images(bundle) for n in i.dylibs()}))


def check_minos(bundle, version):
    want = version if version.count(".") == 2 else version + ".0"
    problems = []
    for arch, image in images(bundle):
        versions = image.build_versions()
        if versions != [(macho.PLATFORM_MACOS, want)]:
            problems.append(f"{arch}: build versions {versions}, expected macOS (1) minos {want}")
    return problems, f"minos {want} on every slice"


def check_signature(bundle, tamper=False):
    found = dict(images(bundle))
    if "arm64" not in found:
        return ["no arm64 slice"], ""
    image = found["arm64"]
    if tamper:
        # One byte of the first page after the load commands: code the hashes cover.
        data = bytearray(image.data)
        data[0x1000] ^= 0xFF
        image = macho.Slice(bytes(data))
    return macho.verify_code_signature(image)


def check_plist(bundle, version, identifier):
    path = os.path.join(bundle, "Contents", "Info.plist")
    try:
        with open(path, "rb") as f:
            info = plistlib.load(f)
    except Exception as error:  # any parse failure is the finding
        return [f"{path} does not parse: {error}"], ""
    expected = {
        "CFBundleIdentifier": identifier,
        "CFBundleExecutable": "Vex_Lumenshade",
        "CFBundlePackageType": "BNDL",
        "CFBundleShortVersionString": version,
        "CFBundleVersion": version,
        "LSMinimumSystemVersion": "11.0",
    }
    problems = [f"{key} is {info.get(key)!r}, expected {value!r}" for key, value in expected.items()
                if info.get(key) != value]
    if not os.path.isfile(os.path.join(bundle, "Contents", "MacOS", str(info.get("CFBundleExecutable")))):
        problems.append("CFBundleExecutable names no file in Contents/MacOS")
    return problems, f"Info.plist: {expected}"


def check_no_paths(bundle, texts):
    with open(executable(bundle), "rb") as f:
        data = f.read()
    problems = [f"the binary contains '{t}'" for t in texts if t and t.encode() in data]
    return problems, f"none of {len(texts)} build paths and names inside"


def check_same(bundle, other):
    problems = []
    for root, _, files in os.walk(bundle):
        for name in files:
            mine = os.path.join(root, name)
            theirs = os.path.join(other, os.path.relpath(mine, bundle))
            if not os.path.isfile(theirs):
                problems.append(f"{theirs} is missing")
                continue
            with open(mine, "rb") as a, open(theirs, "rb") as b:
                if a.read() != b.read():
                    problems.append(f"{os.path.relpath(mine, bundle)} differs")
    return problems, f"{bundle} and {other} have the same bytes"


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    check, bundle, rest = argv[1], argv[2], argv[3:]
    try:
        if check == "slices":
            problems, summary = check_slices(bundle)
        elif check == "exports":
            problems, summary = check_exports(bundle)
        elif check == "dylibs":
            problems, summary = check_dylibs(bundle)
        elif check == "minos":
            problems, summary = check_minos(bundle, rest[0])
        elif check == "signature":
            problems, summary = check_signature(bundle, tamper="--tamper" in rest)
        elif check == "plist":
            problems, summary = check_plist(bundle, rest[0], rest[1])
        elif check == "no-paths":
            problems, summary = check_no_paths(bundle, rest)
        elif check == "same":
            problems, summary = check_same(bundle, rest[0])
        else:
            print(f"unknown check {check}\n{__doc__}", file=sys.stderr)
            return 2
    except (OSError, KeyError, IndexError, ValueError, macho.MachOError) as error:
        print(f"{check}: FAILED: {error}")
        return 1
    for problem in problems:
        print(f"{check}: FAILED: {problem}")
    if problems:
        return 1
    print(f"{check}: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
