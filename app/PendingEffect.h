#pragma once

#include <memory>
#include <string>

#include "framework/Effect.h"

// Holds the place of an effect type whose drawing is not built yet: it is registered under
// its real type name, so definitions of it succeed and every index stays where it belongs,
// and it draws nothing.
class PendingEffect : public Effect {
public:
    explicit PendingEffect(const char* typeName) : typeName_(typeName) {}
    std::unique_ptr<Effect> clone() const override {
        return std::make_unique<PendingEffect>(typeName_);
    }
    std::string typeName() const override { return typeName_; }

private:
    const char* typeName_;  // a literal from the prototype table
};
