#!/usr/bin/env python3
"""gen-reference.py -- turns the engine's dump of its script interface into the Markdown reference.

    python3 tools/gen-reference.py <dump file> <source root> <output folder>

The dump is what the engine's dumpScriptReference(file) writes (tools/gen-reference.sh runs it).
The engine knows every function, class, field, method and bound global; the sources say which
engine folder registers each one, and that folder is its page: one Markdown file per subsystem
plus README.md, an index.  Everything is sorted and nothing of the machine is written, so the
same engine always gives the same files.

What the names alone do not say -- what a class is for, the callbacks it raises, notes on
fields, methods and bound globals, tables such as the graphs of a particle effect -- comes from docs/reference-notes/<page>.md (read by reference_notes.py),
which is checked against the dump and the sources so that a note never outlives its name.
"""
import html
import os
import re
import sys

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_notes  # noqa: E402

# Page titles of the engine folders; a folder without one is titled by its name.
TITLES = {
    "console": "Script language, objects and the console",
    "platform": "Platform services: files, time, video, processes, dialogs",
    "platformSDL": "Terminal console, input devices and sound devices",
    "core": "Files, streams, zip archives and chunk files",
    "math": "Math",
    "messaging": "Messages and event dispatch",
    "bindings": "Engine services",
    "persistence": "XML documents",
    "components": "Behavior components",
    "ext": "Extension library: containers, graphs, path finding, XPath",
    "undo": "Undo",
    "input": "Input action maps",
    "net": "Network",
    "dgl": "Drawing: bitmaps, fonts, textures",
    "audio": "Sound",
    "scene2d": "2D scene",
    "meshShapes": "Mesh shapes",
    "movie": "Movies",
    "gui": "GUI",
    "game": "Game frame",
}
OTHER = "other"


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            i += 1
            out.append({"t": "\t", "n": "\n", "r": "\r"}.get(text[i], text[i]))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def sort_key(name):
    return (name.lower(), name)


def read_dump(path):
    functions, namespaces, classes, variables = [], {}, {}, []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            rec = [unescape(x) for x in line.rstrip("\n").split("\t")]
            kind = rec[0]
            if kind == "function":
                functions.append(dict(ns=rec[1], name=rec[2], min=int(rec[3]), max=int(rec[4]),
                                      result=rec[5], tool=rec[6] == "1", usage=rec[7]))
            elif kind == "namespace":
                namespaces[rec[1]] = dict(name=rec[1], parent=rec[2], usage=rec[3])
            elif kind == "class":
                classes[rec[1]] = dict(name=rec[1], parent=rec[2], kind=rec[3], usage=rec[4],
                                       methods=[], fields=[])
            elif kind == "method":
                classes[rec[1]]["methods"].append(dict(name=rec[2], min=int(rec[3]), max=int(rec[4]),
                                                       result=rec[5], tool=rec[6] == "1", usage=rec[7]))
            elif kind == "group":
                classes[rec[1]]["fields"].append(dict(group=rec[2], docs=rec[3]))
            elif kind == "endgroup":
                classes[rec[1]]["fields"].append(dict(group=None))
            elif kind == "field":
                classes[rec[1]]["fields"].append(dict(name=rec[2], type=rec[3], count=int(rec[4]),
                                                      docs=rec[5], enum=rec[6], default=rec[7]))
            elif kind == "variable":
                variables.append(dict(name=rec[1], type=rec[2], flags=rec[3]))
    return functions, namespaces, classes, variables


def engine_folders(root):
    folders = []
    with open(os.path.join(root, "tools", "layers.txt")) as f:
        for line in f:
            m = re.match(r"^(\w+):", line)
            if m:
                folders.append(m.group(1))
    return folders


def scan_sources(root):
    """Which page each registration belongs to, read from the engine's sources."""
    folders = engine_folders(root)
    classes, functions, namespaces, literals, generated, strings = {}, {}, {}, {}, [], set()
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root).split(os.sep)
                page = rel[0]
                if page == "bindings" and len(rel) > 2 and rel[1] in folders:
                    page = rel[1]
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in re.finditer(r"\bIMPLEMENT_\w+\(\s*(\w+)", text):
                    classes.setdefault(m.group(1), page)
                for m in re.finditer(r"\bConsole(?:Tool|NumberArguments|Floats)?Function\(\s*(\w+)\s*,", text):
                    functions.setdefault(m.group(1).lower(), page)
                for m in re.finditer(r"\bConsole(?:Tool|NumberArguments|Floats)?Function\(\s*(\w+(?:\s*##\s*\w+)+)", text):
                    generated.append((pasted_name_pattern(text, m), page))
                for m in re.finditer(r"\bConsoleNamespaceFunction\(\s*(\w+)", text):
                    namespaces.setdefault(m.group(1).lower(), page)
                for m in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', text):
                    strings.update(re.findall(r"\w+", m.group(1)))
                for line in text.splitlines():
                    binds = "Variable(" in line
                    for m in re.finditer(r'"\$?([A-Za-z_][\w:]*)"', line):
                        key = m.group(1).lower()
                        old = literals.get(key)
                        if old is None or (binds and not old[1]):
                            literals[key] = (page, binds)
    return classes, functions, namespaces, literals, generated, strings


def pasted_name_pattern(text, match):
    """The names a macro that pastes a function name ("get##Unit##Count") can give: the
    parameters of the #define around it match any word."""
    params = []
    for d in re.finditer(r"#define\s+\w+\(([^)]*)\)", text[:match.start()]):
        params = [x.strip() for x in d.group(1).split(",")]
    parts = [x.strip() for x in match.group(1).split("##")]
    return re.compile("".join(r"\w+" if x in params else re.escape(x) for x in parts) + "$", re.I)


def cell(text):
    """Text safe inside a Markdown table cell.  Markup already in the engine's texts (a <br>, an
    entity such as &lt;) stands for what it shows, so it is read as such before escaping."""
    text = (text or "").strip().replace("\r", "")
    text = html.unescape(re.sub(r"(?i)\s*<br\s*/?>\s*", "\n", text))
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("|", "\\|")
    return "<br>".join(line.strip() for line in text.split("\n"))


def anchor(name):
    return re.sub(r"[^a-z0-9_-]", "", name.lower())


def argument_count(lo, hi, skipped):
    """The registered limits (which count the name and, for methods, the object) as arguments."""
    lo = max(lo - skipped, 0)
    if hi <= 0:
        return "%d or more" % lo
    hi = max(hi - skipped, 0)
    return str(lo) if lo == hi else "%d-%d" % (lo, hi)


def with_note(text, notes, name):
    """A cell's text followed by the hand-written note on `name`, if any."""
    if name not in notes:
        return text
    return (text + "<br>" if text else "") + cell(notes[name][0])


def call_table(rows, skipped, notes=None):
    out = ["| name | arguments | result | usage |", "| --- | --- | --- | --- |"]
    for r in sorted(rows, key=lambda r: sort_key(r["name"])):
        usage = with_note(cell(r["usage"]), notes or {}, r["name"])
        if r["tool"]:
            usage = "(tools builds only) " + usage
        out.append("| `%s` | %s | %s | %s |" % (r["name"], argument_count(r["min"], r["max"], skipped),
                                                 r["result"], usage))
    return out


def callback_table(callbacks):
    """Callbacks in the order the notes give them (the order they are raised in, mostly)."""
    out = ["| callback | arguments | raised |", "| --- | --- | --- |"]
    for name, args, text, _ in callbacks:
        out.append("| `%s` | %s | %s |" % (name, cell(args) or "none", cell(text)))
    return out


NO_DEFAULT = "\x01"   # the dump's default of a field whose class cannot be made on its own


def field_type(f):
    """The field's type, with its element count when it holds several."""
    return f["type"] if f["count"] <= 1 else "%s[%d]" % (f["type"], f["count"])


def default_cell(value):
    """What a new object reads in the field, as it reads (the elements of an array on lines of their own)."""
    if value == NO_DEFAULT:
        return ""
    if value == "":
        return "(empty)"

    def shown(line):
        if line and line.strip() == line and "`" not in line:
            return "`%s`" % line.replace("|", "\\|")   # a code span shows its text as it is
        text = line.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("|", "\\|")
        return '"%s"' % (text if text.strip() else text.replace(" ", "&nbsp;"))
    return "<br>".join(shown(line) for line in value.split("\n"))


def field_tables(fields, notes=None):
    out, rows, title = [], [], None

    def flush():
        if rows:
            if title:
                out.extend(["", "*%s*" % title[0]])
                if title[1]:
                    out.extend(["", cell(title[1])])
            out.extend(["", "| field | type | default | notes |", "| --- | --- | --- | --- |"])
            out.extend(rows)
        rows.clear()

    for f in fields:
        if "group" in f:
            flush()
            title = (f["group"], f.get("docs", "")) if f["group"] else None
            continue
        notes_cell = with_note(cell(f["docs"]), notes or {}, f["name"])
        if f["enum"]:
            values = ", ".join("`%s`" % v for v in f["enum"].split("|"))
            notes_cell = (notes_cell + "<br>" if notes_cell else "") + "one of " + values
        rows.append("| `%s` | %s | %s | %s |" % (f["name"], field_type(f), default_cell(f["default"]), notes_cell))
    flush()
    return out


def write_page(path, title, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# %s\n\n" % title)
        f.write("<!-- Generated by tools/gen-reference.sh from the engine's own registries: do not edit. -->\n\n")
        f.write("\n".join(lines).rstrip("\n") + "\n")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    dump, root, out_dir = sys.argv[1:]
    functions, namespaces, classes, variables = read_dump(dump)
    class_src, function_src, namespace_src, literal_src, generated_src, source_strings = scan_sources(root)

    def function_page(name):
        if name.lower() in function_src:
            return function_src[name.lower()]
        for pattern, where in generated_src:
            if pattern.match(name):
                return where
        return OTHER

    def class_page(name):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            if name in class_src:
                return class_src[name]
            name = classes.get(name, {}).get("parent", "")
        return OTHER

    def variable_page(name):
        found = literal_src.get(name.lower()) or literal_src.get(name.lstrip("$").lower())
        if found:
            return found[0]
        # A name the engine builds (a numbered series): the page of a literal sharing its prefix.
        prefix = name.lower().lstrip("$")
        while prefix:
            prefix = prefix[:-1]
            for key in sorted(literal_src):
                if key.startswith(prefix) and len(prefix) > 3:
                    return literal_src[key][0]
        return OTHER

    pages = {}

    def page(name):
        return pages.setdefault(name, dict(classes=[], namespaces=[], functions=[], variables=[]))

    for c in classes.values():
        c["page"] = class_page(c["name"])
        page(c["page"])["classes"].append(c)
        inherited = {f["name"].lower(): f for f in classes.get(c["parent"], {}).get("fields", []) if "name" in f}
        c["own"] = [f for f in c["fields"] if "name" not in f or f["name"].lower() not in inherited]
        # Inherited fields that a new object of this class reads otherwise than one of its parent.
        c["redefaulted"] = [f for f in c["fields"] if "name" in f and f["name"].lower() in inherited
                            and NO_DEFAULT not in (f["default"], inherited[f["name"].lower()]["default"])
                            and f["default"] != inherited[f["name"].lower()]["default"]]
    for f in functions:
        if f["ns"]:
            continue
        page(function_page(f["name"]))["functions"].append(f)
    for ns in namespaces.values():
        ns["functions"] = [f for f in functions if f["ns"] == ns["name"]]
        page(namespace_src.get(ns["name"].lower(), OTHER))["namespaces"].append(ns)
    for v in variables:
        page(variable_page(v["name"]))["variables"].append(v)

    try:
        notes = reference_notes.load(os.path.join(root, "docs", "reference-notes"),
                                     {name: p["classes"] for name, p in pages.items()}, classes, source_strings,
                                     {name: [v["name"] for v in p["variables"]] for name, p in pages.items()},
                                     {name: {f["name"] for f in p["functions"]} for name, p in pages.items()})
    except reference_notes.NotesError as e:
        sys.exit("gen-reference: docs/reference-notes/ names what the engine does not have:\n%s" % e)

    os.makedirs(out_dir, exist_ok=True)
    order = [p for p in engine_folders(root) if p in pages] + sorted(p for p in pages if p not in engine_folders(root))

    def class_link(name, here):
        c = classes.get(name)
        if not c:
            return "`%s`" % name
        target = "" if c["page"] == here else c["page"] + ".md"
        return "[%s](%s#%s)" % (name, target, anchor(name))

    for name in order:
        p = pages[name]
        page_notes = notes.get(name, {})
        lines = ["Classes, functions and globals that the engine's `%s` code gives scripts. " % name
                 + "Argument counts leave out the object a method is called on; a field's default is what it "
                   "reads on a new object (as its class makes it, before `onAdd`), and a type such as `int[4]` "
                   "holds that many elements; see [the index](README.md) for the other pages.", ""]
        if p["classes"]:
            lines += ["## Classes", ""]
            for c in sorted(p["classes"], key=lambda c: sort_key(c["name"])):
                lines += ["### %s" % c["name"], ""]
                chain, walk = [], c["parent"]
                while walk and walk not in chain and len(chain) < 32:
                    chain.append(walk)
                    walk = classes.get(walk, {}).get("parent", "")
                kind = "A datablock class" if c["kind"] == "datablock" else "A class"
                if chain:
                    lines.append("%s; derives from %s, whose fields and methods it has too."
                                 % (kind, " < ".join(class_link(x, name) for x in chain)))
                else:
                    lines.append("%s; the root of its hierarchy." % kind)
                note = page_notes.get(c["name"], {})
                if note.get("meaning"):
                    lines += ["", note["meaning"]]
                if c["usage"].strip():
                    lines += ["", cell(c["usage"])]
                if note.get("callbacks"):
                    lines += ["", "Callbacks (script methods the engine calls on it):", ""] + callback_table(note["callbacks"])
                if any("name" in f for f in c["own"]):
                    lines += ["", "Fields:"] + field_tables(c["own"], note.get("fields", {}))
                if c["redefaulted"]:
                    lines += ["", "Inherited fields that a new %s reads otherwise:" % c["name"], "",
                              "| field | default |", "| --- | --- |"]
                    lines += ["| `%s` | %s |" % (f["name"], default_cell(f["default"])) for f in c["redefaulted"]]
                if c["methods"]:
                    lines += ["", "Methods:", ""] + call_table(c["methods"], 2, note.get("methods", {}))
                for table in note.get("tables", []):
                    lines += ["", table["caption"], ""] + table["rows"]
                lines.append("")
        if p["namespaces"]:
            lines += ["## Namespaces", ""]
            for ns in sorted(p["namespaces"], key=lambda n: sort_key(n["name"])):
                lines += ["### %s" % ns["name"], "",
                          "Called as `%s::name(...)`." % ns["name"]]
                if ns["usage"].strip():
                    lines += ["", cell(ns["usage"])]
                lines += [""] + call_table(ns["functions"], 1) + [""]
        global_notes = page_notes.get(reference_notes.GLOBAL, {})
        if p["functions"]:
            lines += ["## Functions", ""] + call_table(p["functions"], 1, global_notes.get("functions", {})) + [""]
        if global_notes.get("callbacks"):
            lines += ["## Global callbacks", "",
                      "Script functions the engine calls by name when they are defined.", ""]
            lines += callback_table(global_notes["callbacks"]) + [""]
        if p["variables"]:
            lines += ["## Globals bound to the engine", "",
                      "Reading one reads the engine's value; setting one changes it (through its type).", "",
                      "| variable | type | notes |", "| --- | --- | --- |"]
            for v in sorted(p["variables"], key=lambda v: sort_key(v["name"])):
                note = {"secret": "secret: never printed or exported",
                        "optional": "reads \"\" until set; left out of `export` then"}.get(v["flags"], "")
                written = {k.lower(): n for k, n in global_notes.get("variables", {}).items()}
                note = with_note(note, written, v["name"].lower())
                lines.append("| `%s` | %s | %s |" % (v["name"], v["type"], note))
            lines.append("")
        write_page(os.path.join(out_dir, name + ".md"), TITLES.get(name, name), lines)

    index = ["The script interface of the engine, one page per subsystem, generated from the engine's own "
             "registries by `tools/gen-reference.sh` (CI fails when these pages are out of date: run it "
             "and commit the result). What each class is for, the callbacks it raises and the notes on fields, "
             "methods and globals come from `docs/reference-notes/`. The language itself is described in "
             "[the language page](../language.md).",
             "", "| page | classes | functions | globals |", "| --- | --- | --- | --- |"]
    for name in order:
        p = pages[name]
        nfun = len(p["functions"]) + sum(len(n["functions"]) for n in p["namespaces"])
        index.append("| [%s](%s.md) | %d | %d | %d |" % (TITLES.get(name, name), name, len(p["classes"]),
                                                         nfun, len(p["variables"])))
    index += ["", "## Classes", "", ", ".join(class_link(c, "") for c in sorted(classes, key=sort_key)), ""]
    index += ["## Functions", ""]
    listed = []
    for name in order:
        for f in pages[name]["functions"]:
            listed.append((f["name"], name))
        for ns in pages[name]["namespaces"]:
            for f in ns["functions"]:
                listed.append(("%s::%s" % (ns["name"], f["name"]), name))
    index.append(", ".join("[%s](%s.md)" % (n, pg) for n, pg in sorted(listed, key=lambda x: sort_key(x[0]))))
    write_page(os.path.join(out_dir, "README.md"), "Script reference", index)


if __name__ == "__main__":
    main()
