// The design run that EXECD starts (execd.cpp): the design driver DCODE_MAN, which settles
// the design-case files and chooses the run case, the run cases RCASE1 (sections of an
// OLC-file) and RCASE2 (sections of DESEC statements alone), and the three design modes:
// DESIGN_VERI (DM=V, verify the reinforcement as given), DESIGN_SECT (DM=S, step the rebar
// types of single layers until every layer is utilized to at most 1) and DESIGN_AREA (DM=A,
// step the types of whole RELOC locations, with the "Necessary Area reinforcement :" table).
//
// The FE analysis runs call DCODE_MAN after a single linear analysis and DESIGN_VERI after
// each non-linear analysis; DESIGN_VERI opens the RES-file itself (reusing it when it is open
// already) and leaves every section written back on the DEC-file.
#pragma once

namespace ktr {

void DCODE_MAN();
void RCASE1();
void RCASE2();
void DESIGN_VERI();
void DESIGN_SECT();
void DESIGN_AREA();
// Stops the run, before a design or the tables of a stored one, when a design case's DTL=
// profile is not given for a section: naming the case, the TEMPL number and the first sections.
void templ_cover_check();
// Stops a tables run of a stored design with crack-width cases before its first table when a
// RETYP record of the run differs from the stored layers of its type (bar diameter, bond term),
// or when the widths take bar diameters that the layers of an earlier DEC-file do not keep and
// the run gives no RETYP record for: naming the type, the file and the first sections.
void stored_layers_check();

}  // namespace ktr
