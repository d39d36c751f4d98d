// Thematic maps over the harbour's roads: the page opens the scene "harbour", reads the fields of
// its vector layer "roads" (NAME and LANES) from the layer's field infos, and makes one map of
// each kind over them, a unique-value map of the lane counts, a range map of the lane counts, a
// label map of the road names and a graph map of the lane counts, printing each map's XML; it
// then adds the roads again drawn with the unique-value map, the plain layer hidden beneath.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var server = args[2] || "";

function fieldNames(layer) {
    var names = [];
    for (var i = 0; i < layer.FieldInfos.Count; ++i) {
        names.push(layer.FieldInfos.get_Item(i).Name);
    }
    return names;
}

function run() {
    var control = embedReady();
    var scene = control.Scene;
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false");
    }
    // The field infos and the themed layer come from the layer's cached configuration, which
    // arrives in the background: wait until it is there.
    waitForStreaming(scene);
    var roads = scene.Layer3Ds.get_Item("roads");
    if (!roads || roads.Type !== CODES.LAYER.VECTOR) {
        fail("the scene has no vector layer \"roads\"");
    }
    var fields = fieldNames(roads);
    print("1. the layer \"" + roads.Name + "\" has the fields " + fields.join(", "));
    ["NAME", "LANES"].forEach(function (field) {
        if (fields.indexOf(field) < 0) {
            fail("the roads have no field " + field);
        }
    });
    var factory = control.ObjectManager;

    var unique = factory.CreateTheme3D(CODES.THEME.UNIQUE);
    unique.UniqueExpression = "LANES";
    [1, 2, 4].forEach(function (lanes) {
        var item = factory.CreateTheme3DUniqueItem();
        item.Unique = String(lanes);
        item.Caption = lanes + (lanes === 1 ? " lane" : " lanes");
        unique.Add(item);
    });
    if (unique.Count !== 3 || unique.UniqueExpression !== "LANES") {
        fail("the unique-value map holds " + unique.Count + " values over " +
             unique.UniqueExpression);
    }
    print("2. unique-value map over LANES: " + unique.Count + " values\n" + unique.ToXML(1));

    var range = factory.CreateTheme3D(CODES.THEME.RANGE);
    range.RangeExpression = "LANES";
    // A range holds its start and the values below its end: lane counts are whole, so the range
    // from 2 to 4 holds 2 and 3 lanes. Each start meets the end before it, where "AddToTail"
    // starts the next range.
    [[1, 2], [2, 4], [4, 9]].forEach(function (bounds) {
        var item = factory.CreateTheme3DRangeItem();
        item.Start = bounds[0];
        item.End = bounds[1];
        var last = bounds[1] - 1;
        item.Caption = bounds[0] === last ? last + (last === 1 ? " lane" : " lanes")
                                          : bounds[0] + " to " + last + " lanes";
        range.AddToTail(item);
    });
    // A range map's "Count" counts its breakpoints: one more than its ranges.
    if (range.Count !== 4 || range.IndexOf(3) !== 1 || range.get_Item(0).Caption !== "1 lane") {
        fail("the range map has " + range.Count + " breakpoints, puts 3 lanes into range " +
             range.IndexOf(3) + " and captions its first range " + range.get_Item(0).Caption);
    }
    // Its XML has one item more than the ranges: the first is the map's record of the values
    // below the first breakpoint (a copy of the first range's), then one item per range.
    print("3. range map over LANES: 3 lanes lie in range " + range.IndexOf(3) + "\n" +
          range.ToXML(1));

    var label = factory.CreateTheme3D(CODES.THEME.LABEL);
    label.LabelExpression = "NAME";
    print("4. label map over NAME\n" + label.ToXML(1));

    var graph = factory.CreateTheme3D(CODES.THEME.GRAPH);
    var series = factory.CreateTheme3DGraphItem();
    series.GraphExpression = "LANES";
    series.Caption = "lanes";
    graph.Add(series);
    print("5. graph map of type " + graph.Graph3DType + " over LANES\n" + graph.ToXML(1));

    // The themed layer reads the same cached data. It is named after the data name, with "#1"
    // appended since the plain layer has that name: "roads#1".
    var themed = scene.Layer3Ds.CreateLayer3DWithTheme3D(server, roads.Name, roads.DataName,
                                                         CODES.LAYER.VECTOR, unique);
    if (!themed || !scene.Layer3Ds.Insert(themed, 0)) {
        fail("the themed layer was not added");
    }
    if (themed.Name !== roads.DataName + "#1") {
        fail("the themed layer is named " + themed.Name);
    }
    roads.IsVisible = false;
    print("6. themed layer added above the plain one: " + themed.Name + ", " +
          scene.Layer3Ds.Count + " layers");
    shutDown(control);
    print("7. element shut down");
}

if (server) {
    run();
} else {
    print("thematic-maps.js: no map server given (tools/demo starts the example one)");
}
