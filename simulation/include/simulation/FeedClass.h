#pragma once

#include <span>
#include <string>

#include "simulation/FieldTable.h"

namespace vesk {

// One feed: identity, price, flags and composition (dry-matter basis unless noted).
// A plain record: every number starts at 0, every text empty, every flag false.
struct FeedClass {
    std::string FeedName;
    bool MixFeed = false;
    std::string MixName;
    float MixPercent = 0;
    float MixAFPercent = 0;
    bool ReadOnly = false;
    std::string Category;
    std::string IntRefNum;
    float Cost = 0;
    float Conc = 0;
    float Forage = 0;
    bool Pasture = false;
    bool HomeGrown = false;
    float DM = 0;
    float NDF = 0;
    float Lignin = 0;
    float CP = 0;
    float TDN = 0;
    float DIP = 0;
    float UIP1X = 0;
    float UIP3X = 0;
    float Starch = 0;
    float Fat = 0;
    float Ash = 0;
    float eNDF = 0;
    float MEng = 0;
    float NEm = 0;
    float NEg = 0;
    float SolP = 0;
    float NPN = 0;
    float NDFIP = 0;
    float ADFIP = 0;
    float CHO_A = 0, CHO_B1 = 0, CHO_B2 = 0, CHO_C = 0;
    float Protein_A = 0, Protein_B1 = 0, Protein_B2 = 0, Protein_B3 = 0, Protein_C = 0;
    float ID_CHO_A = 0, ID_CHO_B1 = 0, ID_CHO_B2 = 0, ID_CHO_C = 0;
    float ID_Protein_A = 0, ID_Protein_B1 = 0, ID_Protein_B2 = 0, ID_Protein_B3 = 0, ID_Protein_C = 0;
    float ID_Fat = 0, ID_Ash = 0;
    float Met = 0, Lys = 0, Arg = 0, Thr = 0, Leu = 0, Ile = 0, Valine = 0, His = 0, Phe = 0, Trp = 0;
    float Ca = 0, CaBio = 0;
    float P = 0, PBio = 0;
    float Mg = 0, MgBio = 0;
    float Cl = 0, ClBio = 0;
    float K = 0, KBio = 0;
    float Na = 0, NaBio = 0;
    float s = 0, SBio = 0;
    float Co = 0, CoBio = 0;
    float Cu = 0, CuBio = 0;
    float i = 0, IBio = 0;
    float Fe = 0, FeBio = 0;
    float Mn = 0, MnBio = 0;
    float Se = 0, SeBio = 0;
    float Zn = 0, ZnBio = 0;
    float VitA = 0, VitABio = 0;
    float VitD = 0, VitDBio = 0;
    float VitE = 0, VitEBio = 0;
    float Starch_DM = 0;
    float Sugar = 0;
    float Lactic = 0, Acetic = 0, Propionic = 0, Butyric = 0, IsoButyric = 0;
};

// Every field of a feed in declaration order (103 rows).
std::span<const FieldInfo<FeedClass>> feedFields();

}  // namespace vesk
