// The NONLI value the STEP files store: NSR=, the maximum number of analysis runs (0 after
// "INI"). The NONLI reader sets it.
#pragma once

namespace ktr {

int& NONLI_NSR();

}  // namespace ktr
