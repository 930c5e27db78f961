#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "basic/BoundedArray.h"
#include "basic/KeyedCollection.h"
#include "simulation/FieldTable.h"
#include "simulation/GroupResults.h"

namespace vesk {

// One animal group: its inputs, its ration and (through GroupResults) the results of its last
// successful model run. A plain record: every number starts at 0, every text empty.
struct AnimalGroupClass : GroupResults {
    std::string Name;
    int16_t DaysToFeed = 0;
    std::string BreedType;
    std::string AnimalType;
    std::string Sex;
    std::string BreedingSystem;
    float FBW = 0;
    float SBW = 0;
    float Age = 0;
    float CS9 = 0;
    float CS5 = 0;
    std::string Grade;
    float LactationNumber = 0;
    int16_t NumberInGroup = 0;
    float CalvingInterval = 0;
    int16_t DaysPregnant = 0;
    int16_t DaysSinceCalving = 0;
    float CBW = 0;
    float AgeAtFirstCalving = 0;
    std::string DamBreed;
    std::string SireBreed;
    std::string GranddamBreed;
    std::string GrandsireBreed;
    float MW = 0;
    float RelativeMilkProduction = 0;
    float MilkProduction = 0;
    float RollingHerdAverage = 0;
    float MilkFat = 0;
    float MilkProtein = 0;
    float MilkPrice = 0;
    std::string Breed;
    std::string Additive;
    bool AddedFat = false;
    float HairDepth = 0;
    std::string Hide;
    std::string HairCoat;
    float MudDepth = 0;
    std::string HeatStress;
    float MinNightTemp = 0;
    std::string NightCooling;
    float HoursOfSunlight = 0;
    bool StormExposure = false;
    float WindSpeed = 0;
    float PrevTemp = 0;
    float PrevRH = 0;
    float Temp = 0;
    float RH = 0;
    std::string Activity;
    float TimeStanding = 0;
    int16_t BodyPositionChanges = 0;
    float FlatDistanceWalked = 0;
    float SlopedDistanceWalked = 0;
    // The ration: kg of dry matter per head per day, one entry per feed of the simulation's
    // feeds, in their order, keyed by feed name.
    basic::KeyedCollection<float> QtyFed;
    float TotalDMFed = 0;
    float PredIntake = 0;
    float IntakeScalar = 0;
    // Optimizer bound factors (1.0 = 100 % of the requirement).
    float Low_ME = 0, Up_ME = 0;
    float Low_MP = 0, Up_MP = 0;
    float Low_eNDF = 0, Up_eNDF = 0;
    float Low_Ca = 0, Up_Ca = 0;
    float Low_P = 0, Up_P = 0;
    float Low_RNR = 0, Up_RNR = 0;
    float Low_RPR = 0, Up_RPR = 0;
    float Low_DMI = 0, Up_DMI = 0;
    float Low_NDF = 0, Up_NDF = 0;
    float Low_MET = 0, Up_MET = 0;
    float Low_LYS = 0, Up_LYS = 0;
    // Batch-feeding settings; they travel with the group and nothing computes with them.
    // Bat_FeedsList_x(1, j) is a feed name, (2, j) "True" or "False", j = 1..Bat_NumFeeds.
    basic::BoundedArray2D<std::string> Bat_FeedsList_x;
    int16_t Bat_NumFeeds = 0;
    int16_t Bat_Forages = 0;
    int16_t Bat_Conc = 0;
    int16_t Bat_Minerals = 0;
    bool Bat_Base_Size = false;
    int32_t Bat_NumInGroup = 0;
    int16_t Bat_StepSize = 0;
    int32_t Bat_BatchSize = 0;
    int16_t Bat_BatchStep = 0;
    float Bat_Feeding1 = 0;
    float Bat_Feeding2 = 0;
    float Bat_Feeding3 = 0;
    float Bat_Feeding4 = 0;
    bool Bat_ShowZeros = false;
    bool Bat_ShowBatches = false;
    bool Bat_ShowRunning = false;
};

// The scalar inputs of a group in declaration order, from Name to SlopedDistanceWalked, then
// TotalDMFed, PredIntake, IntakeScalar and the 22 bound factors. QtyFed and the batch settings
// are not in it (the batch scalars have their own table).
std::span<const FieldInfo<AnimalGroupClass>> animalGroupInputFields();
// The batch-setting scalars, Bat_NumFeeds to Bat_ShowRunning, in declaration order.
std::span<const FieldInfo<AnimalGroupClass>> animalGroupBatchFields();
// The 22 bound factors Low_ME, Up_ME, ... Low_LYS, Up_LYS in declaration order.
std::span<const FieldInfo<AnimalGroupClass>> animalGroupBoundFields();

}  // namespace vesk
