/*
 * Keeps one table of the method objects and answers lookups on it by tab number or rule kind. An
 * entry's position is its tab number, so forTab() indexes the table directly, while forRuleKind()
 * has to scan it. The table and the usage name list are built on the first call and reused
 * afterwards.
 */
#include "engine/methods/RenameMethods.h"

#include "engine/methods/audio/AudioMethod.h"
#include "engine/methods/datetime/DateTimeMethod.h"
#include "engine/methods/general/GeneralMethod.h"
#include "engine/methods/insertdelete/InsertDeleteMethod.h"
#include "engine/methods/pathcomponents/PathComponentsMethod.h"
#include "engine/methods/photo/PhotoMethod.h"
#include "engine/methods/prefixsuffix/PrefixSuffixMethod.h"
#include "engine/methods/renamefromlist/RenameFromListMethod.h"
#include "engine/methods/replaceremove/ReplaceRemoveMethod.h"
#include "engine/methods/sequence/SequenceMethod.h"

namespace RenameMethods {

const std::vector<const RenameMethod*>& all()
{
    // The order is a contract: the index must equal the tab() of the method, as with
    // dateTimeMethod() at index 4 and audioMethod() at 6.
    static const std::vector<const RenameMethod*> methods = {
        &sequenceMethod(),       &insertDeleteMethod(),   &replaceRemoveMethod(), &prefixSuffixMethod(),
        &dateTimeMethod(),       &generalMethod(),        &audioMethod(),         &photoMethod(),
        &pathComponentsMethod(), &renameFromListMethod(),
    };
    return methods;
}

const QStringList& usageNames()
{
    static const QStringList names = [] {
        QStringList all;
        // The qualified name is needed because the local list "all" hides the function.
        for (const RenameMethod* m : RenameMethods::all())
            all += m->usageNames();
        return all;
    }();
    return names;
}

const RenameMethod* forTab(int tab)
{
    const std::vector<const RenameMethod*>& methods = all();
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    if (tab < 0 || tab >= int(methods.size()))
        return nullptr;
    return methods[size_t(tab)];
}

const RenameMethod& of(const RenameOptions& options)
{
    class NoMethod final : public RenameMethod {
    public:
        int tab() const override { return -1; }
        QString usageName(int) const override { return QString(); }
    };
    static const NoMethod none;
    const RenameMethod* method = forTab(options.selectedTab);
    return method ? *method : none;
}

const RenameMethod* forRuleKind(const QString& kind)
{
    // Answered before the scan, so an empty kind cannot match a method whose own ruleKind() is
    // empty.
    if (kind.isEmpty())
        return nullptr;
    for (const RenameMethod* m : all())
        if (m->ruleKind() == kind)
            return m;
    return nullptr;
}

} // namespace RenameMethods
