// The generators of the shell sections of a new OLC-file, in the order the OLC-file creation
// runs them (generate_shell_sections): the element-set statements (SHSEC_KLN_AUTO on a KLN
// model, SHSEC_ABA_AUTO on ABAQUS results), the other statements (SHSEC_KLN: the element
// walk over a grid of F- and H-sections, or the TE= range of 6-node shells or prisms), then
// the extrapolated sections (SHEXT_CRE).
//
// Each section is built in a record of its own (section_build.h), integrated (SHSEC_FOR) and
// written with PUT_GSEC at its place; a place that already holds a section keeps it (the
// "defined twice, ignored!" warning of GET_GSEC_PFH). Failures stop the run; the sections
// written before stay on the file.
#pragma once

namespace ktr {

void SHSEC_KLN();
void SHSEC_KLN_AUTO();
void SHSEC_ABA_AUTO();

// Every generator in its order; the OLC-file creation calls it through OlcModelSource.
void generate_shell_sections();

}  // namespace ktr
