// The exported arrays of the plain values, base values, field descriptions and arrays.
#include "ExportedContainers.h"

GAVRONA_EXPORTED_CONTAINERS(GAVRONA_DECLARE_EXPORTS)
GAVRONA_EXPORTED_VALUE_ARRAYS(GAVRONA_DEFINE_EXPORTS)
