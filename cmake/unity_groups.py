#!/usr/bin/env python3
"""Shares a folder's sources out into unity groups.

Usage: unity_groups.py <source root> <most sources a group> [--across-folders] <source>...
(sources relative to the root, in the order of their target). Prints one line a source:
"<group key> <source>". A group holds sources of one folder only (with --across-folders, of
any folder), at most the given number, and never two sources that declare the same name at
namespace level (file-local helpers, constants, types, macros), which would clash once they
share a unit.
"""

import os
import re
import sys

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "decltype", "alignof", "static_assert",
    "noexcept", "throw", "new", "delete", "const", "constexpr", "static", "inline", "extern",
}


# What strip_code takes out, leftmost first: a comment, a raw string, a string or a character
# literal (a quote after a letter or digit is a digit separator). The text between is kept.
_NOT_CODE = re.compile(r"""
    //[^\n]*
  | /\*[\s\S]*?(?:\*/|\Z)
  | (?<!\w)R"(?P<delim>[^(]*)\([\s\S]*?(?:\)(?P=delim)"|\Z)
  | "(?:\\[\s\S]|[^"\\])*(?:"|\\?\Z)
  | (?<![^\W_])'(?:\\[\s\S]|[^'\\])*(?:'|\\?\Z)
""", re.X)


def _blank(match):
    text = match.group()
    if text.startswith("//"):
        return ""
    if text.startswith("/*"):
        return " "
    return "''" if text.startswith("'") else '""'


def strip_code(text):
    """The text without comments, string and character literals (kept as empty quotes)."""
    return _NOT_CODE.sub(_blank, text)


def declared_name(statement):
    """The name a namespace-level declaration or definition brings in, or None."""
    s = " ".join(statement.split())
    s = re.sub(r"^template\s*<[^{;]*?>\s*", "", s)
    if not s or s.startswith(("using namespace", "namespace", "extern \"\"", "friend")):
        return None
    m = re.match(r"using (\w+)\s*=", s)
    if m:
        return m.group(1)
    m = re.fullmatch(r"using (?:typename )?(?:\w+\s*::\s*)+(\w+)", s)
    if m:
        return m.group(1)  # a using-declaration: the name is declared here too
    m = re.search(r"\b(?:struct|class|union|enum(?: class| struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::[^:]|\{|;|$)", s)
    if m and not re.search(r"[(=]", s[:m.start()]):
        return m.group(1)
    m = re.search(r"operator\s*(\(\)|[^\s(]+)\s*\(", s)
    if m:
        prefix = s[:m.start()].rstrip()
        return None if prefix.endswith("::") else "operator" + m.group(1)
    # The identifier before the first "(", "=", "[" or "{" that is not a macro call.
    m = re.search(r"((?:\w+\s*::\s*)*)(~?\w+)\s*(?:\(|=|\[|\{|$)", s)
    if not m:
        return None
    name = m.group(2)
    if m.group(1) or name in KEYWORDS or name.startswith("~"):
        return None
    if re.fullmatch(r"[A-Z][A-Z0-9_]*", name) and s[m.end(2):].lstrip().startswith("("):
        return None  # TEST(...), Q_DECLARE_METATYPE(...) and the like
    return name


def names_in(path):
    """The names the file declares at namespace level, each with what it stands for when it is a
    type alias or a using-declaration (the same one twice is no clash), else with None."""
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    names = dict.fromkeys(re.findall(r"^\s*#\s*define\s+(\w+)", raw, re.M))

    def add(statement):
        name = declared_name(statement)
        if name:
            text = " ".join(statement.split())
            alias = re.fullmatch(r"using \w+\s*=\s*(.+?)\s*", text) or re.fullmatch(r"(using [^=]+::\s*\w+)\s*", text)
            names[name] = alias.group(1) if alias and names.get(name, alias.group(1)) else None

    code = strip_code(raw)
    code = re.sub(r"^\s*#.*?(?<!\\)$", "", code, flags=re.M | re.S)
    stack = []  # True for a namespace's brace
    statement = ""
    for token in re.split(r"([{};])", code):
        if token not in ("{", "}", ";"):
            if all(stack):
                statement += token
            continue
        at_top = all(stack)
        if token == "{":
            if at_top:
                is_namespace = re.search(r"\bnamespace\b[\w:\s]*$", statement) is not None
                if not is_namespace and not re.search(r"extern\s*\"\"\s*$", statement):
                    add(statement)
                stack.append(is_namespace or re.search(r"extern\s*\"\"\s*$", statement) is not None)
                statement = ""
            else:
                stack.append(False)
        elif token == "}":
            if stack:
                stack.pop()
            if all(stack):
                statement = ""
        else:
            if at_top:
                add(statement)
                statement = ""
    return names


def clash(names, others):
    """Whether two sets of declared names (as names_in gives them) clash in one unit."""
    return any(other is None or names[name] is None or other != names[name]
               for name, other in others.items() if name in names)


def share_out(root, sources, size):
    """The sources in groups, as even as the names they declare allow."""
    group_count = -(-len(sources) // size)
    room = -(-len(sources) // group_count)
    groups = []  # [names, sources]
    for source in sources:
        names = names_in(os.path.join(root, source))
        for group in groups:
            if len(group[1]) < room and not clash(group[0], names):
                break
        else:
            group = [{}, []]
            groups.append(group)
        group[0].update(names)
        group[1].append(source)
    return [members for _, members in groups]


def main():
    root, size, sources = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    buckets = {}
    if sources and sources[0] == "--across-folders":
        buckets["group"] = sources[1:]
    else:
        for source in sources:
            buckets.setdefault(re.sub(r"\W", "_", os.path.dirname(source)), []).append(source)
    for key, members in buckets.items():
        for index, group in enumerate(share_out(root, members, size)):
            for source in group:
                print(f"{key}_{index} {source}")


if __name__ == "__main__":
    main()
