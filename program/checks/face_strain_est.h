// FACE_STRAIN_EST: the start strains of the layered section response, an estimate of the
// membrane strains at one face of the current section (SECTION_CUR, RLAY_SEC) from the section
// forces, by a cracked membrane of the face's reinforcement with a concrete strut.
#pragma once

namespace ktr {

// ec: initial concrete modulus (kPa); ls: limit-state code; face 1 or 2; f: N1, N2, N12, M1,
// M2, M12; e: eps1, eps2, gamma12 of the face. A face whose layers have no stiffness in a
// direction (one-way reinforcement) takes 1.0E6 there, as a face without layers does.
void FACE_STRAIN_EST(float ec, int ls, int face, const float f[6], float e[3]);

}  // namespace ktr
