// Opens the harbour scene while the server is slow with its configurations, takes the element off
// the page at once (after a short real-time pause that changes from run to run) and ends the page:
// the downloads under way are abandoned, and nothing runs on once the page and the library are
// gone. Every third run also has the object factory fetching; odd runs keep the scene and the
// factory until the end, even runs drop them.
// Arguments: the settings folder, the cache root, the map server's service address, the run.
load("../../examples/lib/page.js");
var server = args[2] || "";
var run = Number(args[3] || 0);
if (!server) {
    fail("no map server given");
}

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;
var factory = control.ObjectManager;
if (!scene.Open(server, "harbour")) {
    fail("the harbour scene did not open");
}
if (run % 3 === 0) {
    var base = server.replace(/\/rest\/orvalon$/, "");
    factory.AsyncFetchPicture3D(server + "/fetch/sphere.jpg");
    factory.AsyncFetchModel(base + "/models/rotating-cube.zip");
    factory.AsyncFetchLayer3D(server, "roads", "roads", 10);
}
var until = Date.now() + (run * 7) % 60;
while (Date.now() < until) {
    // Real time passes, nothing is delivered.
}
unembed(control);
if (run % 2 === 0) {
    scene = null;
    factory = null;
    control = null;
}
