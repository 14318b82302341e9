#pragma once
// The product's addresses: its web page, the support mail address and the
// review page. They are settings, not user options: each has a default here
// and may be overridden in QSettings under "AppLinks/<name>".
#include <QString>

namespace AppLinks {

QString webPage();
QString supportMail();
QString reviewPage();

// "mailto:" the support address with a subject naming `about` (the About box's
// title) and a short body. Each query value is encoded on its own, so that a
// title with spaces, brackets, "&" or "=" stays inside the subject.
QString supportMailLink(const QString& about);

// Opens an address in the user's browser or mail program; false when the
// address is empty or not a valid URL (nothing else happens then).
bool open(const QString& address);

} // namespace AppLinks
