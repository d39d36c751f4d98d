#include "Scene/SceneDocumentSaves.h"

#include "Base/RunBeside.h"

#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <mutex>
#include <thread>

using PLTX::PltxUnicodeString;

namespace
{
/// The save in flight; joined before the next starts, and at the latest when the process ends.
struct SaveThread
{
    std::mutex mutex;
    std::thread thread;

    ~SaveThread() { join(); }

    void join()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (thread.joinable())
            thread.join();
    }
};

SaveThread& TheSaveThread()
{
    static SaveThread saves;
    return saves;
}

} // namespace

void SceneDocumentSaves::Start(std::unique_ptr<QZR::QZMarkup> document, PltxUnicodeString path)
{
    SaveThread& saves = TheSaveThread();
    std::lock_guard<std::mutex> lock(saves.mutex);
    if (saves.thread.joinable())
        saves.thread.join();
    // Without a thread to be had, the document is saved before the opening goes on.
    RunBeside(saves.thread,
              [document = std::move(document), path = std::move(path)]() mutable
              {
                  if (!document->SaveCache(path))
                      QZ_LOG(400,
                             PltxUnicodeString("the rewritten scene document was not saved: ") +
                                 path);
                  document.reset();
              });
}

void SceneDocumentSaves::Finish()
{
    TheSaveThread().join();
}
