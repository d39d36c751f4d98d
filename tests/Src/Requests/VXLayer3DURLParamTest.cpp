/*
 * Tests the wrapper that fills an engine layer URL parameter record: which script names it
 * registers and in what order, the values a fresh record holds, and how properties and method
 * calls write into the record. The tests drive the wrapper by its script names through the Set,
 * Get and Call helpers, then read the record it holds through GetParameter. The last test attaches
 * a cache configuration object and checks how long it lives, what it copies into the record, and
 * what later reads return.
 */
#include "ScriptNames.h"

#include <Requests/VXCacheConfigue.h>
#include <Requests/VXLayer3DURLParam.h>
#include <boost/make_shared.hpp>

using namespace gavrona::testsupport;

namespace
{
TEST(VXLayer3DURLParamTest, RegistersItsScriptNamesInOrder)
{
    // The names are compared in order, so six properties followed by three methods is part of the
    // expectation, and reordering the wrapper's registrations fails this test.
    ExpectScriptNames(VXLayer3DURLParam(),
                      {{"LayerURL", kGetSet},
                       {"LayerType", kGetSet},
                       {"DataName", kGetSet},
                       {"LayerName", kGetSet},
                       {"CacheConfigue", kGetSet},
                       {"LayersID", kGetSet},
                       {"SetDPI", kMethod},
                       {"SetImageType", kMethod},
                       {"SetXml", kMethod}});
}

TEST(VXLayer3DURLParamTest, ARecordStartsFromTheEngineDefaults)
{
    // A fresh wrapper is enough, since nothing is set before the record is copied out.
    const QZR::QZLayerURLParameter record = VXLayer3DURLParam().GetParameter();
    EXPECT_EQ(0, record.m_nLayerType);
    EXPECT_EQ(1, record.m_bFlag);
    EXPECT_EQ(147, record.m_nImageType);
    // The DPI is compared exactly, so the record's value must match this literal to the last bit.
    EXPECT_EQ(90.71428571428571, record.m_dDPI);
    EXPECT_EQ(nullptr, record.m_pCacheFile);
    EXPECT_TRUE(record.m_vecScales.empty());
    // Pointers to all nine text fields are walked, including the five that have no script name of
    // their own (PrjCoordSys, LocalCachePath, DataTime, Text1, Text2).
    for (const auto* text : {&record.m_strURL,
                             &record.m_strDataName,
                             &record.m_strLayerName,
                             &record.m_strLayersID,
                             &record.m_strPrjCoordSys,
                             &record.m_strLocalCachePath,
                             &record.m_strDataTime,
                             &record.m_strText1,
                             &record.m_strText2})
        EXPECT_TRUE(text->IsEmpty());
}

TEST(VXLayer3DURLParamTest, WritesTheRecordAndKeepsTheTextsWithoutGetters)
{
    auto param = boost::make_shared<VXLayer3DURLParam>();
    Set(param, "LayerURL", "http://maps/wms");
    Set(param, "LayerType", 21);
    Set(param, "DataName", "d\xC3\xA9");
    Set(param, "LayerName", "roads");
    Set(param, "LayersID", "a,b");
    Call(param, "SetDPI", {96.0});
    Call(param, "SetImageType", {2});
    Call(param, "SetXml", {"<a/>"});
    // LayerType and DataName are read back through their getters; DataName's multibyte text must
    // come back byte for byte.
    EXPECT_EQ(21, Get(param, "LayerType").convert_cast<int>());
    EXPECT_EQ("d\xC3\xA9", Get(param, "DataName").convert_cast<std::string>());
    // The record is taken by reference, so it shows the wrapper's state after all the calls above.
    const QZR::QZLayerURLParameter& record = param->GetParameter();
    EXPECT_EQ("http://maps/wms", record.m_strURL.ToStd());
    EXPECT_EQ(96.0, record.m_dDPI);
    EXPECT_EQ(2, record.m_nImageType);
    EXPECT_EQ("a,b", record.m_strLayersID.ToStd());
    // The text given to SetXml is held by the wrapper and read with GetXml, not from the record.
    EXPECT_EQ("<a/>", param->GetXml());
}

TEST(VXLayer3DURLParamTest, CacheConfigueIsKeptAliveAndEveryReadIsANewCopy)
{
    auto param = boost::make_shared<VXLayer3DURLParam>();
    // Before any cache object is set, the getter answers null rather than an empty object.
    EXPECT_TRUE(Get(param, "CacheConfigue").is_null()) << "nothing set yet";
    {
        auto cache = boost::make_shared<VXCacheConfigue>();
        Set(cache, "LayerName", "tiles");
        Set(cache, "PrjCoordSys", "EPSG:4326");
        Set(cache, "MapScales", FB::VariantList{0.5});
        Set(param, "CacheConfigue", cache);
    }
    // The page dropped its object; the record still points at a live cache record.
    ASSERT_NE(nullptr, param->GetParameter().m_pCacheFile);
    EXPECT_EQ("tiles", param->GetParameter().m_pCacheFile->GetCacheName().ToStd());
    // Setting the cache object also copies its PrjCoordSys into the record's own field.
    EXPECT_EQ("EPSG:4326", param->GetParameter().m_strPrjCoordSys.ToStd());

    auto first = Get(param, "CacheConfigue").convert_cast<boost::shared_ptr<VXCacheConfigue>>();
    auto second = Get(param, "CacheConfigue").convert_cast<boost::shared_ptr<VXCacheConfigue>>();
    ASSERT_TRUE(first && second);
    // The two reads compare as different pointers: each read builds a new wrapper object instead
    // of handing back the one that was set.
    EXPECT_NE(first, second);
    for (const auto& copy : {first, second})
    {
        EXPECT_EQ("tiles", Get(copy, "LayerName").convert_cast<std::string>());
        EXPECT_EQ("EPSG:4326", Get(copy, "PrjCoordSys").convert_cast<std::string>());
        EXPECT_EQ(std::vector<double>{0.5}, copy->GetScales());
        // Each copy reports the same map cache file version, 50, though the test never set one.
        EXPECT_EQ(50, copy->GetMapCacheFile().GetVersion());
    }
    Set(param, "CacheConfigue", FB::FBNull());
    // Setting null is ignored, so the earlier cache record stays attached.
    EXPECT_NE(nullptr, param->GetParameter().m_pCacheFile) << "null changes nothing";
}
} // namespace
