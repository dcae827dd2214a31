// Numbered units: our own run-time layer in place of Fortran-style I/O.
//
// One unit table for the whole process (this library is shared by ktr and Drevel, so a unit
// opened by one is seen by the other). Every call returns an iostat-like status:
//   0  success
//  <0  end of file (sequential read past the last record)
//  >0  an error; iostat_text() says which. Callers report it, the layer never exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class OpenStatus { Old, New, Replace, Scratch, Append, Unknown };
enum class Form { Formatted, Unformatted };
enum class Access { Sequential, Direct };
enum class Action { ReadWrite, Read, Write };
enum class CloseStatus { Keep, Delete };

// Status values above zero.
enum : int {
  IOS_OK = 0,
  IOS_EOF = -1,
  IOS_NOT_OPEN = 101,       // the unit is not connected
  IOS_ALREADY_OPEN = 102,   // the unit is connected to another file
  IOS_NO_FILE = 103,        // status OLD and the file does not exist
  IOS_FILE_EXISTS = 104,    // status NEW and the file exists
  IOS_OPEN_FAILED = 105,    // the operating system refused the open (see errno text)
  IOS_BAD_RECL = 106,       // direct access without a positive record length
  IOS_BAD_RECORD = 107,     // record number below 1
  IOS_PAST_END = 108,       // direct read of a record beyond the last one written
  IOS_WRITE_FAILED = 109,   // a write could not complete (disk full, ...)
  IOS_READ_FAILED = 110,    // the operating system failed a read
  IOS_WRONG_ACCESS = 111,   // sequential call on a direct unit or the reverse
  IOS_WRONG_FORM = 112,     // formatted call on an unformatted unit or the reverse
  IOS_BAD_FRAME = 113,      // unformatted sequential record with a broken length frame
  IOS_READ_ONLY = 114,      // write on a unit opened for reading
  IOS_BAD_UNIT = 115,       // unit number outside 0..MAX_UNIT
  IOS_WRITE_ONLY = 116,     // read on a unit opened for writing only
  IOS_BAD_SPEC = 117,       // contradictory open (e.g. Action::Read with NEW, REPLACE, SCRATCH)
  IOS_FILE_IN_USE = 118,    // the file is connected to another unit that writes it
  IOS_CANNOT_POSITION = 119,// rewind or backspace on a terminal or pipe
  IOS_REC_TOO_LONG = 120,   // more bytes than the record length, or a record of 2 GiB or more
};

// Highest unit number the table holds (ktr uses 99 + i for the STEP file of stage i).
constexpr int MAX_UNIT = 9999;

struct OpenSpec {
  std::string path;                 // trailing blanks dropped; ignored for Scratch
  OpenStatus status = OpenStatus::Unknown;
  Form form = Form::Formatted;
  Access access = Access::Sequential;
  Action action = Action::ReadWrite;
  int recl_words = 0;               // direct access: record length in 4-byte words
  // With New: the path is a temporary name of the process's own (a lasting file written under
  // NAME.new): whatever is there goes and the file is made anew, never opened through a link
  // (make_temp_file). A failed open gives IOS_OPEN_FAILED with errno set.
  bool temp_name = false;
  // With Old or Append: the unit is connected to a duplicate of this open descriptor of the
  // process (the one a name such as /dev/stdout stands for, own_descriptor in os.h), written
  // where the descriptor stands, so that its file position is shared; the name is not opened.
  int descriptor = -1;
  // With descriptor: it is the process's own descriptor of the regular file at `path` (one a
  // unit of this process had open, unit_dup_descriptor), connected as that file itself, with
  // positions and direct records of its own: a file kept through its descriptor where it
  // would otherwise be opened again by its name.
  bool descriptor_file = false;
};

// Units 5 and 6 are connected to standard input and standard output from the start (and 0 to
// standard error). Open statuses:
//   Old      the file must exist               New      the file must not exist (it is made)
//   Replace  made anew, an old file discarded  Scratch  a unique unnamed file, gone at close
//   Append   must exist; positioned at its end Unknown  opened when present, else made
// A ReadWrite open of a file that may only be read falls back to reading (writes then give
// IOS_READ_ONLY). Reopening the file already connected to the unit reconnects it with the new
// request, and a file may take over units 0, 5 and 6 from the standard streams; a unit connected
// to another file gives IOS_ALREADY_OPEN. Several units may read one file; a file that another
// unit has written (or made), or a REPLACE or APPEND of a file another unit holds, gives
// IOS_FILE_IN_USE.
// A scratch file is unlinked as soon as it is made, so it is gone with the unit or with the
// process, however that ends.
// Not thread safe: units are used from the one thread that runs the program (the writers of
// write-behind touch only what they were handed).
int unit_open(int unit, const OpenSpec& req);
// The system's reason of the last unit_open when it gave IOS_OPEN_FAILED (an errno), else 0;
// and then the absolute path it was opening (a scratch file: the template of its name).
int unit_open_errno();
const std::string& unit_open_failed_path();
// Exchanges the connections of two unit numbers (either may be unconnected), with their
// positions and buffers: a file kept open on a spare unit is brought to a working unit
// without a close and an open.
int unit_swap(int a, int b);
// Closing a unit that is not open is no error (returns 0). A scratch unit is always deleted.
int unit_close(int unit, CloseStatus how = CloseStatus::Keep);
void unit_close_all(int except = -1);   // flushes and closes every unit but `except`
                                        // (scratch files deleted)
void unit_flush_all();
int unit_flush(int unit);
// A duplicate of the descriptor the unit holds (the caller closes it), -1 when the unit is not
// open on a file: the file kept across a close of the unit (OpenSpec::descriptor_file).
int unit_dup_descriptor(int unit);
// From now on the data written to the unit's file is put on its way to the disk every few
// megabytes, so that the sync that ends the file waits for its last stretch only. For a kept
// file whose records are written for the last time from here on (written again, a record
// would go to the disk twice); scratch files and streams are left alone. Durable: for a file
// whose final sync the run waits for, the data are moreover put on the disk in the background
// while the unit writes behind (below).
enum class PushMode { Writeback, Durable };
void unit_push_writeback(int unit, PushMode mode = PushMode::Writeback);
// The data a unit with early writeback wrote so far go on their way to the disk now, not only
// every few megabytes; the call does not wait for them. For a file written to its end long
// before its sync: the sync then finds them on the disk. A failed write is reported as ever,
// at the unit's next call. Any other unit is left alone.
void unit_write_out(int unit);
// Write-behind: while the process has more than one design thread (platform/threads), a unit
// connected to a file that its open made (NEW, REPLACE, UNKNOWN of a missing file, SCRATCH)
// and that has written 4 MB to it hands its further output to a writer thread in chunks of a
// megabyte and goes on at once; a few chunks a unit at most are on their way. The unit
// behaves as if every write had reached the file: a read of the unit sees every earlier
// write, and a flush, a close, a size or record count, a rewind or backspace wait for what is
// pending. A write the writer could not do is recorded among the file failures as a write on
// the unit's own thread would be, and the unit's next call (its close at the latest) gives
// IOS_WRITE_FAILED, as does every later one. With one design thread every write goes to the
// file in the call that makes it. A reader of the file by its path flushes the unit first.
// A unit with durable early writeback (unit_push_writeback) that writes behind has its data put
// on the disk (on a thread of its own, through a file description of its own) every 8 MB its
// writers wrote: the stretch of the file those bytes lie in, and then the disk's cache, so that
// the sync that ends the file is short; while such a sync runs the writers start no early
// writeback. A sync that fails counts as a failed write of the unit (recorded "when
// syncing"): a sync of the file through another description might no longer be told.
// unit_flush, unit_rec_reader and the close wait for a sync on its way and report its
// failure; one not yet begun is dropped.
bool unit_writes_behind(int unit);
// A unit that would write behind once it has written its first megabytes does so from now on:
// for a file that is large from its first records on (the OLC-file being made), whose first
// megabytes are then not written in the calls that make them. Any other unit is left alone.
void unit_write_behind_now(int unit);
// Where no writer thread can be started (no memory for its stack, a limit of processes), a
// unit that was to write behind goes on writing in the calls that make its writes, as with one
// design thread, and `notice` (when set) is called with the system's reason, on the unit's
// thread, at each unit that finds no writer.
using BehindRefusedFn = void (*)(const std::string& reason);
void on_behind_refused(BehindRefusedFn notice);
// For tests and benchmarks: units opened from now on write behind (on) after `after` bytes
// (after the usual 4 MB when `after` is negative), or never (off), in place of the choice of
// the thread policy.
void set_write_behind(bool on, std::int64_t after = -1);
// For tests: the call that puts the bytes [off, off + bytes) of a unit's file on the disk in the
// background, the stretch the unit's writers wrote since the last such call (null: the usual
// one again; it returns 0, or -1 with errno set), and the bytes written after which one is made
// (the usual 8 MB when `every` is negative).
using SyncCall = int (*)(int fd, std::int64_t off, std::int64_t bytes);
void set_background_sync(SyncCall sync, std::int64_t every = -1);
// The listing of a run, kept so that it can be followed while the run goes on (tail -f) and
// holds what was printed however the run ends: the unit's whole lines reach its file at the
// 64th line since the last write to the file (a page) and at the first line once a second has
// passed since then, and it never writes behind. A write that fails keeps its lines for the
// next write, which tries again (a full disk may have room again once the run removes its
// half-written files); the failure is recorded all the same. One unit at a time: a later call
// follows its unit instead. A unit that connects the followed file again after its close
// (the listing appended to again) is followed again.
void unit_follow(int unit);
int unit_followed();   // the followed unit, -1 when none
// For a signal handler (async-signal-safe, no allocation): puts the followed unit's lines not
// yet in its file there, then `text` after them. Nothing when no unit is followed.
void unit_follow_last_words(const char* text, std::size_t n);
// Rewind: to the first record (no effect on a direct unit). Backspace: one record back; after
// the end of the file was met, back in front of the end; after a write the file ends with the
// record written. Both give IOS_CANNOT_POSITION on a terminal or pipe.
int unit_rewind(int unit);
int unit_backspace(int unit);

bool unit_is_open(int unit);
std::vector<int> units_open();      // the connected unit numbers, ascending
std::string unit_path(int unit);    // absolute path of the connected file, "" when not open
int unit_recl_words(int unit);      // 0 when not a direct unit
int unit_of_file(std::string_view path);  // the unit the file is connected to, -1 when none

// Absolute paths of every file this process brought into existence through unit_open (NEW,
// REPLACE, UNKNOWN of a missing file), make_unique_file or copy_file (a target that was not
// there before), in creation order, so the run's
// clean-up can delete only files the run itself created. Unnamed scratch files are not listed.
std::vector<std::string> files_created();
void note_file_created(std::string_view path);   // for files made by other means

// Work files: files a part of the process made for its own use (solver scratch, message logs)
// and marks for deletion at the end of the run. The end of a run deletes work files only, so a
// user's file that merely looks like one is never touched. Paths are kept absolute.
void note_work_file(std::string_view path);
bool is_work_file(std::string_view path);
void forget_work_file(std::string_view path);
void clear_work_files();

// Files that could not be written or closed: one line each ("when writing file <path> :
// <reason>"), in the order met, each file and operation once. A write or close that fails on a
// file of this process is recorded whatever its caller does with the status, so that the end
// of the run (end_run) can never report success over a lost write.
std::vector<std::string> file_failures();
void clear_file_failures();
// What the system refused a library of this process that keeps its own descriptors (Drevel's
// files: a scratch file that could not be made or written), one line each as file_failures
// words them, in the order met. For the report of the library's caller only: a refusal does
// not by itself fail the run, as the library returns its own status.
void note_refusal(std::string_view path, const char* op, int err);
std::vector<std::string> refusals();

// New files a run is making that must not outlive a failed run (a new OLC-file, a DEC set
// under its temporary name): end_run with a non-zero status removes every one still noted,
// after closing the units, so a failed run leaves none of them, complete or not, and the next
// run can make them anew. Paths are kept absolute.
void note_new_output(std::string_view path);
void forget_new_output(std::string_view path);
void remove_new_outputs();

// Files updated in place: a file that a run attaches and changes where it lies (an old
// OLC-file, the files of an old design-case set) is named with watch_in_place. Before the
// first byte the process writes to it, a marker "<path>.updating" is made beside it and put on
// the disk (with its folder's entry); when the last unit holding the file is closed with every
// write, the sync and the close done, the file's data are put on the disk and the marker is
// removed. So a run killed while it updates the file, one whose write, sync or close of it
// failed, and a run that ends with a failed status (end_run calls keep_update_markers) after
// it began to update the file leave the marker, and the file holds the records written up to
// the stop. A marker that is there when the file is watched is an earlier run's: it stays
// whatever this run does (its writes cannot make the file whole again), and watch_in_place
// says so (true); a new file that a failed run removes loses its marker too. The marker is a
// plain file of one line; no copy of the updated file is made.
std::string update_marker_of(std::string_view path);
bool watch_in_place(std::string_view path);
void keep_update_markers();
void forget_in_place();   // for tests: nothing watched, markers removed again at a close

// Sequential formatted. A read returns one line without its line end; a trailing CR is
// dropped; a last line without a newline is still a record. With declared_len > 0 the
// line is cut to, or padded with blanks to, that length, and only that much of it is ever
// held: the rest of the line is skipped. A line of more than 1 MiB gives IOS_REC_TOO_LONG
// (a file without line ends, /dev/zero), in bounded memory and time. Reading is buffered: no system call
// per line and no allocation once the string has the capacity. A write on a sequential unit
// makes its record the last one of the file (what followed is cut off), as in Fortran.
// Output is buffered and reaches the file at a flush, a close, a read on the unit, end_run or
// the process end; the standard streams are written through at once.
int unit_read_line(int unit, std::string& line, std::size_t declared_len = 0);
// The same, and `cut` tells whether the part of the line past declared_len that was skipped
// held anything but blanks, tabs and a CR.
int unit_read_line(int unit, std::string& line, std::size_t declared_len, bool& cut);
// Writes one record: the text and a line end.
int unit_write_line(int unit, std::string_view line);
// Writes text with no line end (a prompt on the console).
int unit_write_text(int unit, std::string_view text);

// Direct access: record n lives at byte (n-1)*4*recl (64-bit offsets). A write of fewer bytes
// than the record length zero-fills the rest; a read may take fewer bytes than the record; a
// record never written (inside the file) reads as zeros; a read beyond the last record gives
// IOS_PAST_END; more bytes than the record length IOS_REC_TOO_LONG; a write that cannot
// complete (disk full) IOS_WRITE_FAILED. Words are stored as in memory (little-endian).
int unit_read_rec(int unit, std::int64_t rec, void* buf, std::size_t bytes);
int unit_write_rec(int unit, std::int64_t rec, const void* buf, std::size_t bytes);
// unit_write_rec of the record whose bytes are `head` then `tail` (zeros past them to the
// record length): where the unit writes behind, the two go to the writers' buffers from where
// they stand, without being joined in a buffer of the caller's first.
int unit_write_rec_parts(int unit, std::int64_t rec, const void* head, std::size_t head_bytes, const void* tail,
                         std::size_t tail_bytes);
// Writes `count` whole records from record `first` on in one transfer (buf holds count times
// the record length): a copy that fills a file record after record without a system call per
// record.
int unit_write_recs(int unit, std::int64_t first, const void* buf, std::size_t count);
// Keeps space on the disk for the unit's file up to `bytes` without changing its size, so that
// a file about to be filled is written faster; the space not written by the close goes back.
// Where the file system cannot keep space, nothing.
void unit_reserve(int unit, std::int64_t bytes);
// unit_write_recs from a buffer of words (at least count times the record length) that the
// caller gives up: where the unit writes behind, the buffer itself goes to the writers, no copy
// made of it, and `words` comes back empty or as a buffer they are done with, one handed on
// before by this call on the same unit, as it was handed on; else the records are written from
// it as unit_write_recs writes them and `words` stays as it is.
int unit_write_recs_handing(int unit, std::int64_t first, std::size_t count, std::vector<std::uint32_t>& words);
// Reads `count` whole records from record `first` on in one transfer (buf holds count times
// the record length); records past the end of the file give IOS_PAST_END.
int unit_read_recs(int unit, std::int64_t first, void* buf, std::size_t count);
// Up to `max` whole records from record `first` on in one transfer, as many as the file holds
// (their count in `got`): the file's size is looked at again only where the one known falls
// short of them. IOS_PAST_END when the file holds not even record `first`.
int unit_read_recs_upto(int unit, std::int64_t first, void* buf, std::size_t max, std::size_t& got);
// Whole-record reads of a direct unit on another thread: the unit's descriptor and record
// length, taken by unit_rec_reader on the thread that owns the units (IOS status as a direct
// read would give it). rec_reader_read is one positioned read of `count` records from `first`
// on that touches no unit state, so it may run on any thread while the unit stays connected
// (not closed or swapped meanwhile). IOS_OK only when every byte came; any other status tells
// nothing more: unit_read_recs on the owning thread gives the report.
struct RecReader {
  int fd = -1;
  std::size_t recl = 0;   // bytes
};
int unit_rec_reader(int unit, RecReader& r);
int rec_reader_read(const RecReader& r, std::int64_t first, void* buf, std::size_t count);
// Bytes offset .. offset+bytes-1 of record rec, the rest of the record untouched (a slice of a
// long record, moved without the whole record): offset + bytes must lie within the record
// length (IOS_REC_TOO_LONG otherwise); a read beyond the end of the file gives IOS_PAST_END.
int unit_read_rec_part(int unit, std::int64_t rec, std::size_t offset, void* buf, std::size_t bytes);
int unit_write_rec_part(int unit, std::int64_t rec, std::size_t offset, const void* buf, std::size_t bytes);
std::int64_t unit_rec_count(int unit);   // whole records in the file, -1 when not a direct unit
std::int64_t unit_file_size(int unit);   // bytes in the connected file (after a flush), -1 when
                                         // not open or not a regular file
// The line ends before the current position of a formatted sequential unit on a regular file:
// after a line has been read, that line's number. -1 for any other unit. Counts the file from
// its start, so it is for messages, not for a loop.
std::int64_t unit_lines_before(int unit);

// Unformatted sequential: each record framed by its byte length (4 bytes, little-endian)
// before and after; a length that does not fit the file or a trailer that differs from the
// header gives IOS_BAD_FRAME. Records of 2 GiB or more are refused (IOS_REC_TOO_LONG).
int unit_read_urec(int unit, std::string& bytes);
int unit_write_urec(int unit, const void* buf, std::size_t bytes);

// A short text for a status, for the standard file-failure reports.
std::string iostat_text(int status);

}  // namespace plat
