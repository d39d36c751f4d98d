#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace QZR
{
/// An array of floats that reads like `std::vector<float>` (size, data, indexing, iteration,
/// push_back, assign) and is either its own or memory taken over from elsewhere together with the
/// call that frees it. A copy is always its own, with the same values.
class QZFloatArray
{
public:
    using value_type = float;
    using size_type = std::size_t;
    using iterator = float*;
    using const_iterator = const float*;
    /// Frees memory taken over by `Adopt`.
    using Release = void (*)(float*);

    QZFloatArray() = default;
    QZFloatArray(std::initializer_list<float> values);
    QZFloatArray(const QZFloatArray& other);
    QZFloatArray(QZFloatArray&& other) noexcept;
    QZFloatArray& operator=(const QZFloatArray& other);
    QZFloatArray& operator=(QZFloatArray&& other) noexcept;
    QZFloatArray& operator=(std::initializer_list<float> values);
    ~QZFloatArray();

    /// An array of the `size` floats at `data`, which `release` frees when the array lets go of
    /// them; a null `data` gives an empty array.
    static QZFloatArray Adopt(float* data, size_type size, Release release);

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    float* data() { return m_data; }
    const float* data() const { return m_data; }
    float& operator[](size_type index) { return m_data[index]; }
    const float& operator[](size_type index) const { return m_data[index]; }
    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    /// Adds `value` at the end, making room as a vector does.
    void push_back(float value);
    /// Holds `size` values: those it had first, then zeros.
    void resize(size_type size);
    /// Holds the values from `first` to `last`, converted to float.
    template <class Iterator> void assign(Iterator first, Iterator last)
    {
        QZFloatArray values;
        values.reserve(static_cast<size_type>(last - first));
        for (; first != last; ++first)
            values.m_data[values.m_size++] = static_cast<float>(*first);
        *this = std::move(values);
    }
    void clear();

private:
    void reserve(size_type capacity);
    void letGo();

    float* m_data = nullptr;
    size_type m_size = 0;
    size_type m_capacity = 0;
    Release m_release = nullptr;
};

bool operator==(const QZFloatArray& left, const QZFloatArray& right);
bool operator==(const QZFloatArray& left, const std::vector<float>& right);
bool operator==(const std::vector<float>& left, const QZFloatArray& right);
inline bool operator!=(const QZFloatArray& left, const QZFloatArray& right)
{
    return !(left == right);
}

} // namespace QZR
