// What the file system seam does the same way on every system; the rest is in the _posix and
// _win32 files beside it.

#include "core/file_system.h"

namespace tess {

bool fileExists(std::string_view path)
{
    const InputFile file{std::string(path)};
    return file.isOpen() && file.isRegular();
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 const ReplacingWriter::Options& options)
{
    ReplacingWriter writer;
    return writer.open(path, options) && writer.write(bytes.data(), bytes.size()) &&
           writer.commit();
}

} // namespace tess
