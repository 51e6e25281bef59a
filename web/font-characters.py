#!/usr/bin/env python3
"""Prints every character the game can show, for subsetting its fonts: printable ASCII (numbers,
names and messages made at run time) and every other character in the texts of the assets (JSON
strings, escapes decoded) and in the string literals of the sources.

    web/font-characters.py ASSETS_DIR SOURCES_DIR
"""
import json
import pathlib
import re
import sys


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


def main(assets, sources):
    characters = {chr(code) for code in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(assets).rglob('*.json')):
        try:
            document = json.loads(path.read_text(encoding='utf-8'))
        except (ValueError, UnicodeDecodeError) as error:
            sys.exit(f'{path}: {error}')
        for text in json_strings(document):
            characters.update(text)
    literal = re.compile(r'"(?:[^"\\\n]|\\.)*"')
    for path in sorted(pathlib.Path(sources).rglob('*')):
        if path.suffix in ('.cpp', '.h'):
            for text in literal.findall(path.read_text(encoding='utf-8')):
                characters.update(text)
    shown = sorted(c for c in characters if c.isprintable() or c == ' ')
    sys.stdout.write(''.join(shown))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
