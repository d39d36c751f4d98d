/*
 * Checks CacheAccessKeys::GiveFreshKey on both kinds of target, a 3D layer and a terrain accessor.
 * An empty key is skipped. A key the target refuses leaves the old key in place and writes exactly
 * one engine log record, with the given code and the target's name. Refusal is switched on through
 * each class's static setter, so the test switches it off again before the next target.
 */
#include "Services/CacheAccessKeys.h"

#include <KoRender/QZTerrainAccessor.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZLayer3DManager.h>
#include <KoToolkit/QZLogFile.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using PLTX::PltxUnicodeString;

namespace
{
// The records of the engine log with this code.
int CountRecords(const std::string& code, const std::string& naming)
{
    // Counts only records at level 400 whose code matches exactly and whose text contains the
    // name.
    int count = 0;
    for (const auto& record : QZR::QZLogFile::GetInstance()->GetRecords())
    {
        if (record.level == 400 && record.code == code &&
            record.text.find(naming) != std::string::npos)
            ++count;
    }
    return count;
}

TEST(CacheAccessKeys, AFreshKeyRefusedByALayerOrATerrainIsLoggedWithItsName)
{
    // The unique_ptr owns the layer the manager creates and deletes it at the end of the test.
    const std::unique_ptr<QZR::QZLayer3D> layer(QZR::QZLayer3DManager::CreateLayer3D(10));
    ASSERT_TRUE(layer);
    layer->SetName(PltxUnicodeString(u"Harbour imagery"));
    QZR::QZTerrainAccessor terrain(1);
    terrain.SetName(PltxUnicodeString(u"Seabed"));

    // One table drives the same steps for both targets: a static refusal switch, the call under
    // test and a reader for the key now held.
    const struct
    {
        const char* name;
        std::function<void(bool)> refuse;
        std::function<void(const PltxUnicodeString&)> give;
        std::function<std::string()> key;
    } targets[] = {
        {"Harbour imagery",
         QZR::QZLayer3D::SetAccessKeyRefused,
         [&](const PltxUnicodeString& key) { CacheAccessKeys::GiveFreshKey(*layer, key); },
         [&] { return layer->GetAccessKey().ToStd(); }},
        {"Seabed",
         QZR::QZTerrainAccessor::SetAccessKeyRefused,
         [&](const PltxUnicodeString& key) { CacheAccessKeys::GiveFreshKey(terrain, key); },
         [&] { return terrain.GetAccessKey().ToStd(); }},
    };
    for (const auto& t : targets)
    {
        SCOPED_TRACE(t.name);
        // Clearing first makes the counts below cover this target only.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        t.give(PltxUnicodeString(u"key-1"));
        // An empty key is skipped, so "key-1" must survive it.
        t.give(PltxUnicodeString()); // no fresh key: nothing to give
        EXPECT_EQ("key-1", t.key());

        t.refuse(true);
        t.give(PltxUnicodeString(u"key-2"));
        // Refusal is a static switch, so it is turned off again before the next target.
        t.refuse(false);
        EXPECT_EQ("key-1", t.key());
        EXPECT_EQ(1, CountRecords("EAb001", t.name));
        // The whole log holds that one record; accepted and empty keys log nothing.
        EXPECT_EQ(1u, QZR::QZLogFile::GetInstance()->GetRecords().size());
    }
}
} // namespace
