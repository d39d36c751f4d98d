// Loads a model by address from the example map server (a zipped 3DS file of Debian's
// assimp-testmodels), lists its meshes and materials, plays its node animation for a few
// seconds while printing "onTimePositionChanged", and builds a node model from a model node.
// Arguments (tools/demo passes them): the settings folder beside the engine libraries, the
// cache root, and the service address of the example map server (examples/harbour-server.sh).
var MIME = "application/x-gavronaorvalon";
var server = args[2] || "";
var modelAddress = server.replace(/\/rest\/orvalon$/, "") + "/models/rotating-cube.zip";

function has(object, name) {
    return members(object).indexOf(name) >= 0;
}

function round(value) {
    return Math.round(value * 1000) / 1000;
}

function listModel(model) {
    var meshes = model.Meshes;
    print("   " + meshes.Count + " mesh(es):");
    for (var i = 0; i < meshes.Count; ++i) {
        var mesh = callMethod(meshes, "GetItem", i);
        var material = mesh.Material;
        print("   mesh " + i + ": " + mesh.Vertices.length / 3 + " vertices, " +
            mesh.Indexes.length / 3 + " triangles, material \"" +
            (material ? material.Name : "") + "\" diffuse " +
            (material ? material.Diffuse.map(round).join(" ") : "-"));
    }
    var box = model.BoundingBox;
    var lower = box.Lower;
    var upper = box.Upper;
    print("   box from (" + [lower.X, lower.Y, lower.Z].map(round).join(", ") + ") to (" +
        [upper.X, upper.Y, upper.Z].map(round).join(", ") + ")");
}

function playNodeAnimation(model) {
    var node = model.NodeAnimationState;
    var told = 0;
    node.addEventListener("onTimePositionChanged", function (position) {
        told += 1;
        if (told % 40 === 1) {
            print("   onTimePositionChanged " + round(position));
        }
    });
    node.PlayMode = 1;
    node.IsEnabled = true;
    print("   playing " + round(node.Length) + " s once");
    pump(3000);
    var at = node.Position;
    print("   after 3 pumped seconds: time " + round(node.TimePosition) + ", node at (" +
        [at.X, at.Y, at.Z].map(round).join(", ") + "), " + told + " events, playing " +
        node.IsEnabled);
}

function main() {
    var control = embed(MIME, {width: 800, height: 600});
    var ready = null;
    control.addEventListener("onSceneInitialized", function (id) { ready = id; });
    if (!waitFor(function () { return ready !== null; }, 10000)) {
        fail("the element fired no onSceneInitialized");
    }
    var factory = control.ObjectManager;
    var needed = ["CreateGeometry", "CreateVXModel", "CreateModel3D"];
    for (var n = 0; n < needed.length; ++n) {
        if (!has(factory, needed[n])) {
            print("the object factory does not offer \"" + needed[n] + "\" yet: nothing to show");
            return;
        }
    }

    print("1. load " + modelAddress);
    var model = factory.CreateGeometry(1201);
    if (!model.FromModelFile(modelAddress)) {
        fail("the model did not load");
    }
    print("   DataName " + model.DataName + ", empty " + model.IsEmpty);
    listModel(model);

    print("2. its node animation");
    playNodeAnimation(model);

    print("3. a node model from a model node");
    var node = factory.CreateVXModel();
    print("   FromFile " + node.FromFile(modelAddress));
    var nodeModel = factory.CreateModel3D(node);
    nodeModel.FilePath = modelAddress;
    nodeModel.IsLonLat = true;
    print("   node model type " + nodeModel.Type + ", file " + nodeModel.FilePath +
        ", placed by longitude and latitude " + nodeModel.IsLonLat);
}

main();
