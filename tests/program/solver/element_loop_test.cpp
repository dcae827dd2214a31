// The solver's element loops on the design threads: the window's contributions are added in
// element order whatever thread formed them (a sum of terms of very different sizes gives the
// one-thread loop's bits only so), the kernels marked for the run's thread run there in
// element order, and the lines and the first stop in element order (in a kernel or in a read)
// give the one-thread run's listing, with nothing of later elements.
#include "program/solver/element_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

constexpr int kElements = 300;

void print(const std::string& text) {
  MessBuf& mb = mess_buf();
  mb.set(1, text);
  MESS_PRI(1);
}

[[noreturn]] void stop_in(int e, const char* where) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR: stop in the ") + where + " of element " + std::to_string(e));
  mb.set(3, "    second line of the stop");
  ERROR_STOP(3);
}

struct Stops {
  int kernel = 0, kernel2 = 0, read = 0;
};

// Terms whose sum depends on the order of the adds: 1e16 and then small ones.
double term(int e) { return e % 37 == 1 ? 1.0e16 * (e % 2 ? 1.0 : -1.0) : 1.0 / (3.0 + e); }

// A loop over the elements: uneven kernels, every seventh on the run's thread, some print;
// prints the sum (as its bits) and the caller's order at the end.
ktr_test::Captured run_loop(int threads, Stops s) {
  return ktr_test::capture_listing([=] {
    ElementLoop loop(threads);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<double> slot(static_cast<std::size_t>(loop.window()));
    std::vector<int> read(static_cast<std::size_t>(loop.window()));
    double sum = 0.0;
    int last_on_caller = 0;
    bool caller_in_order = true;
    ElementPass p;
    p.prepare = [&](int e, int j) {
      if (e == s.read) stop_in(e, "read");
      read[static_cast<std::size_t>(j)] = e;
    };
    p.on_caller = [](int e) { return e % 7 == 0; };
    p.kernel = [&](int e, int j) {
      std::this_thread::sleep_for(std::chrono::microseconds(((e * 7919) % 11) * 20));
      if (read[static_cast<std::size_t>(j)] != e) print("element " + std::to_string(e) + " in another slot");
      if (e % 7 == 0) {
        if (std::this_thread::get_id() != caller) print("element " + std::to_string(e) + " off the run's thread");
        caller_in_order = caller_in_order && e > last_on_caller;
        last_on_caller = e;
      }
      if (e % 50 == 3) print("kernel " + std::to_string(e));
      if (e == s.kernel || e == s.kernel2) stop_in(e, "kernel");
      slot[static_cast<std::size_t>(j)] = term(e);
    };
    p.add = [&](int e0, int j0, int n) {
      for (int j = j0; j < j0 + n; ++j) {
        if (read[static_cast<std::size_t>(j)] != e0 + j - j0) print("slot " + std::to_string(j) + " is not its element");
        sum += slot[static_cast<std::size_t>(j)];
      }
    };
    loop.pass(1, kElements, p);
    std::uint64_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    print("sum " + std::to_string(bits) + (caller_in_order ? " caller in order" : " caller out of order"));
  });
}

TEST(ElementLoop, SumsAndLinesOfTheOneThreadLoopAtEveryThreadCount) {
  ktr_test::WorkDir dir;
  const ktr_test::Captured serial = run_loop(1, {});
  EXPECT_EQ(serial.status, -1);
  double want = 0.0;
  for (int e = 1; e <= kElements; ++e) want += term(e);
  std::uint64_t bits;
  std::memcpy(&bits, &want, sizeof bits);
  ASSERT_FALSE(serial.lines.empty());
  EXPECT_EQ(serial.lines.back(), "sum " + std::to_string(bits) + " caller in order");
  EXPECT_TRUE(ktr_test::in_order(serial.lines, {"kernel 3", "kernel 53", "kernel 103", "kernel 253"}));
  for (int threads : {2, 3, 8}) {
    const ktr_test::Captured c = run_loop(threads, {});
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(ktr_test::joined(c.lines), ktr_test::joined(serial.lines)) << threads << " threads";
  }
}

TEST(ElementLoop, TheFirstStopInElementOrderEndsTheRunAsTheOneThreadLoop) {
  ktr_test::WorkDir dir;
  // 103 stops in its kernel, 140 too (on the run's thread, which may form it before a helper
  // reaches 103); 1 and 300 at the ends; 70 in its read, after 53 printed, before 103.
  for (const Stops& s : {Stops{103, 140, 0}, Stops{140, 103, 0}, Stops{1, 0, 0}, Stops{300, 0, 0},
                         Stops{103, 0, 70}, Stops{0, 0, 65}}) {
    const ktr_test::Captured serial = run_loop(1, s);
    EXPECT_EQ(serial.status, EXIT_ERROR);
    const int k = s.read > 0 ? s.read : std::min(s.kernel, s.kernel2 > 0 ? s.kernel2 : s.kernel);
    const std::string where = s.read > 0 ? "read" : "kernel";
    EXPECT_TRUE(ktr_test::in_order(serial.lines, {" ***ERROR: stop in the " + where + " of element " + std::to_string(k),
                                                  "    second line of the stop",
                                                  " Kestrun execution finished due to found error"}));
    for (int threads : {2, 8}) {
      const ktr_test::Captured c = run_loop(threads, s);
      EXPECT_EQ(c.status, EXIT_ERROR);
      EXPECT_EQ(ktr_test::joined(c.lines), ktr_test::joined(serial.lines)) << threads << " threads, stop in " << k;
    }
  }
}

}  // namespace
}  // namespace ktr
