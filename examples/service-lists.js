// Service lists: the page asks the example map server what it offers, its scenes and the layers
// of the scene "harbour" with their kinds, captions, visibility and line widths, without opening
// anything; then it adds two listed layers to the element's scene, the roads and the KML layer
// of the buoys, and fetches the buoys a second time in the background through the object
// factory. A KML layer's file comes from <service>/datas/<data name>/data/path/<layer name>.kml.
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
    addBuoys(control, layers.get_Item("buoys"));
    shutDown(control);
}

// The listed KML layer, added both ways: "Add" blocks while its file downloads, the object
// factory's "AsyncFetchLayer3D" returns at once and hands the layer to "onFetchLayer3DFinished".
/**
 * @param {VXSceneControl} control
 * @param {VXLayer3DServiceInfo | null} buoys
 */
function addBuoys(control, buoys) {
    if (!buoys || buoys.Type !== CODES.LAYER.KML) {
        fail("the server lists no KML layer \"buoys\"");
    }
    var layers = control.Scene.Layer3Ds;
    var added = layers.Add(server, buoys.Name, buoys.DataName, buoys.Type);
    if (!added) {
        fail("the listed KML layer was not added (the log says why)");
    }
    print("4. added the KML layer \"" + added.Name + "\": " + placemarks(added) +
          " placemark(s); the scene has " + layers.Count + " layer(s)");

    /** @type {any} set by the listener */
    var fetched = null;
    control.addEventListener("onFetchLayer3DFinished", function (layer) { fetched = layer; });
    control.ObjectManager.AsyncFetchLayer3D(server, buoys.Name, buoys.DataName, buoys.Type);
    if (!waitFor(function () { return fetched !== null; }, 10000)) {
        fail("the KML layer fetched in the background did not arrive (the log says why)");
    }
    var layer = /** @type {VXLayer3D} */ (fetched);
    print("5. fetched the KML layer \"" + layer.Name + "\" in the background: " +
          placemarks(layer) + " placemark(s)");
}

// The placemarks of a KML layer, at every depth of its folders.
/**
 * @param {VXFeature3Ds} folder
 * @returns {number}
 */
function countPlacemarks(folder) {
    var count = 0;
    for (var i = 0; i < folder.Count; ++i) {
        var item = folder.get_Item(i);
        if (item.Type === CODES.FEATURE.FOLDER) {
            count += countPlacemarks(/** @type {VXFeature3Ds} */ (item));
        } else if (item.Type === CODES.FEATURE.PLACEMARK) {
            ++count;
        }
    }
    return count;
}

/**
 * @param {VXLayer3D} layer
 * @returns {number}
 */
function placemarks(layer) {
    var count = countPlacemarks(layer.Feature3Ds);
    if (count === 0) {
        fail("the KML layer \"" + layer.Name + "\" holds no placemark");
    }
    return count;
}

if (server) {
    listServices();
} else {
    print("service-lists.js: no map server given (tools/demo starts the example one)");
}
