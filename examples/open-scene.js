// Opening a scene: the page opens the scene "harbour" of the example map server and prints its
// layers and terrains with their kinds and captions, first as "Open" returns them (some layers
// are added at once, the others are placeholders) and then as their configurations arrive in
// the background; it ends with their bounds and the data sources of the cached scene document.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var cacheRoot = args[1] || "";
var server = args[2] || "";

function pad(text, width) {
    text = String(text);
    while (text.length < width) {
        text += " ";
    }
    return text;
}

function describe(item) {
    var kind = item.type + " " + codeName(CODES.LAYER, item.type);
    return pad(item.what, 8) + pad(item.object.Name, 8) + pad(kind, 26) +
        "\"" + item.object.Caption + "\" (data " + item.object.DataName + ")";
}

function loaded(item) {
    return item.object.GetDataStreamingProgress() >= 1;
}

function openScene() {
    var control = embedReady({width: 1024, height: 768});
    print("1. element embedded, scene initialised");

    var scene = control.Scene;
    print("2. opening the scene \"harbour\" of " + server);
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false");
    }
    print("3. opened \"" + scene.Name + "\": the layers and terrains of its document");
    var items = [];
    var layers = scene.Layer3Ds;
    for (var i = 0; i < layers.Count; ++i) {
        var layer = layers.get_Item(i);
        items.push({what: "layer", object: layer, type: layer.Type, done: false});
    }
    var terrains = scene.TerrainLayers;
    for (var t = 0; t < terrains.Count; ++t) {
        items.push({what: "terrain", object: terrains.get_Item(t), type: CODES.LAYER.TERRAIN,
                    done: false});
    }
    var waiting = 0;
    for (var n = 0; n < items.length; ++n) {
        items[n].done = loaded(items[n]);
        waiting += items[n].done ? 0 : 1;
        print("   " + describe(items[n]) + (items[n].done ? ": added at once"
                                                        : ": placeholder, configuration on its way"));
    }

    print("4. " + waiting + " configurations load on the download thread");
    var allLoaded = waitFor(function () {
        var all = true;
        for (var k = 0; k < items.length; ++k) {
            if (!items[k].done && loaded(items[k])) {
                items[k].done = true;
                print("   loaded  " + describe(items[k]));
            }
            all = all && items[k].done;
        }
        return all;
    }, 10000);
    if (!allLoaded) {
        fail("not every configuration was loaded");
    }

    print("5. the scene as loaded:");
    for (var m = 0; m < items.length; ++m) {
        var bounds = items[m].object.Bounds;
        print("   " + describe(items[m]) + ", bounds " + bounds.Left + " " + bounds.Bottom + " " +
              bounds.Right + " " + bounds.Top);
    }
    if (cacheRoot) {
        // The cached document, its data sources pointed at the cached configurations.
        var folder = server.replace(/^http:\/\//, "").replace(/\/rest\/orvalon$/, "")
            .replace(/[\/:.]/g, "_");
        var cached = readFile(cacheRoot + "/" + folder + "/Scenes/harbour.xml") || "";
        var pattern = /<ovl:DataSourceAlias>([^<]*)<\/ovl:DataSourceAlias>/g;
        var match;
        print("   cached scene document " + folder + "/Scenes/harbour.xml points at:");
        while ((match = pattern.exec(cached)) !== null) {
            print("     " + match[1]);
        }
    }

    unembed(control);
    print("6. element shut down");
}

if (server) {
    openScene();
} else {
    print("open-scene.js: no map server given (tools/demo starts the example one)");
}
