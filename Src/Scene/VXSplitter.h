#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZSplitter;
}

/// The page's view of one splitter of the scene's split view: visibility, split ratio (0 to 1)
/// and orientation, and the page event "onSplitterChange" (the ratio), raised on this object
/// once the page has called "CallBack".
///
/// The splitter belongs to the engine scene. The object reaches it only while the scene object
/// is attached and the splitter lives; otherwise reads give false or 0 and writes do nothing.
/// "RemoveSplitter" of the scene clears the object it removes. The ratio callback the object
/// installs finds the object through a registry of numbers and hands the event to the browser
/// thread; the object takes the callback back when it dies.
///
/// Event "onSplitterChange"(ratio: number): the engine moved the splitter, once the page has
/// called "CallBack": the new ratio, 0 to 1; fired on this object.
class VXSplitter : public FB::JSAPIAuto,
                   public boost::enable_shared_from_this<VXSplitter>,
                   public EngineRows<VXSplitter, QZR::QZSplitter>
{
public:
    /// A view of the engine splitter of the scene (of none when null); not owned.
    explicit VXSplitter(const SceneLink& scene = SceneLink(), QZR::QZSplitter* splitter = nullptr);
    /// Takes the ratio callback back from the splitter when this object installed it.
    ~VXSplitter() override;
    /// Adds the page's listener of "onSplitterChange"; any other name adds nothing (logged).
    void addEventListener(const std::string& name, const FB::JSObjectPtr& listener) override;

    /// "IsVisible": whether the splitter is shown; false when detached or the splitter is gone.

    /// "SplitRatio": from 0 to 1; a value outside, or not a number, changes nothing. The page's
    /// number is tested before it becomes the engine's single-precision ratio.
    float GetSplitRatio() const;
    void SetSplitRatio(double ratio);
    /// "SplitterOrientation": the engine's orientation code, passed unchanged.

    /// "CallBack": installs the ratio callback on the splitter, so that every ratio change the
    /// engine reports raises "onSplitterChange" on this object.
    void CallBack();

    /// Forgets the engine splitter (after taking the ratio callback back); the scene calls it
    /// before it removes the splitter.
    void Clear();

    /// The engine's ratio callback; any thread. The user value is the object's number; the
    /// event is raised on the browser thread with the ratio the splitter holds then.
    static void OnSplitterChange(uint64_t userValue, float ratio);
    /// Raises "onSplitterChange" with the ratio.
    void FireOnSplitterChange(float ratio);

    /// The object's number in the process: the user value of its ratio callback.
    uint64_t GetInstanceNumber() const { return m_nCallbackNumber; }
    /// The object of that number that installed its callback, while it lives; else empty.
    static boost::shared_ptr<VXSplitter> FromInstanceNumber(uint64_t number);

private:
    /// The engine splitter while the scene is attached and the splitter lives; else null.
    QZR::QZSplitter* GetQZSplitter() const;
    /// Takes the ratio callback back when it is this object's.
    void Unregister();

    SceneLink m_scene;
    EngineHolder<QZR::QZSplitter> m_pQZSplitter;
    uint64_t m_nCallbackNumber;

    friend class EngineRows<VXSplitter, QZR::QZSplitter>;
    QZR::QZSplitter* GetEngine() const { return GetQZSplitter(); }
};
