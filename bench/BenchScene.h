#pragma once

#include "BenchFigures.h"

#include <KoScene/QZRoot3D.h>
#include <KoScene/QZScene3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <Scene/VXScene.h>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <firebreath/JSAPI.h>
#include <firebreath/PluginWindowWin.h>
#include <memory>
#include <optional>
#include <string>

namespace gavrona::bench
{
/// Repetitions of each measured path: a figure takes the median, which a busy machine disturbs
/// less than a single run.
constexpr int kRepetitions = 5;

/// One engine scene with its camera "Camera" on an 800 x 600 window and the page's scene object
/// attached to it, as a page finds them once the control has started.
struct BenchScene
{
    BenchScene()
    {
        if (!engineRoot.Initialize(nullptr))
            std::abort();
        engine = engineRoot.CreateScene(window.getHWND(), nullptr);
        engine->CreateCamera(u"Camera");
        editor = std::make_unique<QZR::QZSceneEditorWnd>(engine);
        scene = boost::make_shared<VXScene>();
        scene->SetQZScene3D(engine);
        scene->SetSceneEditorWnd(editor.get());
        scene->Attach();
    }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    ~BenchScene()
    {
        scene->shutdown();
        scene.reset();
        editor.reset();
        engineRoot.DestoryScene(window.getHWND());
    }

    FB::PluginWindowWin window{800, 600};
    QZR::QZRoot3D engineRoot;
    QZR::QZScene3D* engine = nullptr;
    std::unique_ptr<QZR::QZSceneEditorWnd> editor;
    boost::shared_ptr<VXScene> scene;
};

/// The page's calls: a method, a property read and a property write by script name.
template <class T> FB::variant call(const T& object, const std::string& name, FB::VariantList args)
{
    return object->Invoke(name, args);
}
template <class T> FB::variant get(const T& object, const std::string& name)
{
    return object->GetProperty(name);
}
template <class T> void set(const T& object, const std::string& name, const FB::variant& value)
{
    object->SetProperty(name, value);
}

/// Gives the benchmark the time of one iteration as the CPU time of this thread, measured from
/// the object's making to its end. For paths that run on one thread and never wait, so that the
/// other work of a busy machine counts as little as it can.
class IterationCpuTime
{
public:
    explicit IterationCpuTime(benchmark::State& state) : m_state(state), m_start(now()) {}
    IterationCpuTime(const IterationCpuTime&) = delete;
    IterationCpuTime& operator=(const IterationCpuTime&) = delete;
    ~IterationCpuTime() { m_state.SetIterationTime(now() - m_start); }

private:
    static double now()
    {
        timespec time{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    }

    benchmark::State& m_state;
    const double m_start;
};

/// Runs the program's benchmarks into the keeper, as the command line selects them; false, with
/// nothing run, for arguments it does not understand.
inline bool runBenchmarks(int* argc, char** argv, FigureKeeper& keeper)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::printf("\n");
    return true;
}

/// The exponent of the time's growth over ten times the size: log10(time at 10n / time at n);
/// empty when either is missing or zero.
inline std::optional<double> growthExponent(std::optional<double> small,
                                            std::optional<double> large)
{
    if (!small || !large || *small <= 0 || *large <= 0)
        return std::nullopt;
    return std::log10(*large / *small);
}
} // namespace gavrona::bench
