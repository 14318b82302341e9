// Prints, for each file name given, the MIME type the shared-mime-info database
// that XDG_DATA_DIRS points at gives its extension, and that type's ancestors:
//   <name> <type> <ancestor,ancestor,...>
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (const QString& name : app.arguments().mid(1)) {
        const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        out << name << ' ' << type.name() << ' ' << type.allAncestors().join(u',') << '\n';
    }
    return 0;
}
