// Opens the scene "harbour" of the example map server, makes one thematic map of each kind
// over the field "Use" of the scene's first vector layer, prints each map's XML and adds a
// layer drawn with the unique-value map.
// Arguments (tools/demo passes them): the settings folder beside the engine libraries, the
// cache root, and the service address of the example map server (examples/harbour-server.sh).
var MIME = "application/x-gavronaorvalon";
var VECTOR = 10;
var server = args[2] || "";

function vectorLayer(layers) {
    for (var i = 0; i < layers.Count; ++i) {
        if (layers.get_Item(i).Type === VECTOR) {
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
    var layer = vectorLayer(scene.Layer3Ds);
    if (!layer) {
        fail("the scene has no vector layer");
    }
    // The themed layer opens from the layer's cached configuration, which comes in the
    // background: wait until it is there.
    if (!waitFor(function () { return layer.GetDataStreamingProgress() >= 1; }, 10000)) {
        fail("the vector layer's configuration did not load");
    }
    var factory = control.ObjectManager;

    var unique = factory.CreateTheme3D(1);
    unique.UniqueExpression = "Use";
    ["harbour", "housing", "industry"].forEach(function (use) {
        var item = factory.CreateTheme3DUniqueItem();
        item.Unique = use;
        item.Caption = use;
        unique.Add(item);
    });
    print("1. unique-value map over " + layer.Name + ": " + unique.Count + " values\n" +
          unique.ToXML(1));

    var range = factory.CreateTheme3D(2);
    range.RangeExpression = "Height";
    [[0, 10], [10, 30], [30, 100]].forEach(function (bounds) {
        var item = factory.CreateTheme3DRangeItem();
        item.Start = bounds[0];
        item.End = bounds[1];
        item.Caption = bounds[0] + " to " + bounds[1] + " m";
        range.AddToTail(item);
    });
    print("2. range map: 25 m lies in range " + range.IndexOf(25) + "\n" + range.ToXML(1));

    var label = factory.CreateTheme3D(3);
    label.LabelExpression = "Name";
    label.NumericPrecision = 2;
    print("3. label map\n" + label.ToXML(1));

    var graph = factory.CreateTheme3D(4);
    var series = factory.CreateTheme3DGraphItem();
    series.GraphExpression = "Population";
    series.Caption = "people";
    graph.Add(series);
    print("4. graph map of type " + graph.Graph3DType + "\n" + graph.ToXML(1));

    var themed = scene.Layer3Ds.CreateLayer3DWithTheme3D(server, layer.Name, layer.DataName,
                                                         VECTOR, unique);
    if (!themed || !scene.Layer3Ds.Insert(themed, 0)) {
        fail("the themed layer was not added");
    }
    print("5. themed layer added: " + themed.Name);
    unembed(control);
    print("6. element shut down");
}

if (server) {
    run();
} else {
    print("thematic-maps.js: no map server given (tools/demo starts the example one)");
}
