// Opens the harbour scene while the configuration of every layer and terrain fails in one way
// (run-failed-layers-page.sh serves it so: an error status, a broken transfer, a document that
// does not read, one holding a reference no document may hold, one larger than the cache's
// bound), and waits for the scene as the guide's pages do: every layer of every kind, and the
// terrain, ends its loading. The same data asked for again through the layer collection's "Add"
// and a themed copy gives null at once, so nothing waits for them either.
// args: settings folder, cache root, service address of the example map server.
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;
expect(scene.Open(server, "harbour"), true, "the harbour scene opens");
waitForStreaming(scene);
var layers = scene.Layer3Ds;
var names = [];
for (var i = 0; i < layers.Count; ++i) {
    names.push(layers.get_Item(i).Name);
}
// The layers the opening adds at once (the model and oblique-photography layers) are not made.
expect(names.sort().join(","), "buoys,quay,roads,sonar", "the placeholders of the scene");
expect(scene.TerrainLayers.Count, 1, "the terrain placeholder");
print("every layer and terrain of the scene ended its loading");

var kinds = [["quay-again", "quayimg", CODES.LAYER.IMAGE_FILE],
             ["roads-again", "roads", CODES.LAYER.VECTOR],
             ["sheds-again", "sheds", CODES.LAYER.MODEL]];
for (var k = 0; k < kinds.length; ++k) {
    expect(layers.Add(server, kinds[k][0], kinds[k][1], kinds[k][2]), null,
           "Add of " + kinds[k][1]);
}
var theme = control.ObjectManager.CreateTheme3D(CODES.THEME.UNIQUE);
theme.UniqueExpression = "LANES";
expect(layers.CreateLayer3DWithTheme3D(server, "roads", "roads", CODES.LAYER.VECTOR, theme), null,
       "a themed copy of the roads");
waitForStreaming(scene);
shutDown(control);
print("Add and a themed copy gave null");
