"""Writing the generators' output files: one format for every committed JSON template, so a rerun gives the same
bytes on every machine, and the node builder every template is made of. Python 3 standard library only."""

import json
import os


def write_json(base, rel, doc):
    """Writes `doc` to base/rel.json (folders made as needed): one-space indent, UTF-8 kept as is, LF, a final
    newline."""
    path = os.path.join(base, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def obj(name, components=None, children=None, active=None, **fields):
    """A template node, its keys always in one order: name, active (when given), the other `fields` that are not
    None (in the order given), then components and children (when not empty)."""
    o = {"name": name}
    if active is not None:
        o["active"] = active
    for key, value in fields.items():
        if value is not None:
            o[key] = value
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o
