#pragma once
// What a host plugs into: the private directories and resource root it sets
// up, and the interface its host operations answer through. Hosts include
// the game only through game/app; the services themselves live in base.
#include "base/HostBridge.h"
#include "base/HostEnv.h"
