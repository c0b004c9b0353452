// The replay file's reader: any bytes read or are refused, and what reads writes back to bytes
// that read to the same file.
#include <cstdlib>

#include "fuzz/FuzzEngine.h"
#include "platform/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ot::ReplayReadResult read = ot::ReplayFile::Read({data, size});
    if (!read.ok) return 0;
    const std::vector<std::uint8_t> again = ot::ReplayFile::Write(read.data);
    const ot::ReplayReadResult reread = ot::ReplayFile::Read(again);
    if (!reread.ok || ot::ReplayFile::Write(reread.data) != again) std::abort();
    return 0;
}
