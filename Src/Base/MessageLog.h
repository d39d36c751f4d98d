#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <string>

/// Records a message-code record in the engine log: `code` ("EAg034" and the like) as the
/// record's code, its resource text followed by `argument` as the text, and the caller's `file`
/// and `line`. An address in `argument` must already have passed
/// QZHttpHelper::LoggableAddress.
void LogMessageCode(int level,
                    const PLTX::PltxUnicodeString& code,
                    const PLTX::PltxUnicodeString& argument,
                    const char* file,
                    int line);

/// Records a message code with this source file and line (see LogMessageCode).
#define LOG_MESSAGE_CODE(level, code, argument)                                                    \
    ::LogMessageCode(level, PLTX::PltxUnicodeString(code), argument, __FILE__, __LINE__)

/// A text a page or a server gave (a name, a key), as a log record may quote it: at most its
/// first 200 characters (the log writes its control characters escaped, so that no such text
/// can forge log lines).
PLTX::PltxUnicodeString LoggablePageText(const PLTX::PltxUnicodeString& text);
/// LoggablePageText of a text in UTF-8.
PLTX::PltxUnicodeString LoggablePageText(const std::string& text);
