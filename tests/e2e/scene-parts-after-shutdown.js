// The page keeps the scene and its parts after the element has shut down and goes on using
// them: every call gives its failure value, nothing reaches the gone engine scene. Objects
// outlive their element only in the ActiveX hosting: in an NPAPI browser they go with the
// instance and answer no call after it.
// args: settings folder, cache root.
load("../../examples/lib/page.js");
load("lib/expect.js");

var control = embedReady({width: 640, height: 480, hosting: "activex"});

var scene = control.Scene;
var sun = scene.Sun;
var option = scene.SceneOption;
var atmosphere = scene.Atmosphere;
var image = scene.GlobalImage;
var splitter = scene.AddSplitter("left");
var changes = 0;
splitter.addEventListener("onSplitterChange", function () { changes += 1; });

// Attached, the parts reach the engine.
sun.BaseUtcOffset = 8;
expect(sun.BaseUtcOffset, 8, "UTC offset while attached");
option.IsOceanVisible = false;
expect(option.IsOceanVisible, false, "ocean switched off while attached");
atmosphere.SwipeEnabled = true;
expect(atmosphere.SwipeEnabled, true, "swipe while attached");
splitter.SplitRatio = 0.25;
expect(splitter.SplitRatio, 0.25, "split ratio while attached");
splitter.CallBack();
expect(sameObject(scene.GetSplitter("left"), splitter), true, "the scene keeps the splitter");

expect(unembed(control), true, "element shut down");
pump(50);

// Shut down, every call gives its failure value and changes nothing.
expect(sun.IsVisible, false, "sun visibility");
expect(sun.BaseUtcOffset, 0, "UTC offset");
sun.BaseUtcOffset = 3;
sun.DateTime = 45000.5;
expect(sun.DateTime, 0, "date and time");
sun.UpdateTimeBySlider(0.5);
expect(option.IsOceanVisible, false, "ocean switch");
option.IsOceanVisible = true;
expect(option.IsOceanVisible, false, "ocean switch after writing it");
option.IsLatLonGridVisible = true;
expect(atmosphere.SwipeEnabled, false, "atmosphere swipe");
expect(atmosphere.SwipeRegion, null, "atmosphere swipe region");
atmosphere.SwipeEnabled = true;
expect(splitter.SplitRatio, 0, "split ratio");
splitter.SplitRatio = 0.5;
splitter.IsVisible = true;
expect(splitter.IsVisible, false, "splitter visibility");
splitter.CallBack();
expect(image.ExcavationRegionCount, 0, "excavation regions");
expect(image.GetExcavationRegionTag(0), "", "excavation tag");
expect(scene.Sun, null, "the scene hands out no sun");
expect(scene.Camera, null, "the scene hands out no camera");
expect(scene.AddSplitter("right"), null, "no new splitter");
expect(scene.SplitterCount(), 0, "splitter count");
expect(scene.OutputSceneToFile("shot.ppm", 3, true), false, "no scene image");
scene.Close();
pump(50);
expect(changes, 0, "no splitter event");
print("scene parts give their failure values after shut-down");
