// The exported arrays of the drawing side's engine pointers.
#include "ExportedContainers.h"

GAVRONA_EXPORTED_CONTAINERS(GAVRONA_DECLARE_EXPORTS)
GAVRONA_EXPORTED_RENDER_ARRAYS(GAVRONA_DEFINE_EXPORTS)
