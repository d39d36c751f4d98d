#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <string>

/// The origin of the page an element is on (the scheme, host and port of the page's address, as
/// the browser gives it), and the folder below the cache root's "exports/" folder that holds the
/// files the pages of that origin write and name for reading. Pages of one origin share their
/// folder; every local page (a "file:" address) shares one folder of its own; a page whose
/// address names no origin has no folder and reaches no local file.
///
/// A plain value: each element keeps its own and hands copies to the objects it makes, so that
/// elements of different origins in one process never share one.
class PageOrigin
{
public:
    /// No origin: the page's address is not known or names none. Its text and folder are "".
    PageOrigin() = default;

    /// The origin of a page's address. "file:" addresses are local pages. Any other address
    /// needs "scheme://host" (a "\" counts as a "/"): the scheme and the host are taken in lower
    /// case (ASCII letters; a bracketed IPv6 host is kept as written otherwise), user
    /// information is dropped, and the port is a number up to 65535 (leading zeros dropped) or,
    /// when none is written, the scheme's default (http and ws 80, https and wss 443, ftp 21;
    /// none for other schemes). An address without a host, with another port, with a control
    /// character or space in its host, or that is not UTF-8 (like "about:blank", "data:..." or
    /// "") has no origin.
    static PageOrigin FromAddress(const std::string& address);
    /// The origin of local pages.
    static PageOrigin Local();

    /// False for a page without origin.
    bool IsKnown() const { return !m_folder.IsEmpty(); }
    /// The origin as text: "scheme://host:port" ("scheme://host" for a scheme without default
    /// port and no port written), "local" for local pages, "" without origin.
    const std::string& GetText() const { return m_text; }
    /// The name of the origin's folder below "exports/": "local" for local pages; for any other
    /// origin a readable prefix, "-" and the SHA-256 of the origin's text (UTF-8) in 64
    /// lower-case hex digits. The prefix is the scheme, "_" and the host, with every character
    /// but ASCII lower-case letters, digits, "." and "-" written as "_", then "_" and the port
    /// when there is one, cut to its first 48 characters. "" without origin.
    const PLTX::PltxUnicodeString& GetFolderName() const { return m_folder; }

    bool operator==(const PageOrigin& other) const { return m_text == other.m_text; }
    bool operator!=(const PageOrigin& other) const { return !(*this == other); }

private:
    static constexpr const char* kLocalFolder = "local";

    std::string m_text;
    PLTX::PltxUnicodeString m_folder;
};
