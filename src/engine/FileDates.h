#pragma once
// The dates of a file as the date methods use them: its creation (birth) time
// where the file system keeps one, and its modification time. Symbolic links
// are not followed: an item that is a link is renamed as the link, so its
// dates are the link's own.
#include <QDateTime>
#include <QString>
#include <optional>

struct FileDateInfo {
    bool readable = false; // the attributes could be read at all
    int errorNumber = 0; // errno when not readable
    std::optional<QDateTime> created; // none where the file system keeps no birth time
    QDateTime modified;
};

namespace FileDates {

FileDateInfo read(const QString& path);

// Test seam: replaces the reader (nullptr restores the real one).
using Reader = FileDateInfo (*)(const QString& path);
void setReaderForTesting(Reader reader);

} // namespace FileDates
