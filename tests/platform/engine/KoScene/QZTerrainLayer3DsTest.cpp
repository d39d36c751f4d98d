/*
 * Tests the terrain side of a scene: the terrain manager holding and owning terrain accessors with
 * one type per accessor, an accessor reading its XML entry and access key, and the height grid an
 * accessor builds when it opens a configuration. Configurations are either written to a temporary
 * file and opened by path, or built as an in-memory QZMarkup and opened from that document.
 * Heights are checked at grid points through GetHeight and compared with what std::from_chars
 * reads from the same text. The static switches for the cell bound, key refusal and scene read
 * failure affect the whole process, so each test puts them back before it ends.
 */
#include "SystemSupport.h"

#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTerrainLayer3Ds.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <charconv>
#include <firebreath/PluginWindowWin.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// Makes an accessor of type 1 through the manager's factory and names it; the caller holds it
// until a manager accepts it.
QZR::QZTerrainAccessor* namedAccessor(const char16_t* name)
{
    QZR::QZTerrainAccessor* accessor = QZR::QZLayer3DManager::CreateTerrainAccessor(1);
    accessor->SetName(name);
    return accessor;
}

TEST(QZTerrainLayer3DsTest, TheManagerKeepsAccessorsAndTypesInStepAndOwnsTheAccessors)
{
    FB::PluginWindowWin window(10, 10);
    {
        QZR::QZRoot3D root;
        ASSERT_TRUE(root.Initialize(nullptr));
        QZR::QZScene3D* scene = root.CreateScene(window.getHWND(), nullptr);
        QZR::QZTerrainManager* manager = scene->GetTerrainManager();
        QZR::QZTerrainLayer3Ds* terrains = scene->GetTerrainLayer3Ds();
        // The layer collection and the scene share one terrain manager.
        ASSERT_EQ(manager, terrains->GetTerrainManager());

        QZR::QZTerrainAccessor* seabed = namedAccessor(u"seabed");
        EXPECT_TRUE(manager->AppendTerrainAccessor(seabed, 1));
        // A second append of the same accessor and an append of null are both refused, so the live
        // count stays at the three accepted.
        EXPECT_FALSE(manager->AppendTerrainAccessor(seabed, 1)) << "held already";
        EXPECT_FALSE(manager->AppendTerrainAccessor(nullptr, 1));
        EXPECT_TRUE(manager->AppendTerrainAccessor(namedAccessor(u"hills"), 1));
        EXPECT_TRUE(manager->AppendTerrainAccessor(namedAccessor(u"dunes"), 1));
        EXPECT_EQ(3, QZR::QZTerrainAccessor::GetLiveInstances());

        // Names resolve to the accessor's index in append order: seabed 0, hills 1, dunes 2.
        EXPECT_EQ(1, terrains->FindTerrainName(u"hills"));
        EXPECT_EQ(-1, terrains->FindTerrainName(u"HILLS")) << "names compare exactly";
        EXPECT_TRUE(manager->SetTerrainType(1, 0));
        // Index 3 is past the last of three accessors.
        EXPECT_FALSE(manager->SetTerrainType(3, 0));
        // Removing index 0 deletes seabed and drops the live count to two, so index 2 is then out
        // of range because only 0 and 1 remain.
        EXPECT_TRUE(manager->RemoveTerrainAccessor(0));
        EXPECT_FALSE(manager->RemoveTerrainAccessor(2));
        EXPECT_EQ(2, QZR::QZTerrainAccessor::GetLiveInstances());
        EXPECT_EQ(2, manager->GetAccessorCount());
        // hills moved from index 1 to 0 and kept the type 0 set on it. dunes, now at 1, keeps the
        // type 1 it was appended with, and an index past the end gives -1.
        EXPECT_EQ(0, manager->GetTerrainType(0)) << "the type moved with its accessor";
        EXPECT_EQ(1, manager->GetTerrainType(1));
        EXPECT_EQ(-1, manager->GetTerrainType(2));

        // Release empties the manager and deletes every accessor it held.
        terrains->Release();
        EXPECT_EQ(0, manager->GetAccessorCount());
        EXPECT_EQ(0, QZR::QZTerrainAccessor::GetLiveInstances());
        // An accessor appended after Release is left for the scene to delete when the root goes
        // out of scope.
        manager->AppendTerrainAccessor(namedAccessor(u"left"), 1);
    }
    EXPECT_EQ(0, QZR::QZTerrainAccessor::GetLiveInstances()) << "the scene deletes what is left";
}

TEST(QZTerrainLayer3DsTest, AnAccessorReadsItsEntryAndOpensOnWellFormedConfigurations)
{
    QZR::QZTerrainAccessor accessor(1);
    // An unclosed entry is refused.
    EXPECT_FALSE(accessor.FromXML(u"<ovl:Terrain><ovl:Caption>", 1, 0, u""));
    EXPECT_TRUE(accessor.FromXML(
        u"<ovl:Terrain><ovl:Caption>Seabed</ovl:Caption><ovl:Visible>0</ovl:Visible></ovl:Terrain>",
        1,
        0,
        u""));
    EXPECT_EQ("Seabed", accessor.GetCaption().ToStd());
    EXPECT_FALSE(accessor.GetVisible());
    // A missing file leaves the accessor unopened, with no streaming progress.
    EXPECT_FALSE(accessor.Open(u"/nonexistent/terrain.gct", u"k"));
    EXPECT_FALSE(accessor.IsOpened());
    EXPECT_EQ(0.0f, accessor.GetStreamingProgress());

    // An empty key is refused, and the static refusal switch rejects any key until it is turned
    // off again.
    EXPECT_FALSE(accessor.SetAccessKey(u""));
    QZR::QZTerrainAccessor::SetAccessKeyRefused(true);
    EXPECT_FALSE(accessor.SetAccessKey(u"new"));
    QZR::QZTerrainAccessor::SetAccessKeyRefused(false);
    EXPECT_TRUE(accessor.SetAccessKey(u"new"));
    EXPECT_EQ("new", accessor.GetAccessKey().ToStd());
}

// A configuration's height grid is read only within the cell bound; its heights must be numbers,
// exactly columns times rows of them.
TEST(QZTerrainLayer3DsTest, HeightGridsAreReadWithinTheCellBound)
{
    // Every case writes its configuration to the same file in this temporary folder.
    gavrona::testsupport::TemporaryFolder folder("terrain");
    ASSERT_TRUE(folder.ok());
    const std::string path = (folder.path() / "terrain.gct").string();
    const auto configuration =
        [](const std::string& columns, const std::string& rows, const std::string& heights)
    {
        // The bounds run from 0 to 1 in both directions. Columns, rows and heights are pasted in
        // as raw text, so each case can break one of them.
        return "<ovl:Terrain><ovl:Bounds><ovl:Left>0</ovl:Left><ovl:Top>1</ovl:Top>"
               "<ovl:Right>1</ovl:Right><ovl:Bottom>0</ovl:Bottom></ovl:Bounds><ovl:HeightGrid>"
               "<ovl:Columns>" +
               columns + "</ovl:Columns><ovl:Rows>" + rows + "</ovl:Rows><ovl:Heights>" + heights +
               "</ovl:Heights></ovl:HeightGrid></ovl:Terrain>";
    };
    // Builds count heights cycling from 0 to 6, ten to a line, so numbers(196) fills a 14 by 14
    // grid.
    const auto numbers = [](int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::to_string(i % 7) + (i % 10 == 9 ? "\n" : " ");
        return text;
    };
    struct Case
    {
        const char* what;
        uint64_t maxCells;
        std::string document;
        bool grid;
        const char* logged; // part of the failure record
    };
    // 14 × 14 = 196 cells fits the bound of 200, while 15 × 14 = 210 exceeds it, and 4097 × 4096 =
    // 16781312 exceeds the default bound that the log names as 16777216. The blanks in " 14 " show
    // that whitespace around a count is accepted. CDATA content joins the text around it, so
    // "3<![CDATA[4]]>" reads as one number, 34, and leaves three heights for four cells.
    const Case cases[] = {
        {"a grid within the bound", 200, configuration(" 14 ", "14", numbers(196)), true, ""},
        {"signs and exponents", 200, configuration("2", "2", "+1 -2.5 3e2\t0.5E-1"), true, ""},
        {"heights split by a reference and a CDATA section",
         200,
         configuration("2", "2", "1&#32;2 <![CDATA[3 4]]>"),
         true,
         ""},
        {"a number run on across a CDATA section",
         200,
         configuration("2", "2", "1 2 3<![CDATA[4]]>"),
         false,
         "no grid"},
        {"a sign alone", 200, configuration("2", "2", "1 2 - +"), false, "no grid"},
        {"a hexadecimal number", 200, configuration("2", "2", "1 2 3 0x4"), false, "no grid"},
        {"no heights at all", 200, configuration("2", "2", " \n "), false, "no grid"},
        {"one cell beyond the bound",
         200,
         configuration("15", "14", numbers(210)),
         false,
         "beyond the limit of 200 cells"},
        {"counts beyond the default bound",
         QZR::QZHeightGrid::kDefaultMaxCells,
         configuration("4097", "4096", "1 2 3 4"),
         false,
         "beyond the limit of 16777216 cells"},
        {"more heights than cells", 200, configuration("2", "2", "1 2 3 4 5"), false, "no grid"},
        {"fewer heights than cells", 200, configuration("2", "2", "1 2 3"), false, "no grid"},
        {"a height that is no number", 200, configuration("2", "2", "1 2 3 4x"), false, "no grid"},
        {"a count that is no integer", 200, configuration("2.0", "2", "1 2 3 4"), false, "no grid"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case sets its own bound, and SetMaxCells accepts every nonzero bound used here.
        ASSERT_TRUE(QZR::QZHeightGrid::SetMaxCells(c.maxCells));
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before Open reads it; trunc drops the previous case's text.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.document;
        // Only records written by this case are counted.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        QZR::QZTerrainAccessor accessor(1);
        // Open succeeds even when the grid is rejected; the failure shows only as a null grid and
        // a log record.
        EXPECT_TRUE(accessor.Open(path.c_str(), u"k"));
        const std::shared_ptr<const QZR::QZHeightGrid> grid = accessor.GetHeightGrid();
        EXPECT_EQ(c.grid, grid != nullptr);
        bool logged = false;
        // A failure record is one at level 400 or above whose text contains the case's expected
        // words, and one must appear exactly when no grid is built.
        for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
            logged =
                logged || (record.level >= 400 && record.text.find(c.logged) != std::string::npos);
        EXPECT_EQ(!c.grid, logged);
    }
    // The bound is static, so it goes back to the default for later tests; zero is refused as a
    // bound.
    QZR::QZHeightGrid::SetMaxCells(QZR::QZHeightGrid::kDefaultMaxCells);
    EXPECT_FALSE(QZR::QZHeightGrid::SetMaxCells(0));

    // The heights land where they belong.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << configuration("2", "2", "+1 -2.5 3e2\t0.5E-1");
    // The first height, "+1", lands at the top-left point (0, 1), and the last, "0.5E-1", at the
    // bottom-right point (1, 0), so heights run row by row from the top.
    QZR::QZTerrainAccessor accessor(1);
    ASSERT_TRUE(accessor.Open(path.c_str(), u"k"));
    double height = 0;
    ASSERT_TRUE(accessor.GetHeightGrid()->GetHeight(0, 1, height));
    EXPECT_EQ(1.0, height);
    ASSERT_TRUE(accessor.GetHeightGrid()->GetHeight(1, 0, height));
    EXPECT_EQ(0.05, height);
}

// Every height reads as the C++ library's own number reader reads its text, to the last bit:
// decimals at and around the lengths and magnitudes where a value stops being exact to work out
// from its digits, exponents, and a sweep of generated decimals of every length.
TEST(QZTerrainLayer3DsTest, HeightsReadAsTheLibrarysNumberReaderReadsThem)
{
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "7",
                                      "2499.99",
                                      "-1234.56",
                                      "0.1",
                                      "0.30000000000000004",
                                      "1.",
                                      ".5",
                                      "-.5",
                                      "007.50",
                                      "9007199254740992",
                                      "9007199254740993",
                                      "-9007199254740993",
                                      "9007199254740994",
                                      "900719925474099.3",
                                      "0.9007199254740993",
                                      "1234567890123456789",
                                      "9999999999999999999",
                                      "12345678901234567890",
                                      "18446744073709551617",
                                      "1844674407370955161.65",
                                      "0.0000000000000000001",
                                      "0.00000000000000000001",
                                      "00000000000000000001.5",
                                      "123456789.0123456789",
                                      "1e5",
                                      "2.5E-3",
                                      "-7.25e+2",
                                      "4.9406564584124654e-324",
                                      "1.7976931348623157e308",
                                      "2.2250738585072011e-308"};
    // Generated: a sign or none, 0 to 20 digits before the point, 0 to 22 after it.
    std::mt19937 random(20260);
    // With the seed fixed, every run generates the same texts.
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(0, 22);
    // Grids of 1025 by 2 cells over a width of 1024, where every grid point is a whole degree and
    // the height there is the height read, untouched by the interpolation; ten of them.
    constexpr int kColumns = 1025;
    // Ten grids of two rows of 1025 heights need 20500 texts; the fixed texts come first and
    // generated ones fill the rest.
    while (texts.size() < 10 * 2 * kColumns)
    {
        std::string text = random() % 4 == 0 ? "-" : "";
        // length draws 0 to 22, so the modulo gives 0 to 20 digits before the point.
        const int whole = length(random) % 21;
        const int places = length(random);
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + digit(random));
        // The point is written when digits follow it, when there are no whole digits, or otherwise
        // at random one time in eight, which gives forms like "12.". With no whole digits at least
        // one digit follows the point, so a bare "." or "-" never appears.
        if (places > 0 || whole == 0 || random() % 8 == 0)
            text += '.';
        for (int i = 0; i < places || (whole == 0 && i == 0); ++i)
            text += static_cast<char>('0' + digit(random));
        texts.push_back(text);
    }
    const char* const blanks[] = {" ", "\n", "\t", "\r\n", "  "};
    // Each pass takes the next 2050 texts as one grid.
    for (std::size_t first = 0; first < texts.size(); first += 2 * kColumns)
    {
        std::string heights;
        for (std::size_t i = first; i < first + 2 * kColumns; ++i)
            heights += texts[i] + blanks[i % std::size(blanks)];
        QZR::QZMarkup document;
        ASSERT_TRUE(document.SetDoc(PLTX::PltxUnicodeString(
            ("<ovl:Terrain><ovl:Bounds><ovl:Left>0</ovl:Left><ovl:Top>1</ovl:Top><ovl:Right>1024"
             "</ovl:Right><ovl:Bottom>0</ovl:Bottom></ovl:Bounds><ovl:HeightGrid><ovl:Columns>" +
             std::to_string(kColumns) + "</ovl:Columns><ovl:Rows>2</ovl:Rows><ovl:Heights>" +
             heights + "</ovl:Heights></ovl:HeightGrid></ovl:Terrain>")
                .c_str())));
        QZR::QZTerrainAccessor accessor(1);
        // The grid is built from the markup in hand, with no file written for it.
        ASSERT_TRUE(accessor.OpenDocument(u"heights.gct", document, u"k"));
        const std::shared_ptr<const QZR::QZHeightGrid> grid = accessor.GetHeightGrid();
        ASSERT_NE(nullptr, grid);
        for (std::size_t i = first; i < first + 2 * kColumns; ++i)
        {
            const std::string& text = texts[i];
            double expected = 0;
            // from_chars must accept the text itself, so the expected value is always the
            // library's reading of the same digits.
            ASSERT_EQ(std::errc(),
                      std::from_chars(text.data(), text.data() + text.size(), expected).ec);
            const std::size_t cell = i - first;
            double height = 0;
            // Column c sits at x = c because 1025 points span a width of 1024. The first 1025
            // texts form the top row at y = 1 and the rest the bottom row at y = 0; for example,
            // cell 1030 is column 5 of the bottom row, read at (5, 0).
            ASSERT_TRUE(grid->GetHeight(
                static_cast<double>(cell % kColumns), cell < kColumns ? 1.0 : 0.0, height));
            EXPECT_EQ(expected, height) << text;
        }
    }
}

// A configuration already read is opened from the document in hand: the file is not read again,
// and the terrain names the file it came from.
TEST(QZTerrainLayer3DsTest, ATerrainOpensOnADocumentAlreadyRead)
{
    FB::PluginWindowWin window(10, 10);
    QZR::QZRoot3D root;
    ASSERT_TRUE(root.Initialize(nullptr));
    QZR::QZScene3D* scene = root.CreateScene(window.getHWND(), nullptr);
    QZR::QZMarkup document;
    ASSERT_TRUE(document.SetDoc(
        u"<ovl:Terrain><ovl:Bounds><ovl:Left>0</ovl:Left><ovl:Top>1</ovl:Top>"
        u"<ovl:Right>1</ovl:Right><ovl:Bottom>0</ovl:Bottom></ovl:Bounds><ovl:HeightGrid>"
        u"<ovl:Columns>2</ovl:Columns><ovl:Rows>2</ovl:Rows><ovl:Heights>7 8 9 10</ovl:Heights>"
        u"</ovl:HeightGrid></ovl:Terrain>"));
    // Positions left deep in the document do not matter.
    ASSERT_TRUE(document.FindElem() && document.FindChildElem(u"ovl:HeightGrid"));
    const PLTX::PltxUnicodeString path = u"/nonexistent/terrain.gct";
    QZR::QZTerrainAccessor* accessor =
        scene->GetTerrainLayer3Ds()->AddTerrainLayerDocument(path, document, u"reef", u"k");
    ASSERT_NE(nullptr, accessor);
    EXPECT_EQ(path, accessor->GetDataPath());
    EXPECT_EQ("reef", accessor->GetName().ToStd());
    EXPECT_EQ("k", accessor->GetAccessKey().ToStd());
    EXPECT_EQ(1.0, accessor->GetBounds().right);
    double height = 0;
    ASSERT_NE(nullptr, accessor->GetHeightGrid());
    ASSERT_TRUE(accessor->GetHeightGrid()->GetHeight(1, 0, height));
    // The last height, 10, lands at the bottom-right point (1, 0).
    EXPECT_EQ(10.0, height);
    EXPECT_EQ(1, scene->GetTerrainManager()->GetAccessorCount());

    QZR::QZMarkup empty;
    EXPECT_EQ(nullptr,
              scene->GetTerrainLayer3Ds()->AddTerrainLayerDocument(path, empty, u"none", u"k"))
        << "a document without a root opens nothing";
    // The failed add leaves the manager's count at one.
    EXPECT_EQ(1, scene->GetTerrainManager()->GetAccessorCount());
}

TEST(QZTerrainLayer3DsTest, TheSceneReadsOnlyAWellFormedSceneDescription)
{
    FB::PluginWindowWin window(10, 10);
    QZR::QZRoot3D root;
    ASSERT_TRUE(root.Initialize(nullptr));
    QZR::QZScene3D* scene = root.CreateScene(window.getHWND(), nullptr);
    struct Case
    {
        const char16_t* xml;
        bool read;
    };
    const Case cases[] = {
        {u"<ovl:Scene><ovl:Name>harbour</ovl:Name></ovl:Scene>", true},
        {u"<ovl:Scene/>", true},
        {u"</ovl:Scene>", false},
        {u"<ovl:Scene><ovl:Name>harbour</ovl:Name>", false},
        {u"<Other/>", false},
        {u"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(PLTX::PltxUnicodeString(c.xml).ToStd());
        EXPECT_EQ(c.read, scene->FromXML(c.xml, true, 0, u"", u""));
        // The last XML is kept exactly as given, even when reading fails.
        EXPECT_EQ(PLTX::PltxUnicodeString(c.xml), scene->GetLastXML());
    }
    // The name survives the later reads, both the failed ones and "<ovl:Scene/>", which carries no
    // name.
    EXPECT_EQ("harbour", scene->GetName().ToStd());
    // The static failure switch makes even a well-formed description fail, and it is turned off
    // right after.
    QZR::QZScene3D::SetFromXMLFails(true);
    EXPECT_FALSE(scene->FromXML(u"<ovl:Scene/>", true, 0, u"", u""));
    QZR::QZScene3D::SetFromXMLFails(false);
}
} // namespace
