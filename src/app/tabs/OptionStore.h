#pragma once
// The window's view of the option set: read and write options by key and be
// told of every change, so that the bound controls follow the options and the
// controller can pulse the live preview. The options themselves are owned by
// the engine session; the store only points at them.
#include "engine/options/RenameOptions.h"

#include <QObject>
#include <QVariant>
#include <functional>

class OptionStore : public QObject {
    Q_OBJECT
public:
    explicit OptionStore(RenameOptions* options, QObject* parent = nullptr);

    RenameOptions& options() { return *m_options; }
    const RenameOptions& options() const { return *m_options; }

    QVariant value(const QString& key) const { return m_options->value(key); }
    QString text(const QString& key) const { return value(key).toString(); }
    bool flag(const QString& key) const { return value(key).toBool(); }
    int integer(const QString& key) const { return value(key).toInt(); }

    // Stores the value and tells the observers when it differs from the old
    // one; false for an unknown key, a value of the wrong kind or no change.
    bool setValue(const QString& key, const QVariant& v);

    // After options were replaced wholesale (a reset, a loaded profile): every
    // bound control reads its option again. No per-key changes are reported.
    void reloadAll();

    // Tells the observers of every option that differs from `before`.
    void notifyChangedSince(const RenameOptions& before);
    // Changes options directly (a rule that derives some from others), then
    // tells the observers of those that changed.
    void change(const std::function<void(RenameOptions&)>& fn);

signals:
    void optionChanged(const QString& key);
    void optionsReloaded();

private:
    RenameOptions* m_options;
};
