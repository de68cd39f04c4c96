"""reference_notes.py -- reads docs/reference-notes/, the hand-written part of the script reference.

One file per reference page, docs/reference-notes/<page>.md, for example scene2d.md:

    # anything before the first "## " is the writer's own (a title, a remark)

    ## qelTrigger
    What the class is for, in a sentence or two (lines up to the first "- " item).

    - callback `onEnter(object)`: when it is raised and what the arguments hold.
    - field `enterCallback`: what the name alone does not say.
    - method `getDuration`: units, ranges, what a returned text holds.

    - table: A caption for a table shown below the class's methods; its rows follow.
    | name | unit |
    | --- | --- |
    | `quantity_base` | particles a second |

    ## global
    - callback `onExit()`: a function the engine calls by name, not on an object.
    - variable `$pref::Net::PacketSize`: units, range, what it changes and when.
    - function `isFunction`: what the usage text of an engine function does not say.

An item may go on over lines indented by two spaces.  A table (for what is not one name's note,
such as the graphs `selectGraph` picks) is the lines starting with "|" right under its
"- table:" line; every name in backticks in its first column must be spelt in a string of the
engine's sources.  A field or method note must name one the page lists under that class (its
own, not an inherited one); a variable note, in the global section only, one of the globals
bound to the engine that the page lists; a function note, in the global section only, one of the
page's functions; a callback must name one the engine's sources spell out; a class must be on
the page the file is for.  Anything else is an error, so notes cannot go stale when the engine
changes.
"""
import os
import re

GLOBAL = "global"
ITEM = re.compile(r"^- (callback|field|method|variable|function) `([^`]+)`: (.+)$")
TABLE = re.compile(r"^- table: (.+)$")


class NotesError(Exception):
    pass


def parse(path):
    """{section: dict(meaning=str, callbacks=[(name, args, text)], fields={}, methods={}, variables={},
    functions={}, tables=[dict(caption=str, rows=[str], line=str)])}"""
    sections, current, item, open_table = {}, None, None, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        where = "%s:%d" % (path, number)
        if line.startswith("## "):
            name = line[3:].strip()
            if name in sections:
                raise NotesError("%s: %s has notes twice" % (where, name))
            current = sections[name] = dict(meaning="", callbacks=[], fields={}, methods={}, variables={},
                                            functions={}, tables=[], line=where)
            item = open_table = None
            continue
        if current is None:
            continue
        if not line.strip():
            item = open_table = None
            continue
        if line.startswith("|"):
            if open_table is None:
                raise NotesError("%s: a table's rows go right under its '- table: caption' line" % where)
            open_table["rows"].append(line.rstrip())
            continue
        if line.startswith("  ") and open_table is not None and not open_table["rows"]:
            open_table["caption"] += " " + line.strip()
            continue
        m = TABLE.match(line)
        if m:
            item = None
            open_table = dict(caption=m.group(1).strip(), rows=[], line=where)
            current["tables"].append(open_table)
            continue
        open_table = None
        m = ITEM.match(line)
        if m:
            kind, name, text = m.groups()
            if kind == "callback":
                c = re.match(r"^(\w+)\((.*)\)$", name)
                if not c:
                    raise NotesError("%s: a callback is written `name(arguments)`" % where)
                item = [c.group(1), c.group(2).strip(), text.strip(), where]
                current["callbacks"].append(item)
            else:
                table = current[kind + "s"]
                if name in table:
                    raise NotesError("%s: %s %s has two notes" % (where, kind, name))
                item = table[name] = [text.strip(), where]
            continue
        if line.startswith("  ") and item is not None:
            item[-2] += " " + line.strip()
            continue
        if line.startswith("-"):
            raise NotesError("%s: an item is '- callback|field|method|variable|function `name`: text'" % where)
        if current["callbacks"] or current["fields"] or current["methods"] or current["variables"] or \
           current["functions"] or current["tables"]:
            raise NotesError("%s: the meaning of %s goes before its items" % (where, line.split()[0]))
        current["meaning"] = (current["meaning"] + " " + line.strip()).strip()
    return sections


def load(folder, pages, classes, source_strings, variables=None, functions=None):
    """All notes, checked: {page: {section: ...}}.  `pages` maps a page to its classes (dicts as
    gen-reference.py reads them, with "own" fields and "methods"); `source_strings` holds every
    word spelt in a string literal of the engine's sources; `variables` maps a page to the names
    of the globals bound to the engine that it lists, `functions` to the names of the global
    functions it lists."""
    notes = {}
    if not os.path.isdir(folder):
        return notes
    errors = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".md"):
            continue
        page = name[:-3]
        path = os.path.join(folder, name)
        try:
            sections = parse(path)
        except NotesError as e:
            errors.append(str(e))
            continue
        if page not in pages:
            errors.append("%s: there is no reference page %s" % (path, page))
            continue
        for section, note in sections.items():
            for callback, _, _, where in note["callbacks"]:
                if callback not in source_strings:
                    errors.append("%s: no engine source raises a callback %s" % (where, callback))
            for table in note["tables"]:
                for row in table["rows"][2:]:
                    for name in re.findall(r"`(\w+)`", row.strip("|").split("|")[0]):
                        if name not in source_strings:
                            errors.append("%s: no engine source spells %s" % (table["line"], name))
            if section == GLOBAL:
                if note["meaning"] or note["fields"] or note["methods"] or note["tables"]:
                    errors.append("%s: the global section holds callbacks, variables and functions only" % note["line"])
                known = {v.lower() for v in (variables or {}).get(page, ())}
                for item, (_, where) in note["variables"].items():
                    if item.lower() not in known:
                        errors.append("%s: the page %s binds no global %s" % (where, page, item))
                listed = (functions or {}).get(page, set())
                for item, (_, where) in note["functions"].items():
                    if item not in listed:
                        errors.append("%s: the page %s lists no function %s" % (where, page, item))
                continue
            if note["variables"]:
                errors.append("%s: variable notes go in the global section" % note["line"])
            for item, (_, where) in note["functions"].items():
                errors.append("%s: the function %s is noted in the global section" % (where, item))
            c = classes.get(section)
            if c is None:
                errors.append("%s: there is no class %s" % (note["line"], section))
                continue
            if c["page"] != page:
                errors.append("%s: %s is on the page %s" % (note["line"], section, c["page"]))
                continue
            fields = {f["name"] for f in c["own"] if "name" in f}
            methods = {m["name"] for m in c["methods"]}
            for kind, known in (("field", fields), ("method", methods)):
                for item, (_, where) in note[kind + "s"].items():
                    if item not in known:
                        errors.append("%s: %s has no %s %s of its own" % (where, section, kind, item))
        notes[page] = sections
    if errors:
        raise NotesError("\n".join(errors))
    return notes
