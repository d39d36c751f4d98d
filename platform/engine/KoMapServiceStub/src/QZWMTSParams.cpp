/*
 * Reads the layer list of a WMTS 1.0 service from its capabilities document. IsReady builds the
 * capabilities address, downloads it into a ".download" file beside the buffered copy, and checks
 * it with ReadCapabilities. Only then does it rename that file over the buffered copy and take its
 * layers. LoadCapabilities reads a given file the same way, without fetching. The layer names and
 * the ready flag are the state the methods share; once ready, IsReady returns true at once and
 * fetches nothing.
 */
#include <KoBase/QZCallJournal.h>
#include <KoMapServiceStub/QZWMTSParams.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZHashCode.h>
#include <KoToolkit/QZLogFile.h>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace QZR
{
namespace
{
// The namespace that the root element's prefix must be bound to.
const char kWmtsNamespace[] = "http://www.opengis.net/wmts/1.0";

/// The name of an element without its namespace prefix.
const char* LocalName(const pugi::xml_node& node)
{
    const char* name = node.name();
    // The last colon counts, so "ows:Identifier" gives "Identifier".
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

/// The prefix of an element's name ("" without one).
std::string Prefix(const pugi::xml_node& node)
{
    const std::string name = node.name();
    // The first colon counts, so "wmts:Capabilities" gives "wmts".
    const std::string::size_type colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

/// True when the element's prefix is bound to the WMTS namespace on it.
bool InWmtsNamespace(const pugi::xml_node& node)
{
    const std::string prefix = Prefix(node);
    // Only the declaration on this element itself is read: "xmlns" for an unprefixed name,
    // "xmlns:wmts" for "wmts:Capabilities". A missing attribute gives "", which fails the
    // comparison.
    const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    return std::strcmp(node.attribute(attribute.c_str()).value(), kWmtsNamespace) == 0;
}

/// The depth of the deepest element below `root` (1 for the root alone), counted without
/// recursion; stops counting past `limit`.
int Depth(const pugi::xml_node& root, int limit)
{
    int deepest = 0;
    // Uses an explicit stack instead of recursion, so a deeply nested document cannot exhaust the
    // call stack.
    std::vector<std::pair<pugi::xml_node, int>> stack{{root, 1}};
    while (!stack.empty())
    {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > deepest)
            deepest = depth;
        // Stops at the first element past the limit; with a limit of 64 it returns 65 without
        // visiting the rest of the tree.
        if (deepest > limit)
            return deepest;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            // Only elements add depth; text and comment nodes do not.
            if (child.type() == pugi::node_element)
                stack.emplace_back(child, depth + 1);
        }
    }
    return deepest;
}

/// The first child element of `node` with the local name, or none.
pugi::xml_node Child(const pugi::xml_node& node, const char* localName)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        if (child.type() == pugi::node_element && std::strcmp(LocalName(child), localName) == 0)
            return child;
    }
    return pugi::xml_node();
}

/// Reads a capabilities document's layer identifiers into `names`; false, with a reason in
/// `why`, for anything that is no WMTS 1.0 capabilities document.
bool ReadCapabilities(const std::filesystem::path& path,
                      PLTX::PltxArray<PLTX::PltxUnicodeString>& names,
                      std::string& why)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed)
    {
        why = std::string("no XML document: ") + parsed.description();
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(LocalName(root), "Capabilities") != 0 || !InWmtsNamespace(root))
    {
        why = "no WMTS 1.0 capabilities document";
        return false;
    }
    // The depth check runs on the already parsed tree, before the layers are walked.
    if (Depth(root, QZWMTSParams::kMaxDepth) > QZWMTSParams::kMaxDepth)
    {
        why = "a capabilities document nested too deep";
        return false;
    }
    // Without a Contents element this is a null node whose first_child is null too. The loop then
    // adds nothing, and the document still counts as read, with no layers.
    const pugi::xml_node contents = Child(root, "Contents");
    for (pugi::xml_node layer = contents.first_child(); layer; layer = layer.next_sibling())
    {
        if (layer.type() != pugi::node_element || std::strcmp(LocalName(layer), "Layer") != 0)
            continue;
        const pugi::xml_node identifier = Child(layer, "Identifier");
        // A Layer without an Identifier is skipped; identifier text is trimmed of surrounding
        // blanks.
        if (identifier)
            names.Add(PLTX::PltxUnicodeString(identifier.child_value()).Trim());
    }
    return true;
}

std::filesystem::path LocalPath(const PLTX::PltxUnicodeString& path)
{
    // Takes the text as UTF-8, so non-ASCII folder and file names keep their characters on
    // platforms with wide native paths.
    return std::filesystem::u8path(path.ToStd());
}
} // namespace

QZWMTSParams::QZWMTSParams() : QZMapServiceParams(kCode) {}

QZWMTSParams::~QZWMTSParams() = default;

void QZWMTSParams::SetBufferPath(const PLTX::PltxUnicodeString& path)
{
    m_bufferPath = path;
}

PLTX::PltxUnicodeString QZWMTSParams::GetCapabilitiesFileName() const
{
    if (m_strServiceAddress.IsEmpty())
        return PLTX::PltxUnicodeString();
    const PLTX::PltxUnicodeString digest = QZHashCode::Sha256Hex(m_strServiceAddress);
    // A failed digest gives no file name rather than a name shared by every address.
    if (digest.IsEmpty())
        return PLTX::PltxUnicodeString();
    return PLTX::PltxUnicodeString(u"WMTSCapabilities_") + digest + u".xml";
}

PLTX::PltxUnicodeString QZWMTSParams::CapabilitiesAddress() const
{
    PLTX::PltxUnicodeString address;
    PLTX::PltxUnicodeString query;
    // The address is used as given when its part before the query ends in ".xml", in any case. The
    // length above 4 means a bare ".xml" does not count.
    if (QZHttpHelper::QZParseURL3(m_strServiceAddress, address, query) && address.GetLength() > 4 &&
        address.Right(4).CompareNoCase(PLTX::PltxUnicodeString(u".xml")) == 0)
        return m_strServiceAddress;
    const int hash = m_strServiceAddress.Find(u'#');
    const PLTX::PltxUnicodeString base =
        hash < 0 ? m_strServiceAddress : m_strServiceAddress.Left(hash);
    return base + (base.Find(u'?') < 0 ? "?" : "&") +
           "SERVICE=WMTS&REQUEST=GetCapabilities&VERSION=1.0.0";
}

bool QZWMTSParams::IsReady()
{
    QZCallJournal::Record("QZWMTSParams::IsReady");
    if (m_ready)
        return true;
    const PLTX::PltxUnicodeString name = GetCapabilitiesFileName();
    if (name.IsEmpty() || m_bufferPath.IsEmpty())
        return false;
    std::error_code error;
    // The error-code form keeps a failure here from throwing.
    std::filesystem::create_directories(LocalPath(m_bufferPath), error);
    const PLTX::PltxUnicodeString target = m_bufferPath + name;
    // The fetch lands in a side file, so a broken or refused answer never replaces the buffered
    // copy.
    const PLTX::PltxUnicodeString fetched = target + u".download";
    if (!QZHttpHelper::RequestFile2(CapabilitiesAddress(),
                                    fetched,
                                    PLTX::PltxUnicodeString(),
                                    PLTX::PltxUnicodeString(),
                                    QZHttpHelper::kMethodGet,
                                    1))
        return false;
    PLTX::PltxArray<PLTX::PltxUnicodeString> names;
    std::string why;
    if (ReadCapabilities(LocalPath(fetched), names, why))
    {
        // The layers are taken and the ready flag is set only when the rename succeeds, so a ready
        // service always has its document at target.
        std::filesystem::rename(LocalPath(fetched), LocalPath(target), error);
        if (!error)
        {
            m_layerNames = names;
            m_ready = true;
        }
    }
    else
    {
        // The service address is logged through LoggableAddress, not as raw text.
        QZ_LOG(
            400,
            PLTX::PltxUnicodeString(("a fetched WMTS answer was refused, " + why + ": ").c_str()) +
                QZHttpHelper::LoggableAddress(m_strServiceAddress));
    }
    // Runs on every path after the fetch; after a successful rename the file is already gone, and
    // the call only sets error.
    std::filesystem::remove(LocalPath(fetched), error);
    return m_ready;
}

bool QZWMTSParams::LoadCapabilities(const PLTX::PltxUnicodeString& path)
{
    QZCallJournal::Record("QZWMTSParams::LoadCapabilities");
    PLTX::PltxArray<PLTX::PltxUnicodeString> names;
    std::string why;
    std::error_code error;
    // The check comes first, so a missing path or a folder is reported as "no such file" instead
    // of a parse error.
    if (!std::filesystem::is_regular_file(LocalPath(path), error))
        why = "no such file";
    else if (ReadCapabilities(LocalPath(path), names, why))
    {
        // Unlike IsReady, nothing is copied into the buffer folder; only the layers and the ready
        // flag change.
        m_layerNames = names;
        m_ready = true;
        return true;
    }
    QZ_LOG(400,
           PLTX::PltxUnicodeString(("WMTS capabilities not read, " + why + ": ").c_str()) + path);
    return false;
}

void QZWMTSParams::GetLayerNames(PLTX::PltxArray<PLTX::PltxUnicodeString>& names) const
{
    // Appends to what `names` already holds; the caller clears it if needed.
    for (const PLTX::PltxUnicodeString& name : m_layerNames)
        names.Add(name);
}

} // namespace QZR
