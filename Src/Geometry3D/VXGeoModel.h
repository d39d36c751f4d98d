#pragma once

#include "Geometry3D/ShapeOf.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry3D/QZGeoModel.h>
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

    /// A new engine model read from the cached model file, which reads companion files only from
    /// the folder the cache gives with it (attached by path for the types the engine attaches);
    /// null, with a log record, for a file no reader can read.
    static QZR::QZGeoModel* LoadEngineModel(const CachedModel& model);

    /// "DataName": the name of the data the model came from ("" for a model made by the page).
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
    /// (logged), not without a buffer. False, leaving the model empty ("IsEmpty" true; its
    /// style and placement stay), when the file cannot be fetched, has no reader or cannot be
    /// read. "DataName" holds the address afterwards either way.
    bool FromModelFile(const std::string& path);

    /// True unless the model has a mesh or a material.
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
