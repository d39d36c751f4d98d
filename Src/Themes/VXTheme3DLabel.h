#pragma once

#include "Base/EngineRows.h"
#include "Themes/VXTheme3D.h"

#include <boost/shared_ptr.hpp>

namespace QZR
{
class QZTheme3DLabel;
}
class VXTextStyle;

/// A label thematic map of the page: the text of its expression at each object, in one text
/// style, with numbers at a given precision.
class VXTheme3DLabel : public VXTheme3D, public EngineRows<VXTheme3DLabel, QZR::QZTheme3DLabel>
{
public:
    /// A new map with an empty expression.
    VXTheme3DLabel();
    ~VXTheme3DLabel() override;

    /// "LabelExpression": the field (or expression over fields) written as each object's label.
    void SetLabelExpression(const std::string& expression);
    /// A view of the engine's label text style, the same object on every read.
    boost::shared_ptr<VXTextStyle> GetUniformStyle() const;
    /// Copies the text style's settings into the labels' text style; null is refused (logged).
    void SetUniformStyle(const boost::shared_ptr<VXTextStyle>& style);
    /// The number of decimals; 0 when the engine's number format is no decimal integer.
    int GetNumericPrecision() const;
    void SetNumericPrecision(int precision);

    /// The engine map; null without one.
    QZR::QZTheme3DLabel* GetQZTheme3DLabel() const;

private:
    boost::shared_ptr<VXTextStyle> m_uniformStyle;

    friend class EngineRows<VXTheme3DLabel, QZR::QZTheme3DLabel>;
    QZR::QZTheme3DLabel* GetEngine() const { return GetQZTheme3DLabel(); }
};
