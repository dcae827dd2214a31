// DESIG_CAL: the design calculation of the current design section for every design case of
// the run. Per ordinary design case (ULS, ALS, SLS, CRW) it solves the layered section under
// the design forces (RESPO) and stores strains and solution values in the case's
// design-section record; a case with additional effects (TYP=F terms) gets its FSFAC variants
// in the FSFAC variant record (layered solutions for ULS, ALS and SLS, linear-elastic strains
// for CRW). With fatigue design cases it runs the fatigue check of the ordered code for each,
// the fatigue damage combinations, and writes the section's fatigue records. No result is
// compared with a limit here: the kernels read what is stored.
#pragma once

#include "program/common/olc_layout.h"
#include "program/run/messages.h"

namespace ktr {

// Which design cases a call solves: all of them, only those whose rebar utilizations steer
// the area design (ULS, ALS, SLS, with their FSFAC variants), or only the others (CRW and the
// fatigue cases with their records).
enum class DesignCases { All, Steering, Others };

// What the fatigue cases of one section read of the OLC-file, read on the run's thread ahead
// of a solve on a design thread: the section's OLC record and forces, or the stop of its read.
struct FatigueAhead {
  OlcSectionRec olc;
  bool stopped = false;   // the read stopped: the solve raises `stop` where it would read
  SectionStop stop;
};
// The OLC record of the current section (SECTION_CUR) that its fatigue cases read, into a
// (on the run's thread, in section order; nothing without fatigue cases).
void desig_cal_olc_read(FatigueAhead& a);
// The fatigue records of section isec as the solve left them in dec_tables() (PUT_FATI; on
// the run's thread, in section order; nothing without fatigue cases).
void desig_cal_fat_write(int isec);

// isec: the number of the section on the DEC-file (for the fatigue records). ahead: the
// section's OLC record read ahead (desig_cal_olc_read), whose forces the thread has bound;
// the fatigue records are then left in dec_tables() for desig_cal_fat_write. Without it the
// OLC record is read and the records written here.
void DESIG_CAL(int isec, DesignCases which = DesignCases::All, const FatigueAhead* ahead = nullptr);

// The design cases of limit state ls (LS_ULS .. LS_CRW; 0: all) that DESIG_CAL solved in this
// process: a measure of the design modes' passes.
long long desig_cal_cases(int ls = 0);

}  // namespace ktr
