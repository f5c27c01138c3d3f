#pragma once

#include "framework/ParamSpec.h"

// The parameters FxJumpingBoxes reads, for its parameters() and for `vantar check` until the
// type is built.
const ParamSpecs& fxJumpingBoxesParams();
