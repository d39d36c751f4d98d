#pragma once

#include "Base/EngineHolder.h"

#include <KoBase3D/QZModelNode.h>
#include <firebreath/JSAPIAuto.h>
#include <string>

/// A model node (engine QZModelNode) that the page fills from a model file and turns into a
/// node model geometry. The wrapper makes the node and frees it when it dies; node models made
/// from it keep copies.
class VXModel : public FB::JSAPIAuto
{
public:
    VXModel();
    ~VXModel() override;

    /// Reads the model file that the address names (fetched through the download cache) into
    /// the node; a model fetched as one file reads no other file, one from a zip archive only
    /// what came in its archive, beside it or below, and it loads without a material library or
    /// picture it may not read or lacks (logged), not without a buffer. False when it cannot be
    /// fetched, has no reader or cannot be read, and the node then keeps what it had.
    bool FromFile(const std::string& path);

    /// The node; null when there is none.
    QZR::QZModelNode* GetModelNode() const { return m_node.Get(); }

private:
    EngineHolder<QZR::QZModelNode> m_node;
};
