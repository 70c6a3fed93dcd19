#include "state/GlobalGameUnits.h"

// Constant-initialised (all zero), so it sits in zeroed static storage and
// no constructor runs at load.
constinit CGlobalGameUnits g_GlobalGameUnits;
