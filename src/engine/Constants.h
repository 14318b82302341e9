#pragma once
// String and path utilities shared by the transforms, the passes and the
// document readers: 1-based substring operations, image date parsing, the
// natural file-name order, the application folder, title and version.
//
// Positions, lengths and counts are UTF-16 code units; positions are 1-based
// and 0 means "not found"; a count of -1 means all occurrences; occurrences
// are found from the left without overlap.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <stdexcept>

// Raised by the operations below for arguments out of their range; the
// transforms catch it at their boundary and report it as their error text.
class ZVRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Constants {

int instrString(const QString& text, const QString& find, int start, bool caseSensitive);
QString leftString(const QString& text, int length);
QString midString(const QString& text, int start, int length);
QString replaceString(const QString& text, const QString& find, const QString& replace, int start, int count,
                      bool caseSensitive);
QString removeString(const QString& text, const QString& find, const QString& keepMarker, int start, int count,
                     bool caseSensitive);
QString insertString(const QString& text, const QString& find, const QString& insert, int onOccurence, bool before,
                     bool caseSensitive);
QString reverseString(const QString& text); // by code point: surrogate pairs stay whole
QString swapStringBySeperator(const QString& text, const QString& separator);
QString swapStringByPosition(const QString& text, int position);

// "2010:05:17 13:45:10" read as local time; nullopt for empty, all-zero or
// unparsable texts. Throws ZVRangeError for a text shorter than ten characters.
std::optional<QDateTime> stringToFormattedDate(const QString& text);
// "2010-05-17T13:45:10+02:00"; invalid QDateTime when it does not parse.
QDateTime dateFromString(const QString& text);

// Case-insensitive order with digit runs compared by value: <0, 0, >0.
int compareFiles(const QString& a, const QString& b);
// The same order from keys made once per text, for sorting many texts.
struct FileSortKey {
    std::u32string folded;
};
FileSortKey fileSortKey(const QString& text);

// File-system form of user text ("/" -> ":").
QString toFileSystemForm(const QString& text);

QString getAppPath(); // "" on failure
bool createApplicationUsersFolder(const QString& folderName, QString* error);
QString appVersion();
QString getAppTitle(const QString& suffix = QString());
std::optional<QString> appVersionInPlist(const QString& path);
bool isFileVersionMatch(const std::optional<QString>& version);

// The help viewer is installed by the application; without one the status is -43.
using HelpViewer = std::function<int(const QString& page, const QString& anchor)>;
void setHelpViewer(HelpViewer viewer);
int gotoHelpPage(const QString& page, const QString& anchor = QString());
void showHelpPage(const QString& page, const QString& anchor = QString());

} // namespace Constants
