// The features, field infos and bubbles a page reaches in the harbour scene: the KML layer's
// folders and placemarks with the collection's edge cases, the vector layer's field list, and
// the control's bubble collection. The element then shuts down with every object the page kept,
// deleting each engine object once.
// args: settings folder, cache root, service address of the example map server.
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;
expect(scene.Open(server, "harbour"), true, "the harbour scene opens");
var layers = {};
for (var i = 0; i < scene.Layer3Ds.Count; ++i) {
    var layer = scene.Layer3Ds.get_Item(i);
    layers[layer.Name] = layer;
}
// Every configuration is loaded first, so no download is under way when the element leaves.
waitForStreaming(scene);

// The KML layer: one document folder with its placemarks, in document order.
var root = layers.buoys.Feature3Ds;
expect(root.Count, 1, "the layer's folder lists its document");
var doc = root.get_Item(0);
expect(doc.Type, 3, "the document is a folder");
expect(doc.Name, "Navigation buoys", "the document's name");
expect(doc.Count, 2, "placemarks of the document");
var north = doc.get_Item(0);
expect(north.Name, "North cardinal", "first placemark");
expect(north.Type, 2, "a KML feature");
expect(north.GetAutoRelease(), false, "a listed feature only shows its object");
expect(north.Camera, null, "no LookAt in the file");
expect(north.Geometry.X, 10.731, "the point's longitude");
expect(layers.buoys.FindFeature3DByID(north.ID).Name, "North cardinal", "found by its ID");
expect(doc.get_Item("nobody").ID, -1, "a missing name gives an empty feature");
expect(doc.get_Item(5), null, "an index outside the list gives null");
expect(doc.FindFeature3D("PORT LATERAL", 1).Name, "Port lateral", "search without case");
expect(root.FindFeature3D("Port lateral", 0).Name, "Port lateral", "search into folders");

// Cloning a folder gives a plain new feature.
var clone = doc.Clone();
expect(clone.Type, 2, "a folder's clone is a new feature");
expect(clone.Count, undefined, "the clone has no list");

// The collection's ownership rules on the layer's own folder.
expect(doc.Add(north), true, "a listed feature is listed already");
var other = root.get_Item(0).get_Item(1);
var folder = layers.buoys.Feature3Ds; // a refresh: new child objects
expect(folder.get_Item(0).Add(other), false, "a feature shown by another object is refused");
expect(doc.Insert(-1, clone), false, "Insert at -1");
expect(doc.Exchange(0, 0), true, "Exchange of one item with itself");
expect(doc.Exchange(0, 2), false, "Exchange outside the folder");
expect(doc.Exchange(0, 1), true, "Exchange of the two placemarks");
expect(doc.get_Item(0).Name, "Port lateral", "exchanged");
var removed = doc.get_Item(1);
expect(doc.RemoveAt(1), true, "RemoveAt");
expect(removed.GetAutoRelease(), true, "a removed feature owns its object again");
expect(removed.Name, "North cardinal", "and keeps it");
expect(doc.Count, 1, "one placemark left");
expect(doc.Add(removed), true, "an owning feature can be added back");
expect(removed.GetAutoRelease(), false, "and belongs to the folder again");

// The vector layer's field list.
var fields = layers.roads.FieldInfos;
var count = fields.Count;
expect(count > 0, true, "the vector layer has fields");
expect(fields.get_Item(0).Name, fields.get_Item(0).Name, "equal names on every call");
expect(fields.get_Item(-1).Name, "", "index -1 gives empty names");
expect(fields.get_Item(count).ForeignName, "", "index Count gives empty names");

// The control's bubbles, before any is added.
var bubbles = control.Bubbles;
expect(bubbles.Count, 0, "no bubble yet");
expect(bubbles.GetItem(0), null, "no bubble at 0");
expect(bubbles.IndexOf("x"), -1, "no bubble named x");
expect(bubbles.RemoveAt(0), false, "nothing to remove");

unembed(control);
// The objects the page kept reach nothing now: they went with the element's instance (in the
// ActiveX hosting they give their failure values).
expect(!("Name" in north) || north.Name === "", true, "a feature of a shut-down scene");
print("features, field infos and bubbles of the harbour scene: ok");
