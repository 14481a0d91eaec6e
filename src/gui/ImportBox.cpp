/*
 * Builds and runs a modal confirmation dialog for a CSV import on a grid. A style icon runs down
 * the left column. The right column holds the count text, the reset note with its keep check box,
 * and the problem heading with a read-only problem list; the buttons span the bottom row. The icon
 * is a question only when there are channels, no problems and no reset columns, and a warning
 * otherwise. The result is true only for OK with channels present, and *keep is written back only
 * when the check box was shown.
 */
#include "gui/ImportBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

namespace
{

// The problem list shows this many lines at most; more scroll.
constexpr int kShownLines = 10;
// Shared by the text label's minimum width and the problem list's fixed width, so the two line up.
constexpr int kListWidth = 560;

} // namespace

namespace ImportBox
{

bool confirm(QWidget *parent, const LanguageTexts &texts, const ChannelCsv::Import &import,
             const QString &fileName, const QStringList &resetColumns, bool *keep)
{
    const bool nothing = import.channels.isEmpty();
    // The reset note needs channels to import: with an empty import, keep is never dereferenced,
    // whatever resetColumns holds.
    const bool resets = !nothing && !resetColumns.isEmpty();
    QDialog box(parent);
    box.setObjectName(QStringLiteral("ImportBox"));
    box.setWindowTitle(texts.importCaption);
    auto *layout = new QGridLayout(&box);
    // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(16);

    QStyle *style = box.style();
    const int iconSize = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    auto *icon = new QLabel(&box);
    icon->setObjectName(QStringLiteral("ImportIcon"));
    const QStyle::StandardPixmap kind = import.problems.isEmpty() && !nothing && !resets
                                            ? QStyle::SP_MessageBoxQuestion
                                            : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(style->standardIcon(kind, nullptr, &box).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    // The icon spans rows 0 to 4, beside every optional row, whichever of them are present.
    layout->addWidget(icon, 0, 0, 5, 1);

    auto *text = new QLabel(
        nothing ? texts.importNothingText.arg(fileName)
                : texts.importCountText.arg(QString::number(import.channels.size()), fileName),
        &box);
    text->setObjectName(QStringLiteral("ImportText"));
    text->setWordWrap(true);
    text->setMinimumWidth(kListWidth);
    layout->addWidget(text, 0, 1);

    QCheckBox *keepBox = nullptr;
    if (resets) {
        // Names are folded pairwise: with ["A","B","C"] and a listPairText of "%1, %2", this gives
        // "A, B" and then "A, B, C".
        QString names = resetColumns.first();
        for (qsizetype i = 1; i < resetColumns.size(); ++i)
            names = texts.listPairText.arg(names, resetColumns.at(i));
        auto *note = new QLabel(texts.importResetText.arg(names), &box);
        note->setObjectName(QStringLiteral("ImportResetText"));
        note->setWordWrap(true);
        layout->addWidget(note, 1, 1);
        keepBox = new QCheckBox(texts.importKeepText, &box);
        keepBox->setObjectName(QStringLiteral("ImportKeepCheck"));
        keepBox->setChecked(*keep);
        layout->addWidget(keepBox, 2, 1);
    }

    if (!import.problems.isEmpty()) {
        auto *heading = new QLabel(texts.importProblemsText.arg(import.problems.size()), &box);
        heading->setObjectName(QStringLiteral("ImportProblemsHeading"));
        layout->addWidget(heading, 3, 1);

        QStringList lines;
        for (const ChannelCsv::Problem &problem : import.problems)
            lines << problem.describe(texts.csv);
        auto *list = new QPlainTextEdit(&box);
        list->setObjectName(QStringLiteral("ImportProblems"));
        list->setReadOnly(true);
        list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        list->setPlainText(lines.join(QLatin1Char('\n')));
        // As high as its lines up to the limit, with half a line to spare:
        // a long list scrolls.
        const int shown = qMin(int(lines.size()), kShownLines);
        const int lineSpacing = list->fontMetrics().lineSpacing();
        const int margins = int(2 * list->document()->documentMargin()) + 2 * list->frameWidth();
        // Worked: 3 lines, spacing 16 and margins 2*4+2*1=10 give 48+8+10=66 pixels; 20 lines are
        // capped at 10, giving 160+8+10=178.
        list->setFixedSize(kListWidth, shown * lineSpacing + lineSpacing / 2 + margins);
        layout->addWidget(list, 4, 1);
    }

    auto *buttons = new QDialogButtonBox(
        nothing ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->setObjectName(QStringLiteral("ImportButtons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons, 5, 0, 1, 2);

    // OK on an empty import still returns false; the box then only informs.
    const bool accepted = box.exec() == QDialog::Accepted && !nothing;
    if (keepBox)
        *keep = keepBox->isChecked();
    return accepted;
}

} // namespace ImportBox
