#include "gui/TFleetForm.h"

#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"

#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

TFleetForm::TFleetForm(Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace),
      m_link(std::make_unique<SerialLink>([&workspace] { return workspace.singlePort(); })),
      m_run(std::make_unique<FleetRun>(*m_link, workspace)), m_logPath(defaultLogPath())
{
    const LanguageTexts &texts = workspace.texts();
    setObjectName(QStringLiteral("FleetForm"));
    setWindowTitle(texts.fleetCaption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    StateLabel = new QLabel(this);
    StateLabel->setObjectName(QStringLiteral("StateLabel"));
    QFont large = StateLabel->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    StateLabel->setFont(large);
    StateLabel->setWordWrap(true);
    StateLabel->setMinimumHeight(StateLabel->fontMetrics().height() * 2 + 8);
    StateLabel->setAlignment(Qt::AlignCenter);

    ReasonLabel = new QLabel(this);
    ReasonLabel->setObjectName(QStringLiteral("ReasonLabel"));
    ReasonLabel->setWordWrap(true);
    ReasonLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ReasonLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    ReasonLabel->hide();

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    RadioList = new QListWidget(this);
    RadioList->setObjectName(QStringLiteral("RadioList"));
    LogLabel = new QLabel(this);
    LogLabel->setObjectName(QStringLiteral("LogLabel"));
    LogLabel->setWordWrap(true);
    LogLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    StartButton = new QPushButton(texts.fleetStartText, this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setDefault(true);
    StopButton = new QPushButton(texts.fleetStopText, this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    CloseButton = new QPushButton(texts.fleetCloseText, this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    connect(StartButton, &QPushButton::clicked, this, &TFleetForm::start);
    connect(StopButton, &QPushButton::clicked, this, [this] { m_run->requestStop(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SummaryLabel);
    layout->addWidget(StateLabel);
    layout->addWidget(ReasonLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(CountLabel);
    layout->addWidget(RadioList, 1);
    layout->addWidget(LogLabel);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(m_run.get(), &FleetRun::stateChanged, this, &TFleetForm::showState);
    connect(m_run.get(), &FleetRun::radioDone, this, &TFleetForm::addRadio);
    connect(m_run.get(), &FleetRun::progressChanged, this, [this](int value, int maximum) {
        ProgressBar->setMaximum(qMax(1, maximum));
        ProgressBar->setValue(value);
    });
    StopButton->setEnabled(false);
    setStateText(texts.fleetStartHintText, false);
    showSummary();
    showCount();
}

TFleetForm::~TFleetForm() = default;

QString TFleetForm::defaultLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KT-700/fleet-log.csv");
}

void TFleetForm::showSummary()
{
    const LanguageTexts &texts = m_workspace.texts();
    const ChannelTable &table = m_workspace.channels();
    int inUse = 0;
    for (int row = 1; row <= table.channelCount(); ++row)
        inUse += table.isInUse(row) ? 1 : 0;
    const auto onOff = [&texts](bool on) { return on ? texts.onWord : texts.offWord; };
    const bool safe = m_workspace.safeWrites();
    const QString device = m_workspace.portDevicePath();
    SummaryLabel->setText(QStringList{
        texts.fleetConfigurationText.arg(m_workspace.modelText(), m_workspace.bands().currentText(),
                                         QString::number(inUse)),
        texts.fleetPortText.arg(QStringLiteral("COM%1").arg(m_workspace.portNumber()),
                                QDir::toNativeSeparators(device)),
        texts.fleetOptionsText.arg(onOff(safe), onOff(safe), onOff(m_workspace.fastTransfer()))}
                              .join(QLatin1Char('\n')));
    LogLabel->setText(texts.fleetLogText.arg(QDir::toNativeSeparators(m_logPath)));
}

void TFleetForm::setStateText(const QString &text, bool failed)
{
    StateLabel->setText(text);
    StateLabel->setStyleSheet(failed ? QStringLiteral("color: #c00000;") : QString());
}

void TFleetForm::start()
{
    if (m_started)
        return;
    m_started = true;
    showSummary();
    FleetRun::Options options;
    options.logPath = m_logPath;
    options.portName = QStringLiteral("COM%1").arg(m_workspace.portNumber());
    // Backup and read-back as for a single write.
    options.write.backup = options.write.verify = m_workspace.safeWrites();
    m_run->setOptions(options);
    StartButton->setEnabled(false);
    StopButton->setEnabled(true);
    CloseButton->setEnabled(false);
    const FleetRun::Ending ending = m_run->run(m_workspace.portDevicePath());
    m_link->close();
    finished(ending);
}

void TFleetForm::finished(FleetRun::Ending ending)
{
    const LanguageTexts &texts = m_workspace.texts();
    StopButton->setEnabled(false);
    CloseButton->setEnabled(true);
    setStateText(texts.fleetStoppedText, false);
    ProgressBar->setValue(0);
    QString detail;
    QString text = texts.exchangeFailedText;
    switch (ending) {
    case FleetRun::Ending::Done:
    case FleetRun::Ending::Stopped:
        break;
    case FleetRun::Ending::Refused: {
        QStringList lines;
        for (const MemoryMap::CellProblem &problem : m_run->problems())
            lines << problem.describe();
        text = texts.writeRefusedText;
        detail = lines.join(QLatin1Char('\n'));
        break;
    }
    case FleetRun::Ending::PortError:
        text = texts.portErrorText;
        detail = m_run->portErrorReason();
        break;
    case FleetRun::Ending::LogError:
        detail = texts.fleetLogText.arg(QDir::toNativeSeparators(m_logPath)) +
                 QStringLiteral(": ") + m_run->logError();
        // The line the log could not take, for the user to keep.
        if (!m_run->unloggedLine().isEmpty())
            detail += QStringLiteral("\n\n") + m_run->unloggedLine();
        break;
    }
    if (!detail.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, texts.warningCaption, text, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("WarningBox"));
        box.setDetailedText(detail);
        box.exec();
    }
    if (m_closeWhenStopped)
        QDialog::reject();
}

void TFleetForm::showState(FleetRun::State state, int number)
{
    const LanguageTexts &texts = m_workspace.texts();
    if (state == FleetRun::State::Leaving && m_lastFailed) {
        // Not to be missed: it stays until the radio has been taken away.
        setStateText(texts.fleetFailedTitleText.arg(number), true);
        return;
    }
    const QString text = state == FleetRun::State::Waiting     ? texts.fleetWaitingText
                         : state == FleetRun::State::Writing   ? texts.fleetWritingText
                         : state == FleetRun::State::Finishing ? texts.fleetFinishingText
                                                               : texts.fleetUnplugText;
    setStateText(text.arg(number), false);
    if (state == FleetRun::State::Waiting || state == FleetRun::State::Writing)
        ProgressBar->setValue(0);
    // The stop is under way: a second press would change nothing.
    if (state == FleetRun::State::Finishing)
        StopButton->setEnabled(false);
}

void TFleetForm::addRadio(const FleetRun::Radio &radio)
{
    const LanguageTexts &texts = m_workspace.texts();
    const QString reason = radio.ok ? QString() : m_run->safeWrite().failureText(texts.failure);
    const QString result = !radio.ok                       ? texts.fleetFailedText.arg(reason)
                           : m_run->options().write.verify ? texts.fleetVerifiedText
                                                           : texts.fleetWrittenText;
    auto *item = new QListWidgetItem(
        QStringLiteral("%1   %2   %3   %4")
            .arg(radio.number, 3)
            .arg(radio.entry.time.toString(QStringLiteral("hh:mm:ss")), radio.entry.model, result),
        RadioList);
    m_lastFailed = !radio.ok;
    if (!radio.ok) {
        item->setForeground(Qt::darkRed);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        // The whole reason in view, wrapped, until another radio fails.
        ReasonLabel->setText(texts.fleetFailedTitleText.arg(radio.number) + QLatin1Char('\n') +
                             reason);
        ReasonLabel->show();
    }
    // The whole result (the line may cut it off) and the backup to restore from.
    const QString backup = QDir::toNativeSeparators(radio.entry.backupPath);
    item->setToolTip(backup.isEmpty() ? result : result + QLatin1Char('\n') + backup);
    RadioList->scrollToItem(item);
    showCount();
}

void TFleetForm::showCount()
{
    CountLabel->setText(m_workspace.texts()
                            .fleetCountText.arg(m_run->radios().size())
                            .arg(m_run->writtenCount())
                            .arg(m_run->failedCount()));
    // Failed radios stay in view.
    CountLabel->setStyleSheet(m_run->failedCount() > 0
                                  ? QStringLiteral("color: #c00000; font-weight: bold;")
                                  : QString());
}

void TFleetForm::closeEvent(QCloseEvent *event)
{
    if (m_run->isRunning()) {
        // Closing stops the loop first; the dialog goes once it has ended.
        m_closeWhenStopped = true;
        m_run->requestStop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFleetForm::reject()
{
    if (m_run->isRunning()) {
        m_closeWhenStopped = true;
        m_run->requestStop();
        return;
    }
    QDialog::reject();
}
