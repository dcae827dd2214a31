// The construction-stage loop (yqstp_man.cpp, yqstp_res.cpp) and its tables (yqstp_tab_dr.cpp).
#pragma once

#include "program/stages/yqstp.h"
#include "program/stages/stage_solutions.h"

namespace ktr {

// The detailed design response of the current section (STEPCS TAB=DR).
void YQSTP_TAB_DR(int ls, const float forces[8], const float strains[6]);

void YQSTP_MAN();
void YQSTP_CLO();
// The section responses of stage position s on its STEP file, its TAB= tables and the node
// displacement table (kind 1 permanent, 2 live loads).
void YQSTP_RES(int s);
void YQSTP_TAB(int s);
void YQSTP_ND(int s, int kind);

}  // namespace ktr
