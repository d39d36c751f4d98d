// Terrains and file layers: the page opens the scene "harbour", adds a second terrain from the
// bathymetry data, finds it by name in any letter case, moves it to the top and removes it again;
// then it gives the scene's oblique-photography layer (the wreck hull survey) and its volume
// layer (the sonar soundings) a height colouring, and sets the volume's depth range and slices.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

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
    var control = embedReady();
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
    var setting = factory.CreateHypsometricSetting();
    setting.SetColorDictTable([0, 50, 100], [0xFF0000FF, 0xFF00FF00, 0xFFFF0000]);
    setting.Opacity = 0.6;
    var layers = scene.Layer3Ds;
    var oblique = layerOfType(layers, CODES.LAYER.OBLIQUE_PHOTOGRAPHY);
    var volumeLayer = layerOfType(layers, CODES.LAYER.VOLUME);
    if (!oblique || !volumeLayer) {
        fail("the scene lacks its oblique-photography or its volume layer");
    }
    oblique.Exaggeration = 1.5;
    oblique.IsSelectClampToObject = false;
    oblique.HypsometricSetting = setting;
    if (oblique.Exaggeration !== 1.5 ||
        oblique.HypsometricSetting.GetColorDictTable().length === 0) {
        fail("the oblique-photography layer did not take its settings");
    }
    print("5. oblique-photography layer \"" + oblique.Name + "\": exaggeration " +
          oblique.Exaggeration + ", clamps to object " + oblique.IsSelectClampToObject +
          ", colours " + oblique.HypsometricSetting.GetColorDictTable().length);
    volumeLayer.HypsometricSetting = setting;
    var volume = volumeLayer.GetVolume3D();
    volume.Top = 0;
    volume.Bottom = -40;
    volume.FileNames = ["sonar-slice-1.png", "sonar-slice-2.png"];
    print("6. volume layer \"" + volumeLayer.Name + "\": volume from " + volume.Bottom +
          " m to " + volume.Top + " m over " + volume.FileNames.length + " textures");
    // Shut down only once the scene's configurations have loaded.
    shutDown(control);
    print("7. element shut down");
}

if (server) {
    run();
} else {
    print("terrain-and-file-layers.js: no map server given (tools/demo starts the example one)");
}
