#!/usr/bin/env python3
"""Folder include graph of the plug-in's sources.

Reads the quoted includes of every C++ file below Src/, plugin/ and common/, resolves each to the
folder that holds the included file and prints the edges between folders ("A -> B  n") and every
cycle among them. Inside a folder it looks at files the same way: a class's header and source
(same name, any suffix) are one unit, and no two units may include each other, directly or round
a circle. With --layers FILE it also checks the folders against a layer order: a folder may
include from its own layer and the layers below it, never from a layer above. The exit status is
1 on an upward include or any cycle.

Folders are named as in the tree: "common", "plugin", "Src/Scene", ...
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def source_folders(root):
    """Every folder holding plug-in sources: common, plugin, their subfolders and the areas of
    Src."""
    folders = []
    for top in ("common", "plugin"):
        if os.path.isdir(os.path.join(root, top)):
            folders.append(top)
            for name in sorted(os.listdir(os.path.join(root, top))):
                path = os.path.join(root, top, name)
                if os.path.isdir(path) and any(f.endswith(SOURCE_SUFFIXES) for f in os.listdir(path)):
                    folders.append(top + "/" + name)
    src = os.path.join(root, "Src")
    if os.path.isdir(src):
        for name in sorted(os.listdir(src)):
            if os.path.isdir(os.path.join(src, name)):
                folders.append("Src/" + name)
    return folders


def resolve(root, folder, target, quoted):
    """The file an include names, relative to root, or None for files outside the plug-in.

    Includes are looked up as the compiler does with the plug-in's include paths: beside the
    including file (quoted includes only), then below Src/, then in common/ and plugin/."""
    bases = ((folder,) if quoted else ()) + ("Src", "common", "plugin")
    for base in bases:
        path = os.path.normpath(os.path.join(root, base, target))
        if os.path.isfile(path):
            return os.path.relpath(path, root).replace(os.sep, "/")
    return None


def unit_of(path):
    """The unit a file belongs to: its folder and name without the suffix."""
    return os.path.splitext(path)[0]


def include_edges(root):
    """The folders, {(from folder, to folder): [(file, include), ...]} for includes across
    folders and {(from unit, to unit): [(file, include), ...]} for includes between the units of
    one folder."""
    folders = source_folders(root)
    known = set(folders)
    edges = defaultdict(list)
    unit_edges = defaultdict(list)
    for folder in folders:
        base = os.path.join(root, folder)
        for name in sorted(os.listdir(base)):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            site = folder + "/" + name
            for match in INCLUDE.finditer(text):
                quoted = match.group(1) is not None
                target = match.group(1) if quoted else match.group(2)
                found = resolve(root, folder, target, quoted)
                if found is None:
                    continue
                to = os.path.dirname(found)
                if to == folder:
                    if unit_of(found) != unit_of(site):
                        unit_edges[(unit_of(site), unit_of(found))].append((site, target))
                elif to in known:
                    edges[(folder, to)].append((site, target))
    return folders, edges, unit_edges


def report_cycles(nodes, edges, label):
    """Prints each cycle of the graph with the includes that close it; the number of cycles."""
    found = cycles(nodes, edges)
    for component in found:
        print(label + ": " + " ".join(component))
        for a in component:
            for b in component:
                for site, target in edges.get((a, b), []):
                    print(f"  {site}: {target}")
    return len(found)


def cycles(folders, edges):
    """The strongly connected components of more than one folder (Tarjan)."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in folders:
        if v not in index:
            visit(v)
    return found


def read_layers(path):
    """Layer order from a file: one layer a line, lowest first, "name: folder folder ..."."""
    layers = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, _, members = line.partition(":")
            layers.append((name.strip(), members.split()))
    return layers


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--layers", help="layer file to check the folders against")
    parser.add_argument("--quiet", action="store_true", help="print only faults")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    folders, edges, unit_edges = include_edges(root)
    if not args.quiet:
        for (a, b), sites in sorted(edges.items()):
            print(f"{a} -> {b}  {len(sites)}")
    faults = report_cycles(folders, edges, "cycle")
    units = sorted({unit for edge in unit_edges for unit in edge})
    faults += report_cycles(units, unit_edges, "file cycle")

    if args.layers:
        layer_of = {}
        for rank, (name, members) in enumerate(read_layers(args.layers)):
            for folder in members:
                layer_of[folder] = (rank, name)
        for folder in folders:
            if folder not in layer_of:
                faults += 1
                print(f"{folder}: in no layer of {args.layers}")
        for (a, b), sites in sorted(edges.items()):
            if a in layer_of and b in layer_of and layer_of[b][0] > layer_of[a][0]:
                faults += 1
                print(f"upward include: {a} ({layer_of[a][1]}) -> {b} ({layer_of[b][1]})")
                for site, target in sites:
                    print(f"  {site}: {target}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
