/*
 * Tests a layer collection and the layer factory: making layers by kind through registered makers,
 * reading scene entries and configuration files, adding, inserting, removing, moving and releasing
 * layers, and finding them by name. Each test gets a fresh collection and a scratch folder, and
 * the fixture writes configuration files into that folder as needed. Ownership is checked through
 * a live-instance counter of layers, so a test compares counts before and after an operation to
 * tell a handed-back layer from a deleted one. Name lookups are compared with a plain linear scan
 * after every kind of change, including shuffled bulk growth and removal.
 */
#include "SystemSupport.h"
#include "ZipArchives.h"

#include <KoBase/QZCallJournal.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <KoLayer3DFile/QZLayer3DVolumeFile.h>
#include <KoScene/QZKmlContainer3D.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZLayerURLParameter.h>
#include <KoScene/QZRenderFeature.h>
#include <KoToolkit/QZMarkup.h>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using PLTX::PltxUnicodeString;
using QZR::QZLayer3D;
using QZR::QZLayer3Ds;

// The number of QZLayer3D objects alive right now; tests read it before and after an operation to
// tell whether a layer was deleted or only handed back.
int LiveLayers()
{
    return QZR::QZInstanceCounter<QZLayer3D>::GetLiveInstances();
}

// Converts test text to the engine string type; every name, path and key the tests pass goes
// through here.
PltxUnicodeString Text(const std::string& text)
{
    return PltxUnicodeString(text.c_str());
}

// One collection and a folder of configuration files.
class QZLayer3DsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp skips the test body, so no test runs without its scratch folder.
    void SetUp() override { ASSERT_TRUE(m_scratch.ok()); }
    // Destroys the collection and its layers while the scratch folder still exists, because
    // TearDown runs before the members are destroyed.
    void TearDown() override { m_layers.reset(); }

    // Writes `text` as raw bytes to a file of that name in the scratch folder, truncating any
    // earlier file of that name, and returns the full path; write errors are not reported.
    PltxUnicodeString write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return Text((m_folder / name).string());
    }
    // Layer names in collection order, index 0 first; every expected order in these tests is
    // compared with this.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < m_layers->GetCount(); ++i)
            result.push_back(m_layers->GetLayerAt(i)->GetName().ToStd());
        return result;
    }
    // Adds a kind-22 layer that has only a name, with an empty path and key and false as the last
    // argument. As the placeholder test shows, false leaves the layer unopened; the new layer
    // lands at index 0.
    QZLayer3D* add(const std::string& name)
    {
        return m_layers->AddLayer(22, Text(""), Text(""), Text(name), Text(""), false);
    }

    gavrona::testsupport::TemporaryFolder m_scratch{"gavrona-engine-layers"};
    // A reference into m_scratch; it is valid only because m_scratch is declared, and so
    // constructed, before it.
    const std::filesystem::path& m_folder = m_scratch.path();
    std::unique_ptr<QZLayer3Ds> m_layers = std::make_unique<QZLayer3Ds>();
};

// Kinds 1, 15 and 21 come back as the three file-layer classes below. Kind 17 comes back as
// nothing, and SetCreateFails makes even kind 10 fail until it is switched off.
TEST_F(QZLayer3DsTest, TheFileLibraryMakesItsKinds)
{
    std::unique_ptr<QZLayer3D> image(QZR::QZLayer3DManager::CreateLayer3D(1));
    std::unique_ptr<QZLayer3D> oblique(QZR::QZLayer3DManager::CreateLayer3D(15));
    std::unique_ptr<QZLayer3D> volume(QZR::QZLayer3DManager::CreateLayer3D(21));
    EXPECT_TRUE(dynamic_cast<QZR::QZLayer3DFile*>(image.get()));
    EXPECT_TRUE(dynamic_cast<QZR::QZLayer3DOSGBFile*>(oblique.get()));
    EXPECT_TRUE(dynamic_cast<QZR::QZLayer3DVolumeFile*>(volume.get()));
    EXPECT_EQ(nullptr, QZR::QZLayer3DManager::CreateLayer3D(17));
    QZR::QZLayer3DManager::SetCreateFails(true);
    EXPECT_EQ(nullptr, QZR::QZLayer3DManager::CreateLayer3D(10));
    // The failure switch is static, so it must be cleared here or every later test in the process
    // would get no layers.
    QZR::QZLayer3DManager::SetCreateFails(false);
}

// A maker registered for a kind makes that kind's layers until it is replaced; a kind without
// one (never given, or given null) makes none. Kinds of every size, each call journaled.
TEST_F(QZLayer3DsTest, EachKindIsMadeByTheMakerRegisteredLast)
{
    using QZR::QZLayer3DManager;
    // Makes a plain base layer of the kind it is asked for, so GetType shows which kind the
    // factory passed on.
    const QZLayer3DManager::Maker maker = [](int kind) { return new QZLayer3D(kind); };
    // The kinds include both ends of int, so registration is tested for any int value and not only
    // for small kinds.
    for (const int kind : {INT_MIN, -1, 0, 63, 64, 1000, INT_MAX})
    {
        SCOPED_TRACE(kind);
        EXPECT_EQ(nullptr, QZLayer3DManager::CreateLayer3D(kind));
        QZLayer3DManager::RegisterLayer3DMaker(kind, maker);
        std::unique_ptr<QZLayer3D> layer(QZLayer3DManager::CreateLayer3D(kind));
        ASSERT_NE(nullptr, layer);
        EXPECT_EQ(kind, layer->GetType());
        // Each CreateLayer3D call appends an entry naming its kind to the call journal, newest
        // last.
        EXPECT_EQ("QZLayer3DManager::CreateLayer3D(" + std::to_string(kind) + ")",
                  QZR::QZCallJournal::GetEntries().back());
        // Registering null removes the maker, so the kind makes nothing again; this also leaves
        // the registry as it was for later tests.
        QZLayer3DManager::RegisterLayer3DMaker(kind, nullptr);
        EXPECT_EQ(nullptr, QZLayer3DManager::CreateLayer3D(kind));
    }
    // Kind 10 is still made without being registered here, so registering and clearing other kinds
    // leaves it untouched.
    std::unique_ptr<QZLayer3D> vector(QZLayer3DManager::CreateLayer3D(10));
    ASSERT_NE(nullptr, vector);
    EXPECT_EQ(10, vector->GetType());
}

// A scene document's layer entry gives the layer its caption, description and visibility: the
// first direct child of each name, whatever the order, the text between or the way the text is
// written; what the entry leaves out stays as it was. Read from a document at the entry, and
// from the entry's text, alike; any other element reads nothing.
TEST_F(QZLayer3DsTest, ALayerReadsItsSceneEntry)
{
    // The entry text, whether reading it succeeds, and the caption, description and visibility
    // expected after reading it onto a layer whose caption and description were set to "before"
    // and whose visibility starts at its default.
    struct Case
    {
        const char* entry;
        bool read;
        const char* caption;
        const char* description;
        int visible;
    };
    // Worked cases: with two Captions and two Visibles, the first of each wins (first, 0).
    // Children nested in a Group are not direct children, so nothing changes. A Visible of "x"
    // reads as 0. An empty Caption element sets an empty caption, and CDATA text is taken
    // literally. Terrain and Layers roots read nothing and return false.
    const Case cases[] = {
        {"<ovl:Layer><ovl:LayerName>n</ovl:LayerName><ovl:Caption>Quay</ovl:Caption>"
         "<ovl:Description>Old port</ovl:Description><ovl:Visible>0</ovl:Visible></ovl:Layer>",
         true,
         "Quay",
         "Old port",
         0},
        {"<ovl:Layer><ovl:Visible> 1 </ovl:Visible><ovl:Description>d</ovl:Description>"
         "<ovl:Caption>c</ovl:Caption></ovl:Layer>",
         true,
         "c",
         "d",
         1},
        {"<ovl:Layer><ovl:Caption>first</ovl:Caption><ovl:Visible>0</ovl:Visible>"
         "<ovl:Caption>second</ovl:Caption><ovl:Visible>1</ovl:Visible></ovl:Layer>",
         true,
         "first",
         "before",
         0},
        {"<ovl:Layer><ovl:Group><ovl:Caption>inner</ovl:Caption><ovl:Visible>0</ovl:Visible>"
         "</ovl:Group></ovl:Layer>",
         true,
         "before",
         "before",
         1},
        {"<ovl:Layer>\n  <!-- c --> text <ovl:Caption/>\n  <ovl:Description><![CDATA[a<b]]>"
         "</ovl:Description>\n</ovl:Layer>",
         true,
         "",
         "a<b",
         1},
        {"<ovl:Layer><ovl:Caption>Fl\xC3\xBCsse &amp; \xE6\xB8\xAF</ovl:Caption>"
         "<ovl:Visible>x</ovl:Visible></ovl:Layer>",
         true,
         "Fl\xC3\xBCsse & \xE6\xB8\xAF",
         "before",
         0},
        {"<ovl:Layer/>", true, "before", "before", 1},
        {"<ovl:Terrain><ovl:Caption>t</ovl:Caption><ovl:Visible>0</ovl:Visible></ovl:Terrain>",
         false,
         "before",
         "before",
         1},
        {"<ovl:Layers><ovl:Caption>t</ovl:Caption></ovl:Layers>", false, "before", "before", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // Each entry is read twice: once through ReadSceneEntry on a markup positioned at the
        // root, and once through FromXML on the raw text. Both ways must give the same result.
        for (const bool fromText : {false, true})
        {
            SCOPED_TRACE(fromText ? "from the text" : "from the document");
            // A fresh layer for each pass, so one read cannot feed the next.
            QZLayer3D layer(10);
            layer.SetCaption(Text("before"));
            layer.SetDescription(Text("before"));
            QZR::QZMarkup markup;
            ASSERT_TRUE(markup.SetDoc(Text(c.entry)));
            // FindElem puts the main position on the root element, where ReadSceneEntry expects
            // the entry to be.
            ASSERT_TRUE(markup.FindElem());
            EXPECT_EQ(c.read,
                      fromText ? layer.FromXML(Text(c.entry), 0) : layer.ReadSceneEntry(markup));
            EXPECT_EQ(c.caption, layer.GetCaption().ToStd());
            EXPECT_EQ(c.description, layer.GetDescription().ToStd());
            EXPECT_EQ(c.visible, layer.GetVisible());
            // The expected tag is cut from the entry text: skip the '<' and take characters up to
            // the first '/' or '>', so "<ovl:Layer/>" gives "ovl:Layer".
            EXPECT_EQ(std::string(c.entry + 1, std::strcspn(c.entry + 1, "/>")),
                      markup.GetTagName().ToStd())
                << "the main position stays on the entry";
        }
    }
}

// Adding with true opens the configuration at once, taking its data type and recording the key and
// the owning collection; a later add goes ahead of it, at index 0.
TEST_F(QZLayer3DsTest, AddedLayersGoFirstAndOpenTheirConfiguration)
{
    const PltxUnicodeString config =
        write("roads.gcv", "<GavronaCache><ovl:DataType>203</ovl:DataType></GavronaCache>");
    QZLayer3D* roads = m_layers->AddLayer(10, config, Text("k"), Text("roads"), Text(""), true);
    ASSERT_TRUE(roads);
    EXPECT_TRUE(roads->IsOpened());
    EXPECT_EQ(203, roads->GetDataType());
    EXPECT_EQ("k", roads->GetAccessKey().ToStd());
    EXPECT_EQ(m_layers.get(), roads->GetLayer3Ds());
    ASSERT_TRUE(add("online"));
    EXPECT_EQ((std::vector<std::string>{"online", "roads"}), names());

    // The live count is taken before three failing adds: malformed XML, a path to no file, and a
    // .txt path. None of them may leave a layer alive or in the collection.
    const int live = LiveLayers();
    EXPECT_FALSE(
        m_layers->AddLayer(10, write("bad.gcv", "<not xml"), Text(""), Text("b"), Text(""), true));
    EXPECT_FALSE(m_layers->AddLayer(
        10, Text((m_folder / "none.gcv").string()), Text(""), Text("n"), Text(""), true));
    EXPECT_FALSE(m_layers->AddLayer(write("x.txt", "<kml/>")));
    EXPECT_EQ(live, LiveLayers()) << "a layer that does not open is not kept";
    EXPECT_EQ(2, m_layers->GetCount());

    // A .kml path added on its own gives a layer of kind 2, named after the file without its
    // extension.
    QZLayer3D* kml = m_layers->AddLayer(write("places.kml", "<kml><Document/></kml>"));
    ASSERT_TRUE(kml);
    EXPECT_EQ(2, kml->GetType());
    EXPECT_EQ("places", kml->GetName().ToStd());
}

// A configuration already read is opened from the document in hand, wherever its positions
// were left: the file is not read again, the layer kind reads its own part, and the layer names
// the file it came from. A KML path is read from its file all the same.
TEST_F(QZLayer3DsTest, APlaceholderOpensOnADocumentAlreadyRead)
{
    // The document's position is left on the ImageType child inside the root, to show that
    // OpenDocument does not depend on where the positions were left.
    QZR::QZMarkup document;
    ASSERT_TRUE(document.SetDoc(
        u"<GavronaCache><ovl:DataType>203</ovl:DataType><ovl:Bounds><ovl:Left>2</ovl:Left>"
        u"</ovl:Bounds><ovl:ImageType>4</ovl:ImageType></GavronaCache>"));
    ASSERT_TRUE(document.FindElem() && document.FindChildElem(u"ovl:ImageType"));
    std::unique_ptr<QZLayer3D> image(QZR::QZLayer3DManager::CreateLayer3D(1));
    // No file is ever written at this path, so any success must come from the document in hand.
    const PltxUnicodeString path = Text((m_folder / "never-written.gci").string());
    ASSERT_TRUE(image->OpenDocument(path, document, Text("k")));
    EXPECT_TRUE(image->IsOpened());
    EXPECT_EQ(path, image->GetDataPath());
    EXPECT_EQ(203, image->GetDataType());
    EXPECT_EQ(2.0, image->GetBounds().left);
    // The image-layer field comes from the same document, so the file-layer kind reads its own
    // part as well as the shared data type and bounds.
    EXPECT_EQ(4, dynamic_cast<QZR::QZLayer3DFile&>(*image).GetImageType());
    EXPECT_EQ("k", image->GetAccessKey().ToStd());

    std::unique_ptr<QZLayer3D> empty(QZR::QZLayer3DManager::CreateLayer3D(10));
    // A markup with no document set.
    QZR::QZMarkup nothing;
    EXPECT_FALSE(empty->OpenDocument(path, nothing, Text("k")));
    EXPECT_FALSE(empty->IsOpened()) << "a document without a root opens nothing";

    std::unique_ptr<QZLayer3D> kml(QZR::QZLayer3DManager::CreateLayer3D(10));
    const PltxUnicodeString places =
        write("places.kml", "<kml><Document><Placemark/></Document></kml>");
    // A .kml path ignores the document: data type 0 shows the 203 from the document in hand was
    // not used.
    EXPECT_TRUE(kml->OpenDocument(places, document, Text("")));
    EXPECT_EQ(0, kml->GetDataType()) << "the KML file is read, not the document in hand";
}

TEST_F(QZLayer3DsTest, ARecordNamesTheLayersCacheAndSubLayers)
{
    // The cache folder keeps its "./" in the expected path, so the path is joined as given and not
    // normalized.
    m_layers->SetCacheDirectory(Text("/cache/./"));
    QZR::QZLayerURLParameter record;
    record.m_nLayerType = 11;
    record.m_strLayerName = Text("wms");
    // Two ids separated by a comma give two sub-layer names.
    record.m_strLayersID = Text("a,b");
    QZLayer3D* layer = m_layers->AddLayer(record);
    ASSERT_TRUE(layer);
    // Adding fills in the record's cache path: the cache folder, then URLLayers, then the layer
    // name, each ending in a slash.
    EXPECT_EQ("/cache/./URLLayers/wms/", record.m_strLocalCachePath.ToStd());
    PLTX::PltxArray<PltxUnicodeString> subLayers;
    layer->GetSubLayerNames(subLayers);
    EXPECT_EQ(2u, subLayers.GetSize());
    // Kind 17, which the factory cannot make, makes the whole add fail.
    record.m_nLayerType = 17;
    EXPECT_FALSE(m_layers->AddLayer(record));
}

TEST_F(QZLayer3DsTest, InsertRemoveAndReleaseKeepOneOwner)
{
    ASSERT_TRUE(add("a"));
    ASSERT_TRUE(add("b"));
    auto free = std::unique_ptr<QZLayer3D>(QZR::QZLayer3DManager::CreateLayer3D(10));
    free->SetName(Text("free"));
    // Inserting at 1 puts the layer between b and a; the collection now owns it, so the unique_ptr
    // gives it up.
    ASSERT_TRUE(m_layers->InsertLayer(free.get(), 1));
    QZLayer3D* inserted = free.release();
    EXPECT_EQ((std::vector<std::string>{"b", "free", "a"}), names());
    // A layer already in a collection is refused, even by that same collection.
    EXPECT_FALSE(m_layers->InsertLayer(inserted, 0)) << "already in a collection";

    const int live = LiveLayers();
    // With 0 as the second argument, RemoveAt hands the layer back without deleting it: the live
    // count holds and the layer names no owner.
    ASSERT_TRUE(m_layers->RemoveAt(1, 0));
    EXPECT_EQ(live, LiveLayers()) << "handed back, not deleted";
    EXPECT_EQ(nullptr, inserted->GetLayer3Ds());
    // Index 99 is past the end, so the layer goes last.
    ASSERT_TRUE(m_layers->InsertLayer(inserted, 99));
    EXPECT_EQ((std::vector<std::string>{"b", "a", "free"}), names());
    // With 1 as the second argument, the removed layer is deleted, so one fewer layer is alive.
    EXPECT_TRUE(m_layers->RemoveAt(0, 1));
    EXPECT_EQ(live - 1, LiveLayers());
    // Only two layers remain, so index 2 is out of range.
    EXPECT_FALSE(m_layers->RemoveAt(2, 1));
    // Release deletes the two remaining layers; together with the one deleted above, that makes
    // three fewer than the count taken earlier.
    m_layers->Release();
    EXPECT_EQ(live - 3, LiveLayers());
    EXPECT_EQ(0, m_layers->GetCount());
}

TEST_F(QZLayer3DsTest, APlaceholderIsOpenedOnAnotherThreadUnderTheLayerLock)
{
    const PltxUnicodeString config = write("m.gcm", "<GavronaCache/>");
    // Kind 7 with false leaves the layer a placeholder: listed, unopened, and with no data path
    // yet.
    QZLayer3D* placeholder = m_layers->AddLayer(7, config, Text("key"), Text("m"), Text(""), false);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->IsOpened());
    EXPECT_TRUE(placeholder->GetDataPath().IsEmpty());

    std::atomic<bool> opened{false};
    std::thread loader;
    {
        // The test thread holds the collection lock while the loader thread tries to take it.
        QZR::SyncLayer3Ds sync(m_layers.get());
        loader = std::thread(
            [&]
            {
                QZR::SyncLayer3Ds inner(m_layers.get());
                opened = m_layers->GetLayerAt(0)->Open(config, Text("key"));
            });
        // A short sleep gives the loader time to block on the lock; opened must still be false.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(opened.load()) << "the loader waits for the lock";
        EXPECT_EQ(1, m_layers->GetCount()) << "the lock is recursive for its holder";
    }
    // The lock is released when the block above ends; joining inside the block would deadlock.
    loader.join();
    EXPECT_TRUE(opened.load());
    EXPECT_TRUE(placeholder->IsOpened());
    EXPECT_EQ(config, placeholder->GetDataPath());
}

TEST_F(QZLayer3DsTest, MovesStayInsideTheCollection)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(add(name));
    // Layers are added at the head, so the order starts as c, b, a; MoveBottom(0) sends c to the
    // end, giving b, a, c.
    EXPECT_TRUE(m_layers->MoveBottom(0));
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names());
    // MoveTop(2) brings c back to the head (c, b, a). Moving the first layer up or the last layer
    // down then fails, and MoveTo(0, 2) gives b, a, c again.
    EXPECT_TRUE(m_layers->MoveTop(2));
    EXPECT_FALSE(m_layers->MoveUp(0));
    EXPECT_FALSE(m_layers->MoveDown(2));
    EXPECT_FALSE(m_layers->MoveTo(0, 3));
    EXPECT_TRUE(m_layers->MoveTo(0, 2));
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names());
    EXPECT_EQ(1, m_layers->FindName(Text("a")));
    // Names match case-sensitively.
    EXPECT_EQ(-1, m_layers->FindName(Text("A")));
}
// The first index whose layer has the name in `names`, as a plain scan finds it.
int ScanFor(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

TEST_F(QZLayer3DsTest, FindNameGivesTheFirstMatchAfterEveryChange)
{
    // Names too long to be kept inside the text object itself.
    const char* const kLong = "a layer name longer than any text kept in place";
    const char* const kLongToo = "another name as long as that, also kept elsewhere";
    // Each add goes to the head, so the starting order is d, b, c, a, b, a; a and b each appear
    // twice, so FindName must give the first of each.
    for (const char* name : {"a", "b", "a", "c", "b", "d"})
        ASSERT_TRUE(add(name));
    auto free = std::unique_ptr<QZLayer3D>(QZR::QZLayer3DManager::CreateLayer3D(10));
    free->SetName(Text("c"));

    // Each change acts on the state the previous one left. After each one, every name, absent ones
    // included, is looked up and compared with a linear scan.
    const std::vector<std::pair<const char*, std::function<bool()>>> changes = {
        {"move down", [&] { return m_layers->MoveTo(0, 4); }},
        {"move up", [&] { return m_layers->MoveTo(5, 1); }},
        {"insert in the middle", [&] { return m_layers->InsertLayer(free.release(), 2); }},
        {"remove the first a",
         [&] { return m_layers->RemoveAt(m_layers->FindName(Text("a")), 1); }},
        {"rename inside",
         [&]
         {
             m_layers->GetLayerAt(3)->SetName(Text("a"));
             return true;
         }},
        {"rename to a new name",
         [&]
         {
             m_layers->GetLayerAt(0)->SetName(Text("e"));
             return true;
         }},
        {"read back from XML",
         [&]
         {
             // The name is f when written and g before the read, so FromXML must set it back to f,
             // and the name lookups must follow.
             PltxUnicodeString xml;
             QZLayer3D* layer = m_layers->GetLayerAt(4);
             layer->SetName(Text("f"));
             const bool written = layer->ToXML(xml, 0, Text(""));
             layer->SetName(Text("g"));
             return written && layer->FromXML(xml, 0);
         }},
        {"rename to a name longer than any before",
         [&]
         {
             m_layers->GetLayerAt(2)->SetName(Text(kLong));
             return true;
         }},
        {"rename a long name to another as long, then to the first again",
         [&]
         {
             // Finds a layer by the first long name and renames it to the second, then gives
             // another layer the first long name; the first layer must still carry its new name.
             QZLayer3D* layer = m_layers->GetLayer(Text(kLong));
             layer->SetName(Text(kLongToo));
             m_layers->GetLayerAt(1)->SetName(Text(kLong));
             return layer->HasName(Text(kLongToo));
         }},
        {"bottom to top", [&] { return m_layers->MoveTop(m_layers->GetCount() - 1); }},
        {"top to bottom", [&] { return m_layers->MoveBottom(0); }},
        {"add at the head", [&] { return add("b") != nullptr; }},
        {"insert a layer never named",
         [&] { return m_layers->InsertLayer(QZR::QZLayer3DManager::CreateLayer3D(10), 3); }},
        {"name the layer never named",
         [&]
         {
             // The layer inserted without a name is found by the empty name.
             m_layers->GetLayer(Text(""))->SetName(Text("f"));
             return true;
         }},
    };
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(change());
        const std::vector<std::string> now = names();
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "A", "", kLong, kLongToo})
        {
            // Both lookups must agree with the scan: FindName on the index, and GetLayer on the
            // very layer, or null when the scan finds none.
            EXPECT_EQ(ScanFor(now, name), m_layers->FindName(Text(name))) << name;
            const int index = ScanFor(now, name);
            EXPECT_EQ(index < 0 ? nullptr : m_layers->GetLayerAt(index),
                      m_layers->GetLayer(Text(name)));
        }
    }
    // After Release, no name is found.
    m_layers->Release();
    EXPECT_EQ(-1, m_layers->FindName(Text("a")));
}

// Many layers, names shared by several, come and go and change in a shuffled order, so that
// the name index grows, wraps around and closes its gaps; every name is found where a scan of
// the collection finds it throughout.
TEST_F(QZLayer3DsTest, FindNameMatchesAScanThroughGrowthRemovalAndRenaming)
{
    // A fixed seed makes the shuffle the same on every run.
    std::mt19937 random(11);
    // Odd numbers get the long "layer n" form and even numbers the short "ln" form, so both
    // lengths mix; for example, 7 gives "layer 7" and 8 gives "l8".
    const auto nameOf = [](size_t n) { return (n % 2 ? "layer " : "l") + std::to_string(n); };
    const auto check = [&]
    {
        const std::vector<std::string> now = names();
        // Checks every seventh of the 900 possible names, whether present or not.
        for (size_t n = 0; n < 900; n += 7)
            ASSERT_EQ(ScanFor(now, nameOf(n)), m_layers->FindName(Text(nameOf(n)))) << nameOf(n);
    };
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        // 1500 adds drawn from 900 names force repeats. In the 1000 changes that follow, every
        // third one renames a layer (334) and the rest delete one (666), so each round ends with
        // 834 more layers than it began with.
        for (int i = 0; i < 1500; ++i)
            ASSERT_TRUE(add(nameOf(random() % 900)));
        check();
        for (int i = 0; i < 1000; ++i)
        {
            const int index = static_cast<int>(random() % m_layers->GetCount());
            if (i % 3 == 0)
                m_layers->GetLayerAt(index)->SetName(Text(nameOf(random() % 900)));
            else
                ASSERT_TRUE(m_layers->RemoveAt(index, 1));
        }
        check();
    }
}

TEST_F(QZLayer3DsTest, IndexesAtTheEndsOfIntChangeNothing)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(add(name));
    const std::vector<std::string> before = names();
    // INT_MAX and INT_MIN sit at the ends of int, -1 and 3 are just past each end of the three
    // layers, and 4 is beyond that. Every call must fail and leave the order untouched.
    for (const int index : {INT_MAX, INT_MIN, -1, 3, 4})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(nullptr, m_layers->GetLayerAt(index));
        EXPECT_FALSE(m_layers->MoveTo(index, 0));
        EXPECT_FALSE(m_layers->MoveTo(0, index));
        EXPECT_FALSE(m_layers->MoveTop(index));
        EXPECT_FALSE(m_layers->MoveBottom(index));
        EXPECT_FALSE(m_layers->MoveUp(index));
        EXPECT_FALSE(m_layers->MoveDown(index));
        EXPECT_FALSE(m_layers->RemoveAt(index, 1));
        EXPECT_EQ(before, names());
    }
    // Positions past either end put a layer at that end.
    for (const int index : {INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(index);
        auto free = std::unique_ptr<QZLayer3D>(QZR::QZLayer3DManager::CreateLayer3D(10));
        free->SetName(Text("x"));
        // InsertLayer, unlike the moves, accepts these positions: INT_MAX puts the layer last and
        // INT_MIN puts it first.
        ASSERT_TRUE(m_layers->InsertLayer(free.release(), index));
        EXPECT_EQ(index > 0 ? m_layers->GetCount() - 1 : 0, m_layers->FindName(Text("x")));
        // Removing it with deletion restores the three layers for the next position.
        ASSERT_TRUE(m_layers->RemoveAt(m_layers->FindName(Text("x")), 1));
    }
}
// Reads a whole file, as raw bytes, from the test data folder named by KOSCENE_TEST_DATA; a
// missing file gives an empty string.
std::string ReadData(const std::string& name)
{
    std::ifstream in(std::string(KOSCENE_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts features in a container and, recursively, in every nested container; items of any other
// type are skipped.
int CountPlacemarks(const QZR::QZKmlContainer3D& container)
{
    int count = 0;
    for (int i = 0; i < container.GetSize(); ++i)
    {
        if (const auto* folder = dynamic_cast<const QZR::QZKmlContainer3D*>(container.GetAt(i)))
            count += CountPlacemarks(*folder);
        else if (dynamic_cast<const QZR::QZKmlFeature3D*>(container.GetAt(i)))
            ++count;
    }
    return count;
}

TEST_F(QZLayer3DsTest, AKmzLayerReadsTheKmlDocumentOfItsArchive)
{
    // Reading the sample from a plain .kml file sets the 20-placemark count that the archive cases
    // expect.
    const std::string samples = ReadData("KML_Samples.kml");
    ASSERT_FALSE(samples.empty());
    const std::string one = "<kml><Placemark><name>one</name></Placemark></kml>";
    QZLayer3D* plain = m_layers->AddLayer(write("samples.kml", samples));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(plain->GetFeatureContainer());
    EXPECT_EQ(20, CountPlacemarks(*plain->GetFeatureContainer()));

    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        int placemarks; // -1: the layer does not open
    } cases[] = {
        {"doc.kml", {{"files/a.kml", one}, {"doc.kml", samples}}, 20},
        {"first at the root", {{"files/a.kml", samples}, {"z.kml", samples}, {"b.KML", one}}, 1},
        {"entry leaving its folder", {{"../x.kml", samples}}, -1},
        {"no KML at the root", {{"files/doc.kml", samples}, {"readme.txt", "text"}}, -1},
    };
    // In the second case the result is 1, so b.KML, with its upper-case extension, is read rather
    // than z.kml or the nested files/a.kml. An entry that leaves its folder, or KML found only in
    // a subfolder, makes the layer fail.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = m_folder / "kmz";
        // The folder is cleared on each pass, so the directory counts below see only this case's
        // files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "inner");
        // The archive sits one folder down, so anything written beside it, or one level above it,
        // shows up in the counts.
        ASSERT_TRUE(gavrona::testsupport::writeZip(folder / "inner/layer.kmz", c.entries));
        QZLayer3D* layer = m_layers->AddLayer(Text((folder / "inner/layer.kmz").string()));
        if (c.placemarks < 0)
        {
            EXPECT_EQ(nullptr, layer);
        }
        else
        {
            ASSERT_TRUE(layer);
            ASSERT_TRUE(layer->GetFeatureContainer());
            EXPECT_EQ(c.placemarks, CountPlacemarks(*layer->GetFeatureContainer()));
        }
        // Nothing is left beside the archive, and nothing reached the folder above it.
        EXPECT_EQ(1,
                  std::distance(std::filesystem::directory_iterator(folder / "inner"),
                                std::filesystem::directory_iterator()));
        EXPECT_EQ(1,
                  std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()));
    }
    // Bytes that only start like an archive.
    EXPECT_EQ(nullptr, m_layers->AddLayer(write("fake.kmz", std::string("PK\x03\x04rest", 8))));
}

TEST_F(QZLayer3DsTest, AKmlPointTakesOnlyFiniteNumbersAsItsCoordinates)
{
    // A point read holds the numbers as the C library reads them, bit for bit (the sign of a
    // zero too): literals here are rounded as the library rounds.
    const struct
    {
        const char* coordinates;
        bool read;
        // The zero defaults let the failing cases give only their text and false.
        double x = 0, y = 0, z = 0;
    } cases[] = {
        {"1.5,-2,30", true, 1.5, -2, 30},
        {" 1e2,2 ", true, 1e2, 2, 0},
        {"-0,.5,-.5", true, -0.0, .5, -.5},
        {"1.,007.50,-120.000000", true, 1, 7.5, -120},
        {"0.1,0.30000000000000004,123456789.0123456789",
         true,
         0.1,
         0.30000000000000004,
         123456789.0123456789},
        {"9007199254740993,-9007199254740992,0.9007199254740993",
         true,
         9007199254740993.0,
         -9007199254740992.0,
         0.9007199254740993},
        {"1234567890123456789,12345678901234567890,0.00000000000000000001",
         true,
         1234567890123456789.0,
         12345678901234567890.0,
         0.00000000000000000001},
        {"+1,0x10,2.5E-3", true, 1, 16, 2.5e-3},
        {"1,2,", true, 1, 2, 0},
        {"nan,2", false},
        {"1,inf", false},
        {"1,2,-Infinity", false},
        {"1,2,NAN(1)", false},
        {"1e400,2", false},
        {"1,2x", false},
        {"1,2.3.4", false},
        {"-,2", false},
        {"1,,2", false},
        {",1,2", false},
        {"1,2,3,4", false},
        {"1,2 3,4", false},
    };
    // Compares raw 64-bit patterns, so -0.0 differs from 0.0, and values one rounding step apart
    // are told apart.
    const auto bits = [](double value)
    {
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    // A missing third number reads as 0, and a leading + and a hexadecimal value are accepted.
    // Non-finite or overflowing values, empty or extra fields, stray text and a space between
    // numbers leave the point without geometry.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.coordinates);
        const std::string kml = std::string("<kml><Placemark><Point><coordinates>") +
                                c.coordinates + "</coordinates></Point></Placemark></kml>";
        QZLayer3D* layer = m_layers->AddLayer(write("point.kml", kml));
        ASSERT_TRUE(layer && layer->GetFeatureContainer());
        ASSERT_EQ(1, layer->GetFeatureContainer()->GetSize());
        auto* feature = dynamic_cast<QZR::QZKmlFeature3D*>(layer->GetFeatureContainer()->GetAt(0));
        ASSERT_TRUE(feature);
        const QZR::QZGeometry* geometry = feature->GetRenderFeature()->GetGeometry();
        // A rejected coordinate string still gives a feature, only one without geometry.
        EXPECT_EQ(c.read, geometry != nullptr);
        if (const auto* point = dynamic_cast<const QZR::QZGeoPoint3D*>(geometry))
        {
            EXPECT_EQ(bits(c.x), bits(point->GetX())) << point->GetX();
            EXPECT_EQ(bits(c.y), bits(point->GetY())) << point->GetY();
            EXPECT_EQ(bits(c.z), bits(point->GetZ())) << point->GetZ();
        }
        // Deletes this case's layer, so the collection holds one layer at a time.
        ASSERT_TRUE(m_layers->RemoveAt(0, 1));
    }
}
} // namespace
