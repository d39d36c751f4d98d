#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <utility>

namespace FB
{
namespace DOM
{

/// The window of the page an element is on, as the browser host shows it to the plug-in.
class Window
{
public:
    explicit Window(std::string location) : m_location(std::move(location)) {}

    /// The page's address (the window's location) as the browser gives it; "" when the browser
    /// names none.
    const std::string& getLocation() const { return m_location; }

private:
    std::string m_location;
};

using WindowPtr = boost::shared_ptr<Window>;

} // namespace DOM
} // namespace FB
