// The table printers that the table driver TABLE_EXE calls, one declaration per entry.
// Each prints the table of the current request (TABLE_CUR, table_request.h) through
// MESS_BUF and MESS_PRI; the section-oriented ones print the part in TABLE_PART_CUR.
// `ireq` is the 1-based index of the request in table_requests().
//
// Printers of other owners are defined by them with exactly this signature.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ktr {

// --- Model, load and material tables (table_model.cpp, table_es.cpp, table_fm.cpp,
// table_cmp.cpp, table_rt.cpp, table_rq.cpp, table_nd.cpp) ---
void TABLE_ES(int& ireq);        // 28 ES: element integration-point stresses (KLN file)
void TABLE_SHSEC(int& ireq);     // 1..5 EL IN EX AX GE: shell-section data of the part
void TABLE_NC(int& ireq);        // 23 NC: element node coordinates
void TABLE_FM(int& ireq);        // 6 FM: OLC forces and moments of the part
void TABLE_CMP();                // 16 CMP: design concrete material properties
void TABLE_RT();                 // 30 RT: rebar types
void TABLE_RQ();                 // 19 RQ: reinforcement and concrete quantities
void TABLE_ND_DEC(int& ireq);    // 24 ND from the NOD-file of the design cases
void TABLE_ND(int& ireq);        // 24 ND from the OLC-file, KLN or ABAQUS file

// --- Combination accounts, design-case forces, layers and design responses ---
void TABLE_BC(int& ireq);        // 7 BC: BAS accounts
void TABLE_EC(int& ireq);        // 9 EC: ELC accounts
void TABLE_LR(int& ireq);        // 10 LR: load resultants
void TABLE_BAS(int& idc);        // the BAS block of design case idc of the current section
void STIFF_TAB(int& ireq);       // 25 SST: element and section stiffness data
// Fatigue table; fatigue number, F-section and H-section 0 select all.
void TABLE_FAT(int& ireq, int& ifat, int& ifs, int& ihs);
void TABLE_OC(int& ireq);        // 8 OC: OLC accounts
// The section-force account of TAB=OC FM=: per OLC position 8 real and 8 imaginary factors
// and a use count, and the same for the BLC terms (the arrays of BASCO_OLCF).
void TABLE_OC_FM(std::span<const double> real, std::span<const double> imag,
                 std::span<const std::int32_t> use, std::span<const double> blc,
                 std::span<const double> blc_sin, std::span<const std::int32_t> blc_use);
// 20 DR: design-case response; design case, F-section and H-section 0 select all.
void TABLE_DR(int& ireq, int& idc, int& ifs, int& ihs);
void TABLE_DR_STD(int& ireq, int& idc);  // the block without FSFAC effects
void TABLE_DR_FSF(int& ireq, int& idc);  // the block with FSFAC effects
void TABLE_DF(int& ireq);        // 11 DF: design-case forces and moments
void TABLE_DP(int& ireq);        // 29 DP: principal forces and moments
void TABLE_WF(int& ireq);        // 14 WF: Wp-forces and moments
void TABLE_PF(int& ireq);        // 12 PF: peak forces and moments
void TABLE_PP(int& ireq);        // 13 PP: peak principal forces and moments
void TABLE_SR();                 // 17 SR: rebar layer areas
void TABLE_RS();                 // 18 RS: rebar layer areas per face and direction
void TABLE_SS();                 // 31 SS: stirrup areas
void TABLE_ST();                 // 32 ST: tendon layer areas

// --- General Method tables ---
void TABLE_GM(int& ireq);        // 20 DR under the General Method
void TABLE_GV(int& ireq);        // 21 DRV: General Method verification

// --- Utilization tables (UR=) ---
void TABLE_MAX_RS(int& ireq);     // 41 RS
void TABLE_MAX_RS_GM(int& ireq);  // 41 RS, General Method
void TABLE_FLS_RS(int& ireq);     // 41 RS, fatigue
void TABLE_MIN_RS(int& ireq);     // 42 RC
void TABLE_RES_RS(int& ireq);     // 43 RR, rebar layers
void TABLE_RES_ST(int& ireq);     // 43 RR, stirrups
void TABLE_MAX_TS(int& ireq);     // 44 TS
void TABLE_FLS_TS(int& ireq);     // 44 TS, fatigue
void TABLE_MAX_VC(int& ireq);     // 45 VC
void TABLE_FLS_VC(int& ireq);     // 45 VC, fatigue
void TABLE_MAX_CC(int& ireq);     // 46 CC
void TABLE_FLS_CC(int& ireq);     // 46 CC, fatigue
void TABLE_MAX_ST(int& ireq);     // 47 ST
void TABLE_MAX_ST_GM(int& ireq);  // 47 ST, General Method
void TABLE_FLS_ST(int& ireq);     // 47 ST, fatigue
void TABLE_MAX_CW(int& ireq);     // 48 CW
void TABLE_MAX_TW(int& ireq);     // 49 TW
void TABLE_MAX_TCZ(int& ireq);    // 50 CZ
void TABLE_MAX_TCW(int& ireq);    // 51 CT
void TABLE_MAX_SW(int& ireq);     // 52 SW
void TABLE_MAX_TS_GM(int& ireq);  // 53 FR, General Method
void TABLE_MAX_TC(int& ireq);     // 54 TC
void TABLE_MAX_CS(int& ireq);     // 55 CS
void TABLE_MAX_CS_GM(int& ireq);  // 55 CS, General Method
void TABLE_FLS_CS(int& ireq);     // 55 CS, fatigue
void TABLE_MAX_TAC(int& ireq);    // 56 NC
void TABLE_MAX_TMS(int& ireq);    // 57 MS
void TABLE_MAX(int& ireq);        // 58 MAX

// --- Peak searches of the current design section (table_ur_max.cpp) ---
// The tendon layers over the ULS, ALS and SLS design cases: per layer the utilization ratio
// and strain (x 1000) of the largest strain and its design case (the lowest on a tie). Values
// start at -1.0E6; an index is set only where a peak is found.
void PEAK_TEN_UR(int& n, float* ur, float* strain, int* idc);
// The same for the rebar layers; the design cases start at 0.
void PEAK_REB_UR(int& n, float* ur, float* strain, int* idc);
// The concrete maxima C1, C2 (stress UR of faces 1 and 2, the larger direction; ULS, ALS, SLS)
// and VC, CC (shear UR; ULS, ALS) over the design cases, each with its case (strictly
// greater replaces; both outputs start at 0).
void CONMAX_SEC(std::array<float, 4>& mx, std::array<int, 4>& dc);
// The General Method's twin for section idx from the GM result file: C1, C2 (compressive
// stress UR), T1, T2 (tensile strain UR) over every design case.
void CONGM_SEC(int idx, std::array<float, 4>& mx, std::array<int, 4>& dc);

}  // namespace ktr
