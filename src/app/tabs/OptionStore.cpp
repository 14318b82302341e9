/*
 * Writes options by key and signals each real difference, found by comparing values before and
 * after.
 */
#include "app/tabs/OptionStore.h"

OptionStore::OptionStore(RenameOptions* options, QObject* parent) : QObject(parent), m_options(options) { }

bool OptionStore::setValue(const QString& key, const QVariant& v)
{
    const QVariant old = m_options->value(key);
    // An invalid old value marks an unknown key.
    if (!old.isValid())
        return false;
    // Reading back compares what was actually stored, not the argument passed in.
    if (!m_options->setValue(key, v) || m_options->value(key) == old)
        return false;
    emit optionChanged(key);
    return true;
}

void OptionStore::reloadAll()
{
    emit optionsReloaded();
}

void OptionStore::notifyChangedSince(const RenameOptions& before)
{
    if (before == *m_options)
        return;
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        if (before.value(info.key) != m_options->value(info.key))
            emit optionChanged(info.key);
    }
}

void OptionStore::change(const std::function<void(RenameOptions&)>& fn)
{
    // The full copy is the baseline; signals go out only after fn has finished.
    const RenameOptions before = *m_options;
    fn(*m_options);
    notifyChangedSince(before);
}
