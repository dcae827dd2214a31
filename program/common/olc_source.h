// What the OLC-file creation needs of the FE results, the load list and the section
// generators, behind one interface. The FE-results and section subsystems provide the real
// source (KLN or ABAQUS results, SHSEC/SHEXT/SESET records, the generators); until one is
// installed the run has no FE results, so no new OLC-file can be made (old ones can still be
// attached or merged).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/run/text.h"

namespace ktr {

// One SHSEC statement as the OLC-file creation reads it (and writes back SE= and ELSET=),
// with the items the section generators read after it.
struct ShsecRecord {
  Text<8> part;
  int f1 = 0, f2 = 0, h1 = 0, h2 = 0;
  int superelement = 0;   // below 1: the first superelement of the results
  int elset = 0;          // -1: ELSET= without a value (all elements)
  Text<30> elset_name;
  int stiffness = 0, axis = 0;
  int start_element = 0;          // EL= (external number)
  int te_from = 0, te_to = 0;     // TE= range of external numbers (0, 0: none)
  int thick_elements = 0;         // NE=
  int one_section = 0;            // NS=1
  int table = 0;                  // TAB=ON
  std::array<float, 3> td{}, xp{}, xf{}, xh{};   // TD=, XP=, XF=, XH=
};

struct ShextRecord {
  Text<8> part;
  int kind = 1;           // 1 F-direction, otherwise H-direction
  int new_section = 0;
  std::array<int, 3> basic{};     // the three basic sections
  int from = 0, to = 0;           // range of the other direction
  int method = 0;                 // 1 factors, 2 distance, 3 face, 4 plane, 5 cylinder, 6 sphere
  std::array<float, 3> fact{};
  float dist = 0;
  int face = 0;                   // 1, 2 solid surface, 3 shell edge
  std::array<float, 3> xp{}, xa{}, xc{}, xs{};
  float ra = 0;
};

// One SESET record: set name, ranges, flagged coordinate ranges.
struct SesetRecord {
  int id = 0;
  Text<8> name;
  int f1 = 0, f2 = 0, h1 = 0, h2 = 0;
  int has_x = 0, has_y = 0, has_z = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

// One row of LCNO: run, IAlc, OLC number, WAVE, first column, Alc.
using LcnoRow = std::array<int, 6>;

struct FeElement {
  int external = 0, type = 0, node_count = 0;
  std::array<int, 20> nodes{};   // internal node numbers
};

class OlcModelSource {
 public:
  virtual ~OlcModelSource() = default;

  // FE results (FE results subsystem).
  virtual bool kln_attached() const = 0;
  virtual bool aba_attached() const = 0;
  virtual std::string kln_label() const = 0;    // RFILE folder "/" name, or the name
  virtual std::string kln_identity() const = 0; // 24 characters of record 3
  virtual std::string aba_name() const = 0;     // 164 characters
  // ABA_FILE_NAME learnt from an attached or merged file whose record 3 begins with "ABA".
  virtual void set_aba_name(std::string_view /*name*/) {}
  virtual int first_superelement() const = 0;
  virtual int max_elements() const = 0;         // FE_MAX_COUNTS
  virtual int max_nodes() const = 0;
  virtual float length_factor() const = 0;      // FE_LENGTH_FACTOR
  // Element sets of a superelement (GET_ELSETS / ELSET_ABA).
  virtual int element_set_count(int superelement) = 0;
  virtual std::string element_set_name(int superelement, int set) = 0;
  virtual int element_set_size(int superelement, int set) = 0;
  // FE_ELEM and ELMNOD / ELMNOD_ABA.
  virtual FeElement element(int superelement, int internal) = 0;
  // FE_SUPEL column 4, FE_NODE column 1, NODCOR, NODDIS (12 values: real 6, imaginary 6).
  virtual int node_count(int superelement) = 0;
  virtual int node_external(int superelement, int internal) = 0;
  virtual std::array<float, 3> node_coords(int superelement, int internal) = 0;
  virtual int node_displacements(int superelement, int run, int load, int internal,
                                 std::array<float, 12>& values) = 0;

  // Load list (LOADC_CRE): rows with words 4 and 5 set.
  virtual std::vector<LcnoRow> load_list() = 0;

  // Statement records (sections subsystem).
  virtual std::span<ShsecRecord> shsec() = 0;
  virtual std::span<const ShextRecord> shext() = 0;
  virtual std::span<const SesetRecord> seset() = 0;

  // The section generators (SHSEC_KLN_AUTO or SHSEC_ABA_AUTO, SHSEC_KLN, SHEXT_CRE): start
  // each section from the blank record, fill GSEC_REC and FOLC, write it with PUT_GSEC, enter
  // the superelements used with olc_supl_add and fill OLC_INDEX for element-set parts.
  virtual void generate_sections() = 0;
};

// The source in use; never null (a source without FE results when none is installed).
OlcModelSource& olc_model_source();
// Installs a source (not owned); nullptr goes back to the empty one.
void set_olc_model_source(OlcModelSource* source);

// SUPL of the file being created: the index of superelement se, entered when new.
int olc_supl_add(int superelement);

}  // namespace ktr
