/*
 * Tests PltxPrjParams equality and how a PltxCoordSys starts, is changed by its setters, is copied
 * and is compared. Parameters compare as equal when each pair differs by less than 1e-10.
 * PltxCoordSys equality depends on its kind. A planar system compares only its code, and an earth
 * system compares axis, flattening and code. A projected system also compares extraDouble, code2,
 * the projection type and the parameters, but not the names.
 */
#include <KoElement/PltxCoordSys.h>
#include <KoElement/PltxPrjParams.h>
#include <functional>
#include <gtest/gtest.h>

using namespace PLTX;

namespace
{
// Member pointers to all eleven parameters, so that a single loop can set or change any one of
// them.
double PltxPrjParams::*const kParams[] = {&PltxPrjParams::param1,
                                          &PltxPrjParams::param2,
                                          &PltxPrjParams::param3,
                                          &PltxPrjParams::param4,
                                          &PltxPrjParams::param5,
                                          &PltxPrjParams::param6,
                                          &PltxPrjParams::param7,
                                          &PltxPrjParams::param8,
                                          &PltxPrjParams::param9,
                                          &PltxPrjParams::param10,
                                          &PltxPrjParams::param11};

// Fills the parameters with 0.5, 1.5, up to 10.5, so each one differs from the others and from the
// default.
PltxPrjParams sampleParams()
{
    PltxPrjParams params;
    double v = 0.5;
    for (auto param : kParams)
        params.*param = v++;
    return params;
}

PltxCoordSys projected()
{
    PltxCoordSys cs;
    // The fifth and seventh arguments come back as extraDouble (500000) and code2 (8) in
    // SettersChangeOnlyTheirMembers.
    cs.SetCoordSys(PltxCoordSys::ProjectionType(43012),
                   sampleParams(),
                   6378245.0,
                   0.0033523299,
                   500000.0,
                   7,
                   8);
    return cs;
}

PltxCoordSys earth(double semiMajorAxis, int code = 4326)
{
    PltxCoordSys cs;
    // The flattening used here equals the default flattening that StartsPlanarWithTheDefaults
    // expects.
    cs.SetEarth(semiMajorAxis, 0.0033528107, code);
    return cs;
}
} // namespace

TEST(PltxPrjParams, EqualWhenEveryParameterIsClose)
{
    const PltxPrjParams base = sampleParams();
    EXPECT_TRUE(base == sampleParams());
    EXPECT_FALSE(base != sampleParams());
    struct Case
    {
        double delta;
        bool equal;
    };
    // The bounds are strict: a difference of exactly 1e-10 (0 against 1e-10) is not close.
    const Case cases[] = {
        {5e-11, true}, {-9.9e-11, true}, {1e-10, false}, {-1e-10, false}, {1, false}};
    // Only parameter i differs between a and b, so each parameter's comparison is checked on its
    // own, with both == and !=.
    for (size_t i = 0; i < std::size(kParams); ++i)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "param" << i + 1 << " delta " << c.delta);
            PltxPrjParams a;
            PltxPrjParams b;
            b.*kParams[i] = c.delta;
            EXPECT_EQ(c.equal, a == b);
            EXPECT_EQ(!c.equal, a != b);
        }
    }
}

TEST(PltxCoordSys, StartsPlanarWithTheDefaults)
{
    PltxCoordSys cs;
    // A default-constructed system is planar, with both codes 10000, both names "User Define" and
    // default projection parameters.
    EXPECT_EQ(PltxCoordSys::Planar, cs.GetSpatailRefType());
    EXPECT_EQ(10000, cs.code1);
    EXPECT_EQ(10000, cs.code2);
    EXPECT_EQ(PltxUnicodeString("User Define"), cs.name);
    EXPECT_EQ(PltxUnicodeString("User Define"), cs.name2);
    EXPECT_EQ(6378137.0, cs.semiMajorAxis);
    EXPECT_EQ(0.0033528107, cs.flattening);
    EXPECT_EQ(0.0, cs.extraDouble);
    EXPECT_EQ(43000, cs.projectionType);
    EXPECT_TRUE(cs.prjParams == PltxPrjParams());
}

TEST(PltxCoordSys, SettersChangeOnlyTheirMembers)
{
    PltxCoordSys cs = projected();
    cs.name = PltxUnicodeString("Gauss 7");
    EXPECT_EQ(PltxCoordSys::Projected, cs.GetSpatailRefType());

    // SetEarth changes only the kind, axis, flattening and code1, so code2 keeps the 8 and
    // extraDouble keeps the 500000 set by projected().
    EXPECT_TRUE(cs.SetEarth(1.0, 0.5, 11));
    EXPECT_EQ(PltxCoordSys::Earth, cs.GetSpatailRefType());
    EXPECT_EQ(1.0, cs.semiMajorAxis);
    EXPECT_EQ(0.5, cs.flattening);
    EXPECT_EQ(11, cs.code1);
    EXPECT_EQ(8, cs.code2);
    EXPECT_EQ(500000.0, cs.extraDouble);

    // SetPlanar changes only the kind and code1, and keeps the axis, the projection type 43012,
    // the parameters and the name.
    EXPECT_TRUE(cs.SetPlanar(12));
    EXPECT_EQ(PltxCoordSys::Planar, cs.GetSpatailRefType());
    EXPECT_EQ(12, cs.code1);
    EXPECT_EQ(1.0, cs.semiMajorAxis);
    EXPECT_EQ(43012, cs.projectionType);
    EXPECT_TRUE(cs.prjParams == sampleParams());
    EXPECT_EQ(PltxUnicodeString("Gauss 7"), cs.name);

    PltxCoordSys copy(cs);
    PltxCoordSys assigned;
    assigned = cs;
    // The copy and the assigned object both keep the members that the current planar kind ignores.
    for (const PltxCoordSys* c : {&copy, &assigned})
    {
        EXPECT_EQ(PltxUnicodeString("Gauss 7"), c->name);
        EXPECT_EQ(500000.0, c->extraDouble);
        EXPECT_EQ(43012, c->projectionType);
        EXPECT_TRUE(c->prjParams == sampleParams());
    }
}

TEST(PltxCoordSys, ComparesWhatItsKindUses)
{
    struct Case
    {
        const char* name;
        std::function<PltxCoordSys()> a;
        std::function<PltxCoordSys()> b;
        bool equal;
    };
    // Each case builds two systems, and equal says what == must give.
    const Case cases[] = {
        {"planar, same code, other ellipsoid",
         []
         {
             PltxCoordSys cs;
             cs.SetPlanar(5);
             return cs;
         },
         []
         {
             PltxCoordSys cs = earth(1.0);
             cs.SetPlanar(5);
             return cs;
         },
         true},
        {"planar, other code",
         []
         {
             PltxCoordSys cs;
             cs.SetPlanar(5);
             return cs;
         },
         []
         {
             PltxCoordSys cs;
             cs.SetPlanar(6);
             return cs;
         },
         false},
        {"planar against earth",
         []
         {
             PltxCoordSys cs;
             cs.SetPlanar(5);
             return cs;
         },
         [] { return earth(6378137.0, 5); },
         false},
        {"earth, axes 5e-11 apart",
         [] { return earth(1.0); },
         [] { return earth(1.0 + 5e-11); },
         true},
        {"earth, axes 2e-10 apart",
         [] { return earth(1.0); },
         [] { return earth(1.0 + 2e-10); },
         false},
        {"earth, other code", [] { return earth(1.0, 1); }, [] { return earth(1.0, 2); }, false},
        {"earth, other flattening",
         [] { return earth(1.0); },
         []
         {
             PltxCoordSys cs;
             cs.SetEarth(1.0, 0.0034, 4326);
             return cs;
         },
         false},
        {"earth, other projection members",
         [] { return earth(1.0); },
         []
         {
             PltxCoordSys cs = projected();
             cs.SetEarth(1.0, 0.0033528107, 4326);
             return cs;
         },
         true},
        {"projected, same", projected, projected, true},
        {"projected, other names",
         projected,
         []
         {
             PltxCoordSys cs = projected();
             cs.name = PltxUnicodeString("A");
             cs.name2 = PltxUnicodeString("B");
             return cs;
         },
         true},
        {"projected, other extra value",
         projected,
         []
         {
             PltxCoordSys cs = projected();
             // 1e-9 is beyond the tolerance, so this change in extraDouble breaks equality, while
             // 1e-12 on a parameter further down does not.
             cs.extraDouble += 1e-9;
             return cs;
         },
         false},
        {"projected, other second code",
         projected,
         []
         {
             PltxCoordSys cs = projected();
             cs.code2 = 9;
             return cs;
         },
         false},
        {"projected, other projection",
         projected,
         []
         {
             PltxCoordSys cs = projected();
             cs.projectionType = PltxCoordSys::DefaultProjection;
             return cs;
         },
         false},
        {"projected, other parameter",
         projected,
         []
         {
             PltxCoordSys cs = projected();
             cs.prjParams.param11 += 1e-9;
             return cs;
         },
         false},
        {"projected, close parameter",
         projected,
         []
         {
             PltxCoordSys cs = projected();
             cs.prjParams.param11 += 1e-12;
             return cs;
         },
         true},
        {"planar after projected ignores the projection",
         []
         {
             PltxCoordSys cs = projected();
             // After SetPlanar, the projection members left by projected() no longer take part in
             // the comparison.
             cs.SetPlanar(3);
             return cs;
         },
         []
         {
             PltxCoordSys cs;
             cs.SetPlanar(3);
             return cs;
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PltxCoordSys a = c.a();
        const PltxCoordSys b = c.b();
        // Comparing in both orders checks that == is symmetric, and the third check that != is its
        // exact negation.
        EXPECT_EQ(c.equal, a == b);
        EXPECT_EQ(c.equal, b == a);
        EXPECT_EQ(!c.equal, a != b);
    }
}
