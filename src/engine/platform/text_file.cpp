/*
 * Reads a whole regular file into a string through one POSIX descriptor, checking type and size
 * before reading in chunks. Each reported failure sets error and returns nothing, while success
 * leaves error as it was.
 */
#include "engine/platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrel {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error,
                                        std::size_t maxBytes) {
    // open, fstat, read: the file checked is the file read, and nothing here throws.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on each return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "a directory, not a file";
        return std::nullopt;
    }
    // A FIFO can get this far because O_NONBLOCK lets the open return without waiting for a
    // writer.
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply repeated.
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // The file may have grown since fstat, so the limit is applied again to the bytes actually
        // read.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace kestrel
