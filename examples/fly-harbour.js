// Camera flights over the harbour: the page flies a new element's camera to a viewpoint over the
// harbour, frames the harbour's bounds, then plays a three-stop route with the flight manager,
// printing the camera and the route's progress as browser time moves on and the "onFlownEnd"
// events as they come; it ends by taking a second element off the page in the middle of a
// flight. Flights run on browser time, which "pump" moves on. The page needs no map server;
// tools/demo passes it the settings folder, the cache root and the server's address all the
// same.
load("lib/page.js");

function round(value) {
    return Math.round(value * 1000) / 1000;
}

function where(camera) {
    return "lon " + round(camera.Longitude) + " lat " + round(camera.Latitude) + " alt " +
        Math.round(camera.Altitude) + " heading " + round(camera.Heading);
}

var control = embedReady({width: 1024, height: 768});
var scene = control.Scene;
var flown = 0;
control.addEventListener("onFlownEnd", function () {
    ++flown;
    print("   event onFlownEnd at " + now() + " ms");
});
// How many flights have ended so far (the listener counts them while browser time runs).
function flightsEnded() {
    return flown;
}

// 1. A viewpoint east of the harbour, looking west over it. "scene.Camera" gives the scene's
// camera object filled from the camera as it is now; changing it moves nothing until the page
// flies to it (or sets it back), and the next read of "scene.Camera" fills it anew.
var target = scene.Camera;
target.Longitude = 10.76;
target.Latitude = 59.90;
target.Altitude = 1200;
target.Heading = 270;
target.Tilt = 60;
print("1. flying in 1000 ms to " + where(target));
var goal = {longitude: target.Longitude, heading: target.Heading};
scene.FlyingOperator.FlyTo(target, 1000, 0);
for (var step = 0; step < 4; ++step) {
    pump(300);
    print("   at " + now() + " ms: " + where(scene.Camera));
}
if (flightsEnded() !== 1) {
    fail("the flight ended " + flown + " times");
}
if (Math.abs(scene.Camera.Longitude - goal.longitude) > 1e-9 ||
    Math.abs(scene.Camera.Heading - goal.heading) > 1e-9) {
    fail("the camera is not at the target: " + where(scene.Camera));
}

// 2. The harbour's bounds, framed.
var bounds = scene.Bounds;
bounds.Left = 10.70;
bounds.Right = 10.76;
bounds.Bottom = 59.88;
bounds.Top = 59.92;
print("2. framing the harbour's bounds in 500 ms");
scene.FlyingOperator.FlyToBounds(bounds, 500);
pump(600);
print("   framed: " + where(scene.Camera));
if (flightsEnded() !== 2) {
    fail("the framing flight did not end once");
}
if (Math.abs(scene.Camera.Longitude - 10.73) > 0.01 ||
    Math.abs(scene.Camera.Latitude - 59.90) > 0.01) {
    fail("the framed camera is not over the harbour: " + where(scene.Camera));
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
var places = [[10.72, 59.89], [10.74, 59.90], [10.75, 59.91]];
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
while (manager.FlyStatus === CODES.FLY_STATUS.FLYING) {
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
var other = embedReady({width: 1024, height: 768});
other.Scene.FlyingOperator.FlyTo(other.Scene.Camera, 5000, 0);
pump(100);
print("4. taking an element off the page mid-flight: " + unembed(other));
pump(100);
print("done: " + flown + " camera flights ended");
