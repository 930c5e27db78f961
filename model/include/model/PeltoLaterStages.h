#pragma once

#include "basic/BoundedArray.h"

namespace vesk {

// Engine values shared between the maintenance, intake, growth, amino-acid, nitrogen and
// summary stages that are not published as results. Every run starts from a fresh copy.
struct PeltoLaterStages {
    // Level 1 energy: the working values of the feed in hand and of the diet.
    float ADICP = 0;        // ADF-insoluble crude protein, % of DM
    float NDICP = 0;        // NDF-insoluble crude protein, % of DM
    float ADICPAdj = 0;     // the part of ADICP added back to NDF, % of DM
    float CPDigCoef = 0;    // true digestibility of CP, fraction
    float NDFn = 0;         // nitrogen-corrected NDF, % of DM
    float LigninDM = 0;     // lignin, % of DM
    float IntakeLevel = 0;  // multiples of maintenance intake above maintenance
    float UIPAdj = 0;       // undegraded intake protein at the intake level, % of CP
    float TDNDisc = 0;      // discount of TDN for the intake level, %
    float DieteNDF = 0;     // diet eNDF, % of DM
    float eNDFAdj = 0;      // microbial yield factor for diet eNDF
    float DietUIP = 0;      // intake-weighted UIPAdj, % of CP
    float BactN = 0;        // microbial N requirement, g N/d

    // Summary: forage eaten and the forage the animal can eat, per feed (1..NumFeeds).
    basic::BoundedArray<float> ForageFed;
    basic::BoundedArray<float> ForageFraction;
    basic::BoundedArray<float> MaxForageFed;

    // Summary: amino-acid balances (0..9; only methionine and lysine are computed).
    basic::BoundedArray<float> AABalance;
    basic::BoundedArray<float> AASupplyRatio;
    basic::BoundedArray<float> AAGrowthEff;
    basic::BoundedArray<float> AAGrowthReq;
    basic::BoundedArray<float> AAGrowthAvail;
    basic::BoundedArray<float> AALactEff;
    basic::BoundedArray<float> AAMilkOutput;
    basic::BoundedArray<float> AALactReq;
    basic::BoundedArray<float> AALactAvail;

    // Summary: manure.
    float FecalMinerals = 0;    // g/d
    float FecalDMFraction = 0;  // dry matter fraction of feces
    float DMIPerBW = 0;         // per 454 kg of body weight
    float CPPerBW = 0;
    float MilkPerBW = 0;
};

}  // namespace vesk
