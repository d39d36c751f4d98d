// A page cannot grow the log beyond its bound with the names the log quotes: names of 4 MiB given
// to "FromFile", "ParticleFilePath" and "Layer3Ds.Add", and then a loop of long names that rolls
// the file over, leave the log file and its previous file (".1") within 1 MiB each. A layer name
// holding line breaks and the Unicode line separators stays one line of the log for a reader
// that splits on any of them.
// Arguments: the settings folder, the cache root.
load("../../examples/lib/page.js");

var FILE_BYTES = 1 << 20; // the size at which the log file rolls over

// A text of `bytes` copies of the character.
function long(character, bytes) {
    var text = character;
    while (text.length * 2 <= bytes) {
        text += text;
    }
    return text + text.substring(0, bytes - text.length);
}

var control = embedReady({width: 640, height: 480});
var factory = control.ObjectManager;
var routes = factory.CreateFlyRoutes();
var smoke = factory.CreateGeometry(CODES.GEOMETRY.PARTICLE);
var layers = control.Scene.Layer3Ds;

var huge = long("n", 4 << 20);
if (routes.FromFile(huge)) {
    fail("FromFile of a 4 MiB name gave true");
}
smoke.ParticleFilePath = huge;
// Nothing listens on port 1: the layer's data name becomes a folder of the cache only.
if (layers.Add("http://127.0.0.1:1/", "quay", huge, CODES.LAYER.MODEL)) {
    fail("Add of a 4 MiB data name gave a layer");
}
// Records of a long name, which a record quotes to its first 200 characters, until the file has
// rolled over.
var longName = long("r", 256);
for (var i = 0; i < FILE_BYTES / 256 + 64; ++i) {
    routes.FromFile(longName + i);
}

var SEPARATED = "sep-a\nb\r\u2028c\u2029d\u0085e";
if (layers.Add("", SEPARATED, "roads", CODES.LAYER.MODEL)) {
    fail("Add of a layer name with line breaks gave a layer");
}
unembed(control);

// run-page.sh keeps the log in the temporary home, the cache root's top folder.
var logFile = args[1].replace(/\/\.local\/share\/AppData\/LocalLow\/Gavrona\/Cache$/, "/gavrona.log");
var files = [logFile + ".1", logFile];
for (var f = files.length - 1; f >= 0; --f) {
    var bytes = readBytes(files[f]);
    if (!bytes) {
        fail("no log file " + files[f]);
    }
    if (bytes.length > FILE_BYTES) {
        fail(files[f] + " holds " + bytes.length + " bytes, more than " + FILE_BYTES);
    }
}
var text = readFile(files[0]) + readFile(files[1]);

// Every line, split at any line break a reader may take, is a whole record: a time, a level,
// the text and the source.
var records = text.split(/\r\n|\n|\r|\u2028|\u2029|\u0085/);
if (records[records.length - 1] === "") {
    records.pop();
}
var separated = 0;
for (var r = 0; r < records.length; ++r) {
    if (!/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ \[\d{3}\] .* \([^ ()]+:\d+\)$/.test(records[r])) {
        fail("a line of the log is no whole record: " + records[r].substring(0, 200));
    }
    if (records[r].indexOf("sep-a\\x0Ab\\x0D\\u2028c\\u2029d\\u0085e") >= 0) {
        ++separated;
    }
}
if (separated !== 1) {
    fail("the name with line separators is in " + separated + " records, not one");
}
print("the log's two files hold " + records.length + " records within " + FILE_BYTES + " bytes each");
