#pragma once

#include "basic/VbError.h"

namespace vesk::basic {

// The number of the run-time error an action raises, or 0 when it raises none.
inline int errorNumberOf(auto&& action) {
    try {
        action();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace vesk::basic
