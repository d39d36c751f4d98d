// Analyses over a terrain: the page opens the scene "harbour" and adds the terrain "ridge", a
// small height grid with a ridge 100 m high running north to south at 10.71 degrees east; then it
// runs a sightline over it (one target behind the ridge, one in the open), reads the slope on the
// ridge's flank and on flat ground, writes the profile across the ridge as a JPEG picture into
// the page's folder of the exports folder and as a data URL, runs a shadow query over a spring
// morning, and shows what a wrong call gives (false, or nothing changed) with its reason in the
// log.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var cacheRoot = args[1] || "";
var server = args[2] || "";

// 20 March 2024 as an engine day number (days since 30 December 1899).
var EQUINOX = 45371;

function rectangleRegion(factory, left, top, right, bottom) {
    var points = factory.CreatePoint3Ds();
    points.Add(point3D(factory, left, top, 0));
    points.Add(point3D(factory, left, bottom, 0));
    points.Add(point3D(factory, right, bottom, 0));
    points.Add(point3D(factory, right, top, 0));
    var region = factory.CreateGeometry(CODES.GEOMETRY.REGION);
    region.AddPart(points);
    return region;
}

function rectangle(factory, left, top, right, bottom) {
    var r = factory.CreateRectangle2D();
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
    return r;
}

function run() {
    var control = embedReady();
    var scene = control.Scene;
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false");
    }
    var ridge = scene.TerrainLayers.Add(server, "ridge", "ridge");
    if (!ridge) {
        fail("adding the ridge terrain gave null");
    }
    if (!waitFor(function () { return ridge.GetDataStreamingProgress() >= 1; }, 10000)) {
        fail("the ridge terrain did not load");
    }
    print("1. terrain \"" + ridge.Name + "\" added");
    var factory = control.ObjectManager;

    // The sightline: a viewer 2 m above the ground west of the ridge, whose flanks run from
    // 10.708 to 10.712 degrees east.
    var sightline = factory.CreateSightline();
    sightline.ViewerPosition = point3D(factory, 10.705, 59.905, 2);
    sightline.AddTargetPoint(point3D(factory, 10.715, 59.905, 2));
    sightline.AddTargetPoint(point3D(factory, 10.705, 59.9095, 2));
    if (!sightline.Build() || !sightline.Build()) {
        fail("the sightline's Build gave false");
    }
    var behind = sightline.GetSightlineResult(0);
    var open = sightline.GetSightlineResult(1);
    var barrier = behind.BarrierPoint;
    if (behind.Visible || !open.Visible) {
        fail("the target behind the ridge is visible or the one in the open hidden");
    }
    if (barrier.X < 10.708 || barrier.X > 10.712) {
        fail("the barrier point " + barrier.X + " is not on the ridge");
    }
    print("2. sightline: the target behind the ridge is hidden at " + barrier.X.toFixed(5) +
          " E, " + barrier.Z.toFixed(1) + " m; the one in the open is visible");
    sightline.Clear();
    if (sightline.TargetPointCount !== 0) {
        fail("Clear left target points");
    }

    // Slopes, shaded over the ridge: on its west flank and on the flat ground before it.
    var slopes = factory.CreateSlopeMap();
    slopes.CoverageArea = rectangle(factory, 10.70, 59.91, 10.72, 59.90);
    slopes.Build();
    var flank = slopes.GetSlopeValue(point3D(factory, 10.7095, 59.905, 0));
    var flat = slopes.GetSlopeValue(point3D(factory, 10.703, 59.905, 0));
    var facing = slopes.GetSlopeDirectionValue(point3D(factory, 10.7095, 59.905, 0));
    if (!(flank > 30) || !(flat < 1)) {
        fail("slopes " + flank + " on the flank and " + flat + " on flat ground");
    }
    print("3. slope on the flank " + flank.toFixed(1) + " degrees, falling towards " +
          facing.toFixed(0) + " degrees; on flat ground " + flat.toFixed(1) + " degrees");
    slopes.Clear();

    // The profile across the ridge as a picture.
    var profile = factory.CreateProfile();
    profile.StartPoint = point3D(factory, 10.705, 59.905, 0);
    profile.EndPoint = point3D(factory, 10.715, 59.905, 0);
    profile.Build();
    if (!profile.OutputProfileToBitMap("ridge-profile.jpg", CODES.PICTURE.JPEG_FILE)) {
        fail("the profile picture was not written");
    }
    // This page runs as a local page: its files are in the local pages' folder "exports/local".
    if (cacheRoot && readFile(cacheRoot + "/exports/local/ridge-profile.jpg") === null) {
        fail("the profile picture is not in the local pages' folder");
    }
    var url = profile.OutputProfileToJPG();
    if (url.indexOf("data:image/jpg;base64,") !== 0 || url.length < 100) {
        fail("the profile's data URL is " + url.length + " characters long");
    }
    print("4. profile picture written to exports/local/ridge-profile.jpg; its data URL has " +
          url.length + " characters");

    // The shadow query: query points 0.0005 degrees apart from 06:00 to 10:00 in UTC+1;
    // packed colours are 32-bit signed integers.
    var shadow = factory.CreateShadowQuery();
    shadow.QueryRegion = rectangleRegion(factory, 10.70, 59.91, 10.72, 59.90);
    shadow.Spacing = 0.0005;
    shadow.BaseUtcOffset = 1;
    shadow.StartTime = EQUINOX + 6 / 24;
    shadow.EndTime = EQUINOX + 10 / 24;
    shadow.TimeInterval = 15;
    shadow.SetColorDictionary([0, 0.5, 1], [0xFF00FF00 | 0, 0xFF00FFFF | 0, 0xFF0000FF | 0]);
    if (!shadow.Build() || !shadow.Build()) {
        fail("the shadow query's Build gave false");
    }
    function at(column, row) {
        var place = factory.CreatePoint();
        place.X = column;
        place.Y = row;
        return shadow.GetShadowRatio(place);
    }
    // Column 17 lies west of the crest (column 20), in its morning shadow; column 30 east of it.
    var shaded = at(17, 10);
    var sunny = at(30, 10);
    if (!(shaded > sunny)) {
        fail("the ratio " + shaded + " in the ridge's shadow is not above " + sunny);
    }
    print("5. shadow ratio from 06:00 to 10:00: " + shaded.toFixed(2) + " west of the ridge, " +
          sunny.toFixed(2) + " east of it (" + shadow.GetRatioValues().length + " colours)");

    // The frame's rules: "Clear" before "Build", and a wrapper dropped after "Build", whose
    // analysis the scene keeps drawing.
    var contours = factory.CreateContourMap();
    contours.Clear();
    contours.CoverageArea = rectangle(factory, 10.70, 59.91, 10.72, 59.90);
    contours.SetColorDictionary([10, 20], [0xFFFF0000 | 0, 0xFF00FF00 | 0]);
    if (contours.GetContourValues().join(",") !== "10,20") {
        fail("the contour values are not those set");
    }
    contours.BorderVisible = true;
    if (!contours.Build()) {
        fail("the contour map's Build gave false");
    }
    contours.Clear();
    if (contours.BorderVisible) {
        fail("Clear left the border on");
    }
    contours.Build();
    contours = null;
    var skyline = factory.CreateSkyline();
    skyline.ViewerPosition = point3D(factory, 10.705, 59.905, 2);
    skyline.Build();
    var line = skyline.GetSkyline();
    skyline = null;
    if (!line) {
        fail("the skyline gave no line");
    }
    print("6. contour map and skyline built and dropped; the skyline's line was traced");
    unembed(control);
    print("7. element shut down");
}

if (server) {
    run();
} else {
    print("analyses.js: no map server given (tools/demo starts the example one)");
}
