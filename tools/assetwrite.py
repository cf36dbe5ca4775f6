"""Writing the generators' output files: one format for every committed JSON template, so a rerun gives the same
bytes on every machine. Python 3 standard library only."""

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
