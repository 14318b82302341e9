/*
 * Binds the general document library to rule files: it supplies the extension, the message keys
 * and a writer for the chain, and DocumentLibrary does the listing, saving and deleting. Loading
 * is handled here, since it has to replace the caller's chain and report a failure through the
 * prompter.
 */
#include "rules/RuleLibrary.h"

#include "engine/Constants.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "rules/RuleFile.h"

#include <QDebug>

namespace RuleLibrary {

using namespace DocumentLibrary;

Messages messages()
{
    // The values are matched to the fields of Messages by position, so their order matters. Only
    // the title is translated text; the others are passed on as keys.
    return {Constants::getAppTitle(zvText("RULESETTINGSFILETITLE")),
            "RULEENTERNEWNAME",
            "RULEINVALIDNAME",
            "RULEOVERWRITECONFIRM",
            "RULESETTINGSFILEUNABLETOSAVE",
            "RULESELECT",
            "RULEDELETECONFIRM",
            "deleteRule"};
}

QList<Row> list(const QString& rulesFolder)
{
    return DocumentLibrary::list(rulesFolder, RuleFile::Extension);
}

QList<Row> listForMenu(const QString& rulesFolder)
{
    return DocumentLibrary::listByName(rulesFolder, RuleFile::Extension);
}

bool loadRuleFile(const QString& path, RuleChain& chain, Prompter& prompter)
{
    RuleFile::ReadResult r = RuleFile::read(path);
    if (!r.chain) {
        qWarning().noquote() << "Error in ruleFileSelected :" << r.error;
        prompter.alert(messages().title, zvText("RULESETTINGSFILEUNABLETOLOAD").arg(path, r.error),
                       Prompter::Style::Critical);
        return false;
    }
    // Reached only with a complete chain, so the caller's rules are never partly replaced.
    chain = std::move(*r.chain);
    return true;
}

namespace {
// The writer keeps a reference to the chain, not a copy. It must be called while the chain still
// exists, and it writes the chain as it is at that moment.
Writer chainWriter(const RuleChain& chain)
{
    return [&chain](const QString& path, QString* error) { return RuleFile::write(path, chain, error); };
}
} // namespace

SaveOutcome saveRule(const QString& rulesFolder, const QString& name, const RuleChain& chain, Prompter& prompter,
                     QString* savedPath)
{
    return saveUnderName(rulesFolder, name, RuleFile::Extension, messages(), prompter, chainWriter(chain), savedPath);
}

SaveOutcome saveRuleAs(const QString& path, const RuleChain& chain, Prompter& prompter)
{
    return saveToPath(path, false, messages(), prompter, chainWriter(chain));
}

DeleteOutcome deleteRule(const QString& path, Prompter& prompter)
{
    return remove(path, messages(), prompter);
}

} // namespace RuleLibrary
