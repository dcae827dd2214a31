// Many records' leading words in one call, for readers that take a few words of each of many
// long direct records (an index, a table held in memory) and would otherwise pay a transfer
// per record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The first `bytes` of each of `count` records from record `first` on, packed one after
// another in buf (count times bytes). The records move a chunk of whole records at a time
// (about 1 MB per transfer), not one transfer per record. Statuses as for unit_read_rec:
// bytes over the record length IOS_REC_TOO_LONG, a record past the end of the file
// IOS_PAST_END (buf then holds nothing useful), a failed read IOS_READ_FAILED.
int unit_read_rec_heads(int unit, std::int64_t first, std::size_t count, std::size_t bytes, void* buf);

}  // namespace plat
