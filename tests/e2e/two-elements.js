// Two elements on one page: each brings its scene up and says so with its own identifier,
// the cache root is settled, and both shut down cleanly.
// args: settings folder, cache root.
load("lib/expect.js");
var MIME = "application/x-gavronaorvalon";
var cacheRoot = args[1];

var first = embed(MIME, {width: 640, height: 480});
var second = embed(MIME, {width: 320, height: 240, windowFirst: true});
var initialized = [];
function listen(control, name) {
    control.addEventListener("onSceneInitialized", function (id) {
        initialized.push({element: name, id: id});
    });
}
listen(first, "first");
listen(second, "second");
expect(initialized.length, 0, "events before the browser pumps");
expect(waitFor(function () { return initialized.length >= 2; }, 10000), true,
       "onSceneInitialized from both elements");
pump(100);
expect(initialized.length, 2, "one onSceneInitialized per element");

var ids = {};
for (var i = 0; i < initialized.length; ++i) {
    ids[initialized[i].element] = initialized[i].id;
}
expect(typeof ids.first, "string", "first identifier");
expect(ids.first !== ids.second, true, "different identifiers");
expect(ids.first, first.Identifier, "first identifier is the control's");
expect(ids.second, second.Identifier, "second identifier is the control's");
expect(readFile(cacheRoot + "/Temp/temp.xml") !== null, true, "temp.xml under the cache root");

expect(unembed(first), true, "first element shut down");
pump(50);
expect(unembed(second), true, "second element shut down");
pump(50);
print("two elements initialized as", ids.first, "and", ids.second, "and shut down");
