#include "program/plotfiles/plot_file.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/edit.h"
#include "platform/faults.h"
#include "platform/os.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/plotdata/plot_err.h"
#include "program/plotfiles/plot_ids.h"
#include "program/run/durable.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "writer/api/qlma_c.h"
#include "writer/api/qlma_status.h"
#include "writer/api/qlmf.h"

namespace ktr {

namespace {

constexpr int kLegendBlockId = 200001;
constexpr int kLegendSite = 9100;
constexpr int kFaultStatus = -99;
// The window of result blocks waiting: blocks a design thread, and the value bytes of them all
// (the blocks hold their values, their sections and their streams while they wait).
constexpr std::size_t kWindowBlocksPerThread = 32;
constexpr std::size_t kWindowBytes = std::size_t{16} << 20;

void show(std::string_view text) { QLMFFILESHOWDEBUGERROR(text.data(), text.size()); }

}  // namespace

void plot_close_warning(std::string_view name, int status) {
  std::string s = "***WARNING*** QLM plot file not closed properly : " + std::string(name) + "  status =";
  plat::put_I(s, 5, status);
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, s);
  MESS_PRI(2);
  ++run_info().warnings;
}

// The helpers of a plot file on more than one design thread: they pack the result blocks
// waiting, oldest first, and run the jobs of a spread walk (before any block, as the run's
// thread waits for them). The run's thread packs the oldest block still waiting for one when
// it must write a block not yet packed, and runs jobs of its own walk while they wait.
class PlotPacker {
 public:
  // A thread the system cannot start is no stop: the run's thread does what the helpers it
  // has do not (all of it with none).
  explicit PlotPacker(int helpers) {
    try {
      for (int t = 0; t < helpers; ++t) threads_.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
    }
  }
  ~PlotPacker() {
    {
      const std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
      queue_.clear();
      jobs_.clear();
    }
    work_cv_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  PlotPacker(const PlotPacker&) = delete;
  PlotPacker& operator=(const PlotPacker&) = delete;

  void push(PlotFile::Waiting* w) {
    {
      const std::lock_guard<std::mutex> lock(m_);
      queue_.push_back(w);
    }
    work_cv_.notify_one();
  }

  // Returns when w is packed.
  void wait(PlotFile::Waiting* w) {
    std::unique_lock<std::mutex> lock(m_);
    while (!w->packed) {
      if (queue_.empty()) {
        done_cv_.wait(lock);
        continue;
      }
      pack(lock);
    }
  }

  // Whether w is packed now.
  bool packed(const PlotFile::Waiting* w) {
    const std::lock_guard<std::mutex> lock(m_);
    return w->packed;
  }

  // Runs the jobs, on the helpers and on this thread; returns when all of them have run.
  void run(const std::vector<std::function<void()>>& jobs) {
    std::size_t left = jobs.size();
    {
      const std::lock_guard<std::mutex> lock(m_);
      for (const std::function<void()>& j : jobs) jobs_.push_back({&j, &left});
    }
    work_cv_.notify_all();
    std::unique_lock<std::mutex> lock(m_);
    while (left > 0) {
      if (!jobs_.empty() && jobs_.front().left == &left) {
        run_job(lock);
        continue;
      }
      done_cv_.wait(lock);
    }
  }

 private:
  struct Job {
    const std::function<void()>* fn;
    std::size_t* left;   // the jobs of its walk not yet run, under the lock
  };

  // Packs the oldest block waiting for a thread (the lock held on entry and on return).
  void pack(std::unique_lock<std::mutex>& lock) {
    PlotFile::Waiting* w = queue_.front();
    queue_.pop_front();
    lock.unlock();
    // A block not packed here is packed by its write, as always.
    QLMAPacking_Run(w->packing);
    lock.lock();
    w->packed = true;
    done_cv_.notify_all();
  }

  // Runs the first job waiting (the lock held on entry and on return); the job catches what
  // it throws.
  void run_job(std::unique_lock<std::mutex>& lock) {
    const Job j = jobs_.front();
    jobs_.pop_front();
    lock.unlock();
    (*j.fn)();
    lock.lock();
    if (--*j.left == 0) done_cv_.notify_all();
  }

  void help() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      work_cv_.wait(lock, [this] { return quit_ || !queue_.empty() || !jobs_.empty(); });
      if (quit_) return;
      if (!jobs_.empty()) run_job(lock);
      else pack(lock);
    }
  }

  std::mutex m_;
  std::condition_variable work_cv_, done_cv_;
  std::deque<PlotFile::Waiting*> queue_;
  std::deque<Job> jobs_;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

int& plot_fault_site() {
  static int site = 0;
  return site;
}

PlotFile::PlotFile(const Vqplf& f, bool temperature_loads) {
  name_ = f.file.str() + ".qlm";
  plot_error_context().file = f.file.raw();
  plot_error_context().part.blank();
  temp_ = temp_name_of(name_);
  MessBuf& mb = mess_buf();
  stream_ = plat::stream_node(name_);
  if (const std::string why = plat::stream_refusal(name_); !why.empty()) {
    // A block device would be replaced by a plain file, a socket takes none: refused, as for
    // the listing.
    mb.set(2, " ***ERROR : QLM plot file could not be created : " + name_);
    mb.set(3, "    " + why);
    ERROR_STOP(3);
  }
  if (stream_) {
    temp_ = name_;
    mb.set(1, "QLM plot file to be written into : ", name_);
    MESS_PRI(1);
  } else if (plat::file_exists(name_)) {
    // The old file stays until the new one is whole: the rename at the close replaces it, so
    // a run that fails before keeps it.
    mb.set(1, "QLM plot file deleted       : ", name_);
    mb.set(2, "QLM plot file to be created : ", name_);
    MESS_PRI(2);
  } else {
    mb.set(1, "QLM plot file to be created : ", name_);
    MESS_PRI(1);
  }
  temperature_ = f.temperature;
  if (!temperature_loads) {
    temperature_ = 0;
  } else {
    mb.set(1, temperature_ != 0
                  ? "Temperature forces/moments are included in QLM plot. Use VQFIL ... TFM=EXCL to exclude them from plot"
                  : "Temperature forces are not included on QLM plot file. Use VQFIL ... TFM=INCL to include in plot");
    MESS_PRI(1);
  }
  const int on = 1;
  QLMFFILESETOUTPUTDEBUGERROR(&on);
  file_ = QLMFFILECREATE();
  const int binary = f.binary % 2 != 0 ? 1 : 0;
  // Until it is closed whole, the new file is one a failed run must not leave behind.
  // One made before in this run and waiting for the run's end is made anew, no leftover.
  if (!stream_) name_left_temp(temp_, waits_for_end(temp_));
  // The temporary name is cleared here, a leftover (a link too: only the link goes) removed,
  // and the writer makes the file itself with O_CREAT | O_EXCL | O_NOFOLLOW and writes it
  // through that descriptor: never a file a link there leads to. A name that is there again
  // at its create (put there meanwhile) stops the run naming it; a folder that cannot take
  // the file is the writer's error, as it would be without the temporary name.
  if (stream_) {
    status_or_end(1, QLMFFILECREATEFILE(&file_, &binary, &binary, temp_.data(), temp_.size()));
  } else {
    clear_temp_name(temp_);
    plat::note_new_output(temp_);
    plat::layer_fault_point(plat::FaultOp::Open, temp_);
    status_or_end(1, QLMFFILECREATENEWFILE(&file_, &binary, &binary, temp_.data(), temp_.size()));
    // The file the writer made, kept by its descriptor for the sync and the rename's checks.
    const int fd = QLMFFILEDUPLICATEDESCRIPTOR(&file_);
    kept_ = KeptDescriptor(fd >= 0 ? fd : -1);
    made_ = kept_.identity();
  }
  pack_ = binary == 1 && plat::thread_policy().design_threads > 1;
}

PlotFile::~PlotFile() {
  packer_.reset();
  for (Waiting& w : waiting_) w.remove(&w.block);
}

int PlotFile::handle_or_end(int site, int h) {
  site_ = site;
  if (h < 0 || site == plot_fault_site()) error_end(h < 0 ? h : kFaultStatus);
  return h;
}

void PlotFile::status_or_end(int site, int status) {
  site_ = site;
  if (status != 1 || site == plot_fault_site()) error_end(status != 1 ? status : kFaultStatus);
}

void PlotFile::write(int site, int block) {
  write_waiting();
  status_or_end(site, QLMFFILEWRITEBLOCK(&file_, &block));
}

void PlotFile::write_result(int site, int block, std::size_t bytes) {
  if (!pack_) {
    status_or_end(site, QLMFFILEWRITEBLOCK(&file_, &block));
    QLMFRESBLOCKDELETE(&block);
    return;
  }
  if (!packer_) packer_ = std::make_unique<PlotPacker>(plat::thread_policy().design_threads - 1);
  Waiting& w = wait_in_window(site, block, bytes, QLMFRESBLOCKDELETE);
  w.packing = QLMAResultBlock_Packing(block);
  packer_->push(&w);
  keep_window();
}

void PlotFile::hand_over(int site, int block, void (*remove)(const int*)) {
  if (waiting_.empty()) {
    status_or_end(site, QLMFFILEWRITEBLOCK(&file_, &block));
    remove(&block);
    return;
  }
  // Nothing to pack: it is written when the blocks before it are.
  wait_in_window(site, block, 0, remove).packed = true;
  keep_window();
}

PlotFile::Waiting& PlotFile::wait_in_window(int site, int block, std::size_t bytes, void (*remove)(const int*)) {
  Waiting& w = waiting_.emplace_back();
  w.site = site;
  w.block = block;
  w.remove = remove;
  w.bytes = bytes;
  w.part = plot_error_context().part;
  w.section = SECTION_CUR();
  waiting_bytes_ += bytes;
  return w;
}

void PlotFile::keep_window() {
  // Over half the window the oldest is written when it is packed, else this thread goes on to
  // make the next block (the helpers pack the blocks it makes); over the whole window it waits
  // for the oldest, packing what still waits for a thread meanwhile.
  const std::size_t blocks = kWindowBlocksPerThread * static_cast<std::size_t>(plat::thread_policy().design_threads);
  auto over = [&](std::size_t part) { return waiting_.size() > blocks / part || waiting_bytes_ > kWindowBytes / part; };
  while (over(2)) {
    if (!over(1) && !packer_->packed(&waiting_.front())) return;
    write_oldest();
  }
}

int PlotFile::helpers() const {
  const int threads = plat::thread_policy().design_threads;
  return threads > 1 ? threads - 1 : 0;
}

void PlotFile::run_jobs(const std::vector<std::function<void()>>& jobs) {
  if (helpers() == 0) {
    for (const std::function<void()>& j : jobs) j();
    return;
  }
  if (!packer_) packer_ = std::make_unique<PlotPacker>(helpers());
  packer_->run(jobs);
}

void PlotFile::write_oldest() {
  Waiting& w = waiting_.front();
  packer_->wait(&w);
  const int status = QLMFFILEWRITEBLOCK(&file_, &w.block);
  if (status != 1 || w.site == plot_fault_site()) {
    // Reported as its serial write would have been, with the section point of its making.
    plot_error_context().part = w.part;
    SECTION_CUR() = w.section;
    status_or_end(w.site, status);
  }
  w.remove(&w.block);
  waiting_bytes_ -= w.bytes;
  waiting_.pop_front();
}

void PlotFile::write_waiting() {
  while (!waiting_.empty()) write_oldest();
}

void PlotFile::close(std::string_view legend, bool timing, double started) {
  write_waiting();
  const int id = kLegendBlockId;
  const int block = QLMFINTERNALSTRINGBLOCKCREATE(&id);
  QLMFINTERNALSTRINGBLOCKSETSTRING(&block, legend.data(), legend.size());
  write(kLegendSite, block);
  QLMFINTERNALSTRINGBLOCKDELETE(&block);
  errno = 0;
  const int closed = QLMFFILECLOSEFILE(&file_);
  const int close_err = errno;
  QLMFFILEDELETE(&file_);
  file_ = -1;
  if (closed != 1) {
    // The file's last bytes are lost: an incomplete plot file is no result of the run.
    plot_close_warning(name_, closed);
    site_ = kLegendSite + 1;
    error_end(closed, close_err);
  }
  // Its data on the disk now; it takes the old file's place with the run's other new files
  // when the run ends well, so that a run that fails later keeps the old plot file.
  if (stream_) {
    // Written into the device or FIFO where it is: nothing to sync or put in place.
  } else if (const int err = sync_file(kept_.get(), temp_))
    stop_with_lines({"***ERROR : QLM plot file could not be put in place : " + name_,
                     std::string("   when syncing ") + temp_ + " : " + commit_reason(err)});
  if (!stream_) put_in_place_at_end(temp_, name_, "QLM plot file", made_);
  kept_ = KeptDescriptor();
  MessBuf& mb = mess_buf();
  show("QLM File written.");
  if (timing) {
    mb.set(1, plot_timing_line("Time to create QLM-file:", static_cast<double>(static_cast<long long>(plat::wall_seconds() - started))));
    MESS_PRI(1);
  }
  std::fputs(" \n", stdout);
  std::fflush(stdout);
}

void PlotFile::error_end(int status) { error_end(status, errno); }

void PlotFile::error_end(int status, int err) {
  show("Error creating QLM file.");
  char text[100] = {};
  QLMFFILEGETERRORMESSAGE(&status, text, sizeof text);
  // The writer's code says what failed, not on which file nor why: name the file and the
  // system's reason (on the console too, as a full disk may keep the listing from saying it).
  const char* op = status == QLMAERR_FILE_WRITE_ERROR     ? "writing"
                   : status == QLMAERR_ERROR_CLOSING_FILE  ? "closing"
                   : status == QLMAERR_ERROR_CREATING_FILE ? "creating"
                                                           : nullptr;
  if (op) {
    // The writer hands back its reason in errno (ENOMEM when its memory failed); its own
    // messages may have used errno since: what the file shows is asked then.
    if (err != ENOMEM && err != ENOSPC && err != EDQUOT && err != EFBIG && err != EIO && err != EROFS && err != EACCES &&
        err != EPERM && err != ENOENT && err != EISDIR && err != ENOTDIR && err != ELOOP && err != ENAMETOOLONG &&
        err != EEXIST)
      err = plat::write_failure_errno(temp_);
    const bool system = err != 0;
    // A name put at the temporary name before the writer's create is named itself.
    const std::string& file = err == EEXIST && !stream_ ? temp_ : name_;
    const std::string line = std::string(" ***ERROR when ") + op + " file " + file + " : " +
                             (system ? std::strerror(err) : text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.set(2, line);
    MESS_PRI(2);
  }
  PLOT_ERR(status, std::string_view(text, std::char_traits<char>::length(text)), site_);
}

}  // namespace ktr
