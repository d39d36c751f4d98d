/*
 * Checks the 3D selection's script interface: its registered names, and how object identifiers are
 * added, appended, read and removed through a selection reached from a layer read out of a scratch
 * folder. The fixture gives each test a layer whose data holds objects 12, 30, 40 and 41, together
 * with the selection that layer reports. Later tests check what the selection's Layer3D and style
 * objects are. They are views onto engine objects kept by the selection or the layer, so setting
 * them copies values, and dropping them leaves the engine's live counts unchanged.
 */
#include "LayersTestSupport.h"
#include "ScriptNames.h"
#include "ViewOwnershipChecks.h"

#include <KoBase/QZCallJournal.h>
#include <KoScene/QZSelection3D.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <Layers/VXSelection3D.h>
#include <Styles/VXGeoStyle3D.h>
#include <Styles/VXTextStyle.h>
#include <algorithm>

using namespace gavrona::testsupport;
using gavrona::layerstest::ScratchFolder;

namespace
{
using Selection = boost::shared_ptr<VXSelection3D>;

TEST(VXSelection3DTest, RegistersItsScriptNamesInOrder)
{
    // A default-built selection is enough, since only the registered names and their order are
    // compared.
    ExpectScriptNames(VXSelection3D(),
                      {{"Count", kGet},
                       {"IsEmpty", kGet},
                       {"Layer3D", kGet},
                       {"Style3D", kGetSet},
                       {"TextStyle", kGetSet},
                       {"get_Item", kMethod},
                       {"Add", kMethod},
                       {"RemoveAll", kMethod},
                       {"RemoveAt", kMethod},
                       {"Remove", kMethod},
                       {"Append", kMethod}});
}

// The selection of one vector layer whose data holds the objects 12, 30, 40 and 41, reached as a
// page reaches it.
class VXSelection3DLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the journal first means the counts of UpdateSelection and ReleaseSelection in
        // the tests see only their own calls.
        QZR::QZCallJournal::Clear();
        std::string objects;
        // Builds one Object element per identifier, so the layer's data holds these four objects
        // and any other identifier is unknown to it.
        for (const char* id : {"12", "30", "40", "41"})
            objects += std::string("<ovl:Object id=\"") + id + "\"/>";
        m_layer = m_files.wrap(
            10,
            "roads.gcv",
            gavrona::layerstest::configue("<ovl:Objects>" + objects + "</ovl:Objects>"));
        // The selection is read through the layer's script name, as a page would reach it.
        m_selection = Get(m_layer, "Selection3D").convert_cast<Selection>();
        ASSERT_TRUE(m_selection);
    }

    // Declared before the layer and the selection, so it is destroyed after them and the folder
    // outlives the layer that reads from it.
    ScratchFolder m_files;
    boost::shared_ptr<VXLayer3D> m_layer;
    Selection m_selection;
};

TEST_F(VXSelection3DLayerTest, PositionsAndIdentifiers)
{
    // Reading Selection3D a second time gives the same object.
    EXPECT_EQ(m_selection, Get(m_layer, "Selection3D").convert_cast<Selection>());
    EXPECT_TRUE(Get(m_selection, "IsEmpty").convert_cast<bool>());
    // Add answers the position of the identifier it selected. Append answers how many identifiers
    // it selected, 2 here, not a position.
    EXPECT_EQ(0, Call(m_selection, "Add", {12}).convert_cast<int>());
    EXPECT_EQ(1, Call(m_selection, "Add", {30}).convert_cast<int>());
    EXPECT_EQ(2, Call(m_selection, "Append", {FB::VariantList{40u, 41u}}).convert_cast<int>());
    EXPECT_EQ(4, Get(m_selection, "Count").convert_cast<int>());
    EXPECT_EQ(12, Call(m_selection, "get_Item", {0}).convert_cast<int>());
    // Positions out of range, below 0 or at Count, read as -1.
    EXPECT_EQ(-1, Call(m_selection, "get_Item", {-1}).convert_cast<int>());
    EXPECT_EQ(-1, Call(m_selection, "get_Item", {4}).convert_cast<int>());
    const auto journal = QZR::QZCallJournal::GetEntries();
    // The count is exactly 2 and the journal was cleared in SetUp, so the Append call adds no
    // UpdateSelection entry of its own.
    EXPECT_EQ(2, std::count(journal.begin(), journal.end(), "QZLayer3D::UpdateSelection"))
        << "each Add redraws the layer's selection";

    // An unknown identifier, -1, and a RemoveAt starting at position 4 of 4 each leave all four
    // identifiers in place.
    Call(m_selection, "Remove", {99});
    Call(m_selection, "Remove", {-1});
    Call(m_selection, "RemoveAt", {4, 1});
    EXPECT_EQ(4, Get(m_selection, "Count").convert_cast<int>());
    // Removing 30 leaves 12, 40 and 41. RemoveAt(1, 5) then asks for more than the two items from
    // position 1 on, and both go, leaving one.
    Call(m_selection, "Remove", {30});
    Call(m_selection, "RemoveAt", {1, 5});
    EXPECT_EQ(1, Get(m_selection, "Count").convert_cast<int>());
    Call(m_selection, "RemoveAll");
    EXPECT_TRUE(Get(m_selection, "IsEmpty").convert_cast<bool>());
    const auto after = QZR::QZCallJournal::GetEntries();
    // Only RemoveAll releases the engine selection, and only once. The earlier removals make no
    // such entry.
    EXPECT_EQ(1, std::count(after.begin(), after.end(), "QZLayer3D::ReleaseSelection"));
}

// "Append" selects as a page's "Add" of each identifier in turn would: an identifier selected
// before, or given twice, ends where its last occurrence puts it; every identifier of an object
// the layer holds counts, repeats too; the others are left out with one record.
TEST_F(VXSelection3DLayerTest, AppendSelectsAsAddingEachInTurnWould)
{
    // Each case starts from an empty selection, adds "before" one identifier at a time, and then
    // appends. "answer" is Append's return, "selected" is the order read back, and "logged" is the
    // text expected in the one record that mentions Append, or null when there should be none.
    const struct
    {
        const char* what;
        std::vector<int> before;
        std::vector<unsigned int> appended;
        int answer;
        std::vector<int> selected;
        const char* logged;
    } cases[] = {
        {"nothing", {12}, {}, 0, {12}, nullptr},
        {"new ones in order", {12}, {41, 30}, 2, {12, 41, 30}, nullptr},
        {"repeats at their last", {}, {40, 12, 40, 41, 12}, 5, {40, 41, 12}, nullptr},
        {"selected ones move to the end", {12, 30, 40}, {12, 41}, 2, {30, 40, 12, 41}, nullptr},
        {"unknown ones left out",
         {12, 30},
         {99, 30, 7, 12, 30},
         3,
         {12, 30},
         "Append: 2 of the identifiers"},
        {"none known", {30}, {5, 6}, 0, {30}, "Append: 2 of the identifiers"},
    };
    // Trace of "unknown ones left out": 99 and 7 are unknown, so the answer counts the three known
    // occurrences 30, 12 and 30. The last 12 comes before the last 30, so the order stays 12, 30.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Call(m_selection, "RemoveAll");
        for (const int id : c.before)
            ASSERT_GE(Call(m_selection, "Add", {id}).convert_cast<int>(), 0);
        // Log records are cleared after the setup Adds, so only the Append call's records are
        // counted.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const FB::VariantList appended(c.appended.begin(), c.appended.end());
        EXPECT_EQ(c.answer, Call(m_selection, "Append", {appended}).convert_cast<int>());
        std::vector<int> selected;
        // Reads the selection back position by position, rereading Count on each pass.
        for (int i = 0; i < Get(m_selection, "Count").convert_cast<int>(); ++i)
            selected.push_back(Call(m_selection, "get_Item", {i}).convert_cast<int>());
        EXPECT_EQ(c.selected, selected);
        const auto records = QZR::QZLogFile::GetInstance()->GetRecords();
        const auto appendRecords =
            std::count_if(records.begin(),
                          records.end(),
                          [](const QZR::QZLogFile::Record& record)
                          { return record.text.find("Append:") != std::string::npos; });
        EXPECT_EQ(c.logged ? 1 : 0, appendRecords);
        if (c.logged)
        {
            EXPECT_TRUE(std::any_of(records.begin(),
                                    records.end(),
                                    [&c](const QZR::QZLogFile::Record& record) {
                                        // The expected text must also be logged at level 400.
                                        return record.level == 400 &&
                                               record.text.find(c.logged) != std::string::npos;
                                    }));
        }
        // Removing by identifier still finds each where it stands.
        for (const int id : c.selected)
            Call(m_selection, "Remove", {id});
        EXPECT_TRUE(Get(m_selection, "IsEmpty").convert_cast<bool>());
    }
}

TEST_F(VXSelection3DLayerTest, LayerObjectShowsTheLayerWithoutOwningIt)
{
    // Layer3D answers the same wrapper on each read. That wrapper differs from the fixture's own
    // but stands over the same engine layer and does not own it.
    auto layer = Get(m_selection, "Layer3D").convert_cast<boost::shared_ptr<VXLayer3D>>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer, Get(m_selection, "Layer3D").convert_cast<boost::shared_ptr<VXLayer3D>>());
    EXPECT_NE(m_layer, layer);
    EXPECT_EQ(m_layer->GetQZLayer3D(), layer->GetQZLayer3D());
    EXPECT_FALSE(layer->GetOwnership());
    // Dropping the view and the selection must leave the number of live engine layers unchanged,
    // so the view frees nothing.
    const int layers = QZR::QZInstanceCounter<QZR::QZLayer3D>::GetLiveInstances();
    layer.reset();
    m_selection.reset();
    EXPECT_EQ(layers, QZR::QZInstanceCounter<QZR::QZLayer3D>::GetLiveInstances());
}

TEST_F(VXSelection3DLayerTest, StylesShowTheSelectionsOwn)
{
    // The style read back is a view of the engine selection's own 3D style.
    auto style = Get(m_selection, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>();
    ASSERT_TRUE(style);
    QZR::QZSelection3D* engine = m_layer->GetQZLayer3D()->GetSelection3D();
    EXPECT_EQ(&engine->GetStyle3D(), style->GetQZStyle());

    auto written = boost::make_shared<VXGeoStyle3D>();
    Set(written, "LineWidth", 5.0);
    // Setting copies the written style's values into the engine style: line width 5 arrives, yet
    // the read-back object stays the first one. A later change of the written object to 9 does not
    // reach the engine.
    Set(m_selection, "Style3D", written);
    EXPECT_EQ(5.0, engine->GetStyle3D().GetLineWidth());
    EXPECT_EQ(style, Get(m_selection, "Style3D").convert_cast<boost::shared_ptr<VXGeoStyle3D>>())
        << "the selection's own object, not the written one";
    Set(written, "LineWidth", 9.0);
    EXPECT_EQ(5.0, engine->GetStyle3D().GetLineWidth()) << "the written object stays the page's";

    auto text = Get(m_selection, "TextStyle").convert_cast<boost::shared_ptr<VXTextStyle>>();
    ASSERT_TRUE(text);
    EXPECT_EQ(&engine->GetTextStyle(), text->GetQZTextStyle());
}

// The selection's style objects show styles the engine selection keeps inside itself: they stay
// views whatever the page does, and the selection's styles are deleted once, with the layer.
TEST_F(VXSelection3DLayerTest, NoPageMakesTheSelectionsStyleViewsOwnTheirStyles)
{
    // Each style view is passed, with two fresh styles of its own kind, to the shared check that
    // the view never owns a style.
    ExpectViewNeverOwns(Get(m_selection, "Style3D").convert_cast<boost::shared_ptr<FB::JSAPI>>(),
                        boost::make_shared<VXGeoStyle3D>(),
                        boost::make_shared<VXGeoStyle3D>());
    ExpectViewNeverOwns(Get(m_selection, "TextStyle").convert_cast<boost::shared_ptr<FB::JSAPI>>(),
                        boost::make_shared<VXTextStyle>(),
                        boost::make_shared<VXTextStyle>());
    // Resetting both here, selection first, makes the teardown of the views and of the layer part
    // of this test.
    m_selection.reset();
    m_layer.reset();
}
} // namespace
