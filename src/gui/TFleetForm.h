#pragma once

#include "core/programming/FleetRun.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class SerialLink;
class Workspace;

// Writing the configuration of the channel editor and function options into
// many radios, one after another: the dialog opens on a summary of what it
// will write where (model, band, channels, port and device, backup,
// read-back and fast transfer, the log) and runs the fleet loop on Start.
// It names the state in large text (waiting for radio n, writing it, unplug
// it; a failed radio in red until it has been taken away), keeps the full
// reason of the last failure in view, counts the radios done (the failed in
// red), lists each with its result, and stops on its Stop button. Each
// radio is logged in the user's data folder (fleet-log.csv).
class TFleetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFleetForm(Workspace &workspace, QWidget *parent = nullptr);
    ~TFleetForm() override;

    FleetRun &run() { return *m_run; }
    SerialLink &link() { return *m_link; }
    // Where the log goes; by default the user's data folder.
    void setLogPath(const QString &path) { m_logPath = path; }
    QString logPath() const { return m_logPath; }
    static QString defaultLogPath();

    bool isRunning() const { return m_run->isRunning(); }
    // Runs the loop (the Start button); returns when it has ended.
    void start();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showState(FleetRun::State state, int number);
    void addRadio(const FleetRun::Radio &radio);
    void showCount();
    void showSummary();
    // The large state text, red for a failed radio.
    void setStateText(const QString &text, bool failed);
    void finished(FleetRun::Ending ending);

    Workspace &m_workspace;
    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<FleetRun> m_run;
    QString m_logPath;
    bool m_started = false;
    bool m_lastFailed = false; // the radio done last failed
    bool m_closeWhenStopped = false;

    QLabel *SummaryLabel;      // what will be written where
    QLabel *StateLabel;        // the state in large text
    QLabel *ReasonLabel;       // why the last failed radio failed, in full
    QLabel *CountLabel;        // radios done so far
    QListWidget *RadioList;    // one line per radio done
    QProgressBar *ProgressBar; // the write of the current radio
    QLabel *LogLabel;          // where the log goes
    QPushButton *StartButton;
    QPushButton *StopButton;
    QPushButton *CloseButton;
};
