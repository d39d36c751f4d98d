// The tracking and screen layers: the page opens the scene "harbour" and shows the scene's
// tracking layer (the page's own 3D geometry, whose line, fill and marker symbols come from the
// server the scene was opened from) and its screen layer (overlays in window coordinates): their
// switches, tags, units and per-viewport visibility, and a buoy added, read back by position and
// tag and hit-tested at its window pixel.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var server = args[2] || "";

function showLayers() {
    var control = embedReady();
    var scene = control.Scene;
    var tracking = scene.TrackingLayer3D;
    var screen = scene.ScreenLayer3D;
    print("1. the scene's tracking layer holds " + tracking.Count + " items, its screen layer " +
          screen.Count);

    print("2. opening \"harbour\" of " + server + ": symbols of added geometry come from there");
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false");
    }

    tracking.IsSelectable = false;
    tracking.IsEditable = true;
    print("3. tracking layer: visible " + tracking.IsVisible + ", selectable " +
          tracking.IsSelectable + ", editable " + tracking.IsEditable);

    // A buoy in the harbour: a 3D point geometry (type 101) at 10.74 E, 59.90 N, 2 m up,
    // added with the tag "buoy" and read back by position and by tag.
    var factory = control.ObjectManager;
    var buoy = factory.CreateGeometry(CODES.GEOMETRY.POINT);
    buoy.X = 10.74;
    buoy.Y = 59.90;
    buoy.Z = 2;
    var at = tracking.Add(buoy, "buoy");
    // "get_Item" is declared to give any geometry; this one is the point added above.
    var listed = /** @type {VXGeoPoint3D} */ (tracking.get_Item(at));
    print("   the buoy was added at " + at + "; the layer now holds " + tracking.Count +
          " items; item " + at + " carries the tag \"" + tracking.GetTag(at) + "\" and lies at " +
          listed.X + " E, " + listed.Y + " N");
    if (at < 0 || tracking.IndexOf("buoy") !== at || Math.abs(listed.X - 10.74) > 1e-9 ||
        Math.abs(listed.Y - 59.90) > 1e-9) {
        fail("the buoy did not read back from the tracking layer");
    }

    // The window pixel of the buoy's place, hit-tested; the stand-in engine draws nothing, so it
    // picks nothing there (-1) rather than guessing.
    var place = point3D(factory, 10.74, 59.90, 2);
    var pixel = control.GlobeToPixel(place);
    if (pixel) {
        var inside = pixel.X >= 0 && pixel.X < 800 && pixel.Y >= 0 && pixel.Y < 600;
        print("4. hit test at the buoy's pixel (" + pixel.X + ", " + pixel.Y + "), " +
              (inside ? "inside" : "outside") + " the window in this view: item " +
              tracking.HitTest(pixel));
    } else {
        print("4. the buoy's place has no window pixel in this view");
    }
    print("   removing the buoy gives " + tracking.RemoveAt(at) + "; the layer holds " +
          tracking.Count + " items");

    screen.XUnit = 1;
    screen.YUnit = 2;
    print("5. screen layer units read back: x " + screen.XUnit + ", y " + screen.YUnit);
    if (screen.XUnit !== 1 || screen.YUnit !== 2) {
        fail("the screen layer's units did not read back");
    }
    screen.SetObjsVisibleInViewport([3, 1, 3], false, 0);
    print("   objects 1 and 3 hidden in viewport 0: " + !screen.GetObjVisibleInViewport(1, 0) +
          " " + !screen.GetObjVisibleInViewport(3, 0) + "; object 2 still shown: " +
          screen.GetObjVisibleInViewport(2, 0));
    print("   selecting a tag no overlay carries selects nothing: " + screen.IsSelected("none"));

    if (screen.GetObjVisibleInViewport(1, 0) || !screen.GetObjVisibleInViewport(2, 0)) {
        fail("the per-viewport visibility did not reach the screen layer");
    }

    unembed(control);
    // The layers go with the element's instance (in the ActiveX hosting they give their
    // failure values).
    var gone = !("Count" in tracking) || (tracking.Count === 0 && tracking.IndexOf("buoy") === -1);
    print("6. element shut down; the layers answer nothing more: " + gone);
}

if (server) {
    showLayers();
} else {
    print("tracking-layers.js: no map server given (tools/demo starts the example one)");
}
