// The exported C interface at its door: a NULL passed where a value is passed by reference is
// refused with a status (or, with the status itself NULL, the call does nothing), and the
// data-group routines refuse to run before KLFTOL has started the library. klf2kln's count of
// dropped cards is an entry of the library but not of the installed interface.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "felib/drevel.h"
#include "felib/torven/dropped_cards.h"
#include "tests/felib/access/access_fixture.h"

namespace {

class InterfaceDoor : public acc::AccessTest {
 public:
  bool start_library() const override { return false; }

  // KLFTOL through the C door, as ktr starts the library.
  void start_c(int32_t* ierr, const int32_t* mdunit) {
    int32_t ipru = acc::PRINT, iprt = -1, nunits = 10, nmd = 4;
    const int32_t mc[2] = {21, 22};
    KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, mdunit, ierr);
  }
  static bool started() { return drevel::dhs().NCDA > 0; }
};

constexpr int32_t MD[4] = {23, 24, 25, 26};
constexpr int32_t UNTOUCHED = 4711;

// Before the start: KLFTOL with a NULL status or unit list starts nothing; the data-group
// routines answer that the library is not started and do nothing, OPEN73 answers "ERROR".
TEST_F(InterfaceDoor, NothingRunsBeforeTheStart) {
  start_c(nullptr, MD);
  EXPECT_FALSE(started());
  int32_t ierr = UNTOUCHED;
  start_c(&ierr, nullptr);
  EXPECT_EQ(ierr, DREVEL_NULL_ARGUMENT);
  EXPECT_FALSE(started());

  int32_t zero = 0;
  ierr = 0;
  CSEL73(&zero, &ierr);
  EXPECT_EQ(ierr, DREVEL_NOT_STARTED);
  ierr = 0;
  CLOS73(&zero, &ierr);
  EXPECT_EQ(ierr, DREVEL_NOT_STARTED);
  ierr = 0;
  int32_t nw = 0, iref = 1, nref = 1, maxbuf = 4;
  float rbuf[4] = {};
  GRES73("GNODE", &nw, &iref, &nref, rbuf, &maxbuf, &ierr, 5);
  EXPECT_EQ(ierr, DREVEL_NOT_STARTED);
  char status[8];
  std::memcpy(status, "READ    ", 8);
  int32_t one = 1;
  const std::string name = path("none.KLN");
  OPEN73(&one, "", name.c_str(), "", status, 0, name.size(), 0, sizeof status);
  EXPECT_EQ(std::string(status, 8), "ERROR   ");
  // RINF73 names the status.
  char text[60];
  int32_t code = DREVEL_NOT_STARTED;
  RINF73(&code, text, sizeof text);
  EXPECT_EQ(std::string(text, 26), "Scratch array not located.");
  code = DREVEL_NULL_ARGUMENT;
  RINF73(&code, text, sizeof text);
  EXPECT_EQ(std::string(text, 36), "ERROR MESSAGE NOT DEFINED,     -7320");

  // Started, the same calls do their work.
  ierr = UNTOUCHED;
  start_c(&ierr, MD);
  ASSERT_EQ(ierr, 0) << joined();
  EXPECT_TRUE(started());
  CLOS73(&zero, &ierr);
  EXPECT_EQ(ierr, 0);
}

// Started: each routine refuses a NULL in place of a value or an array with the status, and
// with the status itself NULL does nothing (the calls below ended in SIGSEGV).
TEST_F(InterfaceDoor, ANullArgumentIsRefusedWithAStatus) {
  int32_t ierr = UNTOUCHED;
  start_c(&ierr, MD);
  ASSERT_EQ(ierr, 0) << joined();
  int32_t one = 1, zero = 0, nw = 0, iref = 1, nref = 1, maxbuf = 4;
  float rbuf[4] = {};

  // OPEN73 has its status in its text.
  char status[8];
  std::memcpy(status, "NEW     ", 8);
  const std::string name = path("door.KLN");
  OPEN73(nullptr, "", name.c_str(), "", status, 0, name.size(), 0, sizeof status);
  EXPECT_EQ(std::string(status, 8), "ERROR   ");

  struct Case {
    const char* what;
    void (*call)(int32_t* ierr);
  };
  static int32_t s_one = 1, s_iref = 1, s_nref = 1, s_maxbuf = 4, s_nw = 0;
  static float s_rbuf[4];
  const Case cases[] = {
      {"GRES73 RBUF", [](int32_t* e) { GRES73("GNODE", &s_nw, &s_iref, &s_nref, nullptr, &s_maxbuf, e, 5); }},
      {"GRES73 NW", [](int32_t* e) { GRES73("GNODE", nullptr, &s_iref, &s_nref, s_rbuf, &s_maxbuf, e, 5); }},
      {"GRES73 IREF", [](int32_t* e) { GRES73("GNODE", &s_nw, nullptr, &s_nref, s_rbuf, &s_maxbuf, e, 5); }},
      {"GRES73_D RBUF", [](int32_t* e) {
         GRES73_D("GNODE", &s_nw, &s_iref, &s_nref, nullptr, &s_maxbuf, e, 5);
       }},
      {"CSEL73 ISUP", [](int32_t* e) { CSEL73(nullptr, e); }},
      {"CLOS73 IOPT", [](int32_t* e) { CLOS73(nullptr, e); }},
      {"SRES73 IUOUT", [](int32_t* e) { SRES73(&s_one, "TORVEN", nullptr, "TORVEN", &s_one, e, 6, 6); }},
      {"PRES73 RBUF", [](int32_t* e) { PRES73("GNODE", &s_nw, nullptr, &s_maxbuf, e, 5); }},
      {"KLFTOL MCUNIT", [](int32_t* e) {
         int32_t ipru = acc::PRINT, iprt = -1, nunits = 10, nmd = 4;
         KLFTOL(&ipru, &iprt, &nunits, nullptr, &nmd, MD, e);
       }},
      {"KLFMV2 IUNIT", [](int32_t* e) { KLFMV2(nullptr, "", "x", ".KLF", e, 0, 1, 4); }},
      {"GESLST ISEL", [](int32_t* e) { GESLST(&s_one, nullptr, &s_nw, e); }},
      {"ELBDIM IDIM", [](int32_t* e) { ELBDIM(&s_one, nullptr, e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t e = UNTOUCHED;
    c.call(&e);
    EXPECT_EQ(e, DREVEL_NULL_ARGUMENT);
  }
  // A NULL status: nothing to report to, nothing done, no crash.
  GRES73("GNODE", &nw, &iref, &nref, rbuf, &maxbuf, nullptr, 5);
  CSEL73(&zero, nullptr);
  start_c(nullptr, MD);
  EXPECT_EQ(nw, 0);
  // A routine that answers its status: the same code.
  int32_t maxlen = 0;
  EXPECT_EQ(GETSETCOUNT(nullptr, &maxlen), DREVEL_NULL_ARGUMENT);
  EXPECT_EQ(DREVELREAD("x.KLN", nullptr, 5), DREVEL_NULL_ARGUMENT);
  (void)one;
}

// The library exports klf2kln's count under its internal name only; the installed header
// does not name it.
TEST(InterfaceSymbols, TheDroppedCardCountIsNoInterfaceRoutine) {
  char exe[PATH_MAX + 1] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, PATH_MAX);
  std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
  dir = dir.substr(0, dir.rfind('/') + 1);
  void* handle = ::dlopen((dir + "libdrevel.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  EXPECT_NE(::dlsym(handle, "drevel_dropped_cards"), nullptr);
  EXPECT_EQ(::dlsym(handle, "NDRP73"), nullptr);
  EXPECT_EQ(::dlsym(handle, "ndrp73_"), nullptr);
  ::dlclose(handle);
  std::ifstream in(dir + "include/drevel.h");
  if (!in) GTEST_SKIP() << "no generated drevel.h in " << dir << "include";
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("DREVEL_NULL_ARGUMENT"), std::string::npos);
  EXPECT_EQ(text.str().find("NDRP73"), std::string::npos);
  EXPECT_EQ(text.str().find("drevel_dropped_cards"), std::string::npos);
}

}  // namespace
