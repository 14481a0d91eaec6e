/*
 * The read/write dialog runs one job with the radio: a plain read into the configuration, a
 * compare read into a separate workspace, or a write through SafeWrite with optional backup,
 * change preview and read-back. The tag (read, write or compare) decides which path the start
 * button takes. Each path disables that button while it runs, attaches a link trace when the
 * workspace records one, runs the job under ErrorBox, reports through showOutcome and emits
 * exchangeFinished with the tag and whether it succeeded. One serial link serves the Exchange, the
 * SafeWrite and the compare reader; it is opened when the dialog shows and closed when it closes.
 */
#include "gui/TRWForm.h"

#include "core/base/StringTable.h"
#include "core/programming/SafeWrite.h"
#include "core/radio/Exchange.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"
#include "gui/ApplyText.h"
#include "gui/ErrorBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

// The link asks workspace.singlePort() for its port each time it needs one. The Exchange and the
// SafeWrite both take *m_link, so this relies on m_link being declared before them in the class.
TRWForm::TRWForm(Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace),
      m_link(std::make_unique<SerialLink>([&workspace] { return workspace.singlePort(); })),
      m_exchange(std::make_unique<Exchange>(*m_link, workspace)),
      m_safeWrite(std::make_unique<SafeWrite>(*m_link, workspace))
{
    setObjectName(QStringLiteral("RWForm"));
    setWindowTitle(QStringLiteral("读频"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(353, 182);

    Button1 = new QPushButton(QStringLiteral("读 频"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(56, 96, 97, 33);
    connect(Button1, &QPushButton::clicked, this, &TRWForm::Button1Click);

    Button2 = new QPushButton(QStringLiteral("退 出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(200, 96, 97, 33);
    connect(Button2, &QPushButton::clicked, this, &TRWForm::Button2Click);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(24, 40, 305, 25);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // 182 - 22 = 160: the 22-pixel panel lies along the bottom edge of the fixed 353 x 182 dialog.
    StatusBar->setGeometry(0, 182 - 22, 353, 22);
    m_idleStatusText = QStringLiteral("    VESQAR调频手持对讲机KT-100系列编程软件");
    setStatusText(m_idleStatusText);

    // A positive maximum becomes the bar's top; zero or less keeps the last one. The value is
    // clamped to the top, so value 120 with maximum 100 shows 100.
    const auto showProgress = [this](int value, int maximum) {
        if (maximum > 0)
            ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(qMin(value, ProgressBar1->maximum()));
    };
    connect(m_exchange.get(), &Exchange::progressChanged, this, showProgress);
    connect(m_safeWrite.get(), &SafeWrite::progressChanged, this, showProgress);
    // m_noChanges is set by confirmChanges when the preview found no differences; the write and
    // verify phases then carry the "same" text before their own.
    connect(m_safeWrite.get(), &SafeWrite::phaseChanged, this, [this](SafeWrite::Phase phase) {
        const LanguageTexts &texts = m_workspace.texts();
        const QString same = m_noChanges ? texts.previewSameText + QStringLiteral("; ") : QString();
        setStatusText(QStringLiteral("     ") +
                      (phase == SafeWrite::Phase::Backup  ? texts.backupPhaseText
                       : phase == SafeWrite::Phase::Write ? same + texts.writePhaseText
                                                          : same + texts.verifyPhaseText));
    });
}

TRWForm::~TRWForm() = default;

void TRWForm::setStartText(const QString &text)
{
    Button1->setText(text);
}

// Clears the bar and puts back the idle text before the next job.
void TRWForm::resetProgress()
{
    ProgressBar1->setValue(0);
    // What the last exchange ended with belongs to it, not to the next job.
    setStatusText(m_idleStatusText);
}

bool TRWForm::isRunning() const
{
    // Plain and compare reads show as running through the disabled start button; a safe write also
    // sets m_safeRunning while it runs.
    return !Button1->isEnabled() || m_safeRunning;
}

// Entry 2 captions the exit button and entry 61 the idle status line; a table without 61 keeps the
// previous idle text.
void TRWForm::applyLanguage(const StringTable &table)
{
    applyText(Button2, table, 2);
    if (table.contains(61)) {
        m_idleStatusText = QStringLiteral("     ") + table.text(61);
        setStatusText(m_idleStatusText);
    }
}

void TRWForm::setStatusText(const QString &text)
{
    // The panel is as wide as the dialog: a longer text ends in an ellipsis
    // and shows whole in the tool tip.
    const int room = StatusBar->contentsRect().width() - 2 * StatusBar->margin() - 4;
    StatusBar->setText(StatusBar->fontMetrics().elidedText(text, Qt::ElideRight, room));
    StatusBar->setToolTip(text.trimmed());
}

void TRWForm::showEvent(QShowEvent *event)
{
    // Centred on the available area of the dialog's screen before it becomes visible; with no
    // screen it keeps its position.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    FormShow();
}

void TRWForm::FormShow()
{
    // A model without P1 and P2 short keys of its own: their settings go
    // back to the first entry whenever the dialog opens for it.
    if (m_workspace.model().resetsShortKeys) {
        // Both short-key settings go back to index 0.
        m_workspace.functions().setIndex(FunctionSettings::ShortKey0, 0);
        m_workspace.functions().setIndex(FunctionSettings::ShortKey1, 0);
    }
    // A comparison is shown only for a read made this time.
    m_compared.reset();
    Button1->setFocus();
    // A port that fails to open here is reported by the exchange, which
    // opens it again.
    m_link->open(m_workspace.portDevicePath());
}

void TRWForm::Button1Click()
{
    // A second click while a job runs, or a tag that is none of the three, does nothing.
    if (isRunning() || (m_tag != ReadTag && m_tag != WriteTag && m_tag != CompareTag))
        return;
    // Nothing of an earlier exchange stays on the status line.
    setStatusText(QString());
    if (m_tag == WriteTag) {
        runSafeWrite();
        return;
    }
    if (m_tag == CompareTag) {
        runCompareRead();
        return;
    }
    // The plain read: into the program's own configuration.
    Button1->setEnabled(false);
    ProgressBar1->setValue(0);
    Exchange::Result result = Exchange::Result::Failed;
    attachTrace();
    const bool completed = ErrorBox::run(this, [&] {
        result = m_exchange->run(Exchange::Direction::Read, m_workspace.portDevicePath());
    });
    detachTrace();
    Button1->setEnabled(true);
    // When ErrorBox::run reports the job did not complete, no outcome is shown and the signal
    // carries false.
    if (!completed) {
        Q_EMIT exchangeFinished(m_tag, false);
        return;
    }
    showOutcome(m_exchange->report(), m_workspace.texts().readCompleteText);
    Q_EMIT exchangeFinished(m_tag, result == Exchange::Result::Success);
}

// Success fills the bar. A port error gets its own box. A refused write shows band problems if
// there are any, otherwise cell problems. A refused read falls through to the general failure path
// with Failed and Mismatch.
void TRWForm::showOutcome(const Exchange::Report &report, const QString &successText)
{
    const LanguageTexts &texts = m_workspace.texts();
    switch (report.result) {
    case Exchange::Result::Success:
        ProgressBar1->setValue(ProgressBar1->maximum());
        // The trace of an exchange that went well is wanted too (to compare
        // with one that did not): the status line names it.
        setStatusText(QStringLiteral("     ") + successText + traceNote());
        return;
    case Exchange::Result::PortError:
        showPortError(report.portErrorReason);
        return;
    case Exchange::Result::Refused:
        if (!report.writing)
            break;
        setStatusText(QStringLiteral("     ") + report.failureText(texts.failure));
        if (!report.bandProblems.isEmpty())
            showOutsideBand(report.band, report.bandProblems);
        else
            showRefusal(report.problems);
        return;
    case Exchange::Result::Failed:
    case Exchange::Result::Mismatch:
        break;
    }
    // What the radio holds now is the first thing a write's box says. A
    // write the user cancelled is no failure: the status line says so.
    const QString why = report.failureText(texts.failure);
    setStatusText(QStringLiteral("     ") + why);
    // The radio's own wording goes into the box's informative text only when the report says the
    // radio worded it.
    if (report.failure.reason != ExchangeFailure::Reason::Cancelled)
        warn(texts.exchangeFailedText, withTraceLine(why),
             report.wordedByTheRadio ? why : QString());
}

// The radio is read into a fresh Workspace that takes this one's settings and transfer speed.
// m_compared keeps it only after a successful read; any other outcome leaves m_compared empty.
void TRWForm::runCompareRead()
{
    m_compared.reset();
    auto radio = std::make_unique<Workspace>();
    radio->adoptSettingsOf(m_workspace);
    radio->setFastTransfer(m_workspace.fastTransfer());
    Exchange reader(*m_link, *radio);
    // The same bar handling as the dialog's own exchange, for this reader, which lives only for
    // this call.
    connect(&reader, &Exchange::progressChanged, this, [this](int value, int maximum) {
        if (maximum > 0)
            ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(qMin(value, ProgressBar1->maximum()));
    });
    Button1->setEnabled(false);
    ProgressBar1->setValue(0);
    Exchange::Result result = Exchange::Result::Failed;
    attachTrace();
    // Whatever the radio's band, every block is read; the configuration in
    // the program is not touched.
    const bool completed = ErrorBox::run(this, [&] {
        result = reader.run(Exchange::Direction::Backup, m_workspace.portDevicePath());
    });
    detachTrace();
    Button1->setEnabled(true);
    if (!completed) {
        Q_EMIT exchangeFinished(m_tag, false);
        return;
    }
    showOutcome(reader.report(), m_workspace.texts().readCompleteText);
    if (result == Exchange::Result::Success) {
        const QString band = reader.bandText();
        // A band the read names is selected in the radio's workspace, added if needed, unless it
        // is the no-band text or already the current one.
        if (band != MemoryMap::noBandText() && radio->bands().currentText() != band)
            radio->bands().selectAdding(band);
        m_compared = std::move(radio);
    }
    Q_EMIT exchangeFinished(m_tag, result == Exchange::Result::Success);
}

void TRWForm::runSafeWrite()
{
    // With backups and read-backs off, the plain write: the same frames.
    SafeWrite::Options options = m_safeWrite->options();
    // Backup and read-back follow one setting together.
    options.backup = options.verify = m_workspace.safeWrites();
    m_safeWrite->setOptions(options);
    m_noChanges = false;
    // The preview is asked for only with backups on and previews wanted; otherwise the confirm
    // callback is cleared, so a preview left from an earlier write cannot run.
    if (options.backup && m_workspace.previewWrites())
        m_safeWrite->setConfirm([this](const QList<ConfigurationDiff::Difference> &changes) {
            return confirmChanges(changes);
        });
    else
        m_safeWrite->setConfirm({});
    Button1->setEnabled(false);
    // Set after the button is disabled and cleared after it is enabled again, so isRunning never
    // reads false in between.
    m_safeRunning = true;
    ProgressBar1->setValue(0);
    Exchange::Result result = Exchange::Result::Failed;
    attachTrace();
    const bool completed =
        ErrorBox::run(this, [&] { result = m_safeWrite->run(m_workspace.portDevicePath()); });
    detachTrace();
    m_safeRunning = false;
    Button1->setEnabled(true);
    if (!completed) {
        Q_EMIT exchangeFinished(m_tag, false);
        return;
    }
    const LanguageTexts &texts = m_workspace.texts();
    const QString backup = QFileInfo(m_safeWrite->backupPath()).fileName();
    // Without read-back: written. With read-back and no backup file: verified. With a backup:
    // verified, naming the backup file (its name only, no folder).
    showOutcome(m_safeWrite->report(), !options.verify    ? texts.writtenText
                                       : backup.isEmpty() ? texts.verifiedText
                                                          : texts.verifiedBackupText.arg(backup));
    Q_EMIT exchangeFinished(m_tag, result == Exchange::Result::Success);
}

// Empty informative or detail texts are left out of the box.
void TRWForm::warn(const QString &text, const QString &detail, const QString &informative)
{
    QMessageBox box(QMessageBox::Warning, m_workspace.texts().warningCaption, text, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("WarningBox"));
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

void TRWForm::showPortError(const QString &reason)
{
    warn(m_workspace.texts().portErrorText, withTraceLine(reason));
}

// A new trace file is opened when the workspace's trace count has changed since the last one, or
// when there is neither a file nor a recorded failure. Otherwise one file goes on across
// exchanges. A failed open keeps its message and is not tried again until the count changes. With
// tracing off, the file and the message are dropped and the link gets no trace.
void TRWForm::attachTrace()
{
    if (!m_workspace.recordTrace()) {
        m_trace.reset();
        m_traceProblem.clear();
        return;
    }
    if (m_traceCount != m_workspace.traceCount() || (!m_trace && m_traceProblem.isEmpty())) {
        m_traceCount = m_workspace.traceCount();
        m_traceProblem.clear();
        const QString path =
            LinkTrace::newPath(LinkTrace::defaultDir(), QDateTime::currentDateTime());
        m_trace = std::make_unique<LinkTrace>();
        if (!m_trace->open(path)) {
            m_traceProblem = m_workspace.texts().traceFailedText.arg(QDir::toNativeSeparators(path),
                                                                     m_trace->errorString());
            m_trace.reset();
        }
    }
    m_link->setTrace(m_trace.get());
}

void TRWForm::detachTrace()
{
    m_link->setTrace(nullptr);
}

// Only a trace that opened is named on the status line; a failed open is shown in warning details
// through withTraceLine.
QString TRWForm::traceNote() const
{
    if (!m_workspace.recordTrace() || !m_trace)
        return QString();
    return QStringLiteral("   ") +
           m_workspace.texts().traceFileText.arg(QDir::toNativeSeparators(m_trace->path()));
}

// The trace line is the file's name when a trace is open, otherwise the open failure. With detail
// "X", the result is "X", a blank line, then that line; an empty detail gives the line alone.
QString TRWForm::withTraceLine(const QString &detail) const
{
    if (!m_workspace.recordTrace())
        return detail;
    const QString line =
        m_trace ? m_workspace.texts().traceFileText.arg(QDir::toNativeSeparators(m_trace->path()))
                : m_traceProblem;
    if (line.isEmpty())
        return detail;
    return detail.isEmpty() ? line : detail + QStringLiteral("\n\n") + line;
}

void TRWForm::showRefusal(const QList<MemoryMap::CellProblem> &problems)
{
    // One line per cell the radio cannot take, named as the grid names it.
    QStringList lines;
    const ChannelTable &channels = m_workspace.channels();
    for (const MemoryMap::CellProblem &problem : problems) {
        // Row 7 in column 3 gives "CH07" and the header text of column 3 (its row 0). A problem
        // without a positive row and column describes itself.
        if (problem.row > 0 && problem.column > 0)
            lines << QStringLiteral("CH%1  %2: \"%3\"")
                         .arg(problem.row, 2, 10, QLatin1Char('0'))
                         .arg(channels.cell(problem.column, 0).trimmed(), problem.text);
        else
            lines << problem.describe();
    }
    QMessageBox box(QMessageBox::Warning, m_workspace.texts().warningCaption,
                    m_workspace.texts().writeRefusedText, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("WarningBox"));
    box.setInformativeText(lines.join(QLatin1Char('\n')));
    box.exec();
}

bool TRWForm::confirmChanges(const QList<ConfigurationDiff::Difference> &changes)
{
    const LanguageTexts &texts = m_workspace.texts();
    // No differences: nothing to ask, and the phase texts will say so.
    if (changes.isEmpty()) {
        m_noChanges = true;
        return true;
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), texts.previewText.arg(changes.size()),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("PreviewBox"));
    // A long list is cut to what fits on a screen, the whole of it under
    // the box's details.
    const QStringList lines = ConfigurationDiff::describe(changes, m_workspace);
    constexpr int MostLinesShown = 24;
    // With 30 lines, the first 23 are shown and the 24th is an ellipsis; all 30 are under details.
    if (lines.size() > MostLinesShown) {
        box.setInformativeText(lines.mid(0, MostLinesShown - 1).join(QLatin1Char('\n')) +
                               QStringLiteral("\n…"));
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    } else {
        box.setInformativeText(lines.join(QLatin1Char('\n')));
    }
    QPushButton *write = box.addButton(texts.previewWriteText, QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("PreviewWrite"));
    QPushButton *cancel = box.addButton(texts.previewCancelText, QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("PreviewCancel"));
    box.setDefaultButton(write);
    // Escape and the close box count as cancel.
    box.setEscapeButton(cancel);
    auto *show = new QCheckBox(texts.previewCheckText, &box);
    show->setObjectName(QStringLiteral("PreviewCheck"));
    show->setChecked(true);
    box.setCheckBox(show);
    // Wide enough that a change keeps to one line (after the check box,
    // which lays the box out anew).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(460, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    // Kept in the settings with the program's other write options.
    m_workspace.setPreviewWrites(show->isChecked());
    // Only the write button lets the write go on.
    return box.clickedButton() == write;
}

void TRWForm::showOutsideBand(const QString &band, const QList<BandCheck::Problem> &problems)
{
    // One line per frequency, named as the grid names its channel and column.
    QStringList lines;
    const ChannelTable &channels = m_workspace.channels();
    // Row 3 gives "CH03", then the column's header text and the frequency in MHz.
    for (const BandCheck::Problem &problem : problems)
        lines << QStringLiteral("CH%1  %2: %3 MHz")
                     .arg(problem.row, 2, 10, QLatin1Char('0'))
                     .arg(channels.cell(problem.column, 0).trimmed(), problem.text);
    QMessageBox box(QMessageBox::Warning, m_workspace.texts().warningCaption,
                    m_workspace.texts().outsideBandText.arg(band), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("WarningBox"));
    box.setInformativeText(lines.join(QLatin1Char('\n')));
    box.exec();
}

// The dialog may close only when no job is running.
bool TRWForm::FormCloseQuery() const
{
    return !isRunning();
}

void TRWForm::FormClose()
{
    // Closes the port opened in FormShow.
    m_link->close();
}

void TRWForm::closeEvent(QCloseEvent *event)
{
    // A close during a job is ignored, so the link stays open until the job ends.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TRWForm::reject()
{
    // Escape closes the dialog like its close box, and is refused the same way.
    if (!FormCloseQuery())
        return;
    FormClose();
    QDialog::reject();
}
