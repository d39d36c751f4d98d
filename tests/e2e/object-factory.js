// The object factory as a page finds it: its names in order, one object of each kind it makes,
// each used where the page would use it.
// Arguments: the settings folder, the cache root, the map server's service address.
load("../../examples/lib/page.js");
var server = args[2] || "";
if (!server) {
    fail("no map server given");
}

function expectEqual(expected, actual, what) {
    if (expected !== actual) {
        fail(what + ": expected " + expected + ", got " + actual);
    }
}

var control = embedReady({width: 640, height: 480});
var factory = control.ObjectManager;
if (!sameObject(factory, control.ObjectManager)) {
    fail("the control gave two factories");
}

var expected = ["CreateCamera", "CreateLookAt", "CreatePoint2D", "CreatePoint3D",
                "CreatePoint2Ds", "CreateRectangle2D", "CreatePoint", "CreateGeometry",
                "CreatePoint3Ds", "CreateRect", "CreateBoundingBox", "CreateVector3D",
                "CreateTextPart3D", "CreateTextStyle", "CreateGeoStyle3D", "CreateFeature",
                "CreateFeature3D", "AsyncFetchModel", "AsyncFetchPicture3D", "AsyncFetchLayer3D",
                "CreateAnimation", "CreateMesh", "CreateMaterial", "CreateBubble",
                "CreateViewShed3D", "CreateSightline", "CreateSightlineResult", "CreateSkyline",
                "CreateContourMap", "CreateSlopeMap", "CreateProfile", "CreateShadowQuery",
                "CreateTheme3D", "CreateTheme3DUniqueItem", "CreateTheme3DGraphItem",
                "CreateTheme3DRangeItem", "CreateDownRequest", "CreateCacheFile", "CreateRouteStop",
                "CreateRouteStops", "CreateFlyRoute", "CreateFlyRoutes", "CreateVXModel",
                "CreateModel3D", "CreateHypsometricSetting", "CreateLayer3DURLParam"];
expectEqual(expected.join(","), members(factory).join(","), "the factory's names");

// Every creating name makes a new object each time.
var made = {};
for (var i = 0; i < expected.length; ++i) {
    var name = expected[i];
    if (name.indexOf("Create") !== 0 || name === "CreateGeometry" || name === "CreateModel3D" ||
        name === "CreateTheme3D" || name === "CreateFeature3D") {
        continue;
    }
    var first = factory[name]();
    var second = factory[name]();
    if (!first || !second || sameObject(first, second)) {
        fail(name + " did not make two objects");
    }
    made[name] = first;
}

// A point goes to the control.
var place = made.CreatePoint3D;
place.X = 120.5;
place.Y = 30.25;
place.Z = 0;
var pixel = control.GlobeToPixel(place);
print("GlobeToPixel:", pixel ? pixel.X + "," + pixel.Y : "nothing");
var a = factory.CreatePoint2D();
var b = factory.CreatePoint2D();
a.X = 0; a.Y = 0; b.X = 0; b.Y = 1;
var distance = control.Scene.ComputeSphericalDistance(a, b);
if (Math.abs(distance - 111319.49) > 1) {
    fail("a degree along a meridian measured " + distance);
}

// A mesh goes into a model, a model node into a node model, a stop into a route.
var model = factory.CreateGeometry(1201);
if (model.Meshes.Add(made.CreateMesh) < 0) {
    fail("a new mesh was refused by a model");
}
var nodeModel = factory.CreateModel3D(made.CreateVXModel);
expectEqual(1218, nodeModel.Type, "the type of a node model");
if (factory.CreateModel3D(null) !== null) {
    fail("CreateModel3D without a model gave an object");
}
var stops = made.CreateRouteStops;
stops.Add(made.CreateRouteStop);
made.CreateFlyRoute.RouteStops = stops;
expectEqual(1, made.CreateFlyRoute.RouteStops.Count, "the stops of a route");

// Thematic maps by kind.
var themeKinds = [[1, "Unique"], [2, "Range"], [3, "Label"], [4, "Graph"]];
for (var tk = 0; tk < themeKinds.length; ++tk) {
    var theme = factory.CreateTheme3D(themeKinds[tk][0]);
    if (!theme) {
        fail("no thematic map of kind " + themeKinds[tk][0]);
    }
}
if (factory.CreateTheme3D(5) !== null || factory.CreateTheme3D(0) !== null) {
    fail("CreateTheme3D of an unknown kind gave an object");
}

// A feature takes a geometry and its identifier; a KML feature goes into a KML folder; a bubble
// goes to the control.
var line = factory.CreateGeometry(103);
made.CreateFeature.Geometry = line;
if (!sameObject(line, made.CreateFeature.Geometry)) {
    fail("a feature gave back another geometry");
}
var kinds = [[2, 2], [3, 3], [1, null], [4, null]];
var features = {};
for (var k = 0; k < kinds.length; ++k) {
    var feature = factory.CreateFeature3D(kinds[k][0]);
    if (kinds[k][1] === null) {
        if (feature !== null) {
            fail("CreateFeature3D(" + kinds[k][0] + ") gave an object");
        }
        continue;
    }
    if (!feature) {
        fail("CreateFeature3D(" + kinds[k][0] + ") gave nothing");
    }
    expectEqual(kinds[k][1], feature.Type, "the type of CreateFeature3D(" + kinds[k][0] + ")");
    features[kinds[k][0]] = feature;
}
if (sameObject(factory.CreateFeature3D(2), factory.CreateFeature3D(2))) {
    fail("CreateFeature3D gave one object twice");
}
if (!features[3].Add(features[2])) {
    fail("a new KML folder refused a new KML feature");
}
expectEqual(1, features[3].Count, "the items of the new folder");
var bubbles = control.Bubbles;
if (bubbles.Add(made.CreateBubble) < 0) {
    fail("the control refused a new bubble");
}
expectEqual(1, bubbles.Count, "the control's bubbles");

// Geometries by type code.
var codes = [101, 103, 105, 107, 108, 1000, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208,
             1209, 1210, 1211, 1212, 1213, 1218];
for (var c = 0; c < codes.length; ++c) {
    var geometry = factory.CreateGeometry(codes[c]);
    if (!geometry) {
        fail("no geometry of type " + codes[c]);
    }
    expectEqual(codes[c], geometry.Type, "the type of CreateGeometry(" + codes[c] + ")");
}
var none = [102, 1214, 0];
for (var n = 0; n < none.length; ++n) {
    if (factory.CreateGeometry(none[n]) !== null) {
        fail("CreateGeometry(" + none[n] + ") gave an object");
    }
}

// A style goes to a layer of the opened scene.
var scene = control.Scene;
if (!scene.Open(server, "harbour")) {
    fail("the harbour scene did not open");
}
var layer = scene.Layer3Ds.get_Item(0);
var style = made.CreateGeoStyle3D;
style.LineColor = 0x112233;
layer.Style3D = style;
expectEqual(0x112233, layer.Style3D.LineColor, "the layer's line colour");

// A URL parameter and a cache configuration describe a custom map service layer.
var cache = made.CreateCacheFile;
cache.LayerName = "tiles";
cache.MapScales = [0.0002, 0.0001];
var param = made.CreateLayer3DURLParam;
param.LayerType = 17;
param.LayerURL = "http://tiles.example:8080/maps";
param.CacheConfigue = cache;
var custom = scene.Layer3Ds.CreateLayer3D(param);
if (!custom) {
    fail("CreateLayer3D made no custom service layer");
}
expectEqual("tiles", custom.Name, "the custom layer's name");
var request = made.CreateDownRequest;
request.TileURL = "http://tiles.example:8080/maps/3/4.png";
custom.SetDownloadRequest(request);

unembed(control);
print("the factory made every object it names");
