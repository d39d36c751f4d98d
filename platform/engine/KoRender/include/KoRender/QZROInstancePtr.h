#pragma once

#include <memory>

namespace QZR
{
class QZROInstance;

/// A shared drawing instance of a render object, kept as long as anything draws it.
using QZROInstancePtr = std::shared_ptr<QZROInstance>;

} // namespace QZR
