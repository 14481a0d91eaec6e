#pragma once

#include "core/ports/PortMap.h"
#include "core/ports/PortReport.h"
#include "core/programming/FleetStation.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class Workspace;

// Writing the configuration of the channel editor and function options into
// many radios, one after another on each cable, several cables at once. The
// dialog opens on a summary of what it will write where (model, band,
// channels, the ticked ports, backup, read-back and fast transfer, the log)
// and the list of ports to tick, each with its device, adapter and USB
// socket, the workspace's port ticked. Start runs a fleet station with a
// lane for each ticked port; it is refused while no port is ticked or two
// ticked ports are one device. A table then gives each lane's port, device,
// state (a failed radio in red until it has been taken away) and radios
// done. With one port the state is also in large text (waiting for radio n,
// writing it, unplug it; a failed radio in red) over the write's progress;
// with several the large text says how many ports are working and how many
// radios are done, or names the port of a failed radio in red until that
// radio has been taken away, and the progress is in each lane's row. The
// full reason of the last failure stays in view; the radios done are
// counted over all ports (the failed in red) and listed with their port and
// result; Stop stops every lane. Each radio is logged in the user's data
// folder (fleet-log.csv).
class TFleetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFleetForm(Workspace &workspace, QWidget *parent = nullptr);
    ~TFleetForm() override;

    // The station that runs the lanes: its link maker, when set before
    // Start, makes each lane's link in place of the system's serial port.
    FleetStation &station() { return *m_station; }

    // Offers these ports, described with these adapters, in place of the
    // workspace's ports over the system's serial devices; the workspace's
    // port is ticked when it is among them.
    void setPorts(const PortMap &map, const QList<PortAdapter> &adapters = PortAdapter::system());
    // The ticked ports, in port order.
    QList<int> tickedPorts() const;

    // Where the log goes; by default the user's data folder.
    void setLogPath(const QString &path) { m_logPath = path; }
    QString logPath() const { return m_logPath; }
    static QString defaultLogPath();

    bool isRunning() const { return m_station->isRunning(); }
    // Runs a lane on each ticked port (the Start button); returns when every
    // lane has ended, or at once when Start is refused.
    void start();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The lanes of the ticked ports.
    QList<FleetStation::Lane> tickedLanes() const;
    // A warning that Start is refused, in the program's usual box.
    void refuse(const QString &text, const QString &detail);
    bool several() const { return m_station->lanes().size() > 1; }
    QString lanePort(int lane) const { return m_station->lanes().at(lane).portName; }

    // One port: the large state text and the progress, as the lane goes.
    void showState(FleetRun::State state, int number);
    // Several ports: the large state text over all lanes.
    void showLanes();
    void showLane(int lane);
    void showLaneProgress(int lane, int value, int maximum);
    void showPortTrouble(int lane, const QString &reason);
    // Takes back port trouble that has not been told again for a while:
    // the port opens again.
    void forgetOldTrouble();
    void addRadio(int lane, const FleetRun::Radio &radio);
    void showCount();
    void showSummary();
    // The large state text, red for a failed radio.
    void setStateText(const QString &text, bool failed);
    void finished(FleetRun::Ending ending);

    Workspace &m_workspace;
    std::unique_ptr<FleetStation> m_station;
    QList<PortReport> m_ports; // on offer, in port order
    QString m_logPath;
    bool m_started = false;
    bool m_closeWhenStopped = false;
    int m_lastFailedLane = -1; // the lane of the last failed radio
    // Port trouble told while waiting, per lane: why, and when last told
    // (on m_clock; empty: none).
    QStringList m_trouble;
    QList<qint64> m_troubleAt;
    QElapsedTimer m_clock;
    QTimer *m_troubleTimer;

    QLabel *SummaryLabel;      // what will be written where
    QLabel *PortListLabel;     // above the ports to tick
    QListWidget *PortList;     // the ports to tick
    QLabel *StateLabel;        // the state in large text
    QLabel *ReasonLabel;       // why the last failed radio failed, in full
    QProgressBar *ProgressBar; // one port: the write of the current radio
    QTableWidget *LaneTable;   // a row per lane: port, device, state, radios done
    QLabel *CountLabel;        // radios done so far
    QListWidget *RadioList;    // one line per radio done
    QLabel *LogLabel;          // where the log goes
    QPushButton *StartButton;
    QPushButton *StopButton;
    QPushButton *CloseButton;
};
