// Thin C++ wrappers over the exported environment routines of felib/environment/api.h, for
// callers such as ktr: texts as std::string_view in, std::string out, values by value. Each
// wrapper passes the text lengths itself, so no text is ever read past its end. Nothing here
// reaches inside Drevel; these are the same routines a Fortran or C caller links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "felib/environment/api.h"

namespace drevel_call {

// ---- message library ----
inline void msg_start(int print_unit, int nstars = 5, int mstaru = 2) {
  std::int32_t u = print_unit, s = nstars, m = mstaru;
  MESSAG(&u, &s, &m);
}
inline void msg_put(std::string_view text) { MSGPUT(text.data(), text.size()); }
inline void msg_txt(std::string_view text) { MSGTXT(text.data(), text.size()); }
inline void msg_int(std::int32_t value) { MSGINT(&value); }
inline void msg_dbl(double value) { MSGDBL(&value); }
inline void msg_rea(float value) { MSGREA(&value); }
inline void msg_apt(int nspace, std::string_view text) {
  std::int32_t n = nspace;
  MSGAPT(&n, text.data(), text.size());
}
inline void msg_use(int severity) {
  std::int32_t s = severity;
  MSGUSE(&s);
}
inline void msg_clear() { MSGCLR(); }
// Line 1 of the buffer, removed from it, without trailing blanks; false when the buffer is empty.
inline bool msg_fetch(std::string& line) {
  char text[80];
  std::int32_t len = 0;
  MSGFTC(text, &len, sizeof text);
  if (len < 0) return false;
  line.assign(text, static_cast<std::size_t>(len));
  return true;
}

// ---- program environment ----
inline void prm_put(std::string_view name, std::string_view value) {
  QLPRMS("PUT", name.data(), const_cast<char*>(value.data()), 3, name.size(), value.size());
}
// The stored value without trailing blanks; empty when there is none.
inline std::string prm_get(std::string_view name) {
  char value[90];
  QLPRMS("GET", name.data(), value, 3, name.size(), sizeof value);
  std::size_t n = sizeof value;
  while (n > 0 && value[n - 1] == ' ') --n;
  return std::string(value, n);
}
// The I/O status of the open, 0 on success.
inline int open_seq(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
                    std::string_view status, std::string_view form = "FORMATTED") {
  std::int32_t u = unit, ierr = 0;
  OPENSQ(&u, prefix.data(), name.data(), ext.data(), status.data(), form.data(), &ierr, prefix.size(),
         name.size(), ext.size(), status.size(), form.size());
  return ierr;
}
inline int close_seq(int unit) {
  std::int32_t u = unit, ierr = 0;
  CLOSSQ(&u, &ierr);
  return ierr;
}
// The identification block: NLINES lines of LEN characters.
inline std::vector<std::string> id_block(std::string_view prog, std::string_view vers,
                                         std::string_view vtext, int nlines, std::size_t len) {
  std::int32_t n = nlines;
  std::string text(static_cast<std::size_t>(nlines > 0 ? nlines : 0) * len, ' ');
  WRDATX(prog.data(), vers.data(), vtext.data(), &n, text.data(), prog.size(), vers.size(),
         vtext.size(), len);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k * len < text.size(); ++k) lines.push_back(text.substr(k * len, len));
  return lines;
}

// ---- element tables and matrices (32-bit reals by columns) ----
// The dimension of an element type; IERR -1 for a type the library does not know.
inline int element_dim(int type, int& ierr) {
  std::int32_t t = type, d = 0, e = 0;
  ELBDIM(&t, &d, &e);
  ierr = e;
  return d;
}
inline int element_nodes(int type, int& ierr) {
  std::int32_t t = type, n = 0, e = 0;
  ELBNNE(&t, &n, &e);
  ierr = e;
  return n;
}
// AINV = A^-1 for an N by N matrix; 0, -1 (N below 1) or -2 (singular).
inline int invert(const float* a, int n, float* ainv) {
  std::vector<float> work(static_cast<std::size_t>(n > 0 ? n * (n + 2) : 1));
  std::vector<std::int32_t> ipiv(static_cast<std::size_t>(n > 0 ? n : 1));
  std::int32_t nn = n, ierr = 0;
  MTXINV(a, &nn, ainv, work.data(), ipiv.data(), &ierr);
  return ierr;
}

}  // namespace drevel_call
