#!/usr/bin/env python3
"""Writes expected.txt: what expat reads in each document of this folder, for QZMarkup's test.

Every element in document order: "E <depth> <name>", then "A <name> <value>" for each attribute
written in the document, then "T <text>" with all character data directly inside the element.
A reference expat skips or does not read (an entity declared outside the document, or an
external one) reads "&name;" in the text. Texts escape backslash, tab, line feed and carriage
return as \\\\, \\t, \\n and \\r. Run it again after adding a document: python3 make-expected.py
"""
import glob
import os
from xml.parsers import expat

HERE = os.path.dirname(os.path.abspath(__file__))


def escape(text):
    return (text.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
            .replace('\r', '\\r'))


def read(path):
    parser = expat.ParserCreate()
    parser.ordered_attributes = True
    parser.specified_attributes = True
    elements = []  # [depth, name, attributes, text pieces]
    open_elements = []
    external = {}

    def text(piece):
        if open_elements:
            open_elements[-1][3].append(piece)

    def start(name, attributes):
        element = [len(open_elements), name, attributes, []]
        elements.append(element)
        open_elements.append(element)

    def entity(name, is_parameter, value, base, system, public, notation):
        if not is_parameter and system is not None:
            external.setdefault(system, name)

    def external_reference(context, base, system, public):
        text('&%s;' % external[system])
        return 1

    parser.StartElementHandler = start
    parser.EndElementHandler = lambda name: open_elements.pop()
    parser.CharacterDataHandler = text
    parser.SkippedEntityHandler = lambda name, is_parameter: text('&%s;' % name)
    parser.EntityDeclHandler = entity
    parser.ExternalEntityRefHandler = external_reference
    with open(path, 'rb') as file:
        parser.ParseFile(file)
    lines = []
    for depth, name, attributes, pieces in elements:
        lines.append('E %d %s' % (depth, name))
        for i in range(0, len(attributes), 2):
            lines.append('A %s %s' % (attributes[i], escape(attributes[i + 1])))
        lines.append('T ' + escape(''.join(pieces)))
    return lines


def main():
    out = []
    for path in sorted(glob.glob(os.path.join(HERE, '**', '*.xml'), recursive=True)):
        out.append('F ' + os.path.relpath(path, HERE))
        out.extend(read(path))
    with open(os.path.join(HERE, 'expected.txt'), 'w', encoding='utf-8') as file:
        file.write('\n'.join(out) + '\n')


main()
