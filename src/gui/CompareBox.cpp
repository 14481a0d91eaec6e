/*
 * Builds a modal dialog that compares the configuration in the program with a radio's or a channel
 * file's. The constructor collects the differences through ConfigurationDiff and drops the
 * Administrator kind. It stores the described lines and a counted heading, which both the copy
 * button and text() reuse. The window size then follows the number of lines.
 */
#include "gui/CompareBox.h"

#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/Workspace.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CompareBox::CompareBox(const Workspace &configuration, const Workspace &other, const QString &file,
                       QWidget *parent)
    : QDialog(parent)
{
    using Difference = ConfigurationDiff::Difference;
    using Holder = ConfigurationDiff::Holder;
    const LanguageTexts &texts = configuration.texts();
    QList<Difference> found = ConfigurationDiff::compare(configuration, other, configuration);
    // The name the program writes with is no setting of the configuration.
    found.removeIf([](const Difference &d) { return d.kind == Difference::Administrator; });
    // An empty file name means the other side is the radio; this one flag chooses both the holder
    // the lines are described from and which heading texts are used.
    const bool radio = file.isEmpty();
    m_lines =
        ConfigurationDiff::describeHeld(found, configuration, radio ? Holder::Radio : Holder::File);
    // The count goes into the heading, so three differences from a file give
    // compareFileText.arg(3).arg(file); with none, the "same" text is used.
    if (radio)
        m_heading =
            found.isEmpty() ? texts.compareRadioSameText : texts.compareRadioText.arg(found.size());
    else
        m_heading = found.isEmpty() ? texts.compareFileSameText.arg(file)
                                    : texts.compareFileText.arg(found.size()).arg(file);

    setObjectName(QStringLiteral("CompareBox"));
    QString title = radio ? texts.compareRadioItemText : texts.compareFileItemText;
    // Trailing ellipsis characters and full stops are trimmed from the menu item's caption, so a
    // caption ending in "..." or "…" makes a title with no dots.
    while (title.endsWith(QChar(0x2026)) || title.endsWith(QLatin1Char('.')))
        title.chop(1);
    setWindowTitle(title);
    setModal(true);

    auto *heading = new QLabel(m_heading, this);
    heading->setObjectName(QStringLiteral("CompareHeading"));
    heading->setWordWrap(true);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *list = new QPlainTextEdit(this);
    list->setObjectName(QStringLiteral("CompareList"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(m_lines.join(QLatin1Char('\n')));
    // With no differences the list is hidden and the copy button below is disabled, leaving only
    // the heading and Close.
    list->setVisible(!m_lines.isEmpty());

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(texts.compareCopyText, QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CompareCopy"));
    copy->setEnabled(!m_lines.isEmpty());
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(text()); });
    QPushButton *close = buttons->addButton(texts.fleetCloseText, QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CompareClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    // As tall as the list, up to what a small screen shows.
    const int lineHeight = list->fontMetrics().lineSpacing();
    // For example, 10 lines at a line spacing of 16 give 120 + 160 = 280, so 620 by 280; 30 lines
    // give 600, which is held to 480.
    resize(m_lines.isEmpty()
               ? QSize(420, 110)
               : QSize(620, qBound(180, 120 + lineHeight * int(m_lines.size()), 480)));
}

QString CompareBox::text() const
{
    // The heading comes first, then each line, each ended by a newline; a heading and two lines
    // make three newline-ended lines.
    return (QStringList{m_heading} + m_lines).join(QLatin1Char('\n')) + QLatin1Char('\n');
}
