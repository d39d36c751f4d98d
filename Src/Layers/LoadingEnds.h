#pragma once

namespace QZR
{
class QZObject;
}

/// The scene's layers and terrains whose loading ended without data: their configuration did not
/// arrive, was refused or does not read, so nothing more comes for them and their streaming
/// progress reads 1, as a page waiting for its layers needs. Process-wide, safe from any thread.
/// An object is known by its address and serial, so a new object at the address of one that went
/// is not taken for it.
namespace LoadingEnds
{
/// Notes that nothing more comes for `object`, which is alive.
void End(const QZR::QZObject& object);
/// True when the loading of `object`, which is alive, ended without data.
bool HasEnded(const QZR::QZObject& object);
} // namespace LoadingEnds
