#pragma once

#include <memory>
#include <string>

#include "framework/Effect.h"
#include "framework/Output.h"

// Holds the place of an effect type whose drawing is not built yet: it is registered under
// its real type name, so definitions of it succeed and every index stays where it belongs,
// and it draws nothing. Its init says so in one trace line, so that a script using the
// type shows why that part of the show stays empty. It lists the parameters the real type
// will read, so the checker and the reference know them already.
class PendingEffect : public Effect {
public:
    using Table = const ParamSpecs& (*)();
    // table: the parameters of the real type; none lists no parameters.
    explicit PendingEffect(const char* typeName, Table table = nullptr)
        : typeName_(typeName), table_(table) {}
    void init() override {
        Output::trace("effect type %s is not built yet: definition \"%s\" draws nothing\n", typeName_,
                      definitionName());
    }
    std::unique_ptr<Effect> clone() const override {
        return std::make_unique<PendingEffect>(typeName_, table_);
    }
    std::string typeName() const override { return typeName_; }
    const ParamSpecs& parameters() const override {
        return table_ ? table_() : Effect::parameters();
    }

private:
    const char* typeName_;  // a literal from the prototype table
    Table table_;           // may be null
};
