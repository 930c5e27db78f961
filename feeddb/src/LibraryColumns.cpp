#include "feeddb/LibraryColumns.h"

#include <array>

namespace vesk::feeddb {

namespace {

using F = FeedClass;

constexpr std::array<LibraryColumn, 88> kColumns{{
    {"Feed Name", &F::FeedName, true},
    {"Category", &F::Category, true},
    {"IFN", &F::IntRefNum, true},
    {"Read Only", &F::ReadOnly, true},
    {"Cost ($/Ton)", &F::Cost, true},
    {"Concentrate (%DM)", &F::Conc, true},
    {"Forage (%DM)", &F::Forage, true},
    {"DM (%AF)", &F::DM, true},
    {"NDF (%DM)", &F::NDF, true},
    {"Lignin (%NDF)", &F::Lignin, true},
    {"CP (%DM)", &F::CP, true},
    {"UIP-1X (%CP)", &F::UIP1X, true},
    {"UIP-3X (%CP)", &F::UIP3X, true},
    {"Starch (%NSC)", &F::Starch, true},
    {"Fat (%DM)", &F::Fat, true},
    {"Ash (%DM)", &F::Ash, true},
    {"eNDF (%NDF)", &F::eNDF, true},
    {"Sol-P (%CP)", &F::SolP, true},
    {"NPN (%Sol-P)", &F::NPN, true},
    {"NDFIP (%CP)", &F::NDFIP, true},
    {"ADFIP (%CP)", &F::ADFIP, true},
    {"CHO-A (%/hr)", &F::CHO_A, true},
    {"CHO-B1 (%/hr)", &F::CHO_B1, true},
    {"CHO-B2 (%/hr)", &F::CHO_B2, true},
    {"Protein-A (%/hr)", &F::Protein_A, false},
    {"Protein-B1 (%/hr)", &F::Protein_B1, true},
    {"Protein-B2 (%/hr)", &F::Protein_B2, true},
    {"Protein-B3 (%/hr)", &F::Protein_B3, true},
    {"ID-CHO-A (%)", &F::ID_CHO_A, true},
    {"ID-CHO-B1 (%)", &F::ID_CHO_B1, true},
    {"ID-CHO-B2 (%)", &F::ID_CHO_B2, true},
    {"ID-Protein-A (%)", &F::ID_Protein_A, true},
    {"ID-Protein-B1 (%)", &F::ID_Protein_B1, true},
    {"ID-Protein-B2 (%)", &F::ID_Protein_B2, true},
    {"ID-Protein-B3 (%)", &F::ID_Protein_B3, true},
    {"ID-Fat (%)", &F::ID_Fat, true},
    {"ID-Ash (%)", &F::ID_Ash, true},
    {"Methionine (%UIP)", &F::Met, true},
    {"Lysine (%UIP)", &F::Lys, true},
    {"Arginine (%UIP)", &F::Arg, true},
    {"Threonine (%UIP)", &F::Thr, true},
    {"Leucine (%UIP)", &F::Leu, true},
    {"Isoleucine (%UIP)", &F::Ile, true},
    {"Valine (%UIP)", &F::Valine, true},
    {"Histidine (%UIP)", &F::His, true},
    {"Phenylalanine (%UIP)", &F::Phe, true},
    {"Tryptophan (%UIP)", &F::Trp, true},
    {"Ca (%)", &F::Ca, true},
    {"P (%)", &F::P, true},
    {"Mg (%)", &F::Mg, true},
    {"Cl (%)", &F::Cl, true},
    {"K (%)", &F::K, true},
    {"Na (%)", &F::Na, true},
    {"S (%)", &F::s, true},
    {"Co (mg/kg)", &F::Co, true},
    {"Cu (mg/kg)", &F::Cu, true},
    {"I (mg/kg)", &F::i, true},
    {"Fe (mg/kg)", &F::Fe, true},
    {"Mn (mg/kg)", &F::Mn, true},
    {"Se (mg/kg)", &F::Se, true},
    {"Zn (mg/kg)", &F::Zn, true},
    {"Vit A (1000 IU/kg)", &F::VitA, true},
    {"Vit D (1000 IU/kg)", &F::VitD, true},
    {"Vit E (IU/kg)", &F::VitE, true},
    {"Ca-Bio", &F::CaBio, true},
    {"P-Bio", &F::PBio, true},
    {"Mg-Bio", &F::MgBio, true},
    {"Cl-Bio", &F::ClBio, true},
    {"K-Bio", &F::KBio, true},
    {"Na-Bio", &F::NaBio, true},
    {"S-Bio", &F::SBio, true},
    {"Co-Bio", &F::CoBio, true},
    {"Cu-Bio", &F::CuBio, true},
    {"I-Bio", &F::IBio, true},
    {"Fe-Bio", &F::FeBio, true},
    {"Mn-Bio", &F::MnBio, true},
    {"Se-Bio", &F::SeBio, true},
    {"Zn-Bio", &F::ZnBio, true},
    {"VitA-Bio", &F::VitABio, true},
    {"VitD-Bio", &F::VitDBio, true},
    {"VitE-Bio", &F::VitEBio, true},
    {"Starch", &F::Starch_DM, false},
    {"Sugar", &F::Sugar, false},
    {"Lactic", &F::Lactic, false},
    {"Acetic", &F::Acetic, false},
    {"Proprionic", &F::Propionic, false},
    {"Butyric", &F::Butyric, false},
    {"IsoButyric", &F::IsoButyric, false},
}};

}  // namespace

std::span<const LibraryColumn> libraryColumns() { return kColumns; }

const LibraryColumn* findLibraryColumn(std::string_view name) {
    for (const auto& c : kColumns)
        if (c.name == name) return &c;
    return nullptr;
}

std::string quotedIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char ch : name) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

}  // namespace vesk::feeddb
