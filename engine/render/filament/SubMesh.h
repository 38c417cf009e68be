#pragma once

// The device and the render model share one sub-mesh range type.
#include "engine/render/SubMesh.h"
