#include "program/drivers/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/run_lock.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/drivers/dispatch.h"
#include "program/common/design_parameters.h"
#include "program/common/olc_layout.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/run_reset.h"

namespace ktr {

namespace {

constexpr int CONSOLE_IN = 5;
constexpr int CONSOLE_OUT = 6;
constexpr std::string_view RULE70 =
    "----------------------------------------------------------------------";
constexpr std::string_view RULE80 =
    "--------------------------------------------------------------------------------";
constexpr std::string_view STARS50 = "**************************************************";

void console(std::string_view text) { plat::unit_write_line(CONSOLE_OUT, text); }
// Free-format output of one text: the line starts with one blank.
void console_free(std::string_view text) { console(std::string(" ").append(text)); }

[[noreturn]] void stop_start_up() { plat::end_run(EXIT_ERROR); }

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

void valid_arguments() {
  console_free(STARS50);
  console_free("VALID ARGUMENTS ARE:");
  console_free("   name.INP               : Input file for excecution of Kestrun");
  console_free("                            Output file will be name.OUT");
  console_free("                            (written as name.out, in lower case)");
  console_free("   nameIN.INP nameOUT.OUT : Input and output file for excecution of Kestrun");
  console_free("   -V                     : Print the program version number");
  console_free("   -v                     : Print the program version number, as -V");
  console_free("   -h, --help             : Print these lines");
  console_free(STARS50);
}

// A run that cannot start says why and how to call the program.
void usage_block(std::string_view reason, std::string_view name) {
  console("");
  console(std::string(reason).append(name));
  console_free("Execution stopped");
  console("");
  valid_arguments();
}

// An input that is no regular file (a folder, a FIFO, a device, a socket, or a link to one)
// stops the start naming what it is: a FIFO or a device would hold the run, waiting on a
// writer that may never come, and the input is read more than once.
void refuse_input_node(std::string_view name, const std::string& kind) {
  console("");
  console(std::string(" error : input  file is ").append(kind).append(", not a regular file : ").append(name));
  console_free(" execution stopped");
  stop_start_up();
}

void input_is_regular(std::string_view name) {
  if (const std::string kind = plat::node_kind(name); !kind.empty()) refuse_input_node(name, kind);
}

void open_input(int unit, std::string_view name) {
  // Read only, and never waiting at the open: a FIFO put at the name since it was looked at is
  // refused as well, where an open for writing would hold its own write end and never end.
  const std::string path(trimmed(name));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    input_is_regular(path);
    refuse_input_node(name, S_ISDIR(st.st_mode) ? "a folder" : "no regular file");
  }
  int ios = plat::IOS_OPEN_FAILED;
  // A file another unit of the process holds is not taken as the input (as the unit layer's
  // open refuses it).
  if (plat::unit_of_file(plat::abs_path(path)) >= 0) {
    ios = plat::IOS_FILE_IN_USE;
  } else if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    plat::OpenSpec req;
    req.path = path;
    req.status = plat::OpenStatus::Old;
    req.form = plat::Form::Formatted;
    req.access = plat::Access::Sequential;
    req.action = plat::Action::Read;
    req.descriptor = fd;
    req.descriptor_file = true;
    ios = plat::unit_open(unit, req);
  }
  if (fd >= 0) ::close(fd);
  if (ios != 0) {
    console("");
    console(std::string(" error when opening input  file : ").append(name));
    console_free(" execution stopped");
    stop_start_up();
  }
  // What the records of the run's holds say it is.
  plat::hold_record_run(plat::abs_path(name));
}

void open_output(int unit, std::string_view name) {
  // A name longer than the name field would open another file than the one asked for.
  const bool too_long = name.size() > NAME_LEN;
  // The listing is the run's before it is made: a second run that would write it (the same
  // input again, another spelling of it, another input given the same listing) stops here
  // and leaves it as it is. The run's own standard output is no name to hold.
  if (!too_long && plat::own_descriptor(name) < 0) {
    const plat::HoldOutcome h = plat::hold_name(name);
    if (h.state != plat::HoldState::Held) {
      console("");
      console(" error : " + h.head + " :");
      console("    " + h.who);
      console("    " + h.hint);
      console_free(" execution stopped");
      stop_start_up();
    }
  }
  if (too_long || OPEN_SEQ(unit, name, "FORMATTED", "NEW") != 0) {
    console("");
    console(std::string(" error when opening output file : ").append(name));
    std::string why = too_long ? "the name is longer than any path the system takes"
                               : plat::write_refusal(name);
    if (why.empty()) why = open_refusal();
    if (!why.empty()) console("    " + why);
    console_free(" execution stopped");
    stop_start_up();
  }
  // The listing is written as it is printed, so a stopped run keeps it.
  plat::unit_follow(unit);
}

void listing_header(int unit, std::string_view date, std::string_view time,
                    std::string_view folder, std::string_view in_name, std::string_view out_name,
                    std::string_view login, std::string_view version) {
  // A line past the listing's width (a deep folder) is continued as every message line is.
  auto w = [unit](std::string_view a, std::string_view b = {}) {
    const std::string line = std::string(a).append(b);
    if (line.size() <= static_cast<std::size_t>(ITEM_LEN)) {
      plat::unit_write_line(unit, line);
      return;
    }
    const std::string_view all(line);
    for (const std::string& piece : mess_pieces(all.substr(0, ITEM_LEN), all.substr(ITEM_LEN)))
      plat::unit_write_line(unit, piece);
  };
  w(RULE70);
  w("Program      : ", PRODUCT_NAME);
  w("Program id   : ", trimmed(version));
  w("Release date : ", trimmed(RELEASE_DATE));
  w("Access time  : ", std::string(date).append(" ").append(time));
  w("User Id      : ", trimmed(login));
  w(RULE70);
  w("Interface files:");
  w(" Folder             : ", folder);
  w(" Input  file opened : ", in_name);
  w(" Output file opened : ", out_name);
  w(RULE70);
}

// Output name from the input name: its last four characters replaced by ".out".
std::string out_name_for(std::string_view in) {
  return std::string(in.substr(0, in.size() - 4)).append(".out");
}

}  // namespace

void INI_ALL() {
  MessBuf& mb = mess_buf();
  mb.heading_count = 1;
  mb.screen_flag = 0;
  mb.pi = 3.1415927f;
  mb.deg_per_rad = 57.295776f;
  mb.rad_per_deg = 0.017453292f;
  mb.pi_12 = mb.pi / 12.0f;
  mb.letter_base = LETTER_BASE_CODE;
  STAT_ALL("INI ");
}

void START_ERR(int code) {
  Text<11> version;
  PROG_VERS(version);
  const std::string date = date9(), time = time8();
  if (OPEN_SEQ(START_ERR_UNIT, "Kestrun.lis", "FORMATTED", "NEW") != 0) return;
  auto w = [](std::string_view a, std::string_view b = {}) {
    plat::unit_write_line(START_ERR_UNIT, std::string(a).append(b));
  };
  w(RULE80);
  w("Program      : ", PRODUCT_NAME);
  w("Program id   : ", version.view());
  w("Release date : ", trimmed(RELEASE_DATE));
  w("Access time  : ", date + " " + time);
  w(RULE80);
  if (code == 4) {
    w(" ***ERROR : a valid Kestrun input file is not specified.    ");
    w("            An input file must have .inp extension.");
    w("            An input file cannot contain any spaces in the filename.");
    w("            Example \"run_1.inp\"");
  }
  w(RULE80);
  plat::unit_close(START_ERR_UNIT, plat::CloseStatus::Keep);
}

void ARG_FILES(std::span<const std::string> args, std::string_view short_name, int in_unit,
               int print_unit, Name& in_name, Name& out_name, std::string_view login) {
  Text<11> version;
  PROG_VERS(version);
  const std::string date = date9(), time = time8();
  const std::string folder(trimmed(plat::current_dir()));
  const std::size_t n_words = args.size() + 1;
  std::string in, out;

  auto banner = [&](std::string_view name) {
    console(RULE70);
    console(std::string(" ").append(PRODUCT_NAME).append(" : ").append(version.raw())
                .append(" Run date: ").append(date));
    console(RULE70);
    console(std::string(" Input  file opened : ").append(name));
  };
  auto finish = [&]() {
    console(std::string(" Output file opened : ").append(out));
    listing_header(print_unit, date, time, folder, in, out, login, version.raw());
    in_name.assign(in);
    out_name.assign(out);
  };

  // An argument that starts with "-" and holds no "." is an option: the known ones have ended
  // the run before this; another is named as an unknown option, not taken for a file name.
  for (std::size_t k = 0; k < args.size() && k < 2; ++k) {
    const std::string_view a = trimmed(args[k]);
    if (a.size() > 1 && a[0] == '-' && a.find('.') == std::string_view::npos) {
      usage_block(" error : unknown option : ", a);
      stop_start_up();
    }
  }
  if (n_words >= 2) {
    in = std::string(trimmed(args[0]));
    if (in.size() < 4 || in.size() > PATH_MAX_LEN || upper(in.substr(in.size() - 4)) != ".INP") {
      START_ERR(4);
      // Kestrun.lis keeps the reason; the console says it too, so that the run does not end
      // without a word.
      usage_block(in.size() > PATH_MAX_LEN ? " error : input  file name longer than 4095 characters : "
                                       : " error : input  file name does not end in .INP : ",
                  in);
      stop_start_up();
    }
    input_is_regular(in);
    if (!plat::file_exists(in)) {
      usage_block(" error : input  file not found : ", in);
      stop_start_up();
    }
    open_input(in_unit, in);
    banner(in);
    if (n_words == 2) {
      out = out_name_for(in);
    } else {
      out = std::string(trimmed(args[1]));
      std::error_code ec;
      // Another spelling of the input file (./a.inp, a link) is the input file too.
      if (out == in || std::filesystem::equivalent(in, out, ec)) {
        console("");
        console(std::string(" error : output file = input file = ").append(in));
        console_free(" execution stopped");
        stop_start_up();
      }
    }
    open_output(print_unit, out);
    finish();
    return;
  }

  in = std::string(short_name).append(".inp");
  out = std::string(short_name).append(".out");
  input_is_regular(in);
  if (plat::file_exists(in)) {
    open_input(in_unit, in);
    console(std::string(" Input  file opened : ").append(in));
    open_output(print_unit, out);
    finish();
    return;
  }
  for (int attempt = 1;; ++attempt) {
    plat::unit_write_text(CONSOLE_OUT, " Give input file name (with .inp extension): ");
    plat::unit_flush(CONSOLE_OUT);
    std::string answer;
    if (plat::unit_read_line(CONSOLE_IN, answer, PATH_MAX_LEN) != 0) {
      // The console gave no answer (end of input): nothing to run.
      console("");
      console_free(" execution stopped");
      stop_start_up();
    }
    in = std::string(trimmed(answer));
    if (in == "STOP" || in == "stop") plat::end_run(EXIT_NORMAL);
    if (!ends_with(in, ".inp")) {
      START_ERR(4);
      console_free("A valid input file is not provided. See Kestrun.lis");
      stop_start_up();
    }
    input_is_regular(in);
    if (plat::file_exists(in)) break;
    console("");
    console(std::string(" error : input  file not found : ").append(in));
    if (attempt < 3) {
      console_free(" try again ! ");
    } else {
      console_free(" you have got 3 trials, please get help ! ");
      console_free(" execution stopped");
      stop_start_up();
    }
  }
  open_input(in_unit, in);
  console(std::string(" Input  file opened : ").append(in));
  out = out_name_for(in);
  open_output(print_unit, out);
  finish();
}

void development_warning() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING : this is a development version of Kestrun ");
  mb.set(3, "    use with caution and only after agreement with the Kestrun team! ");
  mb.blank(4);
  mb.set(5, RULE70);
  MESS_PRI(5);
  ++run_info().warnings;
}

// A TMPDIR that may not take scratch files is left for the working folder: the listing says
// so in every run, where the console hears of it only when a scratch file is made. A note,
// not a warning: the run goes on as it would without TMPDIR.
void tmpdir_note() {
  const RefusedTmpdir r = refused_tmpdir();
  if (r.folder.empty()) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " NOTE : the environment variable TMPDIR names a folder refused for scratch files : ", r.folder);
  mb.set(3, "        " + r.reason + "; the scratch files are made in the working folder");
  MESS_PRI(3);
}

void START_UP(std::span<const std::string> args) {
  plat::apply_thread_policy();
  reset_run_state();
  run_reset_all();
  plat::set_flush_denormals();
  RunInfo& ri = run_info();
  MessBuf& mb = mess_buf();
  PROG_VERS(ri.version);
  ri.cpu_start = plat::cpu_seconds();
  const plat::DateTime now = plat::now_local();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", now.year % 10000, now.month % 100, now.day % 100);
  mb.run_date.assign(buf);
  std::snprintf(buf, sizeof buf, "%02d%02d%02d.%03d", now.hour % 100, now.minute % 100,
                now.second % 100, now.millisecond % 1000);
  ri.time_of_day.assign(buf);
  ri.start_time = now.hour * 3600 + now.minute * 60 + now.second;
  ri.user.assign(plat::login_name());

  for (const std::string& a : args) {
    const std::string_view w = trimmed(std::string_view(a).substr(0, std::min<std::size_t>(a.size(), 30)));
    if (w == "-V" || w == "-v") {
      console(std::string(" ").append(ri.version.raw()));
      plat::end_run(EXIT_NORMAL);
    }
    if (w == "-h" || w == "--help") {
      valid_arguments();
      plat::end_run(EXIT_NORMAL);
    }
  }

  // Every relative name of the run is taken from the working folder: one that cannot be named
  // (removed) stops the run before it makes or writes anything.
  if (const std::string why = plat::working_folder_refusal(); !why.empty()) {
    console("");
    console(" error : " + why);
    console_free(" execution stopped");
    stop_start_up();
  }
  mb.print_unit = LISTING_UNIT;
  ri.input_unit = INPUT_UNIT;
  INI_ALL();
  ARG_FILES(args, SHORT_NAME, INPUT_UNIT, LISTING_UNIT, ri.input_name, ri.output_name,
            ri.user.raw());
  PATH_ABS(ri.input_name.span());
  ri.open_inputs[0] = ri.input_name;
  ri.open_count = 1;
  ri.current_input = ri.input_name;
  ri.include_prefix.blank();
  ri.copy_name.blank();
  ri.letter = ' ';
  ri.echo = false;

  if (ri.version.raw().find('D') != std::string_view::npos) development_warning();
  tmpdir_note();
}

void RUN_MAIN(int argc, char** argv) {
  keep_memory_for_stop();
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    START_UP(args);
    name_leftovers_in_folder();
    READ_LOOP();
  } catch (const std::bad_alloc&) {
    on_out_of_memory();
  }
}

void RUN_END(char letter) {
  MessBuf& mb = mess_buf();
  RunInfo& ri = run_info();
  // The new OLC-file in place before the design-case files that refer to it.
  olc_commit_finish();
  DECAS_KEYPRI();
  RUN_TIME();
  FILST_PRI();
  mb.blank(1);
  mb.set(2, (plat::Line() << plat::A(" Number of Warnings met during run: ")
                          << plat::I(6, ri.warnings)).str());
  MESS_PRI(2);
  if (design_mode() == -1) {
    mb.blank(1);
    mb.set(2, "**WARNING : The inp-file appear to be empty or is missing an EXECD-statement. ");
    mb.set(3, "            Please include an EXECD-statement and specify a design mode.");
    mb.set(4, "            Example \"EXECD DM=V\"");
    mb.blank(5);
    mb.set(6, "            The EXECD-statement should be placed at the end of the main inp-file");
    mb.set(7, "            see User Manual and examples provided for reference");
    mb.blank(8);
    MESS_PRI(8);
    ++ri.warnings;
  }
  mb.blank(1);
  if (letter == ' ') {
    mb.set(2, " Kestrun execution finished");
    MESS_PRI(2);
  } else {
    mb.set(2, " Kestrun execution finished, data version ", std::string_view(&letter, 1));
    mb.blank(3);
    mb.blank(4);
    mb.blank(5);
    MESS_PRI(5);
  }
  // The files that wait for the run's end (the new plot files) take their names only once the
  // listing's last line is written (and every unit's writes, those on their way behind the run
  // included, are done): a run whose listing or any other file lost a write fails, and a failed
  // run keeps the old files.
  plat::unit_flush_all();
  if (!plat::file_failures().empty()) {
    mb.set(2, " ***ERROR : the files of the run could not all be written: its new files are");
    mb.set(3, "    not put in place");
    ERROR_STOP(3);
  }
  put_in_place_at_end_all();
  run_end_close_all();
  SCRATCH_DEL();
  plat::end_run(EXIT_NORMAL);
}

}  // namespace ktr
