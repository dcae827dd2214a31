// The stops of the load, force and strain kernels and of the section model checks: folded
// elements, values that are not numbers, records that do not fit, failed record transfers,
// section look-ups, and the section's own layers inside the stages.
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "ihex_forces_fixture.h"

using namespace ihex_test;

namespace {

class IhexForcesChecks : public IhexForces {
 protected:
  void expect_stop(const std::function<void()>& f, std::initializer_list<std::string_view> texts,
                   const std::string& what) {
    const auto out = run(f);
    EXPECT_EQ(out.status, 1) << what;
    for (std::string_view t : texts) EXPECT_TRUE(has(out, t)) << what << ": " << t;
  }
  void reopen_read_only(int unit, const std::string& name) {
    plat::unit_close(unit);
    plat::OpenSpec req;
    req.path = name;
    req.status = plat::OpenStatus::Old;
    req.form = plat::Form::Unformatted;
    req.access = plat::Access::Direct;
    req.action = plat::Action::Read;
    req.recl_words = 720;
    ASSERT_EQ(plat::unit_open(unit, req), 0);
  }
};

}  // namespace

TEST_F(IhexForcesChecks, FoldedElementsStopNamingKernelAndElement) {
  const int plain = add_element(mirrored(box(1, 1, 1)));
  const int lay = layered_box(1, 1, 1, 1, 2, 0);
  const Coords m = mirrored(box(1, 1, 1));
  for (int k = 0; k < 60; ++k) ktr::YQ_MODEL().NODC[static_cast<size_t>(60 * (lay - 1) + k)] = m[static_cast<size_t>(k)];
  size_vectors();
  stages({"C"});
  ktr::SNOD_STP().resize(ktr::YQ_MODEL().NODC.size() / 3);
  for (size_t n = 0; n < ktr::SNOD_STP().size(); ++n) ktr::SNOD_STP()[n] = static_cast<int32_t>(n + 1);
  const std::string_view det = "   Jacobian determinant not positive";
  struct Case {
    std::string name;
    std::function<void()> call;
    std::string_view kernel;
    int iel;
  } cases[] = {
      {"RLOA plain", [&] { ktr::IHEX_RLOA(0, plain); }, "IHEX_RLOA", plain},
      {"RLOA layered", [&] { ktr::IHEX_RLOA(0, lay); }, "IHEX_RLOA", lay},
      {"THLO", [&] { ktr::IHEX_THLO_NLI(lay, 2); }, "IHEX_THLO_NLI", lay},
      {"NLOA plain", [&] { ktr::IHEX_NLOA_CaS(1, 1.0f, plain); }, "IHEX_NLOA_CaS", plain},
      {"NLOA layered", [&] { ktr::IHEX_NLOA_CaS(1, 1.0f, lay); }, "IHEX_NLOA_CaS", lay},
      {"STRA", [&] { ktr::IHEX_STRA_ELM(1, lay); }, "IHEX_STRA_ELM", lay},
      {"NFOR", [&] {
         double f[60];
         ktr::IHEX_NFOR(0, lay, f);
       }, "IHEX_NFOR", lay},
  };
  for (const Case& c : cases)
    expect_stop(c.call, {"***ERROR met in subroutine " + std::string(c.kernel), det,
                         ktr::label_int("   internal element No.", 8, c.iel)}, c.name);
  // The water-pressure load of a cracked section.
  ktr::dec_tables().dres.assign(1, ktr::DresRec{});
  ktr::dec_tables().dres[0][4] = std::bit_cast<uint32_t>(10.0f);
  ktr::DECAS_CUR_NO() = 1;
  expect_stop([&] { ktr::IHEX_WPLO(lay); }, {"***ERROR met in subroutine IHEX_WPLO", det}, "WPLO");
  ktr::DECAS_CUR_NO() = 2;   // a design case the section has no block for
  expect_stop([&] { ktr::IHEX_WPLO(lay); }, {"IHEX_WPLO", "   design case No. outside"}, "WPLO case");
}

TEST_F(IhexForcesChecks, ValuesThatAreNotNumbers) {
  const int iel = add_element(box(1, 1, 1));
  size_vectors();
  ktr::EQ_SYS().LDIS[7] = std::numeric_limits<double>::quiet_NaN();
  expect_stop([&] { ktr::IHEX_RLOA(0, iel); },
              {"***ERROR met in subroutine IHEX_RLOA", "   the element's force vector is not a number"}, "NaN");
  EXPECT_EQ(ktr::EQ_SYS().DLOA, std::vector<double>(ktr::EQ_SYS().DLOA.size(), 0.0));
}

TEST_F(IhexForcesChecks, RecordsThatDoNotFit) {
  const int iel = layered_box(1, 1, 1, 2, 2, 0);
  struct Case {
    std::string name;
    std::function<void()> spoil;
    std::string_view text;
  } cases[] = {
      {"points", [&] { sections.secs[1].gsec.set_wi(35, 11); }, "   concrete points of the element outside 0 to 10:"},
      {"offset", [&] { sections.secs[2].gsec.set_wi(36, 95); sections.secs[2].gsec.set_wi(35, 6); },
       "   concrete points of the section (offset + points) above 100:"},
      {"rebar", [&] { sections.secs[1].rlay.assign(31, rebar(1e-3f, 0.0f, 1.0f, 0.0f, 0.0f)); },
       "   rebar layers of the section above 30:"},
      {"tendons", [&] { sections.secs[2].tlay.assign(31, tendon(1e-3f, 0.0f, 1.0f, 0.0f, 0.0f, 1)); },
       "   tendon layers of the section above 30:"},
      {"sections", [&] { nl(iel, 2) = 5; }, "   design sections through the element above 4:"},
      {"slot", [&] { nl(iel, 9) = 2; }, "   element position in the section's stack outside 1 to n_e:"},
      {"element", [&] { sections.secs[1].gsec.set_wi(ktr::GsecRec::ELEM_INT, iel + 1); },
       "   another element at the element's position in the stack:"},
      {"edge", [&] { sections.secs[1].gsec.set_wi(91, 8); }, "   Gauss points of the section line not an edge:"},
      {"depth", [&] { sections.secs[1].gsec.set_wf(56, -0.5f); }, "   element depth z2 - z1 not positive"},
  };
  for (const Case& c : cases) {
    const auto saved = sections.secs;
    const auto nl_saved = ktr::NL_ELM();
    c.spoil();
    expect_stop([&] { ktr::IHEX_RLOA(0, iel); }, {"***ERROR met in subroutine IHEX_RLOA", c.text}, c.name);
    sections.secs = saved;
    ktr::NL_ELM() = nl_saved;
  }
  // The position number of the section is needed in the stages.
  stages({"S", "S"});
  sections.secs[1].gsec.set_wi(88, 5);
  ktr::SNOD_STP().assign(ktr::YQ_MODEL().NODC.size() / 3, 1);
  expect_stop([&] { ktr::IHEX_RLOA(2, iel); }, {"   position number of the section outside 1 to 4:"}, "q");
}

TEST_F(IhexForcesChecks, FailedTransfersAndSectionLookUps) {
  const int iel = layered_box(1, 1, 1, 1, 2, 0);
  stages({"C", "L"});
  // A record that is not there: READ_ERR with unit, record and the kernel's location text.
  plat::unit_close(75);
  open_direct(75, "strelay75b", 720);
  expect_stop([&] { ktr::IHEX_RLOA(0, iel); },
              {" ***ERROR found during an attempt to READ a file record", "    file unit No.                  =     75",
               "    location text:      subr. IHEX_RLOA"}, "read 75");
  write_floats(75, iel, std::vector<float>(720, 0.0f));
  // A record that cannot be written: WRITE_ERR.
  ktr::SNOD_STP().assign(ktr::YQ_MODEL().NODC.size() / 3, 1);
  reopen_read_only(81, "strelay81");
  expect_stop([&] { ktr::IHEX_NLOA_CaS(1, 1.0f, iel); },
              {" ***ERROR found during an attempt to WRITE a file record", "    file unit No.                  =     81",
               "    location text:      subr. IHEX_NLOA_CaS"}, "write 81");
  reopen_read_only(84, "strelay84");
  expect_stop([&] { ktr::IHEX_STRA_ELM(2, iel); },
              {" ***ERROR found during an attempt to WRITE a file record", "=     84",
               "    location text:      subr. IHEX_STRA_ELM"}, "write 84");
  // The free-strain record of a section beyond the file.
  ktr::STEPCS_SETS().clear();
  nl(iel, 3) = 3;
  sections.secs[3] = sections.secs[1];
  expect_stop([&] { ktr::IHEX_THLO_NLI(iel, 1); },
              {"=     60", "    location text:      subr. IHEX_THLO_NLI"}, "read 60");
  // With the project files as the section source, a section outside the DEC-file stops in the
  // reader naming the kernel.
  ktr::set_ihex_section_source(nullptr);
  expect_stop([&] { ktr::IHEX_WPLO(iel); }, {"    called from location :     subr. IHEX_WPLO"}, "GET_DSEC");
  ktr::set_ihex_section_source(&sections);
}

TEST_F(IhexForcesChecks, FreeStrainRecordsReadTogetherStopAtTheMissingOne) {
  // IHEX_RLOA reads the free-strain records of sections 1 to 4 in one transfer; with record 4
  // missing the stop names record 4, as the reads one by one do.
  const int iel = layered_box(1, 1, 1, 4, 2, 0);
  plat::unit_close(ktr::NLI_INIST);
  open_direct(ktr::NLI_INIST, "inist_b", ktr::INIST_WORDS);
  for (int s = 1; s <= 3; ++s) write_floats(ktr::NLI_INIST, s, std::vector<float>(160, 0.0f));
  expect_stop([&] { ktr::IHEX_RLOA(0, iel); },
              {" ***ERROR found during an attempt to READ a file record", "    file unit No.                  =     60",
               "    file record No.                =      4", "    location text:      subr. IHEX_RLOA"},
              "read 60 record 4");
  // With the record there the call goes through.
  write_floats(ktr::NLI_INIST, 4, std::vector<float>(160, 0.0f));
  size_vectors();
  ktr::IHEX_RLOA(0, iel);
}

TEST_F(IhexForcesChecks, StagesUseTheSectionsOwnLayers) {
  // Two sections, a rebar layer in the second only. Inside the stages the layers last left by
  // another section's read must not enter: each section's own layers are made current.
  const int iel = layered_box(1, 1, 1, 2, 0, 0);
  stages({"S", "S"});
  ktr::SNOD_STP().resize(ktr::YQ_MODEL().NODC.size() / 3);
  for (size_t n = 0; n < ktr::SNOD_STP().size(); ++n) ktr::SNOD_STP()[n] = static_cast<int32_t>(n + 1);
  sections.secs[2].rlay = {rebar(1.0e-3f, 0.0f, 1.0f, 0.0f, 0.0f)};
  uniform_strain(iel, 1.0e-4);
  size_vectors();
  ktr::IHEX_RLOA(2, iel);
  const auto once = element_part(ktr::EQ_SYS().DLOA, iel);
  // The same with both sections carrying the bar: twice the bar (lines 1 and 2 are mirror
  // images in xi for the face sums, so compare the x = a totals).
  sections.secs[1].rlay = sections.secs[2].rlay;
  size_vectors();
  ktr::IHEX_RLOA(2, iel);
  const double both = face_total(ktr::EQ_SYS().DLOA, iel, 0, 1.0, 0);
  sections.secs[1].rlay.clear();
  ktr::RLAY_SEC().rec = {rebar(5.0e-2f, 0.0f, 1.0f, 0.0f, 0.0f)};   // a stranger's layer
  ktr::RLAY_SEC().count = 1;
  size_vectors();
  ktr::IHEX_RLOA(2, iel);
  EXPECT_EQ(element_part(ktr::EQ_SYS().DLOA, iel), once);
  const double line2 = -double(2.0e8f) * 1.0e-4 * double(1.0e-3f) * (1.0 + 2.0 / std::sqrt(3.0)) / 4.0;
  EXPECT_NEAR(face_total(ktr::EQ_SYS().DLOA, iel, 0, 1.0, 0), line2, 1e-6);
  EXPECT_NEAR(both, -double(2.0e8f) * 1.0e-4 * double(1.0e-3f) * 0.5, 1e-6);
}

TEST_F(IhexForcesChecks, SectionModelChecks) {
  const int iel = layered_box(1, 1, 1, 3, 2, 1);
  ktr::IHEX_SECTION_CHE();   // a model that fits
  struct Case {
    std::string name;
    std::function<void()> spoil;
    std::vector<std::string_view> texts;
  } cases[] = {
      {"numbers", [&] { sections.secs[2].cur.set_i(ktr::SectionCurRecord::kOlcSection, 7); },
       {"   design section No.      2 is shell section No.      7",
        "   the solid elements need the same number for a section in the design model,"}},
      {"shell record", [&] { sections.secs[3].gsec.set_wi(ktr::GsecRec::FSEC, 9); }, {" is shell section No."}},
      {"points", [&] { sections.secs[1].gsec.set_wi(35, 12); }, {"   concrete points of the element outside 0 to 10:"}},
      {"offset", [&] { sections.secs[1].gsec.set_wi(36, 99); }, {"   concrete points of the section (offset + points) above 100:"}},
      {"layers", [&] { sections.secs[3].tlay.assign(31, tendon(1e-3f, 0.0f, 1.0f, 0.0f, 0.0f, 1)); },
       {"   tendon layers of the section above 30:"}},
      {"position", [&] { nl(iel, 9) = 3; }, {"   element at another position in its first section's stack:"}},
      {"thickness", [&] { sections.secs[2].gsec.set_wf(1481, 0.0f); }, {"   section thickness not positive"}},
      {"edge", [&] { sections.secs[2].gsec.set_wi(114, 7); }, {"   Gauss points of the section line not an edge:"}},
  };
  for (const Case& c : cases) {
    const auto saved = sections.secs;
    const auto nl_saved = ktr::NL_ELM();
    c.spoil();
    for (auto& [n, s] : sections.secs) s.step = s.cur;
    const auto out = run([] { ktr::IHEX_SECTION_CHE(); });
    EXPECT_EQ(out.status, 1) << c.name;
    EXPECT_TRUE(has(out, "***ERROR met in subroutine IHEX_SECTION_CHE")) << c.name;
    for (std::string_view t : c.texts) EXPECT_TRUE(has(out, t)) << c.name << ": " << t;
    sections.secs = saved;
    ktr::NL_ELM() = nl_saved;
  }
  // The STEP model numbers its sections as the design model does.
  ktr::IHEX_STEP_CHE();
  sections.step_numbers[2] = 5;
  const auto out = run([] { ktr::IHEX_STEP_CHE(); });
  EXPECT_EQ(out.status, 1);
  EXPECT_TRUE(has(out, "   design section No.      2 is design section of the STEP model No.      5"));
}

// A layered element (CMPNL concrete, section axes along the global ones) with a displacement that
// is not finite stops as a plain element does, the global vector untouched.
class IhexLayeredNotNumbers : public IhexForcesChecks, public ::testing::WithParamInterface<double> {};

TEST_P(IhexLayeredNotNumbers, StopAsThePlainElement) {
  const int iel = layered_box(1, 1, 1, 2, 2, 1);
  size_vectors();
  ktr::EQ_SYS().LDIS[7] = GetParam();
  expect_stop([&] { ktr::IHEX_RLOA(0, iel); },
              {"***ERROR met in subroutine IHEX_RLOA", "   the element's force vector is not a number"}, "layered");
  EXPECT_EQ(ktr::EQ_SYS().DLOA, std::vector<double>(ktr::EQ_SYS().DLOA.size(), 0.0));
}

INSTANTIATE_TEST_SUITE_P(NanAndInf, IhexLayeredNotNumbers,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));
