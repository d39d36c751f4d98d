#pragma once

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <memory>
#include <mutex>

namespace QZR
{
class QZHeightGrid;
class QZMarkup;
class QZRenderParam;

/// One terrain of a scene: an elevation data set that the scene's terrain manager draws once the
/// accessor has been opened on the data set's cache configuration.
///
/// An accessor is made with a name and a description before its data is there (a placeholder),
/// and opened later, possibly on a download thread while the browser thread reads it: every
/// member is guarded by the accessor's own lock. Opening, reading a description and taking a new
/// key are recorded in the call journal (never the key itself).
class QZTerrainAccessor : public QZObject, public QZInstanceCounter<QZTerrainAccessor>
{
public:
    /// An unopened accessor of the terrain type (the engine's codes; 1 when made by the layer
    /// manager), visible, with every text empty.
    explicit QZTerrainAccessor(int type);
    ~QZTerrainAccessor() override;
    QZTerrainAccessor(const QZTerrainAccessor&) = delete;
    QZTerrainAccessor& operator=(const QZTerrainAccessor&) = delete;

    /// The terrain type it was made with.
    int GetType() const { return m_type; }

    PLTX::PltxUnicodeString GetName() const;
    void SetName(const PLTX::PltxUnicodeString& name);
    PLTX::PltxUnicodeString GetCaption() const;
    void SetCaption(const PLTX::PltxUnicodeString& caption);
    PLTX::PltxUnicodeString GetDescription() const;
    void SetDescription(const PLTX::PltxUnicodeString& description);
    bool GetVisible() const;
    void SetVisible(bool visible);

    /// The cache configuration the accessor was opened on; "" before.
    PLTX::PltxUnicodeString GetDataPath() const;
    /// True once `Open` succeeded.
    bool IsOpened() const;

    /// Opens the terrain on a cache configuration (any well-formed XML document with a root)
    /// with the access key of its tiles; the extent comes from its "ovl:Bounds" ("ovl:Left",
    /// "ovl:Top", "ovl:Right", "ovl:Bottom"), and an "ovl:HeightGrid" with "ovl:Columns",
    /// "ovl:Rows" and "ovl:Heights" (heights in metres separated by white space, row by row
    /// from the top) gives the heights over that extent; a height grid that does not make a
    /// grid is logged and left out. False, with the accessor as it was, for a file that is
    /// missing or does not read.
    virtual bool Open(const PLTX::PltxUnicodeString& path, const PLTX::PltxUnicodeString& key);
    /// Opens the terrain as `Open` does on the configuration at `path` already read into
    /// `document` (walked from its top, positions left anywhere), so the file is not read again.
    /// False, with the accessor as it was, for a document without a root element.
    bool OpenDocument(const PLTX::PltxUnicodeString& path,
                      QZMarkup& document,
                      const PLTX::PltxUnicodeString& key);
    /// Reads the terrain's description from a scene document's entry (any root): "ovl:Caption",
    /// "ovl:Description" and "ovl:Visible" (0 hides it), each when present. False, with nothing
    /// changed, for text that is not well-formed XML. `flag`, `version` and `text` are passed
    /// through.
    virtual bool FromXML(const PLTX::PltxUnicodeString& xml,
                         int flag,
                         int version,
                         const PLTX::PltxUnicodeString& text);

    /// The heights the configuration gave; null when it gave none.
    std::shared_ptr<const QZHeightGrid> GetHeightGrid() const;
    /// The heights the terrain is drawn with: those the configuration gave while the accessor
    /// is opened and visible; null otherwise. One look under the lock.
    std::shared_ptr<const QZHeightGrid> GetDrawnHeightGrid() const;

    /// The extent of the terrain, all 0 before it is opened.
    virtual PLTX::PltxRect2D GetBounds() const;
    /// The key the terrain's tiles open with.
    virtual PLTX::PltxUnicodeString GetAccessKey() const;
    /// Takes a new key; false (the old key kept) for an empty key and while the test switch
    /// refuses keys.
    virtual bool SetAccessKey(const PLTX::PltxUnicodeString& key);
    /// The address the terrain's configuration is requested from; "" until set.
    virtual PLTX::PltxUnicodeString GetDataURL() const;
    virtual void SetDataURL(const PLTX::PltxUnicodeString& url);
    /// Share of the data streamed so far: 0 before the accessor is opened, 1 after.
    virtual float GetStreamingProgress() const;

    /// The render parameters of the scene the terrain is drawn in (not owned).
    QZRenderParam* GetRenderParam() const;
    void SetRenderParam(QZRenderParam* param);

    /// Test switch: while on, every SetAccessKey refuses the key.
    static void SetAccessKeyRefused(bool refused);

private:
    const int m_type;
    mutable std::mutex m_mutex;
    PLTX::PltxUnicodeString m_name;
    PLTX::PltxUnicodeString m_caption;
    PLTX::PltxUnicodeString m_description;
    bool m_visible = true;
    PLTX::PltxUnicodeString m_dataPath;
    bool m_opened = false;
    PLTX::PltxRect2D m_bounds;
    std::shared_ptr<const QZHeightGrid> m_heightGrid;
    PLTX::PltxUnicodeString m_accessKey;
    PLTX::PltxUnicodeString m_dataURL;
    QZRenderParam* m_renderParam = nullptr;
};

} // namespace QZR
