#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "basic/VbError.h"
#include "model/GroupOutput.h"
#include "model/ModelResults.h"
#include "model/ResultCatalogue.h"

namespace vesk {
namespace {

struct ExpectedKey {
    std::string key, field;  // field empty for mineral keys
};

std::vector<ExpectedKey> expectedKeys(const char* file) {
    std::ifstream in(testing::dataFolder() / file);
    std::vector<ExpectedKey> keys;
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        keys.push_back(tab == std::string::npos ? ExpectedKey{line, {}}
                                                : ExpectedKey{line.substr(0, tab), line.substr(tab + 1)});
    }
    return keys;
}

TEST(ResultCatalogue, CountsOfKeysAndPublications) {
    int named = 0, minerals = 0, level2 = 0, level1 = 0;
    for (const auto& p : catalogue::publications()) {
        if (p.keyId < catalogue::kNamedKeys) {
            ++named;
            level2 += catalogue::publishedAt(p.level, false);
            level1 += catalogue::publishedAt(p.level, true);
        } else {
            ++minerals;
        }
    }
    EXPECT_EQ(named, 544);
    EXPECT_EQ(minerals, 306);
    EXPECT_EQ(level2, 520);
    EXPECT_EQ(level1, 518);
    std::set<int> distinct;
    for (const auto& p : catalogue::publications())
        if (p.keyId < catalogue::kNamedKeys) distinct.insert(p.keyId);
    EXPECT_EQ(distinct.size(), 526u);
    EXPECT_EQ(catalogue::keysAtLevel(false).size(), 826u);
    EXPECT_EQ(catalogue::keysAtLevel(true).size(), 824u);
}

TEST(ResultCatalogue, KeysAreFoundWithoutRegardToCase) {
    struct Case {
        const char* asked;
        const char* published;
    } cases[] = {
        {"Gain1CS", "Gain1cs"}, {"PKYDadj", "PKYDAdj"},     {"NSC_Bact_Pep_N_Diff", "NSC_Bact_Pep_n_Diff"},
        {"ndf(X)", "NDF(x)"},   {"ca.intake", "Ca.Intake"}, {"VITE.MAXTOL", "VitE.MaxTol"}};
    for (const auto& c : cases) {
        const int id = catalogue::findKey(c.asked);
        ASSERT_GE(id, 0) << c.asked;
        EXPECT_EQ(catalogue::keyInfo(id).key, c.published);
    }
    EXPECT_EQ(catalogue::findKey("NoSuchKey"), -1);
    EXPECT_EQ(catalogue::findKey("Ca."), -1);
}

TEST(ResultCatalogue, KindsAndFieldsOfSpecialKeys) {
    struct Case {
        const char* key;
        ResultKind kind;
        const char* field;
    } cases[] = {
        {"UptakeCoeff", ResultKind::Single, "UptakeCoef"},
        {"Gain1cs", ResultKind::Single, "Gain1CS"},
        {"NSC_Bact_Pep_n_Diff", ResultKind::Single, "NSC_Bact_Pep_N_Diff"},
        {"PKYDAdj", ResultKind::Single, "PKYDAdj"},
        {"BosIndicus", ResultKind::Boolean, "BosIndicus"},
        {"FirstLimitAANum", ResultKind::Long, "FirstLimitAANum"},
        {"CondScoreMsg", ResultKind::Text, "CondScoreMsg"},
        {"CS_F(x)", ResultKind::CondScore, "CS_F_x"},
        {"AAA(x)", ResultKind::AminoAcid, "AAA_x"},
        {"AAGainAllowed(x)", ResultKind::AminoAcid, "AAGainAllowed_x"},
        {"MEReq(x)", ResultKind::Function, "MEReq_x"},
        {"NDF(x)", ResultKind::PerFeed, "NDF_x"},
        {"FirstLimitAA", ResultKind::Single, "FirstLimitAA"},
    };
    for (const auto& c : cases) {
        const int id = catalogue::findKey(c.key);
        ASSERT_GE(id, 0) << c.key;
        EXPECT_EQ(catalogue::keyInfo(id).kind, c.kind) << c.key;
        EXPECT_EQ(General::groupResultField(id).name, c.field) << c.key;
    }
    EXPECT_EQ(catalogue::keyInfo(catalogue::findKey("Ca.Units")).kind, ResultKind::Text);
    EXPECT_EQ(catalogue::keyInfo(catalogue::findKey("Zn.Excess")).kind, ResultKind::Single);
}

TEST(ModelResultsCollection, RefusesADuplicateInAnyLetterCase) {
    ModelResults r;
    r.addSingle("Gain1cs", 1.5f);
    try {
        r.addSingle("GAIN1CS", 2.0f);
        FAIL() << "duplicate accepted";
    } catch (const basic::VbError& e) {
        EXPECT_EQ(e.number(), basic::vberr::kDuplicateKey);
    }
    EXPECT_EQ(r.count(), 1);
    EXPECT_FLOAT_EQ(r.single("gain1CS"), 1.5f);
}

TEST(ModelResultsCollection, KeepsOrderKindsAndItsOwnCopies) {
    ModelResults r;
    basic::BoundedArray<float> ndf(1, 3);
    ndf[1] = 1, ndf[2] = 2, ndf[3] = 3;
    r.addArray("NDF(x)", ndf);
    ndf[2] = 99;  // later changes of the engine value do not reach the entry
    r.addText("Ca.Units", "(g/d)");
    r.addLong("FirstLimitAANum", 3);
    r.addBoolean("BosIndicus", true);
    ASSERT_EQ(r.count(), 4);
    EXPECT_EQ(r.keyAt(1), "NDF(x)");
    EXPECT_EQ(r.keyAt(4), "BosIndicus");
    const auto a = r.array("ndf(x)");
    EXPECT_EQ(a.lbound, 1);
    EXPECT_EQ(a.ubound, 3);
    EXPECT_FLOAT_EQ(a[2], 2.0f);
    EXPECT_EQ(r.text("CA.UNITS"), "(g/d)");
    EXPECT_EQ(r.longValue("FirstLimitAANum"), 3);
    EXPECT_TRUE(r.boolean("BosIndicus"));
    EXPECT_TRUE(r.allFinite());
}

TEST(ModelResultsCollection, ErrorsOfReadingAndAdding) {
    ModelResults r;
    r.addSingle("TotalNDF", 1);
    const auto number = [](auto&& f) {
        try {
            f();
        } catch (const basic::VbError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { r.single("TotalCP"); }), basic::vberr::kInvalidProcedureCall);  // not added
    EXPECT_EQ(number([&] { r.array("TotalNDF"); }), basic::vberr::kTypeMismatch);          // wrong kind
    EXPECT_EQ(number([&] { r.addSingle("NoSuchKey", 1); }), basic::vberr::kInvalidProcedureCall);
    EXPECT_EQ(number([&] { r.addSingle("NDF(x)", 1); }), basic::vberr::kTypeMismatch);  // an array key
    EXPECT_EQ(number([&] { r.array("TotalNDF"); }), basic::vberr::kTypeMismatch);
    r.clear();
    EXPECT_EQ(r.count(), 0);
    r.addSingle("TotalNDF", 2);  // a new run may add it again
    EXPECT_FLOAT_EQ(r.single("TotalNDF"), 2);
}

TEST(ModelResultsCollection, ReportsTheFirstValueThatIsNotFinite) {
    ModelResults r;
    r.addSingle("TotalNDF", 1);
    basic::BoundedArray<float> a(1, 2);
    a[2] = std::numeric_limits<float>::quiet_NaN();
    r.addArray("CP(x)", a);
    r.addSingle("TotalCP", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(r.allFinite());
    EXPECT_EQ(r.firstNonFiniteKey(), "CP(x)");
}

// A whole run publishes exactly the catalogue's keys in its order, and each lands in its field.
class PublishedKeys : public ::testing::TestWithParam<bool> {};

TEST_P(PublishedKeys, OrderCountAndFieldsOfARun) {
    const bool levelOne = GetParam();
    testing::EngineWorld w;
    auto& g = testing::addDairyCowOnTenFeeds(w);
    ASSERT_EQ(w.run("Cow", levelOne), "OK");
    const ModelResults& r = w.engine.Results();
    const auto expected = expectedKeys(levelOne ? "result_keys_level1.txt" : "result_keys_level2.txt");
    ASSERT_EQ(r.count(), static_cast<int>(expected.size()));
    for (int i = 1; i <= r.count(); ++i) {
        const auto& e = expected[static_cast<size_t>(i - 1)];
        ASSERT_EQ(r.keyAt(i), e.key) << "position " << i;
        const int id = r.keyIdAt(i);
        if (e.field.empty()) continue;
        const auto& field = General::groupResultField(id);
        EXPECT_EQ(field.name, e.field);
        switch (field.kind) {
            case ResultKind::Single:
                EXPECT_EQ(g.*field.single, r.singleById(id)) << e.key;
                break;
            case ResultKind::Long:
                EXPECT_EQ(g.*field.integer, r.longById(id)) << e.key;
                break;
            case ResultKind::Boolean:
                EXPECT_EQ(g.*field.boolean, r.booleanById(id)) << e.key;
                break;
            case ResultKind::Text:
                EXPECT_EQ(g.*field.text, r.textById(id)) << e.key;
                break;
            default: {
                const auto& arr = g.*field.array;
                const auto v = r.arrayById(id);
                ASSERT_TRUE(arr.dimensioned()) << e.key;
                EXPECT_EQ(arr.lbound(), v.lbound) << e.key;
                EXPECT_EQ(arr.ubound(), v.ubound) << e.key;
                for (int k = v.lbound; k <= v.ubound; ++k)
                    EXPECT_EQ(arr[k], v[k]) << e.key << "(" << k << ")";
            }
        }
    }
    // Fields by hand, for the keys whose field name differs from the key.
    EXPECT_EQ(g.UptakeCoef, r.single("UptakeCoeff"));
    EXPECT_EQ(g.Gain1CS, r.single("Gain1cs"));
    EXPECT_EQ(g.NSC_Bact_Pep_N_Diff, r.single("NSC_Bact_Pep_n_Diff"));
    EXPECT_EQ(g.MinIntake_x[0], r.single("Ca.Intake"));
    EXPECT_EQ(g.MinMaxTol_x[16], r.single("VitE.MaxTol"));
    EXPECT_EQ(g.MinUnits_x[16], "(IU/kg)");
    EXPECT_EQ(g.MinUnits_x[9], "(mg/d)");
    EXPECT_EQ(g.MinExcretion_x.lbound(), 0);
    EXPECT_EQ(g.MinExcretion_x.ubound(), 16);
    // Array bounds by kind.
    EXPECT_EQ(g.NDF_x.ubound(), 10);
    EXPECT_EQ(g.CS_F_x.lbound(), 1);
    EXPECT_EQ(g.CS_F_x.ubound(), 9);
    EXPECT_EQ(g.AAA_x.lbound(), 0);
    EXPECT_EQ(g.AAA_x.ubound(), 9);
    EXPECT_EQ(g.MEReq_x.lbound(), 0);
    EXPECT_EQ(g.MEReq_x.ubound(), 5);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, PublishedKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Level1" : "Level2"; });

}  // namespace
}  // namespace vesk
