#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QZR
{
/// The process-wide journal in which the stand-in engine and system calls record the calls they
/// get, in the order they arrive, so a test can check what a caller did and in which order.
///
/// Each entry is the call's name as "Class::Operation" (or the plain function name), followed
/// by its arguments in parentheses where they matter, such as "QZRoot3D::SetGraphics3DType(3)".
/// Only the latest 8192 entries are kept. Thread-safe.
class QZCallJournal
{
public:
    /// Appends one entry (taken over, not copied, when given as a temporary).
    static void Record(std::string entry);
    /// Appends the entry "call(argument)", written straight into the room of the entry it
    /// replaces: for calls recorded once per object of a large batch.
    static void Record(std::string_view call, long long argument);
    /// Copies of the entries kept, oldest first.
    static std::vector<std::string> GetEntries();
    /// Forgets every entry.
    static void Clear();
};

} // namespace QZR
