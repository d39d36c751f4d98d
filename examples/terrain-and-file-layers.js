// Opens the scene "harbour" of the example map server, adds a second terrain from the
// bathymetry data, moves it to the top and removes it again; then shows the settings of the
// scene's oblique-photography layer and of its volume layer with its volume.
// Arguments (tools/demo passes them): the settings folder beside the engine libraries, the
// cache root, and the service address of the example map server (examples/harbour-server.sh).
var MIME = "application/x-gavronaorvalon";
var server = args[2] || "";

function names(terrains) {
    var list = [];
    for (var i = 0; i < terrains.Count; ++i) {
        list.push(terrains.get_Item(i) ? terrains.get_Item(i).Name : "?");
    }
    return list.join(", ");
}

function layerOfType(layers, type) {
    for (var i = 0; i < layers.Count; ++i) {
        if (layers.get_Item(i).Type === type) {
            return layers.get_Item(i);
        }
    }
    return null;
}

function run() {
    var control = embed(MIME, {width: 800, height: 600});
    var ready = false;
    control.addEventListener("onSceneInitialized", function () { ready = true; });
    if (!waitFor(function () { return ready; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }
    var scene = control.Scene;
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false");
    }
    var terrains = scene.TerrainLayers;
    print("1. terrains of the scene: " + names(terrains));
    var added = terrains.Add(server, "deepwater", "bathymetry");
    if (!added) {
        fail("Add gave null");
    }
    print("2. added \"" + added.Name + "\" (data " + added.DataName + "): " + names(terrains));
    var count = terrains.Count;
    if (terrains.Add(server, "deepwater", "bathymetry").Name !== "deepwater" ||
        terrains.Count !== count) {
        fail("adding the same names again added another terrain");
    }
    var at = terrains.IndexOf("DEEPWATER");
    if (!terrains.MoveToTop(at)) {
        fail("MoveToTop gave false");
    }
    print("3. moved to the top: " + names(terrains));
    if (!terrains.RemoveAt("DeepWater") || added.Name !== "") {
        fail("RemoveAt by name did not remove the terrain");
    }
    print("4. removed again: " + names(terrains) + "; the page's object is unbound");

    var factory = control.ObjectManager;
    var setting = factory && factory.CreateHypsometricSetting ? factory.CreateHypsometricSetting()
                                                             : terrains.HypsometricSetting;
    setting.SetColorDictTable([0, 50, 100], [0xFF0000FF, 0xFF00FF00, 0xFFFF0000]);
    setting.Opacity = 0.6;
    var layers = scene.Layer3Ds;
    var oblique = layerOfType(layers, 15);
    if (oblique) {
        oblique.Exaggeration = 1.5;
        oblique.IsSelectClampToObject = false;
        oblique.HypsometricSetting = setting;
        print("5. oblique-photography layer \"" + oblique.Name + "\": exaggeration " +
              oblique.Exaggeration + ", clamps to object " + oblique.IsSelectClampToObject +
              ", colours " + oblique.HypsometricSetting.GetColorDictTable().length);
    }
    var volumeLayer = layerOfType(layers, 21);
    if (volumeLayer) {
        volumeLayer.HypsometricSetting = setting;
        var volume = volumeLayer.GetVolume3D();
        volume.Top = 0;
        volume.Bottom = -40;
        volume.FileNames = ["sonar-slice-1.png", "sonar-slice-2.png"];
        print("6. volume layer \"" + volumeLayer.Name + "\": volume from " + volume.Bottom +
              " m to " + volume.Top + " m over " + volume.FileNames.length + " textures");
    }
    // Shut down only once the scene's configurations have loaded.
    waitFor(function () {
        for (var i = 0; i < layers.Count; ++i) {
            if (layers.get_Item(i).GetDataStreamingProgress() < 1) {
                return false;
            }
        }
        return terrains.Count === 0 || terrains.get_Item(0).GetDataStreamingProgress() >= 1;
    }, 10000);
    unembed(control);
    print("7. element shut down");
}

if (server) {
    run();
} else {
    print("terrain-and-file-layers.js: no map server given (tools/demo starts the example one)");
}
