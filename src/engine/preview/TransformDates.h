#pragma once
// Dates in new names, shared by the prefix/suffix, date-and-time and photo
// methods. Dates are formatted with ICU patterns built from the chosen parts;
// the texts the user types between parts are quoted literals, so no letter of
// theirs ever turns into a date field.
#include "engine/FileDates.h"
#include "engine/FileSystemItem.h"

#include <QDateTime>
#include <QString>

// Three date (or time) parts with the texts between them; a part "None" is left out.
struct DateParts {
    QString part1{};
    QString seperator1{};
    QString part2{};
    QString seperator2{};
    QString part3{};
};

namespace TransformDates {

// A pattern as fields and literal texts; adjacent literals are quoted as one,
// since two quoted runs side by side would read as an escaped quote.
class PatternBuilder {
public:
    void addField(const QString& field); // "" and "None" add nothing
    void addLiteral(const QString& text);
    int count() const { return m_count; }
    QString finish();

private:
    void flushLiteral();
    QString m_pattern;
    QString m_literal;
    int m_count = 0;
};

// The three parts with the two texts after the first two (typed texts, made
// file-system form here); "None" leaves a part out but not the texts beside it.
// When nothing is left the fallback pattern is used.
void addParts(PatternBuilder& out, const DateParts& parts, const QString& fallback);

// The moment in the pattern, in the default locale; fails for an invalid moment or pattern.
QString formatMoment(const QDateTime& moment, const QString& pattern);

// The item's dates; fails when they cannot be read.
FileDateInfo readableDates(const FileSystemItem& item);
// The creation date; fails when the file system keeps none.
QDateTime createdDate(const FileSystemItem& item, const FileDateInfo& info);
QDateTime modifiedDate(const FileDateInfo& info);
[[noreturn]] void failDateSource(int source);

} // namespace TransformDates
