// Fetches of every kind are under way, or answered and waiting to be delivered, when the element
// leaves the page; the page keeps the objects it had and goes on calling them. Nothing is heard,
// and nothing reaches the window that left with the element.
// Arguments: the settings folder, the cache root, the map server's service address, the run.
load("../../examples/lib/page.js");
var server = args[2] || "";
if (!server) {
    fail("no map server given");
}
var base = server.replace(/\/rest\/orvalon$/, "");

// One fetch of every kind, and failing ones, of the files of set 0 or set 1 (no two elements
// share a file, so that none is answered from the other's cache).
function fetchEverything(factory, set) {
    var pictures = ["/fetch/sphere.jpg", "/fetch/second.jpg"];
    var models = [base + "/models/rotating-cube.zip", server + "/fetch/cube.zip"];
    var layers = ["roads", "buoys"];
    factory.AsyncFetchPicture3D(server + pictures[set]);
    factory.AsyncFetchModel(models[set]);
    factory.AsyncFetchLayer3D(server, layers[set], layers[set], 10);
    factory.AsyncFetchPicture3D(server + "/fetch/missing.jpg");
    factory.AsyncFetchLayer3D(server, "gone", "missing", 10);
}

function spin(ms) {
    var until = Date.now() + ms;
    while (Date.now() < until) {
        // Real time passes; nothing is delivered.
    }
}

var heard = 0;
function listen(element) {
    var count = function () { ++heard; };
    element.addEventListener("onFetchModelFinished", count);
    element.addEventListener("onFetchPicture3DFinished", count);
    element.addEventListener("onFetchLayer3DFinished", count);
}

// Two elements on the page; the first leaves with its fetches answered but not yet delivered, the
// second with its fetches still on the wire. Objects outlive their element only in the ActiveX
// hosting (in an NPAPI browser they go with the instance), so the page goes on with them there.
var first = embedReady({width: 640, height: 480, hosting: "activex"});
var second = embedReady({width: 640, height: 480, hosting: "activex"});
listen(first);
listen(second);
var firstFactory = first.ObjectManager;
var secondFactory = second.ObjectManager;
var firstScene = first.Scene;
fetchEverything(firstFactory, 0);
spin(1500);
fetchEverything(secondFactory, 1);
unembed(first);
unembed(second);
pump(0);

// The page goes on with what it kept: every call answers, none is heard of.
fetchEverything(firstFactory, 0);
fetchEverything(secondFactory, 1);
firstFactory.AsyncFetchLayer3D(server, "../escape", "roads", 10);
firstFactory.AsyncFetchModel(base + "/models/rotating-cube.3ds");
secondFactory.AsyncFetchPicture3D("ftp://127.0.0.1/fetch/sphere.jpg");
var point = firstFactory.CreatePoint3D();
point.X = 1;
if (first.Identifier === "" || firstScene.Layer3Ds === undefined) {
    fail("a kept object stopped answering");
}
var waited = now();
waitFor(function () { return false; }, 1500);
if (heard !== 0) {
    fail("an element off the page heard of " + heard + " fetches");
}
print("nothing heard after", now() - waited, "ms; the kept objects still answer");
