// The object factory's background fetches against the map server: each raises its event with
// a live object on the browser thread, failures raise nothing, a cached picture comes at once,
// and an element taken off the page while a fetch runs hears nothing.
// Arguments: the settings folder, the cache root, the map server's service address.
load("../../examples/lib/page.js");
var server = args[2] || "";
if (!server) {
    fail("no map server given");
}

var control = embedReady({width: 640, height: 480});
var factory = control.ObjectManager;
var pictures = [];
var layers = [];
var models = [];
control.addEventListener("onFetchModelFinished", function (model) { models.push(model); });
control.addEventListener("onFetchPicture3DFinished", function (picture) { pictures.push(picture); });
control.addEventListener("onFetchLayer3DFinished", function (layer) { layers.push(layer); });

// A picture arrives and becomes a ground picture.
factory.AsyncFetchPicture3D(server + "/fetch/sphere.jpg");
if (!waitFor(function () { return pictures.length === 1; }, 5000)) {
    fail("no picture arrived");
}
if (pictures[0].Type !== 1202) {
    fail("the fetched picture is of type " + pictures[0].Type);
}

// The second fetch of one address is served from the cache before the call returns; the event
// is delivered at the next round without moving time.
factory.AsyncFetchPicture3D(server + "/fetch/again.jpg");
waitFor(function () { return pictures.length === 2; }, 5000);
factory.AsyncFetchPicture3D(server + "/fetch/again.jpg");
pump(0);
if (pictures.length !== 3) {
    fail("the cached picture did not come at once");
}

// Failures raise no page event: a missing file, a cut transfer, a file that is no picture,
// extensions the image list does not hold as written, an address without a web scheme.
factory.AsyncFetchPicture3D(server + "/fetch/missing.jpg");
factory.AsyncFetchPicture3D(server + "/fetch/cut.jpg");
factory.AsyncFetchPicture3D(server + "/fetch/junk.jpg");
factory.AsyncFetchPicture3D(server + "/fetch/sphere.JPG");
factory.AsyncFetchPicture3D(server + "/fetch/sphere.PNG");
factory.AsyncFetchPicture3D(server + "/fetch/sphere.gif");
factory.AsyncFetchPicture3D("ftp://127.0.0.1/fetch/sphere.jpg");
pump(1500);
if (pictures.length !== 3) {
    fail("a failed fetch raised an event");
}

// A layer configuration of the harbour server becomes a layer named after its data set.
factory.AsyncFetchLayer3D(server, "roads", "roads", 10);
if (!waitFor(function () { return layers.length === 1; }, 5000)) {
    fail("no layer arrived");
}
if (layers[0].Name !== "roads") {
    fail("the fetched layer is named " + layers[0].Name);
}
// Names that would leave the cache, a kind without a configuration, a missing data set.
factory.AsyncFetchLayer3D(server, "../escape", "roads", 10);
factory.AsyncFetchLayer3D(server, "roads", "..", 10);
factory.AsyncFetchLayer3D(server, "dem", "bathymetry", 8);
factory.AsyncFetchLayer3D(server, "gone", "missing", 10);
factory.AsyncFetchLayer3D(server, "unparsable", "unparsable", 10);
pump(1500);
if (layers.length !== 1) {
    fail("a refused or failed layer fetch raised an event");
}

// A zipped model arrives read, whatever the case of its extension; a model that is not zipped,
// and an archive whose entry would leave its folder, raise nothing.
var base = server.replace(/\/rest\/orvalon$/, "");
// "FromModelFile" takes an archive by the same rule.
var capitals = factory.CreateGeometry(1201);
if (!capitals.FromModelFile(server + "/fetch/CUBE.ZIP?read") || capitals.IsEmpty) {
    fail("the archive in capitals did not load through FromModelFile");
}
// An archive the server does not have, read at once and fetched: neither leaves its folder in
// the download folder (run-fetch-page.sh counts the folders). Its events, none, come before
// those of the models fetched after it.
if (capitals.FromModelFile(server + "/fetch/missing.zip?read")) {
    fail("a missing archive loaded through FromModelFile");
}
factory.AsyncFetchModel(server + "/fetch/missing.zip");
factory.AsyncFetchModel(base + "/models/rotating-cube.zip");
factory.AsyncFetchModel(server + "/fetch/CUBE.ZIP");
if (!waitFor(function () { return models.length === 2; }, 10000)) {
    fail("the models did not arrive: " + models.length);
}
for (var m = 0; m < models.length; ++m) {
    if (models[m].Type !== 1201 || models[m].Meshes.Count < 1) {
        fail("a fetched model has type " + models[m].Type + " and no meshes");
    }
}
factory.AsyncFetchModel(server + "/fetch/hostile.zip");
factory.AsyncFetchModel(base + "/models/rotating-cube.3ds");
pump(1500);
if (models.length !== 2) {
    fail("a failed model fetch raised an event");
}

// The page hears nothing of a failure, so each refused or failed fetch leaves exactly one log
// record that names it, with its reason; a download that fails says why in that one record.
// run-page.sh keeps the log in the temporary home, the cache root's top folder.
var log = readFile(args[1].replace(/\/\.local\/share\/AppData\/LocalLow\/Gavrona\/Cache$/,
                                   "/gavrona.log")) || "";
var lines = log.split("\n");
function recordsWith(text) {
    return lines.filter(function (line) { return line.indexOf(text) >= 0; });
}
// What names the fetch in its records, and what its one record says.
var failures = [
    ["a missing picture", server + "/fetch/missing.jpg", ["EAg034", "(HTTP status 404)"]],
    ["a cut transfer", server + "/fetch/cut.jpg", ["EAg034"]],
    ["a file that is no picture", "a fetched picture does not load", []],
    ["capitals the image list does not hold", "/fetch/sphere.JPG", ["AsyncFetchPicture3D", "\".JPG\""]],
    ["\".PNG\" while the list holds \"png\"", "/fetch/sphere.PNG", ["AsyncFetchPicture3D"]],
    ["a type of no list", "/fetch/sphere.gif", ["AsyncFetchPicture3D", "\".gif\""]],
    ["no web address", "ftp://127.0.0.1/fetch/sphere.jpg", ["AsyncFetchPicture3D", "no web address"]],
    ["a layer type that is not fetched", "layer type 8 ", ["AsyncFetchLayer3D"]],
    ["a missing data set", "/datas/missing/", ["EAg034", "(HTTP status 404)"]],
    ["a model that is no archive", "rotating-cube.3ds", ["AsyncFetchModel", "\".3ds\""]],
];
for (var f = 0; f < failures.length; ++f) {
    var found = recordsWith(failures[f][1]);
    var says = failures[f][2];
    if (found.length !== 1 ||
        !says.every(function (text) { return found[0].indexOf(text) >= 0; })) {
        fail(failures[f][0] + " left " + found.length + " records:\n" + found.join("\n"));
    }
}
// A configuration that arrives and does not parse leaves three records, none repeating another:
// the parser's reason, the layer's end of streaming and "EAe004" with the file.
var unparsable = recordsWith("unparsable");
var said = ["QZMarkup: cannot load", "its streaming ends", "EAe004"];
if (unparsable.length !== said.length ||
    !said.every(function (text) {
        return unparsable.filter(function (line) { return line.indexOf(text) >= 0; }).length === 1;
    })) {
    fail("the unparsable configuration left " + unparsable.length + " records:\n" +
         unparsable.join("\n"));
}

// Taken off the page while a fetch is under way: nothing is raised, nothing leaks.
var other = embedReady({width: 640, height: 480});
var late = 0;
other.addEventListener("onFetchPicture3DFinished", function () { ++late; });
other.ObjectManager.AsyncFetchPicture3D(server + "/fetch/slow.jpg");
unembed(other);
pump(2500);
if (late !== 0) {
    fail("an element off the page heard of its fetch");
}

unembed(control);
print("fetched", pictures.length, "pictures,", models.length, "models and", layers.length, "layer");
