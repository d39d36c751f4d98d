// Values a page writes the way pages write them: every colour property and colour list takes a
// colour with its top bit set, written as a number above 2^31 (0xFF0000FF) or as a negative
// one, and reads it back as a signed 32-bit integer; a route list read outside its range gives
// a route of its own, a route's or stop's name holding U+0000 is refused, and a tour it writes
// reads back whatever angles its stops were given;
// "Position" moves a model read from a file, a placemark and a particle
// effect, and "Bounds" moves as far.
// args: settings folder, cache root, service address of the example map server.
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];
var base = server.replace(/\/rest\/orvalon$/, "");

function expectNear(actual, expected, what) {
    if (!(Math.abs(actual - expected) < 1e-6)) {
        fail(what + ": got " + actual + ", expected " + expected);
    }
}

var control = embedReady({width: 640, height: 480});
var factory = control.ObjectManager;

// 1. Colours.
var RED = 0xFF0000FF; // 4278190335
var RED_READ = RED | 0; // -16776961
var smoke = factory.CreateGeometry(1213);
smoke.ParticleFilePath = base + "/effects/harbour-smoke.pef";
expect(smoke.GetParticleSystemCount() > 0, true, "the smoke effect has particle systems");
var colourful = [
    [factory.CreateGeoStyle3D(), ["FillForeColor", "LineColor", "MarkerColor"]],
    [factory.CreateTextStyle(), ["BackColor", "ForeColor"]],
    [factory.CreateBubble(), ["BackColor", "FrameColor"]],
    [factory.CreateViewShed3D(), ["VisibleAreaColor", "HiddenAreaColor", "HintLineColor"]],
    [factory.CreateSightline(), ["VisibleColor", "HiddenColor"]],
    [factory.CreateSkyline(), ["Color"]],
    [factory.CreateContourMap(), ["ContourColor", "BorderColor"]],
    [factory.CreateSlopeMap(), ["BorderColor"]],
    [factory.CreateHypsometricSetting(), ["LineColor"]],
    [smoke.GetParticleSystemByIndex(0), ["ColorRangeStart", "ColorRangeEnd"]]
];
for (var i = 0; i < colourful.length; ++i) {
    var object = colourful[i][0];
    var names = colourful[i][1];
    for (var n = 0; n < names.length; ++n) {
        object[names[n]] = RED;
        expect(object[names[n]], RED_READ, names[n] + " written as " + RED);
        object[names[n]] = 0;
        object[names[n]] = RED_READ;
        expect(object[names[n]], RED_READ, names[n] + " written as " + RED_READ);
    }
}
var dictionaries = [
    [factory.CreateContourMap(), "SetColorDictionary", "GetColorTable"],
    [factory.CreateSlopeMap(), "SetColorDictionary", "GetColorTable"],
    [factory.CreateShadowQuery(), "SetColorDictionary", "GetColorTable"],
    [factory.CreateHypsometricSetting(), "SetColorDictTable", "GetColorDictTable"]
];
for (var d = 0; d < dictionaries.length; ++d) {
    var holder = dictionaries[d][0];
    holder[dictionaries[d][1]]([0.25, 0.75], [RED, 0x80FF8000]);
    expect(holder[dictionaries[d][2]]().join(","), [RED_READ, 0x80FF8000 | 0].join(","),
           dictionaries[d][1] + " with colours above 2^31");
}
var mesh = factory.CreateMesh();
mesh.DiffuseColors = [RED, 0x01020304];
expect(mesh.DiffuseColors.join(","), [RED_READ, 0x01020304].join(","), "DiffuseColors");
print("every colour takes colours above 2^31");

// 2. A route list read outside its range.
var routes = factory.CreateFlyRoutes();
var quay = factory.CreateFlyRoute();
quay.Name = "Quay";
expect(routes.Add(quay), 0, "a route added");
var stray = routes.GetItem(routes.Count);
expect(stray.Name, "", "the name of a route read at Count");
expect(routes.GetItem(-1).Name, "", "the name of a route read at -1");
expect(stray.RouteStops.Count, 0, "the stops of a route read at Count");
stray.Name = "Stray";
expect(routes.IndexOf("Stray"), -1, "the route read at Count is in no list");
expect(routes.Count, 1, "Count after reading outside the list");
expect(routes.Add(stray), 1, "the route read at Count added");
print("a route list read outside its range gives routes of their own");

// A tour with angles past their range reads back from the file the page wrote: the stop keeps
// them wrapped (heading, longitude) or held (tilt, latitude), and refuses NaN.
var tour = factory.CreateRouteStop();
tour.Name = "Past the range";
// A name holding U+0000, which a route file would cut short ("nul" for "nul\0x"), is refused
// where it is set, by a stop and by a route alike.
tour.Name = "nul\u0000x";
expect(tour.Name, "Past the range", "a stop's name holding U+0000 is refused");
quay.Name = "nul\u0000x";
expect(quay.Name, "Quay", "a route's name holding U+0000 is refused");
var wide = factory.CreateCamera();
wide.Heading = 720;
wide.Longitude = 540;
wide.Latitude = 91;
wide.Tilt = 370;
tour.Camera = wide;
var broken = factory.CreateCamera();
broken.Heading = NaN;
tour.Camera = broken;
quay.RouteStops.Add(tour);
routes.ToFile("angles.fpf");
var readBack = factory.CreateFlyRoutes();
expect(readBack.FromFile("angles.fpf"), true, "the route file the page wrote reads back");
expect(readBack.Count, 2, "routes read back");
var kept = readBack.GetItem(0).RouteStops.GetItem(0).Camera;
expectNear(kept.Heading, 0, "the heading read back");
expectNear(kept.Longitude, -180, "the longitude read back");
expectNear(kept.Latitude, 90, "the latitude read back");
expectNear(kept.Tilt, 180, "the tilt read back");
print("a tour with angles past their range reads back from its route file");

// 3. Positions.
function moves(what, geometry) {
    var from = geometry.Position;
    var bounds = geometry.Bounds;
    var to = factory.CreatePoint3D();
    to.X = 10.75;
    to.Y = 59.9;
    to.Z = 12;
    geometry.Position = to;
    var read = geometry.Position;
    expectNear(read.X, 10.75, what + " Position.X");
    expectNear(read.Y, 59.9, what + " Position.Y");
    expectNear(read.Z, 12, what + " Position.Z");
    var moved = geometry.Bounds;
    expectNear(moved.Left - bounds.Left, 10.75 - from.X, what + " Bounds.Left");
    expectNear(moved.Right - bounds.Right, 10.75 - from.X, what + " Bounds.Right");
    expectNear(moved.Top - bounds.Top, 59.9 - from.Y, what + " Bounds.Top");
    expectNear(moved.Bottom - bounds.Bottom, 59.9 - from.Y, what + " Bounds.Bottom");
}
var model = factory.CreateGeometry(1201);
expect(model.FromModelFile(base + "/models/rotating-cube.zip"), true, "the model file loads");
moves("a model read from a file", model);
var placemark = factory.CreateGeometry(108);
var point = factory.CreateGeometry(101);
point.X = 1;
point.Y = 2;
placemark.Geometry = point;
moves("a placemark of a point", placemark);
var modelMark = factory.CreateGeometry(108);
var inner = factory.CreateGeometry(1201);
expect(inner.FromModelFile(base + "/models/rotating-cube.zip"), true, "the second model loads");
modelMark.Geometry = inner;
moves("a placemark of a model read from a file", modelMark);
moves("a particle effect", smoke);
print("Position moves models, placemarks and particle effects");
