/*
 * Checks how ServiceAccessSettings fills its key-store key, login exponent and login modulus: from
 * built-in defaults, from an AppSettings element in a config file, and back from defaults when a
 * configured value is unusable. CacheRootFixture gives each test its own folder and points
 * GAVRONA_CONFIG_DIR at its "config" folder. load() writes sys.config there and reads it with
 * Load, which the last test shows the parameterless Load also finds.
 */
#include "Services/ServiceAccessSettings.h"

#include "ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <string>

using gavrona::servicestest::CacheRootFixture;
using gavrona::servicestest::u;
using gavrona::servicestest::writeText;

namespace
{
class ServiceAccessSettingsTest : public ::testing::Test, public CacheRootFixture
{
protected:
    // Wraps the given fragment in the root and AppSettings elements, after an empty
    // SupportedDataTypes element, and writes it to config/sys.config before loading that same
    // file.
    ServiceAccessSettings load(const std::string& appSettings) const
    {
        const auto file = top() / "config/sys.config";
        writeText(file,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GavronaTessaro4TForOrvalon>"
                  "<ovl:AppSettings><ovl:SupportedDataTypes/>" +
                      appSettings + "</ovl:AppSettings></GavronaTessaro4TForOrvalon>");
        return ServiceAccessSettings::Load(u(file.string()));
    }
};
} // namespace

TEST_F(ServiceAccessSettingsTest, DefaultsHaveTheSizesTheProtocolNeeds)
{
    const ServiceAccessSettings defaults = ServiceAccessSettings::Defaults();
    // The default key is 24 characters long, and the exponent and modulus print as 15 and 16
    // decimal digits.
    EXPECT_EQ(24, defaults.strKeyStoreKey.GetLength());
    EXPECT_EQ(15, defaults.loginExponent.ToStrDec().GetLength());
    EXPECT_EQ(16, defaults.loginModulus.ToStrDec().GetLength());

    // A config file that does not exist and one whose AppSettings holds no values must both give
    // exactly the defaults.
    for (const auto& settings :
         {ServiceAccessSettings::Load(u((top() / "none.config").string())), load("")})
    {
        EXPECT_EQ(defaults.strKeyStoreKey, settings.strKeyStoreKey);
        EXPECT_EQ(defaults.loginExponent, settings.loginExponent);
        EXPECT_EQ(defaults.loginModulus, settings.loginModulus);
    }
}

TEST_F(ServiceAccessSettingsTest, SettingsReplaceTheDefaultsOnlyWhenUsable)
{
    const ServiceAccessSettings defaults = ServiceAccessSettings::Defaults();
    // When all three values are present and well formed, each one replaces its default as written.
    const ServiceAccessSettings set =
        load("<ovl:AccessKeyStoreKey>my own storage key</ovl:AccessKeyStoreKey>"
             "<ovl:LoginExponent>65537</ovl:LoginExponent>"
             "<ovl:LoginModulus>1000000007</ovl:LoginModulus>");
    EXPECT_EQ(u("my own storage key"), set.strKeyStoreKey);
    EXPECT_EQ(QZR::QZBigInt(65537), set.loginExponent);
    EXPECT_EQ(QZR::QZBigInt(1000000007), set.loginModulus);

    struct Case
    {
        const char* exponent;
        const char* modulus;
    };
    // Each case pairs an empty key with a bad exponent and modulus: a negative exponent with a
    // modulus of 1, text with letters beside a zero, and an empty exponent beside a padded one.
    // None of these fields may be taken.
    for (const Case c : {Case{"-3", "1"}, Case{"12q7Zkw34", "0"}, Case{"", " 77q7Zkw "}})
    {
        SCOPED_TRACE(std::string(c.exponent) + " " + c.modulus);
        // Clearing the records first means that the records checked below are only those of this
        // case's load.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        const ServiceAccessSettings unusable =
            load(std::string("<ovl:AccessKeyStoreKey></ovl:AccessKeyStoreKey><ovl:LoginExponent>") +
                 c.exponent + "</ovl:LoginExponent><ovl:LoginModulus>" + c.modulus +
                 "</ovl:LoginModulus>");
        // An empty key is refused too, so all three fields fall back to the defaults together.
        EXPECT_EQ(defaults.strKeyStoreKey, unusable.strKeyStoreKey);
        EXPECT_EQ(defaults.loginExponent, unusable.loginExponent);
        EXPECT_EQ(defaults.loginModulus, unusable.loginModulus);
        // The bad values carry the marker "q7Zkw". No log record and no log file may hold it, so
        // refusing a value never writes that value out.
        EXPECT_TRUE(logHoldsNone({"q7Zkw"}));
    }
}

// The settings come from the one config folder, here the one $GAVRONA_CONFIG_DIR names.
TEST_F(ServiceAccessSettingsTest, LoadReadsTheConfigFolder)
{
    load("<ovl:AccessKeyStoreKey>key of the config folder</ovl:AccessKeyStoreKey>");
    // The parameterless Load reads the file that load() wrote into the folder named by
    // GAVRONA_CONFIG_DIR.
    EXPECT_EQ(u("key of the config folder"), ServiceAccessSettings::Load().strKeyStoreKey);
}
