// Addresses with credentials and a query token, given to "Open", "Add" and "CheckPluginUpdate",
// on paths that succeed and paths that fail: the log file must hold neither secret. Passwords
// holding "/", "?", "#" or "@" as written, unescaped, stay out of it too.
// Arguments: the settings folder, the cache root, the map server's service address.
load("../../examples/lib/page.js");
var server = args[2] || "";
var USER = "user";
var PASSWORD = "s3cret";
var TOKEN = "t0kenXq7";

if (!server) {
    fail("no map server given");
}
var withCredentials = server.replace(/^http:\/\//, "http://" + USER + ":" + PASSWORD + "@");
var host = withCredentials.replace(/\/rest\/orvalon$/, "");

var control = embedReady({width: 640, height: 480});
var scene = control.Scene;

if (!scene.Open(withCredentials, "harbour")) {
    fail("Open of the scene gave false");
}
if (scene.Open(withCredentials + "/missing", "harbour")) {
    fail("Open of a missing service gave true");
}
var layers = scene.Layer3Ds;
if (!layers.Add(withCredentials, "roads2", "roads", 10)) {
    fail("Add of existing data gave nothing");
}
if (layers.Add(withCredentials, "gone", "missing", 10)) {
    fail("Add of missing data gave a layer");
}
var version = host + "/Mondrel/Tessaro/for3D/pluginversion.xml?token=" + TOKEN;
control.CheckPluginUpdate(version);
control.CheckPluginUpdate(host + "/Mondrel/Tessaro/none.xml?token=" + TOKEN);

var ODD_SECRET = "Wq7Zk";
var oddPasswords = ["pa/" + ODD_SECRET, "pa?" + ODD_SECRET, "pa#" + ODD_SECRET, "pa@" + ODD_SECRET];
for (var p = 0; p < oddPasswords.length; ++p) {
    var odd = server.replace(/^http:\/\//, "http://" + USER + ":" + oddPasswords[p] + "@");
    scene.Open(odd, "harbour");
    layers.Add(odd, "odd" + p, "missing", 10);
    control.CheckPluginUpdate(odd.replace(/\/rest\/orvalon$/, "") + "/Mondrel/none.xml");
    control.ObjectManager.CreateFlyRoutes().FromFile(odd + "/routes.fpf");
}
pump(200);
unembed(control);

// run-page.sh keeps the log in the temporary home, the cache root's top folder.
var logFile = args[1].replace(/\/\.local\/share\/AppData\/LocalLow\/Gavrona\/Cache$/, "/gavrona.log");
var log = readFile(logFile) || "";
if (log.indexOf("EAg034") < 0) {
    fail("the failed downloads left no record in " + logFile);
}
var secrets = [PASSWORD, TOKEN, USER + ":", ODD_SECRET];
for (var i = 0; i < secrets.length; ++i) {
    var at = log.indexOf(secrets[i]);
    if (at >= 0) {
        var start = log.lastIndexOf("\n", at) + 1;
        fail("the log holds \"" + secrets[i] + "\": " + log.substring(start, log.indexOf("\n", at)));
    }
}
print("no secret in the log of " + log.split("\n").length + " lines");
