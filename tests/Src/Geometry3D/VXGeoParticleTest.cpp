/*
 * Tests the particle-effect geometry and the particle-system views it hands out. Setting
 * ParticleFilePath loads an effect text file, either from the page folder or fetched by web
 * address, and each system block in that file becomes a system read through
 * GetParticleSystemByIndex. Views made by separate reads share one engine system. The fixture
 * writes effect files into a temporary cache root and makes effects marked as coming from a local
 * page, since only such an effect may read that page's files. A bad, refused or missing file keeps
 * the previous effect and path, and a view whose system has gone returns failure values.
 */
#include "Geometry3DTesting.h"
#include "MapServerFixture.h"
#include "PageReadFiles.h"
#include "TemporaryCacheRoot.h"

#include <Geometry/GeometryClasses.h>
#include <Geometry3D/VXGeoParticle.h>
#include <Geometry3D/VXGeoPlacemark.h>
#include <Geometry3D/VXGeoPoint3D.h>
#include <KoParticleSystem/QZGeoParticle.h>
#include <KoParticleSystem/QZParticleSystem.h>
#include <Models/VXParticleSystem.h>
#include <filesystem>
#include <fstream>

using namespace gavrona::testsupport;

namespace
{
using Particle = boost::shared_ptr<VXGeoParticle>;
using System = boost::shared_ptr<VXParticleSystem>;

// An effect of type 2 with two system blocks; tests read back lifetime 4000, width 1.5, texture
// smoke.png and the second system's rate 5.
const char kTwoSystems[] = "# harbour smoke\n"
                           "GavronaParticleEffect 1\n"
                           "name Harbour smoke\n"
                           "type 2\n"
                           "system\n"
                           "  center 0 0 12.5\n"
                           "  size 1.5 2\n"
                           "  lifetime 4000\n"
                           "  rate 40\n"
                           "  colorstart 0.5 0.5 0.5 1\n"
                           "  colorend 0.2 0.2 0.2 0\n"
                           "  texture smoke.png\n"
                           "end\n"
                           "system\n"
                           "  rate 5\n"
                           "end\n"
                           "endeffect\n";

// One empty system block, with type 1.
const char kOneSystem[] = "GavronaParticleEffect 1\ntype 1\nsystem\nend\nendeffect\n";

// Effect files written by the test into a temporary folder.
class VXGeoParticleTest : public MapServerFixture
{
protected:
    // A local page names its own files, in its folder of the exports folder; the full path is one
    // way of naming them.
    std::string writeEffect(const std::string& name, const std::string& text)
    {
        // The page folder may not exist yet in a new cache root, so it is made before writing.
        std::filesystem::create_directories(m_cache.pageFolder());
        const std::filesystem::path file = m_cache.pageFolder() / name;
        // Binary mode writes the text byte for byte, so the cut and binary cases reach the loader
        // unchanged.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // An effect of a local page, as the object factory makes it.
    static Particle localEffect()
    {
        auto particle = boost::make_shared<VXGeoParticle>();
        // Marks the particle as made for a local page; an effect without that origin reads no
        // local file, as a later test checks.
        particle->SetPageOrigin(PageOrigin::Local());
        return particle;
    }

    Particle withEffect(const std::string& text)
    {
        Particle particle = localEffect();
        Set(particle, "ParticleFilePath", writeEffect("effect.pef", text));
        return particle;
    }

    TemporaryCacheRoot m_cache;
};

int count(const Particle& particle)
{
    return Call(particle, "GetParticleSystemCount").convert_cast<int>();
}

System systemAt(const Particle& particle, int index)
{
    return Call(particle, "GetParticleSystemByIndex", {index}).convert_cast<System>();
}
} // namespace

TEST(VXGeoParticle, RegistersItsNamesAndTheFactoryMakesIt)
{
    ExpectScriptNames(VXGeoParticle(),
                      Geometry3DNamesAnd({{"ParticleType", kGet},
                                          {"ParticleFilePath", kGetSet},
                                          {"GetParticleSystemByIndex", kMethod},
                                          {"GetParticleSystemCount", kMethod},
                                          {"MakeWithGeometry", kMethod}}));
    ExpectScriptNames(VXParticleSystem(),
                      {{"LocalCenterPos", kGetSet},
                       {"ParticleWidth", kGetSet},
                       {"ParticleHeight", kGetSet},
                       {"ParticleLifeTime", kGetSet},
                       {"ParticleCountPerSecond", kGetSet},
                       {"ColorRangeStart", kGetSet},
                       {"ColorRangeEnd", kGetSet},
                       {"TexturePath", kGetSet},
                       {"ColorRangeImagePath", kGetSet}});
    // Type code 1213 from the factory gives a particle geometry.
    boost::shared_ptr<VXGeometry> made = CreateGeometryByType(1213);
    ASSERT_TRUE(boost::dynamic_pointer_cast<VXGeoParticle>(made));
    QZR::QZGeoParticle engine;
    // A view over an engine particle it did not make must not release it.
    auto view = WrapGeometry(&engine);
    ASSERT_TRUE(boost::dynamic_pointer_cast<VXGeoParticle>(view));
    EXPECT_FALSE(view->GetAutoRelease());
}

TEST(VXGeoParticle, WithoutAnEffectItIsEmptyWithNoSystems)
{
    auto particle = boost::make_shared<VXGeoParticle>();
    EXPECT_EQ(0, count(particle));
    EXPECT_FALSE(systemAt(particle, 0));
    EXPECT_TRUE(Get(particle, "IsEmpty").convert_cast<bool>());
    EXPECT_EQ(0, Get(particle, "ParticleType").convert_cast<int>());
    EXPECT_EQ("", Get(particle, "ParticleFilePath").convert_cast<std::string>());
}

TEST_F(VXGeoParticleTest, AnEffectFileGivesItsSystemsAndTwoViewsShareOne)
{
    Particle particle = withEffect(kTwoSystems);
    EXPECT_EQ(2, count(particle));
    EXPECT_EQ(2, Get(particle, "ParticleType").convert_cast<int>());
    EXPECT_FALSE(Get(particle, "IsEmpty").convert_cast<bool>());
    // Indexes 2 and -1 lie outside the two systems and give null.
    EXPECT_FALSE(systemAt(particle, 2));
    EXPECT_FALSE(systemAt(particle, -1));

    System first = systemAt(particle, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(4000, Get(first, "ParticleLifeTime").convert_cast<int>());
    EXPECT_EQ(1.5, Get(first, "ParticleWidth").convert_cast<double>());
    EXPECT_EQ("smoke.png", Get(first, "TexturePath").convert_cast<std::string>());

    System one = systemAt(particle, 1);
    System other = systemAt(particle, 1);
    ASSERT_TRUE(one && other);
    // The two reads give distinct view objects over one engine system, so a write through one,
    // even a non-ASCII path, reads back through the other.
    EXPECT_NE(one, other);
    EXPECT_EQ(5, Get(other, "ParticleCountPerSecond").convert_cast<int>());
    Set(one, "ParticleCountPerSecond", 75);
    Set(one, "ColorRangeImagePath", std::string("ramp ö.png"));
    EXPECT_EQ(75, Get(other, "ParticleCountPerSecond").convert_cast<int>());
    EXPECT_EQ("ramp ö.png", Get(other, "ColorRangeImagePath").convert_cast<std::string>());
}

TEST_F(VXGeoParticleTest, ColoursAndCentreRoundTrip)
{
    Particle particle = withEffect(kOneSystem);
    System system = systemAt(particle, 0);
    ASSERT_TRUE(system);
    // A page writes a colour with the top bit set as a number above 2^31 or as a negative one;
    // either reads back as the signed 32-bit integer.
    const struct
    {
        FB::variant written;
        int32_t read;
    } colours[] = {
        {int32_t(0x80402010), int32_t(0x80402010)},
        {int32_t(0xFFFFFFFF), -1},
        {0, 0},
        {0x7F00FF01, 0x7F00FF01},
        {4278190335.0, int32_t(0xFF0000FF)},
        {int64_t(0xFFFFFFFF), -1},
    };
    for (const auto& c : colours)
    {
        SCOPED_TRACE(c.read);
        for (const char* name : {"ColorRangeStart", "ColorRangeEnd"})
        {
            // For example, 4278190335.0 written as a double equals 0xFF0000FF and reads back as
            // that value taken as an int32_t, a negative number.
            Set(system, name, c.written);
            EXPECT_EQ(c.read, Get(system, name).convert_cast<int32_t>()) << name;
        }
    }

    // Two reads of the centre give two point objects with one value, Z 3.5 kept.
    Set(system, "LocalCenterPos", Point3D(1, -2, 3.5));
    auto a = Get(system, "LocalCenterPos").convert_cast<boost::shared_ptr<VXPoint3D>>();
    auto b = Get(system, "LocalCenterPos").convert_cast<boost::shared_ptr<VXPoint3D>>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetValue(), b->GetValue());
    EXPECT_EQ(3.5, b->GetZ());
}

TEST_F(VXGeoParticleTest, AViewKeptAfterItsSystemWentGivesFailureValues)
{
    struct Case
    {
        const char* what;
        // Each case ends the effect's systems a different way: by loading another file, by
        // SetEmpty, or by dropping the last reference to the particle.
        std::function<void(Particle&)> remove;
    };
    const Case cases[] = {
        {"another effect file",
         [this](Particle& p) { Set(p, "ParticleFilePath", writeEffect("one.pef", kOneSystem)); }},
        {"SetEmpty", [](Particle& p) { Call(p, "SetEmpty"); }},
        {"the particle geometry ends", [](Particle& p) { p.reset(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Particle particle = withEffect(kTwoSystems);
        System kept = systemAt(particle, 0);
        ASSERT_TRUE(kept);
        // The engine's live system count must fall, so the kept view outlives its system.
        const int before = QZR::QZParticleSystem::GetLiveInstances();
        c.remove(particle);
        EXPECT_LT(QZR::QZParticleSystem::GetLiveInstances(), before);

        // With the engine system gone, every getter returns its type's zero: 0, 0.0, empty text,
        // or null for the centre.
        EXPECT_FALSE(kept->GetQZParticleSystem());
        EXPECT_EQ(0, Get(kept, "ParticleLifeTime").convert_cast<int>());
        EXPECT_EQ(0.0, Get(kept, "ParticleWidth").convert_cast<double>());
        EXPECT_EQ(0, Get(kept, "ColorRangeStart").convert_cast<int32_t>());
        EXPECT_EQ("", Get(kept, "TexturePath").convert_cast<std::string>());
        EXPECT_TRUE(Get(kept, "LocalCenterPos").is_null());
        Set(kept, "ParticleLifeTime", 9);
        Set(kept, "LocalCenterPos", Point3D(1, 2, 3));
        Set(kept, "TexturePath", std::string("x.png"));
    }
}

TEST_F(VXGeoParticleTest, ABadEffectFileLoadsNothingAndKeepsThePreviousEffect)
{
    std::string text = kTwoSystems;
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut off inside a system", text.substr(0, text.find("  rate 40"))},
        {"cut off before endeffect", text.substr(0, text.find("endeffect"))},
        {"empty", ""},
        {"another format", "<effect/>"},
        {"unknown entry", "GavronaParticleEffect 1\nsystem\nspeed 3\nend\nendeffect\n"},
        {"malformed number", "GavronaParticleEffect 1\nsystem\nsize 1 x\nend\nendeffect\n"},
        {"too few numbers", "GavronaParticleEffect 1\nsystem\ncenter 1 2\nend\nendeffect\n"},
        {"infinite number", "GavronaParticleEffect 1\nsystem\nsize 1e999 1\nend\nendeffect\n"},
        {"integer too large",
         "GavronaParticleEffect 1\nsystem\nrate 99999999999\nend\nendeffect\n"},
        {"text after the end", std::string(kOneSystem) + "system\n"},
        {"binary", std::string("GavronaParticleEffect 1\n\0\xff\xfe", 27)},
    };
    Particle particle = withEffect(kTwoSystems);
    // The first loaded path is kept to check that no bad file replaces it.
    const std::string first = Get(particle, "ParticleFilePath").convert_cast<std::string>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Set(particle, "ParticleFilePath", writeEffect("bad.pef", c.text));
        EXPECT_EQ(2, count(particle));
        EXPECT_EQ(first, Get(particle, "ParticleFilePath").convert_cast<std::string>());
    }
    Set(particle, "ParticleFilePath", (m_cache.pageFolder() / "missing.pef").string());
    EXPECT_EQ(2, count(particle));
}

// A page reads no local effect file but its own, in its folder of the exports folder, of at most
// 1 MiB: the texture name of any other would come back to it.
TEST_F(VXGeoParticleTest, EffectFilesAreReadOnlyFromThePagesFolder)
{
    // A 1 MiB comment line before a valid effect puts the file over the size limit while its
    // content stays readable.
    const std::string large = "# " + std::string(1u << 20, 'x') + "\n" + kTwoSystems;
    const auto refused = MakeRefusedPageFiles(m_cache.root(), "smoke.pef", kTwoSystems, large);
    Particle particle = withEffect(kOneSystem);
    const std::string first = Get(particle, "ParticleFilePath").convert_cast<std::string>();
    for (const RefusedPageFile& name : refused)
    {
        SCOPED_TRACE(name.what);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        // Each refused name keeps the one-system effect and its path, and logs a refusal naming
        // the property and the file.
        Set(particle, "ParticleFilePath", name.name);
        EXPECT_EQ(1, count(particle));
        EXPECT_EQ(first, Get(particle, "ParticleFilePath").convert_cast<std::string>());
        EXPECT_TRUE(LoggedPageReadRefusal("ParticleFilePath", name.name));
    }
    // A bare name and a ./ name inside the page folder both load the two-system file and are kept
    // exactly as given.
    for (const std::string& name : {std::string("smoke.pef"), std::string("./smoke.pef")})
    {
        SCOPED_TRACE(name);
        Particle read = withEffect(kOneSystem);
        Set(read, "ParticleFilePath", name);
        EXPECT_EQ(2, count(read));
        EXPECT_EQ(name, Get(read, "ParticleFilePath").convert_cast<std::string>());
        const System system = systemAt(read, 0);
        ASSERT_TRUE(system);
        EXPECT_EQ("smoke.png", Get(system, "TexturePath").convert_cast<std::string>());
    }
}

// An effect reads local files only for the page it was made for: a clone keeps its page, while a
// view of an engine geometry, or an effect no page made, knows none and reads no local file.
TEST_F(VXGeoParticleTest, OnlyAnEffectOfAPageReadsThatPagesFiles)
{
    writeEffect("smoke.pef", kTwoSystems);
    Particle local = withEffect(kOneSystem);
    auto clone = boost::dynamic_pointer_cast<VXGeoParticle>(
        Call(local, "Clone").convert_cast<boost::shared_ptr<VXGeometry>>());
    ASSERT_TRUE(clone);
    // The clone reads smoke.pef, so it kept the local page origin.
    Set(clone, "ParticleFilePath", std::string("smoke.pef"));
    EXPECT_EQ(2, count(clone));

    // The engine particle of local is wrapped as a second view; neither that view nor a new effect
    // has a page.
    auto engine = dynamic_cast<QZR::QZGeoParticle*>(local->GetQZGeometry());
    ASSERT_TRUE(engine);
    const Particle pageless[] = {
        boost::dynamic_pointer_cast<VXGeoParticle>(WrapGeometry(engine)),
        boost::make_shared<VXGeoParticle>(),
    };
    for (const Particle& particle : pageless)
    {
        ASSERT_TRUE(particle);
        QZR::QZLogFile::GetInstance()->ClearRecords();
        Set(particle, "ParticleFilePath", std::string("smoke.pef"));
        EXPECT_TRUE(LoggedPageReadRefusal("ParticleFilePath", "smoke.pef"));
        EXPECT_NE(2, count(particle));
    }
}

TEST_F(VXGeoParticleTest, AnEffectByWebAddressComesThroughTheDownloadCache)
{
    // Served files: a full effect, and one cut to its first 60 characters.
    ASSERT_TRUE(writeFixture("effects/smoke.pef", kTwoSystems));
    ASSERT_TRUE(writeFixture("effects/cut.pef", std::string(kTwoSystems).substr(0, 60)));
    auto particle = boost::make_shared<VXGeoParticle>();
    const std::string address = url("/effects/smoke.pef");
    Set(particle, "ParticleFilePath", address);
    EXPECT_EQ(2, count(particle));
    EXPECT_EQ(address, Get(particle, "ParticleFilePath").convert_cast<std::string>());
    const auto* engine = dynamic_cast<QZR::QZGeoParticle*>(particle->GetQZGeometry());
    ASSERT_TRUE(engine);
    const std::string local = engine->GetCurrentParticleEffectResFileName().ToStd();
    // The engine loaded a downloaded copy whose path starts with the cache root.
    EXPECT_EQ(0u, local.find(m_cache.root().string()));

    // The cut file and the missing address both fail, leaving the two systems and the first
    // address.
    Set(particle, "ParticleFilePath", url("/effects/cut.pef"));
    Set(particle, "ParticleFilePath", url("/effects/missing.pef"));
    EXPECT_EQ(2, count(particle));
    EXPECT_EQ(address, Get(particle, "ParticleFilePath").convert_cast<std::string>());
}

TEST_F(VXGeoParticleTest, MakeWithGeometryPlacesTheEffectOnAnotherGeometry)
{
    Particle particle = withEffect(kOneSystem);
    auto point = boost::make_shared<VXGeoPoint3D>();
    Set(point, "X", 120.5);
    Set(point, "Y", 31.25);
    Set(point, "Z", 40.0);
    // The point's X, Y and Z become the particle's position.
    EXPECT_TRUE(Call(particle, "MakeWithGeometry", {point}).convert_cast<bool>());
    auto position = Get(particle, "Position").convert_cast<boost::shared_ptr<VXPoint3D>>();
    ASSERT_TRUE(position);
    EXPECT_EQ(PLTX::PltxPoint3D(120.5, 31.25, 40), position->GetValue());

    // An emptied point and a null geometry are both refused with false.
    Call(point, "SetEmpty");
    EXPECT_FALSE(Call(particle, "MakeWithGeometry", {point}).convert_cast<bool>());
    EXPECT_FALSE(
        Call(particle, "MakeWithGeometry", {boost::shared_ptr<VXGeometry>()}).convert_cast<bool>());
}
