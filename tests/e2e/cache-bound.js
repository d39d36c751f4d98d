// Pictures of the map server's "bound/" folder loaded one after another, in the order given, each
// by "FromImageFile" of a new picture, which fetches it through the download cache; a name given
// twice is the cached picture used again. Prints "kept NAME" for a picture that loaded and
// "refused NAME" for one the cache did not keep.
// Arguments: the settings folder, the cache root, the map server's service address and the
// comma-separated names.
load("../../examples/lib/page.js");
var server = args[2] || "";
if (!server) {
    fail("no map server given");
}
var names = (args[3] || "").split(",");

var control = embedReady({width: 320, height: 240});
var factory = control.ObjectManager;
names.forEach(function (name) {
    var picture = factory.CreateGeometry(CODES.GEOMETRY.PICTURE);
    picture.FromImageFile(server + "/bound/" + name);
    print((picture.IsEmpty ? "refused " : "kept ") + name);
});
shutDown(control);
