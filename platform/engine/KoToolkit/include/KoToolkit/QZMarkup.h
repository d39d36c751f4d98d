#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QZR
{
/// An XML document walked and edited through two positions.
///
/// The main position is an element of the current level (or "before the first element" of the
/// level); the child position is a child element of the main element (or "before its first
/// child"). Searches move forward from a position, so walking a level with `FindElem` or the
/// children with `FindChildElem` visits each element once. `IntoElem` makes the children of the
/// main element the current level; `OutOfElem` goes back up. Names are compared exactly,
/// prefixes included ("ovl:Layers" is a plain name). Texts are engine strings; the document is
/// kept as UTF-8 and converted on `Load` and `Save`.
///
/// Encodings are the engine's charset codes: 250 UTF-8, 1200 UTF-16 little-endian, 1201 UTF-16
/// big-endian, 0 ISO-8859-1, 134 GB18030 (also GB2312 and GBK), 136 Big5, 128 Shift_JIS,
/// 129 EUC-KR, and 161, 162, 163, 177, 178, 186, 204, 222 and 238 for the Windows code pages of
/// those charsets. A file declared in another encoding the C library converts reads and writes
/// under its own name and reports -1. Characters the target encoding lacks are written as
/// character references.
class QZMarkup
{
public:
    /// Charset code of UTF-8 (the default of a new document).
    static constexpr int EncodingUtf8 = 250;
    /// Charset code of UTF-16, little-endian.
    static constexpr int EncodingUtf16LE = 1200;
    /// Charset code of UTF-16, big-endian.
    static constexpr int EncodingUtf16BE = 1201;

    /// An empty document in UTF-8.
    QZMarkup();
    ~QZMarkup();
    QZMarkup(const QZMarkup&) = delete;
    QZMarkup& operator=(const QZMarkup&) = delete;

    // Documents and files.
    /// Reads the file: the encoding comes from its byte-order mark, else from its XML
    /// declaration, else UTF-8. Entities declared in the document's own DTD are expanded (at most
    /// 1 MiB of replacement text). A reference to an entity that cannot be expanded, external or
    /// declared in an external DTD, is kept as a reference and written back as it stood; nothing
    /// outside the document is ever read for it. False (with a log record, and an empty
    /// document) when the file cannot be read, its encoding is unknown, its bytes are not
    /// well-formed XML with one root, its elements nest more than 256 deep, or it refers to an
    /// entity that is undeclared where all declarations are in the document, unparsed, external
    /// in an attribute value, or expands beyond the limit.
    bool Load(const PLTX::PltxUnicodeString& path);
    /// Reads a document from bytes as `Load` reads a file's; `source` names them in the log
    /// record of a failure.
    bool LoadBytes(const std::string& bytes, const PLTX::PltxUnicodeString& source);
    /// Reads a document from bytes it takes over, as `LoadBytes` does, without a copy of them.
    bool LoadBytes(std::string&& bytes, const PLTX::PltxUnicodeString& source);
    /// Reads a document from bytes it takes over, as `LoadBytes` does, for a document that is
    /// read and not written: the tree is made where the bytes stand, so no copy of a large
    /// document is made, and the text read is not kept. `GetDoc` then writes the document out
    /// as after a change.
    bool LoadBytesToRead(std::string&& bytes, const PLTX::PltxUnicodeString& source);
    /// Reads a document from bytes it takes over, as `LoadBytesToRead` does, and gives it to
    /// `walk`, for a large document that is read once, element by element, and then dropped.
    /// How deep its elements nest is checked beside the walk, on a thread of its own, and a text
    /// that comes first inside its element is kept in the element, which spares a node for most
    /// texts. While `walk` runs, the document is only walked and read: `IntoElem` goes no deeper
    /// than any document may nest, and what would load, change or write a document does nothing
    /// and answers false (an empty text for `GetDoc` and `GetSubDoc`). The document is empty
    /// afterwards. False, with the log record `LoadBytesToRead` writes, when the bytes do not
    /// read (`walk` is then not called) or nest too deep: what `walk` made is then to be dropped.
    bool WalkBytes(std::string&& bytes,
                   const PLTX::PltxUnicodeString& source,
                   const std::function<void()>& walk);
    /// Writes the document to the file in the current encoding, with an XML declaration naming
    /// it (a byte-order mark too for UTF-16), and everything else as read, white space included,
    /// so that it means what was read. The file is replaced only once the new one is written
    /// whole; it keeps its mode. False (with a log record) when it cannot be written.
    bool Save(const PLTX::PltxUnicodeString& path);
    /// Writes the document as `Save` does, without waiting for it to reach the disk: for cache
    /// files, which can be fetched again (the rename still keeps them whole). False (with a log
    /// record) when it cannot be written.
    bool SaveCache(const PLTX::PltxUnicodeString& path);
    /// Charset code of the encoding `Save` writes (see the class comment).
    int GetEncoding() const;
    /// Sets the encoding `Save` writes; the code the document already has changes nothing.
    /// False for an unknown code.
    bool SetEncoding(int encoding);
    /// Parses the text as the whole document; an empty text gives an empty document. False
    /// (with a log record, and an empty document) for text that `Load` would refuse. An encoding
    /// named in the declaration becomes the document's encoding.
    bool SetDoc(const PLTX::PltxUnicodeString& text);
    /// The whole document as text: exactly the text read while nothing has been changed, else
    /// the document written out with the white space it holds and no added indentation.
    PLTX::PltxUnicodeString GetDoc() const;
    /// The text `GetDoc` gives, in UTF-8: a view of the text read while nothing has been
    /// changed, valid until the document changes, or else of `spare`, which takes the text
    /// written out. For readers of a few parts of a large document.
    std::string_view GetDocUtf8View(std::string& spare) const;
    /// The element at the main position with everything inside it, as text; "" without one.
    PLTX::PltxUnicodeString GetSubDoc() const;

    // Positions.
    /// Moves the main position to the next element of the current level (the first when there
    /// is no main position) with that name, or of any name when `name` is empty; the child
    /// position goes before the first child. False, with nothing moved, when there is none.
    bool FindElem(const PLTX::PltxUnicodeString& name = PLTX::PltxUnicodeString());
    /// Moves the child position to the next child of the main element after the child position
    /// with that name (any name when empty). Without a main position, first finds the first
    /// element of the level. False, with the child position unchanged, when there is none.
    bool FindChildElem(const PLTX::PltxUnicodeString& name = PLTX::PltxUnicodeString());
    /// `FindElem` for a name written in the code (a null one matches any element): compared as it
    /// stands, without making an engine string at each step of a walk.
    bool FindElem(const char16_t* name);
    /// `FindChildElem` for a name written in the code, as the `FindElem` beside it.
    bool FindChildElem(const char16_t* name);
    /// Puts the child position before the first child of the main element.
    void ResetChildPos();
    /// Puts the main position before the first element of the current level.
    void ResetMainPos();
    /// Goes back to the document's top level, before its root element.
    void ResetPos();
    /// Makes the main element's children the current level: the child position becomes the main
    /// position and the new child position is before its first child. False without a main
    /// element.
    bool IntoElem();
    /// Goes back up one level: the parent becomes the main element and the element left becomes
    /// the child position. False at the top level.
    bool OutOfElem();

    // Reading.
    /// Name of the main element; "" without one.
    PLTX::PltxUnicodeString GetTagName() const;
    /// Name of the child element; "" without one.
    PLTX::PltxUnicodeString GetChildTagName() const;
    /// Every character of text directly inside the main element, CDATA sections and white space
    /// beside child elements included; a reference kept unexpanded reads "&name;". "" without a
    /// main element.
    PLTX::PltxUnicodeString GetData() const;
    /// Name of the main element in UTF-8, valid until the document changes; "" without one.
    /// For walks that compare names without making engine strings.
    std::string_view GetTagNameUtf8() const;
    /// Name of the child element in UTF-8, as `GetTagNameUtf8`.
    std::string_view GetChildTagNameUtf8() const;
    /// Text directly inside the child element; "" without one.
    PLTX::PltxUnicodeString GetChildData() const;
    /// The text `GetChildData` reads, in UTF-8: for long texts read as numbers, which need no
    /// conversion to engine strings.
    std::string GetChildDataUtf8() const;
    /// Value of the main element's attribute, references kept unexpanded left out; "" when
    /// absent.
    PLTX::PltxUnicodeString GetAttrib(const PLTX::PltxUnicodeString& name) const;
    /// The value `GetAttrib` reads, in UTF-8, for an attribute named in UTF-8: for many short
    /// values read as numbers, which need no conversion to engine strings.
    std::string GetAttribUtf8(const char* name) const;
    /// Value of the child element's attribute; "" when absent.
    PLTX::PltxUnicodeString GetChildAttrib(const PLTX::PltxUnicodeString& name) const;

    // Editing.
    /// Replaces the text of the main element; `flags` 1 writes it as a CDATA section. False
    /// without a main element, when the element holds child elements (they are kept), or for a
    /// text holding U+FFFE or U+FFFF, which are no XML characters (as for every text set).
    bool SetData(const PLTX::PltxUnicodeString& text, int flags = 0);
    /// Replaces the text of the child element, as `SetData` does.
    bool SetChildData(const PLTX::PltxUnicodeString& text, int flags = 0);
    /// Sets an attribute of the main element; false without one or for a name that is not an
    /// XML name.
    bool SetAttrib(const PLTX::PltxUnicodeString& name, const PLTX::PltxUnicodeString& value);
    /// Sets an attribute of the child element; false as for `SetAttrib`.
    bool SetChildAttrib(const PLTX::PltxUnicodeString& name, const PLTX::PltxUnicodeString& value);
    /// Adds an element right after the main element (at the end of the level without one) and
    /// makes it the main position. False for a name that is not an XML name, or for a second
    /// root element.
    bool AddElem(const PLTX::PltxUnicodeString& name,
                 const PLTX::PltxUnicodeString& text = PLTX::PltxUnicodeString());
    /// Adds a child element right after the child position (last, without one) and makes it the
    /// child position. False without a main element or for a name that is not an XML name.
    bool AddChildElem(const PLTX::PltxUnicodeString& name,
                      const PLTX::PltxUnicodeString& text = PLTX::PltxUnicodeString());
    /// Removes the main element with everything inside; the main position moves to the element
    /// before it. False without a main element.
    bool RemoveElem();
    /// Removes the child element with everything inside; the child position moves to the child
    /// before it. False without a child position.
    bool RemoveChildElem();

    /// The text `GetChildDataUtf8` reads, without a copy where the document holds it as it
    /// reads: a view into the tree, valid until the document changes, or into `spare`, which
    /// takes the text otherwise. For walks reading a text of every one of many elements.
    std::string_view GetChildDataUtf8View(std::string& spare) const;
    /// The value `GetAttribUtf8` reads, without a copy where it holds no kept reference: a view
    /// into the tree, valid until the document changes, or into `spare`, which takes the value
    /// otherwise. For walks reading an attribute of every one of many elements.
    std::string_view GetAttribUtf8View(const char* name, std::string& spare) const;

private:
    struct Impl;
    /// Reads a document from bytes it takes over, as `Load` does.
    bool load(std::string&& bytes, const PLTX::PltxUnicodeString& source);
    /// The document as the bytes of a file in its encoding; false with the reason.
    bool encode(std::string& bytes, std::string& why);
    /// Encodes the document and replaces the file with it, flushed as `flushToDisk` says.
    bool write(const PLTX::PltxUnicodeString& path, bool flushToDisk);

    std::unique_ptr<Impl> m_impl;
};

} // namespace QZR
