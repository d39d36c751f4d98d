#pragma once

#include <atomic>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <map>
#include <mutex>

/// The process-wide numbers of one class's objects, through which callbacks from engine threads
/// reach an object only while it lives.
///
/// An object takes a number when it is made and lists itself under it once an engine may call
/// back; the engine keeps the number as the callback's user value in place of the object's
/// address. A callback finds the object through `Find`, which gives it only while it is listed
/// and alive. Thread-safe.
template <class T> class InstanceRegistry
{
public:
    /// A number no other T of the process has had; the first is 1, so 0 is never given.
    static uint64_t NextNumber() { return state().next++; }

    /// Lists object under number, in place of whatever was listed there.
    static void Add(uint64_t number, const boost::weak_ptr<T>& object)
    {
        State& registry = state();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.objects[number] = object;
    }

    /// Forgets what is listed under number, if anything.
    static void Remove(uint64_t number)
    {
        State& registry = state();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.objects.erase(number);
    }

    /// The object listed under number while it lives; empty for 0, a number with nothing listed
    /// and an object that is gone.
    static boost::shared_ptr<T> Find(uint64_t number)
    {
        if (number == 0)
            return boost::shared_ptr<T>();
        State& registry = state();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto it = registry.objects.find(number);
        return it == registry.objects.end() ? boost::shared_ptr<T>() : it->second.lock();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::map<uint64_t, boost::weak_ptr<T>> objects;
        std::atomic<uint64_t> next{1};
    };

    // Never destroyed: an object may die after the process's statics are gone (a scene held by
    // a page until the library unloads, a download thread ending late), and must still find
    // the registry to leave it.
    static State& state()
    {
        static State* registry = new State;
        return *registry;
    }
};
