/*
 * Loads a terrain description document, with its bounds and an optional grid of heights over them,
 * and holds it with the terrain's name, caption, visibility, access key and render settings.
 * OpenDocument reads the main element and the grid through the helpers above it, and only then
 * takes the object's mutex to set everything at once, so readers never see a half-done open. Every
 * getter and setter takes that same mutex. The grid is handed out as a shared pointer, so a caller
 * keeps a grid alive after a later open replaces it. A process-wide flag can refuse every new
 * access key.
 */
#include <KoBase/PltxNumberText.h>
#include <KoBase/QZCallJournal.h>
#include <KoRender/QZHeightGrid.h>
#include <KoRender/QZTerrainAccessor.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace QZR
{
namespace
{
// Shared by every accessor in the process, and atomic so SetAccessKey can read it without the
// object's mutex.
std::atomic<bool> g_accessKeyRefused{false};

/// The text of the first child of the main element with that name, from the first child on.
bool ReadChild(QZMarkup& markup, const char16_t* name, PLTX::PltxUnicodeString& text)
{
    // Each search starts again at the first child, so children can be read in any order.
    markup.ResetChildPos();
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

/// A count of columns or rows: the whole text one integer from 2 to 2^31 - 1, blanks around it
/// allowed; 0 for anything else.
int ReadCount(const PLTX::PltxUnicodeString& text)
{
    // Blanks are trimmed first, so " 512 " reads as 512, while "1" or "-4" give 0; a 0 count makes
    // the cell count 0, which ends in no grid.
    const std::string plain = text.ToStd();
    const char* begin = plain.data();
    const char* end = begin + plain.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    const std::optional<long long> count =
        PLTX::ReadWholeInteger(std::string_view(begin, static_cast<size_t>(end - begin)));
    return count && *count >= 2 && *count <= std::numeric_limits<int>::max()
               ? static_cast<int>(*count)
               : 0;
}

/// White space as the C locale has it, tested in place: the heights are a million characters.
bool IsBlank(char c)
{
    // Space plus tab, line feed, vertical tab, form feed and carriage return, the run from '\t' to
    // '\r'.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The `count` heights of a blank-separated list of numbers into `values`; false when the text
/// holds fewer or more numbers than that or anything that is not a number.
bool ReadHeights(std::string_view text, std::size_t count, std::vector<double>& values)
{
    // On a false return `values` may hold the numbers read so far, and the caller then drops them.
    values.reserve(count);
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;)
    {
        while (at < end && IsBlank(*at))
            ++at;
        // Only reaching the end with exactly `count` numbers succeeds.
        if (at == end)
            return values.size() == count;
        // A number beyond `count` fails at once instead of reading the rest.
        if (values.size() == count)
            return false;
        // Plain decimals ending at a blank or the end are read in one pass.
        double value = 0;
        if (const char* stop = PLTX::ReadPlainDecimal(at, end, value);
            stop && (stop == end || IsBlank(*stop)))
        {
            values.push_back(value);
            at = stop;
            continue;
        }
        // A leading "+" is a number to stod, which the heights have always been read with.
        const char* start = *at == '+' && end - at > 1 && *(at + 1) != '-' ? at + 1 : at;
        const auto [stop, error] = std::from_chars(start, end, value);
        // The number must run up to a blank or the end, so "12abc" fails here.
        if (error != std::errc() || (stop < end && !IsBlank(*stop)))
            return false;
        values.push_back(value);
        at = stop;
    }
}

/// The heights of the main element's "ovl:HeightGrid" over the extent; null when there is none
/// or it makes no grid, and for a grid of more cells than QZHeightGrid::GetMaxCells() (logged).
std::shared_ptr<const QZHeightGrid> ReadHeightGrid(QZMarkup& markup, const PLTX::PltxRect2D& extent)
{
    markup.ResetChildPos();
    // With no height grid element the terrain opens with no grid and nothing is logged.
    if (!markup.FindChildElem(u"ovl:HeightGrid") || !markup.IntoElem())
        return nullptr;
    PLTX::PltxUnicodeString columnText;
    PLTX::PltxUnicodeString rowText;
    const bool counted =
        ReadChild(markup, u"ovl:Columns", columnText) && ReadChild(markup, u"ovl:Rows", rowText);
    const int columns = counted ? ReadCount(columnText) : 0;
    const int rows = counted ? ReadCount(rowText) : 0;
    // The product is taken in 64 bits so two large counts cannot overflow before the limit test;
    // 65536 by 65536 gives 4294967296 cells.
    const uint64_t cells = static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows);
    if (cells > QZHeightGrid::GetMaxCells())
    {
        // Leaves the grid element first, so the markup is back at the main element on this path
        // too.
        markup.OutOfElem();
        QZ_LOG(400,
               PLTX::PltxUnicodeString().Format(
                   "QZTerrainAccessor::Open: a height grid of %d by %d cells is beyond the "
                   "limit of %llu cells",
                   columns,
                   rows,
                   static_cast<unsigned long long>(QZHeightGrid::GetMaxCells())));
        return nullptr;
    }
    // The heights are read as numbers straight from the document's UTF-8, in place where the
    // document holds them as written: they are megabytes.
    markup.ResetChildPos();
    const bool complete = cells > 0 && markup.FindChildElem(u"ovl:Heights");
    // The view may point into `spare` when the text is not held as written, so `spare` must live
    // as long as `heights`.
    std::string spare;
    const std::string_view heights =
        complete ? markup.GetChildDataUtf8View(spare) : std::string_view();
    std::shared_ptr<const QZHeightGrid> grid;
    std::vector<double> values;
    if (complete && ReadHeights(heights, static_cast<std::size_t>(cells), values))
        grid = QZHeightGrid::Make(extent, columns, rows, std::move(values));
    // Back at the main element on every path past IntoElem.
    markup.OutOfElem();
    if (!grid)
        QZ_LOG(400, "QZTerrainAccessor::Open: the height grid makes no grid");
    return grid;
}
} // namespace

QZTerrainAccessor::QZTerrainAccessor(int type) : m_type(type) {}

QZTerrainAccessor::~QZTerrainAccessor() = default;

PLTX::PltxUnicodeString QZTerrainAccessor::GetName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

void QZTerrainAccessor::SetName(const PLTX::PltxUnicodeString& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_name = name;
}

PLTX::PltxUnicodeString QZTerrainAccessor::GetCaption() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_caption;
}

void QZTerrainAccessor::SetCaption(const PLTX::PltxUnicodeString& caption)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_caption = caption;
}

PLTX::PltxUnicodeString QZTerrainAccessor::GetDescription() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description;
}

void QZTerrainAccessor::SetDescription(const PLTX::PltxUnicodeString& description)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description = description;
}

bool QZTerrainAccessor::GetVisible() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_visible;
}

void QZTerrainAccessor::SetVisible(bool visible)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_visible = visible;
}

PLTX::PltxUnicodeString QZTerrainAccessor::GetDataPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataPath;
}

bool QZTerrainAccessor::IsOpened() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opened;
}

bool QZTerrainAccessor::Open(const PLTX::PltxUnicodeString& path,
                             const PLTX::PltxUnicodeString& key)
{
    QZMarkup markup;
    if (!markup.Load(path))
    {
        // Recorded here because OpenDocument, which records otherwise, is not reached; each call
        // makes one journal entry.
        QZCallJournal::Record("QZTerrainAccessor::Open(" + path.ToStd() + ")");
        return false;
    }
    return OpenDocument(path, markup, key);
}

bool QZTerrainAccessor::OpenDocument(const PLTX::PltxUnicodeString& path,
                                     QZMarkup& markup,
                                     const PLTX::PltxUnicodeString& key)
{
    QZCallJournal::Record("QZTerrainAccessor::Open(" + path.ToStd() + ")");
    markup.ResetPos();
    if (!markup.FindElem())
        return false;
    // Edges missing from the document keep PltxRect2D's defaults.
    PLTX::PltxRect2D bounds;
    if (markup.FindChildElem(u"ovl:Bounds") && markup.IntoElem())
    {
        const std::pair<const char16_t*, double*> edges[] = {{u"ovl:Left", &bounds.left},
                                                             {u"ovl:Top", &bounds.top},
                                                             {u"ovl:Right", &bounds.right},
                                                             {u"ovl:Bottom", &bounds.bottom}};
        PLTX::PltxUnicodeString text;
        for (const auto& [name, edge] : edges)
        {
            if (ReadChild(markup, name, text))
                *edge = text.ToDouble();
        }
        markup.OutOfElem();
    }
    // The grid is parsed before the lock is taken, so megabytes of heights do not block the
    // getters.
    std::shared_ptr<const QZHeightGrid> heightGrid = ReadHeightGrid(markup, bounds);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaced even with null, so reopening a document without a grid drops the old one.
    m_heightGrid = std::move(heightGrid);
    m_dataPath = path;
    m_accessKey = key;
    m_bounds = bounds;
    m_opened = true;
    // True whenever the document has a main element, with or without bounds or a grid.
    return true;
}

bool QZTerrainAccessor::FromXML(const PLTX::PltxUnicodeString& xml,
                                int,
                                int,
                                const PLTX::PltxUnicodeString&)
{
    // Only the caption, description and visibility are read; the two integers and the last string
    // are not used, and absent elements leave their fields as they were.
    QZCallJournal::Record("QZTerrainAccessor::FromXML");
    QZMarkup markup;
    if (!markup.SetDoc(xml) || !markup.FindElem())
        return false;
    PLTX::PltxUnicodeString text;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (ReadChild(markup, u"ovl:Caption", text))
        m_caption = text;
    if (ReadChild(markup, u"ovl:Description", text))
        m_description = text;
    if (ReadChild(markup, u"ovl:Visible", text))
        m_visible = text.Trim().ToInt() != 0;
    return true;
}

std::shared_ptr<const QZHeightGrid> QZTerrainAccessor::GetHeightGrid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heightGrid;
}

std::shared_ptr<const QZHeightGrid> QZTerrainAccessor::GetDrawnHeightGrid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Null unless the terrain is both opened and visible, whatever grid it holds.
    return m_opened && m_visible ? m_heightGrid : nullptr;
}

PLTX::PltxRect2D QZTerrainAccessor::GetBounds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bounds;
}

PLTX::PltxUnicodeString QZTerrainAccessor::GetAccessKey() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accessKey;
}

bool QZTerrainAccessor::SetAccessKey(const PLTX::PltxUnicodeString& key)
{
    QZCallJournal::Record("QZTerrainAccessor::SetAccessKey");
    // An empty key is refused, as is every key while SetAccessKeyRefused(true) is in force; the
    // stored key then stays as it was.
    if (key.IsEmpty() || g_accessKeyRefused.load())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accessKey = key;
    return true;
}

PLTX::PltxUnicodeString QZTerrainAccessor::GetDataURL() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataURL;
}

void QZTerrainAccessor::SetDataURL(const PLTX::PltxUnicodeString& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dataURL = url;
}

float QZTerrainAccessor::GetStreamingProgress() const
{
    // Only 0 or 1, with no value in between.
    return IsOpened() ? 1.0f : 0.0f;
}

QZRenderParam* QZTerrainAccessor::GetRenderParam() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_renderParam;
}

void QZTerrainAccessor::SetRenderParam(QZRenderParam* param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Kept as given; nothing here deletes it.
    m_renderParam = param;
}

void QZTerrainAccessor::SetAccessKeyRefused(bool refused)
{
    // Applies to every accessor in the process at once.
    g_accessKeyRefused.store(refused);
}

} // namespace QZR
