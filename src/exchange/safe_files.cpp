#include "exchange/safe_files.h"

#include "core/file_system.h"

namespace tess {

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // Pictures are scratch and export files: replaced whole, but not worth a flush to the disk on
    // every transfer between tiles.
    ReplacingWriter::Options options;
    options.newFileMode = defaultNewFileMode();
    options.durable = false;
    return replaceFile(path, bytes, options);
}

} // namespace tess
