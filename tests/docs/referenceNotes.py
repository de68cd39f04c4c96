#!/usr/bin/env python3
"""referenceNotes.py -- the reference's hand-written notes are refused when they name what the
engine does not have, and the engine's own markup comes out as what it stands for.

    python3 tests/docs/referenceNotes.py <source root>
"""
import importlib.util
import os
import sys
import tempfile

root = sys.argv[1]
sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.join(root, "tools"))
import reference_notes  # noqa: E402

generator = importlib.util.spec_from_file_location("gen_reference", os.path.join(root, "tools", "gen-reference.py"))
gen_reference = importlib.util.module_from_spec(generator)
generator.loader.exec_module(gen_reference)

# A page "scene" with a class Sprite (own field frame, method play) deriving from Thing (field
# name), and a page "gui" with Button; the engine's sources spell onHit and onClick.
thing = dict(name="Thing", page="scene", own=[dict(name="name")], methods=[])
sprite = dict(name="Sprite", page="scene", own=[dict(group="Look"), dict(name="frame"), dict(group=None)],
              methods=[dict(name="play")])
button = dict(name="Button", page="gui", own=[], methods=[])
classes = {c["name"]: c for c in (thing, sprite, button)}
pages = {"scene": [thing, sprite], "gui": [button]}
strings = {"onHit", "onClick", "glow_base"}
variables = {"scene": ["$pref::Scene::Speed"], "gui": []}
functions = {"scene": {"spawn"}, "gui": set()}

GOOD = """# remarks of the writer

## Sprite
Shows an image
on two lines.

- callback `onHit(other, normal)`: when it hits
  something.
- field `frame`: from 0.
- method `play`: seconds.
- table: The graphs
  `play` knows.
| graph | unit |
| --- | --- |
| `glow_base` | lumen |

## global
- callback `onClick()`: when clicked.
- variable `$Pref::scene::speed`: pixels a
  second.
- function `spawn`: global names only.
"""

# (what is wrong, notes file name, its text, a piece of the error)
REFUSED = [
    ("unknown class", "scene.md", "## Sprit\nA typo.\n", "no class Sprit"),
    ("class on another page", "scene.md", "## Button\nA button.\n", "on the page gui"),
    ("unknown field", "scene.md", "## Sprite\n- field `frames`: x\n", "no field frames"),
    ("inherited field", "scene.md", "## Sprite\n- field `name`: x\n", "no field name"),
    ("unknown method", "scene.md", "## Sprite\n- method `stop`: x\n", "no method stop"),
    ("callback no source raises", "scene.md", "## Sprite\n- callback `onMiss()`: x\n", "callback onMiss"),
    ("global callback no source raises", "gui.md", "## global\n- callback `onQuit()`: x\n", "callback onQuit"),
    ("no such page", "sound.md", "## Sprite\nx\n", "no reference page sound"),
    ("meaning after items", "scene.md", "## Sprite\n- field `frame`: x\nLate.\n", "goes before its items"),
    ("malformed item", "scene.md", "## Sprite\n- field frame: x\n", "an item is"),
    ("callback without arguments", "scene.md", "## Sprite\n- callback `onHit`: x\n", "name(arguments)"),
    ("class twice", "scene.md", "## Sprite\nx\n\n## Sprite\ny\n", "notes twice"),
    ("field twice", "scene.md", "## Sprite\n- field `frame`: x\n- field `frame`: y\n", "two notes"),
    ("meaning in the global section", "scene.md", "## global\nText.\n", "callbacks, variables and functions only"),
    ("variable the page does not bind", "gui.md", "## global\n- variable `$pref::Scene::Speed`: x\n",
     "binds no global"),
    ("variable in a class section", "scene.md", "## Sprite\n- variable `$pref::Scene::Speed`: x\n",
     "global section"),
    ("function the page lacks", "gui.md", "## global\n- function `spawn`: x\n", "no function spawn"),
    ("function in a class section", "scene.md", "## Sprite\n- function `spawn`: x\n", "in the global section"),
    ("table row naming what no source spells", "scene.md",
     "## Sprite\n- table: Graphs.\n| graph |\n| --- |\n| `glow_bas` |\n", "no engine source spells glow_bas"),
    ("table row without its caption", "scene.md", "## Sprite\n- field `frame`: x\n\n| graph |\n", "right under"),
]


def load(files):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        return reference_notes.load(folder, pages, classes, strings, variables, functions)


failures = []
notes = load({"scene.md": GOOD})
sprite_notes = notes["scene"]["Sprite"]
if sprite_notes["meaning"] != "Shows an image on two lines.":
    failures.append("meaning read as %r" % sprite_notes["meaning"])
if [c[:3] for c in sprite_notes["callbacks"]] != [["onHit", "other, normal", "when it hits something."]]:
    failures.append("callbacks read as %r" % sprite_notes["callbacks"])
if sprite_notes["fields"]["frame"][0] != "from 0." or sprite_notes["methods"]["play"][0] != "seconds.":
    failures.append("field or method notes read as %r %r" % (sprite_notes["fields"], sprite_notes["methods"]))
if [(t["caption"], t["rows"][2:]) for t in sprite_notes["tables"]] != [("The graphs `play` knows.", ["| `glow_base` | lumen |"])]:
    failures.append("tables read as %r" % sprite_notes["tables"])
if [c[0] for c in notes["scene"]["global"]["callbacks"]] != ["onClick"]:
    failures.append("global callbacks read as %r" % notes["scene"]["global"])
if notes["scene"]["global"]["variables"].get("$Pref::scene::speed", [None])[0] != "pixels a second.":
    failures.append("variable notes read as %r" % notes["scene"]["global"]["variables"])
if notes["scene"]["global"]["functions"].get("spawn", [""])[0] != "global names only.":
    failures.append("global function notes read as %r" % notes["scene"]["global"]["functions"])

for what, name, text, expected in REFUSED:
    try:
        load({name: text})
        failures.append("%s: accepted" % what)
    except reference_notes.NotesError as e:
        if expected not in str(e):
            failures.append("%s: refused with %r" % (what, str(e)))

# Markup in the engine's texts: a <br> is a line break, an entity is its character, and the
# text is then escaped once for the table cell.
for text, cell in [("a<br>b<BR/> c", "a<br>b<br>c"),
                   ("&lt;file&gt; &amp; x", "&lt;file&gt; &amp; x"),
                   ("<file> | a & b", "&lt;file&gt; \\| a &amp; b")]:
    if gen_reference.cell(text) != cell:
        failures.append("cell(%r) gave %r, not %r" % (text, gen_reference.cell(text), cell))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("reference notes: %d refusals and the markup checked" % len(REFUSED))
