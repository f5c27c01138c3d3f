/*
 * Provides the one shared generator as a function-local static, built at kStartSeed on its first
 * call.
 */
#include "framework/RandomGenerator.h"

RandomGenerator& sharedRandom() {
    static RandomGenerator generator;
    return generator;
}
