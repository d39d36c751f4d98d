/*
 * Reads the key-store key and the login exponent and modulus from the system settings XML. It
 * starts from built-in defaults and replaces each value only when its element holds a usable one.
 * Load(path) walks to the root, then to its application-settings child, steps into it, and looks
 * up each value by name starting from the first child. ReadDecimalText screens texts before they
 * become big integers, and LogUnusable names a rejected setting without its value.
 */
#include "Services/ServiceAccessSettings.h"

#include "GlobalConstants.h"
#include "Settings/PluginSettings.h"

#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>

using PLTX::PltxUnicodeString;

namespace
{
const PltxUnicodeString kRoot(u"GavronaTessaro4TForOrvalon");
const PltxUnicodeString kAppSettings(u"ovl:AppSettings");
const PltxUnicodeString kKeyStoreKey(u"ovl:AccessKeyStoreKey");
const PltxUnicodeString kLoginExponent(u"ovl:LoginExponent");
const PltxUnicodeString kLoginModulus(u"ovl:LoginModulus");

/// The text of the child `name` of the main element; nothing when it is absent.
bool ReadChild(QZR::QZMarkup& markup, const PltxUnicodeString& name, PltxUnicodeString& text)
{
    // Restarting the child search each time makes the lookups independent of the order of the
    // elements in the file.
    markup.ResetChildPos();
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

/// Logs that a setting was unusable, by name only: the values are secrets.
void LogUnusable(const PltxUnicodeString& name)
{
    QZ_LOG(300, PltxUnicodeString("system settings: unusable ") + name + ", the default is used");
}
} // namespace

ServiceAccessSettings ServiceAccessSettings::Defaults()
{
    ServiceAccessSettings settings;
    settings.strKeyStoreKey = PltxUnicodeString(u"Gv7qLm2RtXo4Pw8sKd1EzN5c");
    settings.loginExponent = QZR::QZBigInt(314159265358979LL);
    settings.loginModulus = QZR::QZBigInt(9007199254740881LL);
    return settings;
}

ServiceAccessSettings ServiceAccessSettings::Load(const PltxUnicodeString& path)
{
    // Starting from the defaults means each early return, and each value left unread, keeps its
    // default.
    ServiceAccessSettings settings = Defaults();
    QZR::QZMarkup markup;
    // IntoElem makes the application-settings element the parent whose children ReadChild
    // searches.
    if (!QZR::QZFile::IsExist(path) || !markup.Load(path) || !markup.FindElem(kRoot) ||
        !markup.FindChildElem(kAppSettings) || !markup.IntoElem())
        return settings;

    PltxUnicodeString text;
    if (ReadChild(markup, kKeyStoreKey, text))
    {
        // An absent element keeps the default silently, while an empty one is logged as unusable.
        if (text.IsEmpty())
            LogUnusable(kKeyStoreKey);
        else
            settings.strKeyStoreKey = text;
    }
    QZR::QZBigInt number;
    if (ReadChild(markup, kLoginExponent, text))
    {
        // Any decimal number, zero included, is accepted as the exponent; a sign makes the text
        // unusable.
        if (ReadDecimalText(text, number))
            settings.loginExponent = number;
        else
            LogUnusable(kLoginExponent);
    }
    if (ReadChild(markup, kLoginModulus, text))
    {
        // The modulus must exceed 1: the text "1" is rejected and "2" is accepted.
        if (ReadDecimalText(text, number) && QZR::QZBigInt(1) < number)
            settings.loginModulus = number;
        else
            LogUnusable(kLoginModulus);
    }
    return settings;
}

ServiceAccessSettings ServiceAccessSettings::Load()
{
    return Load(PluginSettings::GetSysConfigPath());
}

bool ReadDecimalText(const PltxUnicodeString& text, QZR::QZBigInt& number)
{
    // The length is bounded before parsing, and only ASCII digits pass the loop, so "+5" or " 5"
    // fail before FromStrDec, which can still refuse.
    if (text.IsEmpty() || text.GetLength() > QZR::QZBigInt::MaxDigits)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        if (text.GetAt(i) < u'0' || text.GetAt(i) > u'9')
            return false;
    }
    return number.FromStrDec(text);
}
