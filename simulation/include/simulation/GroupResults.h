#pragma once

namespace vesk {

// The model-result fields of an animal group; filled in from the engine's result catalogue.
struct GroupResults {};

}  // namespace vesk
