#include "engine/methods/prefixsuffix/PrefixSuffixMethod.h"

#include "engine/FileDates.h"
#include "engine/preview/TransformFrame.h"

namespace Transforms {

using namespace TransformDates;

QString prefixSuffixPattern(const PrefixSuffixOptions& o)
{
    PatternBuilder pattern;
    addParts(pattern, o.date, QStringLiteral("MM/dd/yyyy"));
    // The builder takes its pieces in output order, so this blank parts the date from the time.
    pattern.addLiteral(QStringLiteral(" "));
    addParts(pattern, o.time, QStringLiteral("hh mm ss a"));
    return pattern.finish();
}

bool renameByPrefixSuffix(FileSystemItem& item, const PrefixSuffixOptions& o, const QDateTime& now, QString& error)
{
    // The date-mode flag is not consulted: without the text mode the date mode applies.
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        if (o.isString) {
            TransformFrame::store(item,
                                  TransformFrame::userText(o.prefix) + old.base + TransformFrame::userText(o.suffix),
                                  old.extension);
            return;
        }
        // With no side chosen the block has no place, so this leaves before the file's dates are
        // read.
        if (!o.isDatePrefix && !o.isDateSuffix) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }
        const QString pattern = o.pattern.isEmpty() ? prefixSuffixPattern(o) : o.pattern;

        // A file whose dates cannot be read is dated now; "now" needs no read at all.
        QDateTime moment = now;
        if (o.fileDateAttribute != 0) {
            const FileDateInfo info = FileDates::read(item.fileWithPath());
            if (info.readable) {
                if (o.fileDateAttribute == 1)
                    moment = createdDate(item, info);
                else if (o.fileDateAttribute == 2)
                    moment = modifiedDate(info);
                else
                    failDateSource(o.fileDateAttribute);
            }
        }
        // One block serves both sides: "[" and "]" around a date shown as 2024 turn "a" into
        // "[2024]a[2024]" when both are on.
        const QString block = TransformFrame::userText(o.datePrefix) + formatMoment(moment, pattern)
            + TransformFrame::userText(o.dateSuffix);
        QString base;
        if (o.isDatePrefix)
            base += block;
        base += old.base;
        if (o.isDateSuffix)
            base += block;
        TransformFrame::store(item, base, old.extension);
    });
}

} // namespace Transforms
