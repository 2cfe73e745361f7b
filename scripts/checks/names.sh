#!/usr/bin/env bash
# The fixed names: src/base/Names.hpp declares each once. Fails when a constant is missing from its
# kind's list (the content checker would not check it), when the checker leaves a list out, or when
# code in src/ or the chatter simulator spells a fixed name as a literal instead of its constant.
# Distinct names count anywhere in code; generic ones ("box", "Idle", "ja") only in the call shapes
# that ask for them. Needs no build.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec /usr/bin/python3 - "$@" <<'PY'
import os, re, sys

HEADER = 'src/base/Names.hpp'
CHECKER = 'src/check/CheckNames.cpp'
faults = []

# namespace -> {text: constant}, and namespace -> {array: [constants]}
consts, arrays, ns = {}, {}, None
lines = open(HEADER).read().split('\n')
i = 0
while i < len(lines):
    line = lines[i]
    m = re.match(r'namespace (\w+) \{$', line)
    if m:
        ns = m.group(1)
        consts.setdefault(ns, {})
        arrays.setdefault(ns, {})
    m = re.match(r'inline constexpr \w+ (\w+)\{"([^"]+)"\};', line)
    if m and ns:
        if m.group(2) in consts[ns]:
            faults.append(f'{HEADER}:{i + 1}: "{m.group(2)}" is declared twice in {ns}')
        consts[ns][m.group(2)] = m.group(1)
    m = re.match(r'inline constexpr \w+ (k\w+)\[\] = \{$', line)
    if m and ns:
        items = []
        i += 1
        while not lines[i].startswith('};'):
            items += [t for t in re.split(r'[,\s]+', lines[i]) if t]
            i += 1
        arrays[ns][m.group(1)] = items
    i += 1

checker = open(CHECKER).read()
for ns, table in consts.items():
    listed = [c for items in arrays[ns].values() for c in items]
    for text, c in table.items():
        n = listed.count(c)
        if n != 1:
            faults.append(f'{HEADER}: names::{ns}::{c} is in its lists {n} times, not once')
    for arr in arrays[ns]:
        if f'names::{ns}::{arr})' not in checker:
            faults.append(f'{CHECKER}: the content checker does not check names::{ns}::{arr}')

WHERE = {
    'ui': r'\bPic\(|std::string logo = ',
    'fam': r'\b(FamAnim|Row)\(',
    'hand': r'\bGesture\(|std::string anim = ',
    'effect': r'\b(Effect|Book|NewAnim)\(',
    'warp': r'\bWarp\(|\btag == ',
    'shader': r'\bShader\(',
    'resource': r'\b(ReadJson<\w+>|Read<\w+>|Text|ReadResourceText|ReadScene|ReadOptional<\w+>)\(',
}
ANYWHERE = {'script', 'sound', 'voice', 'music', 'movie', 'art', 'text'}
OPERATOR = {'mesh', 'language'}  # as `== "x"` or `!= "x"`
UNCHECKED = set(consts) - ANYWHERE - OPERATOR - set(WHERE)  # fonts: named by content, not code
lit = re.compile(r'"((?:[^"\\]|\\.)*)"')

def code_part(line):
    if line.lstrip().startswith(('//', '*', '/*')) or 'R"(' in line:
        return ''
    i, q = 0, False
    while i < len(line):
        c = line[i]
        if q:
            if c == '\\':
                i += 2
                continue
            if c == '"':
                q = False
        elif c == '"':
            q = True
        elif line.startswith('//', i):
            return line[:i]
        i += 1
    return line

for top in ('src', 'tools/script'):
    for root, _, files in os.walk(top):
        for f in sorted(files):
            p = os.path.join(root, f)
            if p in (HEADER, CHECKER) or not f.endswith(('.cpp', '.hpp', '.inc')):
                continue
            for no, line in enumerate(open(p).read().split('\n'), 1):
                code = code_part(line)
                for m in lit.finditer(code):
                    for ns, table in consts.items():
                        if m.group(1) not in table or ns in UNCHECKED:
                            continue
                        if ns in OPERATOR and not re.search(r'[=!]=\s*$', code[:m.start()]):
                            continue
                        if ns in WHERE and not re.search(WHERE[ns], code):
                            continue
                        faults.append(f'{p}:{no}: "{m.group(1)}" is names::{ns}::{table[m.group(1)]}')

for f in faults:
    print('names:', f, file=sys.stderr)
if faults:
    sys.exit(1)
print(f'names: {sum(map(len, consts.values()))} fixed names, each in the checker\'s list, none spelled out in code')
PY
