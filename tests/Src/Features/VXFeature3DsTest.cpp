/*
 * Checks the script side of a folder of 3D features: the names it registers, how it answers the
 * single-feature properties for itself, and how adding, inserting, removing, exchanging and
 * finding children behave. The helpers build named features and folders through the script
 * setters, and read back a folder's child names as one semicolon-ended string. Several tests track
 * ownership: a feature held in a folder reads GetAutoRelease false and is freed with the folder,
 * while a removed one reads true again and outlives it. Two tests let a folder view a hand-built
 * KML container tree, checking lookup by name, position, identifier and search mode, and the
 * warnings left in the log.
 */
#include "FeatureScriptNames.h"
#include "LogRecords.h"
#include "ScriptNames.h"

#include <Features/VXFeature3Ds.h>
#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoToolkit/QZLogFile.h>

using namespace gavrona::testsupport;

namespace
{
using Feature = boost::shared_ptr<VXFeature3D>;
using Folder = boost::shared_ptr<VXFeature3Ds>;

// Builds a standalone feature with a script Name; a fresh feature reads GetAutoRelease true until
// a folder takes it.
Feature Named(const std::string& name)
{
    auto feature = boost::make_shared<VXFeature3D>();
    Set(feature, "Name", name);
    return feature;
}

Folder FolderNamed(const std::string& name)
{
    auto folder = boost::make_shared<VXFeature3Ds>();
    Set(folder, "Name", name);
    return folder;
}

// Walks positions 0 to Count-1 through get_Item and appends each child's Name plus a semicolon, so
// a folder holding b then a gives "b;a;" and an empty folder gives an empty string.
std::string Names(const Folder& folder)
{
    std::string names;
    for (int i = 0; i < Get(folder, "Count").convert_cast<int>(); ++i)
        names += Get(Call(folder, "get_Item", {i}).convert_cast<Feature>(), "Name")
                     .convert_cast<std::string>() +
                 ";";
    return names;
}

// A KML feature with a render feature of the identifier, as a KML reader makes it.
QZR::QZKmlFeature3D* KmlFeature(const char16_t* name, int id, int featureType = 1)
{
    auto* feature = new QZR::QZKmlFeature3D();
    feature->SetName(PLTX::PltxUnicodeString(name));
    // The tests pass type 5 for an item that the folder leaves out of Count and get_Item, while
    // IndexOf still finds it.
    feature->SetFeatureType(featureType);
    feature->MakeRenderFeature()->SetID(id);
    return feature;
}
} // namespace

// Feature3DNamesAnd puts the single-feature names first, so the folder's own ten names must follow
// them in exactly this order.
TEST(VXFeature3Ds, RegistersTheFeatureNamesThenItsOwn)
{
    ExpectScriptNames(VXFeature3Ds(),
                      Feature3DNamesAnd({{"Count", kGet},
                                         {"IsEmpty", kGet},
                                         {"get_Item", kMethod},
                                         {"Add", kMethod},
                                         {"Insert", kMethod},
                                         {"RemoveAll", kMethod},
                                         {"RemoveAt", kMethod},
                                         {"Exchange", kMethod},
                                         {"IndexOf", kMethod},
                                         {"FindFeature3D", kMethod}}));
}

// A folder answers as a feature: Name and Description are kept, but it reports Type 3, ID -1 and
// VisibleDistance 0 whatever was written, has no Camera, and builds a new Geometry object on each
// read.
TEST(VXFeature3Ds, TheFolderAnswersTheFeatureNamesForItself)
{
    const Folder folder = FolderNamed("Hafen");
    Set(folder, "Description", "Becken");
    Set(folder, "ID", 4);
    Set(folder, "VisibleDistance", 10.0);
    EXPECT_EQ(3, Get(folder, "Type").convert_cast<int>());
    EXPECT_EQ(-1, Get(folder, "ID").convert_cast<int>());
    EXPECT_EQ(0.0, Get(folder, "VisibleDistance").convert_cast<double>());
    EXPECT_EQ("Becken", Get(folder, "Description").convert_cast<std::string>());
    EXPECT_TRUE(Get(folder, "Camera").is_null());
    auto geometry = Get(folder, "Geometry").convert_cast<FB::JSAPIPtr>();
    ASSERT_TRUE(geometry);
    EXPECT_NE(geometry, Get(folder, "Geometry").convert_cast<FB::JSAPIPtr>()) << "new each read";

    // Clone gives a plain feature rather than a folder: it has no Count property and reports Type
    // 2.
    auto clone = Call(folder, "Clone").convert_cast<Feature>();
    ASSERT_TRUE(clone);
    EXPECT_FALSE(boost::dynamic_pointer_cast<VXFeature3Ds>(clone));
    EXPECT_FALSE(clone->HasProperty("Count"));
    EXPECT_EQ(2, Get(clone, "Type").convert_cast<int>());
}

TEST(VXFeature3Ds, AddedFeaturesBelongToTheFolderUntilRemoved)
{
    // Live engine features are counted first, so the end can check that only b and c remain above
    // this baseline.
    const int live = QZR::QZKmlFeature3D::GetLiveInstances();
    Folder folder = FolderNamed("f");
    EXPECT_EQ(0, Get(folder, "Count").convert_cast<int>());
    EXPECT_TRUE(Get(folder, "IsEmpty").convert_cast<bool>());

    const Feature a = Named("a");
    // Once added, a feature stops owning its object; adding it again returns true but does not
    // list it twice.
    EXPECT_TRUE(Call(folder, "Add", {a}).convert_cast<bool>());
    EXPECT_EQ(1, Get(folder, "Count").convert_cast<int>());
    EXPECT_FALSE(Get(folder, "IsEmpty").convert_cast<bool>());
    EXPECT_FALSE(Call(a, "GetAutoRelease").convert_cast<bool>());
    EXPECT_TRUE(Call(folder, "Add", {a}).convert_cast<bool>()) << "listed already";
    EXPECT_EQ(1, Get(folder, "Count").convert_cast<int>());

    // A feature another folder hands out does not own its object.
    const Folder other = FolderNamed("g");
    // c belongs to other, so the handle get_Item returns for it does not own its object and folder
    // refuses it; a null variant and the folder itself are refused too.
    Call(other, "Add", {Named("c")});
    auto borrowed = Call(other, "get_Item", {0}).convert_cast<Feature>();
    EXPECT_FALSE(Call(folder, "Add", {borrowed}).convert_cast<bool>());
    EXPECT_FALSE(Call(folder, "Add", {FB::variant()}).convert_cast<bool>());
    EXPECT_FALSE(Call(folder, "Add", {folder}).convert_cast<bool>()) << "not into itself";

    // Insert needs a position inside the folder.
    const Folder empty = FolderNamed("e");
    const Feature b = Named("b");
    // Insert takes only positions 0 to Count-1: index 0 fails on an empty folder, and -1 and 1
    // fail with one item, leaving b owning its object.
    EXPECT_FALSE(Call(empty, "Insert", {0, b}).convert_cast<bool>());
    EXPECT_FALSE(Call(folder, "Insert", {-1, b}).convert_cast<bool>());
    EXPECT_FALSE(Call(folder, "Insert", {1, b}).convert_cast<bool>());
    EXPECT_TRUE(Call(b, "GetAutoRelease").convert_cast<bool>());
    // Index 0 in a one-item folder puts b before a.
    EXPECT_TRUE(Call(folder, "Insert", {0, b}).convert_cast<bool>());
    EXPECT_EQ("b;a;", Names(folder));

    // A removed feature owns its object again and outlives the folder.
    EXPECT_FALSE(Call(folder, "RemoveAt", {2}).convert_cast<bool>());
    // With two items, positions 2 and -1 are outside; removing position 0 takes b out and hands
    // its object back.
    EXPECT_FALSE(Call(folder, "RemoveAt", {-1}).convert_cast<bool>());
    EXPECT_TRUE(Call(folder, "RemoveAt", {0}).convert_cast<bool>());
    EXPECT_TRUE(Call(b, "GetAutoRelease").convert_cast<bool>());
    EXPECT_EQ("a;", Names(folder));
    // Dropping the only handle to the folder frees its object together with a, so a's handle reads
    // an empty Name while b keeps its own.
    folder.reset();
    EXPECT_EQ("b", Get(b, "Name").convert_cast<std::string>());
    EXPECT_EQ("", Get(a, "Name").convert_cast<std::string>()) << "went with the folder";
    // Baseline plus two: b owns itself again, and c is still held by other.
    EXPECT_EQ(live + 2, QZR::QZKmlFeature3D::GetLiveInstances()) << "b and c";
}

// RemoveAll releases sub-folders as well as plain features, each keeping its own object and name.
TEST(VXFeature3Ds, RemoveAllGivesEveryChildItsObjectBack)
{
    const Folder folder = FolderNamed("f");
    const Feature a = Named("a");
    const Folder sub = FolderNamed("sub");
    Call(folder, "Add", {a});
    Call(folder, "Add", {sub});
    Call(folder, "RemoveAll");
    EXPECT_EQ(0, Get(folder, "Count").convert_cast<int>());
    EXPECT_TRUE(Get(folder, "IsEmpty").convert_cast<bool>());
    EXPECT_TRUE(Call(a, "GetAutoRelease").convert_cast<bool>());
    EXPECT_TRUE(Call(sub, "GetAutoRelease").convert_cast<bool>());
    EXPECT_EQ("sub", Get(sub, "Name").convert_cast<std::string>());
}

// Exchange accepts equal in-range indices as a successful no-op; any index outside 0 to Count-1
// fails.
TEST(VXFeature3Ds, ExchangeSwapsItemsInsideTheFolderOnly)
{
    const Folder folder = FolderNamed("f");
    Call(folder, "Add", {Named("a")});
    EXPECT_TRUE(Call(folder, "Exchange", {0, 0}).convert_cast<bool>());
    EXPECT_FALSE(Call(folder, "Exchange", {0, 1}).convert_cast<bool>());
    EXPECT_FALSE(Call(folder, "Exchange", {-1, 0}).convert_cast<bool>());
    Call(folder, "Add", {Named("b")});
    EXPECT_TRUE(Call(folder, "Exchange", {0, 1}).convert_cast<bool>());
    EXPECT_EQ("b;a;", Names(folder));
    // IndexOf takes a name and reports the position after the swap, here 0.
    EXPECT_EQ(0, Call(folder, "IndexOf", {"b"}).convert_cast<int>());
}

TEST(VXFeature3Ds, ItemsByNameIndexAndSearch)
{
    // f: [a(1), sub1: [x(2)], sub2: [target(3), A(4)], hidden overlay]
    auto* root = new QZR::QZKmlContainer3D();
    root->Add(KmlFeature(u"a", 1));
    auto* sub1 = new QZR::QZKmlContainer3D();
    sub1->SetName(PLTX::PltxUnicodeString(u"sub1"));
    sub1->Add(KmlFeature(u"x", 2));
    root->Add(sub1);
    auto* sub2 = new QZR::QZKmlContainer3D();
    sub2->SetName(PLTX::PltxUnicodeString(u"sub2"));
    sub2->Add(KmlFeature(u"target", 3));
    sub2->Add(KmlFeature(u"A", 4));
    root->Add(sub2);
    root->Add(KmlFeature(u"overlay", 5, 5));

    const Folder folder = FolderNamed("unused");
    // The folder views the tree the test built; the test detaches the view and deletes root itself
    // at the end.
    folder->ViewQZRenderObject(root);
    // root holds four items, but the type-5 overlay is left out of Count; IndexOf still reports
    // its raw position 3, and it matches names in exact letter case, so SUB1 gives -1.
    EXPECT_EQ(3, Get(folder, "Count").convert_cast<int>()) << "the type-5 item is not listed";
    EXPECT_EQ(4, root->GetSize());
    EXPECT_EQ(3, Call(folder, "IndexOf", {"overlay"}).convert_cast<int>());
    EXPECT_EQ(-1, Call(folder, "IndexOf", {"SUB1"}).convert_cast<int>());

    // A name lookup can return a sub-folder as a folder handle, here with sub2's two children.
    auto bySub = Call(folder, "get_Item", {"sub2"}).convert_cast<Folder>();
    ASSERT_TRUE(bySub);
    EXPECT_EQ(2, Get(bySub, "Count").convert_cast<int>());
    // A missed name gives an empty feature with ID -1 rather than null, while a position outside 0
    // to 2, or the overlay's name, gives null.
    auto missing = Call(folder, "get_Item", {"nobody"}).convert_cast<Feature>();
    ASSERT_TRUE(missing);
    EXPECT_EQ(-1, Get(missing, "ID").convert_cast<int>());
    EXPECT_TRUE(Call(folder, "get_Item", {3}).is_null());
    EXPECT_TRUE(Call(folder, "get_Item", {-1}).is_null());
    EXPECT_TRUE(Call(folder, "get_Item", {"overlay"}).is_null()) << "it has no object";

    // A search that finds nothing leaves one warning with the key, the folder and the mode; a
    // folder without a name is said to be one.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // The root has no name yet, so the warning calls it the folder without a name.
    Call(folder, "FindFeature3D", {std::string("nobody"), 1});
    ExpectOneWarning("FindFeature3D: the folder without a name holds no item named \"nobody\" (in "
                     "any letter case); an empty feature is given");
    // Naming root changes how the warnings below quote the folder.
    root->SetName(PLTX::PltxUnicodeString(u"harbour"));
    const std::string inRoot = "FindFeature3D: the folder \"harbour\" holds ";
    const std::string below = "FindFeature3D: the folder \"harbour\" and its sub-folders hold ";
    const std::string empty = "; an empty feature is given";
    // Mode 0 searches every depth and mode 1 only the folder's own items; any other mode fails
    // with its own warning.
    struct Case
    {
        // A string key matches names in any letter case, while an integer or double key matches
        // placemark IDs.
        FB::variant key;
        int mode;
        const char* found; // "" for the empty feature
        std::string warning;
    } cases[] = {
        {std::string("TARGET"), 0, "target", ""}, // past sub1, which does not have it
        {std::string("target"),
         1,
         "",
         inRoot + "no item named \"target\" (in any letter case)" + empty}, // the top only
        {std::string("SUB2"), 1, "sub2", ""},
        {std::string("a"), 0, "a", ""},
        {std::string("nobody"),
         0,
         "",
         below + "no item named \"nobody\" (in any letter case)" + empty},
        {3, 0, "target", ""},
        {4.0, 0, "A", ""},
        {1, 1, "a", ""},
        {2, 1, "", inRoot + "no placemark with the ID 2" + empty},
        {7.5, 0, "", below + "no placemark with the ID 7.5" + empty},
        {1,
         2,
         "",
         "FindFeature3D: mode 2 is neither 0 (every depth) nor 1 (the folder's own items)" + empty},
        {std::string("a"),
         -1,
         "",
         "FindFeature3D: mode -1 is neither 0 (every depth) nor 1 (the folder's own items)" +
             empty},
    };
    // For TARGET in mode 0 the search passes sub1, finds target in sub2 and leaves no record; the
    // same name in mode 1 fails at the top and leaves exactly one warning.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key.convert_cast<std::string>() + " mode " + std::to_string(c.mode));
        QZR::QZLogFile::GetInstance()->ClearRecords();
        auto found = Call(folder, "FindFeature3D", {c.key, c.mode}).convert_cast<Feature>();
        // Every outcome, including a miss or a bad mode, returns a non-null feature; a miss gives
        // the empty one, whose Name is empty.
        ASSERT_TRUE(found);
        EXPECT_EQ(c.found, Get(found, "Name").convert_cast<std::string>());
        if (c.warning.empty())
            EXPECT_TRUE(QZR::QZLogFile::GetInstance()->GetRecords().empty());
        else
            ExpectOneWarning(c.warning);
    }

    // The view is detached first, then the test frees the tree it built.
    folder->ViewQZRenderObject(nullptr);
    delete root;
}

// "get_Item" that finds nothing, by name (as written: letter case counts, and a sub-folder's items
// are not the folder's) or by position, leaves one warning that quotes the key; a hit leaves none.
TEST(VXFeature3Ds, EveryMissOfGetItemLeavesOneWarningWithTheKey)
{
    // [north, sub: [deep], hidden overlay]
    auto* root = new QZR::QZKmlContainer3D();
    // The name has a capital letter, so a lower-case key below misses it.
    root->Add(KmlFeature(u"North cardinal", 1));
    auto* sub = new QZR::QZKmlContainer3D();
    sub->SetName(PLTX::PltxUnicodeString(u"sub"));
    sub->Add(KmlFeature(u"deep", 2));
    root->Add(sub);
    root->Add(KmlFeature(u"overlay", 3, 5));
    const Folder folder = FolderNamed("unused");
    folder->ViewQZRenderObject(root);

    // Hits are the exact name, the sub-folder's name and position 1; misses are another letter
    // case, a name found only inside sub, the hidden overlay, positions 2 and -1, and a null key.
    const struct
    {
        FB::variant key;
        const char* warning; // nullptr for a hit
    } cases[] = {
        {std::string("North cardinal"), nullptr},
        {std::string("sub"), nullptr},
        {1, nullptr},
        {std::string("north cardinal"), "has no entry named \"north cardinal\""},
        {std::string("deep"), "has no entry named \"deep\""},
        {std::string("overlay"), "has no entry named \"overlay\""},
        {2, "has no entry at 2"},
        {-1, "has no entry at -1"},
        {FB::FBNull(), "neither a name nor a position"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key.is_null() ? std::string("null") : c.key.convert_cast<std::string>());
        // Each lookup starts from a cleared log, so the records counted belong to this call alone.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        Call(folder, "get_Item", {c.key});
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        if (!c.warning)
        {
            EXPECT_TRUE(records.empty());
            continue;
        }
        // A miss leaves one record at level 300 that names get_Item and quotes the key.
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(300, records[0].level);
        EXPECT_NE(std::string::npos, records[0].text.find("get_Item: the feature folder"));
        EXPECT_NE(std::string::npos, records[0].text.find(c.warning)) << records[0].text;
    }
    folder->ViewQZRenderObject(nullptr);
    delete root;
}

// Pointing an owned folder at another folder's engine object frees the old container and its
// sub-folder, and leaves the handles taken earlier reading empty names.
TEST(VXFeature3Ds, ReplacingAnOwnedFolderLeavesNoChildOnAFreedObject)
{
    const Folder folder = FolderNamed("old");
    Call(folder, "Add", {Named("a")});
    const Folder sub = FolderNamed("sub");
    Call(sub, "Add", {Named("deep")});
    Call(folder, "Add", {sub});
    auto deep = Call(sub, "get_Item", {0}).convert_cast<Feature>();
    auto held = Call(folder, "get_Item", {0}).convert_cast<Feature>();

    const Folder replacement = FolderNamed("new");
    Call(replacement, "Add", {Named("n")});
    // The container count is taken after replacement is built, so the drop of two is old and sub.
    const int live = QZR::QZKmlContainer3D::GetLiveInstances();
    // The handle from replacement's GetQZRenderObject is passed in; afterwards folder shows
    // replacement's name and its child n.
    Call(folder, "SetQZRenderObject", {Call(replacement, "GetQZRenderObject")});
    EXPECT_EQ(live - 2, QZR::QZKmlContainer3D::GetLiveInstances()) << "old and sub went";
    EXPECT_EQ("new", Get(folder, "Name").convert_cast<std::string>());
    EXPECT_EQ("n;", Names(folder));
    EXPECT_EQ("", Get(held, "Name").convert_cast<std::string>());
    EXPECT_EQ("", Get(deep, "Name").convert_cast<std::string>());
    // The sub-folder that went with the old tree now refuses further adds.
    EXPECT_FALSE(Call(sub, "Add", {Named("late")}).convert_cast<bool>());

    // A handle of something other than a folder changes nothing.
    const Feature plain = Named("plain");
    // The handle of a plain feature is not a folder, so folder keeps the name new.
    Call(folder, "SetQZRenderObject", {Call(plain, "GetQZRenderObject")});
    EXPECT_EQ("new", Get(folder, "Name").convert_cast<std::string>());
}
