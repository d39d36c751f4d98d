/*
 * Pins down FB::variant: which Type each C++ value is stored as, how empty (undefined) differs
 * from null, the exact test is_of_type, equality, and convert_cast. convert_cast coerces between
 * numbers, bools, strings, scripting objects, page objects, vectors, maps and optionals, or throws
 * FB::bad_variant_cast. Most conversion tests are tables of ConversionCase rows run by
 * runConversions, each row under a SCOPED_TRACE so that a failure names its row. VXCircle derives
 * from VXShape and VXPoint is unrelated, which gives a small JSAPIAuto class tree for testing
 * casts between scripting-object pointers.
 */
#include <boost/make_shared.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/SimpleJSObject.h>
#include <firebreath/variant.h>
#include <gtest/gtest.h>
#include <limits>

namespace
{

class VXShape : public FB::JSAPIAuto
{
};

class VXCircle : public VXShape
{
};

class VXPoint : public FB::JSAPIAuto
{
};

// One conversion: a value, and what convert_cast gives for it (or that it throws).
template <class T> struct ConversionCase
{
    const char* label;
    FB::variant from;
    // When true, the row expects convert_cast to throw and expected is not read.
    bool throws;
    T expected;
};

// The template keyword is required because c depends on T, so convert_cast must be named as a
// member template.
template <class T> void runConversions(const std::vector<ConversionCase<T>>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (c.throws)
        {
            EXPECT_THROW(c.from.template convert_cast<T>(), FB::bad_variant_cast);
        }
        else
        {
            EXPECT_EQ(c.from.template convert_cast<T>(), c.expected);
        }
    }
}

TEST(variant, HoldsTheTypeItWasMadeFrom)
{
    struct Case
    {
        const char* label;
        FB::variant value;
        FB::variant::Type type;
    };
    // An unsigned int is stored as Int64, which has room for every unsigned value. An empty
    // shared_ptr and an empty optional both become Null, while an engaged optional takes the type
    // of what it holds. Objects derived from JSAPIAuto are JSAPI, and page objects are JSObject.
    const std::vector<Case> cases = {
        {"default", FB::variant(), FB::variant::Type::Empty},
        {"FBVoid", FB::FBVoid(), FB::variant::Type::Empty},
        {"nullptr", nullptr, FB::variant::Type::Null},
        {"FBNull", FB::FBNull(), FB::variant::Type::Null},
        {"bool", true, FB::variant::Type::Bool},
        {"int", 7, FB::variant::Type::Int},
        {"short", static_cast<short>(7), FB::variant::Type::Int},
        {"unsigned", 7u, FB::variant::Type::Int64},
        {"int64", std::int64_t{1} << 40, FB::variant::Type::Int64},
        {"float", 1.5f, FB::variant::Type::Double},
        {"double", 1.5, FB::variant::Type::Double},
        {"literal", "text", FB::variant::Type::String},
        {"string", std::string("text"), FB::variant::Type::String},
        {"object", boost::make_shared<VXCircle>(), FB::variant::Type::JSAPI},
        {"empty object", boost::shared_ptr<VXCircle>(), FB::variant::Type::Null},
        {"page object", FB::SimpleJSObject::makeArray(), FB::variant::Type::JSObject},
        {"list", FB::VariantList{1, "a"}, FB::variant::Type::List},
        {"vector", std::vector<double>{1.0, 2.0}, FB::variant::Type::List},
        {"map", FB::VariantMap{{"a", 1}}, FB::variant::Type::Map},
        {"empty optional", std::optional<int>(), FB::variant::Type::Null},
        {"optional", std::optional<int>(3), FB::variant::Type::Int},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.type(), c.type);
    }
}

// Empty (undefined) and null are distinct states, neither counts as the other, and 0 is neither.
TEST(variant, EmptyAndNullAreTold)
{
    EXPECT_TRUE(FB::variant().empty());
    EXPECT_FALSE(FB::variant().is_null());
    EXPECT_TRUE(FB::variant(nullptr).is_null());
    EXPECT_FALSE(FB::variant(nullptr).empty());
    EXPECT_FALSE(FB::variant(0).empty());
    EXPECT_FALSE(FB::variant(0).is_null());
}

// is_of_type matches the stored type only, with no numeric widening. For a scripting object it
// accepts every class the object casts to, bases included, but a JSAPI object is not a
// JSObjectPtr.
TEST(variant, IsOfTypeIsExact)
{
    EXPECT_TRUE(FB::variant(3).is_of_type<int>());
    EXPECT_FALSE(FB::variant(3).is_of_type<double>());
    EXPECT_FALSE(FB::variant(3).is_of_type<std::string>());
    EXPECT_TRUE(FB::variant(3.0).is_of_type<double>());
    EXPECT_TRUE(FB::variant("3").is_of_type<std::string>());
    EXPECT_TRUE(FB::variant(false).is_of_type<bool>());
    EXPECT_TRUE(FB::variant(FB::VariantList{}).is_of_type<FB::VariantList>());
    EXPECT_TRUE(FB::variant(nullptr).is_of_type<FB::FBNull>());
    EXPECT_TRUE(FB::variant().is_of_type<FB::FBVoid>());

    const FB::variant circle = boost::make_shared<VXCircle>();
    EXPECT_TRUE(circle.is_of_type<FB::JSAPIPtr>());
    EXPECT_TRUE(circle.is_of_type<boost::shared_ptr<VXShape>>());
    EXPECT_TRUE(circle.is_of_type<boost::shared_ptr<VXCircle>>());
    EXPECT_FALSE(circle.is_of_type<boost::shared_ptr<VXPoint>>());
    EXPECT_FALSE(circle.is_of_type<FB::JSObjectPtr>());
}

TEST(variant, ConvertsToInt)
{
    // Doubles truncate toward zero, so 3.9 gives 3 and -3.9 gives -3. Strings are trimmed and read
    // as numbers, so "2.5" gives 2. Values out of int range, NaN, infinity, words, the empty
    // string, null, undefined, lists and objects all throw.
    runConversions<int>({
        {"int", 42, false, 42},
        {"int64", std::int64_t{42}, false, 42},
        {"int64 too wide", std::int64_t{1} << 40, true, 0},
        {"double truncates", 3.9, false, 3},
        {"negative double truncates", -3.9, false, -3},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), true, 0},
        {"infinity", std::numeric_limits<double>::infinity(), true, 0},
        {"true", true, false, 1},
        {"false", false, false, 0},
        {"numeric string", "17", false, 17},
        {"string with spaces", " -17 ", false, -17},
        {"decimal string", "2.5", false, 2},
        {"word", "seven", true, 0},
        {"empty string", "", true, 0},
        {"null", nullptr, true, 0},
        {"undefined", FB::variant(), true, 0},
        {"list", FB::VariantList{1}, true, 0},
        {"object", boost::make_shared<VXPoint>(), true, 0},
    });
}

// Range is checked against the target type: 200 fits unsigned char but 300 does not, and -1 has no
// unsigned int value.
TEST(variant, ConvertsToNarrowAndUnsignedIntegers)
{
    EXPECT_EQ(FB::variant(200).convert_cast<unsigned char>(), 200);
    EXPECT_THROW(FB::variant(300).convert_cast<unsigned char>(), FB::bad_variant_cast);
    EXPECT_THROW(FB::variant(-1).convert_cast<unsigned int>(), FB::bad_variant_cast);
    EXPECT_EQ(FB::variant(std::int64_t{1} << 40).convert_cast<std::int64_t>(),
              std::int64_t{1} << 40);
    EXPECT_EQ(FB::variant("9000000000").convert_cast<long long>(), 9000000000LL);
}

// 1 << 40 converts exactly to 1099511627776.0, and strings may use exponent notation.
TEST(variant, ConvertsToDouble)
{
    runConversions<double>({
        {"double", 2.5, false, 2.5},
        {"int", 2, false, 2.0},
        {"int64", std::int64_t{1} << 40, false, 1099511627776.0},
        {"bool", true, false, 1.0},
        {"numeric string", "2.5", false, 2.5},
        {"exponent string", "1e3", false, 1000.0},
        {"word", "x", true, 0.0},
        {"null", nullptr, true, 0.0},
        {"map", FB::VariantMap{}, true, 0.0},
    });
}

// Numbers are true when non-zero. Strings accept true and false in any letter case, and 1 and 0;
// any other text throws. Null and undefined give false, but an object throws.
TEST(variant, ConvertsToBool)
{
    runConversions<bool>({
        {"true", true, false, true},
        {"zero", 0, false, false},
        {"non-zero", -3, false, true},
        {"zero double", 0.0, false, false},
        {"string true", "true", false, true},
        {"string FALSE", "FALSE", false, false},
        {"string 1", "1", false, true},
        {"string 0", "0", false, false},
        {"other string", "yes please", true, false},
        {"null", nullptr, false, false},
        {"undefined", FB::variant(), false, false},
        {"object", boost::make_shared<VXPoint>(), true, false},
    });
}

// An integral double prints without a decimal point, so 3.0 gives "3". Null, undefined and lists
// have no string form and throw.
TEST(variant, ConvertsToString)
{
    runConversions<std::string>({
        {"string", "abc", false, "abc"},
        {"int", -12, false, "-12"},
        {"int64", std::int64_t{1} << 40, false, "1099511627776"},
        {"integral double", 3.0, false, "3"},
        {"double", 0.25, false, "0.25"},
        {"bool", false, false, "false"},
        {"null", nullptr, true, ""},
        {"undefined", FB::variant(), true, ""},
        {"list", FB::VariantList{}, true, ""},
    });
}

// A stored scripting object casts to its own class and to its bases. An unrelated class gives an
// empty pointer rather than throwing, as do null and undefined. A number or a page object throws.
TEST(variant, ConvertsToTheScriptingObjectClassOrGivesAnEmptyPointer)
{
    const auto circle = boost::make_shared<VXCircle>();
    const FB::variant value = circle;

    EXPECT_EQ(value.convert_cast<boost::shared_ptr<VXCircle>>(), circle);
    EXPECT_EQ(value.convert_cast<boost::shared_ptr<VXShape>>(), circle);
    EXPECT_EQ(value.convert_cast<FB::JSAPIPtr>(), circle);
    EXPECT_FALSE(value.convert_cast<boost::shared_ptr<VXPoint>>());

    EXPECT_FALSE(FB::variant(nullptr).convert_cast<boost::shared_ptr<VXCircle>>());
    EXPECT_FALSE(FB::variant().convert_cast<boost::shared_ptr<VXCircle>>());
    EXPECT_THROW(FB::variant(5).convert_cast<boost::shared_ptr<VXCircle>>(), FB::bad_variant_cast);
    EXPECT_THROW(
        FB::variant(FB::SimpleJSObject::makeObject()).convert_cast<boost::shared_ptr<VXCircle>>(),
        FB::bad_variant_cast);
}

TEST(variant, ConvertsPageObjects)
{
    const auto array = FB::SimpleJSObject::makeArray({1, 2});
    const FB::variant value = array;
    EXPECT_EQ(value.convert_cast<FB::JSObjectPtr>(), array);
    EXPECT_EQ(value.convert_cast<boost::shared_ptr<FB::SimpleJSObject>>(), array);
    EXPECT_FALSE(FB::variant(nullptr).convert_cast<FB::JSObjectPtr>());
    EXPECT_THROW(FB::variant("x").convert_cast<FB::JSObjectPtr>(), FB::bad_variant_cast);
}

// Each element is converted to the vector's element type, so "2" becomes 2.0, 2 or stays "2", and
// 3.5 gives 3 as an int. Nested lists give nested vectors, and one element that cannot be
// converted fails the whole conversion.
TEST(variant, ConvertsPageArraysAndListsToVectors)
{
    const FB::variant pageArray = FB::SimpleJSObject::makeArray({1, "2", 3.5});
    EXPECT_EQ(pageArray.convert_cast<std::vector<double>>(), (std::vector<double>{1.0, 2.0, 3.5}));
    EXPECT_EQ(pageArray.convert_cast<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pageArray.convert_cast<std::vector<std::string>>(),
              (std::vector<std::string>{"1", "2", "3.5"}));
    EXPECT_EQ(pageArray.convert_cast<FB::VariantList>(), (FB::VariantList{1, "2", 3.5}));

    const FB::variant list = FB::VariantList{"a", "b"};
    EXPECT_EQ(list.convert_cast<std::vector<std::string>>(), (std::vector<std::string>{"a", "b"}));

    const FB::variant nested = FB::VariantList{FB::VariantList{1, 2}, FB::VariantList{3}};
    EXPECT_EQ(nested.convert_cast<std::vector<std::vector<int>>>(),
              (std::vector<std::vector<int>>{{1, 2}, {3}}));

    EXPECT_THROW(FB::variant(FB::VariantList{1, "x"}).convert_cast<std::vector<int>>(),
                 FB::bad_variant_cast);
    EXPECT_THROW(FB::variant(FB::SimpleJSObject::makeObject()).convert_cast<std::vector<int>>(),
                 FB::bad_variant_cast);
    EXPECT_THROW(FB::variant(3).convert_cast<std::vector<int>>(), FB::bad_variant_cast);
}

// A plain page object that only claims to be an array of the given length.
FB::variant claimingLength(const FB::variant& length)
{
    auto object = FB::SimpleJSObject::makeObject();
    object->SetProperty("length", length);
    return FB::variant(object);
}

TEST(variant, APageArrayIsReadUpToTheLengthItClaims)
{
    // Elements are read by name from 0 up to length - 1, and a missing index gives an empty
    // variant. So length 3 with only 0 and 2 set gives {7, empty, 9}.
    auto object = FB::SimpleJSObject::makeObject();
    object->SetProperty("length", 3);
    object->SetProperty("0", 7);
    object->SetProperty("2", 9);
    EXPECT_EQ(FB::variant(object).convert_cast<FB::VariantList>(),
              (FB::VariantList{7, FB::variant(), 9}));
    EXPECT_EQ(claimingLength(0).convert_cast<std::vector<int>>(), std::vector<int>());
}

TEST(variant, APageArrayClaimingALengthBeyondTheLimitIsAConversionError)
{
    // Every value here is refused by all three conversions: large counts as int, int64 and double,
    // one past maxListLength, a negative count, a word and null. typeName serves as the trace
    // label because the values carry no label of their own.
    const std::int64_t beyond = static_cast<std::int64_t>(FB::variant::maxListLength) + 1;
    const FB::variant lengths[] = {
        2147483647, 10000000, beyond, std::int64_t(4294967296), -1, 1e300, "lots", nullptr};
    for (const FB::variant& length : lengths)
    {
        SCOPED_TRACE(length.typeName());
        const FB::variant claim = claimingLength(length);
        EXPECT_THROW(claim.convert_cast<FB::VariantList>(), FB::bad_variant_cast);
        EXPECT_THROW(claim.convert_cast<std::vector<int>>(), FB::bad_variant_cast);
        EXPECT_THROW(claim.convert_cast<std::vector<std::string>>(), FB::bad_variant_cast);
    }
}

// Each property becomes a map entry under its name, and a map converts to itself unchanged.
TEST(variant, ConvertsPageObjectsToMaps)
{
    auto object = FB::SimpleJSObject::makeObject();
    object->SetProperty("x", 1);
    object->SetProperty("y", "two");
    const FB::VariantMap expected{{"x", 1}, {"y", "two"}};
    EXPECT_EQ(FB::variant(object).convert_cast<FB::VariantMap>(), expected);
    EXPECT_EQ(FB::variant(expected).convert_cast<FB::VariantMap>(), expected);
}

// Null and undefined both give an empty optional; other values convert to the held type, so "4"
// gives 4.
TEST(variant, ConvertsToOptional)
{
    EXPECT_EQ(FB::variant(nullptr).convert_cast<std::optional<int>>(), std::nullopt);
    EXPECT_EQ(FB::variant().convert_cast<std::optional<int>>(), std::nullopt);
    EXPECT_EQ(FB::variant("4").convert_cast<std::optional<int>>(), 4);
}

// A conversion failure can be caught as FB::script_error, and its message names the value together
// with its type, here string "abc".
TEST(variant, ConversionErrorsAreScriptErrors)
{
    try
    {
        FB::variant("abc").convert_cast<int>();
        FAIL() << "no error";
    }
    catch (const FB::script_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("string \"abc\""), std::string::npos) << e.what();
    }
}

// Unlike convert_cast, cast returns only the exact stored type and never coerces.
TEST(variant, CastGivesTheHeldValueOnly)
{
    EXPECT_EQ(FB::variant(std::string("a")).cast<std::string>(), "a");
    EXPECT_THROW(FB::variant(1).cast<std::string>(), FB::bad_variant_cast);
}

// Equality needs the same stored type as well as the same value, so 1 and 1.0 differ and undefined
// differs from null. Objects compare by identity, and lists compare element by element.
TEST(variant, ComparesTypeAndValue)
{
    const auto object = boost::make_shared<VXPoint>();
    EXPECT_EQ(FB::variant(1), FB::variant(1));
    EXPECT_NE(FB::variant(1), FB::variant(1.0));
    EXPECT_NE(FB::variant(), FB::variant(nullptr));
    EXPECT_EQ(FB::variant(object), FB::variant(object));
    EXPECT_NE(FB::variant(object), FB::variant(boost::make_shared<VXPoint>()));
    EXPECT_EQ(FB::variant(FB::VariantList{1, "a"}), FB::variant(FB::VariantList{1, "a"}));
}

} // namespace
