#pragma once

namespace vesk {

// Engine values shared between the maintenance, intake, growth, amino-acid, nitrogen and
// summary stages that are not published as results.
struct PeltoStateB {};

}  // namespace vesk
