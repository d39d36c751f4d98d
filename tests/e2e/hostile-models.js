// Hostile models by address, read on the page's thread ("FromModelFile") and fetched on the
// download thread ("AsyncFetchModel"): a model whose nodes nest 30,000 deep, one that declares
// ten million faces, one whose accessor reaches past its data and one whose buffer lies outside
// its archive each give the failure value (false; no fetch event), the process lives, and a
// well-formed model loads after them both ways. Then models that name what another page
// fetched, by the names the cache gives it: a plain model naming a cached picture, a plain
// model naming the model inside another archive's folder, and a zipped one naming that model
// from its own folder, are refused by "FromModelFile", "FromFile" and "AsyncFetchModel", each
// refusal in the log, and the page never reads those bytes.
// Arguments: the settings folder, the cache root, the map server's service address.
load("../../examples/lib/page.js");
var server = args[2] || "";
if (!server) {
    fail("no map server given");
}

var control = embedReady({width: 640, height: 480});
var factory = control.ObjectManager;
var fetched = [];
control.addEventListener("onFetchModelFinished", function (model) { fetched.push(model); });

var hostile = ["deep", "faces", "range", "up"];
for (var i = 0; i < hostile.length; ++i) {
    var address = server + "/models/" + hostile[i] + ".zip";
    var model = factory.CreateGeometry(1201);
    if (model.FromModelFile(address)) {
        fail("the " + hostile[i] + " model loaded: " + model.Meshes.GetItem(0).Vertices);
    }
    if (!model.IsEmpty) {
        fail("the " + hostile[i] + " model left data behind");
    }
    factory.AsyncFetchModel(server + "/models/" + hostile[i] + ".zip?fetch");
}
pump(2000);
if (fetched.length !== 0) {
    fail("a hostile fetch raised an event with " + fetched[0].Meshes.GetItem(0).Vertices);
}

var fine = factory.CreateGeometry(1201);
if (!fine.FromModelFile(server + "/models/fine.zip")) {
    fail("the well-formed model did not load");
}
var vertices = fine.Meshes.GetItem(0).Vertices;
if (vertices.length !== 9 || vertices[8] !== 8) {
    fail("the well-formed model reads " + vertices);
}
factory.AsyncFetchModel(server + "/models/fine.zip?fetch");
if (!waitFor(function () { return fetched.length === 1; }, 10000)) {
    fail("the well-formed model was not fetched");
}
if (fetched[0].Meshes.GetItem(0).Vertices.length !== 9) {
    fail("the fetched model reads " + fetched[0].Meshes.GetItem(0).Vertices);
}

// Another page's picture, now in the cache beside every plain download.
var pictures = 0;
control.addEventListener("onFetchPicture3DFinished", function () { ++pictures; });
factory.AsyncFetchPicture3D(server + "/models/other.jpg");
if (!waitFor(function () { return pictures === 1; }, 10000)) {
    fail("the picture was not fetched");
}
var naming = ["picture.ggm", "archive.ggm", "archive-up.zip"];
for (var n = 0; n < naming.length; ++n) {
    var thief = factory.CreateGeometry(1201);
    if (thief.FromModelFile(server + "/models/" + naming[n])) {
        fail("the model " + naming[n] + " read another download: " +
             thief.Meshes.GetItem(0).Vertices);
    }
    if (!thief.IsEmpty) {
        fail("the model " + naming[n] + " left data behind");
    }
    if (factory.CreateVXModel().FromFile(server + "/models/" + naming[n])) {
        fail("the model node " + naming[n] + " read another download");
    }
}
factory.AsyncFetchModel(server + "/models/archive-up.zip?fetch");
pump(2000);
if (fetched.length !== 1) {
    fail("the model naming another archive was fetched: " + fetched[1].Meshes.GetItem(0).Vertices);
}
// run-page.sh keeps the log in the temporary home, the cache root's top folder.
var log = readFile(args[1].replace(/\/\.local\/share\/AppData\/LocalLow\/Gavrona\/Cache$/, "/gavrona.log")) || "";
var refusals = log.split("\n").filter(function (line) {
    return line.indexOf("may not read") >= 0 && (line.indexOf(".jpg") >= 0 || line.indexOf("fine.ggm") >= 0);
});
// Two reads of each plain model and three of the zipped one.
if (refusals.length !== 7) {
    fail("the refusals left " + refusals.length + " records:\n" + refusals.join("\n"));
}
unembed(control);
print("four hostile models refused both ways; the well-formed one loaded both ways; " +
      "three models naming other downloads refused");
