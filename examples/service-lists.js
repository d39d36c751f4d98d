// Service lists: the page asks the example map server what it offers, its scenes and the layers
// of the scene "harbour" with their kinds, captions, visibility and line widths, without opening
// anything; then it adds one listed layer, the roads, to the element's scene.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var server = args[2] || "";

function listServices() {
    var control = embedReady({width: 1024, height: 768});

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
        print("   " + info.Name + ": " + codeName(CODES.LAYER, info.Type) + ", \"" + info.Caption +
              "\", " + (info.IsVisible ? "visible" : "hidden") +
              (style ? ", line width " + style.LineWidth : "") +
              (info.Xml ? ", in the scene document" : ""));
    }

    var scene = control.Scene;
    var roads = layers.get_Item("roads");
    if (!roads || roads.Type !== CODES.LAYER.VECTOR) {
        fail("the server lists no vector layer \"roads\"");
    }
    var added = scene.Layer3Ds.Add(server, roads.Name, roads.DataName, roads.Type);
    if (!added) {
        fail("the listed layer was not added");
    }
    print("3. added \"" + added.Name + "\" to the scene: it has " + scene.Layer3Ds.Count +
          " layer(s)");
    shutDown(control);
}

if (server) {
    listServices();
} else {
    print("service-lists.js: no map server given (tools/demo starts the example one)");
}
