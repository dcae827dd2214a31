// The names of the run's OLC-file as the OLCFI statement (program/projectfiles/olcfi.h) gives
// them: NF= new, OF= old, MF= merged, the folder of the previous files and the documentation
// record.
#pragma once

#include "program/run/text.h"

namespace ktr {

struct OlcfiData {
  Name nf_name, mf_name, of_name, pre_folder;
  Item doc;                 // the later record 2: NAME=, VERS=, DATE=, RESP= in columns
  int check_flag = -1;      // CH=
};
OlcfiData& olcfi_data();

}  // namespace ktr
