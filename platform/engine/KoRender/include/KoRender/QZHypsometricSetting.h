#pragma once

#include <KoBase/QZObject.h>
#include <KoRender/PltxColorDictTable.h>
#include <KoToolkit/QZColorValue3D.h>

namespace QZR
{
/// How terrain, oblique-photography models or volume data are coloured by value: contour lines
/// (interval, colour), opacity, display mode, the visible value range and a colour dictionary.
/// Every value is kept as given; nothing is clamped.
class QZHypsometricSetting : public QZObject, public QZInstanceCounter<QZHypsometricSetting>
{
public:
    /// Interval 100, opacity 1, display mode 0, visible range 0 to 9000, white lines, an empty
    /// dictionary.
    QZHypsometricSetting();
    ~QZHypsometricSetting() override;
    QZHypsometricSetting(const QZHypsometricSetting&) = delete;
    QZHypsometricSetting& operator=(const QZHypsometricSetting&) = delete;

    /// Copies every value of `other` into this setting.
    void CopyFrom(const QZHypsometricSetting& other);

    double GetLinesInterval() const { return m_interval; }
    void SetLinesInterval(double interval) { m_interval = interval; }
    double GetOpacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }
    /// The display-mode code (the engine's codes, kept as given).
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    double GetMinVisibleValue() const { return m_minVisible; }
    void SetMinVisibleValue(double value) { m_minVisible = value; }
    double GetMaxVisibleValue() const { return m_maxVisible; }
    void SetMaxVisibleValue(double value) { m_maxVisible = value; }
    const QZColorValue3D& GetLinesColor() const { return m_linesColor; }
    void SetLinesColor(const QZColorValue3D& color) { m_linesColor = color; }
    /// The colour dictionary the setting keeps.
    const PLTX::PltxColorDictTable& GetColorDictTable() const { return m_colorDict; }
    /// Copies the dictionary into the setting's own.
    void SetColorDictTable(const PLTX::PltxColorDictTable& table) { m_colorDict = table; }

private:
    double m_interval = 100.0;
    double m_opacity = 1.0;
    int m_displayMode = 0;
    double m_minVisible = 0.0;
    double m_maxVisible = 9000.0;
    QZColorValue3D m_linesColor{1.0f, 1.0f, 1.0f, 1.0f};
    PLTX::PltxColorDictTable m_colorDict;
};

} // namespace QZR
