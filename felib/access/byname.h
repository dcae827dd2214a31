// Opening a model by file name. The exported forms are in felib/access/api.h.
#pragma once

#include <string>
#include <string_view>

#include "felib/torven/dg.h"

namespace drevel {

// 0; -5 the library could not be started, -1 an unknown extension, -2 the interface file could
// not be read, -3 the bases could not be closed, -4 the KLN file could not be opened, -6 the
// superelement ISUP could not be selected.
i32 DREVELREAD(std::string_view filename, i32 isup);
// Folder part, base name (digits and "H" digits kept with the letter before them) and
// extension of FILENAME. Returns -1.
i32 SplitFileName(std::string_view filename, std::string& prefix, std::string& name, std::string& ext);
// 0; -1 the KLN header could not be updated, -2 the interface file could not be written (the
// file and an older .bak stay as they were: the new file is written under NAME.new and put in
// place only when whole), -3 the bases could not be closed, -4 the last DREVELREAD did not read
// its model whole (or none was read): nothing is written, the bases are closed.
i32 CloseModelFile();
void byname_reset();   // tests: the module as at load

}  // namespace drevel
