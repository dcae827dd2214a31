// The model preparation of a non-linear analysis with the external solver: the 8-node and
// 6-node shell elements under variable-stiffness design sections become three-layer sandwich
// elements (MODEL_PRE) with node thicknesses (NTHIC_CRE), stress points rewritten for the six
// through-thickness result points, a material number of their own and an elastic MORSSEL deck
// (MORSE_ELA); their layered stiffness is averaged over their sections for the next solver run
// (DMATR_ELE, called by MORSE_UPD of program/feresults/fe_cards.h), and the BEISTE values of a
// section are spread through its thickness for the layered shell (LAYER_COO).
//
// A design section's shell section is found through its design-section block (part, F- and
// H-section, the OLC section of word 6), never by taking the design-section number as the OLC
// section number: analysis_section_olc(n) after MODEL_PRE.
//
// The element table is NL_ELM (program/femodel/eltab.h: word 1 the kind code, 1 "solid-8" ...
// 10 "sandw-6", word 2 the number of variable-stiffness design sections, words 3-6 their
// numbers in ascending order) and the node thicknesses NL_THI (analysis_model.h, 8 per
// element); the material table is YQ_MODEL().MISO (program/femodel/solver_model.h).
#pragma once

#include "program/feresults/fea_services.h"
#include <array>
#include <string_view>
#include <vector>

namespace ktr {

void MODEL_PRE();
// The 8 node thicknesses of internal element `element` from its sections' thicknesses; the
// last section read stays the current shell section.
void NTHIC_CRE(int element, float thick[8]);
// Appends the 18-card elastic MORSSEL deck of material `new_material` for `element` (from
// material `old_material` of the T-file) to MORSE.NLI and keeps where the deck starts.
void MORSE_ELA(int element, int old_material, int new_material);
// The mean over the element's design sections of their 20 layered stiffness terms.
void DMATR_ELE(int iel, double d[20]);
// The BEISTE values of design section i (THST values 1 and 2, at the faces z = -t/2 and
// z = +t/2 of the current shell section) at the N_LAY= concrete slices, the rebar layers
// (RLAY_SEC) and the tendon layers (TLAY_SEC) of the current design section: room for 100,
// 30 and 30 values; only the first N_LAY, rebar-count and tendon-count values are written.
void LAYER_COO(int i, float concrete[100], float rebar[30], float tendon[30]);
inline constexpr int LAYER_COO_SLICES = 100, LAYER_COO_LAYERS = 30;

// THST: ten values per design section (section i's value w at [10(i-1) + w-1]); values 1 and 2
// are the section's BEISTE values at its faces z = -t/2 and z = +t/2 for the current design
// case (BEIST_CRE). Allocated by NONLI_EXE when the T-file has BEISTE records.
inline constexpr int THST_WORDS = 10;
// The design-case directory's BEISTE flag (byte offset of its word): 1 when BEIST_CRE found
// BEISTE loads for the design case, 0 otherwise; NONLI_EXE sets 0 for every design case of a
// T-file without BEISTE records (the entry's byte is blank until then).
inline constexpr int DEPR_BEISTE = 152;
std::vector<float>& THST();
inline float& thst(int w, int i) { return THST()[static_cast<std::size_t>(THST_WORDS * (i - 1) + w - 1)]; }

// The global OLC section number of design section n (0 when it has none), as MODEL_PRE left
// it.
int analysis_section_olc(int n);
// The record of the first card of the MORSSEL deck of element e, the n-th sandwich element in
// element order (declared for MORSE_UPD in program/feresults/fea_services.h): where MORSE_ELA
// wrote it, 0 for a sandwich element without a deck of ours (the T-file's own); 18(n-1)+1 when
// no model was prepared.
int MORSE_DECK_START(int e, int n);
// Reads design section n's shell section into GSEC_REC (GET_GSEC_SEC) under `location`;
// the section's number in its own OLC-file, for PUT_GSEC.
int analysis_section_read(int n, std::string_view location);

// The through-thickness factors of the six result points of a sandwich element.
inline constexpr std::array<float, 6> SANDWICH_POINTS = {-0.64433753f, -0.35566244f, -0.14433756f,
                                                         0.14433756f,  0.35566244f,  0.64433753f};

// The record of the first card of the MORSSEL block of element e, the n-th variable-stiffness
// element: where the model preparation wrote it, 0 when the element has no block of its own
// (its cards are left alone); 18(n-1)+1 without a prepared model.
int MORSE_DECK_START(int e, int n);

}  // namespace ktr
