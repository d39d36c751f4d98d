// Pictures of the map server's "bound/" folder fetched by the object factory, one after another
// in the order given, each waited for; a name given twice is the cached picture used again. Then,
// when asked, a picture larger than the maximum cache size fetched by "FromImageFile" is refused.
// Arguments: the settings folder, the cache root, the map server's service address, the
// comma-separated names, and "big" to end with the large picture.
load("../../examples/lib/page.js");
var server = args[2] || "";
if (!server) {
    fail("no map server given");
}
var names = (args[3] || "").split(",");

var control = embedReady({width: 320, height: 240});
var factory = control.ObjectManager;
var arrived = 0;
control.addEventListener("onFetchPicture3DFinished", function (picture) {
    if (picture) {
        arrived += 1;
    }
});

names.forEach(function (name) {
    var before = arrived;
    factory.AsyncFetchPicture3D(server + "/bound/" + name);
    if (!waitFor(function () { return arrived > before; }, 10000)) {
        fail("the picture " + name + " did not arrive");
    }
});

if (args[4] === "big") {
    var picture = factory.CreateGeometry(CODES.GEOMETRY.PICTURE);
    picture.FromImageFile(server + "/bound/big.bmp");
    if (!picture.IsEmpty) {
        fail("a picture larger than the maximum cache size was kept");
    }
}
shutDown(control);
