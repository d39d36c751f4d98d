// Opens the harbour scene, in which the KML layer "buoys" and the vector layer "roads" have data
// that cannot be read (run-unreadable-layers-page.sh serves it), and waits, as a page does, for
// every layer and terrain to finish streaming: the two end their streaming without data.
// args: settings folder, cache root, service address of the example map server.
var MIME = "application/x-gavronaorvalon";
var server = args[2];

function expect(actual, expected, what) {
    if (actual !== expected) {
        fail(what + ": got " + actual + ", expected " + expected);
    }
}

var control = embed(MIME, {width: 640, height: 480});
var ready = false;
control.addEventListener("onSceneInitialized", function () { ready = true; });
expect(waitFor(function () { return ready; }, 10000), true, "onSceneInitialized");
var scene = control.Scene;
expect(scene.Open(server, "harbour"), true, "the harbour scene opens");

var streaming = [];
for (var i = 0; i < scene.Layer3Ds.Count; ++i) {
    streaming.push(scene.Layer3Ds.get_Item(i));
}
for (var t = 0; t < scene.TerrainLayers.Count; ++t) {
    streaming.push(scene.TerrainLayers.get_Item(t));
}
function unfinished() {
    var names = [];
    for (var k = 0; k < streaming.length; ++k) {
        if (streaming[k].GetDataStreamingProgress() < 1) {
            names.push(streaming[k].Name);
        }
    }
    return names;
}
if (!waitFor(function () { return unfinished().length === 0; }, 10000)) {
    fail("still streaming: " + unfinished().join(", "));
}
print("every layer and terrain finished streaming");

