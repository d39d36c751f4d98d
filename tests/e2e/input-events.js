// Input sent to an element reaches the page as the control's events, in order and with their
// arguments: a click, a wheel turn, keys (which the engine takes and the page does not see), a
// double click and a move, including a mouse captured left of the window.
// args: settings folder, cache root.
load("../../examples/lib/page.js");
load("lib/expect.js");

var control = embedReady({width: 640, height: 480});

var seen = [];
var names = ["onLButtonDown", "onLButtonUp", "onLButtonDblClick", "onRButtonDown",
             "onRButtonUp", "onMButtonDown", "onMButtonUp", "onRButtonDblClick",
             "onMouseWheel", "onMouseMove", "onKeyDown", "onKeyUp", "onFocusChanged"];
function listen(name) {
    control.addEventListener(name, function () {
        seen.push(name + "(" + Array.prototype.slice.call(arguments).join(",") + ")");
    });
}
for (var i = 0; i < names.length; ++i) {
    listen(names[i]);
}

var sent = [
    {type: "mousedown", button: "left", x: 10, y: 20},
    {type: "mouseup", button: "left", x: 12, y: 22},
    {type: "wheel", x: 30, y: 40, delta: -240},
    {type: "keydown", key: "Control"},
    {type: "keydown", key: "a"},
    {type: "keyup", key: "a"},
    {type: "keyup", key: "Control"},
    {type: "mousedown", button: "right", x: 5, y: 6},
    {type: "mouseup", button: "right", x: 5, y: 6},
    {type: "dblclick", button: "right", x: 5, y: 6},
    {type: "mousedown", button: "middle", x: 7, y: 8},
    {type: "mouseup", button: "middle", x: 7, y: 8},
    {type: "mousemove", x: -4, y: 470}
];
for (var j = 0; j < sent.length; ++j) {
    expect(input(control, sent[j]), true, "handled: " + JSON.stringify(sent[j]));
}
expect(seen.length, 0, "events before the browser pumps");
pump(50);

var expected = [
    "onLButtonDown(10,20,1)",
    "onLButtonUp(12,22,1)",
    // The turn of two notches: a browser reports the wheel a notch at a time.
    "onMouseWheel(30,40,64)",
    "onMouseWheel(30,40,64)",
    "onRButtonDown(5,6,2)",
    "onRButtonUp(5,6,2)",
    "onRButtonDblClick(5,6,2)",
    "onMButtonDown(7,8,32)",
    "onMButtonUp(7,8,32)",
    "onMouseMove(-4,470,0)"
];
expect(seen.join(" "), expected.join(" "), "page events in order");

// The control's lists and bubbles are made once; the installed version is the shipped one.
expect(sameObject(control.Bubbles, control.Bubbles), true, "one bubble collection");
expect(sameObject(control.SceneServicesList, control.SceneServicesList), true, "one scene list");
expect(typeof control.GetPluginVersion(), "string", "plug-in version");
expect(control.GetPluginVersion().split(".").length, 3, "plug-in version a.b.c");

expect(unembed(control), true, "element shut down");
print("input reached the page as", seen.length, "events");
