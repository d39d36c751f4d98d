// A page cannot fill the disk through its folder of the exports folder, and a file where its
// folder belongs does not stop its writes: run by run-exports-pages.sh, one step a run.
// args: settings folder, cache root, step, the page's folder name below "exports/".
//   fill   a page looping on new names: route files of about 128 kB, profile pictures and scene
//          pictures, each until its write is refused, which happens only once the folder holds
//          all it may; the files it wrote before stay and read back
//   write  a page whose folder's name a file took: every writer writes its file there
//   routes a page looping on new names of route files of about 128 kB until one is refused; the
//          files it wrote before stay and read back
load("lib/expect.js");
var MIME = "application/x-gavronaorvalon";
var folder = args[1] + "/exports/" + args[3] + "/";
var step = args[2];

var control = embed(MIME);
var ready = false;
control.addEventListener("onSceneInitialized", function () { ready = true; });
expect(waitFor(function () { return ready; }, 10000), true, "onSceneInitialized");
var factory = control.ObjectManager;
var scene = control.Scene;

function point3D(x, y) {
    var point = factory.CreatePoint3D();
    point.X = x;
    point.Y = y;
    return point;
}

function profile() {
    var analysis = factory.CreateProfile();
    analysis.StartPoint = point3D(10.705, 59.905);
    analysis.EndPoint = point3D(10.715, 59.905);
    analysis.Build();
    return analysis;
}

// A route list whose route file is about 128 kB long (132 KiB on a disk of 4 KiB blocks): one
// route of a long name.
function largeRoutes() {
    var routes = factory.CreateFlyRoutes();
    var route = factory.CreateFlyRoute();
    route.Name = new Array(1 << 17).join("n");
    routes.Add(route);
    return routes;
}

// Calls write(i) with i = 0, 1, ... until it answers false; at most `most` calls. The number of
// writes that were kept.
function writeUntilRefused(what, most, write) {
    for (var i = 0; i < most; ++i) {
        if (!write(i)) {
            print(what + ":", i, "written, then refused");
            return i;
        }
    }
    fail(what + ": " + most + " writes, none refused");
}

if (step === "fill") {
    var section = profile();
    expect(section.OutputProfileToBitMap("ridge-first.bmp", 1), true, "a picture while there is room");
    var routes = largeRoutes();
    var kept = writeUntilRefused("route files", 64, function (i) {
        routes.ToFile("fill-" + i + ".fpf");
        return readFile(folder + "fill-" + i + ".fpf") !== null;
    });
    expect(kept > 0, true, "route files written before the folder was full");
    writeUntilRefused("profile pictures", 64, function (i) {
        return section.OutputProfileToBitMap("ridge-" + i + ".bmp", 1);
    });
    expect(writeUntilRefused("scene pictures", 64, function (i) {
        return scene.OutputSceneToFile("shot-" + i + ".bmp", 1, false);
    }), 0, "scene pictures of 1.4 MB in a folder that has less room");
    // What the page wrote before stays; a rewrite of a file counts only what it adds.
    var back = factory.CreateFlyRoutes();
    expect(back.FromFile("fill-0.fpf"), true, "the first route file read back");
    expect(section.OutputProfileToBitMap("ridge-first.bmp", 1), true, "a picture written again");
} else if (step === "routes") {
    var many = largeRoutes();
    var written = writeUntilRefused("route files", 64, function (i) {
        many.ToFile("fill-" + i + ".fpf");
        return readFile(folder + "fill-" + i + ".fpf") !== null;
    });
    var first = factory.CreateFlyRoutes();
    expect(written === 0 || first.FromFile("fill-0.fpf"), true, "the first route file read back");
} else if (step === "write") {
    var tour = factory.CreateFlyRoutes();
    var pier = factory.CreateFlyRoute();
    pier.Name = "Pier";
    tour.Add(pier);
    tour.ToFile("tour.fpf");
    var again = factory.CreateFlyRoutes();
    expect(again.FromFile("tour.fpf"), true, "the route file read back");
    expect(again.Contains("Pier"), true, "the route written");
    expect(scene.OutputSceneToFile("shot.bmp", 1, false), true, "OutputSceneToFile");
    expect(profile().OutputProfileToBitMap("ridge.png", 3), true, "OutputProfileToBitMap");
    expect(readBytes(folder + "shot.bmp")[0], 66, "the scene picture, \"B\" of \"BM\"");
    expect(readBytes(folder + "ridge.png")[1], 80, "the profile picture, \"P\" of \"PNG\"");
} else {
    fail("unknown step " + step);
}
expect(unembed(control), true, "the element shut down");
print("step", step, "of", location.href, "done");
