#!/usr/bin/env python3
"""Writes the solid cantilever of the user's guide (section 5, Analyses) into a folder:

- cantilever.FEM, the T-file of the in-house solver: the model, its supports and load case 1;
- cantilever.KLF, FE card text (klf2kln turns it into cantilever.KLN): the same model, the
  result-case reference of load case 1, the stress points of every element and zero stresses
  and node displacements of load case 1 (the section builder needs the points; the in-house
  solver gives the results).

The beam runs along x over 0..10 m with a 1 m x 1 m section, meshed by 10 x 2 x 2 twenty-node
hexahedra (E 3.0E7 kPa, nu 0.2, two through the depth, so that a solid section cuts a stack of
two); the root x = 0 is fixed and load case 1 puts -100 kN in z, spread equally over the 21
nodes of the tip x = 10. Cards are 72 columns: an 8-column name and four E16.8 fields,
continuation cards with a blank name.

    python3 examples/cantilever.py [folder]
"""
import argparse
import os

NAT = [(-1, -1, -1), (0, -1, -1), (1, -1, -1), (1, 0, -1), (1, 1, -1), (0, 1, -1), (-1, 1, -1),
       (-1, 0, -1), (-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0), (-1, -1, 1), (0, -1, 1),
       (1, -1, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1), (-1, 1, 1), (-1, 0, 1)]


def e16(v):
    """Fortran E16.8: 0.dddddddddE+xx."""
    if v == 0:
        return "  0.00000000E+00"
    s = "-" if v < 0 else ""
    ex = int(f"{abs(v):.7E}".split("E")[1]) + 1
    # Eight significant digits in the 0.d form.
    mant = round(abs(v) / 10.0 ** ex, 8)
    if mant >= 1.0:
        mant /= 10.0
        ex += 1
    text = f"{s}0.{int(round(mant * 1e8)):08d}E{'+' if ex >= 0 else '-'}{abs(ex):02d}"
    return text.rjust(16)


def cards(name, values):
    out = []
    for i in range(0, max(len(values), 1), 4):
        line = (name if i == 0 else "").ljust(8)
        for j in range(i, i + 4):
            line += e16(values[j] if j < len(values) else 0.0)
        out.append(line)
    return out


def mesh(nx, ny, nz, lx, ly, lz):
    """Nodes (x, y, z) and elements (20 node numbers each) of an nx x ny x nz brick mesh."""
    nid, nodes = {}, []
    for k in range(2 * nz + 1):
        for j in range(2 * ny + 1):
            for i in range(2 * nx + 1):
                if (i & 1) + (j & 1) + (k & 1) > 1:
                    continue
                nid[(i, j, k)] = len(nodes) + 1
                nodes.append((lx * i / (2.0 * nx), ly * j / (2.0 * ny), lz * k / (2.0 * nz)))
    elems = []
    for ez in range(nz):
        for ey in range(ny):
            for ex in range(nx):
                elems.append([nid[(2 * ex + 1 + a, 2 * ey + 1 + b, 2 * ez + 1 + c)] for a, b, c in NAT])
    return nodes, elems


def model_cards(nodes, elems):
    """The model's cards: nodes, coordinates, elements, their references and the material."""
    model = cards("IDENT", [1, 1, 0, 0])
    for k in range(1, len(nodes) + 1):
        model += cards("GNODE", [k, k, 0, 0])
    for k, x in enumerate(nodes, 1):
        model += cards("GCOORD", [k, *x])
    for e, el in enumerate(elems, 1):
        model += cards("GELMNT1", [e, e, 20, 0, *el])
    for e in range(1, len(elems) + 1):
        model += cards("GELREF1", [e, 1] + [0] * 10)
    model += cards("MISOSEL", [1, 3.0e7, 0.2, 0, 0, 1.0e-5, 0, 0])
    return model


def tfile_cards(model, nodes, lx, pz):
    """The T-file: the model, the root x = 0 fixed, pz spread over the nodes of the tip x = lx."""
    out = list(model)
    for k, x in enumerate(nodes, 1):
        if abs(x[0]) < 1e-9:
            out += cards("BNBCD", [k, 6, 1, 1, 1, 0, 0, 0])
    tip = [k for k, x in enumerate(nodes, 1) if abs(x[0] - lx) < 1e-9]
    for k in tip:
        out += cards("BNLOAD", [1, 0, 0, 0, k, 3, 0, 0, pz / len(tip), 0, 0, 0])
    out += cards("IEND", [0, 0, 0, 0])
    return out


def result_head_cards(model):
    """The card file's start: one superelement of type 1 at hierarchy level 1, its model, and
    the result-case reference (a header, then run 1, load case 1, real)."""
    klf = cards("IDENT", [1, 1, 0, 0]) + cards("HIERARCH", [8, 1, 1, 0, 1, 1, 1, 0]) + cards("IEND", [1, 0, 0, 0])
    klf += model
    klf += ["RDRESREF -2.00000000E+00  1.00000000E+00  0.00000000E+00"]
    klf += cards("RDRESREF", [10, 1, 1, 1, 0, 0, 1, 2, 1, 0])[:2] + ["          0.10000000E+01  0.00000000E+00"]
    return klf


def stress_point_cards(nx, ny, nz, lx, ly, lz):
    """The RDSTRESS card and the stress points of every element of mesh(): 2 x 2 x 2 Gauss
    points, x fastest, then y, then z."""
    out = cards("RDSTRESS", [9, 1, 6, 1, 2, 3, 4, 5, 6])
    out += cards("RDPOINTS", [-3, 1, nx * ny * nz])[:1]
    g = 0.5 / 3.0 ** 0.5
    hx, hy, hz = lx / nx, ly / ny, lz / nz
    for e in range(1, nx * ny * nz + 1):
        ex, ey, ez = (e - 1) % nx, (e - 1) // nx % ny, (e - 1) // (nx * ny)
        pts = []
        for c in (-g, g):
            for b in (-g, g):
                for a in (-g, g):
                    pts += [len(pts) // 4 + 1, hx * (ex + 0.5 + a), hy * (ey + 0.5 + b), hz * (ez + 0.5 + c)]
        out += cards("RDPOINTS", [50, 1, e, 0, 0, 8, 20202, 1, 0, *pts, 1, 0, 0, 0, 1, 0, 0, 0, 1])
    return out


def zero_result_cards(model, nlc, nx, ny, nz, lx, ly, lz):
    """A whole card file of the model of mesh(nx, ny, nz, lx, ly, lz) with nlc real result cases
    whose stresses and node displacements are zero (the in-house solver gives the results): the
    hierarchy part, the model, the result-case reference, the stress points and the zero records."""
    nodes, elems = mesh(nx, ny, nz, lx, ly, lz)
    n_elems, n_nodes = len(elems), len(nodes)
    klf = cards("IDENT", [1, 1, 0, 0]) + cards("HIERARCH", [8, 1, 1, 0, 1, 1, 1, 0]) + cards("IEND", [1, 0, 0, 0])
    klf += model
    klf += ["RDRESREF -2.00000000E+00  %.8E" % nlc]
    for lc in range(1, nlc + 1):
        klf += cards("RDRESREF", [10, lc, 1, lc, 0, 0, 1, 2, lc, 0])
    klf += stress_point_cards(nx, ny, nz, lx, ly, lz)
    klf += ["RVSTRESS" + cards("X", [-3, nlc, n_elems])[0][8:56]]
    for lc in range(1, nlc + 1):
        for e in range(1, n_elems + 1):
            klf += cards("RVSTRESS", [53, lc, e, 0, 1] + [0.0] * 48)
    klf += ["RVNODDIS" + cards("X", [-3, nlc, n_nodes])[0][8:56]]
    for lc in range(1, nlc + 1):
        for k in range(1, n_nodes + 1):
            klf += cards("RVNODDIS", [11, lc, k] + [0.0] * 8)
    klf += cards("IEND", [0, 0, 0, 0])
    return klf


def write_lines(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main(folder, nx=10, ny=2, nz=2, lx=10.0, ly=1.0, lz=1.0, pz=-100.0):
    nodes, elems = mesh(nx, ny, nz, lx, ly, lz)
    model = model_cards(nodes, elems)
    write_lines(f"{folder}/cantilever.FEM", tfile_cards(model, nodes, lx, pz))
    klf = result_head_cards(model)
    # The stress points of every element and their stresses of load case 1, zero: the solver
    # gives the section forces.
    klf += stress_point_cards(nx, ny, nz, lx, ly, lz)
    klf += cards("RVSTRESS", [-3, 1, len(elems)])[:1]
    for e in range(1, len(elems) + 1):
        klf += cards("RVSTRESS", [53, 1, e, 0, 1] + [0.0] * 48)
    # Node displacements of load case 1, zero likewise.
    klf += cards("RVNODDIS", [-3, 1, len(nodes)])[:1]
    for k in range(1, len(nodes) + 1):
        klf += cards("RVNODDIS", [11, 1, k] + [0.0] * 8)
    klf += cards("IEND", [0, 0, 0, 0])
    write_lines(f"{folder}/cantilever.KLF", klf)


def command_line():
    parser = argparse.ArgumentParser(
        prog="cantilever.py", formatter_class=argparse.RawDescriptionHelpFormatter,
        description=__doc__.split("\n\n    python3")[0])
    parser.add_argument("folder", nargs="?", default=".",
                        help="the folder that gets cantilever.FEM and cantilever.KLF (it must exist) [.]")
    a = parser.parse_args()
    if not os.path.isdir(a.folder):
        parser.error(f"{a.folder} is not a folder")
    main(a.folder)


if __name__ == "__main__":
    command_line()
