// The readers of the attached KLN file: one element's nodes, stresses, strains, stress points,
// thicknesses and material; one node's coordinates, displacements and translations; the
// element sets of a superelement; the result cases of the file; and the ITOP line of a
// formatted interface file.
//
// Each reader first makes the superelement it is given current (SUPELM_SEL only when it is
// not), addresses elements and nodes by their internal numbers (rows of FE_ELEM and FE_NODE)
// and returns values in the file's units; points and vectors are turned into the global axes
// of the superelement transformation. A failed read stops the run with the reader's lines
// (reader, element or node, superelement, data group, Drevel's text of the status).
//
//   int nrow = 0;
//   std::array<float, 12> s{};
//   ktr::ELMSTR(run, ialc, isup, iel, isp, nrow, s);   // s[c - 1]: component code c
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ktr {

// ---- elements ----

// Type code (FE_ELEM column 2), node count, internal node numbers (nodes[0..n-1]) and their
// coordinates (xyz[3k..3k+2]); nodes holds 20 numbers and xyz 60 reals at least.
void ELMNOD(int isup, int iel, int& type, int& nnod, std::span<int> nodes, std::span<float> xyz);
// Stresses at stress point isp of element iel for the result case of run `run` and internal
// load-case number |lc|: nrow 1 (real) or 2 (complex); out[c-1] the real part of the component
// of code c (1..6), out[c+5] its imaginary part.
void ELMSTR(int run, int lc, int isup, int iel, int isp, int& nrow, std::array<float, 12>& out);
// ELMSTR of every stress point of the element at once (one read of its value record):
// nsp points, out[12 (p - 1) + k] the value k of point p as ELMSTR gives it.
void ELMSTR_ALL(int run, int lc, int isup, int iel, int& nsp, int& nrow, std::vector<float>& out);
// The same for strains, with the analysis load-case number |lc|.
void ELMDEF(int run, int lc, int isup, int iel, int isp, int& nrow, std::array<float, 12>& out);
// Stress points of the element: their number, the number of axis blocks, the coordinates of
// point isp (isp <= 0: of every point) and the axis blocks (nine direction cosines each; the
// unit matrix when the record has none). xyz is left as it was when no point matches.
void ELMSTT(int isup, int iel, int isp, int& nsp, int& nax, std::vector<float>& xyz, std::vector<float>& axes);
// Thickness at the eight nodes of the element.
void ELMTHI(int isup, int iel, std::array<float, 8>& thick);
// Material number, Young's modulus and Poisson's ratio.
void ELMMAT(int isup, int iel, int& mat, double& young, double& poisson);

// External number, type code, node count and internal node numbers of an element as the
// element table and its GELMNT1 record give them (ELMNOD without the coordinates).
void kln_element_nodes(int isup, int iel, int& type, int& nnod, std::span<int> nodes);

// ---- nodes ----

void NODCOR(int isup, int node, std::array<float, 3>& xyz);
// Displacements of a node for run `run` and internal load-case number lc (its sign counts):
// ndof 3 or 6 (0 when the superelement has no such case); v: translations and rotations, real
// parts in 1-6, imaginary parts in 7-12, in the global axes.
void NODDIS(int isup, int run, int lc, int node, int& ndof, std::array<float, 12>& v);
// The three translations: real parts in 1-3, imaginary parts in 4-6.
void NODTRA(int isup, int run, int lc, int node, std::array<float, 6>& v);
// An external node number into the internal one (left as it is when none matches); returns the
// node count of the superelement.
int NODINT(int isup, int& node);

// ---- element sets and result cases ----

// The element sets of superelement isup into ABA_ELSET (fe_model.h): one column per set of
// the members whose type is a shell (codes 5, 7 and 8), or, without sets, one column of every
// element of the superelement.
void GET_ELSETS(int isup);

// One result case of the file: run, analysis load-case number, complex flag, internal
// load-case number.
struct RescasEntry {
  std::int32_t run = 0, alc = 0, complex = 0, ialc = 0;
};
// Every (run, ALC) of the superelements in order of first appearance, each once.
void RESCAS_KLN(std::vector<RescasEntry>& list);

// Sets the number on the ITOP line of a formatted interface file, in place.
void ITOP_SET(std::string_view name, int number);

}  // namespace ktr
