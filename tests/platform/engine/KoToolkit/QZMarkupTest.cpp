#include "LogRecords.h"
#include "TempFolder.h"

#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZMarkup;

namespace
{
const char* const kList = "<root><a>1</a><b>2</b><a>3</a><c>4</c></root>";

// Names of the children of the main element, in order.
std::string childNames(QZMarkup& markup)
{
    markup.ResetChildPos();
    std::string names;
    while (markup.FindChildElem())
        names += markup.GetChildTagName().ToStd() + ",";
    return names;
}

class QZMarkupTest : public TempFolderTest
{
};

// What a document means to another reader: every node the file's own reader sees, in order,
// with attribute values and texts as that reader gives them (white space included).
std::string meaningOf(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_pi))
        return "unreadable";
    std::string meaning;
    struct Walker : pugi::xml_tree_walker
    {
        std::string& out;
        explicit Walker(std::string& text) : out(text) {}
        bool for_each(pugi::xml_node& node) override
        {
            out += "\n" + std::to_string(depth()) + " " + std::to_string(node.type()) + " " +
                   node.name() + " [" + node.value() + "]";
            for (pugi::xml_attribute attribute : node.attributes())
                out += std::string(" ") + attribute.name() + "=[" + attribute.value() + "]";
            return true;
        }
    } walker(meaning);
    doc.traverse(walker);
    return meaning;
}

// The canonical form the system's other XML tool gives; "" when it is not installed.
std::string canonicalForm(const std::string& path)
{
    if (!std::filesystem::exists("/usr/bin/xmllint"))
        return std::string();
    std::string text;
    FILE* pipe = ::popen(("/usr/bin/xmllint --c14n '" + path + "' 2>&1").c_str(), "r");
    if (!pipe)
        return std::string();
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

TEST_F(QZMarkupTest, FindChildElemSearchesOnlyAfterTheChildPosition)
{
    enum Action
    {
        Find,
        Reset
    };
    struct Step
    {
        Action action;
        const char* name;
        bool found;
        const char* childData; // child position after the step
    };
    const Step steps[] = {
        {Find, "a", true, "1"},
        {Find, "a", true, "3"},
        {Find, "b", false, "3"}, // "b" lies before the child position
        {Find, "", true, "4"},   // an empty name matches any element
        {Find, "", false, "4"},
        {Reset, "", true, ""},
        {Find, "b", true, "2"},
        {Find, "missing", false, "2"},
        {Find, "c", true, "4"},
    };
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc(kList));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = steps[i];
        if (step.action == Find)
            EXPECT_EQ(markup.FindChildElem(step.name), step.found);
        else
            markup.ResetChildPos();
        EXPECT_EQ(markup.GetChildData().ToStd(), step.childData);
        EXPECT_EQ(markup.GetChildTagNameUtf8(), markup.GetChildTagName().ToStd());
    }
    // Without a main position the first element of the level became the main position.
    EXPECT_EQ(markup.GetTagName().ToStd(), "root");

    // One engine string changed in place between the steps of a walk: each step searches for
    // what it holds then.
    markup.ResetChildPos();
    PltxUnicodeString name("b");
    ASSERT_TRUE(markup.FindChildElem(name));
    name.SetAt(0, u'c');
    ASSERT_TRUE(markup.FindChildElem(name));
    EXPECT_EQ(markup.GetChildData().ToStd(), "4");
    name.SetAt(0, u'a');
    EXPECT_FALSE(markup.FindChildElem(name));
    EXPECT_EQ(markup.GetChildData().ToStd(), "4");
}

TEST_F(QZMarkupTest, SearchesCompareWholeNamesOfElementsOnly)
{
    // Texts, a comment and processing instructions bearing the names searched for lie between
    // the elements and after the last; "\u00C3\u00A9" is two characters whose codes are the
    // bytes of "\u00E9" in UTF-8.
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc("<?r pi?><r>\n <ab>1</ab> <?a pi?><!--a--><a>2</a>"
                              "<\u00E9>3</\u00E9><\u00C3\u00A9>4</\u00C3\u00A9><a:b>5</a:b>"
                              "<\u540D\u524D>6</\u540D\u524D>\n<?ab pi?></r>"));
    struct Case
    {
        const char16_t* name;
        const char* data; // of the element found first; nullptr for none
    };
    const Case cases[] = {
        {u"a", "2"},
        {u"ab", "1"},
        {u"", "1"},
        {u"\u00E9", "3"},
        {u"\u00C3\u00A9", "4"},
        {u"\u00E9", "3"},
        {u"a:b", "5"},
        {u"\u540D\u524D", "6"},
        {u"\u540D", nullptr},
        {u"abc", nullptr},
        {u"A", nullptr},
        {u"b", nullptr},
        // A name of the same length as the one before, which a search must not take for it.
        {u"a", "2"},
    };
    ASSERT_TRUE(markup.FindElem(u"r"));
    // Each name is searched for as an engine string and as written in the code.
    for (const Case& c : cases)
    {
        for (const bool asEngineString : {true, false})
        {
            const PltxUnicodeString name{std::u16string(c.name)};
            SCOPED_TRACE(name.ToStd() + (asEngineString ? " as an engine string" : " as written"));
            const auto findChild = [&]
            { return asEngineString ? markup.FindChildElem(name) : markup.FindChildElem(c.name); };
            const auto find = [&]
            { return asEngineString ? markup.FindElem(name) : markup.FindElem(c.name); };
            markup.ResetChildPos();
            ASSERT_EQ(findChild(), c.data != nullptr);
            if (!c.data)
                continue;
            EXPECT_EQ(markup.GetChildData().ToStd(), c.data);
            EXPECT_EQ(markup.GetChildTagName(), name.IsEmpty() ? PltxUnicodeString("ab") : name);
            if (!name.IsEmpty())
            {
                EXPECT_FALSE(findChild()); // each name is there once
                EXPECT_EQ(markup.GetChildData().ToStd(), c.data);
            }
            // A search of the level finds the same element.
            ASSERT_TRUE(markup.IntoElem());
            markup.ResetMainPos();
            ASSERT_TRUE(find());
            EXPECT_EQ(markup.GetData().ToStd(), c.data);
            ASSERT_TRUE(markup.OutOfElem());
        }
    }
    // No name written matches any element.
    markup.ResetChildPos();
    ASSERT_TRUE(markup.FindChildElem(static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(markup.GetChildTagName().ToStd(), "ab");
}

// A walk of the children by one engine string, as a reader of a list walks it: their texts.
std::string walkedTexts(QZMarkup& markup, const PltxUnicodeString& name)
{
    markup.ResetChildPos();
    std::string texts;
    while (markup.FindChildElem(name))
        texts += markup.GetChildData().ToStd() + ",";
    return texts;
}

TEST_F(QZMarkupTest, WalksByNameStepOnlyToChildrenOfTheWholeName)
{
    // Names of lengths about those at which names are compared a word at a time, among siblings
    // whose names differ from them in the last, the first or the middle character or in length,
    // with an instruction bearing the name among them or not, and a short name standing last,
    // close to the end of the text, where a long name cannot be compared word by word.
    for (const size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40})
    {
        for (const bool instruction : {false, true})
        {
            const std::string name = std::string(length - 1, 'n') + "e";
            std::string last = name;
            last.back() = 'f';
            std::string first = name;
            first.front() = 'm';
            std::string middle = name;
            middle[length / 2] = 'o';
            const std::string shorter = length > 1 ? name.substr(0, length - 1) : "s";
            const std::vector<std::string> children = {
                name, last, name, name + "e", first, name, shorter, middle, name, "z"};
            std::string text = "<r>";
            for (size_t i = 0; i < children.size(); ++i)
            {
                text += "<" + children[i] + ">" + std::to_string(i) + "</" + children[i] + ">";
                if (instruction && i == 2)
                    text += "<?" + name + " pi?>";
            }
            text += "</r>";
            SCOPED_TRACE(text);
            QZMarkup markup;
            ASSERT_TRUE(markup.SetDoc(text.c_str()));
            ASSERT_TRUE(markup.FindElem());
            const PltxUnicodeString wanted(name.c_str());
            EXPECT_EQ(walkedTexts(markup, wanted), "0,2,5,8,");
            EXPECT_EQ(walkedTexts(markup, PltxUnicodeString((name + "e").c_str())), "3,");
            EXPECT_EQ(walkedTexts(markup, PltxUnicodeString(std::string(41, 'n').c_str())), "");

            // Two names of one length taken in turn: each step searches for its own.
            for (const auto& [other, texts] :
                 {std::pair(last, "0,1,2,"), std::pair(middle, "0,7,8,")})
            {
                markup.ResetChildPos();
                std::string turns;
                const PltxUnicodeString otherName(other.c_str());
                for (int i = 0; i < 4 && markup.FindChildElem(i % 2 ? otherName : wanted); ++i)
                    turns += markup.GetChildData().ToStd() + ",";
                EXPECT_EQ(turns, texts);
            }

            // Children added, whose names the text read does not hold, are walked as well.
            markup.ResetChildPos();
            ASSERT_TRUE(markup.AddChildElem(wanted, "added"));
            markup.ResetChildPos();
            ASSERT_TRUE(markup.FindChildElem(wanted));
            ASSERT_TRUE(markup.AddChildElem(wanted, "next"));
            EXPECT_EQ(walkedTexts(markup, wanted), "0,next,2,5,8,added,");
        }
    }
}

TEST_F(QZMarkupTest, FindElemWalksTheLevelForward)
{
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc("<r><x>1</x><y>2</y><x>3</x></r>"));
    ASSERT_TRUE(markup.FindElem("r"));
    ASSERT_TRUE(markup.IntoElem());
    std::string seen;
    while (markup.FindElem("x"))
        seen += markup.GetData().ToStd();
    EXPECT_EQ(seen, "13");
    EXPECT_FALSE(markup.FindElem("y")); // behind the main position
    markup.ResetMainPos();
    EXPECT_TRUE(markup.FindElem("y"));
    EXPECT_EQ(markup.GetData().ToStd(), "2");
}

TEST_F(QZMarkupTest, AddChildElemInsertsRightAfterTheChildPosition)
{
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc(kList));
    ASSERT_TRUE(markup.FindChildElem("b"));
    ASSERT_TRUE(markup.AddChildElem("x", "new"));
    EXPECT_EQ(markup.GetChildTagName().ToStd(), "x");
    ASSERT_TRUE(markup.AddChildElem("y"));
    EXPECT_TRUE(markup.FindChildElem("a")); // the search goes on after the added element
    EXPECT_EQ(markup.GetChildData().ToStd(), "3");
    markup.ResetChildPos();
    ASSERT_TRUE(markup.AddChildElem("z")); // no child position: appended
    EXPECT_EQ(childNames(markup), "a,b,x,y,a,c,z,");

    // The rewrite of a cache configuration: a missing element goes after the one it follows.
    QZMarkup config;
    ASSERT_TRUE(config.SetDoc("<GavronaCache><ovl:Version>5</ovl:Version>"
                              "<ovl:CacheName>n</ovl:CacheName></GavronaCache>"));
    ASSERT_TRUE(config.FindElem("GavronaCache"));
    EXPECT_FALSE(config.FindChildElem("ovl:NetCachePath"));
    ASSERT_TRUE(config.FindChildElem("ovl:Version"));
    ASSERT_TRUE(config.AddChildElem("ovl:NetCachePath", "http://host"));
    EXPECT_EQ(childNames(config), "ovl:Version,ovl:NetCachePath,ovl:CacheName,");
}

TEST_F(QZMarkupTest, RemoveChildElemMovesTheChildPositionBack)
{
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc(kList));
    ASSERT_TRUE(markup.FindChildElem("a"));
    ASSERT_TRUE(markup.FindChildElem("a"));
    ASSERT_TRUE(markup.RemoveChildElem());
    EXPECT_EQ(markup.GetChildTagName().ToStd(), "b");
    ASSERT_TRUE(markup.FindChildElem());
    EXPECT_EQ(markup.GetChildTagName().ToStd(), "c");

    // Removing the first child leaves the position before the first child, so removing every
    // child in a loop visits each once.
    markup.ResetChildPos();
    int removed = 0;
    while (markup.FindChildElem())
    {
        ASSERT_TRUE(markup.RemoveChildElem());
        ++removed;
    }
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(childNames(markup), "");
    EXPECT_FALSE(markup.RemoveChildElem());
}

TEST_F(QZMarkupTest, IntoElemAndOutOfElemKeepTheirPlaces)
{
    QZMarkup markup;
    ASSERT_TRUE(
        markup.SetDoc("<ovl:Scene><ovl:Name>s</ovl:Name>"
                      "<ovl:Layers><ovl:Layer><ovl:LayerName>L1</ovl:LayerName></ovl:Layer>"
                      "<ovl:Layer><ovl:LayerName>L2</ovl:LayerName></ovl:Layer></ovl:Layers>"
                      "<ovl:Terrains><ovl:Terrain/></ovl:Terrains></ovl:Scene>"));
    EXPECT_FALSE(markup.IntoElem()); // no main position yet
    EXPECT_FALSE(markup.OutOfElem());
    ASSERT_TRUE(markup.FindChildElem("ovl:Layers"));
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(markup.GetTagName().ToStd(), "ovl:Layers");
    std::string names;
    while (markup.FindChildElem("ovl:Layer"))
    {
        ASSERT_TRUE(markup.IntoElem());
        ASSERT_TRUE(markup.FindChildElem("ovl:LayerName"));
        names += markup.GetChildData().ToStd();
        ASSERT_TRUE(markup.OutOfElem());
        EXPECT_EQ(markup.GetChildTagName().ToStd(), "ovl:Layer");
    }
    EXPECT_EQ(names, "L1L2");
    ASSERT_TRUE(markup.OutOfElem());
    EXPECT_EQ(markup.GetTagName().ToStd(), "ovl:Scene");
    EXPECT_EQ(markup.GetChildTagName().ToStd(), "ovl:Layers");
    EXPECT_TRUE(markup.FindChildElem("ovl:Terrains")); // after the element left
    EXPECT_FALSE(markup.OutOfElem());

    // Entering without a child position starts before the first child.
    markup.ResetPos();
    ASSERT_TRUE(markup.FindElem("ovl:Scene"));
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(markup.GetTagName().ToStd(), "");
    ASSERT_TRUE(markup.FindElem());
    EXPECT_EQ(markup.GetTagName().ToStd(), "ovl:Name");
}

TEST_F(QZMarkupTest, GetSubDocGivesTheMainElementOnly)
{
    QZMarkup markup;
    ASSERT_TRUE(
        markup.SetDoc("<ovl:Layers><ovl:Layer a=\"1\"><ovl:LayerName>L&amp;1</ovl:LayerName>"
                      "</ovl:Layer><ovl:Layer><ovl:LayerName>L2</ovl:LayerName></ovl:Layer>"
                      "</ovl:Layers>"));
    EXPECT_EQ(markup.GetSubDoc().ToStd(), "");
    ASSERT_TRUE(markup.FindChildElem("ovl:Layer"));
    ASSERT_TRUE(markup.IntoElem());
    const std::string sub = markup.GetSubDoc().ToStd();
    EXPECT_EQ(sub.find("L2"), std::string::npos);
    QZMarkup copy;
    ASSERT_TRUE(copy.SetDoc(sub.c_str()));
    ASSERT_TRUE(copy.FindElem("ovl:Layer"));
    EXPECT_EQ(copy.GetAttrib("a").ToStd(), "1");
    ASSERT_TRUE(copy.FindChildElem("ovl:LayerName"));
    EXPECT_EQ(copy.GetChildData().ToStd(), "L&1");
}

TEST_F(QZMarkupTest, MalformedTextIsRefused)
{
    const char* const texts[] = {
        "<a>",
        "<a></b>",
        "<a/><b/>", // two roots
        "just text",
        "<a x=\"1></a>",
        "<a><![CDATA[x</a>",
        "<a><b></a></b>",
        "<?xml version=\"1.0\"?>",
        "<!-- only a comment -->",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        QZMarkup markup;
        EXPECT_FALSE(markup.SetDoc(text));
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(markup.GetDoc().ToStd(), "");
        EXPECT_FALSE(markup.FindChildElem());

        WriteBytes(Path("bad.xml"), text);
        EXPECT_FALSE(markup.Load(Path("bad.xml").c_str()));
    }
    QZMarkup markup;
    EXPECT_FALSE(markup.Load(Path("missing.xml").c_str()));
    EXPECT_TRUE(markup.SetDoc("")); // an empty text is an empty document
}

TEST_F(QZMarkupTest, BytesThatAreNotUtf8AreRefusedWhereverTheyStand)
{
    // Each sequence stands after runs of ASCII of every length up to two words, so that it
    // falls at every place of an 8-byte word; the refused ones also end the file.
    struct Case
    {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"two-byte", "\xC3\xA9", true},
        {"three-byte", "\xE6\xB8\xAF", true},
        {"four-byte", "\xF0\x9F\x98\x80", true},
        {"lone continuation", "\x80", false},
        {"lead without continuation", "\xC3(", false},
        {"overlong", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE2\x82", false},
        {"byte FF", "\xFF", false},
    };
    for (const Case& c : cases)
    {
        for (size_t run = 0; run <= 17; ++run)
        {
            SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(run));
            const std::string ascii(run, 'x');
            const std::string text = "<a>" + ascii + c.bytes + "</a>";
            WriteBytes(Path("bytes.xml"), text);
            QZMarkup markup;
            EXPECT_EQ(markup.Load(Path("bytes.xml").c_str()), c.accepted);
            EXPECT_EQ(markup.GetDoc().ToStd(), c.accepted ? text : "");
            if (c.accepted)
                continue;
            WriteBytes(Path("bytes.xml"), "<a>" + ascii + "</a>" + c.bytes);
            EXPECT_FALSE(markup.Load(Path("bytes.xml").c_str()));
        }
    }
}

TEST_F(QZMarkupTest, UnchangedDocumentGivesBackItsOwnText)
{
    // Readers cut the text at "<ovl:Terrains/>", so the text read must come back as it was,
    // also where the reader rewrites what it reads (references, line ends) and for a file
    // larger than one read.
    const std::string text =
        "<?xml version='1.0'?>\n<ovl:Scene x='1'>\n  <ovl:Terrains/>\n</ovl:Scene>\n";
    const std::string rewritten = "<a b='1 &amp; 2'>\r\n<c>x &lt; y&#65;</c>\r\n</a>";
    const std::string large = "<a>" + std::string(200000, 'x') + "&amp;</a>";
    for (const std::string& each : {rewritten, large})
    {
        SCOPED_TRACE(each.substr(0, 40));
        WriteBytes(Path("read.xml"), each);
        QZMarkup read;
        ASSERT_TRUE(read.Load(Path("read.xml").c_str()));
        EXPECT_EQ(read.GetDoc().ToStd(), each);
        std::string spare;
        EXPECT_EQ(read.GetDocUtf8View(spare), each);
    }
    WriteBytes(Path("scene.xml"), text);
    QZMarkup markup;
    ASSERT_TRUE(markup.Load(Path("scene.xml").c_str()));
    EXPECT_EQ(markup.GetDoc().ToStd(), text);
    ASSERT_TRUE(markup.FindChildElem("ovl:Terrains"));
    ASSERT_TRUE(markup.SetChildAttrib("n", "2"));
    EXPECT_NE(markup.GetDoc().ToStd().find("n=\"2\""), std::string::npos);
    std::string spare;
    EXPECT_EQ(markup.GetDocUtf8View(spare), markup.GetDoc().ToStd());
}

// A document whose texts were set is saved as the whole tree is written: the texts set in
// place, the rest as read where the writer spells it so, and in the writer's spelling where the
// file spelled it otherwise (references, line ends, quotes, spacing in tags, empty elements).
// The same whether the document was read from a file or set as text.
TEST_F(QZMarkupTest, ADocumentWithTextsSetIsSavedAsTheTreeIsWritten)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    struct Case
    {
        const char* read;
        // Each text set: the element (a child of the root) found by name, then its new text.
        std::vector<std::pair<const char*, const char*>> texts;
        const char* saved; // after the declaration
    };
    const Case cases[] = {
        {"<s><n>h</n><a>x</a><b k=\"1\">y</b></s>",
         {{"a", "../V/p.gcv"}, {"b", "z"}},
         "<s><n>h</n><a>../V/p.gcv</a><b k=\"1\">z</b></s>\n"},
        // Set out of document order, and one element set twice.
        {"<s><a>1</a><b>2</b><c>3</c></s>",
         {{"c", "C"}, {"a", "A"}, {"c", "CC"}},
         "<s><a>A</a><b>2</b><c>CC</c></s>\n"},
        {"<s>\n  <a>x</a>\n  <e></e>\n  <f/>\n</s>",
         {{"a", "y"}},
         "<s>\n  <a>y</a>\n  <e/>\n  <f/>\n</s>\n"},
        {"<s>\r\n<a>x</a>\r\n</s>", {{"a", "y"}}, "<s>\n<a>y</a>\n</s>\n"},
        {"<s><a>x</a><b>&#65;&apos;&quot;</b></s>", {{"a", "y"}}, "<s><a>y</a><b>A'\"</b></s>\n"},
        {"<s><a>x</a><b k='1' l=\"&quot;&amp;\">1 &gt; 0 &amp;&amp; 2 &lt; 3</b></s>",
         {{"a", "y"}},
         "<s><a>y</a><b k=\"1\" l=\"&quot;&amp;\">1 &gt; 0 &amp;&amp; 2 &lt; 3</b></s>\n"},
        {"<s><a>x</a><b>1 > 0</b></s>", {{"a", "y"}}, "<s><a>y</a><b>1 &gt; 0</b></s>\n"},
        {"<s><a>x</a><b k=\"\t1\n\">2</b></s>",
         {{"a", "y"}},
         "<s><a>y</a><b k=\" 1 \">2</b></s>\n"},
        {"<s ><a >x</a ><b  k = \"1\" /></s>", {{"a", "y"}}, "<s><a>y</a><b k=\"1\"/></s>\n"},
        {"<s><a>x</a><!--c--><?p q?><b><![CDATA[<c>]]></b></s>",
         {{"a", "y"}},
         "<s><a>y</a><!--c--><?p q?><b><![CDATA[<c>]]></b></s>\n"},
        // Texts that the writer escapes, an empty text, and an element read empty.
        {"<s><a>x</a><b>y</b><c/><d></d></s>",
         {{"a", "1 < 2 & 3 > 2"}, {"b", ""}, {"c", "t"}, {"d", "u"}},
         "<s><a>1 &lt; 2 &amp; 3 &gt; 2</a><b/><c>t</c><d>u</d></s>\n"},
        {"<s><a>x<!--c--></a><b>y<![CDATA[z]]></b></s>",
         {{"a", "1"}, {"b", "2"}},
         "<s><a><!--c-->1</a><b>2</b></s>\n"},
        {"<?xml version='1.0'?>\n<!--top--><s><a>x</a></s><!--end-->",
         {{"a", "y"}},
         "<!--top-->\n<s><a>y</a></s>\n<!--end-->\n"},
        // What stands inside values and end tags.
        {"<s><a>x</a><b k=\"1>2\" l=\"&apos;&lt;\">&quot;</b></s>",
         {{"a", "y"}},
         "<s><a>y</a><b k=\"1&gt;2\" l=\"'&lt;\">\"</b></s>\n"},
        {"<s><a>x</a><b>t</b\n></s >", {{"a", "y"}}, "<s><a>y</a><b>t</b></s>\n"},
        {u8"<s><a>Ärger</a><b>地形 \xEF\xBC\xA1</b></s>",
         {{"a", u8"Ä"}},
         u8"<s><a>Ä</a><b>地形 \xEF\xBC\xA1</b></s>\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.read);
        const std::string saved = declaration + c.saved;
        WriteBytes(Path("read.xml"), c.read);
        QZMarkup fromFile;
        QZMarkup fromText;
        ASSERT_TRUE(fromFile.Load(Path("read.xml").c_str()));
        ASSERT_TRUE(fromText.SetDoc(PltxUnicodeString(c.read)));
        for (QZMarkup* markup : {&fromFile, &fromText})
        {
            for (const auto& [name, text] : c.texts)
            {
                markup->ResetPos();
                ASSERT_TRUE(markup->FindChildElem(PltxUnicodeString(name)));
                ASSERT_TRUE(markup->SetChildData(PltxUnicodeString(text)));
            }
            ASSERT_TRUE(markup->Save(Path("saved.xml").c_str()));
            EXPECT_EQ(ReadBytes(Path("saved.xml")), saved);
        }
    }

    // Set as CDATA, and edited otherwise after a text was set.
    const std::string read = "<s><a>x</a><b>y</b></s>";
    WriteBytes(Path("read.xml"), read);
    QZMarkup markup;
    ASSERT_TRUE(markup.Load(Path("read.xml").c_str()));
    ASSERT_TRUE(markup.FindChildElem("a"));
    ASSERT_TRUE(markup.SetChildData("<c>", 1));
    EXPECT_EQ(markup.GetDoc().ToStd(), "<s><a><![CDATA[<c>]]></a><b>y</b></s>\n");
    ASSERT_TRUE(markup.FindChildElem("b"));
    ASSERT_TRUE(markup.SetChildAttrib("k", "v"));
    ASSERT_TRUE(markup.AddChildElem("n", "t"));
    EXPECT_EQ(markup.GetDoc().ToStd(), "<s><a><![CDATA[<c>]]></a><b k=\"v\">y</b><n>t</n></s>\n");
    ASSERT_TRUE(markup.FindChildElem("a") || (markup.ResetChildPos(), markup.FindChildElem("a")));
    ASSERT_TRUE(markup.SetChildData("z"));
    EXPECT_EQ(markup.GetDoc().ToStd(), "<s><a>z</a><b k=\"v\">y</b><n>t</n></s>\n");
}

TEST_F(QZMarkupTest, EditingRefusesWhatWouldBreakTheDocument)
{
    QZMarkup markup;
    EXPECT_FALSE(markup.AddChildElem("x")); // no main element
    ASSERT_TRUE(markup.AddElem("ovl:Root"));
    EXPECT_FALSE(markup.AddElem("second")); // one root only
    for (const char* name : {"", "a b", "<x>", "1a", "a\"b", "a/b"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(markup.AddChildElem(name));
        EXPECT_FALSE(markup.SetAttrib(name, "v"));
    }
    // Key index entries are named "ovl:" and a signed decimal hash.
    ASSERT_TRUE(markup.AddChildElem("ovl:-1234567", "title"));
    ASSERT_TRUE(markup.RemoveChildElem());
    ASSERT_TRUE(markup.AddChildElem("ovl:Inner", "text"));
    EXPECT_FALSE(markup.SetData("gone")); // the element holds elements: nothing is lost
    EXPECT_EQ(childNames(markup), "ovl:Inner,");
    markup.ResetChildPos();
    ASSERT_TRUE(markup.FindChildElem("ovl:Inner"));
    ASSERT_TRUE(markup.SetChildData("a < b & \"c\"]]>", 1));
    ASSERT_TRUE(markup.SetAttrib("k", "<&\"'>"));

    QZMarkup reread;
    ASSERT_TRUE(reread.SetDoc(markup.GetDoc()));
    ASSERT_TRUE(reread.FindElem("ovl:Root"));
    EXPECT_EQ(reread.GetAttrib("k").ToStd(), "<&\"'>");
    ASSERT_TRUE(reread.FindChildElem("ovl:Inner"));
    EXPECT_EQ(reread.GetChildData().ToStd(), "a < b & \"c\"]]>");
}

TEST_F(QZMarkupTest, RemoveElemMovesTheMainPositionBack)
{
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc("<r><a/><b/><c/></r>"));
    ASSERT_TRUE(markup.FindElem("r"));
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.FindElem("b"));
    ASSERT_TRUE(markup.RemoveElem());
    EXPECT_EQ(markup.GetTagName().ToStd(), "a");
    ASSERT_TRUE(markup.FindElem());
    EXPECT_EQ(markup.GetTagName().ToStd(), "c");
    ASSERT_TRUE(markup.AddElem("d", "4")); // after the main element
    ASSERT_TRUE(markup.OutOfElem());
    EXPECT_EQ(childNames(markup), "a,c,d,");
}

TEST_F(QZMarkupTest, FileIsSavedInTheEncodingItWasReadIn)
{
    struct Case
    {
        const char* name;
        std::string bytes;       // the file as written by another program
        int encoding;            // reported by GetEncoding
        std::string savedPrefix; // the saved file starts with these bytes
    };
    // "<?xml version="1.0" encoding="UTF-16"?><r><t>Grüße 𝄞</t></r>" in UTF-16 LE with BOM.
    const std::u16string text16 =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><t>Gr\u00FC\u00DFe \U0001D11E</t></r>";
    std::string utf16le("\xFF\xFE", 2);
    for (char16_t unit : text16)
    {
        utf16le += static_cast<char>(unit & 0xFF);
        utf16le += static_cast<char>(unit >> 8);
    }
    const Case cases[] = {
        {"UTF-16 LE", utf16le, QZMarkup::EncodingUtf16LE, std::string("\xFF\xFE<\0?\0", 6)},
        {"UTF-8",
         "<r><t>Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9D\x84\x9E</t></r>",
         250,
         "<?xml"},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF<r><t>Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9D\x84\x9E</t></r>",
         250,
         "\xEF\xBB\xBF<?xml"},
        // GB2312 has no musical symbol; it comes back as a character reference.
        {"GB2312",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><r><t>\xD6\xD0\xCE\xC4</t></r>",
         134,
         "<?xml version=\"1.0\" encoding=\"GB2312\"?>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Path("file.xml");
        WriteBytes(path, c.bytes);
        QZMarkup markup;
        ASSERT_TRUE(markup.Load(path.c_str()));
        EXPECT_EQ(markup.GetEncoding(), c.encoding);
        ASSERT_TRUE(markup.FindChildElem("t"));
        const PltxUnicodeString original = markup.GetChildData();
        ASSERT_TRUE(markup.SetChildData(original + u"\U0001D11E"));
        EXPECT_TRUE(markup.SetEncoding(markup.GetEncoding()));
        ASSERT_TRUE(markup.Save(path.c_str()));

        const std::string saved = ReadBytes(path);
        EXPECT_EQ(saved.compare(0, c.savedPrefix.size(), c.savedPrefix), 0);
        QZMarkup reread;
        ASSERT_TRUE(reread.Load(path.c_str()));
        EXPECT_EQ(reread.GetEncoding(), c.encoding);
        ASSERT_TRUE(reread.FindChildElem("t"));
        EXPECT_EQ(reread.GetChildData(), original + u"\U0001D11E");
    }
}

TEST_F(QZMarkupTest, NewDocumentSavesAsUtf8AndSaveFailuresAreReported)
{
    QZMarkup markup;
    EXPECT_EQ(markup.GetEncoding(), 250);
    EXPECT_FALSE(markup.Save(Path("empty.xml").c_str())); // nothing to save
    ASSERT_TRUE(markup.AddElem("GavronaTessaro4TForOrvalon"));
    ASSERT_TRUE(markup.AddChildElem("ovl:UserSettings"));
    ASSERT_TRUE(markup.IntoElem());
    ASSERT_TRUE(markup.AddChildElem("ovl:CachePath", "default"));
    ASSERT_TRUE(markup.OutOfElem());
    EXPECT_FALSE(markup.SetEncoding(99999));
    ASSERT_TRUE(markup.Save(Path("user.config").c_str()));
    EXPECT_EQ(ReadBytes(Path("user.config")).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0),
              0u);

    QZR::QZLogFile::GetInstance()->ClearRecords();
    WriteBytes(Path("file"), "x");
    EXPECT_FALSE(markup.Save(Path("file/user.config").c_str())); // no such folder
    EXPECT_TRUE(LoggedFailure());
}

TEST_F(QZMarkupTest, CacheSaveWritesWhatSaveWritesAndKeepsTheFileMode)
{
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc("<GavronaCache><ovl:Version>5</ovl:Version></GavronaCache>"));
    ASSERT_TRUE(markup.FindChildElem("ovl:Version"));
    ASSERT_TRUE(markup.SetChildData("6"));
    ASSERT_TRUE(markup.Save(Path("flushed.gcv").c_str()));
    WriteBytes(Path("cache.gcv"), "old");
    std::filesystem::permissions(Path("cache.gcv"), std::filesystem::perms(0640));
    ASSERT_TRUE(markup.SaveCache(Path("cache.gcv").c_str()));
    EXPECT_EQ(ReadBytes(Path("cache.gcv")), ReadBytes(Path("flushed.gcv")));
    EXPECT_EQ(std::filesystem::status(Path("cache.gcv")).permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root),
                            std::filesystem::directory_iterator()),
              2); // no temporary file left

    QZR::QZLogFile::GetInstance()->ClearRecords();
    EXPECT_FALSE(markup.SaveCache(Path("cache.gcv/x.gcv").c_str())); // no such folder
    EXPECT_TRUE(LoggedFailure());
}

TEST_F(QZMarkupTest, ACacheSaveReplacesWhateverFileStoodAtThePath)
{
    // What stood at the path: nothing, a file, a link to a file (the link is replaced, the file
    // it names stays), a link to nothing.
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}},
        {"a file", [](const std::string& path) { WriteBytes(path, "old"); }},
        {"a link to a file",
         [this](const std::string& path)
         {
             WriteBytes(Path("named.txt"), "named");
             std::filesystem::create_symlink(Path("named.txt"), path);
         }},
        {"a link to nothing",
         [this](const std::string& path)
         { std::filesystem::create_symlink(Path("missing.txt"), path); }},
    };
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc("<GavronaCache><ovl:Version>5</ovl:Version></GavronaCache>"));
    ASSERT_TRUE(markup.Save(Path("flushed.gcv").c_str()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = Path(c.what);
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/cache.gcv";
        c.make(path);
        ASSERT_TRUE(markup.SaveCache(path.c_str()));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(ReadBytes(path), ReadBytes(Path("flushed.gcv")));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  1); // no temporary file left
    }
    EXPECT_EQ(ReadBytes(Path("named.txt")), "named");
}

TEST_F(QZMarkupTest, SavedDocumentMeansWhatWasRead)
{
    // Conformance documents: processing instructions and comments around the root, white space
    // in mixed content, attribute defaults, character references to carriage returns, tabs and
    // line feeds in texts and attribute values, a document in ISO-8859-1.
    for (const char* name :
         {"inC14N1.xml", "inC14N2.xml", "inC14N3.xml", "inC14N4.xml", "inC14N6.xml"})
    {
        SCOPED_TRACE(name);
        const std::string original = Path(name);
        std::filesystem::copy_file(std::string(KOTOOLKIT_TEST_DATA) + "/" + name, original);
        std::filesystem::copy_file(std::string(KOTOOLKIT_TEST_DATA) + "/doc.dtd",
                                   Path("doc.dtd"),
                                   std::filesystem::copy_options::skip_existing);
        QZMarkup markup;
        ASSERT_TRUE(markup.Load(original.c_str()));
        ASSERT_TRUE(markup.Save(Path("saved.xml").c_str()));
        EXPECT_EQ(meaningOf(Path("saved.xml")), meaningOf(original));
        EXPECT_EQ(canonicalForm(Path("saved.xml")), canonicalForm(original));

        // An edit writes the rest back as it was, without added layout.
        ASSERT_TRUE(markup.FindElem());
        ASSERT_TRUE(markup.SetAttrib("edited", "1"));
        ASSERT_TRUE(markup.Save(Path("edited.xml").c_str()));
        std::string edited = meaningOf(Path("edited.xml"));
        const size_t mark = edited.find(" edited=[1]");
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(edited.erase(mark, 11), meaningOf(original));
    }

    QZMarkup markup;
    ASSERT_TRUE(markup.Load(Path("inC14N4.xml").c_str()));
    ASSERT_TRUE(markup.FindChildElem("norm"));
    EXPECT_EQ(markup.GetChildAttrib("attr").ToStd(), " '    \r\n\t   ' ");
    ASSERT_TRUE(markup.SetChildAttrib("attr", markup.GetChildAttrib("attr")));
    QZMarkup reread;
    ASSERT_TRUE(reread.SetDoc(markup.GetDoc()));
    ASSERT_TRUE(reread.FindChildElem("norm"));
    EXPECT_EQ(reread.GetChildAttrib("attr").ToStd(), " '    \r\n\t   ' ");
    reread.ResetChildPos();
    ASSERT_TRUE(reread.FindChildElem("text"));
    EXPECT_EQ(reread.GetChildData().ToStd(), "First line\r\nSecond line");
}

// Each character from U+0001 to U+00FF, and characters whose UTF-8 begins with 0xEF (the first
// byte of a kept reference), between two letters of a text and of an attribute value: written
// as it stands or as the reference it has always been written as, and read back the same.
TEST_F(QZMarkupTest, EveryCharacterIsWrittenAsBeforeAndReadsBackTheSame)
{
    std::vector<char32_t> characters;
    for (char32_t c = 1; c <= 0xFF; ++c)
        characters.push_back(c);
    characters.insert(characters.end(), {0xE000, 0xF8FF, 0xFEFF, 0xFFFD, 0x1F600});
    // The reference written for a character, in a text or in an attribute value; empty when it
    // is written as it stands.
    const auto referenceFor = [](char32_t c, bool attribute) -> std::string
    {
        switch (c)
        {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return attribute ? "&quot;" : "";
        case '\t':
        case '\n':
            return attribute ? "&#" + std::to_string(c) + ";" : "";
        default:
            return c < 0x20 ? "&#" + std::to_string(c) + ";" : "";
        }
    };
    for (const char32_t c : characters)
    {
        SCOPED_TRACE(static_cast<unsigned>(c));
        std::u16string utf16 = u"a";
        if (c > 0xFFFF)
            utf16 += {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
        else
            utf16 += static_cast<char16_t>(c);
        utf16 += u"b";
        const PLTX::PltxUnicodeString value(utf16.c_str());
        const std::string plain = value.ToStd();
        QZMarkup markup;
        ASSERT_TRUE(markup.SetDoc(u"<r v=\"\">x</r>"));
        ASSERT_TRUE(markup.FindElem());
        ASSERT_TRUE(markup.SetData(value));
        ASSERT_TRUE(markup.SetAttrib(u"v", value));
        const std::string character = plain.substr(1, plain.size() - 2);
        const std::string inText = referenceFor(c, false);
        const std::string inAttribute = referenceFor(c, true);
        const std::string expected = "<r v=\"a" + (inAttribute.empty() ? character : inAttribute) +
                                     "b\">a" + (inText.empty() ? character : inText) + "b</r>";
        EXPECT_EQ(expected + "\n", markup.GetDoc().ToStd());

        QZMarkup reread;
        ASSERT_TRUE(reread.SetDoc(markup.GetDoc()));
        ASSERT_TRUE(reread.FindElem());
        EXPECT_EQ(plain, reread.GetData().ToStd());
        EXPECT_EQ(plain, reread.GetAttrib(u"v").ToStd());
    }
}

TEST_F(QZMarkupTest, BytesReadWhereTheyStandReadAsACopyOfThemReads)
{
    // The tree made where the bytes stand is the tree made from a copy of them: refused alike,
    // read alike, saved alike. Only the text read is not kept, so that `GetDoc` writes the
    // document out, meaning what was read.
    std::vector<std::pair<std::string, std::string>> documents;
    for (const char* name :
         {"inC14N1.xml", "inC14N2.xml", "inC14N3.xml", "inC14N4.xml", "inC14N6.xml"})
        documents.emplace_back(name, ReadBytes(std::string(KOTOOLKIT_TEST_DATA) + "/" + name));
    documents.emplace_back(
        "declared entities",
        "<!DOCTYPE a [<!ENTITY e 'x &#38;amp; y'>]>\r\n<a b='&e;'>&e;\r\n<c/></a>");
    documents.emplace_back("UTF-16", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 16));
    documents.emplace_back("UTF-8 with its mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>");
    documents.emplace_back("not UTF-8", "<a>\xC3</a>");
    documents.emplace_back("malformed", "<a><b></a>");
    documents.emplace_back("two roots", "<a/><b/>");
    documents.emplace_back("too deep", nested(257));
    for (const auto& [name, bytes] : documents)
    {
        SCOPED_TRACE(name);
        QZMarkup copied;
        QZMarkup inPlace;
        const bool reads = copied.LoadBytes(bytes, "copied");
        ASSERT_EQ(reads, inPlace.LoadBytesToRead(std::string(bytes), "in place"));
        if (!reads)
        {
            EXPECT_EQ("", inPlace.GetDoc().ToStd());
            continue;
        }
        EXPECT_EQ(copied.GetEncoding(), inPlace.GetEncoding());
        ASSERT_TRUE(copied.FindElem());
        ASSERT_TRUE(inPlace.FindElem());
        EXPECT_EQ(copied.GetData().ToStd(), inPlace.GetData().ToStd());
        EXPECT_EQ(childNames(copied), childNames(inPlace));

        ASSERT_TRUE(copied.Save(Path("copied.xml").c_str()));
        ASSERT_TRUE(inPlace.Save(Path("in-place.xml").c_str()));
        EXPECT_EQ(ReadBytes(Path("copied.xml")), ReadBytes(Path("in-place.xml")));
        QZMarkup written;
        ASSERT_TRUE(written.SetDoc(inPlace.GetDoc()));
        ASSERT_TRUE(written.Save(Path("written.xml").c_str()));
        EXPECT_EQ(meaningOf(Path("written.xml")), meaningOf(Path("copied.xml")));
    }
}

TEST_F(QZMarkupTest, DeclarationKeepsItsOrderAndMixedContentItsSpaces)
{
    struct Case
    {
        const char* text;
        const char* savedStart; // the saved file begins so
        const char* kept;       // and holds this
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" standalone=\"yes\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
         "<r/>"},
        {"<?xml standalone='no' version='1.1'?><r/>",
         "<?xml version=\"1.1\" encoding=\"UTF-8\" standalone=\"no\"?>",
         "<r/>"},
        {"<p><b>bold</b> <i>italic</i>\n<u>u</u></p>", "<?xml", "</b> <i>italic</i>\n<u>"},
        {"<p> <![CDATA[ a ]]> </p>", "<?xml", "<p> <![CDATA[ a ]]> </p>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        QZMarkup markup;
        ASSERT_TRUE(markup.SetDoc(c.text));
        ASSERT_TRUE(markup.Save(Path("saved.xml").c_str()));
        const std::string saved = ReadBytes(Path("saved.xml"));
        EXPECT_EQ(saved.rfind(c.savedStart, 0), 0u) << saved;
        EXPECT_NE(saved.find(c.kept), std::string::npos) << saved;
        pugi::xml_document strict;
        EXPECT_TRUE(strict.load_string(saved.c_str()));
    }
    // Every character of mixed content is data, white space beside elements included.
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc("<r>\n  <a>  </a>\n  <b>x<c/> y </b>\n</r>"));
    ASSERT_TRUE(markup.FindElem("r"));
    EXPECT_EQ(markup.GetData().ToStd(), "\n  \n  \n");
    ASSERT_TRUE(markup.FindChildElem("a"));
    EXPECT_EQ(markup.GetChildData().ToStd(), "  ");
    ASSERT_TRUE(markup.FindChildElem("b"));
    EXPECT_EQ(markup.GetChildData().ToStd(), "x y ");
}

TEST_F(QZMarkupTest, DeclaredEntitiesAreExpandedWithinBounds)
{
    const std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">"
                               "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
                               "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">"
                               "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">"
                               "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">"
                               "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">"
                               "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">"
                               "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">"
                               "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">"
                               "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">"
                               "]><r a=\"&l9;\">&l9;</r>";
    const char* const refused[] = {
        "<r>&nbsp;</r>",                                             // not declared
        "<!DOCTYPE r [<!ENTITY e \"a&e;\">]><r>&e;</r>",             // refers to itself
        "<!DOCTYPE r [<!ENTITY e \"<b/>\">]><r a=\"&e;\"/>",         // '<' in an attribute
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"w.txt\">]><r a=\"&e;\"/>", // external in an attribute
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"w.gif\" NDATA gif>]><r>&e;</r>", // unparsed
        "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE r SYSTEM \"r.dtd\"><r>&u;</r>",
        laughs.c_str(),
    };
    for (const char* text : refused)
    {
        SCOPED_TRACE(text);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        QZMarkup markup;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(markup.SetDoc(text));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(LoggedFailure());
        EXPECT_EQ(markup.GetDoc().ToStd(), "");
    }

    // Entities in content and attribute values, nested, with quotes, markup and references.
    const std::string text = "<!DOCTYPE r [<!ENTITY q 'say \"hi\" &amp; go'>"
                             "<!ENTITY n \"&q;!\"><!ENTITY m \"<b>&#38;#60;&#38;amp;</b>\">]>"
                             "<r a=\"&n;\" c='&n;'>&n; &amp;n; &m;<![CDATA[&n;]]><!--&n;--></r>";
    QZMarkup markup;
    ASSERT_TRUE(markup.SetDoc(text.c_str()));
    EXPECT_EQ(markup.GetDoc().ToStd(), text); // the text as read while nothing changed
    ASSERT_TRUE(markup.FindElem("r"));
    EXPECT_EQ(markup.GetAttrib("a").ToStd(), "say \"hi\" & go!");
    EXPECT_EQ(markup.GetAttrib("c").ToStd(), "say \"hi\" & go!");
    EXPECT_EQ(markup.GetAttribUtf8("c"), "say \"hi\" & go!");
    EXPECT_EQ(markup.GetAttribUtf8("absent"), "");
    EXPECT_EQ(markup.GetData().ToStd(), "say \"hi\" & go! &n; &n;");
    ASSERT_TRUE(markup.FindChildElem("b"));
    EXPECT_EQ(markup.GetChildData().ToStd(), "<&");
    ASSERT_TRUE(markup.SetAttrib("x", "1"));
    QZMarkup reread;
    ASSERT_TRUE(reread.SetDoc(markup.GetDoc()));
    ASSERT_TRUE(reread.FindElem("r"));
    EXPECT_EQ(reread.GetAttrib("a").ToStd(), "say \"hi\" & go!");
    EXPECT_EQ(reread.GetData().ToStd(), "say \"hi\" & go! &n; &n;");
}

// References the reader cannot expand stay references: nothing outside the document is read, and
// they are written back as they stood.
TEST_F(QZMarkupTest, UnexpandableReferencesAreKeptAndWrittenBack)
{
    WriteBytes(Path("x.txt"), "outside");
    WriteBytes(Path("r.dtd"), "<!ENTITY u \"outside\">");
    const std::string text = "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY x SYSTEM \"x.txt\">"
                             "<!ENTITY i \"in &x; side\">]>"
                             "<r a=\"1&u;2\">&u; &amp;u; &x; &i;<![CDATA[&x;]]></r>";
    WriteBytes(Path("kept.xml"), text);
    QZMarkup markup;
    ASSERT_TRUE(markup.Load(Path("kept.xml").c_str()));
    EXPECT_EQ(markup.GetDoc().ToStd(), text);
    ASSERT_TRUE(markup.FindElem("r"));
    EXPECT_EQ(markup.GetData().ToStd(), "&u; &u; &x; in &x; side&x;");
    EXPECT_EQ(markup.GetAttrib("a").ToStd(), "12"); // as a reader that skips them gives it
    EXPECT_EQ(markup.GetAttribUtf8("a"), "12");
    std::string spare;
    EXPECT_EQ(markup.GetAttribUtf8View("a", spare), "12");
    ASSERT_TRUE(markup.SetAttrib("b", "3"));
    ASSERT_TRUE(markup.Save(Path("saved.xml").c_str()));
    const std::string saved = ReadBytes(Path("saved.xml"));
    EXPECT_NE(saved.find("<r a=\"1&u;2\" b=\"3\">&u; &amp;u; &x; in &x; side<![CDATA[&x;]]></r>"),
              std::string::npos)
        << saved;
    QZMarkup reread;
    ASSERT_TRUE(reread.Load(Path("saved.xml").c_str()));
    ASSERT_TRUE(reread.FindElem("r"));
    EXPECT_EQ(reread.GetData().ToStd(), "&u; &u; &x; in &x; side&x;");

    // A child's text read in UTF-8 is the text read as an engine string, kept references too.
    QZMarkup outer;
    ASSERT_TRUE(outer.SetDoc("<!DOCTYPE o [<!ENTITY x SYSTEM \"x.txt\">]>"
                             "<o><c>h\xC3\xA9 &x;<![CDATA[<&>]]></c></o>"));
    ASSERT_TRUE(outer.FindChildElem("c"));
    EXPECT_EQ(outer.GetChildDataUtf8(), "h\xC3\xA9 &x;<&>");
    EXPECT_EQ(outer.GetChildData().ToStd(), outer.GetChildDataUtf8());
    ASSERT_TRUE(outer.SetDoc("<o v=\"h\xC3\xA9 &#x1F600;\"/>") && outer.FindElem("o"));
    EXPECT_EQ(outer.GetAttribUtf8("v"), "h\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(outer.GetAttrib("v").ToStd(), outer.GetAttribUtf8("v"));
    EXPECT_EQ(outer.GetAttribUtf8View("v", spare), outer.GetAttribUtf8("v"));
    EXPECT_EQ(outer.GetAttribUtf8View("absent", spare), "");

    // Declarations after a parameter entity reference are left unread, as they may be
    // overridden; a standalone document reads them.
    QZMarkup late;
    ASSERT_TRUE(late.SetDoc("<!DOCTYPE r [<!ENTITY % p \"\">%p;<!ENTITY e \"x\">]><r>&e;</r>"));
    ASSERT_TRUE(late.FindElem("r"));
    EXPECT_EQ(late.GetData().ToStd(), "&e;");
    ASSERT_TRUE(late.SetDoc("<?xml version=\"1.0\" standalone=\"yes\"?>"
                            "<!DOCTYPE r [<!ENTITY % p \"\">%p;<!ENTITY e \"x\">]><r>&e;</r>"));
    ASSERT_TRUE(late.FindElem("r"));
    EXPECT_EQ(late.GetData().ToStd(), "x");

    // Texts with the two characters that mark kept references are no XML and are refused.
    const std::string marks = "\xEF\xBF\xBFu\xEF\xBF\xBE";
    EXPECT_FALSE(late.SetData(marks.c_str()));
    EXPECT_FALSE(late.SetAttrib("m", marks.c_str()));
    EXPECT_FALSE(late.AddChildElem("m", marks.c_str()));
    EXPECT_FALSE(reread.SetDoc(("<r>" + marks + "</r>").c_str()));
}

// Bytes holding U+FFFE or U+FFFF anywhere are refused by every load, with a log record; the
// characters beside them are read.
TEST_F(QZMarkupTest, LoadedBytesWithTheTwoReferenceMarksAreRefused)
{
    const struct
    {
        const char* bytes;
        bool read;
    } cases[] = {
        {"<r>a\xEF\xBF\xBE</r>", false},
        {"<r>\xEF\xBF\xBF</r>", false},
        {"<r a=\"\xC3\xA9\xEF\xBF\xBE\"/>", false},
        {"\xEF\xBB\xBF<r>\xEF\xBF\xBF</r>", false},
        {"<r>\xF0\x9F\x98\x80 \xEF\xBF\xBE</r>", false},
        {"<r><!--\xEF\xBF\xBF--></r>", false},
        {"<r>\xEF\xBF\xBD\xEF\xBF\xBC\xEF\xBE\xBF\xEE\xBF\xBF</r>", true},
        {"\xEF\xBB\xBF<r>\xC3\xA9</r>", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        for (int way = 0; way < 3; ++way)
        {
            SCOPED_TRACE(way);
            QZR::QZLogFile::GetInstance()->ClearRecords();
            QZMarkup markup;
            const std::string bytes = c.bytes;
            const bool read = way == 0   ? markup.LoadBytes(bytes, "bytes")
                              : way == 1 ? markup.LoadBytesToRead(std::string(bytes), "bytes")
                                         : (WriteBytes(Path("marks.xml"), bytes),
                                            markup.Load(Path("marks.xml").c_str()));
            EXPECT_EQ(c.read, read);
            EXPECT_EQ(!c.read, LoggedFailure());
            EXPECT_EQ(c.read, markup.FindElem("r"));
        }
    }
}

// A character reference to U+FFFE or U+FFFF, which no XML document may hold, refuses the
// document as the characters themselves do, with a log record of the reason, by every way of
// reading; the same text in a comment, CDATA section or processing instruction is no reference.
TEST_F(QZMarkupTest, ReferencesToTheTwoReferenceMarksAreRefused)
{
    const struct
    {
        const char* text;
        const char* refers; // "" for a document read
    } cases[] = {
        {"<r>&#xFFFF;</r>", "U+FFFF"},
        {"<r>a&#xfffe;b</r>", "U+FFFE"},
        {"<r>&#65535;</r>", "U+FFFF"},
        {"<r>&#65534;</r>", "U+FFFE"},
        {"<r a=\"&#x0000FFFF;\"/>", "U+FFFF"},
        {"<?xml version=\"1.0\"?><!-- a --><r>&#xFFFD;<![CDATA[b]]>&#65535;</r>", "U+FFFF"},
        {"<!DOCTYPE r [<!ENTITY e \"&#xFFFF;\">]><r>&e;</r>", "U+FFFF"},
        {"<!DOCTYPE r [<!ENTITY e \"&#38;#xFFFF;n&#38;#xFFFE;\">]><r>&e;</r>", "U+FFFF"},
        {"<!DOCTYPE r [<!ENTITY e \"<!--\">]><r>&#xFFFF;<!-- --></r>", "U+FFFF"},
        {"<!DOCTYPE r SYSTEM \"<?x\"><r>&#xFFFF;</r>", "U+FFFF"},
        {"<r a=\"<?\">&#xFFFE;</r>", "U+FFFE"},
        {"<r><!-- &#xFFFF; --><![CDATA[&#65534;]]><?p &#xFFFF;?>&#xFFFD;&#x10FFFF;</r>", ""},
        {"<r>&#x1FFFF; &#131071; &#xFFFFF;</r>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const bool read = *c.refers == 0;
        for (int way = 0; way < 3; ++way)
        {
            SCOPED_TRACE(way);
            QZR::QZLogFile::GetInstance()->ClearRecords();
            QZMarkup markup;
            const bool done = way == 0   ? markup.SetDoc(c.text)
                              : way == 1 ? markup.LoadBytes(std::string(c.text), "bytes")
                                         : (WriteBytes(Path("refs.xml"), c.text),
                                            markup.Load(Path("refs.xml").c_str()));
            EXPECT_EQ(read, done);
            EXPECT_EQ(read, markup.FindElem("r"));
            if (!read)
            {
                EXPECT_TRUE(gavrona::testsupport::LogHolds(
                    std::string("the text refers to ") + c.refers + ", which is no XML character"));
            }
        }
    }
}

// A child's text and an attribute value read without a copy are the texts read in UTF-8,
// whatever parts they are made of.
TEST_F(QZMarkupTest, AChildTextReadInPlaceIsTheTextReadInUtf8)
{
    const char* const documents[] = {
        "<o a=\"plain\"><c>plain</c></o>",
        "<o><c>h\xC3\xA9 &amp; &#x1F600; and a text longer than a short string</c></o>",
        "<o><c><![CDATA[<&>]]></c></o>",
        "<o><c>text <![CDATA[and data]]> after</c></o>",
        "<o><c>one<!-- between -->two</c></o>",
        "<o><c>in <b>bold</b> out</c></o>",
        "<!DOCTYPE o [<!ENTITY x SYSTEM \"x.txt\">]><o><c>kept &x; here</c></o>",
        "<!DOCTYPE o SYSTEM \"o.dtd\"><o a=\"1&u;2\"><c>&u;</c></o>",
        "<o><c/></o>",
        "<o><c><b/></c></o>",
        "<o/>",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        QZMarkup markup;
        ASSERT_TRUE(markup.SetDoc(document));
        ASSERT_TRUE(markup.FindElem());
        markup.FindChildElem();
        std::string spare = "left over";
        EXPECT_EQ(markup.GetChildDataUtf8View(spare), markup.GetChildDataUtf8());
        EXPECT_EQ(markup.GetAttribUtf8View("a", spare), markup.GetAttribUtf8("a"));
    }
}

// What another reader reads in one element of a document (see data/xmlconf/make-expected.py).
struct ReadElement
{
    int depth = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
};

std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// The documents of data/xmlconf/expected.txt, each with its elements in document order.
std::vector<std::pair<std::string, std::vector<ReadElement>>> readExpected(const std::string& path)
{
    std::vector<std::pair<std::string, std::vector<ReadElement>>> documents;
    std::ifstream file(path, std::ios::binary);
    std::stringstream lines;
    lines << file.rdbuf();
    for (std::string line; std::getline(lines, line);)
    {
        const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
        if (line[0] == 'F')
            documents.push_back({rest, {}});
        else if (line[0] == 'E')
        {
            const size_t space = rest.find(' ');
            documents.back().second.push_back({std::stoi(rest), rest.substr(space + 1), {}, {}});
        }
        else if (line[0] == 'A')
        {
            const size_t space = rest.find(' ');
            documents.back().second.back().attributes.emplace_back(
                rest.substr(0, space), unescaped(rest.substr(space + 1)));
        }
        else if (line[0] == 'T')
            documents.back().second.back().text = unescaped(rest);
    }
    return documents;
}

// Walks every element in document order and compares it with what another reader read.
void expectReadAs(QZMarkup& markup, const std::vector<ReadElement>& expected)
{
    size_t next = 0;
    std::function<void(int)> walk = [&](int depth)
    {
        while (markup.FindElem())
        {
            ASSERT_LT(next, expected.size());
            const ReadElement& element = expected[next++];
            SCOPED_TRACE("element " + std::to_string(next) + " <" + element.name + ">");
            EXPECT_EQ(depth, element.depth);
            EXPECT_EQ(markup.GetTagName().ToStd(), element.name);
            for (const auto& [name, value] : element.attributes)
                EXPECT_EQ(markup.GetAttrib(name.c_str()).ToStd(), value) << name;
            EXPECT_EQ(markup.GetData().ToStd(), element.text);
            // Each child's text reads the same whichever way it is asked for.
            markup.ResetChildPos();
            while (markup.FindChildElem())
            {
                std::string spare;
                const std::string text = markup.GetChildDataUtf8();
                EXPECT_EQ(markup.GetChildDataUtf8View(spare), text);
                EXPECT_EQ(markup.GetChildData().ToStd(), text);
            }
            markup.ResetChildPos();
            ASSERT_TRUE(markup.IntoElem());
            walk(depth + 1);
            ASSERT_TRUE(markup.OutOfElem());
        }
    };
    markup.ResetPos();
    walk(0);
    EXPECT_EQ(next, expected.size());
}

// Conformance documents with external entities, external declarations, parameter entities,
// entities holding CDATA sections or line ends, and mixed content: every element, attribute and
// character of text reads as another reader reads it, before and after a save.
TEST_F(QZMarkupTest, ConformanceDocumentsReadAsAnotherReaderReadsThem)
{
    const std::string folder = std::string(KOTOOLKIT_TEST_DATA) + "/xmlconf";
    std::filesystem::copy(folder, Path("xmlconf"), std::filesystem::copy_options::recursive);
    const auto documents = readExpected(folder + "/expected.txt");
    ASSERT_FALSE(documents.empty());
    for (const auto& [file, elements] : documents)
    {
        SCOPED_TRACE(file);
        QZMarkup markup;
        const std::string saved = Path("xmlconf/" + file + ".saved");
        QZMarkup reread;
        if (!markup.Load(Path("xmlconf/" + file).c_str()))
        {
            ADD_FAILURE() << "refused";
            continue;
        }
        expectReadAs(markup, elements);
        EXPECT_TRUE(markup.Save(saved.c_str()));
        EXPECT_TRUE(reread.Load(saved.c_str()));
        {
            SCOPED_TRACE("saved");
            expectReadAs(reread, elements);
        }
        // Read to be walked, where texts stand in their elements.
        SCOPED_TRACE("walked");
        QZMarkup walked;
        bool ran = false;
        EXPECT_TRUE(walked.WalkBytes(ReadBytes(Path("xmlconf/" + file)),
                                     file.c_str(),
                                     [&]
                                     {
                                         ran = true;
                                         expectReadAs(walked, elements);
                                     }));
        EXPECT_TRUE(ran);
    }
}

TEST_F(QZMarkupTest, AWalkedDocumentIsOnlyReadAndIsDroppedAfterTheWalk)
{
    QZMarkup markup;
    bool ran = false;
    const auto walk = [&]
    {
        ran = true;
        ASSERT_TRUE(markup.FindElem("r"));
        ASSERT_TRUE(markup.FindChildElem("a"));
        EXPECT_EQ(markup.GetChildData().ToStd(), "text");
        // Nothing loads, changes or writes the document while it is walked.
        EXPECT_FALSE(markup.SetChildData("changed"));
        EXPECT_FALSE(markup.SetAttrib("n", "1"));
        EXPECT_FALSE(markup.AddChildElem("b"));
        EXPECT_FALSE(markup.RemoveChildElem());
        EXPECT_FALSE(markup.LoadBytes(std::string("<other/>"), "other"));
        EXPECT_FALSE(markup.SetDoc("<other/>"));
        EXPECT_FALSE(markup.Save(Path("walked.xml").c_str()));
        EXPECT_TRUE(markup.GetDoc().IsEmpty());
        EXPECT_TRUE(markup.GetSubDoc().IsEmpty());
        std::string spare;
        EXPECT_TRUE(markup.GetDocUtf8View(spare).empty());
        EXPECT_FALSE(markup.WalkBytes(std::string("<other/>"), "other", [] {}));
        EXPECT_EQ(markup.GetChildData().ToStd(), "text");
        // A text that stands in its element comes before the parts after it.
        for (const char* name : {"b", "c"})
        {
            ASSERT_TRUE(markup.FindChildElem(name));
            EXPECT_EQ(markup.GetChildDataUtf8View(spare), "onetwo");
            EXPECT_EQ(markup.GetChildData().ToStd(), "onetwo");
        }
    };
    ASSERT_TRUE(markup.WalkBytes(
        std::string("<r><a>text</a><b>one<![CDATA[two]]></b><c>one<!--x-->two</c></r>"),
        "walked",
        walk));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(std::filesystem::exists(Path("walked.xml")));
    markup.ResetPos();
    EXPECT_FALSE(markup.FindElem());
    // Usable as ever afterwards.
    ASSERT_TRUE(markup.LoadBytes(std::string("<r><a>text</a></r>"), "loaded"));
    ASSERT_TRUE(markup.FindElem("r"));
    EXPECT_TRUE(markup.SetAttrib("n", "1"));

    // Bytes that do not read are not walked.
    ran = false;
    EXPECT_FALSE(markup.WalkBytes(std::string("<r><a>"), "broken", [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// How many levels of elements a walk into the first element of each level reaches.
int walkDown(QZMarkup& markup)
{
    int levels = 0;
    markup.ResetPos();
    while (markup.FindElem() && markup.IntoElem())
        ++levels;
    return levels;
}

TEST_F(QZMarkupTest, NestingIsBoundedAndWritingStaysLinear)
{
    struct Case
    {
        int depth;
        bool accepted;
    };
    const Case cases[] = {{256, true}, {257, false}, {20000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const std::string text = nested(c.depth);
        WriteBytes(Path("deep.xml"), text);
        QZMarkup markup;
        // A walk beside the check of the depth gets no deeper than any document may nest.
        int deepest = 0;
        QZMarkup walked;
        EXPECT_EQ(walked.WalkBytes(std::string(text), "deep", [&] { deepest = walkDown(walked); }),
                  c.accepted);
        EXPECT_EQ(deepest, std::min(c.depth, 256));
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_EQ(markup.Load(Path("deep.xml").c_str()), c.accepted);
        EXPECT_EQ(markup.SetDoc(text.c_str()), c.accepted);
        EXPECT_EQ(LoggedFailure(), !c.accepted);
        if (!c.accepted)
            continue;
        ASSERT_TRUE(markup.FindElem("e"));
        ASSERT_TRUE(markup.SetAttrib("n", "1"));
        ASSERT_TRUE(markup.Save(Path("deep.xml").c_str()));
        // Only the declaration and the attribute are added: no indentation per level.
        EXPECT_LT(ReadBytes(Path("deep.xml")).size(), text.size() + 64);
    }
}

TEST_F(QZMarkupTest, NestingIsBoundedWhereverTheDeepestElementStands)
{
    // The deepest element ends the last branch, after a shallow child, text, a comment and a
    // processing instruction; the deepest holds a comment and a CDATA section, no element.
    const auto lateNesting = [](int depth)
    {
        std::string text = "<e><f>y</f> text <!-- c --><?p x?>";
        for (int i = 1; i < depth; ++i)
            text += "<e>";
        text += "<!-- deepest --><![CDATA[z]]>";
        for (int i = 1; i < depth; ++i)
            text += "</e>";
        return text + "<f/></e>";
    };
    for (const auto& [depth, accepted] : {std::pair{256, true}, std::pair{257, false}})
    {
        SCOPED_TRACE(depth);
        const std::string text = lateNesting(depth);
        WriteBytes(Path("deep.xml"), text);
        QZMarkup markup;
        EXPECT_EQ(markup.Load(Path("deep.xml").c_str()), accepted);
        EXPECT_EQ(markup.SetDoc(text.c_str()), accepted);
        EXPECT_EQ(markup.WalkBytes(std::string(text), "late", [] {}), accepted);
    }

    // The tightest nesting, seven bytes a level, with one sibling of each kind after the element
    // at one level: the text from that element to its sibling is just long enough to hold the
    // elements nested inside it.
    const auto tightNesting = [](int depth, int siblingLevel, const std::string& sibling)
    {
        std::string text = "<e/>";
        for (int level = depth - 1; level >= 1; --level)
            text = "<e>" + text + (level + 1 == siblingLevel ? sibling : "") + "</e>";
        return text;
    };
    for (const char* sibling : {"<s/>", "t", "<!--c-->", "<![CDATA[c]]>", "<?p?>"})
    {
        for (const int siblingLevel : {2, 256})
        {
            for (const auto& [depth, accepted] : {std::pair{256, true}, std::pair{257, false}})
            {
                SCOPED_TRACE(std::string(sibling) + " at " + std::to_string(siblingLevel) +
                             ", depth " + std::to_string(depth));
                const std::string text = tightNesting(depth, siblingLevel, sibling);
                QZMarkup markup;
                EXPECT_EQ(markup.SetDoc(text.c_str()), accepted);
                EXPECT_EQ(markup.LoadBytesToRead(std::string(text), "tight"), accepted);
                EXPECT_EQ(markup.WalkBytes(std::string(text), "tight", [] {}), accepted);
            }
        }
    }
}

} // namespace
