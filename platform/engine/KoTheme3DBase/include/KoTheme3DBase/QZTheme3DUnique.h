#pragma once

#include <KoScene/QZTheme3D.h>

namespace QZR
{
/// A unique-value thematic map: one style per attribute value.
class QZTheme3DUnique : public QZTheme3D
{
public:
    QZTheme3DUnique();
    ~QZTheme3DUnique() override;

    int GetType() const override { return Theme3DUnique; }
    QZTheme3D* Clone() const override { return new QZTheme3DUnique(*this); }
};

} // namespace QZR
