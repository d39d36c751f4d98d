// Solids and a particle effect: the page makes each of the ten solids "CreateGeometry" offers,
// sets its sizes in metres, and prints its parameters, its volume and the size of the mesh it
// turns into; then it loads the harbour's smoke effect (effects/harbour-smoke.pef of the example
// map server), places it on a placemark on the quay and changes one of its particle systems.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var server = args[2] || "";
var effectAddress = server.replace(/\/rest\/orvalon$/, "") + "/effects/harbour-smoke.pef";

// Each solid's type, name and sizes, and its volume in cubic metres where it has one.
var G = CODES.GEOMETRY;
var SOLIDS = [
    [G.SPHERE, "sphere", {Radius: 5}, 4 / 3 * Math.PI * 125],
    [G.HEMISPHERE, "hemisphere", {Radius: 5}, 2 / 3 * Math.PI * 125],
    [G.BOX, "box", {Length: 4, Width: 3, Height: 2}, 24],
    [G.CYLINDER, "cylinder", {RadiusTop: 1, RadiusBottom: 2, Height: 6}, Math.PI * 6 / 3 * 7],
    [G.CONE, "cone", {Radius: 2, Height: 6}, Math.PI * 4 * 6 / 3],
    [G.PYRAMID, "pyramid", {PyramidLength: 4, PyramidWidth: 4, PyramidHeight: 3}, 16],
    [G.PIE, "pie", {SemiMajorAxis: 6, SemiMinorAxis: 3, StartAngle: 0, EndAngle: 120}],
    [G.CIRCLE, "circle", {Radius: 4}],
    [G.PIE_CYLINDER, "pie cylinder",
     {SemiMajorAxis: 6, SemiMinorAxis: 3, EndAngle: 270, Height: 2}],
    [G.ELLIPSOID, "ellipsoid", {PriAxis: 3, SecAxis: 2, ThiAxis: 1, Angle: 30}, 4 / 3 * Math.PI * 6]
];

function round(value) {
    return Math.round(value * 1000) / 1000;
}

function showSolid(factory, row) {
    var solid = factory.CreateGeometry(row[0]);
    if (!solid || solid.Type !== row[0]) {
        fail("the factory made no " + row[1] + " (" + row[0] + ")");
    }
    var sizes = row[2];
    for (var name in sizes) {
        solid[name] = sizes[name];
    }
    var shown = [];
    var names = members(solid);
    var own = names.slice(names.indexOf("Inflate3D") + 1, names.indexOf("CenterPoint"));
    for (var i = 0; i < own.length; ++i) {
        shown.push(own[i] + " " + round(solid[own[i]]));
    }
    var model = solid.GetModel(24, 12);
    var mesh = model.IsEmpty ? null : callMethod(model.Meshes, "GetItem", 0);
    if (!mesh || (row.length > 3 && Math.abs(solid.Volume - row[3]) > 1e-6 * row[3])) {
        fail("the " + row[1] + " has volume " + solid.Volume + " and " +
             (mesh ? "a mesh" : "no mesh"));
    }
    print("   " + row[1] + " (" + solid.Type + "): " + shown.join(", ") + "; volume " +
        round(solid.Volume) + "; model " + (mesh ? mesh.Vertices.length / 3 + " vertices, " +
        mesh.Indexes.length / 3 + " triangles" : "empty"));
}

function main() {
    var control = embedReady();
    var factory = control.ObjectManager;

    print("1. the ten solids");
    for (var s = 0; s < SOLIDS.length; ++s) {
        showSolid(factory, SOLIDS[s]);
    }

    print("2. a particle effect on a placemark, from " + effectAddress);
    // The chimney of the sheds on the quay.
    var placemark = factory.CreateGeometry(G.PLACEMARK);
    var point = factory.CreateGeometry(G.POINT);
    point.X = 10.745;
    point.Y = 59.901;
    point.Z = 15;
    placemark.Geometry = point;
    var smoke = factory.CreateGeometry(G.PARTICLE);
    print("   before: " + smoke.GetParticleSystemCount() + " systems, empty " + smoke.IsEmpty);
    smoke.ParticleFilePath = effectAddress;
    print("   type " + smoke.ParticleType + ", " + smoke.GetParticleSystemCount() +
        " systems, file " + smoke.ParticleFilePath);
    print("   placed on the placemark: " + smoke.MakeWithGeometry(placemark));
    var at = smoke.Position;
    print("   at (" + [at.X, at.Y, at.Z].map(round).join(", ") + ")");
    if (smoke.GetParticleSystemCount() !== 2 || Math.abs(at.X - 10.745) > 1e-9 ||
        Math.abs(at.Y - 59.901) > 1e-9) {
        fail("the smoke did not load or is not on the placemark");
    }
    var first = smoke.GetParticleSystemByIndex(0);
    var again = smoke.GetParticleSystemByIndex(0);
    first.ParticleCountPerSecond = 45;
    if (again.ParticleCountPerSecond !== 45) {
        fail("the particle system did not keep its new rate");
    }
    print("   system 0: " + again.ParticleCountPerSecond + " per second, life " +
        again.ParticleLifeTime + " ms, texture " + again.TexturePath);
    smoke.SetEmpty();
    print("   after SetEmpty: " + smoke.GetParticleSystemCount() + " systems");
}

if (server) {
    main();
} else {
    print("solids-and-particles.js: no map server given (tools/demo starts the example one)");
}
