#pragma once

#include "framework/ParamSpec.h"

// The parameters FxKnarkPlatta reads, for its parameters() and for `vantar check` until the
// type is built.
const ParamSpecs& fxKnarkPlattaParams();
