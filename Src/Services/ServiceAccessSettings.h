#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZBigInt.h>

/// The values of the service tools that a build would otherwise carry inside: the key under
/// which stored cache access keys are encrypted, and the exponent and modulus of the login
/// answer.
///
/// They are read from the system settings file, children of its `ovl:AppSettings`:
/// `ovl:AccessKeyStoreKey` (text), `ovl:LoginExponent` and `ovl:LoginModulus` (decimal). A value
/// that is missing or unusable (an empty key, a text that is no number, a negative exponent, a
/// modulus below 2) keeps its default. The values are secrets: they are never logged.
struct ServiceAccessSettings
{
    /// Encrypts and decrypts the stored access keys; 24 UTF-16 code units by default.
    PLTX::PltxUnicodeString strKeyStoreKey;
    /// Exponent of the login answer; 15 decimal digits by default.
    QZR::QZBigInt loginExponent;
    /// Modulus of the login answer; 16 decimal digits by default.
    QZR::QZBigInt loginModulus;

    /// The defaults.
    static ServiceAccessSettings Defaults();
    /// The settings of the file at `path`, the defaults where it says nothing usable or cannot be
    /// read.
    static ServiceAccessSettings Load(const PLTX::PltxUnicodeString& path);
    /// The settings of the system settings file "sys.config" of the config folder
    /// (PluginSettings::GetConfigFolder).
    static ServiceAccessSettings Load();
};

/// Reads a text of decimal digits only (no sign, no blanks) into `number`; false, with nothing
/// logged, for any other text, so a secret that is no number never reaches a log.
bool ReadDecimalText(const PLTX::PltxUnicodeString& text, QZR::QZBigInt& number);
