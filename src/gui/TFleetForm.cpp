/*
 * Runs a modal dialog that writes the workspace configuration to radios over one or more ticked
 * ports through a FleetStation. Before the run, setPorts fills a checkable port list and
 * showSummary describes the configuration, ports and options. start checks the ticks, sets the
 * station's options and lanes, swaps the port list for a lane table and calls m_station->run.
 * Meanwhile station signals update the lane rows, the large state label, the progress bar, the
 * radio list and the counts. Each lane's port trouble is kept with its time and cleared by a
 * one-second timer once older than TroubleFadesMs. finished reports how the run ended, and closing
 * during a run waits until the lanes have stopped.
 */
#include "gui/TFleetForm.h"

#include "core/workspace/Workspace.h"
#include "gui/PortDetails.h"

#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The columns of the lane table.
enum LaneColumn { PortColumn, DeviceColumn, StateColumn, DoneColumn, LaneColumns };

// Port trouble is told at every poll while it lasts; told no more for this
// long, the port has opened again.
constexpr qint64 TroubleFadesMs = 3000;

// The same red as the #c00000 stylesheets of the state and count labels, used for a failed lane's
// state cell.
const QColor FailedColor(0xc0, 0x00, 0x00);

// A list or table as high as its rows (up to a few, then it scrolls), so
// that the room goes to the list of radios.
int heightForRows(const QAbstractItemView *view, int rowHeight, int rows, int extra)
{
    // Rows are clamped to 1..5: an empty list still gets one row's height. Frame width 1, row
    // height 20, no extra and 3 rows give 2+60=62.
    return view->frameWidth() * 2 + extra + rowHeight * std::clamp(rows, 1, 5);
}

} // namespace

// The log path is fixed at construction from defaultLogPath; the summary and the run options both
// read m_logPath.
TFleetForm::TFleetForm(Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace), m_station(std::make_unique<FleetStation>()),
      m_logPath(defaultLogPath())
{
    const LanguageTexts &texts = workspace.texts();
    setObjectName(QStringLiteral("FleetForm"));
    setWindowTitle(texts.fleetCaption);
    setModal(true);
    // Only a title and a close button, so there is no minimize or maximize during a run.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    PortListLabel = new QLabel(texts.fleetPortListText, this);
    PortListLabel->setObjectName(QStringLiteral("PortListLabel"));
    PortList = new QListWidget(this);
    PortList->setObjectName(QStringLiteral("PortList"));
    PortList->setSelectionMode(QAbstractItemView::NoSelection);
    PortListLabel->setBuddy(PortList);

    StateLabel = new QLabel(this);
    StateLabel->setObjectName(QStringLiteral("StateLabel"));
    QFont large = StateLabel->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    StateLabel->setFont(large);
    StateLabel->setWordWrap(true);
    // Room for two lines of the enlarged font plus 8 pixels, so a wrapped state text does not make
    // the layout jump.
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
    // A starting range of 0..100; showLaneProgress replaces the maximum with the lane's own.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    // Shown once started, in place of the ports to tick.
    LaneTable = new QTableWidget(0, LaneColumns, this);
    LaneTable->setObjectName(QStringLiteral("LaneTable"));
    LaneTable->setHorizontalHeaderLabels({texts.fleetLanePortHeader, texts.fleetLaneDeviceHeader,
                                          texts.fleetLaneStateHeader, texts.fleetLaneDoneHeader});
    LaneTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LaneTable->setSelectionMode(QAbstractItemView::NoSelection);
    LaneTable->setFocusPolicy(Qt::NoFocus);
    LaneTable->verticalHeader()->hide();
    LaneTable->setWordWrap(false);
    LaneTable->setTextElideMode(Qt::ElideMiddle);
    QHeaderView *header = LaneTable->horizontalHeader();
    header->setSectionResizeMode(PortColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(DeviceColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(DoneColumn, QHeaderView::ResizeToContents);
    LaneTable->hide();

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
    connect(StopButton, &QPushButton::clicked, this, [this] {
        m_station->requestStop();
        // Every lane is told: a second press would change nothing.
        StopButton->setEnabled(false);
    });
    // close() goes through closeEvent, which defers closing while the station runs.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SummaryLabel);
    layout->addWidget(PortListLabel);
    layout->addWidget(PortList);
    layout->addWidget(StateLabel);
    layout->addWidget(ReasonLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(LaneTable);
    layout->addWidget(CountLabel);
    layout->addWidget(RadioList, 1);
    layout->addWidget(LogLabel);
    layout->addLayout(buttons);
    resize(640, 560);

    m_troubleTimer = new QTimer(this);
    // Checking each second clears trouble between 3 and 4 seconds after the last report, given
    // TroubleFadesMs of 3000.
    m_troubleTimer->setInterval(1000);
    connect(m_troubleTimer, &QTimer::timeout, this, &TFleetForm::forgetOldTrouble);

    // The dialog takes in what a lane tells before anyone else who listens.
    FleetStation *station = m_station.get();
    connect(station, &FleetStation::laneStateChanged, this,
            [this](int lane, FleetRun::State state, int number) {
                // A new state for the lane drops its trouble text, so the row shows the state
                // rather than an old reason.
                m_trouble[lane].clear();
                showLane(lane);
                // With several() the large label summarises every lane; otherwise it shows this
                // lane's state and radio number.
                if (several())
                    showLanes();
                else
                    showState(state, number);
            });
    connect(station, &FleetStation::laneProgressChanged, this, &TFleetForm::showLaneProgress);
    connect(station, &FleetStation::radioDone, this, &TFleetForm::addRadio);
    connect(station, &FleetStation::lanePortTrouble, this, &TFleetForm::showPortTrouble);
    connect(station, &FleetStation::laneEnded, this, [this](int lane) {
        showLane(lane);
        if (several())
            showLanes();
    });
    // Ticks change what the summary names.
    connect(PortList, &QListWidget::itemChanged, this, &TFleetForm::showSummary);

    // Stop stays disabled until start enables it for the run.
    StopButton->setEnabled(false);
    setStateText(texts.fleetStartHintText, false);
    // The port list starts from the workspace's port devices matched against the system's, through
    // PortMap.
    setPorts(PortMap(workspace.portDevices(), PortMap::systemDevices()));
    showCount();
}

TFleetForm::~TFleetForm() = default;

QString TFleetForm::defaultLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KT-700/fleet-log.csv");
}

void TFleetForm::setPorts(const PortMap &map, const QList<PortAdapter> &adapters)
{
    // Once started, the port list is left as it is: ticks cannot change during or after a run.
    if (m_started)
        return;
    const LanguageTexts &texts = m_workspace.texts();
    m_ports = PortReport::describe(map, adapters, m_workspace.portPlaces());
    // QSignalBlocker silences itemChanged for the clearing and every setCheckState below until it
    // leaves scope.
    const QSignalBlocker quiet(PortList);
    PortList->clear();
    for (const PortReport &report : std::as_const(m_ports)) {
        // The port, its device, what the system knows of its adapter and its
        // USB socket on one line; all that and why it cannot be opened now in
        // the tool tip.
        QStringList shown{QDir::toNativeSeparators(report.devicePath)};
        const QString adapter = report.adapter.text();
        if (!adapter.isEmpty())
            shown << adapter;
        if (!report.socketName.isEmpty())
            shown << texts.portSocketText.arg(report.socketName);
        auto *item = new QListWidgetItem(PortMap::portName(report.port) + QStringLiteral(": ") +
                                             shown.join(QStringLiteral(", ")),
                                         PortList);
        // The port number is kept in UserRole; tickedPorts reads it back to find which reports
        // were ticked.
        item->setData(Qt::UserRole, report.port);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The workspace's own port starts ticked, so the usual single-port case needs no tick.
        item->setCheckState(report.port == m_workspace.portNumber() ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(PortDetails::lines(report, texts).join(QLatin1Char('\n')));
        // A port that cannot be opened now may be ticked (its adapter may be
        // plugged in before Start), but stands back.
        if (report.state != PortReport::State::Free)
            item->setForeground(PortList->palette().color(QPalette::Disabled, QPalette::Text));
    }
    // sizeHintForRow returns -1 for an empty list, so the font height plus 4 keeps the height
    // positive.
    const int rowHeight =
        std::max(PortList->sizeHintForRow(0), PortList->fontMetrics().height() + 4);
    PortList->setFixedHeight(heightForRows(PortList, rowHeight, int(PortList->count()), 0));
    showSummary();
}

QList<int> TFleetForm::tickedPorts() const
{
    QList<int> ports;
    for (int row = 0; row < PortList->count(); ++row) {
        const QListWidgetItem *item = PortList->item(row);
        if (item->checkState() == Qt::Checked)
            ports << item->data(Qt::UserRole).toInt();
    }
    return ports;
}

QList<FleetStation::Lane> TFleetForm::tickedLanes() const
{
    // Lanes follow m_ports' order, not the order of ticking; a ticked number without a report
    // gives no lane.
    QList<FleetStation::Lane> lanes;
    const QList<int> ticked = tickedPorts();
    for (const PortReport &report : m_ports) {
        if (ticked.contains(report.port))
            lanes << FleetStation::Lane{report.devicePath, PortMap::portName(report.port)};
    }
    return lanes;
}

void TFleetForm::showSummary()
{
    const LanguageTexts &texts = m_workspace.texts();
    const ChannelTable &table = m_workspace.channels();
    int inUse = 0;
    // Channel rows are counted from 1 through channelCount inclusive; only rows isInUse reports
    // are counted.
    for (int row = 1; row <= table.channelCount(); ++row)
        inUse += table.isInUse(row) ? 1 : 0;
    const auto onOff = [&texts](bool on) { return on ? texts.onWord : texts.offWord; };
    const bool safe = m_workspace.safeWrites();
    const QList<FleetStation::Lane> lanes = tickedLanes();
    QString portLine;
    // One lane names its port and device, none gives the no-port text, and several list their port
    // names.
    if (lanes.size() == 1) {
        portLine = texts.fleetPortText.arg(lanes.first().portName,
                                           QDir::toNativeSeparators(lanes.first().device));
    } else if (lanes.isEmpty()) {
        portLine = texts.fleetNoPortText;
    } else {
        QStringList names;
        for (const FleetStation::Lane &lane : lanes)
            names << lane.portName;
        portLine = texts.fleetPortsText.arg(names.join(QStringLiteral(", ")));
    }
    SummaryLabel->setText(QStringList{
        texts.fleetConfigurationText.arg(m_workspace.modelText(), m_workspace.bands().currentText(),
                                         QString::number(inUse)),
        portLine,
        texts.fleetOptionsText.arg(onOff(safe), onOff(safe), onOff(m_workspace.fastTransfer()))}
                              .join(QLatin1Char('\n')));
    LogLabel->setText(texts.fleetLogText.arg(QDir::toNativeSeparators(m_logPath)));
}

void TFleetForm::setStateText(const QString &text, bool failed)
{
    StateLabel->setText(text);
    // An empty stylesheet restores the label's default colour after a failure.
    StateLabel->setStyleSheet(failed ? QStringLiteral("color: #c00000;") : QString());
}

void TFleetForm::refuse(const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, m_workspace.texts().warningCaption, text, QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("WarningBox"));
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

void TFleetForm::start()
{
    // start runs only once per dialog: m_started is set below and never cleared in this class.
    if (m_started)
        return;
    const LanguageTexts &texts = m_workspace.texts();
    const QList<FleetStation::Lane> lanes = tickedLanes();
    if (lanes.isEmpty()) {
        refuse(texts.fleetNoPortTickedText, QString());
        return;
    }
    // The whole list's conflict text becomes the details. Pairs are then tried in order to name
    // two ports: for lanes A, B and C where B and C share a device, (A,B) and (A,C) pass and (B,C)
    // is named.
    if (const QString conflict = FleetStation::laneConflict(lanes); !conflict.isEmpty()) {
        // The first two ports that are one device, named in the user's
        // language; the device in the details.
        for (int a = 0; a < lanes.size(); ++a) {
            for (int b = a + 1; b < lanes.size(); ++b) {
                if (!FleetStation::laneConflict({lanes.at(a), lanes.at(b)}).isEmpty()) {
                    refuse(
                        texts.fleetSameDeviceText.arg(lanes.at(a).portName, lanes.at(b).portName),
                        conflict);
                    return;
                }
            }
        }
    }
    m_started = true;
    // The summary is rebuilt for the lanes as started.
    showSummary();
    FleetRun::Options options;
    options.logPath = m_logPath;
    // Backup and read-back as for a single write.
    options.write.backup = options.write.verify = m_workspace.safeWrites();
    m_station->setOptions(options);
    m_station->setLanes(lanes);
    // One trouble text and time per lane, indexed by lane in showLane and forgetOldTrouble; they
    // are sized before the table gets its rows.
    m_trouble = QStringList(lanes.size());
    m_troubleAt = QList<qint64>(lanes.size(), 0);
    // m_clock gives the times stored in m_troubleAt and compared in forgetOldTrouble.
    m_clock.start();

    // The lanes in place of the ports to tick, which cannot change now.
    PortList->setEnabled(false);
    PortList->hide();
    PortListLabel->hide();
    // Until this sets the row count, showLane returns at once, because every lane index is beyond
    // rowCount.
    LaneTable->setRowCount(int(lanes.size()));
    for (int lane = 0; lane < lanes.size(); ++lane) {
        const QString device = QDir::toNativeSeparators(lanes.at(lane).device);
        const QString cells[LaneColumns] = {lanes.at(lane).portName, device,
                                            texts.fleetLaneWaitingText, QStringLiteral("0")};
        for (int column = 0; column < LaneColumns; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == DoneColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            LaneTable->setItem(lane, column, item);
        }
        LaneTable->item(lane, DeviceColumn)->setToolTip(device);
    }
    LaneTable->resizeColumnToContents(DeviceColumn);
    // The device column is capped at 220 pixels; longer paths are elided in the middle, and the
    // tooltip holds the whole path.
    LaneTable->setColumnWidth(DeviceColumn, std::min(LaneTable->columnWidth(DeviceColumn), 220));
    // The table's height fits up to five rows plus its header, through heightForRows with the
    // header's height as extra.
    LaneTable->setFixedHeight(
        heightForRows(LaneTable, LaneTable->verticalHeader()->defaultSectionSize(),
                      int(lanes.size()), LaneTable->horizontalHeader()->sizeHint().height()));
    LaneTable->show();
    // With several ports each lane's progress is in its row.
    ProgressBar->setVisible(lanes.size() == 1);
    if (lanes.size() > 1)
        showLanes();

    StartButton->setEnabled(false);
    StopButton->setEnabled(true);
    CloseButton->setEnabled(false);
    m_troubleTimer->start();
    // run returns only when the run has ended; until then the trouble timer keeps firing and
    // station signals update the dialog.
    const FleetRun::Ending ending = m_station->run(m_workspace);
    m_troubleTimer->stop();
    finished(ending);
}

void TFleetForm::finished(FleetRun::Ending ending)
{
    const LanguageTexts &texts = m_workspace.texts();
    StopButton->setEnabled(false);
    CloseButton->setEnabled(true);
    setStateText(texts.fleetStoppedText, false);
    ProgressBar->setValue(0);
    // Trouble is cleared so each row shows its final stopped or ended text.
    for (int lane = 0; lane < LaneTable->rowCount(); ++lane) {
        m_trouble[lane].clear();
        showLane(lane);
    }
    QString detail;
    // The message box appears only when detail is filled: Done and Stopped leave it empty, as does
    // Refused with no problems.
    QString text = texts.exchangeFailedText;
    switch (ending) {
    case FleetRun::Ending::Done:
    case FleetRun::Ending::Stopped:
        break;
    case FleetRun::Ending::Refused: {
        QStringList lines;
        for (const MemoryMap::CellProblem &problem : m_station->problems())
            lines << problem.describe();
        text = texts.writeRefusedText;
        detail = lines.join(QLatin1Char('\n'));
        break;
    }
    case FleetRun::Ending::PortError: {
        // No lane could open its port: each port's reason.
        text = texts.portErrorText;
        QStringList lines;
        for (int lane = 0; lane < m_station->lanes().size(); ++lane) {
            const QString &reason = m_station->status(lane).reason;
            // With several ports each reason is prefixed with its port, so the lines can be told
            // apart.
            lines << (several() ? texts.fleetOnPortText.arg(lanePort(lane), reason) : reason);
        }
        detail = lines.join(QLatin1Char('\n'));
        break;
    }
    case FleetRun::Ending::LogError:
        // The log's path and its error head the details, followed by any lines the log did not
        // take.
        detail = texts.fleetLogText.arg(QDir::toNativeSeparators(m_logPath)) +
                 QStringLiteral(": ") + m_station->logError();
        // The lines the log could not take, for the user to keep.
        if (!m_station->unloggedLines().isEmpty())
            detail += QStringLiteral("\n\n") + m_station->unloggedLines().join(QLatin1Char('\n'));
        break;
    }
    if (!detail.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, texts.warningCaption, text, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("WarningBox"));
        box.setDetailedText(detail);
        box.exec();
    }
    // Set by closeEvent or reject during the run. The close asked for then happens now, through
    // QDialog::reject, which skips this class's override.
    if (m_closeWhenStopped)
        QDialog::reject();
}

void TFleetForm::showState(FleetRun::State state, int number)
{
    const LanguageTexts &texts = m_workspace.texts();
    // In the single-lane view lane 0's status decides whether the Leaving state shows a failure.
    if (state == FleetRun::State::Leaving && m_station->status(0).lastFailed) {
        // Not to be missed: it stays until the radio has been taken away.
        setStateText(texts.fleetFailedTitleText.arg(number), true);
        return;
    }
    // Any other state, including Leaving without a failure, gives the unplug text.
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

void TFleetForm::showLanes()
{
    const LanguageTexts &texts = m_workspace.texts();
    // Once the station stops running the last text stays, for finished to replace.
    if (!m_station->isRunning())
        return;
    // A failed radio is not to be missed: its port and number stay in view
    // until it has been taken away (the last failure first).
    QList<int> order{m_lastFailedLane};
    for (int lane = 0; lane < m_station->lanes().size(); ++lane)
        order << lane;
    for (const int lane : std::as_const(order)) {
        if (lane < 0)
            continue;
        const FleetStation::LaneStatus &status = m_station->status(lane);
        if (!status.ended && status.lastFailed && status.state == FleetRun::State::Leaving) {
            setStateText(texts.fleetOnPortText.arg(lanePort(lane),
                                                   texts.fleetFailedTitleText.arg(status.number)),
                         true);
            return;
        }
    }
    // Lanes that have not ended count as working, next to the lane total and the radios done so
    // far.
    int working = 0;
    for (int lane = 0; lane < m_station->lanes().size(); ++lane)
        working += m_station->status(lane).ended ? 0 : 1;
    setStateText(texts.fleetLanesText.arg(QString::number(working),
                                          QString::number(m_station->lanes().size()),
                                          QString::number(m_station->radios().size())),
                 false);
}

void TFleetForm::showLane(int lane)
{
    // Guards calls before start has filled the table, and lanes beyond its rows.
    if (lane >= LaneTable->rowCount())
        return;
    const LanguageTexts &texts = m_workspace.texts();
    const FleetStation::LaneStatus &status = m_station->status(lane);
    QString text;
    bool failed = false;
    // An ended lane shows its reason only for a port error; any other ending, or a stopped
    // station, shows the stopped text.
    if (status.ended || !m_station->isRunning()) {
        text = status.ended && status.ending == FleetRun::Ending::PortError
                   ? texts.fleetLaneEndedText.arg(status.reason)
                   : texts.fleetStoppedText;
    } else if (!m_trouble.at(lane).isEmpty()) {
        text = texts.fleetLaneTroubleText.arg(m_trouble.at(lane));
    } else {
        switch (status.state) {
        case FleetRun::State::Waiting:
            text = texts.fleetLaneWaitingText;
            break;
        case FleetRun::State::Writing:
            text = texts.fleetLaneWritingText.arg(QString::number(status.number),
                                                  QString::number(status.progress));
            break;
        case FleetRun::State::Finishing:
            text = texts.fleetFinishingText.arg(status.number);
            break;
        case FleetRun::State::Leaving:
            // Until the radio has been taken away.
            failed = status.lastFailed;
            text = failed ? texts.fleetFailedTitleText.arg(status.number)
                          : texts.fleetUnplugText.arg(status.number);
            break;
        }
    }
    QTableWidgetItem *state = LaneTable->item(lane, StateColumn);
    state->setText(text);
    state->setToolTip(text);
    // An empty QBrush restores the default colour when the lane is no longer failed.
    state->setForeground(failed ? QBrush(FailedColor) : QBrush());
    QFont font = state->font();
    font.setBold(failed);
    state->setFont(font);
    // The done count is updated on every call, whatever the state text.
    LaneTable->item(lane, DoneColumn)->setText(QString::number(status.done));
}

void TFleetForm::showLaneProgress(int lane, int value, int maximum)
{
    showLane(lane);
    if (several())
        return;
    // qMax keeps the maximum at 1 or more: a 0..0 range would turn QProgressBar into a busy
    // indicator.
    ProgressBar->setMaximum(qMax(1, maximum));
    ProgressBar->setValue(value);
}

void TFleetForm::showPortTrouble(int lane, const QString &reason)
{
    // Stored with the time of the report; each new report restarts the fade.
    m_trouble[lane] = reason;
    m_troubleAt[lane] = m_clock.elapsed();
    showLane(lane);
}

void TFleetForm::forgetOldTrouble()
{
    for (int lane = 0; lane < m_trouble.size(); ++lane) {
        // Trouble reported at 5000 ms and checked at 8500 ms is 3500 ms old, beyond 3000, and is
        // cleared.
        if (!m_trouble.at(lane).isEmpty() &&
            m_clock.elapsed() - m_troubleAt.at(lane) > TroubleFadesMs) {
            m_trouble[lane].clear();
            showLane(lane);
        }
    }
}

void TFleetForm::addRadio(int lane, const FleetRun::Radio &radio)
{
    const LanguageTexts &texts = m_workspace.texts();
    // A failure shows its reason; a success says verified only when the station's options read
    // back after writing.
    const QString result = !radio.ok ? texts.fleetFailedText.arg(radio.failureShown)
                           : m_station->options().write.verify ? texts.fleetVerifiedText
                                                               : texts.fleetWrittenText;
    // The number is padded to three places: radio 7 appears as "  7" so the columns stay aligned.
    auto *item = new QListWidgetItem(QStringLiteral("%1   %2   %3   %4   %5")
                                         .arg(radio.number, 3)
                                         .arg(lanePort(lane),
                                              radio.entry.time.toString(QStringLiteral("hh:mm:ss")),
                                              radio.entry.model, result),
                                     RadioList);
    if (!radio.ok) {
        // Remembered only on failure, so showLanes puts the latest failed lane first.
        m_lastFailedLane = lane;
        item->setForeground(Qt::darkRed);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        // The whole reason in view, wrapped, until another radio fails; with
        // several ports, with the port it failed on.
        const QString title = texts.fleetFailedTitleText.arg(radio.number);
        ReasonLabel->setText(
            (several() ? texts.fleetOnPortText.arg(lanePort(lane), title) : title) +
            QLatin1Char('\n') + radio.failureShown);
        ReasonLabel->show();
    }
    // The whole result (the line may cut it off) and the backup to restore from.
    const QString backup = QDir::toNativeSeparators(radio.entry.backupPath);
    // The backup path is added only when the entry has one.
    item->setToolTip(backup.isEmpty() ? result : result + QLatin1Char('\n') + backup);
    // The newest radio is scrolled into view as results arrive.
    RadioList->scrollToItem(item);
    showLane(lane);
    showCount();
    if (several())
        showLanes();
}

void TFleetForm::showCount()
{
    CountLabel->setText(m_workspace.texts()
                            .fleetCountText.arg(m_station->radios().size())
                            .arg(m_station->writtenCount())
                            .arg(m_station->failedCount()));
    // Failed radios stay in view.
    CountLabel->setStyleSheet(m_station->failedCount() > 0
                                  ? QStringLiteral("color: #c00000; font-weight: bold;")
                                  : QString());
}

void TFleetForm::closeEvent(QCloseEvent *event)
{
    // The close is ignored while the station runs; finished closes the dialog through reject once
    // the run has ended.
    if (m_station->isRunning()) {
        // Closing stops every lane first; the dialog goes once they have ended.
        m_closeWhenStopped = true;
        m_station->requestStop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFleetForm::reject()
{
    // Escape takes the same deferred path as the close button during a run.
    if (m_station->isRunning()) {
        m_closeWhenStopped = true;
        m_station->requestStop();
        return;
    }
    QDialog::reject();
}
