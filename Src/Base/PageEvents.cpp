/*
 * Checks the event name a page listens to against an object's events, and logs a warning for a
 * name that matches none.
 */
#include "Base/PageEvents.h"

#include "Base/MessageLog.h"
#include "Conversions.h"

#include <KoToolkit/QZLogFile.h>
#include <algorithm>

bool IsPageEvent(std::initializer_list<const char*> events,
                 const std::string& name,
                 const char* objectName)
{
    // Prefixes "on" unless the name has it, so "click" and "onclick" both become "onclick";
    // "Click" becomes "onClick" and matches no lower-case event.
    const std::string key = name.compare(0, 2, "on") == 0 ? name : "on" + name;
    if (std::any_of(
            events.begin(), events.end(), [&key](const char* event) { return key == event; }))
        return true;
    QZ_LOG(300,
           PLTX::PltxUnicodeString("addEventListener: ") + StdStringToUnicode(objectName) +
               " raises no event \"" + LoggablePageText(name) +
               "\" (names are case-sensitive); the listener is not added");
    return false;
}
