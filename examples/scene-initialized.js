// The element's start: the page embeds one element, waits for "onSceneInitialized", which brings
// the element's identifier, and prints the control's switches and what the element settled on
// disk: the cache root with its "Temp/temp.xml" and the model and image types of "sys.config".
// Arguments (tools/demo passes them): the settings folder beside the engine libraries and the
// cache root the element is expected to settle on.
load("lib/page.js");
var settingsFolder = args[0] || ".";
var cacheRoot = args[1] || "";

var control = embed(MIME, {width: 1024, height: 768});
var identifier = null;
control.addEventListener("onSceneInitialized", function (id) { identifier = id; });
if (!waitFor(function () { return identifier !== null; }, 10000)) {
    fail("the element fired no onSceneInitialized");
}
print("onSceneInitialized", identifier);

// The control's script properties, as far as they exist.
var names = members(control);
print("script names:", names.join(", "));
for (var i = 0; i < names.length; ++i) {
    var name = names[i];
    if (name === "Identifier" || name.indexOf("Is") === 0 || name.indexOf("Antialias") >= 0) {
        try {
            print("  " + name + " = " + control[name]);
        } catch (e) {
            print("  " + name + " fails: " + e.message);
        }
    }
}

// Settled on disk: the cache root with its Temp/temp.xml, and the supported data types.
function elements(xml, tag) {
    var found = [];
    var pattern = new RegExp("<" + tag + ">([^<]*)</" + tag + ">", "g");
    var match;
    while (xml && (match = pattern.exec(xml)) !== null) {
        found.push(match[1]);
    }
    return found;
}
var userConfig = readFile(settingsFolder + "/user.config");
print("cache path setting:", elements(userConfig, "ovl:CachePath").join() || "(no user.config)");
if (cacheRoot) {
    var temp = readFile(cacheRoot + "/Temp/temp.xml");
    print("cache root:", cacheRoot, temp !== null ? "(Temp/temp.xml in place)" : "(no Temp/temp.xml)");
}
var sysConfig = readFile(settingsFolder + "/sys.config");
print("model types:", elements(sysConfig, "ovl:Model").join(", ") || "(none)");
print("image types:", elements(sysConfig, "ovl:Image").join(", ") || "(none)");

unembed(control);
print("element shut down");
