// The exported dictionaries and hash tables.
#include "ExportedContainers.h"

GAVRONA_EXPORTED_CONTAINERS(GAVRONA_DECLARE_EXPORTS)
GAVRONA_EXPORTED_DICTS(GAVRONA_DEFINE_EXPORTS)
