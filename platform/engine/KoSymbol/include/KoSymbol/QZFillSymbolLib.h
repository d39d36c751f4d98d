#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace QZR
{
/// A material of a fill symbol: its name and type (1 draws water).
class QZMaterial3D : public QZObject
{
public:
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    int GetType() const { return m_type; }

private:
    friend class QZFillSymbolLib;
    PLTX::PltxUnicodeString m_name;
    int m_type = 0;
};

/// The material fill of a fill symbol base: the material and the images it is drawn with.
class QZMaterialSymFill : public QZObject
{
public:
    const QZMaterial3D& GetMaterial() const { return m_material; }
    const std::vector<PLTX::PltxUnicodeString>& GetAllImageData() const { return m_images; }

private:
    friend class QZFillSymbolLib;
    QZMaterial3D m_material;
    std::vector<PLTX::PltxUnicodeString> m_images;
};

/// One base of a fill symbol; it may carry a material fill.
class QZFillSymbolBase : public QZObject
{
public:
    /// The material fill; null for a base without one.
    const QZMaterialSymFill* GetMaterialSymFill() const { return m_fill.get(); }

private:
    friend class QZFillSymbolLib;
    std::shared_ptr<const QZMaterialSymFill> m_fill;
};

/// One fill symbol: identifier and bases. Copies share the bases' fills, which never change.
class QZFillSymbol : public QZObject
{
public:
    int GetID() const { return m_id; }
    int GetCountOfFillBase() const { return static_cast<int>(m_bases.size()); }
    /// The base at the position; null outside the bases.
    const QZFillSymbolBase* GetFillSymbolBaseAt(int index) const;

private:
    friend class QZFillSymbolLib;
    int m_id = 0;
    std::vector<QZFillSymbolBase> m_bases;
};

/// A fill symbol library read from a file.
///
/// The file is XML: root "FillSymbolLib" with "FillSymbol" children (id; "FillBase" children,
/// each with an optional "MaterialFill" child: name, type and images separated by ";").
class QZFillSymbolLib : public QZObject, public QZInstanceCounter<QZFillSymbolLib>
{
public:
    QZFillSymbolLib();
    ~QZFillSymbolLib() override;
    /// Reads the library; false (nothing read) for a missing or malformed file.
    bool LoadFromFile(const PLTX::PltxUnicodeString& path);
    /// The symbol with the identifier; null when there is none.
    const QZFillSymbol* GetSymbolByID(int id) const;

private:
    std::map<int, QZFillSymbol> m_symbols;
};

/// The process's registry of named materials. Thread-safe.
class QZMaterialScriptManager
{
public:
    static QZMaterialScriptManager& GetSingleton();
    bool IsExists(const PLTX::PltxUnicodeString& name) const;
    /// Enters the material under its name; a name entered already keeps its material.
    void AddMaterial(const QZMaterial3D& material);
    /// Forgets every material; for tests.
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::set<PLTX::PltxUnicodeString> m_names;
};

} // namespace QZR
