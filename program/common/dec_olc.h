// What the design model reads of the attached OLC-files, behind one interface: the shell
// sections by part and location or by global number, the node records and the superelement
// list. The OLC-file routines fill it (an adapter over GET_GSEC_PFH / GSEC_REC and the node
// records); without an attached OLC-file the default source has no sections and no nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ktr {

struct OlcSection {
  int kind = 0;            // word 1: > 0 for an existing section
  float word2 = 0.0f;      // word 2: carried into word 4 of the DRES blocks
  int stage = 0;           // word 4: construction stage from which the section exists
  std::string part;        // 8 characters
  int f = 0, h = 0;
  float area = 0.0f;
  float th = 0.0f, grad[4] = {0, 0, 0, 0};
  float xyz[3] = {0, 0, 0};
  float further[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};   // the reals after the coordinates (axes)
  std::vector<int32_t> elems;
  // Words 13, 85 and 87: superelement, element type code, sections per element (1 or 4).
  int superelement = 0, etype = 0, per_element = 0;
};

struct OlcNode {
  int super = 0, inode = 0, ext = 0, fourth = 0;
  float xyz[3] = {0, 0, 0};
};

// Where the OLC record of a section lies on the attached OLC-file, for a read on another
// thread (OlcSource::section_planned).
struct OlcPlanned {
  int number = 0;       // the section number the look-up gives
  long long rec = 0;    // its record on the OLC unit
  int columns = 0;      // the file's load columns (8 FOLC words each)
};

class OlcSource {
 public:
  virtual ~OlcSource() = default;
  virtual bool present() const { return false; }
  virtual int section_count() const { return 0; }
  virtual int node_count() const { return 0; }
  // GET_GSEC_PFH: the global shell-section number of (part, F, H), its record in `sec`;
  // stops the run (with its own report) when the part is missing or F, H lie outside it.
  virtual int section_pfh(std::string_view part, int f, int h, std::string_view label,
                          OlcSection& sec);
  // The look-up of section_pfh made as far as it goes without the run's look-up state: true
  // where its record can be read as it stands on the file (the part known, F and H inside it,
  // on the file open, no file being made), `at` saying where; olc_planned_section then reads
  // it on any thread. false: section_pfh looks it up (and makes its stops).
  virtual bool section_planned(std::string_view part, int f, int h, OlcPlanned& at);
  // Shell section k (1 .. section_count) by global number.
  virtual void section_global(int k, OlcSection& sec);
  // Node record k (1 .. node_count) over all attached OLC-files; it becomes the current node.
  virtual void node(int k, OlcNode& n);
  // Section forces (8 real, 8 imaginary) of an OLC number for the section read last, and the
  // node displacements (6 real, 6 imaginary) for the current node; false when the OLC number
  // has no column (the outputs are zero then).
  virtual bool olc_forces(int olc_number, float re[8], float im[8]);
  virtual bool olc_node_disp(int olc_number, float re[6], float im[6]);
};

// The OLC record of the design section a thread works on, looked up for it on the run's thread
// (by its part, F and H, the look-up the section's own routines make): those routines take it
// from here on a design thread instead of reading the attached files.
struct OlcSectionAhead {
  bool set = false;
  int number = 0;   // the global section number the look-up gave
  OlcSection sec;
};
// Binds the calling thread's record to a (nullptr: none, the routines look the section up).
void bind_olc_section_ahead(const OlcSectionAhead* a);
// The record bound when it is set, else nullptr.
const OlcSectionAhead* olc_section_ahead();

// A section's record (`words`: its record as read whole from the OLC unit) into `sec` and its
// FOLC, as section_pfh leaves them: for a section planned by section_planned, on any thread.
void olc_planned_section(const uint32_t* words, const OlcPlanned& at, OlcSection& sec, std::vector<float>& folc);

// The source in use: one installed with set_olc_source, else the attached OLC-files when
// there are any, else the empty source.
OlcSource& olc_source();
// The adapter over the attached OLC-files (GET_GSEC_PFH, GET_GSEC_SEC, the node records).
OlcSource& attached_olc_source();
// Attached OLC-files and the superelements of file m (1-based).
int olc_files_count();
int olc_file_supels(int m);
// Installs a source (the OLC-file routines, or a test); nullptr restores the empty source.
void set_olc_source(OlcSource* source);

}  // namespace ktr
