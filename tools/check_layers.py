#!/usr/bin/env python3
"""Checks that every file of the game's layers includes only its own layer and the layers below it.

The includes are the compiler's own: each source file and each header is preprocessed alone with
the flags of its build (compile_commands.json) and `-H`, which prints every file opened, nested by
depth. So an include in angle brackets, an indented one, a relative path (`../flow/x.h`) and one
reached through a macro are all seen as the compiler sees them.

    check_layers.py --commands BUILD/compile_commands.json --layers BUILD/layers.json --source src
                    [--tree COPY] [FILE ...]

--layers names, for each layer (a folder of the source folder), the layers it uses directly; a
layer may use those and everything they use. --tree checks a copy of the source folder with the
same build flags. FILEs (paths in the source folder) limit the check to those files.
Exit status: 0 when the layering holds, 1 when some include breaks it, 2 on a usage error.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = (".cpp", ".cc", ".c")


def closure(uses):
    """Every layer each layer may reach: what it uses directly, and all that those reach."""
    reach = {}

    def visit(layer, path):
        if layer in reach:
            return reach[layer]
        if layer in path:
            raise SystemExit("layers: the table itself goes round: " + " -> ".join(path + [layer]))
        below = set()
        for used in uses[layer]:
            if used not in uses:
                raise SystemExit(f"layers: {layer} uses {used}, which is not a layer")
            below |= {used} | visit(used, path + [layer])
        reach[layer] = below
        return below

    for layer in uses:
        visit(layer, [])
    return reach


def compile_flags(entry, source_root, tree):
    """The entry's compiler command without its input, output and dependency-file arguments, as a
    list, with the source folder moved to the copy when there is one."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg == entry["file"]:
            continue
        kept.append(moved(arg, source_root, tree))
    return kept


def moved(text, source_root, tree):
    """text with the source folder, where it starts a path, replaced by the copy."""
    if tree is None:
        return text
    for prefix in ("", "-I", "-isystem"):
        if text == prefix + source_root or text.startswith(prefix + source_root + os.sep):
            return prefix + tree + text[len(prefix) + len(source_root):]
    return text


def layer_of(path, root):
    """The layer (first folder below root) that path lies in, or None outside root."""
    rel = os.path.relpath(path, root)
    if rel.startswith(".." + os.sep) or rel == ".." or os.sep not in rel:
        return None
    return rel.split(os.sep, 1)[0]


def included_files(flags, directory, path, is_header):
    """(depth, file) for every file the compiler opens while preprocessing path alone, the file's
    own includes at depth 1; or an error text."""
    if is_header:
        # A header is preprocessed as the one include of an empty source, as any includer sees it.
        command = flags[:1] + ["-x", "c++"] + flags[1:] + ["-E", "-H", "-o", os.devnull, "-"]
        stdin = f'#include "{path}"\n'
    else:
        command = flags + ["-E", "-H", "-o", os.devnull, path]
        stdin = ""
    done = subprocess.run(command, cwd=directory, input=stdin, capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr.strip()
    opened = []
    for line in done.stderr.splitlines():
        dots = len(line) - len(line.lstrip("."))
        if dots == 0 or line[dots:dots + 1] != " ":
            continue
        depth = dots - 1 if is_header else dots
        if depth >= 1:
            opened.append((depth, os.path.normpath(os.path.join(directory, line[dots + 1:]))))
    return opened, None


def check_file(job):
    """The problems of one file: each include of the file itself into a layer it may not use."""
    path, layer, flags, directory, root, reach, uses = job
    opened, error = included_files(flags, directory, path, path.endswith(HEADER_SUFFIXES))
    name = os.path.relpath(path, root)
    if opened is None:
        return [f"{name}: could not be preprocessed:\n{error}"]
    problems = []
    for depth, included in opened:
        if depth != 1:
            continue
        target = layer_of(included, root)
        if target is None or target == layer or target in reach[layer]:
            continue
        shown = os.path.relpath(included, root)
        if target not in uses:
            problems.append(f"{name}: includes {shown}, which is in no layer")
            continue
        allowed = ", ".join(sorted(reach[layer])) or "no other layer"
        text = f"{name}: includes {shown}: {layer} reaches up into {target} ({layer} may use {allowed})"
        if layer in reach[target]:
            text += f"; {target} uses {layer}, so this closes a circle"
        problems.append(text)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--commands", required=True, help="compile_commands.json of a build")
    parser.add_argument("--layers", required=True, help="JSON: each layer and the layers it uses")
    parser.add_argument("--source", required=True, help="the source folder that holds the layers")
    parser.add_argument("--tree", help="a copy of the source folder to check instead")
    parser.add_argument("files", nargs="*", help="files (paths in the source folder) to check")
    options = parser.parse_args()

    with open(options.layers) as file:
        uses = json.load(file)
    reach = closure(uses)
    source_root = os.path.realpath(options.source)
    tree = os.path.realpath(options.tree) if options.tree else None
    root = tree or source_root
    with open(options.commands) as file:
        entries = json.load(file)

    # The flags of each compiled file of the layers, and of each folder and layer for its headers.
    flags_of_file, flags_of_folder, flags_of_layer = {}, {}, {}
    for entry in entries:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        layer = layer_of(source, source_root)
        if layer not in uses:
            continue
        flags = (compile_flags(entry, source_root, tree), entry["directory"])
        flags_of_file[moved(source, source_root, tree)] = flags
        flags_of_folder.setdefault(moved(os.path.dirname(source), source_root, tree), flags)
        flags_of_layer.setdefault(layer, flags)

    if options.files:
        wanted = [os.path.join(root, name) for name in options.files]
        missing = [name for name, path in zip(options.files, wanted) if not os.path.isfile(path)]
        if missing:
            print("check_layers: no such file in the source folder: " + ", ".join(missing), file=sys.stderr)
            return 2
    else:
        # Every file the build compiles, and every header of a folder the build compiles from
        # (the browser's backends are checked by the browser build's own commands).
        wanted = sorted(flags_of_file)
        for folder in sorted(flags_of_folder):
            wanted += sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(HEADER_SUFFIXES))

    jobs = []
    for path in wanted:
        layer = layer_of(path, root)
        if layer not in uses:
            print(f"check_layers: {os.path.relpath(path, root)} is in no layer (layers: {', '.join(uses)})",
                  file=sys.stderr)
            return 2
        flags = flags_of_file.get(path) or flags_of_folder.get(os.path.dirname(path)) or flags_of_layer.get(layer)
        if flags is None:
            print(f"check_layers: the build compiles nothing of {layer}: no flags for {path}", file=sys.stderr)
            return 2
        jobs.append((path, layer, flags[0], flags[1], root, reach, uses))

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        problems = [problem for found in pool.map(check_file, jobs) for problem in found]
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layering, in {len(jobs)} file(s) checked")
        return 1
    print(f"the layering holds: {len(jobs)} file(s) checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
