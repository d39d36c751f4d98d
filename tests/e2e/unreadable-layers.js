// Opens the harbour scene, in which the KML layer "buoys" and the vector layer "roads" have data
// that cannot be read (run-unreadable-layers-page.sh serves it), and waits, as a page does, for
// every layer and terrain to finish streaming: the two end their streaming without data.
// args: settings folder, cache root, service address of the example map server.
load("../../examples/lib/page.js");
load("lib/expect.js");
var server = args[2];

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;
expect(scene.Open(server, "harbour"), true, "the harbour scene opens");

waitForStreaming(scene);
print("every layer and terrain finished streaming");

