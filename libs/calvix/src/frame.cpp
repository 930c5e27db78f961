// Class frame: member table, run-time fault texts, Variant conversions, notifications.
#include <array>
#include <charconv>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

OrvelError OrvelError::runtime(int32_t number) {
    const char* text = "Application-defined or object-defined error";
    switch (number) {
        case fault::InvalidCall: text = "Invalid procedure call or argument"; break;
        case fault::Overflow: text = "Overflow"; break;
        case fault::OutOfMemory: text = "Out of memory"; break;
        case fault::Subscript: text = "Subscript out of range"; break;
        case fault::DivisionByZero: text = "Division by zero"; break;
        case fault::TypeMismatch: text = "Type mismatch"; break;
        default: break;
    }
    return OrvelError(number, kRuntimeSource, text);
}

namespace detail {
OrvelError toOrvelError(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const OrvelError& err) {
        return err;
    } catch (const std::bad_alloc&) {
        return OrvelError::runtime(fault::OutOfMemory);
    } catch (const std::exception& other) {
        return OrvelError(fault::InvalidCall, kRuntimeSource, other.what());
    }
}

std::string errorBlockText(const char* opening, std::exception_ptr e) {
    const OrvelError err = toOrvelError(e);
    return opening + strInt(err.number()) + ". Description: " + err.description() + ".";
}
}  // namespace detail

// --- Variant ---

double Variant::toDouble() const {
    switch (kind()) {
        case Kind::Empty: return 0.0;
        case Kind::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
        case Kind::Integer: return std::get<int16_t>(v_);
        case Kind::Long: return std::get<int32_t>(v_);
        case Kind::Double: return std::get<double>(v_);
        case Kind::String: {
            const std::string& s = std::get<std::string>(v_);
            std::size_t b = s.find_first_not_of(" \t");
            std::size_t e = s.find_last_not_of(" \t");
            if (b == std::string::npos) throw OrvelError::runtime(fault::TypeMismatch);
            std::string t = s.substr(b, e - b + 1);
            if (!t.empty() && t[0] == '+') t.erase(0, 1);
            double out = 0.0;
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
            if (ec != std::errc() || ptr != t.data() + t.size()) throw OrvelError::runtime(fault::TypeMismatch);
            return out;
        }
    }
    return 0.0;
}

std::string Variant::toString() const {
    switch (kind()) {
        case Kind::Empty: return {};
        case Kind::Boolean: return std::get<bool>(v_) ? "True" : "False";
        case Kind::Integer: return std::to_string(std::get<int16_t>(v_));
        case Kind::Long: return std::to_string(std::get<int32_t>(v_));
        case Kind::Double: {
            char buf[64];
            auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
            return ec == std::errc() ? std::string(buf, ptr) : std::string();
        }
        case Kind::String: return std::get<std::string>(v_);
    }
    return {};
}

// --- member table ---

namespace {
constexpr std::array<const char*, 159> kMemberNames = {
    "Complex_Add", "Complex_Subtract", "Complex_Multiply", "Complex_Divide", "Complex_Power", "Complex_Exp",
    "Complex_Log", "Complex_Root", "Complex_Abs", "FUNC_Sq", "FUNC_Abs", "FUNC_Power", "Math_Asin",
    "Math_Round", "Root_laguer", "Root_zroots",
    "Root_zbrent",
    "Interpolate_LagrangeBase0", "Interpolate_LagrangeBase1", "Interpolate_BarycentricBase0",
    "Interpolate_BarycentricBase1", "Interpolate_NewtonBase0", "Interpolate_NewtonBase1",
    "Interpolate_CubicSpline_Varden", "Interpolate_CubicSpline_Tarvik", "Interpolate_CubicSpline_Tarvik2",
    "Interpolate_CubicSplineBase0", "Interpolate_CubicSplineBase0Matrix", "Interpolate_CubicSplineBase1",
    "LP_SimplexMethod",
    "Matrix_Transpose", "Matrix_Invert", "Matrix_Multiply", "Matrix_TriDiag", "Matrix_TriDiagonal",
    "Matrix_CreateMatrix", "Matrix_TransposeMatrix", "Matrix_ScaleMatrix", "Matrix_AddMatrix",
    "Matrix_SubMatrix", "Matrix_FillHalf", "Matrix_MultiplyMatrix", "Matrix_Determinant",
    "Matrix_InvertMatrix", "Matrix_InsertMatrix", "Matrix_CombineMatrix", "Matrix_SwapRow", "Matrix_SwapCol",
    "Matrix_SubMat", "Matrix_PrintMatrix",
    "Reg_FitRandomXY", "Reg_FitXY", "Reg_FitXY0", "Reg_FitXYPerpendicular", "Reg_Slopes",
    "Gamma_gammp", "STAT_Chi2p", "STAT_Chi2q", "STAT_Chi2_CDF_INV", "STAT_Normal_CDF_INV", "Gamma_gammq",
    "Gamma_gser", "Gamma_gcf", "Gamma_gammln",
    "Search_mnbrak", "Search_brent",
    "Sort_BubbleNumbers", "Sort_BubbleNumbers2", "Sort_BubbleNumbers3", "Sort_BubbleText",
    "Sort_SelectionNumbers", "Sort_SelectionText", "Sort_ShellNumbers", "Sort_ShellText", "Sort_QuickNumbers",
    "Sort_QuickText", "Sort_Sort1", "Sort_Sort2", "Sort_Sort3", "Sort_HeapSort2", "Sort_HeapSort3",
    "STAT_Distance", "STAT_Mean", "STAT_Var", "STAT_MeanVarCoVar",
    "STAT_TTESTSameVar", "STAT_TTESTPaired", "STAT_FTEST", "STAT_TTESTDiffPaired", "STAT_TTESTDiffVar",
    "STAT_SimulFTest", "STAT_PROBF",
    "STAT_Moments", "STAT_BETACF", "STAT_BETAI", "STAT_AveVar", "STAT_ChiXY", "STAT_Contingency1",
    "STAT_ModelMeasures", "STAT_ResistantR2", "STAT_Median", "STAT_Residue", "STAT_MReg_Statistics",
    "STAT_PRTRNG", "STAT_QTRNG", "STAT_QTRNG0", "STAT_InvNorm", "STAT_NormProb1", "STAT_NormProb2",
    "STAT_NormProb3", "STAT_PROBST", "STAT_TINV", "STAT_DINVNR", "STAT_CUMNOR", "STAT_SPMPAR", "STAT_IPMPAR",
    "STAT_STVALN", "STAT_DEVLPL",
    "STAT_CCC", "STAT_GCCC2", "STAT_GCCC", "STAT_MannWhitney", "STAT_KolmogorovSmirnov2",
    "STAT_KolmogorovSmirnov1", "STAT_ProbKS", "STAT_ShapiroWilk", "STAT_Poly",
    "Min", "Max", "Swap", "Sign", "MinMatrix", "MaxMatrix", "RectToPolar", "PolarToRect",
    "GetDerivatives", "LogY",
    "Rank_CRank", "Rank_Pearson", "Rank_Invert", "Rank_Spearman", "Rank_Kendall", "Error_Erfcc",
    "Reg_MedFit", "STAT_rofunc", "Sort_selectf", "Poly_value", "STAT_Corr", "STAT_CPI", "FormatOutput",
    "FormatText",
    "STAT_EDFGOF", "STATS", "PValue", "Robust_sort", "Robust_Pull", "Robust_Qn", "Robust_Sn", "Robust_Whimed",
};
}  // namespace

const std::vector<MemberInfo>& Orvel::members() {
    static const std::vector<MemberInfo> table = [] {
        std::vector<MemberInfo> t;
        t.reserve(kMemberNames.size());
        for (std::size_t i = 0; i < kMemberNames.size(); ++i) {
            int32_t p = static_cast<int32_t>(i) + 1;
            t.push_back({p, kMemberNames[i], 6 + p, 0x60030000u + static_cast<uint32_t>(p - 1)});
        }
        return t;
    }();
    return table;
}

const MemberInfo* Orvel::memberByDispId(uint32_t dispId) {
    const auto& t = members();
    if (dispId < 0x60030000u || dispId - 0x60030000u >= t.size()) return nullptr;
    return &t[dispId - 0x60030000u];
}

const MemberInfo* Orvel::memberByName(std::string_view name) {
    for (const auto& m : members())
        if (name == m.name) return &m;
    return nullptr;
}

void Orvel::notify(const std::string& text, Icon icon) const {
    if (notifier_) notifier_(kLibraryName, text, icon);
}

}  // namespace calvix
