#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZMaterial.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace QZR
{
/// Reads a material file into `material`: XML, root "Material" with "Texture" children whose
/// "path" attributes name its textures, appended in order. False (nothing read) for a missing
/// or malformed file.
bool LoadMaterialFile(QZMaterial& material, const PLTX::PltxUnicodeString& path);

/// One stroke drawn along an instanced 3D line: kind, tiling, points and material (owned).
class Line3DSymStrokeParam
{
public:
    int m_kind = 0;
    float m_tilingU = 1.0f;
    float m_tilingV = 1.0f;
    std::vector<PLTX::PltxPoint2D> m_points;
    std::unique_ptr<QZMaterial> m_material;
};

/// One section of an instanced 3D line: its origin and strokes (owned).
class LineSymbolSectionBaseParam
{
public:
    ~LineSymbolSectionBaseParam();
    /// Takes the stroke over.
    void AddStrokeParam(Line3DSymStrokeParam* stroke) { m_strokes.Add(stroke); }
    const PLTX::PltxArray<Line3DSymStrokeParam*>& GetStrokeParams() const { return m_strokes; }
    PLTX::PltxPoint2D m_origin;

private:
    PLTX::PltxArray<Line3DSymStrokeParam*> m_strokes;
};

/// The parameter set of one instanced 3D line: its sections (owned).
class QZInstanceLineSymParam
{
public:
    ~QZInstanceLineSymParam();
    /// The sections; appended sections are owned by the set.
    PLTX::PltxArray<LineSymbolSectionBaseParam*>& GetLineSymbolParam() { return m_sections; }

private:
    PLTX::PltxArray<LineSymbolSectionBaseParam*> m_sections;
};

/// The process's parameter sets of instanced 3D lines, by key. Callers hold `Lock` around
/// every look-up and change.
class QZInstanceSymLineManager
{
public:
    static QZInstanceSymLineManager& GetSingleton();
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool IsExists(const PLTX::PltxUnicodeString& key) const { return m_sets.count(key) != 0; }
    /// The set under the key; null when there is none.
    QZInstanceLineSymParam* GetLineSymParam(const PLTX::PltxUnicodeString& key) const;
    /// A new empty set under the key (replacing one there).
    QZInstanceLineSymParam* Create(const PLTX::PltxUnicodeString& key);
    /// Forgets the set under the key (its line went).
    void Remove(const PLTX::PltxUnicodeString& key);
    /// Forgets every set; for tests.
    void Clear();

private:
    std::recursive_mutex m_mutex;
    std::map<PLTX::PltxUnicodeString, std::unique_ptr<QZInstanceLineSymParam>> m_sets;
};

} // namespace QZR
