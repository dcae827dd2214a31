// RDSRCH (duplicate result definitions), LINEX and IGINDX.
#include <cmath>
#include <map>
#include <vector>

#include "felib/access/results.h"

namespace drevel {

namespace {

struct DefinitionGroup {
  const char* def;
  std::vector<const char*> results;
  int ref_word;   // word of the result records that holds the definition's reference
};

const std::vector<DefinitionGroup>& definition_groups() {
  static const std::vector<DefinitionGroup> t = {
      {"RDSTRESS", {"RVSTRESS"}, 5},
      {"RDFORCES", {"RVFORCES"}, 5},
      {"RDSTRAIN", {"RVSTRAIN"}, 5},
      {"RDNODRES", {"RVNODDIS", "RVNODVEL", "RVNODACC", "RDMLFACT"}, 4},
  };
  return t;
}

constexpr i32 MAX_DEFINITIONS = 7500;

void say(const std::string& line) { dhs_print(line); }

}  // namespace

void RDSRCH(i32 ipack, i32& ierr) {
  ierr = 0;
  static float buf[1000];
  auto torven_error = [&](i32 st) {
    say("     DREVEL error in RDSRCH:");
    say("     " + status_text(st, 80));
    ierr = st;
  };
  for (const DefinitionGroup& g : definition_groups()) {
    const std::string def = fixed_text(g.def, 8);
    i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0, st = 0;
    GNRC73(def, nrec, maxref, nkey, st);
    if (st < 0) return torven_error(st);
    if (st != 0) continue;
    if (nrec < 5) return;
    if (maxref[0] > MAX_DEFINITIONS) {
      say("     " + def + " contain" + I(8, nrec) + " records.");
      say("     More than" + I(8, MAX_DEFINITIONS) + " records cannot be processed in RDSRCH.");
      return;
    }
    // Every definition maps to the first one of equal length and equal words from word 3 on,
    // each taken as the nearest integer. A definition longer than the buffer keeps its own.
    std::vector<i32> map(static_cast<std::size_t>(maxref[0]) + 1, 0);
    std::map<std::vector<i64>, i32> first_of;
    std::vector<i32> duplicates;
    for (i32 h = 1; h <= maxref[0]; ++h) {
      i32 nw = 0;
      GRES73(def, nw, &h, 1, buf, 1000, st);
      map[static_cast<std::size_t>(h)] = h;
      if (st < 0) return torven_error(st);
      if (st != 0) continue;
      std::vector<i64> words;
      words.reserve(static_cast<std::size_t>(nw));
      words.push_back(nw);
      for (i32 k = 3; k <= nw; ++k) words.push_back(nint(buf[k - 1]));
      auto [it, fresh] = first_of.emplace(std::move(words), h);
      if (!fresh) {
        map[static_cast<std::size_t>(h)] = it->second;
        duplicates.push_back(h);
      }
    }
    if (!duplicates.empty()) {
      say("     Duplicate " + def + (ipack < 2 ? " definitions exists." : " definitions will be packed."));
      if (ipack >= 1) {
        // The result records point at the kept definitions before any definition goes.
        for (const char* rg : g.results) {
          const std::string res = fixed_text(rg, 8);
          SFIR73(res, 0, st);
          if (st < 0) return torven_error(st);
          if (st != 0) continue;
          say("     " + res + " records will be modified.");
          for (;;) {
            std::string nm = res;
            i32 nw = 0, maxbuf = 1000;
            GREC73(nm, nw, buf, maxbuf, st);
            if (st == 7303) break;
            if (st < 0) return torven_error(st);
            if (st != 0 && st != 7304 && st != 7351 && st != 7352) break;
            if (nw < g.ref_word || nw < 3) continue;
            const i32 r = nint32(buf[g.ref_word - 1]);
            if (r < 1 || r > maxref[0] || map[static_cast<std::size_t>(r)] == r) continue;
            const float to = static_cast<float>(map[static_cast<std::size_t>(r)]);
            const i32 keys[2] = {nint32(buf[1]), nint32(buf[2])};
            i32 nval = 1, pst = 0;
            PREM73(res, nint32(buf[0]), keys, 2, g.ref_word, &to, nval, pst);
            if (pst < 0) return torven_error(pst);
          }
        }
        if (ipack >= 2)
          for (i32 p : duplicates) {
            i32 nw = 0, dst = 0;
            DREC73(def, nw, &p, 1, dst);
            if (dst < 0) return torven_error(dst);
          }
      }
    }
    GNRC73(def, nrec, maxref, nkey, st);
    if (st < 0) return torven_error(st);
    if (nrec >= 6) {
      say("     " + def + " still contain" + I(8, nrec) + " records.");
      say("     More than 5 records may cause problems in transfer to PELDRIX database.");
    }
  }
}

void LINEX(float y1, float y2, float x1, float x2, float& a, float& b) {
  if (std::abs(x1 - x2) > 1.0E-25f) {
    a = (y1 - y2) / (x1 - x2);
    b = (y2 * x1 - y1 * x2) / (x1 - x2);
  } else {
    a = 0.0f;
    b = (y1 + y2) / 2.0f;
  }
}

i32 IGINDX(i32 ival, i32 n, const i32* list) {
  for (i32 i = 0; i < n; ++i)
    if (list[i] == ival) return i + 1;
  return 0;
}

}  // namespace drevel
