#pragma once

#include <KoFileParser/QZImportParams.h>

namespace QZR
{
/// What one model import reads: the model file and its file type.
class QZModelImportParams : public QZImportParams
{
public:
    /// Parameters whose file type follows from the path's extension.
    QZModelImportParams() = default;
    /// Parameters for files of the type (a QZFileType code).
    explicit QZModelImportParams(int type) : m_type(type) {}

    /// The type given when made, else the type of the path's extension (0 when unknown).
    int GetFileType() const;

private:
    int m_type = 0;
};

} // namespace QZR
