// The exported arrays of the plug-in's own scripting objects.
#include "ExportedContainers.h"

GAVRONA_EXPORTED_CONTAINERS(GAVRONA_DECLARE_EXPORTS)
GAVRONA_EXPORTED_SCRIPT_ARRAYS(GAVRONA_DEFINE_EXPORTS)
