// The KLN file's records as the readers of ktr see them: thin calls of Drevel's exported
// data-group routines (GRES73, GNRC73, GTXT73, SFIR73, GREC73, CSEL73, RINF73) with the
// text lengths passed for the caller, and the record buffer they read into.
//
// A record is single-precision words, word 1 its length; integer fields are stored as reals
// and taken with the fraction dropped (word_i) or as the nearest integer (word_n). Every
// accessor is bounded by the words the read delivered, so a short record never hands out
// what an earlier read left in the buffer: words past the record read as 0, and a reader that
// needs them checks `words()` first and stops with its message.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ktr::kln {

inline constexpr int MAXBUF = 1024;   // the readers' record buffer, in words

struct Record {
  std::array<float, MAXBUF> w{};
  int nw = 0;   // words delivered (at most MAXBUF)

  int words() const { return nw; }
  float word(int k) const { return k >= 1 && k <= nw ? w[static_cast<std::size_t>(k - 1)] : 0.0f; }
  // The word with its fraction dropped / rounded to the nearest integer, clamped to 32 bits.
  std::int32_t word_i(int k) const;
  std::int32_t word_n(int k) const;
  void clear() {
    w.fill(0.0f);
    nw = 0;
  }
};

// GRES73 of the record with these keys; the status (0 success).
int gres(std::string_view group, std::initializer_list<int> keys, Record& rec);
// The record reads gres has made so far (what the readers that keep a record save).
std::uint64_t gres_reads();
int gres(std::string_view group, const int* keys, int nkeys, Record& rec);
// The whole record, however long (a record longer than the buffer is read again into a
// vector of its own length, at most `limit` words); the status of the read, 0 on success.
int gres_whole(std::string_view group, std::initializer_list<int> keys, std::vector<float>& out,
               long long limit);
// GNRC73: number of records of the group in the selected superelement; the status.
int gnrc(std::string_view group, int& nrec);
// CSEL73 of hierarchy reference `ref`; the status.
int csel(int ref);
// SFIR73 / GREC73 of a group in sequence; the status.
int sfir(std::string_view group);
int grec(std::string_view group, Record& rec);

// A text record: its name (80 characters) and up to `maxlin` lines of 80 characters.
struct TextRecord {
  std::string name;
  std::vector<std::string> lines;   // each 80 characters, blank-padded
};
// GTXT73 into `text` (the lines it does not deliver keep what they held); the status.
int gtxt(std::string_view group, int key, int maxlin, TextRecord& text);

// RINF73's text of a status, without trailing blanks.
std::string rinf(int status);

// The read-error stop of the selection: " ***ERROR from <routine>, IDGR = <group>", Drevel's
// text of the status, " REFERENCE(S) : " and the keys (I6, 3 blanks between); ends the run.
[[noreturn]] void read_stop(std::string_view routine, std::string_view group, int status,
                            std::initializer_list<int> keys);
// The same block for a record that was read but cannot be used: `why` in place of the text.
[[noreturn]] void record_stop(std::string_view routine, std::string_view group, std::string_view why,
                              std::initializer_list<int> keys);
// Stops the run when a count read from the file (records of a group, or a length) is more
// than the file can hold; `what` names it, `ref` the superelement reference.
void check_count(std::string_view what, long long count, int ref);

}  // namespace ktr::kln
