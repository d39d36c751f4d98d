// Makes each of the ten solids, prints its parameters, volume and the size of its model mesh,
// then places the harbour's smoke effect (effects/harbour-smoke.pef of the example map server)
// on a placemark and edits one of its particle systems.
// Arguments (tools/demo passes them): the settings folder beside the engine libraries, the
// cache root, and the service address of the example map server (examples/harbour-server.sh).
var MIME = "application/x-gavronaorvalon";
var server = args[2] || "";
var effectAddress = server.replace(/\/rest\/orvalon$/, "") + "/effects/harbour-smoke.pef";

var SOLIDS = [
    [1203, "sphere", {Radius: 5}],
    [1204, "hemisphere", {Radius: 5}],
    [1205, "box", {Length: 4, Width: 3, Height: 2}],
    [1206, "cylinder", {RadiusTop: 1, RadiusBottom: 2, Height: 6}],
    [1207, "cone", {Radius: 2, Height: 6}],
    [1208, "pyramid", {PyramidLength: 4, PyramidWidth: 4, PyramidHeight: 3}],
    [1209, "pie", {SemiMajorAxis: 6, SemiMinorAxis: 3, StartAngle: 0, EndAngle: 120}],
    [1210, "circle", {Radius: 4}],
    [1211, "pie cylinder", {SemiMajorAxis: 6, SemiMinorAxis: 3, EndAngle: 270, Height: 2}],
    [1212, "ellipsoid", {PriAxis: 3, SecAxis: 2, ThiAxis: 1, Angle: 30}]
];

function has(object, name) {
    return members(object).indexOf(name) >= 0;
}

function round(value) {
    return Math.round(value * 1000) / 1000;
}

function showSolid(factory, row) {
    var solid = factory.CreateGeometry(row[0]);
    if (!solid) {
        print("   " + row[1] + ": the factory makes no geometry " + row[0]);
        return;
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
    print("   " + row[1] + " (" + solid.Type + "): " + shown.join(", ") + "; volume " +
        round(solid.Volume) + "; model " + (mesh ? mesh.Vertices.length / 3 + " vertices, " +
        mesh.Indexes.length / 3 + " triangles" : "empty"));
}

function main() {
    var control = embed(MIME, {width: 800, height: 600});
    var ready = null;
    control.addEventListener("onSceneInitialized", function (id) { ready = id; });
    if (!waitFor(function () { return ready !== null; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }
    var factory = control.ObjectManager;
    if (!has(factory, "CreateGeometry")) {
        print("the object factory does not offer \"CreateGeometry\" yet: nothing to show");
        return;
    }

    print("1. the ten solids");
    for (var s = 0; s < SOLIDS.length; ++s) {
        showSolid(factory, SOLIDS[s]);
    }

    print("2. a particle effect on a placemark, from " + effectAddress);
    var placemark = factory.CreateGeometry(108);
    var point = factory.CreateGeometry(101);
    point.X = 121.4737;
    point.Y = 31.2304;
    point.Z = 15;
    placemark.Geometry = point;
    var smoke = factory.CreateGeometry(1213);
    print("   before: " + smoke.GetParticleSystemCount() + " systems, empty " + smoke.IsEmpty);
    smoke.ParticleFilePath = effectAddress;
    print("   type " + smoke.ParticleType + ", " + smoke.GetParticleSystemCount() +
        " systems, file " + smoke.ParticleFilePath);
    print("   placed on the placemark: " + smoke.MakeWithGeometry(placemark));
    var at = smoke.Position;
    print("   at (" + [at.X, at.Y, at.Z].map(round).join(", ") + ")");
    var first = smoke.GetParticleSystemByIndex(0);
    var again = smoke.GetParticleSystemByIndex(0);
    first.ParticleCountPerSecond = 45;
    print("   system 0: " + again.ParticleCountPerSecond + " per second, life " +
        again.ParticleLifeTime + " ms, texture " + again.TexturePath);
    smoke.SetEmpty();
    print("   after SetEmpty: " + smoke.GetParticleSystemCount() +
        " systems; the kept system reads life " + first.ParticleLifeTime);
}

main();
