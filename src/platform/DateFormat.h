#pragma once
// Date patterns are Unicode (UTS #35) patterns and are formatted with ICU;
// Qt's format letters mean other things. Locale and zone can be injected so
// tests and callers get stable results.
#include <QDateTime>
#include <QString>

namespace DateFormat {

// Formats the moment with an ICU pattern. zoneId "" means the process's local
// zone (TZ); locale "" means "en_US_POSIX". Returns "" when the pattern is
// rejected by ICU.
QString format(const QDateTime& moment, const QString& icuPattern, const QString& zoneId = QString(),
               const QString& locale = QString());

// Parses a text with an ICU pattern (strict); invalid QDateTime when it does not parse.
QDateTime parse(const QString& text, const QString& icuPattern, const QString& zoneId = QString(),
                const QString& locale = QString());

// Detects the host's zone for the current TZ, if that has not been done: called
// before worker threads start formatting, so that they only copy it.
void prepareHostZone();
// How often the host's zone has been detected in this process (for tests).
int hostZoneDetections();

// A user text as a quoted literal inside a pattern ("'" doubled), so letters
// in separators never turn into date fields. "" for an empty text.
QString quoteLiteral(const QString& text);

} // namespace DateFormat
