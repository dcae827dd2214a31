// The construction-stage analysis of the in-house solver: the initialisation (step
// combinations, stage summary, one STEP file per stage), the stage loop with its element
// work files and creep data, the structural event, the stage equation numbering, the stage
// results and tables, and the restart from stored STEP files.
//
// YQSOL_MAN calls YQSTP_INI, YQSTP_MAN and YQSTP_CLO when STEPCS records exist, and
// RESTART_INI when a design case restarts from a STEP file. The tables are in
// stage_tables.h, the stage solutions of each stage type in stage_solutions.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "program/common/olc_layout.h"

namespace ktr {

void YQSTP_INI();
// Stage numbers positive and strictly ascending (message A); the stage loop checks it, and
// YQSTP_INI before it names one STEP file per stage number.
void stage_order_check();

// The structural event of stage position s (type S), its tendon layers (STEPEL record s;
// flag -1 when a layer was activated) and the permanent loads of STEPLC record r.
void YQSTP_STR(int s);
void YQSTP_TEL(int s, int& flag);
void YQSTP_BAS(int r);

// Calls f(n, GSEC_REC) for every section n of the location areas with identity lar that the
// model holds (the areas' F- and H-section ranges clamped to their part); label names a failed
// look-up.
void each_area_section(int lar, std::string_view label, const std::function<void(int, const GsecRec&)>& f);

// The consistent gravity load of element e, accelerations a (times its density), times s into
// LLOA; a failure names `routine`.
void stage_element_gravity(int e, const double a[3], double s, std::string_view routine);

// Stage node numbering of the active elements (SNOD_STP, NSNOD), and the equation system of
// the stage (CNODE.NLI with 120-integer records, NODOF, NPOS, nnJ, iA, jA, kA, NNZ).
void stage_node_numbering();
void YQSTP_PAR();

// Restart: the STEP files and step records of the RESTART= terms of the BAS combinations
// (nsr the NONLI iteration setting). RESTART_DIS is in restart_dis.h.
void RESTART_INI(int& nsr);

// The element nodes the numbering reads from GELMT.NLI, read once per stage analysis, and the
// governing STEPEL statement of every element (CRESH_IND); YQSTP_MAN forgets them at its start.
void stage_mesh_forget();
// Element e as the numbering read it: its model node numbers, their count and its type code
// (20, 30, or 0 for another kind); no nodes for a number outside the model.
struct StageElement {
  const int32_t* nodes;
  int count;
  int type;
};
StageElement stage_element(int e);
void cresh_index_forget();

}  // namespace ktr
