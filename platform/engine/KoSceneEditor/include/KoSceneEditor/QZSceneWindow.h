#pragma once

#include <KoBase/PltxPoint.h>
#include <KoBase/QZCallJournal.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZVector3d.h>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace QZR
{
class QZGeometry;

/// Function called while the user draws with a tracking action (measuring, for one), each time
/// the drawing changes: the current position (x, y, z), a counter, seven values of the drawing
/// and the geometry drawn so far (owned by the window; null while nothing is drawn).
using QZTracking3DFunc = void (*)(uint64_t userValue,
                                  double& x,
                                  double& y,
                                  double& z,
                                  int count,
                                  double d1,
                                  double d2,
                                  double d3,
                                  double d4,
                                  double d5,
                                  double d6,
                                  double d7,
                                  QZGeometry* geometry);
/// Function called when the user finishes a drawing: the geometry drawn (owned by the window;
/// may be null) and five values of it.
using QZTracked3DFunc = void (*)(uint64_t userValue,
                                 QZGeometry* geometry,
                                 double e1,
                                 double e2,
                                 double e3,
                                 double e4,
                                 double e5);

/// The part of the engine's editor window that knows the user's action and the globe under the
/// mouse: it holds the current user action and the mouse button held, turns window pixels into
/// globe positions, and reports drawings through the tracking functions.
///
/// Globe positions come from picks: a pick ties a window pixel to the globe position seen
/// there (a test or the browser stand-in sets them); a pixel without a pick shows no globe.
/// Calls are recorded in the call journal as "QZSceneWindow::<call>(<arguments>)".
class QZSceneWindow : public QZObject
{
public:
    QZSceneWindow();
    ~QZSceneWindow() override;

    /// The current user action (1 when made: plain navigation).
    int GetUserAction() const { return m_userAction; }
    /// Which mouse buttons are held: left 1, right 2, middle 4, or-ed; 0 for none.
    int GetMouseButtonID() const { return m_mouseButtons; }

    /// The globe position under the pixel: true, with the position, when the globe is seen
    /// there; false, with the position untouched, when it is not. Mode 0 looks at the terrain
    /// surface, 1 at the nearest object; a pick answers both. Recorded as
    /// "QZSceneWindow::PixelToGlobal(x,y,mode)".
    bool PixelToGlobal(QZVector3d& position, const PLTX::PltxPoint& point, int mode);
    /// Ties the pixel to the globe position seen there (replaces an earlier pick of the pixel).
    void SetPick(const PLTX::PltxPoint& point, const QZVector3d& position);
    /// Forgets every pick.
    void ClearPicks();

    /// Installs the tracking function (null for none); recorded.
    void SetTracking3DFunc(QZTracking3DFunc func, uint64_t userValue);
    QZTracking3DFunc GetTracking3DFunc() const;
    /// Installs the function called when a drawing is finished (null for none); recorded.
    void SetTracked3DFunc(QZTracked3DFunc func, uint64_t userValue);
    QZTracked3DFunc GetTracked3DFunc() const;

    /// The drawing changed: calls the tracking function, if any, on this thread with the
    /// values and the geometry (which stays the caller's).
    void Track(QZGeometry* geometry,
               double d1,
               double d2,
               double d3,
               double d4,
               double d5,
               double d6,
               double d7);
    /// The drawing is finished: calls the tracked function, if any, on this thread.
    void
    FinishTracking(QZGeometry* geometry, double e1, double e2, double e3, double e4, double e5);

protected:
    /// An installed function (null for none) and the user value it is called with.
    template <class Func> struct Callback
    {
        Func func = nullptr;
        uint64_t userValue = 0;
    };

    void SetUserActionValue(int action) { m_userAction = action; }
    void PressMouseButton(int button) { m_mouseButtons |= button; }
    void ReleaseMouseButton(int button) { m_mouseButtons &= ~button; }

    /// Installs func with its user value in slot. Functions may be installed on the browser
    /// thread while an engine thread calls them, so slots are read and written under one lock.
    template <class Func> void Install(Callback<Func>& slot, Func func, uint64_t userValue)
    {
        std::lock_guard<std::mutex> lock(m_funcMutex);
        slot = Callback<Func>{func, userValue};
    }
    /// A copy of slot, to be called outside the lock.
    template <class Func> Callback<Func> Installed(const Callback<Func>& slot) const
    {
        std::lock_guard<std::mutex> lock(m_funcMutex);
        return slot;
    }

    /// Records "<call>(<values, comma-separated>)" in the call journal.
    template <class... Values> static void RecordCall(const std::string& call, Values... values)
    {
        std::string entry = call + "(";
        const char* separator = "";
        ((entry += separator, entry += std::to_string(values), separator = ","), ...);
        QZCallJournal::Record(entry + ")");
    }

private:
    int m_userAction = 1;
    int m_mouseButtons = 0;
    std::map<std::pair<int, int>, QZVector3d> m_picks;
    mutable std::mutex m_funcMutex;
    Callback<QZTracking3DFunc> m_tracking;
    Callback<QZTracked3DFunc> m_tracked;
};

} // namespace QZR
