#include "core/files/LineAppend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr char kLineEnd[] = "\r\n";

// Writes the bytes whole, a short write going on with the rest; 0 or the
// errno of the write that failed.
int writeAll(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        bytes += written;
        size -= std::size_t(written);
    }
    return 0;
}

// Whether the file's last byte, at offset end - 1, is no line end. A file
// that cannot be read (opened for writing only) is taken to end whole.
bool lacksLineEnd(int fd, off_t end)
{
    char last = '\n';
    return ::lseek(fd, end - 1, SEEK_SET) == end - 1 && ::read(fd, &last, 1) == 1 && last != '\n';
}

} // namespace

namespace LineAppend
{

int open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        QDir().mkpath(info.absolutePath());
    const QByteArray name = QFile::encodeName(path);
    // Read too, for the last byte; a file that may only be written is still
    // appended to.
    int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd;
}

int append(int fd, const char *line, std::size_t size, const char *header)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return errno;
    // A device or a pipe (/dev/stderr) has no size to keep, nor a header.
    const bool regular = S_ISREG(status.st_mode);
    const off_t before = regular ? status.st_size : 0;
    const bool withHeader = regular && before == 0 && header;
    const bool lineEndFirst = regular && before > 0 && line && lacksLineEnd(fd, before);
    if (!withHeader && !line)
        return 0;

    int error = 0;
    if (withHeader) {
        error = writeAll(fd, header, std::strlen(header));
        if (error == 0)
            error = writeAll(fd, kLineEnd, 2);
    }
    if (error == 0 && lineEndFirst)
        error = writeAll(fd, kLineEnd, 2);
    if (error == 0 && line) {
        error = writeAll(fd, line, size);
        if (error == 0)
            error = writeAll(fd, kLineEnd, 2);
    }
    // On the disk before it counts as written, even if the machine goes down.
    if (error == 0 && regular && ::fsync(fd) != 0)
        error = errno;
    if (error != 0 && regular) {
        // Nothing of it stays: the file ends with the whole line it had.
        while (::ftruncate(fd, before) != 0 && errno == EINTR) {
        }
    }
    return error;
}

const char *reasonInHandler(int error)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // A look-up in the C library's table of constant texts: no locale, no
    // buffer, unlike strerror.
    return strerrordesc_np(error);
#else
    static_cast<void>(error);
    return nullptr;
#endif
}

} // namespace LineAppend
