#pragma once
// Texts as a user types them, and how the one reading of a typed number takes each with the
// decimal-comma option off and on: every grid and box reads them so.

#include "grid/EntryRefusals.h"

namespace vesk::grid::testing {

namespace typed {
constexpr auto N = TypedNumber::Number;
constexpr auto X = TypedNumber::NotANumber;
constexpr auto L = TypedNumber::TooLarge;
constexpr auto C = TypedNumber::StrayComma;
constexpr auto M = TypedNumber::MixedSeparators;
constexpr auto B = TypedNumber::StrayBlank;
constexpr auto G = TypedNumber::MixedGrouping;

struct TypedNumberCase {
    const char* typed;
    TypedNumber off;
    double offValue;
    TypedNumber on;
    double onValue;
};

// The same text with the decimal-comma option off and on.
inline constexpr TypedNumberCase kTypedNumbers[] = {
    {"1,200", N, 1200, N, 1.2},
    {"2,5", C, 0, N, 2.5},
    {"3,5", C, 0, N, 3.5},
    {"1.5", N, 1.5, N, 1.5},
    {"12,345.5", N, 12345.5, M, 0},
    {"1,20", C, 0, N, 1.2},
    {"1.200,5", C, 0, N, 1200.5},
    {"-1,000", N, -1000, N, -1},
    {"+1,234,567", N, 1234567, M, 0},
    {" 1,200 ", N, 1200, N, 1.2},
    {"1,200e2", N, 120000, N, 120},
    {"1,,200", C, 0, M, 0},
    {"1,2000", C, 0, N, 1.2},
    {"1234,567", C, 0, N, 1234.567},
    {"0,100", C, 0, N, 0.1},
    {",5", C, 0, N, 0.5},
    {"1,200.", N, 1200, M, 0},
    {"1,200.5,3", C, 0, M, 0},
    {"1.5E3", N, 1500, N, 1500},
    {"1.5D-1", N, 0.15, N, 0.15},
    {"-0.25", N, -0.25, N, -0.25},
    {"", X, 0, X, 0},
    {"  ", X, 0, X, 0},
    {"abc", X, 0, X, 0},
    {"1.2.3", X, 0, M, 0},
    {"12 kg", X, 0, X, 0},
    {"1e400", L, 0, L, 0},
    // A point groups thousands as a comma country writes them; one that cannot is the decimal point.
    {"1.250", N, 1.25, N, 1250},
    {"12.345", N, 12.345, N, 12345},
    {"1.250.000", X, 0, N, 1250000},
    {"1.250,5", C, 0, N, 1250.5},
    {"-1.234.567", X, 0, N, -1234567},
    {"1.200e2", N, 120, N, 120000},
    {"2.5", N, 2.5, N, 2.5},
    {"0.250", N, 0.25, N, 0.25},
    {"1.25", N, 1.25, N, 1.25},
    {"12.3456", N, 12.3456, N, 12.3456},
    {"1234.567", N, 1234.567, N, 1234.567},
    {".250", N, 0.25, N, 0.25},
    {"1.", N, 1, N, 1},
    {"1.25,5", C, 0, M, 0},
    {"1.250.5", X, 0, M, 0},
    {"1.250.", X, 0, M, 0},
    // A blank groups thousands under both options, and nothing else.
    {"1 200", N, 1200, N, 1200},
    {" 1 200 ", N, 1200, N, 1200},
    {"1 200.5", N, 1200.5, N, 1200.5},
    {"1 250,5", C, 0, N, 1250.5},
    {"-1 234 567", N, -1234567, N, -1234567},
    {"1 20", B, 0, B, 0},
    {"12 5", B, 0, B, 0},
    {"1 2000", B, 0, B, 0},
    {"0 200", B, 0, B, 0},
    {"1234 567", B, 0, B, 0},
    {"1  200", B, 0, B, 0},
    {"1 200 5", B, 0, B, 0},
    {"1.5 3", B, 0, B, 0},
    {"1 200 kg", X, 0, X, 0},
    // Thousands grouped with two marks.
    {"1,200 500", G, 0, B, 0},
    {"1 200,500", G, 0, N, 1200.5},
    {"1.200 500", B, 0, G, 0},
    {"1 200.500", N, 1200.5, G, 0},
};

}  // namespace typed

using typed::kTypedNumbers;
using typed::TypedNumberCase;

}  // namespace vesk::grid::testing
