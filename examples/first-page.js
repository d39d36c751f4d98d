// A first page, start to end: it opens the harbour scene and lists its layers with their kinds,
// puts a placemark and a 3D text into the scene's tracking layer, loads a model from the map
// server and places it on a quay, runs a sightline across the ridge and writes the profile
// across it as a PNG picture into the page's own folder and reads it back, reads the roads'
// features and their numbers of lanes and themes the roads by the values it read, frames the
// harbour with the camera and waits for the flight to end, plays a three-stop tour of the harbour,
// writes the tour to a route file and reads it back, and shuts the element down. Read it beside
// docs/page-authors.md, which explains each step. Arguments (tools/demo passes them): the
// settings folder, the cache root and the service address of the example map server.
load("lib/page.js");

var cacheRoot = args[1] || "";
var server = args[2] || "";

// The harbour lies between 10.70 and 10.76 degrees east and 59.88 and 59.92 degrees north.
var HARBOUR = {west: 10.70, east: 10.76, south: 59.88, north: 59.92};
var QUAY = {x: 10.74, y: 59.90};

// 1. The scene and its layers.
function openHarbour(control) {
    var scene = control.Scene;
    // "Open" blocks the page until the scene document has arrived; the layers' configurations
    // then load in the background.
    if (!scene.Open(server, "harbour")) {
        fail("Open gave false: see the log file named by $GAVRONA_LOG_FILE");
    }
    waitForStreaming(scene);
    print("1. the scene \"" + scene.Name + "\" has " + scene.Layer3Ds.Count + " layers and " +
          scene.TerrainLayers.Count + " terrain(s):");
    for (var i = 0; i < scene.Layer3Ds.Count; ++i) {
        var layer = scene.Layer3Ds.get_Item(i);
        print("   " + layer.Name + ": " + codeName(CODES.LAYER, layer.Type) + ", \"" +
              layer.Caption + "\"");
    }
    return scene;
}

// 2. A placemark and a 3D text in the tracking layer, found again by their tags.
function markTheQuay(control, scene) {
    var factory = control.ObjectManager;
    var tracking = scene.TrackingLayer3D;

    var where = factory.CreateGeometry(CODES.GEOMETRY.POINT);
    where.X = QUAY.x;
    where.Y = QUAY.y;
    where.Z = 0;
    var placemark = factory.CreateGeometry(CODES.GEOMETRY.PLACEMARK);
    placemark.Name = "Main quay";
    placemark.Geometry = where;

    var part = factory.CreateTextPart3D();
    part.Text = "Harbour office";
    part.AnchorPoint = point3D(factory, QUAY.x + 0.002, QUAY.y, 12);
    var text = factory.CreateGeometry(CODES.GEOMETRY.TEXT);
    text.AddPart(part);

    var placemarkAt = tracking.Add(placemark, "quay");
    var textAt = tracking.Add(text, "office");
    if (placemarkAt < 0 || textAt < 0) {
        fail("the tracking layer refused an item");
    }
    // Items are found by position or by tag; tags compare with their letter case.
    var found = tracking.get_Item("office");
    if (tracking.IndexOf("quay") !== placemarkAt || !found || found.Type !== CODES.GEOMETRY.TEXT ||
        found.GetPart(0).Text !== "Harbour office") {
        fail("the tracking layer did not give its items back");
    }
    print("2. tracking layer: placemark \"" + tracking.get_Item(placemarkAt).Name + "\" at " +
          placemarkAt + ", 3D text \"" + found.GetPart(0).Text + "\" at " + textAt);
}

// 3. A model from the map server, placed on the quay.
function placeModel(control, scene) {
    var factory = control.ObjectManager;
    var address = server.replace(/\/rest\/orvalon$/, "") + "/models/rotating-cube.zip";
    var model = factory.CreateGeometry(CODES.GEOMETRY.MODEL);
    // "FromModelFile" blocks the page while the file downloads and is read.
    if (!model.FromModelFile(address)) {
        fail("the model did not load from " + address);
    }
    model.Position = point3D(factory, QUAY.x, QUAY.y - 0.001, 0);
    var at = model.Position;
    if (Math.abs(at.X - QUAY.x) > 1e-9 || scene.TrackingLayer3D.Add(model, "cube") < 0) {
        fail("the model was not placed");
    }
    print("3. model with " + model.Meshes.Count + " mesh(es) placed at " + at.X.toFixed(4) +
          " E, " + at.Y.toFixed(4) + " N");
}

// 4. A sightline across the ridge and the profile picture along it.
function lookAcrossTheRidge(control, scene) {
    var factory = control.ObjectManager;
    var ridge = scene.TerrainLayers.Add(server, "ridge", "ridge");
    if (!ridge) {
        fail("the ridge terrain was not added");
    }
    waitForStreaming(scene);

    var sightline = factory.CreateSightline();
    sightline.ViewerPosition = point3D(factory, 10.705, 59.905, 2);
    sightline.AddTargetPoint(point3D(factory, 10.715, 59.905, 2));
    if (!sightline.Build()) {
        fail("the sightline's Build gave false");
    }
    var result = sightline.GetSightlineResult(0);
    if (result.Visible) {
        fail("the target behind the ridge is visible");
    }
    print("4. sightline: the target behind the ridge is hidden from " +
          result.BarrierPoint.X.toFixed(4) + " E on");

    var profile = factory.CreateProfile();
    profile.StartPoint = point3D(factory, 10.705, 59.905, 0);
    profile.EndPoint = point3D(factory, 10.715, 59.905, 0);
    profile.Build();
    // The file name is taken relative to the page's own folder below the cache root's exports
    // folder: "exports/local" for a local page, as this one is.
    if (!profile.OutputProfileToBitMap("first-page-ridge.png", CODES.PICTURE.PNG)) {
        fail("the profile picture was not written");
    }
    // readBytes gives the file's bytes; a PNG starts with 137 and "PNG".
    var picture = readBytes(cacheRoot + "/exports/local/first-page-ridge.png");
    if (picture === null || picture[0] !== 137 ||
        String.fromCharCode(picture[1], picture[2], picture[3]) !== "PNG") {
        fail("no PNG picture in the page's folder");
    }
    print("   profile written as PNG to exports/local/first-page-ridge.png (" + picture.length +
          " bytes read back)");
}

// 5. The roads' features and their lanes, and a unique-value map over the values read.
function themeTheRoads(control, scene) {
    var factory = control.ObjectManager;
    var roads = scene.Layer3Ds.get_Item("roads");
    // A vector layer gives its objects by identifier; a field is read from the object selected
    // last. The example roads are 101 to 105.
    var lanesOf = {};
    var values = [];
    for (var id = 101; id <= 105; ++id) {
        var road = roads.FindFeature3DByID(id);
        if (!road || roads.Selection3D.Add(id) < 0) {
            fail("road " + id + " was not found");
        }
        var lanes = roads.GetFieldValue("LANES");
        lanesOf[roads.GetFieldValue("NAME")] = lanes;
        if (values.indexOf(lanes) < 0) {
            values.push(lanes);
        }
    }
    roads.Selection3D.RemoveAll();
    values.sort(function (a, b) { return a - b; });
    var unique = factory.CreateTheme3D(CODES.THEME.UNIQUE);
    unique.UniqueExpression = "LANES";
    for (var v = 0; v < values.length; ++v) {
        var item = factory.CreateTheme3DUniqueItem();
        item.Unique = String(values[v]);
        item.Caption = values[v] + (values[v] === 1 ? " lane" : " lanes");
        if (unique.Add(item) < 0) {
            fail("the map refused the value " + values[v]);
        }
    }
    // The themed layer reads the same cached data. It is named after the data name, with "#1"
    // appended since the plain layer has that name ("roads#1"); the plain one is hidden beneath
    // it.
    var themed = scene.Layer3Ds.CreateLayer3DWithTheme3D(server, roads.Name, roads.DataName,
                                                         CODES.LAYER.VECTOR, unique);
    if (!themed || !scene.Layer3Ds.Insert(themed, 0)) {
        fail("the themed layer was not added");
    }
    roads.IsVisible = false;
    var names = [];
    for (var name in lanesOf) {
        names.push(name + " " + lanesOf[name]);
    }
    print("5. the roads' lanes: " + names.join(", ") + "; themed by LANES, legend:");
    for (var i = 0; i < unique.Count; ++i) {
        print("   " + unique.get_Item(i).Unique + ": " + unique.get_Item(i).Caption);
    }
}

// 6. The camera frames the harbour; the flight's end comes as "onFlownEnd".
function frameTheHarbour(control, scene) {
    var flown = 0;
    control.addEventListener("onFlownEnd", function () { flown += 1; });
    var bounds = scene.Bounds;
    bounds.Left = HARBOUR.west;
    bounds.Right = HARBOUR.east;
    bounds.Bottom = HARBOUR.south;
    bounds.Top = HARBOUR.north;
    scene.FlyingOperator.FlyToBounds(bounds, 800);
    if (!pumpUntil(function () { return flown === 1; }, 2000)) {
        fail("the framing flight did not end");
    }
    var camera = scene.Camera;
    print("6. the camera framed the harbour: " + camera.Longitude.toFixed(3) + " E, " +
          camera.Latitude.toFixed(3) + " N, " + Math.round(camera.Altitude) + " m up");
}

// 7. A three-stop tour of the harbour, with its arrivals.
function tourTheHarbour(control, scene) {
    var manager = scene.FlyManager;
    var routes = manager.Routes;
    if (!routes.FromXML('<FlyRoutes version="1"><FlyRoute name="Harbour tour">' +
                        '<RouteStop name="Quay" waitTime="0.5" duration="1.5"/>' +
                        '<RouteStop name="Buoys" waitTime="0.5" duration="1.5"/>' +
                        '<RouteStop name="Ridge" waitTime="0.5"/></FlyRoute></FlyRoutes>')) {
        fail("the route was not read");
    }
    var stops = routes.CurrentRoute.RouteStops;
    var places = [[QUAY.x, QUAY.y], [10.73, 59.905], [10.71, 59.905]];
    for (var i = 0; i < places.length; ++i) {
        // "scene.Camera" gives a camera in degrees to change; the stop keeps a copy of it.
        var camera = scene.Camera;
        camera.Longitude = places[i][0];
        camera.Latitude = places[i][1];
        camera.Altitude = 300;
        camera.Tilt = 60;
        stops.GetItem(i).Camera = camera;
    }
    var arrivals = [];
    manager.Play();
    var ended = pumpUntil(function () {
        if (manager.IsArrivedNewStop()) {
            arrivals.push(stops.GetItem(manager.CurrentStopIndex).Name);
        }
        return manager.FlyStatus === CODES.FLY_STATUS.STOPPED;
    }, 20000);
    if (!ended || arrivals.join(",") !== "Quay,Buoys,Ridge") {
        fail("the tour arrived at " + arrivals.join(", "));
    }
    print("7. toured \"" + routes.CurrentRoute.Name + "\" in " + manager.Duration + " s: " +
          arrivals.join(", "));
    // The tour goes to a route file in the page's folder, and comes back from it by the same
    // name into a new route list.
    routes.ToFile("harbour-tour.fpf");
    var again = control.ObjectManager.CreateFlyRoutes();
    if (!again || !again.FromFile("harbour-tour.fpf") || again.Count !== 1 ||
        again.GetItem(0).RouteStops.Count !== 3) {
        fail("the route file did not read back");
    }
    print("   written to exports/local/harbour-tour.fpf and read back: \"" + again.GetItem(0).Name +
          "\" with " + again.GetItem(0).RouteStops.Count + " stops");
}

function main() {
    var control = embedReady({width: 1024, height: 768});
    var scene = openHarbour(control);
    markTheQuay(control, scene);
    placeModel(control, scene);
    lookAcrossTheRidge(control, scene);
    themeTheRoads(control, scene);
    frameTheHarbour(control, scene);
    tourTheHarbour(control, scene);
    // 8. Shut down once nothing is downloading; what the page still holds answers nothing more
    // (it goes with the element's instance, or in the ActiveX hosting gives its failure values).
    shutDown(control);
    if ("Name" in scene && (scene.Name !== "" || scene.TrackingLayer3D !== null)) {
        fail("the scene still answers after the shut-down");
    }
    print("8. element shut down; the scene answers nothing more");
}

if (server) {
    main();
} else {
    print("first-page.js: no map server given (tools/demo starts the example one)");
}
