#pragma once

#include "Geometry3D/ShapeOf.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <functional>
#include <memory>
#include <string>

class VXAnimation;
class VXMeshes;
class VXNodeAnimation;
struct CachedModel;

/// A model placed in the scene (type 1201) over an engine QZGeoModel, which a new wrapper makes
/// and owns; a fetched model arrives in one. Its model data (meshes, materials, animation state
/// and node animation) is read from a model file ("FromModelFile") or built mesh by mesh
/// ("Meshes"). "DataName" is a text that only this wrapper keeps.
///
/// The animation wrappers it hands out are views of the model data, the same wrapper on every
/// read while that data lives; once a load, "SetEmpty" or a new engine model has replaced it,
/// the next read makes a wrapper over the new data.
class VXGeoModel : public ShapeOf<QZR::QZGeoModel>
{
public:
    VXGeoModel();
    ~VXGeoModel() override;

    /// What reading a cached model file gave.
    struct LoadedModel
    {
        /// The new engine model; null, with a log record, when there is none.
        std::unique_ptr<QZR::QZGeoModel> model;
        /// False when the engine reads no file of this type, true when it has a reader (or
        /// attaches the type by path), whether or not the file read.
        bool hasReader = false;
    };
    /// A new engine model read from the cached model file, which reads companion files only from
    /// the folder the cache gives with it (attached by path for the types the engine attaches).
    /// `beforeRead`, when given, runs once the engine has a reader for the type, before it reads.
    static LoadedModel LoadEngineModel(const CachedModel& model,
                                       const std::function<void()>& beforeRead = {});

    /// "DataName": the address last given to "FromModelFile", or the text the page set; "" for a
    /// new model and for one from "onFetchModelFinished". Only this wrapper keeps it.
    std::string GetDataName() const { return m_dataName; }
    void SetDataName(const std::string& name) { m_dataName = name; }
    /// The model's animation clip; null without model data.
    boost::shared_ptr<VXAnimation> GetAnimationState();
    /// Installs an owning clip in place of the one last read (which is deleted); ignored before
    /// the first read, for a view, and for the clip already installed.
    void SetAnimationState(const boost::shared_ptr<VXAnimation>& animation);
    /// A new view of the mesh list on every read; null without an engine model.
    boost::shared_ptr<VXMeshes> GetMeshes();
    /// The model's node animation, made on the first read; null without model data.
    boost::shared_ptr<VXNodeAnimation> GetNodeAnimationState();
    /// Loads the model file that the address names (through the download cache) into a new
    /// engine model that takes over the base data (identifier, style, placement) of the current
    /// one; ".osgb" files are attached by path without reading. A model fetched as one file
    /// reads no other file; one from a zip archive reads only what came in its archive, beside
    /// it or below. It loads without a material library or picture it may not read or lacks
    /// (logged), not without a buffer. False, the model unchanged, when nothing arrives to read
    /// (no web address, a type the cache does not fetch, a failed download, an archive that
    /// does not unpack or holds no model) or the engine reads no file of its type; false,
    /// leaving the model empty ("IsEmpty" true; its style and placement stay), when the file
    /// came but cannot be read. Each failure is logged. "DataName" holds the address afterwards
    /// either way.
    bool FromModelFile(const std::string& path);

    /// "IsEmpty": true unless the model has a mesh or a material: a new model reads true until
    /// a model file loads.
    bool IsEmpty() const override;
    /// Drops the model data and the data name; the engine model and its box stay.
    void SetEmpty() override;
    /// An owning copy with a copy of the model data and the data name.
    boost::shared_ptr<VXGeometry> Clone() override;

private:
    // Drops the model data and the attached file of the engine model, which stays.
    void ClearModel();

    std::string m_dataName;
    boost::shared_ptr<VXAnimation> m_animationState;
    boost::shared_ptr<VXNodeAnimation> m_nodeAnimationState;
};
