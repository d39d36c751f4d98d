// Opens the scene "harbour" of the example map server and shows the scene's tracking layer (the
// page's own 3D geometry, whose line, fill and marker symbols come from the server the scene was
// opened from) and its screen layer (overlays in window coordinates): their switches, tags,
// units, per-viewport visibility and a hit test at the window pixel of a place.
// Arguments (tools/demo passes them): the settings folder beside the engine libraries, the
// cache root, and the service address of the example map server (examples/harbour-server.sh).
var MIME = "application/x-gavronaorvalon";
var server = args[2] || "";

function showLayers() {
    var control = embed(MIME, {width: 800, height: 600});
    var ready = null;
    control.addEventListener("onSceneInitialized", function (id) { ready = id; });
    if (!waitFor(function () { return ready !== null; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }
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
    print("   tag \"buoy\" is at " + tracking.IndexOf("buoy") + "; item 0 is " +
          (tracking.get_Item(0) ? "there" : "absent") + "; removing it gives " +
          tracking.RemoveAt(0));

    // Window pixels of two places, hit-tested as fractions of the window.
    var place = scene.AutoLockOffset;
    var corner = control.GlobeToPixel(place);
    print("4. hit test at pixel (" + corner.X + ", " + corner.Y + "): item " +
          tracking.HitTest(corner));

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
    print("6. element shut down; the layers now give their failure values: count " +
          tracking.Count + ", tag index " + tracking.IndexOf("buoy"));
}

if (server) {
    showLayers();
} else {
    print("tracking-layers.js: no map server given (tools/demo starts the example one)");
}
