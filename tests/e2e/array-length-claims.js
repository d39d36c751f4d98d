// A page hands a layer's list-taking methods plain objects that claim a huge "length": each
// call fails as a script error at once and the element goes on working; real arrays and small
// array-likes are still taken.
// args: settings folder, cache root.
load("../../examples/lib/page.js");
load("lib/expect.js");

function expectScriptError(call, what) {
    var started = Date.now();
    try {
        call();
    } catch (e) {
        print(what + ": " + e.message + " (" + (Date.now() - started) + " ms)");
        return;
    }
    fail(what + ": no script error");
}

var control = embedReady({width: 640, height: 480});

// An online map layer: no map server needed.
var layer = control.Scene.Layer3Ds.AddOnlineMap("claims", 22, "", "", true);
var claims = [2147483647, 10000000, 4294967296, -1, "many"];
for (var i = 0; i < claims.length; ++i) {
    var claim = {length: claims[i]};
    expectScriptError(function () { layer.SetObjectVisible(claim, true); },
                      "SetObjectVisible of length " + claims[i]);
    expectScriptError(function () { layer.SetObjectsColor(claim, 0xff0000ff); },
                      "SetObjectsColor of length " + claims[i]);
}

// Real arrays and a small array-like are still taken.
expect(layer.SetObjectVisible([1, 2], false), true, "visibility of a real array");
expect(layer.SetObjectVisible({length: 2, 0: 7, 1: 8}, true), true, "visibility of an array-like");
layer.SetObjectsColor([4, 5, 6], 0xff00ff00);
expect(layer.Name, "claims", "the layer still answers");

expect(unembed(control), true, "element shut down");
print("huge array claims refused; the element kept working");
