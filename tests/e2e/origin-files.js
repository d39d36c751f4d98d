// The files of a page belong to its origin: run by run-origin-pages.sh as pages of two origins
// (and a local page) in one home, one step a run.
// args: settings folder, cache root, step, the page's address as the runner gave it ("" for none).
//   write      a route list "Harbour" to "my-tour.fpf"
//   foreign    names the first origin's route file and effect file in vain, then writes a route
//              list "Bay" to its own "my-tour.fpf"
//   read-back  reads "my-tour.fpf" back: the routes "Harbour"; and the effect file beside it
//   local      a local page writes its route file and finds it where the guide says
load("lib/expect.js");
var MIME = "application/x-gavronaorvalon";
var cacheRoot = args[1];
var step = args[2];
var address = args[3];

if (address !== "") {
    expect(location.href, address, "the page's address");
} else {
    expect(location.href.indexOf("file:///"), 0, "a local page's address");
}
var control = embed(MIME);
var ready = false;
control.addEventListener("onSceneInitialized", function () { ready = true; });
expect(waitFor(function () { return ready; }, 10000), true, "onSceneInitialized");
var factory = control.ObjectManager;

function routesNamed(name) {
    var routes = factory.CreateFlyRoutes();
    var route = factory.CreateFlyRoute();
    route.Name = name;
    routes.Add(route);
    return routes;
}

function effectSystems(file) {
    var smoke = factory.CreateGeometry(1213);
    smoke.ParticleFilePath = file;
    return smoke.GetParticleSystemCount();
}

if (step === "write") {
    routesNamed("Harbour").ToFile("my-tour.fpf");
} else if (step === "foreign") {
    var foreign = routesNamed("Bay");
    expect(foreign.FromFile("my-tour.fpf"), false, "another origin's route file");
    expect(foreign.Contains("Harbour"), false, "another origin's routes");
    expect(effectSystems("harbour-smoke.pef"), 0, "another origin's effect file");
    foreign.ToFile("my-tour.fpf");
} else if (step === "read-back") {
    var again = factory.CreateFlyRoutes();
    expect(again.FromFile("my-tour.fpf"), true, "the origin's own route file");
    expect(again.Contains("Harbour"), true, "the routes it wrote");
    expect(again.Contains("Bay"), false, "no routes of the other origin");
    expect(effectSystems("harbour-smoke.pef"), 2, "the origin's own effect file");
} else if (step === "local") {
    routesNamed("Pier").ToFile("local-tour.fpf");
    var written = readFile(cacheRoot + "/exports/local/local-tour.fpf") || "";
    expect(written.indexOf("Pier") >= 0, true, "the local page's route file in exports/local");
    var back = factory.CreateFlyRoutes();
    expect(back.FromFile("local-tour.fpf"), true, "the local page's route file read back");
    expect(back.FromFile("my-tour.fpf"), false, "a site's route file from a local page");
} else {
    fail("unknown step " + step);
}
expect(unembed(control), true, "the element shut down");
print("step", step, "of", location.href, "done");
