/*
 * Checks when a QZFeature deletes the geometry it refers to, by counting live QZGeometry instances
 * before and after each step. Construction from a geometry sets the auto-release flag, while the
 * default constructor and copies leave it off. SetGeometry, ClearGeometry, assignment and
 * destruction delete the old geometry only while that flag is on.
 */
#include <KoGeometry/QZFeature.h>
#include <KoGeometry/QZGeoLine.h>
#include <gtest/gtest.h>
#include <memory>

using QZR::QZFeature;
using QZR::QZGeoLine;
using QZR::QZGeometry;

namespace
{
int LiveGeometries()
{
    // Tests compare against the count taken at their own start, since other live geometries may
    // exist.
    return QZR::QZInstanceCounter<QZGeometry>::GetLiveInstances();
}
} // namespace

TEST(QZFeature, AFeatureMadeFromAGeometryOwnsItAndADefaultOneOwnsNothing)
{
    const int before = LiveGeometries();
    {
        QZFeature owner(new QZGeoLine());
        EXPECT_TRUE(owner.GetAutoReleaseGeometry());
        EXPECT_EQ(before + 1, LiveGeometries());
    }
    EXPECT_EQ(before, LiveGeometries());

    auto kept = std::make_unique<QZGeoLine>();
    {
        QZFeature record;
        EXPECT_FALSE(record.GetAutoReleaseGeometry());
        EXPECT_EQ(0, record.GetID());
        EXPECT_TRUE(record.IsModified());
        record.SetGeometry(kept.get());
        // ClearGeometry drops the pointer without deleting the line, because the default feature
        // does not own it.
        record.ClearGeometry();
        EXPECT_EQ(nullptr, record.GetGeometry());
        record.SetGeometry(kept.get());
    }
    // The feature's destruction left the attached line alive; kept still owns it and frees it at
    // the end of the test.
    EXPECT_EQ(before + 1, LiveGeometries());
}

TEST(QZFeature, ReplacingOrClearingDeletesOnlyWhatTheFeatureOwns)
{
    const int before = LiveGeometries();
    auto kept = std::make_unique<QZGeoLine>();
    QZFeature owner(new QZGeoLine());
    owner.SetGeometry(kept.get()); // the owned line goes
    EXPECT_EQ(before + 1, LiveGeometries());
    owner.SetAutoReleaseGeometry(false);
    owner.ClearGeometry();
    EXPECT_EQ(before + 1, LiveGeometries());
    owner.SetGeometry(new QZGeoLine());
    // The flag at the time of clearing decides: the line set while the flag was off is still
    // deleted once the flag is turned on.
    owner.SetAutoReleaseGeometry(true);
    owner.ClearGeometry();
    EXPECT_EQ(before + 1, LiveGeometries());
}

TEST(QZFeature, CopiesNeverTakeOwnership)
{
    const int before = LiveGeometries();
    {
        QZFeature owner(new QZGeoLine());
        owner.SetID(7);
        owner.SetModified(false);

        QZFeature copy(owner);
        EXPECT_EQ(owner.GetGeometry(), copy.GetGeometry());
        EXPECT_EQ(7, copy.GetID());
        EXPECT_FALSE(copy.IsModified());
        // A copy shares the pointer but not ownership, so only owner deletes the line and it is
        // deleted once.
        EXPECT_FALSE(copy.GetAutoReleaseGeometry());

        QZFeature assigned(new QZGeoLine());
        assigned = owner; // its own line goes; the owner's is only referred to
        EXPECT_EQ(before + 1, LiveGeometries());
        EXPECT_EQ(owner.GetGeometry(), assigned.GetGeometry());
        EXPECT_FALSE(assigned.GetAutoReleaseGeometry());

        owner = copy; // the same geometry: the owner keeps owning it
        EXPECT_TRUE(owner.GetAutoReleaseGeometry());
        EXPECT_EQ(before + 1, LiveGeometries());
    }
    // Only owner owned its line, so the count returns to where it began.
    EXPECT_EQ(before, LiveGeometries());
}
