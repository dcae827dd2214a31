/*
 * Builds the legend as one string, appending its sections in a fixed order, the coded lists headed
 * by a $LABELS line. plot_legend_text tests the optional lists and flags of PlotLegend and leaves
 * out a list that is absent or switched off, while the small helpers append to the same string and
 * set the column widths. The two case-text functions only shape a text and touch no legend.
 */
#include "program/plotfiles/plot_legend.h"

#include <algorithm>
#include <cmath>

#include "platform/edit.h"
#include "program/run/text.h"

namespace ktr {

namespace {

void code_field(std::string& s, long long v) {
  const std::size_t at = s.size();
  plat::put_I(s, 0, v);
  // Measured from where the field began; a number longer than 12 characters is kept whole.
  s.resize(at + std::max<std::size_t>(12, s.size() - at), ' ');
}

void key(std::string& s, std::string_view name) {
  s += "$LABELS ";
  s += name;
  s += "$\n";
}

void text_list(std::string& s, std::string_view name, const std::vector<std::string>& list, std::size_t width) {
  key(s, name);
  for (std::size_t k = 0; k < list.size(); ++k) {
    code_field(s, static_cast<long long>(k) + 1);
    s += ' ';
    std::string e = list[k].substr(0, width);
    e.resize(width, ' ');
    s += e;
    s += '\n';
  }
}

// real: F9.3 and three blanks; otherwise the level cut towards zero as a code field.
void level_list(std::string& s, std::string_view name, const std::vector<float>& levels, std::size_t slots, bool real) {
  key(s, name);
  // With NUMLEV 64 and three levels in use, slots is 65 and codes 4 to 65 are written as 0; a list
  // longer than slots is written in full.
  const std::size_t n = std::max(slots, levels.size());
  for (std::size_t k = 0; k < n; ++k) {
    const float v = k < levels.size() ? levels[k] : 0.0f;
    code_field(s, static_cast<long long>(k) + 1);
    s += ' ';
    if (real) {
      plat::put_F(s, 9, 3, v);
      s += "   ";
    } else {
      // Converting NaN or infinity to an integer is undefined, so these become 0; 2.9 becomes 2
      // and -2.9 becomes -2.
      code_field(s, std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0);
    }
    s += '\n';
  }
}

void fixed(std::string& s, std::string_view name, std::initializer_list<std::string_view> lines) {
  key(s, name);
  int code = 0;
  for (std::string_view l : lines) {
    plat::put_I(s, 0, code++);
    s += std::string(19, ' ');
    s += l;
    s += '\n';
  }
}

}  // namespace

std::string legend_case_text(std::string_view text80) {
  std::string t(text80.substr(0, std::min<std::size_t>(80, text80.size())));
  // Padding first keeps the fixed substr positions below in range for a short or empty text.
  t.resize(80, ' ');
  const std::string_view head = std::string_view(t).substr(0, 20);
  const std::size_t n = len_trim(head);
  std::string out(20 - n, ' ');
  out += head.substr(0, n);
  if (t.substr(15, 4) != "  * ") out += " DEG ";
  // Character 21 is dropped: the result has 79 characters, or 84 with " DEG ".
  out += t.substr(21);
  return out;
}

std::string legend_step_text(std::string_view name80, std::string_view text80) {
  std::string name(name80.substr(0, std::min<std::size_t>(80, name80.size())));
  const std::size_t n = len_trim(name);
  std::string out(80 - n, ' ');
  out += name.substr(0, n);
  std::string t(text80.substr(0, std::min<std::size_t>(80, text80.size())));
  t.resize(80, ' ');
  return out + t;
}

std::string plot_legend_text(const PlotLegend& l) {
  std::string s = "$KESTRUN_v";
  std::string v = l.version.substr(0, 11);
  v.resize(11, ' ');
  s += v + "$\n";
  s += "$ELEM_BLOCK_ID_TO_FHNODE_BLOCK_ID$\n";
  for (int p = 1; p <= l.parts; ++p) {
    // With three parts the pairs are 1-4, 2-5 and 3-6.
    code_field(s, p);
    s += ' ';
    code_field(s, p + l.parts);
    s += '\n';
  }
  // A negative NUMLEV counts as 0, so slots is at least 1 and slots - 1 for RECON cannot wrap
  // around.
  const std::size_t slots = static_cast<std::size_t>(std::max(0, l.numlev) + 1);
  if (l.cmat) text_list(s, "LABEL-CMAT", *l.cmat, 10);
  if (l.rebar_labels_on && l.rebar_labels) text_list(s, "LABEL-REBAR", *l.rebar_labels, 16);
  // A tendon overflow drops only the areas further down; a stirrup overflow drops labels and areas
  // alike.
  if (l.tendon_labels) text_list(s, "LABEL-TENDON", *l.tendon_labels, 16);
  if (!l.stirrup_overflow && l.stirrup_labels) text_list(s, "LABEL-SHEAR  ", *l.stirrup_labels, 16);
  if (l.thickness_labels_on && l.thickness) level_list(s, "THICKNESS", *l.thickness, slots, true);
  if (l.rebar_labels_on && l.rebar_area) level_list(s, "AREA-REBAR", *l.rebar_area, slots, false);
  if (l.recon_area) level_list(s, "AREA-RECON", *l.recon_area, slots - 1, false);
  if (!l.tendon_overflow && l.tendon_area) level_list(s, "AREA-TENDON", *l.tendon_area, slots, false);
  if (!l.stirrup_overflow && l.stirrup_area) level_list(s, "AREA-SHEAR  ", *l.stirrup_area, slots, false);
  if (l.cases.size() > 1) {
    key(s, "GDC");
    s += "0                   None\n";
    for (std::size_t c = 0; c < l.cases.size(); ++c) {
      // Index 0 is plot case 1 and gets code 3, the number plot_states gives its result state.
      code_field(s, static_cast<long long>(c) + 3);
      s += ' ';
      s += l.cases[c];
      s += '\n';
    }
  }
  fixed(s, "CZ-FA", {"No Compr. Zone", "FACE 0", "FACE 1", "FACE 2", "Full Compr. Zone", "No Criteria specified"});
  fixed(s, "CT-FA", {"No Crack", "FACE 1", "FACE 2"});
  fixed(s, "NC-FA", {"FA-CZ 0", "FA-CZ 1", "FA-CZ 2", "Full Compr. Zone", "FA-CT 1", "FA-CT 2"});
  // A backslash and the digit 0, two ordinary characters, not a NUL byte.
  s += "\\0";
  return s;
}

}  // namespace ktr
