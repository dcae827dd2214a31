// File documentation: the attached-files table FILE_TABLE that every owner of a project or
// result file registers its file in, the FILST, LISTIN and KLNST statements, and the end-of-run
// print of the table with the listing of the documented input files.
//
// An owner registers a file after a successful open:
//
//   ktr::FileRow& row = ktr::file_row();
//   row.blank();
//   ktr::file_row_field(row.text1, ktr::FILE_TYPE_COL, ktr::FILE_TYPE_LEN, "KLN result file");
//   ...
//   row.text2 = absolute_path;
//   ktr::FILST_ADD();
#pragma once

#include <string_view>

#include "program/run/text.h"

namespace ktr {

// One row: text 1 holds the documentation fields (columns below, 1-based), text 2 the path.
struct FileRow {
  Item text1;
  Name text2;
  void blank() { text1.blank(); text2.blank(); }
};

inline constexpr int FILE_TYPE_COL = 1, FILE_TYPE_LEN = 48;
inline constexpr int FILE_NAME_COL = 49, FILE_NAME_LEN = 48;
inline constexpr int FILE_VERS_COL = 97, FILE_VERS_LEN = 8;
inline constexpr int FILE_DATE_COL = 105, FILE_DATE_LEN = 12;
inline constexpr int FILE_RESP_COL = 117, FILE_RESP_LEN = 9;

// Field of text 1 from column col (1-based), len characters, blank-padded or cut.
void file_row_field(Item& text, int col, int len, std::string_view value);
std::string_view file_row_field(const Item& text, int col, int len);

// FILE_ROW, the new-row buffer an owner fills before FILST_ADD.
FileRow& file_row();
// Appends FILE_ROW to FILE_TABLE, doubling the table when it is full.
void FILST_ADD();
// FILE_ROW becomes the two texts (documentation fields, path) and is appended.
void file_row_add(std::string_view text1, std::string_view text2);
// Prints the attached-files table and, after LISTIN, the documented input files.
void FILST_PRI();
// Copies one input file into the listing between "!START" and "!END" markers; a missing file
// is skipped.
void INPUT_LIST(std::string_view name);

// Rows of FILE_TABLE (1-based) and their count; the count and the capacity are kept in
// STAT_COUNTS as well.
int file_table_count();
int file_table_capacity();
const FileRow& file_table_row(int k);

// LIST_MODE: 0 no listing of input files, 1 LIST=MAIN, 2 LIST=ALL.
int list_mode();

// KLNST records (at most KLNST_MAX): text 1 responsible in columns 1-4, date 5-13, time 14-21;
// text 2 the input file that holds the statement.
inline constexpr int KLNST_MAX = 64;
int klnst_count();
const FileRow& klnst_record(int k);

// Stops the run when a KLNST record differs from the status data of the attached KLN result
// file (`file`: KLN_STAMP of program/feresults/kln_file.h, responsible in columns 1-5, date
// 6-14, time 15-22). KLNST_CHK() of kln_file.h passes the attached file's.
void KLNST_CHK(Text<22> file);

// The statement readers (the one reader signature of program/run/readers.h).
void LISTIN_DMA(int count, Items& items, int len);
void FILST_DMA(int count, Items& items, int len);
void KLNST_DMA(int count, Items& items, int len);

}  // namespace ktr
