// The features of the harbour's vector layer, read as a page written from the guide reads them:
// each road found by its id with its line, its NAME and LANES read through the layer's selection,
// the lookups of what the layer lacks refused, and a unique-value map over the lane counts the
// page read, drawn by a themed copy of the roads that holds the same features.
// args: settings folder, cache root, service address of the example map server.
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];

function isEmpty(value) {
    return value === undefined || value === null;
}

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;
expect(scene.Open(server, "harbour"), true, "the harbour scene opens");
waitForStreaming(scene);
var roads = scene.Layer3Ds.get_Item("roads");
expect(roads.Type, CODES.LAYER.VECTOR, "the roads are a vector layer");

// The roads the example data holds (docs/page-authors.md lists them).
var ROADS = [
    {id: 101, name: "Quay Road", lanes: 2, positions: 4},
    {id: 102, name: "Harbour Street", lanes: 4, positions: 4},
    {id: 103, name: "Pier Lane", lanes: 1, positions: 3},
    {id: 104, name: "Ferry Way", lanes: 2, positions: 3},
    {id: 105, name: "Customs Row", lanes: 1, positions: 3}
];
var selection = roads.Selection3D;
expect(isEmpty(roads.GetFieldValue("NAME")), true, "no value before a road is selected");
var lanes = [];
ROADS.forEach(function (road) {
    var feature = roads.FindFeature3DByID(road.id);
    expect(feature !== null, true, "road " + road.id + " is found");
    expect(feature.ID, road.id, "the feature's ID");
    var line = feature.Geometry;
    expect(line.Type, CODES.GEOMETRY.LINE, road.name + " is a line");
    expect(line.GetPart(0).Count, road.positions, road.name + "'s positions");
    var point = line.GetPart(0).get_Item(0);
    expect(point.X > 10.70 && point.X < 10.76 && point.Y > 59.88 && point.Y < 59.92, true,
           road.name + " starts in the harbour");
    // Field values are those of the road selected last.
    expect(selection.Add(road.id), selection.Count - 1, road.name + " is selected last");
    expect(roads.GetFieldValue("NAME"), road.name, "NAME of road " + road.id);
    expect(roads.GetFieldValue("LANES"), road.lanes, "LANES of road " + road.id);
    expect(roads.GetFieldValue(1), road.lanes, "LANES by its position");
    if (lanes.indexOf(road.lanes) < 0) {
        lanes.push(road.lanes);
    }
});
expect(selection.Count, ROADS.length, "every road is selected once");

// What the layer lacks: the call's failure value, nothing changed.
expect(roads.FindFeature3DByID(999), null, "no road 999");
expect(selection.Add(999), -1, "road 999 cannot be selected");
expect(selection.Count, ROADS.length, "the refused id is not in the selection");
expect(isEmpty(roads.GetFieldValue("WIDTH")), true, "no field WIDTH");
expect(isEmpty(roads.GetFieldValue(2)), true, "no field at position 2");
expect(roads.GetFieldValue("NAME"), "Customs Row", "the road selected last still answers");
selection.RemoveAll();
expect(isEmpty(roads.GetFieldValue("NAME")), true, "no value once nothing is selected");

// A unique-value map over the lane counts read above.
lanes.sort(function (a, b) { return a - b; });
expect(lanes.join(","), "1,2,4", "the lane counts of the roads");
var factory = control.ObjectManager;
var unique = factory.CreateTheme3D(CODES.THEME.UNIQUE);
unique.UniqueExpression = "LANES";
lanes.forEach(function (count) {
    var item = factory.CreateTheme3DUniqueItem();
    item.Unique = String(count);
    item.Caption = count + (count === 1 ? " lane" : " lanes");
    expect(unique.Add(item), unique.Count - 1, "the item for " + count + " lanes");
});
expect(unique.Count, 3, "one item per lane count");
expect(unique.get_Item(2).Unique, "4", "the widest roads' item");
var themed = scene.Layer3Ds.CreateLayer3DWithTheme3D(server, roads.Name, roads.DataName,
                                                     CODES.LAYER.VECTOR, unique);
expect(themed !== null && scene.Layer3Ds.Insert(themed, 0), true, "the themed roads are added");
roads.IsVisible = false;
waitForStreaming(scene);
var wide = themed.FindFeature3DByID(102);
expect(wide !== null && wide.ID === 102, true, "the themed copy holds the same roads");
themed.Selection3D.Add(102);
expect(themed.GetFieldValue("LANES"), 4, "and their values");

shutDown(control);
// The layer went with the element's instance (in the ActiveX hosting it holds nothing).
expect(!("FindFeature3DByID" in roads) || roads.FindFeature3DByID(101) === null, true,
       "a layer of a shut-down scene holds nothing");
print("roads of the harbour: " + ROADS.length + " features, themed by " + lanes.length +
      " lane counts: ok");
