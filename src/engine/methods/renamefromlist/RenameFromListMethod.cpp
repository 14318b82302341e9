/*
 * Gives the list method its tab and its usage name and leaves everything else to the defaults of
 * the base class.
 */
#include "engine/methods/renamefromlist/RenameFromListMethod.h"

#include "engine/methods/RenameMethod.h"

namespace {

class RenameFromListMethod final : public RenameMethod {
public:
    int tab() const override { return TabRenameFromList; }
    QString usageName(int) const override { return QStringLiteral("Rename from list"); }
};

} // namespace

const RenameMethod& renameFromListMethod()
{
    static const RenameFromListMethod method;
    return method;
}
