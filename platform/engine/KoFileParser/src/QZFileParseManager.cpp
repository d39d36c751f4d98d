/*
 * Makes a new parser for each model type and deletes it again in DestroyFileParser. While
 * SetCreateFails has turned the shared switch on, every creation gives null, whatever the type.
 */
#include <KoFileParser/QZFileParseManager.h>
#include <KoFileParser/QZModelFileParsers.h>
#include <atomic>

namespace QZR
{
namespace
{
// This flag is shared by every thread, and it is atomic so that it can be flipped while other
// threads create parsers.
std::atomic<bool> g_createFails{false};
} // namespace

QZFileParser* QZFileParseManager::CreateFileParser(int type, int)
{
    if (g_createFails.load())
        return nullptr;
    switch (type)
    {
    case QZFileType::Model3DS:
        return new QZFileParse3DS();
    case QZFileType::ModelGGM:
        return new QZFileParseGGM();
    case QZFileType::ModelOBJ:
        return new QZFileParseOBJ();
    case QZFileType::ModelDAE:
        return new QZFileParseDAE();
    case QZFileType::ModelGLTF:
        return new QZFileParseGLTF();
    case QZFileType::ModelGLB:
        return new QZFileParseGLB();
    // A type with no parser of its own gives null.
    default:
        return nullptr;
    }
}

void QZFileParseManager::DestroyFileParser(QZFileParser* parser)
{
    delete parser;
}

void QZFileParseManager::SetCreateFails(bool fail)
{
    g_createFails.store(fail);
}

} // namespace QZR
