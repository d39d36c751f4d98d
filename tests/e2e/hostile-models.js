// Hostile models by address, read on the page's thread ("FromModelFile") and fetched on the
// download thread ("AsyncFetchModel"): a model whose nodes nest 30,000 deep, one that declares
// ten million faces, one whose accessor reaches past its data and one whose buffer lies outside
// its archive each give the failure value (false; no fetch event), the process lives, and a
// well-formed model loads after them both ways.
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
unembed(control);
print("four hostile models refused both ways; the well-formed one loaded both ways");
