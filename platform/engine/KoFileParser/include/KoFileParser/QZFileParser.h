#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
class QZExchangeParams;

/// The base of the engine's file readers: one reader reads one file type. Made by
/// QZFileParseManager::CreateFileParser and freed with DestroyFileParser.
class QZFileParser : public QZObject, public QZInstanceCounter<QZFileParser>
{
public:
    ~QZFileParser() override = default;

    /// The file type this reader reads (a QZFileType code).
    virtual int GetFileType() const = 0;
    /// Reads the parameters' file; false when it cannot be read or is no file of the type.
    virtual bool Open(const QZExchangeParams* params) = 0;
};

} // namespace QZR
