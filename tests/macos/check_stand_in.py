#!/usr/bin/env python3
"""The stand-in OpenGL framework of the macOS cross build must cover what the code
uses of Apple's API: every <OpenGL/...> header the code includes exists in the
stand-in, every CGL name the code uses is declared there, and every CGL function
is in the stand-in's link stub (.tbd), whose exports are exactly the functions the
header declares. Without this, a new Apple call would show up only as a compile or
link failure in the cross build, or, worse, be checked against a declaration
nobody compared with Apple's.

  check_stand_in.py FRAMEWORK_DIR SOURCE_FOLDER...
"""

import os
import re
import sys

CODE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".mm", ".m")
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRINGS = re.compile(r'"(?:\\.|[^"\\\n])*"')
INCLUDE = re.compile(r"#\s*include\s*<OpenGL/([^>]+)>")
NAME = re.compile(r"\b(k?CGL\w+)\b")
CALL = re.compile(r"\b(CGL\w+)\s*\(")


def code_files(folders):
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(CODE_SUFFIXES):
                    yield os.path.join(root, name)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    framework, folders = argv[1], argv[2:]
    headers_dir = os.path.join(framework, "Headers")
    header_text = ""
    for name in sorted(os.listdir(headers_dir)):
        with open(os.path.join(headers_dir, name)) as f:
            header_text += COMMENTS.sub(" ", f.read())
    declared = set(NAME.findall(header_text))
    declared_functions = set(CALL.findall(header_text))
    with open(os.path.join(framework, "OpenGL.tbd")) as f:
        tbd = f.read()
    stub = set(re.findall(r"\b_(CGL\w+)\b", tbd))

    problems = []
    used = set()
    for path in code_files(folders):
        with open(path, errors="replace") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            if not os.path.isfile(os.path.join(headers_dir, header)):
                problems.append(f"{path} includes <OpenGL/{header}>, which the stand-in does not have")
        code = STRINGS.sub('""', COMMENTS.sub(" ", text))
        for name in sorted(set(NAME.findall(code))):
            used.add(name)
            if name not in declared:
                problems.append(f"{path} uses {name}, which is not in the stand-in header")
        for name in sorted(set(CALL.findall(code))):
            if name not in stub:
                problems.append(f"{path} calls {name}, which is not in the stand-in OpenGL.tbd")
    if declared_functions != stub:
        problems.append(f"the stand-in header declares {sorted(declared_functions)} "
                        f"but OpenGL.tbd exports {sorted(stub)}")
    for problem in problems:
        print(f"FAILED: {problem}")
    if problems:
        return 1
    print(f"the stand-in covers the code's Apple names: {sorted(used)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
