/*
 * Supplies the addresses, builds the support mail link and hands addresses to the desktop. Each
 * lookup reads QSettings anew, so a changed override counts from the next call.
 */
#include "app/shell/AppLinks.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

namespace AppLinks {

namespace {

QString setting(const char* name, const char* fallback)
{
    const QString value = QSettings().value(QStringLiteral("AppLinks/") + QLatin1String(name)).toString();
    // A blank override counts as unset and gives the default.
    return value.trimmed().isEmpty() ? QString::fromLatin1(fallback) : value.trimmed();
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString webPage()
{
    return setting("webPage", "https://zorvane.talverin.example/");
}

QString supportMail()
{
    return setting("supportMail", "support@talverin.example");
}

QString reviewPage()
{
    return setting("reviewPage", "https://zorvane.talverin.example/review");
}

QString supportMailLink(const QString& about)
{
    const QString body = QStringLiteral("Note:\r\nPlease explain your issues with details if necessary with "
                                        "screenshot of application.");
    // The multi-argument arg() replaces all markers in one pass, so a "%20" inside an encoded
    // value is not mistaken for a marker.
    return QStringLiteral("mailto:%1?subject=%2&body=%3")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(supportMail(), "@")),
             encoded(QStringLiteral("Support for [%1]").arg(about)), encoded(body));
}

bool open(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // A bare host name parses as a valid relative URL, hence the separate test for a scheme.
    if (address.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace AppLinks
