#!/usr/bin/env python3
"""Checks that includes between the program's folders point down only, and that no header
includes itself round a circle. Layers, top first: app, forms, config, toolkit. The web-view
plugin and the tools stand beside the program and may use what lies below them."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
rank = {"app": 3, "forms": 2, "config": 1, "toolkit": 0}
beside = {"plugins": {"toolkit"}, "tools": {"config", "toolkit"}}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

files = [p for folder in [*rank, *beside] for p in (root / folder).rglob("*") if p.suffix in (".h", ".cpp")]
graph, faults = {}, []
for path in files:
    name = path.relative_to(root).as_posix()
    top = name.split("/")[0]
    graph[name] = []
    for target in include.findall(path.read_text(encoding="utf-8")):
        if not (root / target).exists():
            continue  # generated (moc) or the folder's own relative include
        graph[name].append(target)
        to = target.split("/")[0]
        if top in rank:
            allowed = to in rank and rank[to] <= rank[top]
        else:
            allowed = to == top or to in beside[top]
        if not allowed:
            faults.append(f"{name} includes {target}: {to}/ is not below {top}/")

# A circle among the files: depth-first search keeps the path it is on.
state, path = {}, []
def visit(node):
    state[node] = "open"
    path.append(node)
    for nxt in graph.get(node, []):
        if state.get(nxt) == "open":
            faults.append("include circle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
        elif nxt not in state:
            visit(nxt)
    path.pop()
    state[node] = "done"
for node in sorted(graph):
    if node not in state:
        visit(node)

for fault in faults:
    print(fault)
print(f"{len(graph)} files, {sum(map(len, graph.values()))} includes: " + ("faults above" if faults else "all point down"))
sys.exit(1 if faults else 0)
