#pragma once

#include <KoBase/PltxArray.h>

namespace QZR
{
/// A batch of records kept and handed on whole, such as the errors one thread has reported, in
/// the order they came.
template <class T> struct QZContainer
{
    PLTX::PltxArray<T> m_arrItems;
};

} // namespace QZR
