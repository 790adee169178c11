#!/usr/bin/env python3
"""Checks that every connection of ours names its receiver: no QObject::connect without a
context object, and no QTimer::singleShot, QShortcut, QHostInfo::lookupHost or permission
request that calls a function without one. QT_NO_CONTEXTLESS_CONNECT makes the compiler refuse
the same calls from Qt 6.7 on; this asks clang-query, on the build's own compile commands, so
that Qt 6.4 keeps the rule too. Usage: connections.py CLANG_QUERY SOURCE_DIR BUILD_DIR"""
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys

# On the declaration the call resolves to, so that a lambda, a function pointer, a functor or
# a std::function alike are found, and a call that names a receiver is not.
MATCHER = r"""
set output diag
let receiver hasType(hasCanonicalType(pointsTo(cxxRecordDecl(isSameOrDerivedFrom("::QObject")))))
match expr(anyOf(
  callExpr(callee(functionDecl(anyOf(
    cxxMethodDecl(hasName("::QObject::connect"), parameterCountIs(3)),
    cxxMethodDecl(hasName("::QTimer::singleShot"), unless(hasAnyParameter(receiver))),
    cxxMethodDecl(hasName("::QHostInfo::lookupHost"), parameterCountIs(2)),
    cxxMethodDecl(hasName("::QCoreApplication::requestPermission"), parameterCountIs(2)))))),
  cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofClass(hasName("::QShortcut")),
    isTemplateInstantiation(), unless(hasParameter(2, receiver)))))))
"""
# Only files that could hold such a call are parsed: a source that names one of these, or
# includes (through our own headers) one that does.
NAMES = re.compile(r"connect|singleShot|QShortcut|lookupHost|requestPermission")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

clang_query, source, build = sys.argv[1], pathlib.Path(sys.argv[2]).resolve(), pathlib.Path(sys.argv[3]).resolve()
try:
    entries = json.loads((build / "compile_commands.json").read_text(encoding="utf-8"))
except OSError as error:
    sys.exit(f"no compile commands: {error} (CMAKE_EXPORT_COMPILE_COMMANDS)")
ours = sorted({e["file"] for e in entries if pathlib.Path(e["file"]).resolve().is_relative_to(source)
               and not pathlib.Path(e["file"]).resolve().is_relative_to(build)})

named = {}
def names_one(path):
    """Whether the file, or one of our headers it includes, names a call to look at."""
    if path not in named:
        try:
            text = path.read_text(encoding="utf-8")
        except OSError:
            text = ""
        named[path] = False
        found = bool(NAMES.search(text))
        for target in INCLUDE.findall(text):
            for base in (source, path.parent):
                header = (base / target).resolve()
                if header.is_file() and not found:
                    found = names_one(header)
        named[path] = found
    return named[path]

candidates = [f for f in ours if names_one(pathlib.Path(f).resolve())]
if not candidates:
    sys.exit(f"no source of ours in {build / 'compile_commands.json'}: build first")

# The rule as Qt 6.7 and later would keep it, with the context-less overloads in sight.
args = ["-p", str(build), "-f", "/dev/stdin", "--extra-arg=-w", "--extra-arg=-UQT_NO_CONTEXTLESS_CONNECT"]
def query(batch):
    run = subprocess.run([clang_query, *args, *batch], input=MATCHER, capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr

workers = min(4, os.cpu_count() or 1)
batches = [candidates[i::workers * 3] for i in range(workers * 3)]
faults, errors = set(), []
with concurrent.futures.ThreadPoolExecutor(workers) as pool:
    for status, output in pool.map(query, [b for b in batches if b]):
        for line in output.splitlines():
            where = re.match(r"(/\S+?):(\d+):\d+: note: \"root\" binds here", line)
            if where and pathlib.Path(where[1]).resolve().is_relative_to(source):
                faults.add(f"{pathlib.Path(where[1]).resolve().relative_to(source)}:{where[2]}")
            elif " error: " in line or line.startswith("Error"):
                errors.append(line)
        if status != 0 and not errors:
            errors.append(f"clang-query ended with status {status}")

for fault in sorted(faults):
    print(f"{fault}: a connection without a receiver: name the object whose life it belongs to")
for error in errors:
    print(error)
print(f"{len(candidates)} of {len(ours)} sources looked at: "
      + ("faults above" if faults or errors else "every connection names its receiver"))
sys.exit(1 if faults or errors else 0)
