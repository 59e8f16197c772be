#!/usr/bin/env python3
"""Shares a target's sources out into unity groups.

Usage: unity_groups.py <source root> <most sources a group> <source>...
(sources relative to the root, in the order of their target). Prints one line a source:
"<group key> <source>". A group holds sources of any folder, at most the given number, and never
two sources that declare the same name at namespace level (file-local helpers, constants, types,
macros), which would clash once they share a unit.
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


def more_declarators(statement):
    """The names after the first of a declaration of several variables ("int a = 1, b = 2")."""
    s = " ".join(statement.split())
    if s.startswith(("using", "template", "typedef", "enum")) or not re.match(r"[\w:<>,\s*&]+\s*(?:=|\{|\[|$)", s):
        return []
    names, depth = [], 0
    for index, c in enumerate(s):
        depth += (c in "([{") - (c in ")]}")
        if c == "," and depth == 0:
            m = re.match(r"\s*[*&]*\s*(\w+)\s*(?:=|\{|\[|$|,)", s[index + 1:])
            if m:
                names.append(m.group(1))
    return names


def names_in(path, root=None, spaces=None):
    """The names the file declares at namespace level, each with what it stands for when it is a
    type alias or a using-declaration (the same one twice is no clash), else with None. A name a
    using-directive brings in from a test-support header the file includes counts as declared
    by a using-declaration. spaces, when given, gets (namespace, name) for each declared name
    and each namespace the file opens."""
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    names = dict.fromkeys(re.findall(r"^\s*#\s*define\s+(\w+)", raw, re.M))

    def add(statement):
        name = declared_name(statement)
        if name:
            text = " ".join(statement.split())
            alias = re.fullmatch(r"using \w+\s*=\s*(.+?)\s*", text) or re.fullmatch(r"(using [^=]+::\s*\w+)\s*", text)
            names[name] = alias.group(1) if alias and names.get(name, alias.group(1)) else None
            for other in more_declarators(statement):
                names[other] = None
            if spaces is not None:
                for declared in [name] + more_declarators(statement):
                    spaces.add(("::".join(n for n in stack if n), declared))

    code = strip_code(raw)
    code = re.sub(r"^\s*#.*?(?<!\\)$", "", code, flags=re.M | re.S)
    stack = []  # a namespace's brace: its name ("" unnamed or extern ""); any other brace: None
    other_braces = 0  # the braces in stack that are no namespace's
    statement = ""
    for token in re.split(r"([{};])", code):
        at_top = other_braces == 0
        if token not in ("{", "}", ";"):
            if at_top:
                statement += token
            continue
        if token == "{":
            if at_top:
                namespace = re.search(r"\bnamespace\b\s*([\w:]*)\s*$", statement)
                extern = re.search(r"extern\s*\"\"\s*$", statement)
                if not namespace and not extern:
                    add(statement)
                if namespace and spaces is not None:
                    outer = [n for n in stack if n]
                    for part in filter(None, namespace.group(1).split("::")):
                        spaces.add(("::".join(outer), part))
                        outer.append(part)
                stack.append(namespace.group(1) if namespace else "" if extern else None)
                other_braces += stack[-1] is None
                statement = ""
            else:
                stack.append(None)
                other_braces += 1
        elif token == "}":
            if stack:
                other_braces -= stack.pop() is None
            if other_braces == 0:
                statement = ""
        else:
            if at_top:
                if root is not None:
                    directive = re.fullmatch(r"\s*using\s+namespace\s+([\w:]+)\s*", statement)
                    if directive and directive.group(1) != "std":
                        add_opened(names, directive.group(1), raw, root)
                add(statement)
                statement = ""
    return names


_HEADERS = {}


def _header_spaces(path):
    """A test-support header's text and the (namespace, name) pairs it declares, read once."""
    if path not in _HEADERS:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        spaces = set()
        names_in(path, spaces=spaces)
        _HEADERS[path] = (text, frozenset(spaces))
    return _HEADERS[path]


def add_opened(names, namespace, raw, root):
    """Adds the names that `using namespace <namespace>` brings in from the test-support headers
    the source includes, directly or through another, as the using-declarations that would name
    them."""
    pending, seen = [raw], set()
    while pending:
        for header in re.findall(r'^\s*#\s*include\s*"([^"]+_test_support\.h)"', pending.pop(), re.M):
            path = os.path.join(root, "app", header)
            if header in seen or not os.path.exists(path):
                continue
            seen.add(header)
            text, spaces = _header_spaces(path)
            pending.append(text)
            for space, name in sorted(spaces):
                if space == namespace:
                    names.setdefault(name, f"using {namespace}::{name}")


def clash(names, others):
    """Whether two sets of declared names (as names_in gives them) clash in one unit."""
    return any(other is None or names[name] is None or other != names[name]
               for name, other in others.items() if name in names)


def share_out(root, sources, size, busiest_first=False):
    """The sources in the fewest groups found, as even as the names they declare allow;
    busiest_first: those that declare the most names first, while every group has room."""
    declared = [(source, names_in(os.path.join(root, source), root)) for source in sources]
    if busiest_first:
        declared.sort(key=lambda entry: -len(entry[1]))
    best = None
    least = -(-len(sources) // size)
    # Groups filled evenly to the brim leave no room for the last sources where they do not clash:
    # a group or two more, a little less full, often takes them all.
    for group_count in range(least, least + 4):
        room = -(-len(sources) // group_count)
        groups = []  # [names, sources]
        for source, names in declared:
            for group in groups:
                if len(group[1]) < room and not clash(group[0], names):
                    break
            else:
                group = [{}, []]
                groups.append(group)
            group[0].update(names)
            group[1].append(source)
        if best is None or len(groups) < len(best):
            best = groups
        if len(groups) == group_count:
            break
    return [members for _, members in best]


def main():
    root, size, sources = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    for index, group in enumerate(share_out(root, sources, size, busiest_first=True)):
        for source in group:
            print(f"group_{index} {source}")


if __name__ == "__main__":
    main()
