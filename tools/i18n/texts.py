#!/usr/bin/env python3
"""The game's translatable texts and its translation catalogues.

    tools/i18n/texts.py pot      write po/oldtown.pot from the code and the content files
    tools/i18n/texts.py check    report, per po/<code>.po, texts left untranslated (missing,
                                 empty or fuzzy, or with other placeholders than the original)
                                 and stale entries no longer in the game, and a template that
                                 is out of date; exit status 1 when there are any
    tools/i18n/texts.py update   refresh po/oldtown.pot, then merge it into every po/<code>.po
                                 (msgmerge: new texts appear empty, vanished ones turn obsolete)

A text is any string holding a Chinese character in game/, platform/ and app/ sources (log
messages excepted: they are for developers) and any JSON string holding one in assets/. The
Chinese original is the msgid, byte for byte; "{0}", "{1}" in it are filled in by the game and
must appear in the translation too.
"""

import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
PO_DIR = ROOT / "po"
POT = PO_DIR / "oldtown.pot"
CODE_DIRS = ["game", "platform", "app"]
CONTENT_DIR = "assets"

CHINESE = re.compile("[\u3000-\u303f\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff01-\uff5e\U00020000-\U0002ffff]")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Lines of code whose Chinese is for developers, not players.
DEVELOPER_LINE = re.compile(r"\bLog::(Debug|Info|Warning|Error)\b")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def unescape_c(s):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), s)


def code_texts(texts):
    for folder in CODE_DIRS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            rel = path.relative_to(ROOT).as_posix()
            for line in path.read_text(encoding="utf-8").splitlines():
                code = line.split("//", 1)[0] if not line.lstrip().startswith("//") else ""
                if not CHINESE.search(code) or DEVELOPER_LINE.search(code):
                    continue
                for m in LITERAL.finditer(code):
                    text = unescape_c(m.group(1))
                    if CHINESE.search(text):
                        # Files without line numbers: a moved line then changes no catalogue.
                        refs = texts.setdefault(text, [])
                        if rel not in refs:
                            refs.append(rel)


def json_strings(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, list):
        for item in node:
            yield from json_strings(item)
    elif isinstance(node, dict):
        for value in node.values():
            yield from json_strings(value)


def content_texts(texts):
    for path in sorted((ROOT / CONTENT_DIR).rglob("*.json")):
        rel = path.relative_to(ROOT).as_posix()
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError) as e:
            print(f"{rel}: not readable JSON ({e}); skipped", file=sys.stderr)
            continue
        for text in json_strings(data):
            if CHINESE.search(text):
                refs = texts.setdefault(text, [])
                if rel not in refs:
                    refs.append(rel)


def game_texts():
    texts = {}
    code_texts(texts)
    content_texts(texts)
    return texts


def po_quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if "\n" not in s:
        return f'"{s}"'
    parts = s.split("\n")
    lines = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join(f'"{p}"' for p in lines)


def write_pot(texts):
    out = [
        "# Old Town's texts, made by tools/i18n/texts.py from the code and the content files.",
        "# Do not edit: run `tools/i18n/texts.py update`.",
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: oldtown\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for text in sorted(texts):
        refs = texts[text]
        if re.search(r"\{\d+\}", text):
            out.append("#. {0}, {1} ... are filled in by the game: keep every one of them")
        out.append("#: " + " ".join(refs))
        out.append("msgid " + po_quote(text))
        out.append('msgstr ""')
        out.append("")
    POT.write_text("\n".join(out), encoding="utf-8")


def po_unquote(s):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), s[1:-1])


def read_po(path):
    """Entries of a .po file as {msgid: (msgstr, fuzzy)}; obsolete (#~) entries are left out."""
    entries = {}
    msgid = msgstr = None
    fuzzy = False
    field = None

    def flush():
        if msgid is not None and msgid != "":
            entries[msgid] = (msgstr or "", fuzzy)

    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if line.startswith("#,"):
            if msgid is not None:
                flush()
                msgid = msgstr = None
            fuzzy = "fuzzy" in line
        elif line.startswith("#") or not line:
            if line.startswith("#~"):
                continue
            if not line and msgid is not None:
                flush()
                msgid = msgstr = None
                fuzzy = False
        elif line.startswith("msgid "):
            if msgid is not None:
                flush()
                fuzzy = False
            msgid, msgstr, field = po_unquote(line[6:]), None, "id"
        elif line.startswith("msgstr "):
            msgstr, field = po_unquote(line[7:]), "str"
        elif line.startswith('"'):
            if field == "id":
                msgid += po_unquote(line)
            elif field == "str":
                msgstr += po_unquote(line)
    flush()
    return entries


def placeholders(text):
    return sorted(re.findall(r"\{(\d{1,3})\}", text))


def check(texts):
    problems = 0
    for po in sorted(PO_DIR.glob("*.po")):
        entries = read_po(po)
        rel = po.relative_to(ROOT).as_posix()
        for text in sorted(texts):
            translation, fuzzy = entries.get(text, ("", False))
            where = texts[text][0]
            if text not in entries:
                print(f"{rel}: untranslated (missing) \"{text}\" ({where})")
            elif not translation:
                print(f"{rel}: untranslated (empty) \"{text}\" ({where})")
            elif fuzzy:
                print(f"{rel}: untranslated (fuzzy) \"{text}\" ({where})")
            elif placeholders(translation) != placeholders(text):
                print(f"{rel}: placeholders differ in \"{translation}\" for \"{text}\" (the game shows the original)")
            else:
                continue
            problems += 1
        for text in sorted(set(entries) - set(texts)):
            print(f"{rel}: stale \"{text}\" (no longer in the game)")
            problems += 1
    template = set(read_po(POT)) if POT.exists() else set()
    if template != set(texts):
        print(f"{POT.relative_to(ROOT).as_posix()}: out of date ({len(set(texts) - template)} new, "
              f"{len(template - set(texts))} gone)")
        problems += 1
    if problems:
        print(f"{problems} problem(s); run tools/i18n/texts.py update, then translate", file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    command = argv[1] if len(argv) > 1 else "check"
    texts = game_texts()
    if command == "pot":
        write_pot(texts)
        return 0
    if command == "update":
        write_pot(texts)
        for po in sorted(PO_DIR.glob("*.po")):
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap", str(po), str(POT)],
                           check=True)
        return 0
    if command == "check":
        return check(texts)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
