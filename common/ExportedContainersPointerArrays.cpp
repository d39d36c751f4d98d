// The exported arrays of the other engine pointers: scenes, layers, geometries, symbols, flights,
// animations, threads and downloads.
#include "ExportedContainers.h"

GAVRONA_EXPORTED_CONTAINERS(GAVRONA_DECLARE_EXPORTS)
GAVRONA_EXPORTED_POINTER_ARRAYS(GAVRONA_DEFINE_EXPORTS)
