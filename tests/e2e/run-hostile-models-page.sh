#!/usr/bin/env bash
# Runs the hostile models page against the example map server with zipped models made here (in
# the engine's own model format, binary glTF content): one whose nodes nest 30,000 deep, one that
# declares ten million faces, one whose accessor reaches past its data, one whose second buffer
# climbs out of its folder to a file elsewhere, and a well-formed one. Beside them a picture
# another page fetches, and models that name what other pages fetched, by the SHA-256 of their
# addresses that names them in the cache: two plain models, one naming the cached picture and
# one the model inside the well-formed archive's folder, and a zipped one naming that model from
# its own folder. Arguments:
#   run-hostile-models-page.sh BROWSER PLUGIN_DIR MAPSERVER PAGE.js
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/served-runner.sh"
folder="$work/root/rest/orvalon/models"
mkdir -p "$folder"
cp "$here/data/sphere_sample.jpg" "$folder/other.jpg"
python3 - "$folder" "$HARBOUR_SERVER_URL" <<'PY'
import hashlib, json, struct, sys, zipfile

folder, server = sys.argv[1], sys.argv[2]
triangle = struct.pack("<9f", *range(9))

def document(nodes, accessors, buffers=None):
    return {
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": nodes,
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0},
                                    **({"indices": 1} if len(accessors) > 1 else {})}]}],
        "buffers": buffers or [{"byteLength": 36}],
        "bufferViews": [{"buffer": len(buffers or [0]) - 1, "byteLength": 36}],
        "accessors": accessors,
    }

def glb(doc, binary=triangle):
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    chunks = struct.pack("<I", len(text)) + b"JSON" + text
    chunks += struct.pack("<I", len(binary)) + b"BIN\0" + binary
    return b"glTF" + struct.pack("<II", 2, 12 + len(chunks)) + chunks

position = {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}
depth = 30000
deep = [{"children": [i + 1]} for i in range(depth - 1)] + [{"mesh": 0}]
models = {
    "deep": glb(document(deep, [position])),
    "faces": glb(document([{"mesh": 0}], [position, {"bufferView": 0, "componentType": 5125,
                                                     "count": 30000000, "type": "SCALAR"}])),
    "range": glb(document([{"mesh": 0}], [dict(position, count=3000)])),
    "up": glb(document([{"mesh": 0}], [position],
                       [{"byteLength": 4}, {"uri": "../" * 40 + "etc/passwd", "byteLength": 36}]),
              b"\0" * 4),
    "fine": glb(document([{"mesh": 0}], [position])),
}
for name, content in models.items():
    with zipfile.ZipFile(f"{folder}/{name}.zip", "w") as archive:
        archive.writestr(f"{name}.ggm", content)

def cached(path):
    return hashlib.sha256((server + "/models/" + path).encode()).hexdigest()

def naming(uri):
    return glb(document([{"mesh": 0}], [position], [{"byteLength": 4}, {"uri": uri, "byteLength": 36}]),
               b"\0" * 4)

with open(f"{folder}/picture.ggm", "wb") as plain:
    plain.write(naming(cached("other.jpg") + ".jpg"))
with open(f"{folder}/archive.ggm", "wb") as plain:
    plain.write(naming(cached("fine.zip") + "/fine.ggm"))
with zipfile.ZipFile(f"{folder}/archive-up.zip", "w") as archive:
    archive.writestr("archive-up.ggm", naming("../" + cached("fine.zip") + "/fine.ggm"))
PY

"$here/run-page.sh" "$browser" "$plugins" "$page" "$HARBOUR_SERVER_URL"
