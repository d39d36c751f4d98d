// The style objects of the harbour scene's layers and of a layer's selection show styles the
// engine keeps inside its own objects. The page tries every way to make them delete those
// styles (raising their flag, pointing them at other styles or none, handing their numbers to
// a style of its own) and drops them; the element then shuts down, deleting each style once.
// args: settings folder, cache root, service address of the example map server.
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;
expect(scene.Open(server, "harbour"), true, "the harbour scene opens");

// Every configuration is loaded first, so no download is under way when the element leaves.
waitForStreaming(scene);
var layers = {};
for (var i = 0; i < scene.Layer3Ds.Count; ++i) {
    var layer = scene.Layer3Ds.get_Item(i);
    layers[layer.Name] = layer;
}

var roads = layers.roads;
var views = [
    {what: "vector layer Style3D", view: roads.Style3D},
    {what: "vector layer SelectStyle", view: roads.SelectStyle},
    {what: "oblique layer Style3D", view: layers.hull.Style3D},
    {what: "model layer SelectStyle", view: layers.sheds.SelectStyle},
    {what: "selection Style3D", view: roads.Selection3D.Style3D},
    {what: "selection TextStyle", view: roads.Selection3D.TextStyle}
];
var another = layers.hull.Style3D.GetQZGeoObject();

for (var v = 0; v < views.length; ++v) {
    var what = views[v].what;
    var view = views[v].view;
    var kept = view.GetQZGeoObject();
    expect(kept > 0, true, what + " shows a style");
    expect(view.GetAutoRelease(), false, what + " is a view");
    view.SetAutoRelease(true);
    expect(view.GetAutoRelease(), false, what + " after SetAutoRelease(true)");

    var own = view.Clone();
    expect(own.GetAutoRelease(), true, what + ": a clone owns its style");
    own.SetQZGeoObject(kept);
    expect(own.GetQZGeoObject(), kept, what + ": the clone shows the kept style");
    expect(own.GetAutoRelease(), false, what + ": the kept style's number makes a view");
    own.SetAutoRelease(true);
    expect(own.GetAutoRelease(), false, what + ": the clone stays a view");
    own = null;

    if (what.indexOf("TextStyle") < 0) {
        view.SetQZGeoObject(another);
        expect(view.GetQZGeoObject(), another, what + " shows another layer's style");
        view.SetAutoRelease(true);
        expect(view.GetAutoRelease(), false, what + " over another layer's style");
    }
    view.SetQZGeoObject(0);
    view.SetAutoRelease(true);
    expect(view.GetAutoRelease(), false, what + " without a style");
    views[v].view = null;
}

// The layers read their styles afresh and still own them.
roads.Style3D.LineWidth = 3;
expect(roads.Style3D.LineWidth, 3, "the vector layer's style after the page let go");
expect(unembed(control), true, "element shut down");
print("no style view deleted a style the engine keeps");
