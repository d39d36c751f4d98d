// Features and a bubble: the page opens the scene "harbour", walks the folders and placemarks
// of its KML layer "buoys" (two buoys in the harbour), reads one placemark as a page that clicked
// it would, and shows a bubble over it, which a click in the window reports back through
// "onBubbleEvent"; then it reads the roads of the vector layer "roads" by their ids, each with
// its line and its fields NAME and LANES.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var server = args[2] || "";

function walk(folder, depth, found) {
    var indent = new Array(depth + 2).join("   ");
    for (var i = 0; i < folder.Count; ++i) {
        var item = folder.get_Item(i);
        if (item.Type === CODES.FEATURE.FOLDER) {
            print(indent + "folder \"" + item.Name + "\" (" + item.Count + " items)");
            walk(item, depth + 1, found);
            continue;
        }
        var geometry = item.Geometry;
        var where = geometry ? " at " + geometry.X + ", " + geometry.Y : " without geometry";
        print(indent + "placemark " + item.ID + " \"" + item.Name + "\"" + where);
        found.push(item);
    }
}

function showFeatures() {
    var control = embedReady({width: 1024, height: 768});
    var scene = control.Scene;
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false");
    }
    waitForStreaming(scene);
    // Layers are found by name (with its letter case) or by position.
    var buoys = scene.Layer3Ds.get_Item("buoys");
    if (!buoys || buoys.Type !== CODES.LAYER.KML) {
        fail("the scene has no KML layer \"buoys\"");
    }
    print("1. the KML layer \"" + buoys.Caption + "\" of the scene \"" + scene.Name + "\":");
    var placemarks = [];
    walk(buoys.Feature3Ds, 0, placemarks);
    if (placemarks.length === 0) {
        fail("the KML layer lists no placemark");
    }

    // The layer's "Feature3Ds" is the top of the file, its document folder the one item there;
    // the placemarks are the document's. A folder finds its own items by name as written, while
    // "FindFeature3D" in mode 0 searches the folders below too, in any letter case.
    var document = /** @type {VXFeature3Ds} */ (buoys.Feature3Ds.get_Item(0));
    var north = document.get_Item("North cardinal");
    var port = buoys.Feature3Ds.FindFeature3D("port lateral", 0);
    if (north.ID < 0 || port.ID < 0) {
        fail("the buoys are not found by name");
    }
    print("   by name in \"" + document.Name + "\": \"" + north.Name + "\" (" + north.ID +
          "), at any depth: \"" + port.Name + "\" (" + port.ID + ")");

    var chosen = buoys.FindFeature3DByID(placemarks[0].ID);
    print("2. the page picks placemark " + chosen.ID + ": \"" + chosen.Name + "\", description \"" +
          chosen.Description + "\", visible " + chosen.IsVisible + ", camera " +
          (chosen.Camera ? "given" : "none"));

    var bubble = control.ObjectManager.CreateBubble();
    if (!bubble) {
        fail("the object factory made no bubble");
    }
    // A feature's "Geometry" is declared as any geometry; a KML placemark's is a 3D one.
    var point = /** @type {VXGeometry3D | null} */ (chosen.Geometry);
    bubble.Title = chosen.Name;
    bubble.Name = "buoy";
    bubble.Width = 200;
    bubble.Height = 120;
    if (point) {
        bubble.Pointer = point.Position;
    }
    control.Bubbles.Add(bubble);
    print("3. bubble \"" + bubble.Title + "\" shown, " + bubble.Width + " x " + bubble.Height +
          " pixels, client area " + bubble.ClientWidth + " x " + bubble.ClientHeight);

    /** @type {any} set by the listener */
    var clicked = null;
    control.addEventListener("onBubbleEvent", function (code, view) {
        clicked = {code: code, title: view.Title};
    });
    input(control, {type: "mousedown", button: "left", x: 20, y: 30});
    input(control, {type: "mouseup", button: "left", x: 20, y: 30});
    if (!waitFor(function () { return clicked !== null; }, 5000)) {
        fail("a click on the bubble fired no onBubbleEvent");
    }
    print("4. a click on the bubble: onBubbleEvent " + clicked.code + " for \"" + clicked.title +
          "\"");
    showRoads(scene);
    unembed(control);
}

// The example roads hold the ids 101 to 105. A road's field values are those of the road
// selected last, so each is selected before its fields are read.
function showRoads(scene) {
    var roads = scene.Layer3Ds.get_Item("roads");
    if (!roads || roads.Type !== CODES.LAYER.VECTOR) {
        fail("the scene has no vector layer \"roads\"");
    }
    print("5. the roads of the vector layer \"" + roads.Caption + "\":");
    for (var id = 101; id <= 105; ++id) {
        var road = roads.FindFeature3DByID(id);
        if (!road || roads.Selection3D.Add(id) < 0) {
            fail("the roads hold no road " + id);
        }
        var line = road.Geometry;
        print("   road " + road.ID + " \"" + roads.GetFieldValue("NAME") + "\", " +
              roads.GetFieldValue("LANES") + " lane(s), a line of " + line.GetPart(0).Count +
              " positions");
    }
    roads.Selection3D.RemoveAll();
}

if (server) {
    showFeatures();
} else {
    print("kml-features.js: no map server given (tools/demo starts the example one)");
}
