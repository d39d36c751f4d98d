#pragma once

#include <KoScene/QZTheme3D.h>

namespace QZR
{
/// A graph thematic map: a chart per object.
class QZTheme3DGraph : public QZTheme3D
{
public:
    QZTheme3DGraph();
    ~QZTheme3DGraph() override;

    int GetType() const override { return Theme3DGraph; }
    QZTheme3D* Clone() const override { return new QZTheme3DGraph(*this); }
};

} // namespace QZR
