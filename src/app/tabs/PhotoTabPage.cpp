#include "app/tabs/OptionTabPages.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionHandlers.h"
#include "app/tabs/OptionStore.h"
#include "engine/metadata/MetaDataField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The mask is built in the mask editor sheet and shown read-only here, with
// the options around it.
PhotoTabPage::PhotoTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(label(tr("Renaming mask:")), row, 0);
    auto* mask = new QLineEdit(this);
    mask->setObjectName(QStringLiteral("photoRenamingMaskView"));
    OptionBinder::bindDisplay(m_store, mask, OptionKey::photoRenamingMask);
    grid->addWidget(mask, row++, 1, 1, 4);

    grid->addWidget(label(tr("Fields:")), row, 0);
    auto* fields = new QLineEdit(this);
    fields->setObjectName(QStringLiteral("photoMetaDataListView"));
    fields->setReadOnly(true);
    fields->setProperty("zvOptionKey", OptionKey::photoMetaDataList);
    {
        OptionStore* s = &m_store;
        auto show = [s, fields] {
            QStringList labels;
            for (const MetaDataField& f : s->options().photoMetaDataList)
                labels.append(f.label);
            fields->setText(labels.join(QStringLiteral("; ")));
        };
        show();
        connect(s, &OptionStore::optionChanged, fields, [show](const QString& k) {
            if (k == OptionKey::photoMetaDataList)
                show();
        });
        connect(s, &OptionStore::optionsReloaded, fields, show);
    }
    grid->addWidget(fields, row++, 1, 1, 4);
    OptionHandlers* h = &m_handlers;
    auto* editMask = new QPushButton(tr("Edit Mask..."), this);
    editMask->setObjectName(QStringLiteral("photoMaskEditorButton"));
    connect(editMask, &QPushButton::clicked, this, [h] { h->photoRenamingMaskEditor(); });
    auto* clearMask = new QPushButton(tr("Clear"), this);
    clearMask->setObjectName(QStringLiteral("photoClearMaskButton"));
    connect(clearMask, &QPushButton::clicked, this, [h] { h->photoRenamingMaskClear(); });
    auto* maskButtons = new QHBoxLayout;
    maskButtons->addWidget(editMask);
    maskButtons->addWidget(clearMask);
    maskButtons->addStretch(1);
    grid->addLayout(maskButtons, row++, 1, 1, 4);

    grid->addWidget(check(tr("Separator:"), OptionKey::isPhotoRenamingSeperator), row, 0);
    QLineEdit* sep = textField(OptionKey::photoRenamingSeperator);
    enableWhen(sep, OptionKey::isPhotoRenamingSeperator);
    grid->addWidget(sep, row++, 1);
    grid->addWidget(check(tr("Replace \":\" with:"), OptionKey::isPhotoRenamingColonReplace), row, 0);
    QLineEdit* colon = textField(OptionKey::photoRenamingColonReplace);
    enableWhen(colon, OptionKey::isPhotoRenamingColonReplace);
    grid->addWidget(colon, row++, 1);

    QHBoxLayout* dateRow
        = patternRow(OptionKey::photoDatePart1, OptionKey::photoDateSeperator1, OptionKey::photoDatePart2,
                     OptionKey::photoDateSeperator2, OptionKey::photoDatePart3, datePatterns());
    grid->addWidget(label(tr("Date:")), row, 0);
    grid->addLayout(dateRow, row++, 1, 1, 4);
    QHBoxLayout* timeRow
        = patternRow(OptionKey::photoTimePart1, OptionKey::photoTimeSeperator1, OptionKey::photoTimePart2,
                     OptionKey::photoTimeSeperator2, OptionKey::photoTimePart3, timePatterns());
    grid->addWidget(label(tr("Time:")), row, 0);
    grid->addLayout(timeRow, row++, 1, 1, 4);

    grid->addWidget(label(tr("Number padding mask:")), row, 0);
    grid->addWidget(textField(OptionKey::photoPaddingMask), row++, 1);
    grid->addWidget(check(tr("Restart the number sequence in each folder"),
                          OptionKey::isPhotoResetSequenceOnEachFolder),
                    row++, 0, 1, 3);
    grid->addWidget(label(tr("Extensions:")), row, 0);
    auto* extensions = new QPlainTextEdit(this);
    extensions->setObjectName(QStringLiteral("photoExtensionView"));
    extensions->setMaximumHeight(50);
    OptionBinder::bindListText(m_store, extensions, OptionKey::photoExtensions);
    grid->addWidget(extensions, row, 1, 1, 3);
    auto* editExtensions = new QPushButton(tr("Edit..."), this);
    editExtensions->setObjectName(QStringLiteral("photoExtensionEditorButton"));
    connect(editExtensions, &QPushButton::clicked, this, [h] { h->photoExtensionEditor(); });
    grid->addWidget(editExtensions, row++, 4, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(row, 1);
}

QString PhotoTabPage::helpPage() const
{
    return QStringLiteral("Photo-renaming.html");
}
