// A model from the map server: the page loads a zipped 3DS model by its address (the rotating
// cube of Debian's assimp-testmodels, which the example map server publishes), lists its meshes,
// materials and bounding box, plays its node animation for three seconds of browser time while
// "onTimePositionChanged" reports the clip's time, and builds a node model from a model node.
// "FromModelFile" and "FromFile" block the page while the file downloads and is read.
// Arguments (tools/demo passes them): the settings folder, the cache root and the service
// address of the example map server.
load("lib/page.js");

var server = args[2] || "";
var modelAddress = server.replace(/\/rest\/orvalon$/, "") + "/models/rotating-cube.zip";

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
    if (told === 0 || !(node.TimePosition > 0)) {
        fail("the node animation did not run");
    }
}

function main() {
    var control = embedReady();
    var factory = control.ObjectManager;

    print("1. load " + modelAddress);
    var model = factory.CreateGeometry(CODES.GEOMETRY.MODEL);
    if (!model.FromModelFile(modelAddress) || model.IsEmpty || model.Meshes.Count === 0) {
        fail("the model did not load");
    }
    print("   DataName " + model.DataName + ", empty " + model.IsEmpty);
    listModel(model);

    print("2. its node animation");
    playNodeAnimation(model);

    print("3. a node model from a model node");
    var node = factory.CreateVXModel();
    if (!node.FromFile(modelAddress)) {
        fail("the model node did not load");
    }
    var nodeModel = factory.CreateModel3D(node);
    nodeModel.FilePath = modelAddress;
    nodeModel.IsLonLat = true;
    if (nodeModel.Type !== CODES.GEOMETRY.NODE_MODEL) {
        fail("the node model is of type " + nodeModel.Type);
    }
    print("   node model type " + nodeModel.Type + ", file " + nodeModel.FilePath +
        ", placed by longitude and latitude " + nodeModel.IsLonLat);
}

if (server) {
    main();
} else {
    print("models.js: no map server given (tools/demo starts the example one)");
}
