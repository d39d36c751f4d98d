/*
 * Owns one engine model node and fills it from a file. FromFile fetches the address through the
 * download cache and builds import parameters naming the cached file and its companion folder. It
 * then picks a parser from the file type and lets that parser read into the node.
 */
#include "Models/VXModel.h"

#include "Services/DownloadCache.h"

#include <KoBase3D/QZModelNode.h>
#include <KoFileParser/QZFileParseManager.h>
#include <KoFileParser/QZFileParseModel.h>
#include <KoFileParser/QZModelImportParams.h>
#include <KoToolkit/QZLogFile.h>

VXModel::VXModel() : m_node(new QZR::QZModelNode(), true)
{
    registerClassMembers<VXModel>([](auto& r) { r.Method("FromFile", &VXModel::FromFile); });
}

VXModel::~VXModel() = default;

bool VXModel::FromFile(const std::string& path)
{
    QZR::QZModelNode* node = m_node.Get();
    if (!node)
        return false;
    const CachedModel cached = DownloadModelToCache(path);
    const PLTX::PltxUnicodeString& file = cached.file;
    QZR::QZModelImportParams params;
    params.SetFilePathName(file);
    params.SetCompanionFolder(cached.companions);
    params.SetImportMode(0);
    QZR::QZFileParser* parser =
        file.IsEmpty() ? nullptr
                       : QZR::QZFileParseManager::CreateFileParser(params.GetFileType(), 0);
    // Only a model parser can fill a node; a missing parser, or one of another kind, ends the load
    // with false after the parser is destroyed.
    auto* modelParser = dynamic_cast<QZR::QZFileParseModel*>(parser);
    if (!modelParser)
    {
        QZR::QZFileParseManager::DestroyFileParser(parser);
        QZ_LOG(300, PLTX::PltxUnicodeString("FromFile: no model file to read for the address"));
        return false;
    }
    modelParser->SetParserModelPro(node);
    const bool read = modelParser->Open(&params);
    // The parser is destroyed whether or not the read succeeded; what it read stays in the node.
    QZR::QZFileParseManager::DestroyFileParser(parser);
    if (!read)
        QZ_LOG(300, PLTX::PltxUnicodeString("FromFile: the model file cannot be read: ") + file);
    return read;
}
