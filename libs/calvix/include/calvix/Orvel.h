#pragma once
// Orvel: the numerical library's public class.
//
// Argument conventions (the same for every member):
//  - Arrays keep the caller's bounds; indices are absolute. Arrays a member may resize are taken by
//    non-const reference.
//  - Read-only inputs are const references; outputs and in/out arguments are references.
//  - An optional input arrives by value with a default of 0, false or "". An optional output (or
//    in/out) argument is a pointer that defaults to nullptr; an omitted one behaves as a temporary
//    holding 0, false or "" whose final value is discarded.
//  - Failures follow the member's own convention (result and Msg text, sentinel result, statement
//    skipping, notification); any other fault leaves the member as an OrvelError carrying number,
//    source and description.
//  - A member that has to tell the user something calls the instance's notifier (title, text, icon):
//    a library shows no dialog of its own, the program decides how to show it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calvix/Array.h"
#include "calvix/Error.h"
#include "calvix/Variant.h"

namespace calvix {

struct Complex {
    double Re = 0.0;
    double Im = 0.0;
    friend bool operator==(const Complex&, const Complex&) = default;
};

// Matrix record: values at Element(1..r, 1..c); row 0 and column 0 stay 0 in records made here.
struct Matrix {
    int32_t r = 0;
    int32_t c = 0;
    Array2<double> Element;
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

enum class Icon { None, Information, Critical };
using Notifier = std::function<void(const std::string& title, const std::string& text, Icon icon)>;

// One entry of the published member order: position p from 1, function-table slot 6 + p and
// dispatch identifier 0x60030000 + p - 1.
struct MemberInfo {
    int32_t position;
    const char* name;
    int32_t slot;
    uint32_t dispId;
};

class Orvel {
public:
    Orvel() = default;

    // Title of every notification.
    static constexpr const char* kLibraryName = "Calvix";

    void setNotifier(Notifier notifier) { notifier_ = std::move(notifier); }

    // The member table in interface order (159 entries).
    static const std::vector<MemberInfo>& members();
    static const MemberInfo* memberByDispId(uint32_t dispId);
    static const MemberInfo* memberByName(std::string_view name);

    // --- Complex numbers and elementary functions ---
    Complex Complex_Add(const Complex& a, const Complex& b);
    Complex Complex_Subtract(const Complex& a, const Complex& b);
    Complex Complex_Multiply(const Complex& a, const Complex& b);
    Complex Complex_Divide(const Complex& a, const Complex& b);
    Complex Complex_Power(const Complex& a, const double& n);
    Complex Complex_Exp(const Complex& a);
    Complex Complex_Log(const Complex& a);
    Variant Complex_Root(const Complex& a, const int32_t& n, Array<Complex>& Root);
    double Complex_Abs(const Complex& a);
    double FUNC_Sq(const double& a);
    double FUNC_Abs(const double& a);
    double FUNC_Power(const double& a, const double& P);
    double Math_Asin(const double& x);
    double Math_Round(const double& x, bool Up = false);
    double LogY(const double& x, const double& y);
    double Poly_value(const int32_t& n, const Array<double>& a, const double& x);

    // --- Polynomial roots ---
    Variant Root_laguer(const Array<Complex>& a, const int32_t& m, Complex& x, int32_t& its);
    Variant Root_zroots(const Array<Complex>& a, const int32_t& m, Array<Complex>& roots, const bool& Polish);

    // --- Straight line with errors in both coordinates, its searches and root finder ---
    double Root_zbrent(const Variant& x1, const Variant& x2, const Variant& tol);
    Variant Reg_FitRandomXY(const Array<double>& XArray, const Array<double>& YArray, const Array<double>& SigX,
                            const Array<double>& SigY, double& a, double& b, double& siga, double& sigb,
                            double& chi2, double& Q, const double& Acc);
    double STAT_ChiXY(const Variant& bang);
    Variant Search_mnbrak(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc);
    double Search_brent(const double& ax, const double& bx, const double& cx, const double& tol, double& xmin);

    // --- Polynomial interpolation ---
    double Interpolate_LagrangeBase0(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                     const double& x, std::string& Msg);
    double Interpolate_LagrangeBase1(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                     const double& x, std::string& Msg);
    double Interpolate_BarycentricBase0(const Array<double>& XArray, const Array<double>& YArray,
                                        const int32_t& n, const double& x, std::string& Msg);
    double Interpolate_BarycentricBase1(const Array<double>& XArray, const Array<double>& YArray,
                                        const int32_t& n, const double& x, std::string& Msg);
    double Interpolate_NewtonBase0(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                   const double& x, const bool& Equidistant, std::string& Msg);
    double Interpolate_NewtonBase1(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                   const double& x, const bool& Equidistant, std::string& Msg);

    // --- Cubic splines ---
    double Interpolate_CubicSpline_Varden(const Array<double>& XArray, const Array<double>& YArray,
                                          const int32_t& n, const double& x, double* ErrorTolerance = nullptr,
                                          std::string* Msg = nullptr);
    double Interpolate_CubicSpline_Tarvik(const Array<double>& XArray, const Array<double>& YArray,
                                          const int32_t& n, const double& x, double* dY = nullptr,
                                          double* d2Y = nullptr, std::string* Msg = nullptr);
    double Interpolate_CubicSpline_Tarvik2(const Array<double>& XArray, const Array<double>& YArray,
                                           const int32_t& n, const double& x, double* dY = nullptr,
                                           double* d2Y = nullptr, std::string* Msg = nullptr);
    bool GetDerivatives(const Array<double>& XArray, const Array<double>& YArray, Array<double>& Deriv,
                        Array<double>& h, const int32_t& n, double& ErrorTolerance);
    Variant Interpolate_CubicSplineBase0(const Array<double>& XArray, const Array<double>& YArray,
                                         const int32_t& n, const double& x, double dY1 = 0.0, double dYn = 0.0,
                                         std::string* Msg = nullptr);
    void Interpolate_CubicSplineBase0Matrix(const Array<double>& XArray, const Array<double>& YArray,
                                            const int32_t& n, const Array<double>& x, Array<double>& y,
                                            double dY1 = 0.0, double dYn = 0.0, std::string* Msg = nullptr);
    Variant Interpolate_CubicSplineBase1(const Array<double>& XArray, const Array<double>& YArray,
                                         const int32_t& n, const double& x, double dY1 = 0.0, double dYn = 0.0,
                                         std::string* Msg = nullptr);

    // --- Linear programming (two-phase simplex on a full tableau, not a revised simplex) ---
    // Rows: MD(1) "<=" rows, then MD(2) "=" rows, then MD(3) ">=" rows. The first solve's optimum
    // stands when it meets every row to 1E-07 of the row's scale (the largest of its right-hand
    // side and its terms) and its basis proves it optimal: no reduced cost, worked out afresh from
    // the programme as given, falls below -1E-09 of the objective row's scale, and its cost is
    // within 1E-07, relative to the bound's own size, of the bound those duals give. A point that
    // fails is judged again with its basic values worked out afresh from its basis. Any other
    // outcome is solved again with each row divided by its largest coefficient (and the objective
    // scaled to a largest cost of 100), and once more with each phase's end looked at on a
    // tableau formed afresh when that leaves the answer unproven. A point that meets every row is
    // never dropped: the cheapest such point is optimal when its basis proves it or it costs
    // within 1E-07 (relative) of the best bound the duals give. Where none is, a point is optimal
    // within 1E-07 of a bound relative to the larger of the bound's size and the terms that its
    // cost and the bound sum (so an optimum of 0 is judged by its terms): duals that pass the
    // reduced-cost check bound the cost by b.y, a row whose slack is basic taking a dual of
    // exactly 0, and a basis whose point breaks a row though its duals pass is finished by dual
    // simplex pivots. Where still none is, the cheapest point is optimal when the duals of its own
    // basis (its columns above 0 and the slacks of the rows it leaves room in), or of a basis
    // pivoted to from that one, bound it within 1E-07 relative to the bound's own size. Otherwise
    // it ends in "Optimal solution not confirmed", or in "Unlimited solution" when the last solve
    // finds the programme unlimited. "No feasible solution" only when no solve holds a point that
    // meets every row. The report's heading reads "Revised Simplex".
    bool LP_SimplexMethod(const Array2<double>& Coefficients, const Array<double>& Objectives,
                          const Array<double>& RHS, const Array<int32_t>& MD, const bool& Maximize,
                          std::string& Msg, std::string& Output, Array<double>& Solution, double& ObjFunction);
    // The same without the report, for callers that do not show it.
    bool LP_SimplexMethod(const Array2<double>& Coefficients, const Array<double>& Objectives,
                          const Array<double>& RHS, const Array<int32_t>& MD, const bool& Maximize,
                          std::string& Msg, Array<double>& Solution, double& ObjFunction);

    // --- Matrix routines on plain arrays ---
    bool Matrix_Transpose(const Array2<double>& Matrix1, Array2<double>& Result, std::string& Msg);
    bool Matrix_Invert(Array2<double>& Matrix1, Array2<double>& Result, std::string& Msg);
    bool Matrix_Multiply(const Array2<double>& Matrix1, const Array2<double>& Matrix2, Array2<double>& Result,
                         std::string& Msg);
    bool Matrix_TriDiag(const Array<double>& a, const Array<double>& b, const Array<double>& c,
                        const Array<double>& r, Array<double>& u, const int32_t& n);
    bool Matrix_TriDiagonal(const int32_t& n, Array<double>& a, Array<double>& b, const Array<double>& c,
                            Array<double>& D, const Variant& ErrorTolerance);

    // --- Matrix record operations (raise error 1000 on invalid shapes) ---
    Matrix Matrix_CreateMatrix(int32_t m, int32_t n, const std::vector<Variant>& Values = {});
    Matrix Matrix_TransposeMatrix(const Matrix& dMat);
    Matrix Matrix_ScaleMatrix(const Matrix& dMat, double Multiplier);
    Matrix Matrix_AddMatrix(const Matrix& dMat1, const Matrix& dMat2);
    Matrix Matrix_SubMatrix(const Matrix& dMat1, const Matrix& dMat2);
    void Matrix_FillHalf(Matrix& dMat1, const bool& FillBottom);
    Matrix Matrix_MultiplyMatrix(const Matrix& dMat1, const Matrix& dMat2);
    double Matrix_Determinant(const Matrix& dMat);
    Matrix Matrix_InvertMatrix(const Matrix& dMat);
    Matrix Matrix_InsertMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int32_t mPos, int32_t nPos);
    Matrix Matrix_CombineMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int32_t mPos, int32_t nPos);
    Matrix Matrix_SwapRow(const Matrix& dMat, int32_t RowA, int32_t RowB);
    Matrix Matrix_SwapCol(const Matrix& dMat, int32_t ColA, int32_t ColB);
    Matrix Matrix_SubMat(const Matrix& dMat, int32_t eRow, int32_t eCol);
    void Matrix_PrintMatrix(const Matrix& dMat, std::string& MatrixForm, std::string* fmt = nullptr);

    // --- Straight lines ---
    Variant Reg_FitXY(const Array<double>& XArray, const Array<double>& YArray, const int32_t& ndata,
                      const Array<double>& sig, int32_t& mwt, double& a, double& b, double& siga, double& sigb,
                      double& chi2, double& Q);
    Variant Reg_FitXY0(const Array<double>& XArray, const Array<double>& YArray, const int32_t& ndata,
                       const Array<double>& sig, int32_t& mwt, double& a, double& b, double& siga, double& sigb,
                       double& chi2, double& Q);
    Variant Reg_FitXYPerpendicular(const Array<double>& XArray, const Array<double>& YArray, const int32_t& ndata,
                                   double& a, double& b, double& siga, double& sigb, Array<double>& Residue,
                                   double& r);
    Variant Reg_Slopes(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                       Array<double>& intercept, Array<double>& slope, Array<double>& sigintercept,
                       Array<double>& sigslope);
    void Reg_MedFit(const Array<double>& x, const Array<double>& y, const int32_t& ndata, double& a, double& b,
                    double& abdev, double& chisq);
    double STAT_rofunc(const double& b, const Array<double>& xt, const Array<double>& yt, Array<double>& arr,
                       double& aa, double& abdevt, const int32_t& ndatat);
    double Sort_selectf(const int32_t& k, const int32_t& n, Array<double>& arr);

    // --- Incomplete gamma and chi-square ---
    double Gamma_gammp(const double& a, const double& x);
    double STAT_Chi2p(const double& chi2, const double& df);
    double STAT_Chi2q(const double& chi2, const double& df);
    double STAT_Chi2_CDF_INV(const double& cdf, const int32_t& df);
    double Gamma_gammq(const double& a, const double& x);
    Variant Gamma_gser(double& gamser, const double& a, const double& x, double& gln);
    Variant Gamma_gcf(double& gammcf, const double& a, const double& x, double& gln);
    double Gamma_gammln(const double& xx);

    // --- Normal distribution ---
    double STAT_Normal_CDF_INV(const double& P);
    double STAT_InvNorm(const double& P, double* IER = nullptr);
    double STAT_NormProb1(const double& x, const bool& upper);
    void STAT_NormProb2(const double& z, double& P, double& Q, double& pdf);
    void STAT_NormProb3(const double& z, double& P, double& Q, double& pdf);
    Variant STAT_DINVNR(const double& P, const double& Q);
    void STAT_CUMNOR(const double& arg, double& Result, double& ccum);
    double STAT_SPMPAR(const int32_t& i);
    double STAT_IPMPAR(const int32_t& i);
    double STAT_STVALN(const double& P);
    double STAT_DEVLPL(const Array<double>& a, const int32_t& n, const double& x);

    // --- Studentized range and t ---
    double STAT_PRTRNG(const double& Q, const double& V, const double& r, double& iFault);
    double STAT_QTRNG(const double& P, const double& V, const double& r, double& iFault);
    double STAT_QTRNG0(const double& P, const double& V, const double& r, double& iFault);
    double STAT_PROBST(double& t, const double& df, double* iFault = nullptr, bool TwoTails = false);
    double STAT_TINV(double& P, const double& df, bool TwoTails = false, bool Alpha = false);

    // --- Sorting ---
    void Sort_BubbleNumbers(Array<double>& Matrix, int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
    void Sort_BubbleNumbers2(Array<double>& Matrix1, Array<double>& Matrix2, int32_t* Interaction = nullptr,
                             int32_t* TimeElapsed = nullptr);
    void Sort_BubbleNumbers3(Array<double>& Matrix1, Array<double>& Matrix2, Array<double>& Matrix3,
                             int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
    void Sort_BubbleText(Array<std::string>& Matrix, int32_t* Interaction = nullptr,
                         int32_t* TimeElapsed = nullptr);
    void Sort_SelectionNumbers(Array<double>& Matrix, int32_t* Interaction = nullptr,
                               int32_t* TimeElapsed = nullptr);
    void Sort_SelectionText(Array<std::string>& Matrix, int32_t* Interaction = nullptr,
                            int32_t* TimeElapsed = nullptr);
    void Sort_ShellNumbers(Array<double>& Matrix, int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
    void Sort_ShellText(Array<std::string>& Matrix, int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
    void Sort_QuickNumbers(Array<double>& Matrix, const int32_t& l, const int32_t& r, int32_t* Interaction = nullptr,
                           int32_t* TimeElapsed = nullptr);
    void Sort_QuickText(Array<std::string>& Matrix, const int32_t& l, const int32_t& r,
                        int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
    void Sort_Sort1(const int32_t& n, Array<double>& arr);
    void Sort_Sort2(const int32_t& n, Array<double>& arr, Array<double>& brr);
    void Sort_Sort3(const int32_t& n, Array<double>& arr, Array<double>& brr, Array<double>& idx);
    void Sort_HeapSort2(Array<double>& a, Array<double>& b, const int32_t& n);
    void Sort_HeapSort3(Array<double>& a, Array<double>& b, Array<double>& c, const int32_t& n);

    // --- Descriptive statistics ---
    void STAT_Distance(const Array<double>& x, const Array<double>& y, double& EuclideanD, const Array<double>& m,
                       Array<double>& MinkowskiD, double& CanberraD, double& CzekanowskiD,
                       double& KullbackLeiblerD);
    double STAT_Mean(const Array<double>& Matrix, int32_t* InitialValue = nullptr, int32_t* FinalValue = nullptr,
                     bool Missing = false);
    double STAT_Var(const Array<double>& Matrix, int32_t* InitialValue = nullptr, int32_t* FinalValue = nullptr,
                    bool Population = false, bool Missing = false);
    void STAT_MeanVarCoVar(const Array<double>& x, const Array<double>& y, int32_t& n, double& MeanX,
                           double& MeanY, double& VarX, double& VarY, double& MeanXY, double& VarXY,
                           double& CoVarXY);
    void STAT_Moments(const Array<double>& data, const int32_t& n, double& ave, double& med, double& adev,
                      double& sdev, double& Var, double& skew, double& kurt, double* Min = nullptr,
                      double* Max = nullptr);
    Variant STAT_AveVar(const Array<double>& data, const int32_t& n, double& ave, double& Var);
    double STAT_Median(const Array<double>& NumericArray, bool Base0 = false);
    void STAT_Corr(const int32_t& n, const Array<double>& x, const Array<double>& y, double& MeanX, double& MeanY,
                   double& SDX, double& SDY, double& CorrXY, double& CovXY);

    // --- Classical tests and the incomplete beta function ---
    void STAT_TTESTSameVar(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                           const int32_t& n2, double& t, double& Prob);
    void STAT_TTESTPaired(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                          const int32_t& n2, double& t, double& Prob);
    void STAT_FTEST(const Array<double>& data1, const int32_t& n1, const Array<double>& data2, const int32_t& n2,
                    double& f, double& Prob);
    void STAT_TTESTDiffPaired(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                              const int32_t& n2, double& t, double& Prob);
    void STAT_TTESTDiffVar(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                           const int32_t& n2, double& t, double& Prob);
    void STAT_SimulFTest(const Array<double>& x, const Array<double>& y, const double& n, const double& a,
                         const double& b, const double& MeanX, const double& MeanY,
                         double& Fvalue_DentAndBlackie, double& PFvalue_DentAndBlackie, double& Fvalue_Mayeretal,
                         double& PFvalue_Mayeretal);
    double STAT_PROBF(const double& Fvalue, const double& n1, const double& n2);
    double STAT_BETACF(const double& a, const double& b, const double& x);
    double STAT_BETAI(const double& a, const double& b, const double& x);
    void STAT_Contingency1(const Array2<int32_t>& nn, const int32_t& ni, const int32_t& nj, double& Prop,
                           double& chisq, double& df, double& ProbChiSQ, double& CramerV, double& CCC);

    // --- Model evaluation and regression diagnostics ---
    Variant STAT_ModelMeasures(const Array<double>& x, const Array<double>& y, const int32_t& size,
                               const double& MeanX, const double& MeanY, double& r2, double& mb, double& MAE,
                               double& pMAE, double& MSEP, double& VarMSEP, Array<double>& MSEPComp, double& MEF,
                               double& MxE, double& CD);
    void STAT_ResistantR2(const int32_t& n, const Array<double>& y, const double& MeanY, const Array<double>& Pred,
                          double& ResistantR2, double& AdjResistantR2);
    Variant STAT_Residue(const double& b0, const double& b1, const Array<double>& x, const Array<double>& y,
                         const double& VarX, const double& MeanX, const double& MeanY, const int32_t& n,
                         double& MSE, Array<double>& Deviation, Array<double>& Pred, Array<double>& Residue,
                         Array<double>& SEr, Array<double>& StdtRes, Array<double>& RStdtRes, Array<double>& h,
                         Array<double>& Cook, Array<double>& DFFITS, Array<double>& NormalResidue,
                         Array<double>& PRESS, Array<double>& SemiStdtRes, Array<double>& WtDev);
    Variant STAT_MReg_Statistics(const Matrix& Xh, const Matrix& b, const Matrix& VarCovb, const double& MSE,
                                 const double& n, double& Estimate, double& Variance, double& sd, double& Alpha,
                                 double& LowCI, double& HighCI, double& LowPI, double& HighPI);

    // --- Interval table and fixed-width text ---
    void STAT_CPI(const double& a, const double& b, const int32_t& n, const Array<double>& x, const Array<double>& y,
                  double& Prob, std::string& t);
    std::string FormatOutput(Variant& value, const int32_t& size, const int32_t& Dec, int16_t* Alignment = nullptr,
                             bool Prob = false);
    std::string FormatText(const std::string& Text, const int32_t& TextSize, int16_t* Alignment = nullptr);

    // --- Scalar and array helpers ---
    double Min(const double& Value1, const double& Value2);
    double Max(const double& Value1, const double& Value2);
    void Swap(double& Value1, double& Value2);
    double Sign(const double& a, const double& b);
    double MinMatrix(Array<double>& Matrix);
    double MaxMatrix(Array<double>& Matrix);
    Variant RectToPolar(double& x, double& y, double& u, double& V);
    Variant PolarToRect(double& x, double& y, const double& u, const double& V);

    // --- Ranks (used by the regression diagnostics) ---
    void Rank_CRank(const int32_t& n, Array<double>& W, double& S);

    // --- Concordance correlation ---
    // These resume statement by statement: no error leaves them, a failed statement leaves its target
    // as it was, and outputs are not cleared on entry.
    void STAT_CCC(const int32_t& n, const double& r, const double& MeanX, const double& MeanY, const double& VarX,
                  const double& VarY, double& Cb, double& u, double& V, double& rc, double& SErc, double& z,
                  double& pz, double& zll95, double& zul95, double& trc, double& SEtrc, double& ztrc,
                  double& pztrc, double& ztrcll95_1, double& ztrcul95_1, double& ztrcll95_2, double& ztrcul95_2,
                  const double& VarXY, double& rc_Nickerson, double& Ar, double& Gr, double& SEGr, double& Grz,
                  double& pGrz, double& Grzll95, double& Grzul95, double& tGr, double& SEtGr, double& tGrz,
                  double& ptGrz, double& ztGrll95_1, double& ztGrll95_2, double& ztGrul95_1, double& ztGrul95_2);
    // Element k (1..7) of each result array holds variant k; the arrays are never re-dimensioned.
    void STAT_GCCC2(const int32_t& n, const Array<double>& x, const Array<double>& y, Array<double>& rg,
                    Array<double>& se_rg, Array<double>& z, Array<double>& se_z, Array<double>& z_lcl,
                    Array<double>& z_ucl, Array<double>& lcl, Array<double>& ucl, const double& P);
    // code 1..6: squared, absolute, power, truncated square, truncated power, Huber distance.
    void STAT_GCCC(const int32_t& n, const Array<double>& x, const Array<double>& y, double& rg, double& se_rg,
                   double& z, double& se_z, double& z_lcl, double& z_ucl, double& lcl, double& ucl,
                   const int32_t& code, const double& P);

    // --- Rank correlations ---
    // Pearson, Spearman and Kendall resume statement by statement as the concordance members do.
    void Rank_Pearson(const Array<double>& x, const Array<double>& y, const int32_t& n, double& r, double& t,
                      double& ProbT, double& r2, double& Adjr2, double& z);
    void Rank_Invert(Array<double>& x, const int32_t& n);
    // wksp1, wksp2 and idx are re-created with indices 0..n.
    void Rank_Spearman(const Array<double>& data1, const Array<double>& data2, const int32_t& n,
                       Array<double>& wksp1, const bool& Invert1, Array<double>& wksp2, const bool& Invert2,
                       Array<double>& idx, double& D, double& zd, double& ProbD, double& rs, double& t,
                       double& Probrs);
    void Rank_Kendall(const Array<double>& data1, const Array<double>& data2, const int32_t& n, double& tau,
                      double& z, double& ProbZ);
    double Error_Erfcc(const double& x);

    // --- Two-sample rank and Kolmogorov-Smirnov tests ---
    // Mann-Whitney rank-sum test on elements 1..ubound of each sample; D carries the continuity
    // correction toward zero, sig is the one-sided normal tail of rv = |D| / sqrt(Var).
    void STAT_MannWhitney(const Array<double>& ix1, const Array<double>& ix2, double& D, double& rv, double& Var,
                          double& sig, bool* larger = nullptr);
    void STAT_KolmogorovSmirnov2(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                                 const int32_t& n2, double& KS, double& en, double& ProbKS);
    // One-sample test; data(1..n) hold the hypothesised distribution function already applied to the
    // observations (probabilities in [0, 1]).
    void STAT_KolmogorovSmirnov1(const Array<double>& data, const int32_t& n, double& KS, double& ProbKS);
    // The same with the observations and the hypothesised distribution function itself.
    void STAT_KolmogorovSmirnov1(const Array<double>& data, const int32_t& n,
                                 const std::function<double(double)>& Cdf, double& KS, double& ProbKS);
    double STAT_ProbKS(const double& alam);

    // --- Normality and goodness of fit ---
    // Shapiro-Wilk W for complete or right-censored samples (AS R94); iFault as that algorithm.
    void STAT_ShapiroWilk(bool& INIT, const Array<double>& data1, const int32_t& n, const int32_t& n1,
                          const int32_t& n2, Array<double>& a, double& SW, double& ProbSW, int32_t& iFault);
    double STAT_Poly(const Array<double>& c, const int32_t& NOrd, const double& x);
    // EDF goodness of fit (AS 248): iTest 1 fully specified (W holds F(x)), 2 normal, 3 exponential.
    void STAT_EDFGOF(const Array<double>& W, Array<double>& z, const int32_t& n, double& xbar, double& S2,
                     double& D, double& V, double& W2, double& W2P, double& U2, double& U2P, double& a2,
                     double& A2P, int16_t& iFault, const int16_t& iTest, bool Adjusted = false);
    void STATS(Array<double>& z, const int32_t& n, double& D, double& V, double& W2, double& U2, double& a2,
               int16_t& iFault);
    // Upper-tail p-value from three cut points and COEF(1..4, 1..3); kept in [0, 1] and never rising
    // with t.
    double PValue(const double& t, const Array<double>& CUT, const Array2<double>& COEF);

    // --- Robust scale (Qn, Sn) and its building blocks ---
    void Robust_sort(const Array<double>& a, const int32_t& n, Array<double>& b);
    double Robust_Pull(const Array<double>& a, const int32_t& n, const int32_t& k);
    double Robust_Qn(const Array<double>& x, const int32_t& n);
    double Robust_Sn(const Array<double>& x, const int32_t& n);
    double Robust_Whimed(Array<double>& a, Array<int32_t>& iw, const int32_t& n);

private:
    // Hands a message to the notifier; returns when the notifier does, so a member goes on only after
    // the user has seen it.
    void notify(const std::string& text, Icon icon) const;

    // State of the fit with errors in both coordinates; nothing else reads or writes it.
    Array<double> FitX, FitY, FitSigX, FitSigY, FitWeight;
    double FitIntercept = 0.0;
    double FitOffset = 0.0;
    int32_t FitCount = 0;

    Notifier notifier_;
};

}  // namespace calvix
