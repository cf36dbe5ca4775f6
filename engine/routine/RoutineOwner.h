#pragma once
// What the scheduler knows of the owner of a frame routine or a delayed call (a component): a handle that
// reads as none once the owner is gone, its names for error lines, and the word that one of its routines
// ended.
#include <string>

#include "engine/core/Ref.h"

namespace engine {

namespace detail {
struct RoutineState;
struct RoutineAccess;
}  // namespace detail

class RoutineOwner : public EngineObject {
public:
    // The registered type name and the object's name, as error lines show them.
    virtual std::string RoutineOwnerType() const = 0;
    virtual std::string RoutineOwnerName() const = 0;

protected:
    RoutineOwner() = default;
    ~RoutineOwner() override = default;

private:
    friend struct detail::RoutineAccess;
    virtual void ForgetRoutine(detail::RoutineState* state) = 0;
};

}  // namespace engine
