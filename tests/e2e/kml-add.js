// "Add" of a KML layer from the map server, as a page adds one: the buoys document arrives, is
// kept in the cache and gives its layer with its placemarks, whose box is the layer's bounds
// that a flight frames; the wrecks document cannot be kept (run-kml-add-page.sh puts a folder
// where its cache file goes) and gives no layer.
// args: settings folder, cache root, service address of the example map server, what to add
// ("buoys" or "wrecks").
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];

var control = embedReady({width: 640, height: 480});
var layers = control.Scene.Layer3Ds;
if (args[3] === "buoys") {
    var buoys = layers.Add(server, "buoys", "buoys", CODES.LAYER.KML);
    expect(buoys !== null, true, "the buoys layer is added");
    expect(buoys.Name, "buoys", "the layer's name");
    var doc = buoys.Feature3Ds.get_Item(0);
    expect(doc.Count, 2, "placemarks of the document");
    expect(doc.get_Item(1).Name, "Port lateral", "the second placemark");
    expect(doc.get_Item(1).Geometry.Y, 59.902, "its latitude");
    // The layer's bounds are the box of its placemarks, and a flight to them lands over it.
    var bounds = buoys.Bounds;
    expect([bounds.Left, bounds.Bottom, bounds.Right, bounds.Top].join(" "),
           "10.728 59.902 10.731 59.905", "the layer's bounds");
    control.Scene.FlyingOperator.FlyToBounds(bounds, 100);
    pump(300);
    var camera = control.Scene.Camera;
    expect(Math.abs(camera.Longitude - 10.7295) < 1e-9 &&
           Math.abs(camera.Latitude - 59.9035) < 1e-9, true,
           "the flight to the bounds lands over the buoys, at " + camera.Longitude + ", " +
           camera.Latitude);
} else {
    expect(layers.Add(server, "wrecks", "wrecks", CODES.LAYER.KML), null, "no wrecks layer");
}
expect(layers.Count, args[3] === "buoys" ? 1 : 0, "layers of the scene");
expect(unembed(control), true, "element shut down");
print("\"Add\" of the " + args[3] + " gave what it should");
