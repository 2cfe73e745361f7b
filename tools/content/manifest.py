#!/usr/bin/python3
"""The content manifest (tools/content/manifest.json): every file the generators write, with the kind
that writes it and its SHA-256, and the patterns of the files other tools write. generate.py rewrites it
whenever it writes content; CI checks the committed content against it without regenerating anything.

    /usr/bin/python3 tools/content/manifest.py check [--root DIR]
        every content file is listed, and every listed file is there with its hash
    /usr/bin/python3 tools/content/manifest.py files KIND... [--root DIR]
        the files the manifest gives these kinds, one a line
    /usr/bin/python3 tools/content/manifest.py compare OTHER_MANIFEST KIND... [--root DIR]
        the kinds' files and hashes are the same in both manifests

Only the standard library: CI runs it without the generation tools."""
import argparse
import fnmatch
import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST = "tools/content/manifest.json"

# Content that the generators do not write: another tool writes and checks it, or people do.
OTHERS = {
    "rules.json": "tools/content/rules/build_rules.py (ctest content_rules_generated compares it)",
    "scripts.json": "zolva-script compile content-src/scripts (scripts/checks/story.sh lints it)",
    "font/*": "tools/fonts/subset.py",
    "shaders/*.glsl": "written by hand",
    "mesh/engine_check_crate.glb": "tools/engine-check/make_check_mesh.py",
}


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def content_files(content):
    """Every file under the content folder, as "/"-separated names relative to it, sorted."""
    out = []
    for folder, dirs, files in os.walk(content):
        dirs.sort()
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), content)
            out.append(rel.replace(os.sep, "/"))
    return sorted(out)


def other_tool(rel):
    for pattern in OTHERS:
        # fnmatch's "*" crosses "/": a pattern names one folder level only.
        if fnmatch.fnmatchcase(rel, pattern) and rel.count("/") == pattern.count("/"):
            return pattern
    return None


def load(path):
    if not os.path.exists(path):
        return {"files": {}, "others": dict(OTHERS)}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, files):
    doc = {
        "//": "Written by tools/content/generate.py whenever it writes content; checked by "
              "scripts/checks/content.sh. files: what each generator kind writes; others: what other tools write.",
        "files": {rel: files[rel] for rel in sorted(files)},
        "others": OTHERS,
    }
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def update(root, ran, written):
    """The manifest after the kinds in `ran` wrote `written` (name -> kind): their old entries give
    way to what they wrote now, the other kinds' entries stay."""
    path = os.path.join(root, MANIFEST)
    files = {rel: e for rel, e in load(path)["files"].items() if e["kind"] not in ran}
    content = os.path.join(root, "content")
    for rel, kind in written.items():
        files[rel] = {"kind": kind, "sha256": sha256(os.path.join(content, rel))}
    save(path, files)


def check(root):
    """The problems of the committed content against the manifest, one a line."""
    manifest = load(os.path.join(root, MANIFEST))
    listed = manifest["files"]
    content = os.path.join(root, "content")
    problems = []
    present = set(content_files(content))
    for rel in sorted(present):
        if rel in listed:
            if sha256(os.path.join(content, rel)) != listed[rel]["sha256"]:
                problems.append("content/%s differs from what the %s kind last wrote; regenerate it with "
                                "generate.py %s" % (rel, listed[rel]["kind"], listed[rel]["kind"]))
        elif not other_tool(rel):
            problems.append("content/%s: no generator writes it and no other tool is known for it "
                            "(a stale file? delete it, or teach a generator to write it)" % rel)
    for rel in sorted(set(listed) - present):
        problems.append("content/%s is listed for the %s kind but is not there" % (rel, listed[rel]["kind"]))
    return problems


def kind_files(manifest, kinds):
    return {rel: e["sha256"] for rel, e in manifest["files"].items() if e["kind"] in kinds}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("command", choices=["check", "files", "compare"])
    ap.add_argument("args", nargs="*")
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(HERE)))
    a = ap.parse_args(argv)
    manifest = load(os.path.join(a.root, MANIFEST))
    if a.command == "check":
        problems = check(a.root)
        for p in problems:
            print("manifest: " + p, file=sys.stderr)
        return 1 if problems else 0
    if a.command == "files":
        for rel in sorted(kind_files(manifest, set(a.args))):
            print(rel)
        return 0
    other, kinds = load(a.args[0]), set(a.args[1:])
    ours, theirs = kind_files(manifest, kinds), kind_files(other, kinds)
    bad = 0
    for rel in sorted(set(ours) | set(theirs)):
        if rel not in theirs:
            print("manifest: content/%s is committed for the %s kind, which no longer writes it"
                  % (rel, manifest["files"][rel]["kind"]), file=sys.stderr)
        elif rel not in ours:
            print("manifest: content/%s is written by the %s kind but not committed"
                  % (rel, other["files"][rel]["kind"]), file=sys.stderr)
        elif ours[rel] != theirs[rel]:
            print("manifest: content/%s differs from what its sources generate" % rel, file=sys.stderr)
        else:
            continue
        bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
