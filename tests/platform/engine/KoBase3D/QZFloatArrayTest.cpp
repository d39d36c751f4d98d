#include <KoBase3D/QZFloatArray.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
using QZR::QZFloatArray;

int g_released = 0;

void countRelease(float* data)
{
    ++g_released;
    delete[] data;
}

// Memory taken over is freed once, by whichever array holds it last, after moves; a copy is its
// own and changing it leaves the original as it was.
TEST(QZFloatArray, TakenMemoryIsFreedOnceAndCopiesAreDeep)
{
    g_released = 0;
    {
        QZFloatArray adopted = QZFloatArray::Adopt(new float[3]{1, 2, 3}, 3, &countRelease);
        QZFloatArray moved(std::move(adopted));
        EXPECT_TRUE(adopted.empty());
        QZFloatArray copy = moved;
        EXPECT_NE(copy.data(), moved.data());
        copy[0] = 9;
        copy.push_back(4);
        EXPECT_EQ((std::vector<float>{1, 2, 3}), moved);
        EXPECT_EQ((std::vector<float>{9, 2, 3, 4}), copy);
        QZFloatArray assigned;
        assigned = std::move(moved);
        EXPECT_EQ(0, g_released);
        assigned = {5};
        EXPECT_EQ(1, g_released) << "replaced memory is freed at once";
        EXPECT_EQ((std::vector<float>{5}), assigned);
    }
    EXPECT_EQ(1, g_released);
}

// Empty arrays, whether made empty or taken over from nothing, read as empty and grow as a vector
// does; values assigned from another type are converted.
TEST(QZFloatArray, EmptyArraysReadEmptyAndGrow)
{
    for (QZFloatArray array : {QZFloatArray(), QZFloatArray::Adopt(nullptr, 5, &countRelease)})
    {
        EXPECT_TRUE(array.empty());
        EXPECT_EQ(0u, array.size());
        EXPECT_EQ(array.begin(), array.end());
        for (int i = 0; i < 100; ++i)
            array.push_back(static_cast<float>(i));
        EXPECT_EQ(100u, array.size());
        EXPECT_EQ(99.0f, array[99]);
        array.resize(102);
        EXPECT_EQ(0.0f, array[101]);
        const std::vector<double> doubles{0.5, -2};
        array.assign(doubles.begin(), doubles.end());
        EXPECT_EQ((std::vector<float>{0.5f, -2.0f}), array);
    }
}
} // namespace
