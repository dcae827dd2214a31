// The STEP-file's records (step_records.cpp) and the STEPFI statement (stepfi.cpp); the file's
// layout is program/common/step_layout.h.
#pragma once

#include "program/common/step_layout.h"

namespace ktr {

void STEPFI_DMA(int count, Items& items, int len);
void STEPFI_NAMES();
void STEPFI_CRE();
void STPFI_PRO();
void STEPFI_UPDATE_INFO();
void STEPOFI_OPEN(std::string_view name);
void STEPFI_GOTO_CURRENT_FILE(std::string_view mode);
// Record routines.
void GET_STEPLC(int i, std::string_view label);
// Returns only when the identity was found; otherwise the run stops.
void GET_STEPLCIND(int identity, std::string_view label);
void GET_STEPDSEC(int n, std::string_view label);
void PUT_STEPSEC(int n, std::string_view label);
void PUT_STEPDSEC(int n, std::string_view label);
void GET_STEPDREC(int n, std::string_view label);
void PUT_STEPDREC(int n, std::string_view label);
// f is the step's first displacement record, as step_first_ndis() gives it, and k counts the nodes
// from 1.
void PUT_STEPNDIS(long long f, int k, const std::array<uint32_t, 8>& row);
void GET_STEPNDIS(long long f, int k);
void PUT_STEPSTRE(long long f, int k);
void GET_STEPSTRE(long long f, int k);
void GET_STEPLNOD(int k, int& tag, int& inode, int& ext, int& ncoord, float coords[3]);
// index is -1 when the part is unknown or the section has no place in the map.
void GET_STEPDSEC_IND(std::string_view part, int fs, int hs, int& index);
// This and GET_STEP_INDX both rebuild s.secmap, so the map of the later call replaces the earlier
// one.
void GET_STEP_FSHSMAP();
void GET_STEP_INDX(bool skip_unstaged);
void STEP_DEMOD_NODE_INI();
void STEPOFI_GET_STEPDEPR_ARR();

}  // namespace ktr
