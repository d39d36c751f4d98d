// Flies the camera of a new element: to a look-at over the harbour, then to the bounds of the
// harbour, then along a three-stop route played by the flight manager, printing the camera and
// the progress as the browser's clock is pumped and the page events as they come. Ends by taking
// a second element off the page in the middle of a flight.
// Arguments (tools/demo passes them): the settings folder, the cache root and the map server's
// address; the page needs none of them.
var MIME = "application/x-gavronaorvalon";

function round(value) {
    return Math.round(value * 1000) / 1000;
}

function where(camera) {
    return "lon " + round(camera.Longitude) + " lat " + round(camera.Latitude) + " alt " +
        Math.round(camera.Altitude) + " heading " + round(camera.Heading);
}

function embedReady() {
    var control = embed(MIME, {width: 1024, height: 768});
    var ready = false;
    control.addEventListener("onSceneInitialized", function () { ready = true; });
    if (!waitFor(function () { return ready; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }
    return control;
}

var control = embedReady();
var scene = control.Scene;
var flown = 0;
control.addEventListener("onFlownEnd", function () {
    ++flown;
    print("   event onFlownEnd at " + now() + " ms");
});

// 1. A look-at: the page's camera object is read from the scene, changed and flown to.
var target = scene.Camera;
target.Longitude = 10.0;
target.Latitude = 53.54;
target.Altitude = 1200;
target.Heading = 90;
target.Tilt = 60;
print("1. flying in 1000 ms to " + where(target));
scene.FlyingOperator.FlyTo(target, 1000, 0);
for (var step = 0; step < 4; ++step) {
    pump(300);
    print("   at " + now() + " ms: " + where(scene.Camera));
}
if (flown !== 1) {
    fail("the flight ended " + flown + " times");
}
if (Math.abs(scene.Camera.Longitude - 10.0) > 1e-9 || Math.abs(scene.Camera.Heading - 90) > 1e-9) {
    fail("the camera is not at the target: " + where(scene.Camera));
}

// 2. The harbour's bounds, framed.
var bounds = scene.Bounds;
bounds.Left = 9.96;
bounds.Right = 10.04;
bounds.Bottom = 53.52;
bounds.Top = 53.56;
print("2. framing the harbour's bounds in 500 ms");
scene.FlyingOperator.FlyToBounds(bounds, 500);
pump(600);
print("   framed: " + where(scene.Camera));
if (flown !== 2) {
    fail("the framing flight did not end once");
}

// 3. A three-stop route: made from route XML, then the stops' cameras set in degrees.
var manager = scene.FlyManager;
var routes = manager.Routes;
var ok = routes.FromXML('<FlyRoutes version="1"><FlyRoute name="Harbour tour">' +
    '<RouteStop name="Pier" waitTime="0.5" duration="1.5"/>' +
    '<RouteStop name="Quay" waitTime="0.5" duration="1.5"/>' +
    '<RouteStop name="Sheds" waitTime="0.5"/></FlyRoute></FlyRoutes>');
if (!ok) {
    fail("the route XML was not read");
}
var stops = routes.CurrentRoute.RouteStops;
var places = [[9.98, 53.53], [10.0, 53.545], [10.02, 53.55]];
for (var i = 0; i < places.length; ++i) {
    var camera = scene.Camera;
    camera.Longitude = places[i][0];
    camera.Latitude = places[i][1];
    camera.Altitude = 400;
    camera.Tilt = 45;
    stops.GetItem(i).Camera = camera;
}
print("3. playing \"" + routes.CurrentRoute.Name + "\": " + stops.Count + " stops, " +
    manager.Duration + " s");
manager.Play();
var reached = [];
while (manager.FlyStatus === 2) {
    pump(250);
    if (manager.IsArrivedNewStop()) {
        var stop = stops.GetItem(manager.CurrentStopIndex);
        reached.push(stop.Name);
        print("   arrived at stop " + manager.CurrentStopIndex + " \"" + stop.Name + "\"");
    }
    print("   at " + now() + " ms: progress " + round(manager.Progress) + ", " +
        where(scene.Camera));
}
if (reached.join(",") !== "Pier,Quay,Sheds" || manager.Progress !== 1) {
    fail("the route did not play its stops in order: " + reached.join(","));
}

// 4. A second element leaves the page while its camera is flying.
var other = embedReady();
other.Scene.FlyingOperator.FlyTo(other.Scene.Camera, 5000, 0);
pump(100);
print("4. taking an element off the page mid-flight: " + unembed(other));
pump(100);
print("done: " + flown + " camera flights ended");
