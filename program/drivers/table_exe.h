// The table driver (table_exe.cpp).
#pragma once

#include "program/tables/table_entries.h"

namespace ktr {

// --- The driver (table_exe.cpp) ---
void TABLE_EXE();
// Closes the print unit and opens the file of request ireq on it.
void TABLE_REDIR(int& ireq);

}  // namespace ktr
