#include <KoToolkit/QZMarkup.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
using QZR::QZMarkup;

// A document of many elements, each text first inside its element, some beside a child, and a
// branch nested `depth` deep after them.
std::string Document(int depth)
{
    std::string text = "<r>\n";
    for (int i = 0; i < 2000; ++i)
        text += "<e n=\"" + std::to_string(i) + "\">t" + std::to_string(i) +
                (i % 3 == 0 ? "<c/>" : "") + "</e>\n";
    for (int i = 1; i < depth; ++i)
        text += "<d>";
    for (int i = 1; i < depth; ++i)
        text += "</d>";
    return text + "</r>";
}

// The depth is checked on a thread of its own while the walk reads the tree: every text reads
// whole, and a document nesting too deep is refused after its walk.
TEST(QZMarkupWalk, ReadsBesideTheCheckOfTheDepth)
{
    for (const auto& [depth, accepted] : {std::pair{256, true}, std::pair{300, false}})
    {
        SCOPED_TRACE(depth);
        QZMarkup markup;
        int read = 0;
        const auto walk = [&]
        {
            ASSERT_TRUE(markup.FindElem("r"));
            while (markup.FindChildElem("e"))
            {
                std::string spare;
                read +=
                    markup.GetChildDataUtf8View(spare) == "t" + markup.GetChildAttrib("n").ToStd();
            }
        };
        EXPECT_EQ(markup.WalkBytes(Document(depth), "walked", walk), accepted);
        EXPECT_EQ(read, 2000);
    }
}
} // namespace
