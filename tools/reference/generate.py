#!/usr/bin/env python3
"""Writes the page authors' reference of the object model (reference.md) and its TypeScript
declarations (gavrona.d.ts) from the script tables the plug-in registers, as dumped by
gavrona-script-tables, joined with the doc comments of the headers.

A row's text is the doc comment that quotes its script name ('/// "Name": ...') in the header of
the class that declares the member serving it, of the class itself or of one of its bases; else
the doc comment right above the declaration of the member its registration row names. An event's
text is a doc comment '/// Event "onName"(arguments): ...' in a header, by custom that of the
class whose source fires it. Headers are found by class name, wherever they lie.

Usage: generate.py ROOT TABLES OUTDIR [--check COMMITTEDDIR]
TABLES is the gavrona-script-tables program (run here) or the JSON file it wrote.
With --check it writes into OUTDIR, then fails (exit 1) when a script name or an event has no
text, a scripting class is missing from the dump, or a written file differs from the committed
one.
"""

import filecmp
import json
import os
import re
import subprocess
import sys

SOURCE_FOLDERS = ["Src", "plugin", "common"]
ENGINE_FOLDER = "platform/engine"

# The code tables a page passes or reads that live as C++ enumerations: title, enumeration (its
# name, or "Class::Name" for one declared inside a class, or a list of (enumeration, the value
# names taken) when a table gathers values of several), what the codes are for. A bare name must
# name one enumeration of the sources.
ENUM_TABLES = [
    ("Layer type codes", "VXLayer3DType", "the \"Type\" of a layer and the kind argument of \"CreateLayer3D\""),
    ("Thematic map kinds", "QZTheme3DType", "the kind argument of \"CreateTheme3D\" and a theme's \"Type\""),
    ("Range map breakpoint placing", "QZClass3DType", "a range map's class type"),
    ("Picture types of exports", [("QZExportFileType", None), ("QZFileType::Type", ["PictureJPG"])],
     "the picture type argument of \"OutputProfileToBitMap\" and \"OutputSceneToFile\"; any other "
     "code gives false with a log record"),
    ("Model file types", [("QZFileType::Type", ["Model3DS", "ModelGGM", "ModelOBJ", "ModelDAE",
                                                "ModelGLTF", "ModelGLB", "ModelAttached"])],
     "telling which model files \"FromModelFile\" and \"AsyncFetchModel\" read: the engine picks "
     "the type by the file's extension; no call takes these codes"),
    ("Altitude modes", "AltitudeMode", "\"AltitudeMode\" of cameras, styles and geometries"),
    ("Display styles of extruded shapes", "QZFill3DMode", "the fill mode of a style"),
    ("Stereo modes", "StereoMode", "the stereo object's mode"),
    ("Parallax modes", "ParallaxMode", "the stereo object's parallax"),
    ("Splitter orientations", "SplitterOrientation", "the splitter's orientation"),
    ("Configuration download types", "ConfigueDownType",
     "the argument of \"SetConfigueDownType\""),
]

# Code tables kept as constants of a class: title, class, the comment line that opens the group,
# what the codes are for.
CONSTANT_TABLES = [
    ("Fly status values", "QZFlyManager", "Flight status codes.", "the flight manager's \"FlyStatus\""),
]

UNITS = [
    ("Camera and look-at angles (longitude, latitude, heading, tilt), and a route stop's \"Camera\"", "degrees; the engine gets a converted copy"),
    ("Route-stop angles in the route file and in the XML of routes and stops (\"ToXML\", \"FromXML\", \"ToFile\", \"FromFile\")", "radians (see the route file format); degrees there are refused"),
    ("Angles a route stop keeps (\"Camera\" set, \"FromGeoLine3D\")", "brought into range where they are set: heading wrapped into 0 to below 360 degrees and longitude into -180 to below 180; tilt held to 0 to 180 and latitude to -90 to 90 (a value beyond goes to the nearer end); in a planar scene longitude and latitude are coordinates, kept; a number that is not finite is refused with a log record, and nothing changes"),
    ("Positions a page gives as points (longitude, latitude, altitude)", "degrees, degrees, metres"),
    ("Coordinate units: sizes of solids, pictures and particles, and the lengths, areas and volumes geometries compute (a skyline's \"Length\" among them)", "the units of the geometry's own x, y and z as they stand: metres in a planar scene; where x and y are degrees of longitude and latitude, a length mixes those degrees with metres of z and is no distance on the ground (\"ComputeSphericalDistance\" gives one)"),
    ("Analysis angles and distances (viewshed, skyline, slope map)", "degrees (directions clockwise from north) and metres"),
    ("Geometry, style, analysis and theme parameters", "passed to the engine unchanged (no conversion, no range check); each row of the classes gives its unit"),
    ("Durations of the one-shot flights (\"FlyingOperator\") and a particle's life", "milliseconds (ms)"),
    ("Route stops' wait, flight and turn times; animation and track times", "seconds (s)"),
    ("The shadow query's \"StartTime\" and \"EndTime\"", "days, as engine day numbers; its \"TimeInterval\" in whole minutes"),
    ("Colours", "packed integers 0xAABBGGRR (red in the low byte, alpha in the high byte); read back as signed 32-bit numbers, written in either spelling"),
]


# The route file format: the header that names each element and attribute with its meaning, and
# the sources that read and write them (every name they use must come from that header).
ROUTE_FORMAT_HEADER = "platform/engine/KoScene/src/FlyRouteXml.h"
ROUTE_FORMAT_SOURCES = ["platform/engine/KoScene/src/QZFlyRoutes.cpp",
                        "platform/engine/KoScene/src/QZFlyRoute.cpp",
                        "platform/engine/KoScene/src/QZFlyRouteStop.cpp"]

# Statements no description may make: a C++ name (a page cannot see it) and a unit left to the
# engine without saying which.
FORBIDDEN_TEXTS = [
    (re.compile(r"\b\w+::\w+"), "names C++"),
    (re.compile(r"engine's units", re.I), "gives no unit"),
]

# A word shaped like a call ("GetName", "SetName", "CreateName") that a description names must be
# a script name a page can call: a C++ member of the same shape is no part of the object model.
CALL_NAME_RE = re.compile(r"\b(?:Get|Set|Create)[A-Z]\w*")

# The description sentence that names the classes a result can have, where the declaration gives
# only their base ("Its class is `VXGeoLine3D`.").
RESULT_CLASSES_RE = re.compile(r"Its class is ([^.]*)\.")

# The page's globals of the browser stand-in: the sources that define them and the declaration
# file that must declare each of them.
BROWSER_GLOBALS_SOURCE = "platform/browser/src/ScriptEngine.cpp"
BROWSER_GLOBALS_DECLARATIONS = "docs/browser.d.ts"


_texts = {}


def read(path):
    if path not in _texts:
        with open(path, encoding="utf-8") as f:
            _texts[path] = f.read()
    return _texts[path]


def source_files(root, folders, ext):
    key = (root, tuple(folders), ext)
    if key not in _listings:
        _listings[key] = list(list_files(root, folders, ext))
    return _listings[key]


_listings = {}


def list_files(root, folders, ext):
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(ext):
                    yield os.path.join(dirpath, name)


CLASS_RE = re.compile(r"^(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::\s*([^{;]*))?\{", re.M)


def plain_class(name):
    """A C++ class name without namespaces and template arguments."""
    name = name.split("<")[0].strip()
    return name.split("::")[-1]


# A doc comment that begins with the script names it describes: '"A", "B" (note): text'.
# Bases whose member templates registration rows name on behalf of the class.
ROW_ADAPTORS = {"EngineRows"}

QUOTED_RE = re.compile(r'^((?:"\w+"(?:,\s*|\s+and\s+|\s+or\s+)?)+)(\s*\([^)]*\))?\s*:\s*(.*)$')


class Headers:
    """The doc comments of the product's headers, indexed by class."""

    def __init__(self, root):
        self.bases = {}
        self.templates = set()
        self.blocks = {}  # class -> list of (comment lines, declaration text)
        for path in source_files(root, SOURCE_FOLDERS, ".h"):
            self.index(read(path))

    def index(self, text):
        starts = [(m.start(), m.group(1), m.group(2) or "") for m in CLASS_RE.finditer(text)]
        for m in CLASS_RE.finditer(text):
            if m.group(0).startswith("template"):
                self.templates.add(m.group(1))
        for _, name, bases in starts:
            names = [plain_class(re.sub(r"^\s*(public|protected|private)\s+", "", b))
                     for b in split_top(bases) if b.strip()]
            self.bases.setdefault(name, names)
        lines = text.split("\n")
        offset = 0
        offsets = []
        for line in lines:
            offsets.append(offset)
            offset += len(line) + 1
        i = 0
        while i < len(lines):
            if lines[i].strip().startswith("///") and not lines[i].strip().startswith("///<"):
                j = i
                comment = []
                while j < len(lines) and lines[j].strip().startswith("///"):
                    comment.append(lines[j].strip()[3:].strip())
                    j += 1
                decl = []
                k = j
                while k < len(lines) and len(decl) < 12:
                    s = lines[k].strip()
                    if not s or s.startswith("///"):
                        break
                    decl.append(s)
                    k += 1
                owner = None
                for pos, name, _ in starts:
                    if pos <= offsets[i]:
                        owner = name
                # A block may describe several script names one after another, each line that
                # ends a sentence and is followed by quoted names and a colon starting the next;
                # the declaration below belongs to the last of them.
                cuts = [n for n, line in enumerate(comment)
                        if n and QUOTED_RE.match(line) and comment[n - 1].endswith(".")]
                pieces = [comment[a:b] for a, b in zip([0] + cuts, cuts + [len(comment)])]
                for n, piece in enumerate(pieces):
                    last = n == len(pieces) - 1
                    self.blocks.setdefault(owner, []).append((piece, " ".join(decl) if last else ""))
                i = j
            else:
                i += 1

    def scripting_classes(self):
        """The classes a page meets: those that derive from the scripting base and that no other
        scripting class derives from, templates left out."""
        scripting = {n for n in self.bases if "JSAPIAuto" in self.chain([n])[1:]}
        bases = {b for n in scripting for b in self.chain([n])[1:]}
        return {n for n in scripting if n not in self.templates and n not in bases}

    def chain(self, names):
        """The classes named and their bases, nearest first, each once."""
        seen = []
        pending = [plain_class(n) for n in names if n]
        while pending:
            name = pending.pop(0)
            if name in seen:
                continue
            seen.append(name)
            pending.extend(self.bases.get(name, []))
        return seen

    def quoted(self, classes, name):
        """The text of the doc comment quoting the script name in one of the classes."""
        quote = '"%s"' % name
        for cls in classes:
            for comment, decl in self.blocks.get(cls, []):
                m = QUOTED_RE.match(" ".join(comment))
                if m and quote in m.group(1):
                    return m.group(3).strip(), decl
        return None, None

    def above(self, classes, function):
        """The doc comment right above the declaration of function in one of the classes."""
        pattern = re.compile(r"\b%s\s*\(" % re.escape(function))
        for cls in classes:
            for comment, decl in self.blocks.get(cls, []):
                if pattern.search(decl.split(";")[0].split("{")[0] + "("):
                    first = decl.split(";")[0]
                    if pattern.search(first):
                        return " ".join(comment).strip(), decl
        return None, None

    def declaration(self, classes, function):
        """The parameter list of the declaration of function in one of the classes' blocks."""
        pattern = re.compile(r"\b%s\s*\(([^)]*)\)" % re.escape(function))
        for cls in classes:
            for _, decl in self.blocks.get(cls, []):
                m = pattern.search(decl)
                if m:
                    return m.group(1)
        return None


def split_top(text):
    """Splits text at commas outside angle brackets and parentheses."""
    parts, depth, current = [], 0, ""
    for c in text:
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current)
    return parts


def parameter_names(params):
    names = []
    for p in split_top(params or ""):
        p = p.split("=")[0].strip()
        m = re.search(r"(\w+)\s*$", p)
        names.append(m.group(1) if m and len(p.split()) > 1 else None)
    return names


ROW_RE = re.compile(r'r\.(?:Get|GetSet|Method)\(\s*"(\w+)"\s*,\s*&[\w:<>]*::(\w+)')


def registration_functions(root):
    """Script name to member function names, per source file stem (the class it registers)."""
    rows = {}
    for path in list(source_files(root, SOURCE_FOLDERS, ".cpp")) + list(source_files(root, SOURCE_FOLDERS, ".h")):
        stem = os.path.splitext(os.path.basename(path))[0]
        for m in ROW_RE.finditer(read(path)):
            rows.setdefault(stem, {}).setdefault(m.group(1), m.group(2))
    return rows


EVENT_RE = re.compile(r'"(on[A-Z]\w*)"')
EVENT_DOC_RE = re.compile(r'^Event\s+"(on\w+)"\s*\(([^)]*)\)\s*:\s*(.*)$')


def fired_events(root):
    """Event name to the classes whose sources fire it (a source's file stem names its class)."""
    events = {}
    for path in source_files(root, SOURCE_FOLDERS, ".cpp"):
        stem = os.path.splitext(os.path.basename(path))[0]
        for m in EVENT_RE.finditer(read(path)):
            events.setdefault(m.group(1), set()).add(stem)
    return events


def event_docs(headers):
    docs = {}
    for cls, blocks in headers.blocks.items():
        for comment, _ in blocks:
            for i, line in enumerate(comment):
                m = EVENT_DOC_RE.match(line)
                if m:
                    rest = []
                    for more in comment[i + 1:]:
                        if EVENT_DOC_RE.match(more):
                            break
                        rest.append(more)
                    docs[m.group(1)] = (cls, m.group(2).strip(), " ".join([m.group(3)] + rest).strip())
    return docs


ENUM_RE = r"enum\s+(?:class\s+)?%s\s*(?::\s*[\w:]+\s*)?\{([^}]*)\}"


def enum_bodies(root, name):
    """The bodies of the enumerations called name ("Class::Name": the one inside that class) in
    the product's and the engine's headers."""
    cls, _, enum = name.rpartition("::")
    pattern = re.compile(ENUM_RE % re.escape(enum))
    bodies = []
    for path in list(source_files(root, SOURCE_FOLDERS, ".h")) + list(source_files(root, [ENGINE_FOLDER], ".h")):
        text = read(path)
        if cls:
            m = re.search(r"\b(?:class|struct)\s+%s\b[^;{]*\{" % re.escape(cls), text)
            if not m:
                continue
            text = text[m.end():]
        for m in pattern.finditer(text):
            bodies.append(m.group(1))
            if cls:
                break
    return bodies


def enum_values(root, name, failures=None):
    """The values of the enumeration name with their comments; None when no header has it, or
    when several do (a failure is noted then)."""
    bodies = enum_bodies(root, name)
    if len(bodies) > 1 and failures is not None:
        failures.append("the enumeration %s is declared %d times; name its class" % (name, len(bodies)))
    if len(bodies) != 1:
        return None
    for body in bodies:
        values, pending = [], []
        for line in body.split("\n"):
            s = line.strip()
            if s.startswith("///"):
                pending.append(s[3:].strip())
                continue
            e = re.match(r"(\w+)\s*=\s*(-?\w+)\s*,?\s*(?:///<\s*(.*))?", s)
            if e:
                note = " ".join(pending + ([e.group(3)] if e.group(3) else []))
                values.append((int(e.group(2), 0), e.group(1), note))
                pending = []
        return values
    return None


def constant_values(root, cls, opening):
    """The constants that follow the comment opening in the header of class cls."""
    pattern = re.compile(r"class\s+%s\b" % re.escape(cls))
    for path in source_files(root, [ENGINE_FOLDER], ".h"):
        text = read(path)
        if not pattern.search(text) or opening not in text:
            continue
        values = []
        for line in text[text.index(opening):].split("\n")[1:]:
            m = re.match(r"\s*static\s+constexpr\s+int\s+(\w+)\s*=\s*(-?\d+)\s*;", line)
            if not m:
                break
            values.append((int(m.group(2)), m.group(1), ""))
        return values
    return None


def ts_type(t, classes, nullable=True):
    if not t or t == "any":
        return "any"
    if t.endswith("[]"):
        return ts_type(t[:-2], classes, nullable) + "[]"
    if t in ("number", "boolean", "string", "void", "object"):
        return t
    name = plain_class(t)
    if name in classes:
        return name + (" | null" if nullable else "")
    return "any"


def md_type(t):
    return (t or "any").replace("|", "\\|")


def escape(text):
    return text.replace("|", "\\|")


class Reference:
    def __init__(self, root, dump):
        self.root = root
        self.headers = Headers(root)
        self.registrations = registration_functions(root)
        self.classes = {plain_class(c["class"]): c["rows"] for c in dump["classes"]}
        self.geometry_types = dump.get("geometryTypes", [])
        self.layer_kinds = dump.get("layerKinds", [])
        self.kind_classes = dict(dump.get("kindClasses", {}), CreateGeometry=self.geometry_types)
        self.missing = []
        self.untyped = []
        self.failures = []
        self.described = {}

    def describe(self, cls, row):
        key = (cls, row["name"], row["kind"])
        if key not in self.described:
            self.described[key] = self.describe_row(cls, row)
        return self.described[key]

    def describe_row(self, cls, row):
        chain = self.headers.chain([row["declaringClass"], cls])
        text, decl = self.headers.quoted(chain, row["name"])
        # The member functions registration rows give for the name: those of the class's own
        # sources first, then any other (a class may be registered in another class's source).
        functions = [self.registrations.get(c, {}).get(row["name"]) for c in chain]
        functions += [rows.get(row["name"]) for rows in self.registrations.values()]
        functions = [f for f in functions if f]
        function = None
        for candidate in functions:
            if self.headers.declaration(chain, candidate) is not None:
                function = candidate
                break
        if text is None and function:
            # The row adaptor's own comment describes the adaptor, not the row.
            text, decl = self.headers.above([c for c in chain if c not in ROW_ADAPTORS], function)
        params = None
        if row["kind"] == "method" and function:
            params = self.headers.declaration(chain, function)
        # A comment that only names the row describes nothing.
        if text and not re.sub(r'"\w+"|[\s.,;:]', "", text):
            text = ""
        if not text and "%s.%s" % (cls, row["name"]) not in self.missing:
            self.missing.append("%s.%s" % (cls, row["name"]))
        untyped = not row["result"] or (
            row["result"] == "any" and not row["parameters"] and not row["declaringClass"])
        if untyped and "%s.%s" % (cls, row["name"]) not in self.untyped:
            self.untyped.append("%s.%s" % (cls, row["name"]))
        names = parameter_names(params) if params is not None else []
        arguments = []
        for i, t in enumerate(row["parameters"] if row["kind"] == "method" else []):
            name = names[i] if i < len(names) and names[i] else "arg%d" % (i + 1)
            arguments.append((name, t))
        return text or "", arguments

    def reached_by(self):
        """Per class, the rows of other classes whose values are of it."""
        reached = {}
        for cls, rows in self.classes.items():
            for row in rows:
                target = plain_class(row["result"].rstrip("[]?")) if row["result"] else ""
                # A row of the class itself or of a class derived from it (a copy, a mirror)
                # tells no way in.
                if target in self.classes and target not in self.headers.chain([cls]):
                    reached.setdefault(target, []).append("%s.%s" % (cls, row["name"]))
        for target in reached:
            reached[target] = sorted(set(reached[target]))
        return reached

    def reached_text(self, cls, reached):
        """How a page reaches the class: the rows whose values are of it or of a base of it, and
        the geometry type code that makes it."""
        parts = []
        if cls in reached:
            parts.append("Reached through " + ", ".join("`%s`" % r for r in reached[cls]) + ".")
        else:
            for base in self.headers.chain([cls])[1:]:
                if base in reached:
                    parts.append("Reached as a `%s` through %s." % (
                        base, ", ".join("`%s`" % r for r in reached[base])))
                    break
        codes = [str(g["code"]) for g in self.geometry_types if plain_class(g["class"]) == cls]
        if codes:
            parts.append("`VXObjectManager.CreateGeometry(%s)` makes one." % " or ".join(codes))
        return " ".join(parts) or "Not reached from the element's object."

    def write(self, outdir):
        events = fired_events(self.root)
        docs = event_docs(self.headers)
        self.event_rows = []
        for name in sorted(events):
            cls, args, text = docs.get(name, (None, "", ""))
            if not text:
                self.missing.append("event %s" % name)
            self.event_rows.append((name, sorted(events[name]), args, text))
        md = self.markdown()
        ts = self.typescript()
        self.check_texts()
        self.check_browser_globals()
        os.makedirs(outdir, exist_ok=True)
        for name, text in (("reference.md", md), ("gavrona.d.ts", ts)):
            with open(os.path.join(outdir, name), "w", encoding="utf-8") as f:
                f.write(text)

    def table_values(self, sources):
        """The values of a code table: one enumeration, or the named values of several."""
        if isinstance(sources, str):
            return enum_values(self.root, sources, self.failures)
        values = []
        for enum, names in sources:
            found = enum_values(self.root, enum, self.failures) or []
            values += [v for v in found if names is None or v[1] in names]
        return values or None

    def route_format(self):
        """The route file format's elements, each (element, what it is, [(attribute, meaning)]),
        from the header that names them; a failure for a name the readers and writers use
        that it does not document."""
        text = read(os.path.join(self.root, ROUTE_FORMAT_HEADER))
        elements = []
        documented = set()
        for m in re.finditer(r"((?:^///[^\n]*\n)+)namespace\s+\w+\s*\n\{\n(.*?)^\}", text, re.M | re.S):
            about = " ".join(line[3:].strip() for line in m.group(1).strip().split("\n"))
            attributes, pending, element = [], [], None
            for line in m.group(2).split("\n"):
                s = line.strip()
                if s.startswith("///"):
                    pending.append(s[3:].strip())
                    continue
                n = re.match(r'inline\s.*?\bk\w+(?:\[\])?\s*(?:=\s*|\()"(\w+)"', s)
                if not n:
                    continue
                documented.add(n.group(1))
                if element is None:
                    element = n.group(1)
                elif pending:
                    attributes.append((n.group(1), " ".join(pending)))
                else:
                    self.failures.append("the route file attribute %s has no description" % n.group(1))
                pending = []
            if element:
                elements.append((element, about, attributes))
        call = re.compile(r'\b(?:AddElem|FindElem|FindNext|NoteRest|Note|SetAttrib|GetAttrib|'
                          r'GetAttribUtf8|WriteNumber|WriteInteger|WriteFlag|ReadNumber|ReadInteger|'
                          r'ReadFlag)\(\s*(?:markup,\s*)?"(\w+)"')
        for source in ROUTE_FORMAT_SOURCES:
            for m in call.finditer(read(os.path.join(self.root, source))):
                if m.group(1) not in documented:
                    self.failures.append("%s uses the route file name \"%s\", which %s does not document"
                                         % (source, m.group(1), ROUTE_FORMAT_HEADER))
        if not elements:
            self.failures.append("%s documents no route file element" % ROUTE_FORMAT_HEADER)
        return elements

    def check_texts(self):
        """Failures for descriptions that make a forbidden statement."""
        texts = [("%s.%s" % (cls, name), text) for (cls, name, _), (text, _) in sorted(self.described.items())]
        texts += [("event %s" % name, text) for name, _, _, text in self.event_rows]
        texts += [("table %s" % title, use) for title, _, use in ENUM_TABLES]
        texts += [("table %s" % title, use) for title, _, _, use in CONSTANT_TABLES]
        script_names = {row["name"] for rows in self.classes.values() for row in rows}
        for where, text in texts:
            for pattern, what in FORBIDDEN_TEXTS:
                m = pattern.search(text)
                if m:
                    self.failures.append("%s %s: \"%s\"" % (where, what, m.group(0)))
            for name in CALL_NAME_RE.findall(text):
                if name not in script_names:
                    self.failures.append("%s names \"%s\", which is no script name" % (where, name))

    def markdown(self):
        out = []
        w = out.append
        w("# The object model for page authors")
        w("")
        w("Generated by `tools/write-reference` from the plug-in's script tables and the doc comments of "
          "its headers; do not edit by hand. `docs/gavrona.d.ts` declares the same names for editors.")
        w("")
        w("A page reaches everything from the element's object, a `VXSceneControl`. Script names "
          "are case-sensitive. A failing call gives its failure value (false, \"\", 0, -1 or null) "
          "and writes the reason to the log file (`$GAVRONA_LOG_FILE`), unless its description here "
          "says the failure is silent. A call with the wrong "
          "number or type of arguments raises a script error naming the script name. After the "
          "element shut down, every call of its objects gives its failure value and changes nothing.")
        w("")
        w("## Classes")
        w("")
        reached = self.reached_by()
        for cls in sorted(self.classes):
            w("- [%s](#%s)" % (cls, cls.lower()))
        w("")
        for cls in sorted(self.classes):
            rows = self.classes[cls]
            w("### %s" % cls)
            w("")
            if cls == "VXSceneControl":
                w("Reached as the element's object (`embed` gives it).")
            else:
                w(self.reached_text(cls, reached))
            w("")
            props = [r for r in rows if r["kind"] != "method"]
            methods = [r for r in rows if r["kind"] == "method"]
            if props:
                w("| property | type | access | description |")
                w("|---|---|---|---|")
                for r in props:
                    text, _ = self.describe(cls, r)
                    access = "read-write" if r["kind"] == "getset" else "read-only"
                    w("| `%s` | %s | %s | %s |" % (r["name"], md_type(r["result"]), access, escape(text)))
                w("")
            if methods:
                w("| method | returns | description |")
                w("|---|---|---|")
                for r in methods:
                    text, args = self.describe(cls, r)
                    sig = ", ".join("%s: %s" % (n, md_type(t)) for n, t in args)
                    w("| `%s(%s)` | %s | %s |" % (r["name"], sig, md_type(r["result"]), escape(text)))
                w("")
        w("## Events")
        w("")
        w("A page listens with `object.addEventListener(\"onName\", function (...) {})`. Events "
          "raised on a download thread reach the page on the browser's thread.")
        w("")
        w("| event | arguments | fired by | when |")
        w("|---|---|---|---|")
        for name, firing, args, text in self.event_rows:
            w("| `%s` | %s | %s | %s |" % (name, escape(args) or "none", ", ".join(firing), escape(text)))
        w("")
        w("## Codes")
        w("")
        if self.geometry_types:
            w("### Geometry type codes")
            w("")
            w("The codes of `CreateGeometry` and of a geometry's type, with the class each gives.")
            w("")
            w("| code | class |")
            w("|---|---|")
            for g in self.geometry_types:
                w("| %d | %s |" % (g["code"], g["class"]))
            w("")
        if self.layer_kinds:
            w("### Layer kinds")
            w("")
            w("| code | server list names | scene document name |")
            w("|---|---|---|")
            for k in self.layer_kinds:
                w("| %d | %s | %s |" % (k["code"], ", ".join(k["listNames"]) or "-", k["documentName"] or "-"))
            w("")
        tables = [(title, use, self.table_values(enum)) for title, enum, use in ENUM_TABLES]
        tables += [(title, use, constant_values(self.root, cls, opening))
                   for title, cls, opening, use in CONSTANT_TABLES]
        for title, use, values in tables:
            if not values:
                self.missing.append("code table %s" % title)
                continue
            w("### %s" % title)
            w("")
            w("For %s." % use)
            w("")
            w("| code | name | meaning |")
            w("|---|---|---|")
            for value, name, note in values:
                w("| %d | %s | %s |" % (value, name, escape(note)))
            w("")
        w("### Route file format")
        w("")
        w("Route files (extension \"fpf\", read by a route list's \"FromFile\" and written by its "
          "\"ToFile\") and the XML of \"ToXML\" and \"FromXML\" of route lists, routes and stops "
          "are UTF-8 XML documents of these elements, each inside the one above it. Numbers are "
          "decimal text; flags are \"1\" or \"0\". A missing attribute keeps the value a new "
          "object has; a value that is no finite number, a root element other than the one "
          "the call reads or a camera angle out of range refuses the whole document with a log "
          "record, and nothing changes. An element inside the document that the format does not "
          "have is skipped with all it holds, and the document is read with one warning naming "
          "the element. A file the plug-in writes always reads back: a stop's \"Camera\" and a "
          "route's \"FromGeoLine3D\" bring the angles into range where they are set (see "
          "Units).")
        w("")
        for element, about, attributes in self.route_format():
            w("#### %s" % element)
            w("")
            w(about)
            w("")
            if attributes:
                w("| attribute | meaning |")
                w("|---|---|")
                for name, meaning in attributes:
                    w("| %s | %s |" % (name, escape(meaning)))
                w("")
        w("### Units")
        w("")
        w("| quantity | unit |")
        w("|---|---|")
        for quantity, unit in UNITS:
            w("| %s | %s |" % (quantity, unit))
        w("")
        return "\n".join(out)

    def result_type(self, text, result, names):
        """The declared type of a row's value: the classes its description names, else the
        script type; null left out where the description says never null."""
        nullable = "never null" not in text
        m = RESULT_CLASSES_RE.search(text)
        if m:
            classes = [c for c in re.findall(r"`(VX\w+)`", m.group(1)) if c in names]
            if classes:
                return " | ".join(classes + (["null"] if nullable else []))
        return ts_type(result, names, nullable)

    def typescript(self):
        out = []
        w = out.append
        w("// Declarations of the plug-in's object model for page scripts. Generated by")
        w("// tools/write-reference from the plug-in's script tables; do not edit by hand.")
        w("// The browser stand-in's page globals are in browser.d.ts.")
        w("")
        names = set(self.classes)
        for cls in sorted(self.classes):
            w("interface %s {" % cls)
            properties = {r["name"] for r in self.classes[cls] if r["kind"] != "method"}
            for r in self.classes[cls]:
                text, args = self.describe(cls, r)
                if r["kind"] == "method" and r["name"] in properties:
                    # A read of the name gives the property; the method is reached only by
                    # callMethod(object, name, ...).
                    continue
                if text:
                    w("    /** %s */" % text.replace("*/", "* /"))
                if r["kind"] == "method":
                    sig = []
                    for n, t in args:
                        if t == "...any":
                            sig.append("...%s: any[]" % n)
                        elif t.endswith("?"):
                            sig.append("%s?: %s" % (n, ts_type(t[:-1], names)))
                        else:
                            sig.append("%s: %s" % (n, ts_type(t, names)))
                    if cls == "VXObjectManager" and len(args) == 1:
                        for kind in self.kind_classes.get(r["name"], []):
                            made = plain_class(kind["class"])
                            if made in names:
                                w("    %s(%s: %d): %s;" % (r["name"], args[0][0], kind["code"], made))
                    w("    %s(%s): %s;" % (r["name"], ", ".join(sig), self.result_type(text, r["result"], names)))
                else:
                    ro = "" if r["kind"] == "getset" else "readonly "
                    w("    %s%s: %s;" % (ro, r["name"], self.result_type(text, r["result"], names)))
            fired = [e for e in self.event_rows if cls in e[1]]
            if fired:
                events = "%sEvents" % cls
                w("    addEventListener<K extends keyof %s>(name: K, listener: %s[K]): void;" % (events, events))
                w("    removeEventListener<K extends keyof %s>(name: K, listener: %s[K]): void;" % (events, events))
            w("}")
            w("")
        for cls in sorted(self.classes):
            fired = [e for e in self.event_rows if cls in e[1]]
            if not fired:
                continue
            w("/** The events a %s fires, with their arguments. */" % cls)
            w("interface %sEvents {" % cls)
            for name, _, args, text in fired:
                if text:
                    w("    /** %s */" % text.replace("*/", "* /"))
                ts_args = []
                for a in split_top(args):
                    a = a.strip()
                    if ":" in a:
                        n, t = a.split(":", 1)
                        ts_args.append("%s: %s" % (n.strip(), ts_type(t.strip(), names)))
                    elif a:
                        ts_args.append("%s: any" % re.sub(r"\W", "_", a))
                w("    %s: (%s) => void;" % (name, ", ".join(ts_args)))
            w("}")
            w("")
        return "\n".join(out)

    def check_browser_globals(self):
        """Failures for a page global of the browser stand-in that its declaration file lacks, or
        a declared one it does not define."""
        source = read(os.path.join(self.root, BROWSER_GLOBALS_SOURCE))
        defined = set(re.findall(r'\{"(\w+)",\s*ScriptHeap::native<', source))
        defined |= set(re.findall(r'duk_put_global_string\(ctx,\s*"(\w+)"\)', source))
        path = os.path.join(self.root, BROWSER_GLOBALS_DECLARATIONS)
        text = read(path) if os.path.exists(path) else ""
        declared = set(re.findall(r"^declare\s+(?:function|const|var|let)\s+(\w+)", text, re.M))
        for name in sorted(defined - declared):
            self.failures.append("the page global %s is not declared in %s" % (name, BROWSER_GLOBALS_DECLARATIONS))
        for name in sorted(declared - defined):
            self.failures.append("%s declares %s, which the browser stand-in does not define"
                                 % (BROWSER_GLOBALS_DECLARATIONS, name))


def main(argv):
    check_dir = None
    if "--check" in argv:
        i = argv.index("--check")
        check_dir = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    root, dump_path, outdir = argv[1:4]
    if dump_path.endswith(".json"):
        dump = json.loads(read(dump_path))
    else:
        dump = json.loads(subprocess.run([dump_path], check=True, stdout=subprocess.PIPE).stdout)
    reference = Reference(root, dump)
    reference.write(outdir)
    failures = []
    for name in reference.missing:
        failures.append("no description: %s" % name)
    for name in reference.untyped:
        failures.append("no script types: %s" % name)
    failures += reference.failures
    for name in reference.headers.scripting_classes() - set(reference.classes):
        failures.append("scripting class missing from the dump: %s" % name)
    if check_dir is not None:
        for name in ("reference.md", "gavrona.d.ts"):
            committed = os.path.join(check_dir, name)
            written = os.path.join(outdir, name)
            if not os.path.exists(committed) or not filecmp.cmp(committed, written, shallow=False):
                failures.append("%s differs from what the generator writes now; run tools/write-reference" % committed)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures and check_dir is not None else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
