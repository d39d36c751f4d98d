// Lists what the example map server offers: its scenes, the layers of the scene "harbour" with
// their kinds, captions and visibility, then adds one listed layer to the scene.
// Arguments (tools/demo passes them): the settings folder beside the engine libraries, the
// cache root, and the service address of the example map server (examples/harbour-server.sh).
var MIME = "application/x-gavronaorvalon";
var server = args[2] || "";

var KINDS = {
    0: "unknown kind", 1: "image file", 2: "KML", 4: "global image", 7: "model", 8: "terrain",
    10: "vector", 15: "oblique photography", 102: "KMZ"
};

function listServices() {
    var control = embed(MIME, {width: 1024, height: 768});
    var ready = null;
    control.addEventListener("onSceneInitialized", function (id) { ready = id; });
    if (!waitFor(function () { return ready !== null; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }

    var scenes = control.SceneServicesList;
    if (!scenes.Load(server)) {
        fail("the scene list did not load");
    }
    print("1. " + scenes.Count + " scene(s) on " + scenes.ServerRootAddress + ":");
    for (var i = 0; i < scenes.Count; ++i) {
        print("   " + scenes.get_Item(i).Name);
    }

    var layers = control.Layer3DServicesList;
    if (!layers.Load(server, "harbour")) {
        fail("the layer list did not load");
    }
    print("2. " + layers.Count + " layer(s) of \"" + layers.SceneName + "\":");
    for (var n = 0; n < layers.Count; ++n) {
        var info = layers.get_Item(n);
        var style = info.Style3D;
        print("   " + info.Name + ": " + (KINDS[info.Type] || info.Type) + ", \"" + info.Caption +
              "\", " + (info.IsVisible ? "visible" : "hidden") +
              (style ? ", line width " + style.LineWidth : "") +
              (info.Xml ? ", in the scene document" : ""));
    }

    var scene = control.Scene;
    var roads = layers.get_Item("roads");
    var added = scene.Layer3Ds.Add(server, roads.Name, roads.DataName, roads.Type);
    if (!added) {
        fail("the listed layer was not added");
    }
    print("3. added \"" + added.Name + "\" to the scene: it has " + scene.Layer3Ds.Count +
          " layer(s)");
    unembed(control);
}

if (server) {
    listServices();
} else {
    print("service-lists.js: no map server given (tools/demo starts the example one)");
}
