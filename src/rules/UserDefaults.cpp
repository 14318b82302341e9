#include "rules/UserDefaults.h"

#include "platform/Plist.h"
#include "rules/DocumentIO.h"
#include "rules/RuleFile.h"

#include <QDebug>

UserDefaults::UserDefaults() : m_settings(std::make_unique<QSettings>(u"Talverin"_qs, u"Zorvane4"_qs)) { }

std::optional<QString> UserDefaults::lastProfile() const
{
    if (!m_settings->contains(LastProfileKey))
        return std::nullopt;
    return m_settings->value(LastProfileKey).toString();
}

void UserDefaults::setLastProfile(const QString& path)
{
    m_settings->setValue(LastProfileKey, path);
}

std::optional<RenameSettings> UserDefaults::defaults() const
{
    if (!m_settings->contains(DefaultsKey))
        return std::nullopt;
    Plist::Document doc;
    QString error;
    if (!DocumentIO::parse(m_settings->value(DefaultsKey).toString().toUtf8(), &doc, &error)
        || doc.root.typeId() != QMetaType::QVariantMap) {
        qWarning().noquote() << "Error in DEFAULTS :" << (error.isEmpty() ? u"not a dictionary"_qs : error);
        return std::nullopt;
    }
    return doc.root.toMap();
}

void UserDefaults::setDefaults(const RenameSettings& settings)
{
    Plist::Document doc;
    doc.root = settings;
    QByteArray xml;
    Plist::Error error;
    if (!Plist::writeXml(doc, &xml, &error)) {
        qWarning().noquote() << "Error in DEFAULTS :" << error.message;
        return;
    }
    m_settings->setValue(DefaultsKey, QString::fromUtf8(xml));
}

// Missing and Unreadable are kept apart so the caller can treat a chain that was never stored
// differently from a broken one. *chain is assigned only for Read, and then the pointer must not
// be null.
UserDefaults::ChainState UserDefaults::lastRule(RuleChain* chain) const
{
    if (!m_settings->contains(LastRuleKey))
        return ChainState::Missing;
    RuleFile::ReadResult r = RuleFile::parse(m_settings->value(LastRuleKey).toString().toUtf8());
    if (!r.chain) {
        qWarning().noquote() << "Error in LASTRULE :" << r.error;
        return ChainState::Unreadable;
    }
    *chain = std::move(*r.chain);
    return ChainState::Read;
}

void UserDefaults::setLastRule(const RuleChain& chain)
{
    QByteArray xml;
    QString error;
    // The chain is serialized completely before the store is touched, so after a failure the
    // previous chain is still there.
    if (!RuleFile::serialize(chain, &xml, &error)) {
        qWarning().noquote() << "Error in LASTRULE :" << error;
        return;
    }
    m_settings->setValue(LastRuleKey, QString::fromUtf8(xml));
}

void UserDefaults::removeLastRule()
{
    m_settings->remove(LastRuleKey);
}

void UserDefaults::sync()
{
    m_settings->sync();
}
