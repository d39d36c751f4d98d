/*
 * Attaches a local control to a test window and drives its scripting objects the way a page would,
 * then reads the records that failed calls leave in the log file singleton. Each case clears the
 * log, runs one call and collects the record texts. The first test looks for a reason anywhere
 * among them. The second requires exactly one record that begins with the call and the file name,
 * and then lists the page folder to show nothing was written. The third builds an analysis after
 * its control has been shut down.
 */
#include "ControlTestSupport.h"
#include "TemporaryCacheRoot.h"

#include <Disk/ExportFolder.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <firebreath/SimpleJSObject.h>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using namespace gavrona::testsupport;
using VXSceneControlFailureLogTest = ControlTest;
using Object = FB::JSAPIPtr;

// Converts the property to an object pointer; a property that yields no object gives a null
// pointer, which the tests check with ASSERT_TRUE before use.
Object Read(const Object& object, const std::string& name)
{
    return object->GetProperty(name).convert_cast<Object>();
}

// Invokes the method by name with the given arguments and returns the raw variant, so a case can
// check a bool or int result or ignore it.
FB::variant Call(const Object& object, const std::string& name, const FB::VariantList& args = {})
{
    return object->Invoke(name, args);
}

// For factory and maker methods whose result is another scripting object.
Object Made(const Object& object, const std::string& name, const FB::VariantList& args = {})
{
    return Call(object, name, args).convert_cast<Object>();
}

FB::JSObjectPtr Listener()
{
    // Ignores its arguments and returns an empty variant; only whether addEventListener accepts it
    // matters.
    return FB::SimpleJSObject::makeFunction([](const FB::VariantList&) { return FB::variant(); });
}

// The texts of the records written since the log was last cleared.
std::vector<std::string> RecordTexts()
{
    std::vector<std::string> texts;
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
        texts.push_back(record.text);
    return texts;
}

// Each call fails for the page's misuse, as a page would make it from the control, and says why
// in the log.
TEST_F(VXSceneControlFailureLogTest, EveryFailingCallLeavesARecordOfItsReason)
{
    ControlElement element;
    ASSERT_TRUE(element.Attach());
    // The control is held by its scripting pointer, so calls go through the same property and
    // method lookup a page uses.
    const Object control = element.control;
    const Object scene = Read(control, "Scene");
    const Object factory = Read(control, "ObjectManager");
    ASSERT_TRUE(scene && factory);

    struct Case
    {
        const char* call;
        std::function<void()> run;
        const char* reason; // a part of the record's text
    };
    // The reason is matched as a substring, so cases that share a phrase such as "raises no event"
    // pass whatever else the record says.
    const Case cases[] = {
        {"control.addEventListener of a miscased event",
         [&] { control->addEventListener("onsceneinitialized", Listener()); },
         "raises no event \"onsceneinitialized\""},
        {"control.addEventListener of an unknown event",
         [&] { control->addEventListener("Clicked", Listener()); },
         "raises no event \"Clicked\""},
        {"Layer3Ds.addEventListener of a miscased event",
         [&] { Read(scene, "Layer3Ds")->addEventListener("onGenerateUrl", Listener()); },
         "raises no event"},
        {"splitter.addEventListener of an unknown event",
         [&] { Made(scene, "AddSplitter", {"s"})->addEventListener("onChange", Listener()); },
         "raises no event"},
        {"Layer3Ds.get_Item of a missing name",
         [&] { Call(Read(scene, "Layer3Ds"), "get_Item", {"Roads"}); },
         "has no entry named \"Roads\""},
        {"SceneServicesList.get_Item of a missing name",
         [&] { Call(Read(control, "SceneServicesList"), "get_Item", {"harbour"}); },
         "has no entry named \"harbour\""},
        {"Layer3DServicesList.get_Item outside",
         [&] { Call(Read(control, "Layer3DServicesList"), "get_Item", {3}); },
         "has no entry at 3"},
        {"CreateTheme3D(9)", [&] { Call(factory, "CreateTheme3D", {9}); }, "CreateTheme3D: 9"},
        {"CreateGeometry(4242)",
         [&] { Call(factory, "CreateGeometry", {4242}); },
         "CreateGeometry: no geometry class has type 4242"},
        {"CreateFeature3D(7)",
         [&] { Call(factory, "CreateFeature3D", {7}); },
         "CreateFeature3D: 7"},
        {"a unique value added twice",
         [&]
         {
             const Object theme = Made(factory, "CreateTheme3D", {1});
             const Object item = Made(factory, "CreateTheme3DUniqueItem");
             item->SetProperty("Unique", "harbour");
             // The first Add returns index 0 and the second returns -1 and logs why. An ASSERT
             // inside the lambda ends only that lambda, not the loop.
             ASSERT_EQ(0, Call(theme, "Add", {item}).convert_cast<int>());
             ASSERT_EQ(-1, Call(theme, "Add", {item}).convert_cast<int>());
         },
         "listed already"},
        {"graph ExchangeItem outside",
         [&] {
             Call(Made(factory, "CreateTheme3D", {4}), "ExchangeItem", {0, 5});
         },
         "ExchangeItem: 0 or 5"},
        {"FlyTo(null)",
         [&] {
             // Each FlyingOperator case passes FB::FBNull() where the object belongs and expects
             // the record to name the missing argument.
             Call(Read(scene, "FlyingOperator"), "FlyTo", {FB::FBNull(), 1000, 0});
         },
         "FlyTo: no camera given"},
        {"FlyToLookAt(null)",
         [&] {
             Call(Read(scene, "FlyingOperator"), "FlyToLookAt", {FB::FBNull(), 1000});
         },
         "FlyToLookAt: no look-at given"},
        {"FlyToBounds(null)",
         [&] {
             Call(Read(scene, "FlyingOperator"), "FlyToBounds", {FB::FBNull(), 1000});
         },
         "FlyToBounds: no rectangle given"},
        {"FlyToGeometry(null)",
         [&] {
             Call(Read(scene, "FlyingOperator"), "FlyToGeometry", {FB::FBNull(), 1, 1});
         },
         "FlyToGeometry: no geometry given"},
        {"FlyCircle(null)",
         [&] {
             Call(Read(scene, "FlyingOperator"), "FlyCircle", {FB::FBNull(), 10.0});
         },
         "FlyCircle: no geometry given"},
        {"FlyManager.Play with no stops",
         [&] { Call(Read(scene, "FlyManager"), "Play"); },
         "Play: the current route has no stops"},
        {"a sightline built with no target",
         [&] { ASSERT_TRUE(Call(Made(factory, "CreateSightline"), "Build").convert_cast<bool>()); },
         "Build: the sightline has no target point"},
        {"a shadow query built with no area",
         [&] { Call(Made(factory, "CreateShadowQuery"), "Build"); },
         "Build: the shadow query has no query area"},
        {"OutputSceneToFile of a JPEG named .png",
         [&] {
             // Type code 122 does not match the .png name, so the call returns false and logs the
             // mismatch.
             ASSERT_FALSE(
                 Call(scene, "OutputSceneToFile", {"shot.png", 122, false}).convert_cast<bool>());
         },
         "names another picture type"},
        {"OutputProfileToBitMap of a PNG named .JPG",
         [&]
         {
             // The upper-case .JPG is still judged by its extension; the second test shows the
             // record quoting it as ".jpg".
             ASSERT_FALSE(
                 Call(Made(factory, "CreateProfile"), "OutputProfileToBitMap", {"p.JPG", 3})
                     .convert_cast<bool>());
         },
         "names another picture type"},
        {"OutputSceneToFile of a name outside the page's folder",
         [&] {
             // A name that climbs out with ../ is refused and the call returns false; the record
             // quotes the name as the page gave it.
             ASSERT_FALSE(
                 Call(scene, "OutputSceneToFile", {"../up.png", 3, false}).convert_cast<bool>());
         },
         "OutputSceneToFile(\"../up.png\"): a page may write files only to its own folder of the "
         "exports folder"},
        {"ToFile of a name in a folder",
         [&] { Call(Made(factory, "CreateFlyRoutes"), "ToFile", {"tours/a.fpf"}); },
         "ToFile(\"tours/a.fpf\"): a page may write files only to its own folder of the exports "
         "folder"},
        {"OutputProfileToBitMap of a name outside the page's folder",
         [&]
         {
             // Backslash separators are refused the same way as the forward-slash names above.
             ASSERT_FALSE(
                 Call(Made(factory, "CreateProfile"), "OutputProfileToBitMap", {"..\\p.jpg", 122})
                     .convert_cast<bool>());
         },
         "OutputProfileToBitMap(\"..\\p.jpg\"): a page may write files only to its own folder of "
         "the exports folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // The log is cleared before each case so a record left by an earlier case cannot satisfy a
        // later one.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        c.run();
        const std::vector<std::string> texts = RecordTexts();
        // any_of lets a case write several records; only one of them has to contain the reason.
        EXPECT_TRUE(std::any_of(texts.begin(),
                                texts.end(),
                                [&c](const std::string& text)
                                { return text.find(c.reason) != std::string::npos; }))
            << "no record says \"" << c.reason << "\"";
    }

    // A listener of a known event in its own spelling is taken, with no record.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // Named without its "on" prefix in its own casing, the event is accepted and counted under
    // "onSceneInitialized". The all-lower-case spelling gets no listener, which is why the
    // miscased case above fails.
    control->addEventListener("SceneInitialized", Listener());
    EXPECT_EQ(1u, element.control->getListenerCount("onSceneInitialized"));
    EXPECT_TRUE(RecordTexts().empty());
    EXPECT_EQ(0u, element.control->getListenerCount("onsceneinitialized"));
}

// Every write a page makes that is refused, by the name, the type, the engine or a bound, leaves
// one record, and it begins with the call and the file's name as the page gave it.
TEST_F(VXSceneControlFailureLogTest, EveryRefusedWriteLeavesOneRecordBeginningWithTheCallAndTheFile)
{
    // Replaces the cache root with a temporary folder for this test, so the page folder listed at
    // the end holds only what these writes left.
    TemporaryCacheRoot cache;
    ControlElement element;
    ASSERT_TRUE(element.Attach());
    const Object scene = Read(element.control, "Scene");
    const Object factory = Read(element.control, "ObjectManager");
    ASSERT_TRUE(scene && factory);
    // A profile with a picture: its start and end lie apart.
    const Object profile = Made(factory, "CreateProfile");
    const Object end = Made(factory, "CreatePoint3D");
    end->SetProperty("X", 0.01);
    profile->SetProperty("EndPoint", end);
    // Left with its default end point, this profile gives no picture, which the "gave no picture"
    // case needs.
    const Object flatProfile = Made(factory, "CreateProfile");
    const Object routes = Made(factory, "CreateFlyRoutes");
    // One route is added so the route list is not empty when ToFile runs.
    Call(routes, "Add", {Made(factory, "CreateFlyRoute")});

    // Each maker returns a deferred write, so the table is built first and each write runs after
    // the log is cleared. scene and routes are captured by reference and live for the whole test.
    const auto scenePicture = [&scene](const char* name, int type) {
        return [&scene, name, type] { Call(scene, "OutputSceneToFile", {name, type, false}); };
    };
    const auto profilePicture = [](const Object& of, const char* name, int type) {
        return [of, name, type] { Call(of, "OutputProfileToBitMap", {name, type}); };
    };
    const auto routeFile = [&routes](const char* name)
    { return [&routes, name] { Call(routes, "ToFile", {name}); }; };
    const auto engineFails = [](std::function<void()> write)
    {
        return [write]
        {
            // The engine's save fails only for this one write, and the flag is put back so later
            // cases write normally.
            QZR::QZFileParseToolkit::SetSaveFails(true);
            write();
            QZR::QZFileParseToolkit::SetSaveFails(false);
        };
    };
    const auto full = [](std::function<void()> write, uint64_t pageFolder, uint64_t exportsFolder)
    {
        return [write, pageFolder, exportsFolder]
        {
            // The setter returns the bounds it replaced, which are restored after the write. A
            // page-folder limit of 0 gives the "page's folder exports/local/ holds at most"
            // record, and an exports limit of 0 gives "the exports folder holds at most 0 bytes".
            const ExportBounds before = SetExportBoundsForTests({pageFolder, exportsFolder});
            write();
            SetExportBoundsForTests(before);
        };
    };
    // Records are compared as prefixes, so each expected text can stop before sizes or wording the
    // test does not pin down.
    const struct
    {
        std::function<void()> write;
        const char* record;
    } cases[] = {
        {scenePicture("shot.tif", 4),
         "OutputSceneToFile(\"shot.tif\"): TIF pictures are not written"},
        {scenePicture("shot.bmp", 9),
         "OutputSceneToFile(\"shot.bmp\"): no picture type has the code 9"},
        {scenePicture("shot.png", 122),
         "OutputSceneToFile(\"shot.png\"): the file name's extension \".png\" names another"},
        {scenePicture("../up.png", 3),
         "OutputSceneToFile(\"../up.png\"): a page may write files only"},
        {engineFails(scenePicture("shot.bmp", 1)),
         "OutputSceneToFile(\"shot.bmp\"): the picture cannot be written"},
        {full(scenePicture("shot.bmp", 1), 0, kMaxExportsFolderBytes),
         "OutputSceneToFile(\"shot.bmp\"): the page's folder exports/local/ holds at most"},
        {profilePicture(profile, "p.tif", 4),
         "OutputProfileToBitMap(\"p.tif\"): TIF pictures are not written"},
        {profilePicture(profile, "p.bmp", 9),
         "OutputProfileToBitMap(\"p.bmp\"): no picture type has the code 9"},
        {profilePicture(profile, "p.JPG", 3),
         "OutputProfileToBitMap(\"p.JPG\"): the file name's extension \".jpg\" names another"},
        {profilePicture(flatProfile, "p.bmp", 1),
         "OutputProfileToBitMap(\"p.bmp\"): the profile gave no picture"},
        {engineFails(profilePicture(profile, "p.bmp", 1)),
         "OutputProfileToBitMap(\"p.bmp\"): the picture cannot be written"},
        {full(profilePicture(profile, "p.bmp", 1), kMaxExportFolderBytes, 0),
         "OutputProfileToBitMap(\"p.bmp\"): the exports folder holds at most 0 bytes"},
        {routeFile("tours/a.fpf"), "ToFile(\"tours/a.fpf\"): a page may write files only"},
        {routeFile(""), "ToFile(\"\"): an empty name names no file"},
        {scenePicture("", 1), "OutputSceneToFile(\"\"): an empty name names no file"},
        {[&routes] { Call(routes, "FromFile", {std::string()}); },
         "FromFile(\"\"): an empty name names no file"},
        {full(routeFile("tour.fpf"), 0, kMaxExportsFolderBytes),
         "ToFile(\"tour.fpf\"): the page's folder exports/local/ holds at most 0 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.record);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        c.write();
        const std::vector<std::string> texts = RecordTexts();
        // Exactly one record is required, so a refused write that logs twice or not at all fails.
        // The message shows the first record.
        ASSERT_EQ(1u, texts.size()) << (texts.empty() ? "" : texts.front());
        // rfind from position 0 matches only at the start, so it returns 0 when the record begins
        // with the expected text and npos otherwise.
        EXPECT_EQ(0u, texts.front().rfind(c.record, 0)) << texts.front();
    }
    // Nothing of them was written.
    EXPECT_EQ(std::vector<std::string>{},
              [&cache]
              {
                  std::vector<std::string> names;
                  // Lists the temporary page folder; an empty list shows that none of the refused
                  // writes left any file there.
                  for (const auto& entry : std::filesystem::directory_iterator(cache.pageFolder()))
                      names.push_back(entry.path().filename().string());
                  return names;
              }());
}

TEST_F(VXSceneControlFailureLogTest, BuildingAnAnalysisWhoseSceneIsGoneIsLogged)
{
    ControlElement element;
    ASSERT_TRUE(element.Attach());
    // The sightline is made while the control is live. The control is then shut down so the
    // analysis outlives its scene.
    const Object sightline = Made(Read(element.control, "ObjectManager"), "CreateSightline");
    element.control->shutdown();
    // Cleared after shutdown, so only what Build logs is checked.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(Call(sightline, "Build").convert_cast<bool>());
    const std::vector<std::string> texts = RecordTexts();
    // find equal to 0 requires the record to begin with the text, not merely contain it.
    EXPECT_TRUE(std::any_of(texts.begin(),
                            texts.end(),
                            [](const std::string& text)
                            { return text.find("Build: the analysis's scene is gone") == 0; }));
}
} // namespace
