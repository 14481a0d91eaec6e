#pragma once

#include "core/radio/BandCheck.h"
#include "core/radio/Exchange.h"
#include "core/radio/MemoryMap.h"
#include "core/workspace/ConfigurationDiff.h"

#include <QDialog>

#include <memory>

class LinkTrace;
class SafeWrite;
class QLabel;
class QProgressBar;
class QPushButton;
class SerialLink;
class StringTable;
class Workspace;

// The read/write dialog: one start button that runs a programming exchange
// with the radio (reading when its tag is 1, writing when it is 2, reading
// for a comparison that leaves the configuration as it is when it is 3), a
// progress bar and an exit button. The port is open while the dialog is
// shown; the dialog cannot be closed while an exchange runs.
class TRWForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ReadTag = 1;
    static constexpr int WriteTag = 2;
    static constexpr int CompareTag = 3;

    explicit TRWForm(Workspace &workspace, QWidget *parent = nullptr);
    ~TRWForm() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setStartText(const QString &text);
    void resetProgress();

    SerialLink &link() { return *m_link; }
    Exchange &exchange() { return *m_exchange; }
    SafeWrite &safeWrite() { return *m_safeWrite; }
    bool isRunning() const;
    // After a comparison read that ended well: the radio as it stands, its
    // own band selected; null otherwise.
    const Workspace *comparedRadio() const { return m_compared.get(); }

    void applyLanguage(const StringTable &table);

    // The start button: one whole exchange, then its result.
    void Button1Click();
    void Button2Click() { close(); }

Q_SIGNALS:
    // An exchange has ended (the tag says which), its result shown.
    void exchangeFinished(int tag, bool succeeded);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    bool FormCloseQuery() const;
    void FormClose();
    void showPortError(const QString &reason);
    void showRefusal(const QList<MemoryMap::CellProblem> &problems);
    // After the backup: what the write will change in the radio, and whether
    // to write it. No change asks nothing and says so on the status line.
    bool confirmChanges(const QList<ConfigurationDiff::Difference> &changes);
    // A write refused because channels lie outside the radio's band.
    void showOutsideBand(const QString &band, const QList<BandCheck::Problem> &problems);
    // A write, with its backup and read-back when the workspace asks for them.
    void runSafeWrite();
    // A read of the radio into a workspace of its own, for a comparison.
    void runCompareRead();
    // The end of a run: the status line (the text given after a success),
    // or the box that tells why it failed.
    void showOutcome(const Exchange::Report &report, const QString &successText);
    void warn(const QString &text, const QString &detail = QString(),
              const QString &informative = QString());
    // Before a run: gives the link the trace the workspace asks for, a new
    // file each time recording is turned on. After it: takes it back.
    void attachTrace();
    void detachTrace();
    // The failure details with the trace file's line when one was recorded.
    QString withTraceLine(const QString &detail) const;
    // "   Link trace: <file>" while exchanges are traced; empty otherwise.
    QString traceNote() const;
    void setStatusText(const QString &text);

    Workspace &m_workspace;
    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<Exchange> m_exchange;
    std::unique_ptr<SafeWrite> m_safeWrite;
    std::unique_ptr<Workspace> m_compared;
    bool m_safeRunning = false;
    bool m_noChanges = false; // the backup found the radio holding the configuration
    std::unique_ptr<LinkTrace> m_trace;
    int m_traceCount = 0;   // the workspace's count the trace belongs to
    QString m_traceProblem; // why the trace file cannot be written
    int m_tag = 0;
    QString m_idleStatusText; // the status line before any exchange

    QPushButton *Button1;       // start: runs the exchange
    QPushButton *Button2;       // "退 出": closes the dialog
    QProgressBar *ProgressBar1; // progress of the exchange
    QLabel *StatusBar;          // one simple panel
};
