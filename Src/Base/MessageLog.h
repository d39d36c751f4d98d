#pragma once

#include <KoBase/PltxUnicodeString.h>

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
