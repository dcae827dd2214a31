// Element geometry of the attached FE model that the beam-section integration asks for: the
// face an element shows in a direction (ELMPLV), the centre and area of an 8-node face
// (ELMCE8), and the node positions of a face (ELMPLN, task 1). Their owner is the element
// geometry of the FE results; until it lands each has a weak stand-in that stops the run
// naming the missing service.
#pragma once

#include <array>

namespace ktr {

// The face of element iel of superelement isup lying towards dir (turned into the element's
// unit direction on return): the element type code, the face number, the face's node count
// and node numbers (8 for a solid: the 4 corner nodes first, then the 4 mid-side nodes).
void ELMPLV(int isup, int iel, std::array<float, 3>& dir, int& type, int& face, int& nnod,
            std::array<int, 8>& nodes);
// Centre and area of an 8-node face (corners 1-4 around it, then the mid-side nodes 5-8).
void ELMCE8(const std::array<float, 24>& points, std::array<float, 3>& centre, float& area);
// Task icas 1: the positions within the element's node list of the nodes of face ipla.
void ELMPLN(int icas, int ityp, int& ipla, int& nnod, std::array<int, 8>& pos);

}  // namespace ktr
