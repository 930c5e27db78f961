#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "basic/BoundedArray.h"
#include "model/PeltoLaterStages.h"
#include "simulation/GroupResults.h"

namespace vesk {

struct FeedClass;

// The engine values that are published, each named by its result key ("(x)" written "_x").
// Per-feed arrays run 1..NumFeeds, condition-score arrays 1..9, amino-acid arrays 0..9 and the
// summary's function arrays 0..5.
struct PeltoPublished {
#define VESK_RESULT(key, name, field, kind, level, publisher) result_kind::kind name{};
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher)
#include "simulation/GroupResultFields.def"
};

// One nutrient of the mineral and vitamin stage.
struct MinVitRecord {
    std::string Units;
    float Intake = 0;
    float Supplied = 0;
    float DietConc = 0;
    float Maint = 0;
    float Fecal = 0;
    float Lactation = 0;
    float Urinary = 0;
    float Growth = 0;
    float Pregnancy = 0;
    float NetReq = 0;
    float TAC = 0;
    float Required = 0;
    float Excess = 0;
    float FeedFecal = 0;
    float ExcessUrinary = 0;
    float Excretion = 0;
    float MaxTol = 0;
};

// The whole engine state of one run: the published values, the later stages' own shared values
// and the unpublished values several stages share. Every run starts from reset().
struct PeltoState : PeltoPublished, PeltoLaterStages {
    // The run's options.
    bool OptNegRumBalAdj = false;
    bool OptPrtB3Adjust = false;
    bool OptAdjPepDegEscp = false;
    bool OptLevelOne = false;

    int16_t NumFeeds = 0;

    // Feed-loop scratch: a loop sets them before use.
    int16_t FeedIndex = 0;
    const FeedClass* FeedRec = nullptr;
    float FeedQty = 0;

    float TotalCHO = 0;  // sum of CHO_x
    float TotalFat = 0;  // sum of Fat_x

    std::array<MinVitRecord, 17> MinVit{};

    // Back to the state before any run: numbers 0, texts empty, per-feed and function arrays
    // empty, the fixed condition-score (1..9) and amino-acid (0..9) arrays dimensioned and 0.
    // Array storage is kept for the next run.
    void reset();
};

}  // namespace vesk
