#pragma once
// Exiv2 reads an image from the file already opened and checked as a regular
// file, never from its path again: by then the path may lead elsewhere, and a
// FIFO there would block the reader for ever.
#include <exiv2/exiv2.hpp>

#include <sys/stat.h>

namespace Exiv2Source {

// The image of the open regular file `fd` (`st` its fstat): through the
// descriptor's own entry under /proc, else from its bytes in memory, held in
// `whole`, which must outlive the image. Null when neither can be had; Exiv2's
// exceptions pass through.
Exiv2::Image::AutoPtr open(int fd, const struct stat& st, Exiv2::DataBuf& whole);

} // namespace Exiv2Source
