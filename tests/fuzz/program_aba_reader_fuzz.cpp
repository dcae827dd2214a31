// Fuzz harness of the ABAQUS results of ktr: the input is an .aba file, attached by ABAFI (the
// copy into the .abq file, the instance table, the first selection and its sets) and then read
// by every reader: instances, element nodes, node coordinates and displacements, element sets,
// integration-point coordinates, cosines and thicknesses, section forces, stresses, the
// result-case list and LOADC_CRE, SUPELM_GET and the element geometry on the ABAQUS model
// (centres, faces, normals, neighbours, the nearest element). A stop of the run is a correct
// answer; the attachment is made again for the readers after one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/elm_geometry.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/feresults/olc_list.h"
#include "program/feresults/rfile.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "tests/fuzz/statements.h"

namespace {

// One input line through the statement dispatch.
void statement(std::string_view line) {
  kfuzz::read_statements(line, [](const ktr::Word6&) { return true; });
}

void detach() {
  ktr::ABAFILE_CLO();
  ktr::abafi_names().attached = false;
  ktr::abafi_names().file_name.blank();
  ktr::kln_state().attached = false;
  kfuzz::trapped([] { statement("ABAFI INI"); });
}

bool attach() {
  detach();
  kfuzz::trapped([] { statement("ABAFI FNM=in SUF=aba"); });
  return ktr::abafi_names().attached;
}

template <class F>
void read(F&& f) {
  if (!ktr::aba_state().abq_open && !attach()) return;
  kfuzz::trapped(f);
  // An error stop closes every unit: attach again for the next reader.
  if (!plat::unit_is_open(ktr::ABQ_UNIT)) ktr::aba_state().abq_open = false;
}

void read_all() {
  const int nsup = std::min(ktr::fe_model().nsup, 3);
  for (int inst = 1; inst <= nsup; ++inst) {
    read([&] { ktr::ELSET_ABA(inst); });
    read([&] {
      int ind = 0, ityp = 0, ierr = 0;
      ktr::SUPELM_GET(ktr::fe_model().supel.at(inst, 2), 1, ind, ityp, ierr);
    });
    const int nel = std::min(ktr::fe_model().supel.at(inst, 3), 3);
    const int nnod = std::min(ktr::fe_model().supel.at(inst, 4), 4);
    const int nlc = std::min(ktr::fe_model().supel.at(inst, 5), 2);
    for (int e = 0; e <= nel; ++e) {
      read([&] {
        int type = 0, n = 0;
        std::array<int, 20> nodes{};
        std::array<float, 60> xyz{};
        ktr::ELMNOD_ABA(inst, e, type, n, nodes, xyz);
      });
      read([&] {
        int nip = 0;
        std::array<float, 24> p{};
        ktr::ELMPOI_ABA(inst, e, nip, p);
      });
      for (int p = 0; p <= 2; ++p) {
        read([&] {
          std::array<float, 3> x{};
          std::array<float, 9> dc{};
          ktr::ELMSTT_ABA(inst, e, p, x, dc);
        });
        read([&] {
          float t = 0;
          ktr::ELMTHI_ABA(inst, e, p, t);
        });
        read([&] {
          ktr::OLC_LIST().rows = {{1, 1, 1, 0, 1, 1}, {1, 2, 2, 0, 2, 2}};
          std::vector<float> res;
          ktr::SECMOM_ABA(inst, e, p, 7, res);
        });
        for (int lc = 0; lc <= nlc; ++lc)
          read([&] {
            int nrow = 0;
            std::array<float, 12> s{};
            ktr::ELMSTR_ABA(lc, inst, e, p, nrow, s);
          });
      }
      // Geometry on the ABAQUS model.
      read([&] {
        std::array<float, 3> c{};
        ktr::ELMCEN(inst, e, c);
        std::array<float, 3> d{0.3f, -1.0f, 0.2f};
        int type = 0, face = 0, n = 0;
        std::array<int, 8> nodes{};
        ktr::ELMPLV(inst, e, d, type, face, n, nodes);
        ktr::ELMNOR(inst, e, c);
        int next = e;
        ktr::ELMCON(inst, next, face, type, n, nodes);
        ktr::ELMNEA(inst, c, next);
      });
    }
    for (int n = 0; n <= nnod; ++n) {
      read([&] {
        std::array<float, 3> x{};
        ktr::NODCOR_ABA(inst, n, x);
      });
      for (int lc = 0; lc <= nlc; ++lc)
        read([&] {
          std::array<float, 12> u{};
          ktr::NODDIS_ABA(inst, n, lc, u);
        });
    }
  }
  read([] {
    std::vector<ktr::RescasEntry> list;
    ktr::RESCAS_ABA(list);
    statement("LOADC INI");
    statement("LOADC LC=1-2,5 PRI=");
    ktr::LOADC_CRE("FUZZ");
  });
}

// A seed file: instances of 8-node shells, 4-node shells or a 20-node solid with every line
// the readers take.
std::string instance(int number, const std::string& type, int nlc, bool sets) {
  const int q = type == "C3D20R" ? 8 : 4, nn = type == "C3D20R" ? 20 : type == "S8R" ? 8 : 4;
  std::string t = "100 " + std::to_string(number) + "\n101 1 " + std::to_string(nn) + " " + std::to_string(nlc) + "\n";
  t += "110 5 " + type;
  for (int k = 1; k <= nn; ++k) t += " " + std::to_string(k);
  t += "\n";
  for (int p = 1; p <= q; ++p) t += "130 5 " + std::to_string(p) + " " + std::to_string(p) + ".5 0.25 1.0\n";
  if (type == "C3D20R") {
    for (int c = 1; c <= nlc; ++c)
      for (int p = 1; p <= q; ++p) t += "250 5 " + std::to_string(p) + " " + std::to_string(c) + " 1 2 3 4 5 6\n";
  } else {
    for (int p = 1; p <= q; ++p) t += "140 5 " + std::to_string(p) + " 0.3\n";
    for (int c = 1; c <= nlc; ++c) {
      for (int p = 1; p <= q; ++p) t += "210 5 " + std::to_string(p) + " " + std::to_string(c) + " 1 2 3 4 5 6\n";
      for (int p = 1; p <= q; ++p) t += "211 5 " + std::to_string(p) + " " + std::to_string(c) + " 7 8 9\n";
    }
    for (int p = 1; p <= q; ++p) t += "212 5 " + std::to_string(p) + " 1 0 0 0 1 0 0 0 1\n";
  }
  for (int k = 1; k <= nn; ++k) {
    t += "120 " + std::to_string(k) + " " + std::to_string(k % 3) + ".0 " + std::to_string(k / 3) + ".0 " +
         std::to_string(k / 9) + ".0\n";
    for (int c = 1; c <= nlc; ++c) t += "121 " + std::to_string(k) + " " + std::to_string(c) + " 0.1 0.2 0.3\n";
  }
  if (sets) t += "300 2 9\n301 1 9 ALL\n302 5 5 5 5 5 5 5 5\n302 5\n301 2 1 ONE\n302 5\n";
  return t;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  const std::string head = "80\n17-DEC-2026 10:15:30 Job-1\n6.14-2\n";
  seeds.add("shells.aba", head + instance(1, "S8R", 2, true) + "999 note\n" + instance(7, "QUAD4", 1, false));
  seeds.add("solid.aba", head + instance(3, "C3D20R", 2, false));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    kfuzz::work_dir();
    kfuzz::listing_to_null(ktr::LISTING_UNIT);
    return true;
  }();
  (void)started;
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  kfuzz::trapped([] {
    statement("RFILE INI");
    statement("LOADC INI");
    statement("FILST INI");
  });
  kfuzz::put_file("in.aba", data, size);
  if (attach()) read_all();
  detach();
  ktr::OLC_LIST().rows.clear();
  ktr::reset_run_state();
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  return 0;
}
