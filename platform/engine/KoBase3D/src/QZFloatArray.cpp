/*
 * A growable float array that either owns a new[] buffer or adopts an outside buffer along with
 * the function that frees it, kept in m_release. Every path that drops a buffer goes through
 * letGo, which calls that function; reserve moves the values into an owned buffer that releaseOwn
 * later frees.
 */
#include <KoBase3D/QZFloatArray.h>
#include <algorithm>
#include <utility>

namespace QZR
{
namespace
{
void releaseOwn(float* data)
{
    delete[] data;
}

// Elements compare with ==, so any NaN element makes arrays unequal and 0.0 matches -0.0.
template <class Left, class Right> bool sameValues(const Left& left, const Right& right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin());
}
} // namespace

QZFloatArray::QZFloatArray(std::initializer_list<float> values)
{
    assign(values.begin(), values.end());
}

QZFloatArray::QZFloatArray(const QZFloatArray& other)
{
    assign(other.begin(), other.end());
}

QZFloatArray::QZFloatArray(QZFloatArray&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_release(std::exchange(other.m_release, nullptr))
{
}

QZFloatArray& QZFloatArray::operator=(const QZFloatArray& other)
{
    if (this != &other)
        assign(other.begin(), other.end());
    return *this;
}

QZFloatArray& QZFloatArray::operator=(QZFloatArray&& other) noexcept
{
    if (this != &other)
    {
        letGo();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_release = std::exchange(other.m_release, nullptr);
    }
    return *this;
}

QZFloatArray& QZFloatArray::operator=(std::initializer_list<float> values)
{
    assign(values.begin(), values.end());
    return *this;
}

QZFloatArray::~QZFloatArray()
{
    letGo();
}

// A null buffer gives an empty array and drops the release function; otherwise capacity equals
// size, so the first push_back moves the data into an owned buffer.
QZFloatArray QZFloatArray::Adopt(float* data, size_type size, Release release)
{
    QZFloatArray array;
    if (data)
    {
        array.m_data = data;
        array.m_size = size;
        array.m_capacity = size;
        array.m_release = release;
    }
    return array;
}

void QZFloatArray::push_back(float value)
{
    // Capacity doubles, starting at 4: 0, 4, 8, 16.
    if (m_size == m_capacity)
        reserve(std::max<size_type>(2 * m_capacity, 4));
    m_data[m_size++] = value;
}

void QZFloatArray::resize(size_type size)
{
    if (size > m_capacity)
        reserve(size);
    // Only the new tail is zeroed; shrinking keeps the capacity.
    if (size > m_size)
        std::fill(m_data + m_size, m_data + size, 0.0f);
    m_size = size;
}

void QZFloatArray::clear()
{
    m_size = 0;
}

void QZFloatArray::reserve(size_type capacity)
{
    if (capacity <= m_capacity)
        return;
    auto* grown = new float[capacity];
    std::copy(begin(), end(), grown);
    // letGo resets the size, so it is saved first, and the values are copied before letGo can free
    // the old buffer.
    const size_type size = m_size;
    letGo();
    m_data = grown;
    m_size = size;
    m_capacity = capacity;
    m_release = &releaseOwn;
}

void QZFloatArray::letGo()
{
    // With no release function the buffer is not freed here and stays with whoever supplied it.
    if (m_data && m_release)
        m_release(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_release = nullptr;
}

bool operator==(const QZFloatArray& left, const QZFloatArray& right)
{
    return sameValues(left, right);
}

bool operator==(const QZFloatArray& left, const std::vector<float>& right)
{
    return sameValues(left, right);
}

bool operator==(const std::vector<float>& left, const QZFloatArray& right)
{
    return sameValues(left, right);
}

} // namespace QZR
