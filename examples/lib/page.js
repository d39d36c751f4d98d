// What the example pages share: the plug-in's MIME type, one table of the numeric codes the
// object model speaks, and the start, waits and end every page needs. A page runs it first with
// load("lib/page.js") (a path relative to the page's own file), as a web page would include it
// with a script element. Its JSDoc types let TypeScript check the pages that use it (see
// docs/page-authors.md): the MIME type and every code are literal types, so "embed" and
// "CreateGeometry" pick the overloads that give the element's and the geometry's classes.

/** @type {"application/x-gavronaorvalon"} */
var MIME = "application/x-gavronaorvalon";

var CODES = /** @type {const} */ ({
    // A layer's "Type" (also of the service lists' layer infos); terrains are of kind 8.
    LAYER: {
        IMAGE_FILE: 1, KML: 2, GLOBAL_IMAGE: 4, MODEL: 7, TERRAIN: 8, IMAGE_CACHE: 9, VECTOR: 10,
        WMS: 11, WMTS: 12, OBLIQUE_PHOTOGRAPHY: 15, CUSTOM_MAP_SERVICE: 17, VOLUME: 21,
        ONLINE_MAP_1: 22, ONLINE_MAP_2: 23, ONLINE_MAP_3: 24, KMZ: 102
    },
    // The geometry types "CreateGeometry" makes and a geometry's "Type" reads.
    GEOMETRY: {
        POINT: 101, LINE: 103, REGION: 105, TEXT: 107, PLACEMARK: 108, COMPOUND: 1000,
        MODEL: 1201, PICTURE: 1202, SPHERE: 1203, HEMISPHERE: 1204, BOX: 1205, CYLINDER: 1206,
        CONE: 1207, PYRAMID: 1208, PIE: 1209, CIRCLE: 1210, PIE_CYLINDER: 1211, ELLIPSOID: 1212,
        PARTICLE: 1213, NODE_MODEL: 1218
    },
    // The kinds "CreateTheme3D" makes.
    THEME: {UNIQUE: 1, RANGE: 2, LABEL: 3, GRAPH: 4},
    // The picture types of "OutputProfileToBitMap" (122 is the engine's JPEG file type, which
    // writes JPEG too); TIF is refused.
    PICTURE: {BMP: 1, JPEG: 2, PNG: 3, JPEG_FILE: 122},
    // The flight manager's "FlyStatus".
    FLY_STATUS: {STOPPED: 0, PAUSED: 1, FLYING: 2},
    // The "Type" of a KML folder's items: a placemark or a folder of further items.
    FEATURE: {PLACEMARK: 2, FOLDER: 3}
});

// The name of a code in one of the tables above ("VECTOR"), or "code N" for one it lacks.
/**
 * @param {{readonly [name: string]: number}} table
 * @param {number} code
 * @returns {string}
 */
function codeName(table, code) {
    for (var name in table) {
        if (table[name] === code) {
            return name;
        }
    }
    return "code " + code;
}

// A new point (a "VXPoint3D" of the element's object factory) at x, y and z: degrees east,
// degrees north and metres up where it names a place.
/**
 * @param {VXObjectManager} factory
 * @param {number} x
 * @param {number} y
 * @param {number} z
 * @returns {VXPoint3D}
 */
function point3D(factory, x, y, z) {
    var point = factory.CreatePoint3D();
    point.X = x;
    point.Y = y;
    point.Z = z;
    return point;
}

// Embeds an element (options as "embed" takes them; 800 x 600 by default) and waits up to ten
// seconds for its "onSceneInitialized"; fails the page when it does not come. Returns the
// element's root object, the "VXSceneControl".
/**
 * @param {EmbedOptions} [options]
 * @returns {VXSceneControl}
 */
function embedReady(options) {
    var control = embed(MIME, options || {width: 800, height: 600});
    var ready = false;
    control.addEventListener("onSceneInitialized", function () { ready = true; });
    if (!waitFor(function () { return ready; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }
    return control;
}

// The names of the scene's layers and terrains that still load their configurations in the
// background; none without a scene.
/**
 * @param {VXScene | null} scene
 * @returns {string[]}
 */
function stillStreaming(scene) {
    /** @type {string[]} */
    var loading = [];
    var collections = scene ? [scene.Layer3Ds, scene.TerrainLayers] : [];
    for (var c = 0; c < collections.length; ++c) {
        var collection = collections[c];
        for (var i = 0; collection && i < collection.Count; ++i) {
            var item = collection.get_Item(i);
            if (item && item.GetDataStreamingProgress() < 1) {
                loading.push(item.Name);
            }
        }
    }
    return loading;
}

// Waits (real time: the configurations come over the network) until every layer and terrain
// of the scene has its configuration; fails the page, naming the ones still loading, after ms
// (10000 by default).
/**
 * @param {VXScene | null} scene
 * @param {number} [ms]
 */
function waitForStreaming(scene, ms) {
    if (!waitFor(function () { return stillStreaming(scene).length === 0; }, ms || 10000)) {
        fail("still loading after " + (ms || 10000) + " ms: " + stillStreaming(scene).join(", "));
    }
}

// Moves browser time on in steps of 50 ms, delivering page events, until done() gives a truthy
// value; false when ms of browser time passed first. Flights and animations run on browser
// time, which this moves as fast as the machine allows (waitFor keeps pace with real time).
/**
 * @param {() => unknown} done
 * @param {number} ms
 * @returns {boolean}
 */
function pumpUntil(done, ms) {
    var end = now() + ms;
    while (!done()) {
        if (now() >= end) {
            return false;
        }
        pump(50);
    }
    return true;
}

// Takes the element off the page once no configuration is under way; the objects the page
// still holds go with the element's instance (in the ActiveX hosting they stay and give their
// failure values).
/** @param {VXSceneControl} control */
function shutDown(control) {
    waitForStreaming(control.Scene);
    if (!unembed(control)) {
        fail("the element was not on the page");
    }
}
