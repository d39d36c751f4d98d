#pragma once

#include <initializer_list>
#include <string>

/// True when `name` names one of `events` ("onX" and "X" naming the same event, letter case
/// kept); otherwise logs that the object (`objectName`, as the page knows it) raises no such
/// event, a warning, and gives false. How a scripting object that raises page events checks the
/// name a page listens to.
bool IsPageEvent(std::initializer_list<const char*> events,
                 const std::string& name,
                 const char* objectName);
