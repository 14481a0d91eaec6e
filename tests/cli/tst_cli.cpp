// The command-line tool as a user runs it: the real ktprog-cli program,
// started with QProcess, against the virtual radio served from this test.
// Its help and messages are checked against the tool's own table of
// commands.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PortsCommand.h"
#include "core/files/ChannelFile.h"
#include "core/ports/PortMap.h"
#include "core/radio/MemoryMap.h"
#include "core/workspace/Workspace.h"
#include "sim/VirtualRadio.h"
#include "support/CellTokens.h"
#include "support/HoldingProcess.h"
#include "support/LogFaults.h"
#include "support/Pty.h"
#include "support/RadioFaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using CT = ChannelTable;

namespace
{

struct Run {
    int exitCode = -1;
    QString out;
    QStringList errLines; // stderr, one entry per non-empty line
};

// English cell words and one band; the radio's device is named on the
// command line.
const QByteArray kSystemSettings = "[open]\r\ncom=1\r\nco_mode=0\r\nM_type=0\r\nlang=2\r\n"
                                   "[list]\r\nlistnow=0\r\nlistcount=1\r\ncombo0=400-470MHz\r\n";
const QByteArray kUserSettings = "[User]\r\nname=TESTER\r\n";

// A file whose row 1 is a complete channel in English words.
void fillChannel(Workspace &ws, const QStringList &cells)
{
    for (int column = 1; column < CT::ColumnCount; ++column)
        ws.channels().setCell(column, 1, cells.value(column - 1));
}

// All 16 channels in use, 401.125 to 416.125 MHz, each with a new channel's
// settings in the workspace's words (simplified Chinese: the tool's words
// are English, which mean the same).
void fillAllChannels(Workspace &ws)
{
    for (int row = 1; row <= CT::MaxChannels; ++row) {
        ws.channels().setCell(CT::RxFrequency, row,
                              QStringLiteral("4%1.12500").arg(row, 2, 10, QLatin1Char('0')));
        ws.channels().fillNewChannelDefaults(row);
    }
}

const QStringList kChannel = {"462.12500", "67.0", "467.12500", "OFF", "High", "Wide",
                              "ON",        "ON",   "ON",        "OFF", "ON"};

// The entries of a section of the help ("Options:", "Arguments:"): the first
// column of each ("-o, --output <file>", "command") to its text, the lines it
// is wrapped onto joined with a space.
QMap<QString, QString> helpEntries(const QString &help, const QString &heading)
{
    static const QRegularExpression entry(QStringLiteral(R"(^  (\S.*?)  +(\S.*)$)"));
    QMap<QString, QString> entries;
    QString key;
    const QString section = help.section(heading + '\n', 1).section("\n\n", 0, 0);
    for (const QString &line : section.split('\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch()) {
            key = match.captured(1);
            entries[key] = match.captured(2);
        } else if (!key.isEmpty()) {
            entries[key] += ' ' + line.trimmed();
        }
    }
    return entries;
}

// Each option's help text by its long name.
QMap<QString, QString> optionHelp(const QString &help)
{
    static const QRegularExpression longName(QStringLiteral(R"(--([\w-]+))"));
    QMap<QString, QString> texts;
    const QMap<QString, QString> entries = helpEntries(help, "Options:");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        texts.insert(longName.match(it.key()).captured(1), it.value());
    return texts;
}

// The names of a list in words: "a, b or c".
QStringList names(const QString &list)
{
    return list.isEmpty() ? QStringList() : list.split(QRegularExpression(", | or "));
}

// The names of the list in parentheses after the text before it:
// "no command given (read, … or diff)".
QStringList namesAfter(const QString &text, const QString &before)
{
    const QRegularExpression list(QRegularExpression::escape(before) +
                                  QStringLiteral(R"( \(([^()]*)\))"));
    return names(list.match(text).captured(1));
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readThenShow();
    void showPrintsTheKeyTimeTheRadioGets();
    void showPrintsACellWithNulWhole();
    void readChecksTheBand_data();
    void readChecksTheBand();
    void writeFileIntoRadio();
    void writeIsCheckedByReadBack_data();
    void writeIsCheckedByReadBack();
    void singlePort_data();
    void singlePort();
    void failures_data();
    void failures();
    void everyCommandInHelpAndMessages_data();
    void everyCommandInHelpAndMessages();
    void everyOptionNamesTheCommandsThatTakeIt_data();
    void everyOptionNamesTheCommandsThatTakeIt();
    void interruptedReadEndsProgramming();
    void identify_data();
    void identify();
    void portHeldByAnotherProgramIsNamed_data();
    void portHeldByAnotherProgramIsNamed();
    void traceOfEveryExchange();
    void fleetWritesARowOfRadios();
    void fleetOnSeveralPortsAtOnce();
    void fleetPortsAreDevicesOfTheirOwn_data();
    void fleetPortsAreDevicesOfTheirOwn();
    void fleetKeepsEveryRadiosLine_data();
    void fleetKeepsEveryRadiosLine();
    void voxSensitivityZeroRoundTrips();
    void asciiDigitsInEveryLocale_data();
    void asciiDigitsInEveryLocale();
    void portsListsEachPortAndItsState();
    void portsOfThisMachine();
    void portsStateWording_data();
    void portsStateWording();
    void portsColumnsLineUp();
    void portsShowTheSocketUnderTheDevice();
    void socketNameInSettingsOpensThatDevice();
    void exportThenImportAChannelFile();
    void exportWritesTheSpreadsheetForm();
    void wordsOfAnotherLanguageShowAndExportByMeaning_data();
    void wordsOfAnotherLanguageShowAndExportByMeaning();
    void importProblemsAndStrict_data();
    void importProblemsAndStrict();
    void writeRefusesChannelsOutsideTheRadiosBand();
    void writeEndingEarlySaysWhatTheRadioHolds_data();
    void writeEndingEarlySaysWhatTheRadioHolds();
    void twoWritesAtOnceKeepBothBackups();
    void diffOfFilesAndOfTheRadio();
    void jsonDocumentsParseBack();
    void fleetChecksARowOfRadios();
    void cliDrivesTheRadioTool();
    void fastFollowsTheSettingsUnlessTold();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Runs ktprog-cli with the test's settings folder, keeping this event
    // loop (and so the virtual radio) running while it works.
    // With terminateAfterMs, the tool is sent SIGTERM (as Ctrl+C would
    // send SIGINT) that long after it started.
    // With during, it is called with the running process (to stop it at a
    // step of the exchange, say).
    Run cli(QStringList arguments, int terminateAfterMs = 0,
            const std::function<void(QProcess &)> &during = {});
    // A channel file made by the program's own writer: row 1 given, or all
    // 16 channels in use.
    QString makeFile(const QString &name, const QStringList &row1);
    QString makeFileOfAllChannels(const QString &name);
    bool startRadio(const RadioImage &image = RadioImage::sample());

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VirtualRadio> m_radio;
    QMap<QString, QString> m_environment; // more for the tool's runs
};

void TestCli::init()
{
    m_radio.reset();
    m_environment.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(TestSupport::writeFile(path("sysini.ini"), kSystemSettings));
    QVERIFY(TestSupport::writeFile(path("userini.ini"), kUserSettings));
}

bool TestCli::startRadio(const RadioImage &image)
{
    m_radio = std::make_unique<VirtualRadio>();
    m_radio->setImage(image);
    return m_radio->start();
}

Run TestCli::cli(QStringList arguments, int terminateAfterMs,
                 const std::function<void(QProcess &)> &during)
{
    if (!arguments.contains("--config-dir"))
        arguments << "--config-dir" << m_dir->path();
    QProcess process;
    // Backups go to the user's data folder: here, one of the test's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", path("data"));
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(KT_CLI_TOOL), arguments);
    if (terminateAfterMs > 0)
        QTimer::singleShot(terminateAfterMs, &process, &QProcess::terminate);
    if (during)
        during(process);
    loop.exec();
    Run run;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    run.errLines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

namespace
{

QString saveFile(const QString &path, const std::function<void(Workspace &)> &fill)
{
    Workspace ws;
    ws.bands().add("400-470MHz");
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    fill(ws);
    ChannelFile::save(ws, path);
    return path;
}

} // namespace

QString TestCli::makeFile(const QString &name, const QStringList &row1)
{
    return saveFile(path(name), [&row1](Workspace &ws) { fillChannel(ws, row1); });
}

QString TestCli::makeFileOfAllChannels(const QString &name)
{
    return saveFile(path(name), fillAllChannels);
}

// A read saves what the radio holds; show prints it back in the table.
void TestCli::readThenShow()
{
    RadioImage::Sample sample;
    sample.model = 1; // R5, while the settings select PW-100
    QVERIFY(startRadio(RadioImage::sample(sample)));
    const QString file = path("read.q42");

    const Run read = cli({"read", "--port", m_radio->devicePath(), "-o", file});
    QCOMPARE(read.exitCode, 0);
    // Away from a terminal, one progress line per phase; the result on stdout.
    QCOMPARE(read.errLines, QStringList{QStringLiteral("reading…")});
    QCOMPARE(read.out, QStringLiteral("read complete: R5 (400-470MHz) on %1, saved as %2\n")
                           .arg(m_radio->devicePath(), file));

    Workspace saved;
    saved.bands().add("400-470MHz");
    QVERIFY(ChannelFile::open(saved, file));
    QCOMPARE(saved.modelText(), QStringLiteral("R5"));
    QCOMPARE(saved.bands().currentText(), QStringLiteral("400-470MHz"));
    QCOMPARE(saved.channels().cell(CT::RxFrequency, 1), QStringLiteral("402.12500"));
    // Saved in English words (lang=2), shown in the words in force.
    QVERIFY(TestSupport::readFile(file).contains(" | Low | Wide | "));
    QCOMPARE(saved.channels().cell(CT::Power, 1), saved.texts().lowWord);
    QCOMPARE(saved.functions().index(FunctionSettings::Squelch), 2);

    const Run show = cli({"show", file});
    QCOMPARE(show.exitCode, 0);
    QVERIFY(show.errLines.isEmpty());
    const QStringList lines = show.out.split('\n');
    QVERIFY(lines.contains("Model:  R5"));
    QVERIFY(lines.contains("Band:   400-470MHz"));
    auto hasLine = [&lines](const QString &pattern) {
        return !lines.filter(QRegularExpression(pattern)).isEmpty();
    };
    // Columns line up under the headers of the English table.
    const QString header = lines.filter(QRegularExpression("^CH  RX Freq")).value(0);
    const QString row1 = lines.filter(QRegularExpression("^01 ")).value(0);
    QVERIFY2(row1.indexOf("402.62500") == header.indexOf("TX Freq"), qPrintable(row1));
    QVERIFY(hasLine("^01  402\\.12500  67\\.0 +402\\.62500  67\\.0 +Low +Wide"));
    // A receive-only channel shows a dash where its transmit frequency is.
    QVERIFY(hasLine("^02  403\\.00000  OFF +- +OFF"));
    QVERIFY(hasLine("^05$"));
    // The settings under the window's captions, values included; the ones
    // the window does not show are marked.
    QVERIFY(hasLine("^  Squelch Level +2$"));
    QVERIFY(hasLine("^  Power-On Beep +ON$"));
    QVERIFY(hasLine("^  Long Press \\(s\\) +1\\.5 s$"));
    QVERIFY(hasLine("^  Frequency Step +\\S+ +\\(not in the window\\)$"));
    QVERIFY(hasLine("^  P1 Long +\\S.*\\S$"));
    QVERIFY(!hasLine("^  P1 Long .*not in the window"));
}

// A file's long-press time beyond the range is held to it; show prints the
// time that goes into the radio.
void TestCli::showPrintsTheKeyTimeTheRadioGets()
{
    const QString file = makeFile("long.q42", kChannel);
    QByteArray bytes = TestSupport::readFile(file);
    QVERIFY(bytes.contains("Key Time 15"));
    bytes.replace("Key Time 15", "Key Time 30");
    QVERIFY(TestSupport::writeFile(file, bytes));

    const Run show = cli({"show", file});
    QCOMPARE(show.exitCode, 0);
    const QStringList lines = show.out.split('\n');
    QVERIFY2(!lines.filter(QRegularExpression("^  Long Press \\(s\\) +2\\.5 s$")).isEmpty(),
             qPrintable(show.out));
}

// A NUL byte in a cell is text like any other: everything after it is
// printed too.
void TestCli::showPrintsACellWithNulWhole()
{
    QStringList cells = kChannel;
    const QString withNul = QStringLiteral("Comp") + QChar(0) + QStringLiteral("after the NUL");
    cells[CT::Privacy - 1] = withNul;
    const QString file = makeFile("nul.q42", cells);
    QVERIFY(TestSupport::readFile(file).contains(QByteArray("Comp\0after", 10)));

    const Run show = cli({"show", file});
    QCOMPARE(show.exitCode, 0);
    QVERIFY2(show.out.contains(withNul), qPrintable(show.out));
    // The settings after the channels, down to the last line.
    QVERIFY2(show.out.contains(QRegularExpression("\n  Long Press \\(s\\) +1\\.5 s\n$")),
             qPrintable(show.out));
}

void TestCli::readChecksTheBand_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastLine");

    QTest::newRow("band not listed")
        << QStringList() << 1 << "the radio's band 400-430MHz is not in the band list";
    QTest::newRow("--band adds it") << QStringList{"--band", "400-430MHz"} << 0 << "reading…";
}

// The radio's band must be in the band list; --band puts it there.
void TestCli::readChecksTheBand()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, lastLine);
    RadioImage::Sample sample;
    sample.band = "400-430MHz";
    QVERIFY(startRadio(RadioImage::sample(sample)));
    const QString file = path("band.q42");

    const Run run = cli(QStringList{"read", "--port", m_radio->devicePath(), "-o", file} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errLines.last().endsWith(lastLine), qPrintable(run.errLines.last()));
    QCOMPARE(QFile::exists(file), exitCode == 0);
    if (exitCode == 0)
        QVERIFY(TestSupport::readFile(file).contains("BAND 400-430MHz\r\n"));
}

// A write puts the file's channels and settings and the administrator into
// the radio.
void TestCli::writeFileIntoRadio()
{
    QVERIFY(startRadio());
    const QByteArray identification = m_radio->image().block(RadioImage::IdentificationAddress);
    const QByteArray band = m_radio->image().block(RadioImage::BandAddress);
    const QString file = makeFile("write.q42", kChannel);

    const Run run = cli({"write", file, "--port", m_radio->devicePath(), "--admin", "ABC"});
    QCOMPARE(run.exitCode, 0);
    // Backed up by default into the user's data folder, and said so.
    const QStringList backups =
        QDir(path("data/KT-700/backups")).entryList({"*_PW-100.q42"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    const QString backup = path("data/KT-700/backups/") + backups.first();
    QCOMPARE(run.errLines, (QStringList{"backing up the radio…", "writing…",
                                        "checking what was written…", "backup: " + backup}));
    QCOMPARE(run.out, QStringLiteral("written and verified: %1 into PW-100 (400-470MHz) on %2; "
                                     "backup: %3\n")
                          .arg(file, m_radio->devicePath(), backup));

    const RadioImage &image = m_radio->image();
    QCOMPARE(image.block(RadioImage::channelAddress(1)).toHex().toUpper(),
             QByteArray("462125004671250002F1FFF4FFFCEFFE"));
    QCOMPARE(image.block(RadioImage::channelAddress(2)), QByteArray(16, char(0xFF)));
    // Function block 1 starts with the channel count and the squelch level.
    QVERIFY(
        image.block(RadioImage::FunctionBlock1Address).toHex().toUpper().startsWith("001000FF02"));
    // After the 7 bytes of the time: the name of --admin, not userini.ini's.
    QCOMPARE(image.block(RadioImage::InformationAddress).mid(7).toHex().toUpper(),
             QByteArray("FF414243FFFFFFFF03"));
    QCOMPARE(image.block(RadioImage::IdentificationAddress), identification);
    QCOMPARE(image.block(RadioImage::BandAddress), band);
}

// A radio that stores something else than it acknowledged: exit code 5 with
// the block named. Without backup and read-back, today's write.
void TestCli::writeIsCheckedByReadBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("backup and verify") << QStringList() << 5 << true;
    QTest::newRow("own backup folder") << QStringList{"--backup-dir", "MINE"} << 5 << true;
    QTest::newRow("no verify") << QStringList{"--no-verify"} << 0 << true;
    QTest::newRow("neither") << QStringList{"--no-backup", "--no-verify"} << 0 << false;
}

void TestCli::writeIsCheckedByReadBack()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(bool, backedUp);
    options.replaceInStrings("MINE", path("mine")); // the test's own folder exists only now
    QVERIFY(startRadio());
    m_radio->setCorruptWrites(1, VirtualRadio::Repeat::FirstCommands,
                              RadioImage::channelAddress(1));
    const QString file = makeFile("write.q42", kChannel);
    // Fast transfer: the same frames, without the full pauses.
    const Run run =
        cli(QStringList{"write", file, "--port", m_radio->devicePath(), "--fast"} + options);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 5)
        QVERIFY2(run.errLines.last().contains(
                     "radio holds something else: CH01 RX Freq: 462.12500 in the configuration, "
                     "472.12500 in the radio; channel 1: sent 46"),
                 qPrintable(run.errLines.join('\n')));
    const QString folder =
        options.contains("--backup-dir") ? path("mine") : path("data/KT-700/backups");
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), backedUp ? 1 : 0);
    QCOMPARE(!run.errLines.filter(QRegularExpression("^backup: ")).isEmpty(), backedUp);
}

void TestCli::singlePort_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("coMode");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("echo, --single-port")
        << true << QStringList{"--single-port"} << QByteArray("0") << 0;
    QTest::newRow("echo, settings on") << true << QStringList() << QByteArray("1") << 0;
    QTest::newRow("echo taken for answers") << true << QStringList() << QByteArray("0") << 1;
}

// A single-wire cable echoes every byte; the tool removes the echo when
// single-port mode is on, from the command line or the settings.
void TestCli::singlePort()
{
    QFETCH(bool, echo);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, coMode);
    QFETCH(int, exitCode);
    QVERIFY(TestSupport::writeFile(
        path("sysini.ini"), QByteArray(kSystemSettings).replace("co_mode=0", "co_mode=" + coMode)));
    QVERIFY(startRadio());
    m_radio->setSingleWire(echo);
    const QString file = path("single.q42");

    const Run run = cli(QStringList{"read", "--port", m_radio->devicePath(), "-o", file} + options);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QFile::exists(file), exitCode == 0);
}

void TestCli::failures_data()
{
    QTest::addColumn<QStringList>("arguments"); // {dev}: the radio; {dir}: the test folder
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("sent"); // whether the radio heard anything

    const QString dev = "{dev}";
    QTest::newRow("no command") << QStringList() << false << 2 << "no command given" << false;
    QTest::newRow("unknown option") << QStringList{"show", "{dir}/write.q42", "--bogus"} << false
                                    << 2 << "Unknown option 'bogus'" << false;
    QTest::newRow("read without -o")
        << QStringList{"read", "--port", dev} << false << 2 << "read needs the file" << false;
    QTest::newRow("-o for show") << QStringList{"show", "{dir}/write.q42", "-o", "x.q42"} << false
                                 << 2 << "--output does not apply to show" << false;
    QTest::newRow("bad language") << QStringList{"show", "{dir}/write.q42", "--lang", "4"} << false
                                  << 2 << "--lang takes 1, 2 or 3" << false;
    QTest::newRow("bad band") << QStringList{"read",        "--port", dev,      "-o",
                                             "{dir}/o.q42", "--band", "400-470"}
                              << false << 2 << "--band takes a band" << false;
    QTest::newRow("long admin") << QStringList{"write", "{dir}/write.q42", "--port",
                                               dev,     "--admin",         "ABCDEFGH"}
                                << false << 2 << "--admin takes up to 7 ASCII characters" << false;
    QTest::newRow("missing device")
        << QStringList{"read", "--port", "/dev/kt-no-such-device", "-o", "{dir}/o.q42"} << false
        << 3 << "cannot open /dev/kt-no-such-device: " << false;
    QTest::newRow("missing file") << QStringList{"write", "{dir}/none.q42", "--port", dev} << false
                                  << 4 << "none.q42: File not found" << false;
    QTest::newRow("not a number") << QStringList{"show", "{dir}/nan.q42"} << false << 4
                                  << "nan.q42, line 7: 'x' is not a valid integer value" << false;
    QTest::newRow("ignored file") << QStringList{"write", "{dir}/ignored.q42", "--port", dev}
                                  << false << 4 << "ignored.q42: not a channel file" << false;
    QTest::newRow("output folder missing")
        << QStringList{"read", "--port", dev, "-o", "{dir}/no/such/o.q42"} << false << 4
        << "Unable to write to" << false;
    QTest::newRow("settings folder missing")
        << QStringList{"show", "{dir}/write.q42", "--config-dir", "{dir}/none"} << false << 4
        << "settings folder" << false;
    QTest::newRow("silent radio") << QStringList{"read", "--port", dev, "-o", "{dir}/o.q42"} << true
                                  << 1 << "read failed on {dev}: no answer to the handshake"
                                  << true;
    QTest::newRow("file for ports") << QStringList{"ports", "{dir}/write.q42"} << false << 2
                                    << "ports takes no file argument" << false;
    QTest::newRow("--port for ports") << QStringList{"ports", "--port", dev} << false << 2
                                      << "--port does not apply to ports" << false;
    QTest::newRow("write refused")
        << QStringList{"write", "{dir}/badfreq.q42", "--port", dev} << false << 1
        << "write refused, nothing was sent: channel 1, column 1: '462.1' is not a frequency"
        << false;
    QTest::newRow("word of no language")
        << QStringList{"write", "{dir}/badword.q42", "--port", dev} << false << 1
        << "write refused, nothing was sent: channel 1, column 5: 'Hgh' is not a word of this "
           "column in any interface language"
        << false;
}

// Every failure ends with its exit code and one line on stderr that says
// why; a failed read leaves no file behind.
void TestCli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, silent);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, sent);

    makeFile("write.q42", kChannel);
    QStringList badFrequency = kChannel;
    badFrequency[0] = "462.1";
    makeFile("badfreq.q42", badFrequency);
    QStringList badWord = kChannel;
    badWord[CT::Power - 1] = "Hgh";
    makeFile("badword.q42", badWord);
    const QByteArray good = TestSupport::readFile(path("write.q42"));
    QVERIFY(TestSupport::writeFile(path("nan.q42"),
                                   QByteArray(good).replace("Squelch 2 2", "Squelch x 2")));
    QVERIFY(TestSupport::writeFile(path("ignored.q42"), "VESQAR MEMORY CHANNEL \r\n" +
                                                            good.mid(good.indexOf('\n') + 1)));
    QVERIFY(startRadio());
    m_radio->setSilent(silent);
    for (QString &argument : arguments) {
        argument.replace("{dev}", m_radio->devicePath());
        argument.replace("{dir}", m_dir->path());
    }
    message.replace("{dev}", m_radio->devicePath());

    const Run run = cli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(!run.errLines.isEmpty());
    const QStringList messages = run.errLines.filter(QRegularExpression("^ktprog-cli: "));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(run.errLines.last(), messages.first());
    QVERIFY2(messages.first().contains(message), qPrintable(messages.first()));
    QCOMPARE(!m_radio->commands().isEmpty(), sent);
    QVERIFY(!QFile::exists(path("o.q42")));
    QVERIFY(run.out.isEmpty());
}

void TestCli::everyCommandInHelpAndMessages_data()
{
    QTest::addColumn<QString>("name");
    for (const CommandRecord &command : commands())
        QTest::newRow(command.name) << QString::fromLatin1(command.name);
}

// Each command of the table is in the help's list of commands, with every
// usage at the start of a line and its summary after it, and among the
// commands the usage line and the messages name; the options it takes are
// options of the command line.
void TestCli::everyCommandInHelpAndMessages()
{
    QFETCH(QString, name);
    const auto command = std::find_if(commands().cbegin(), commands().cend(),
                                      [&](const CommandRecord &c) { return name == c.name; });
    QVERIFY(command != commands().cend());

    const Run help = cli({"--help"});
    QCOMPARE(help.exitCode, 0);
    const QString list = help.out.section("Commands:\n", 1).section("\n\n", 0, 0);
    for (const CommandRecord::Usage &usage : command->usages) {
        const QString line = QString::fromLatin1(usage.line);
        QVERIFY2(
            list.contains(QRegularExpression("^  " + QRegularExpression::escape(line) + "( |$)",
                                             QRegularExpression::MultilineOption)),
            qPrintable(line));
        QVERIFY2(list.simplified().contains(line + ' ' +
                                            QString::fromLatin1(usage.summary).simplified()),
                 qPrintable(line));
    }
    QString commandArgument = helpEntries(help.out, "Arguments:").value("command");
    commandArgument.chop(1); // its full stop
    QVERIFY2(names(commandArgument).contains(name), qPrintable(commandArgument));
    const QMap<QString, QString> options = optionHelp(help.out);
    for (const QString &option : command->options)
        QVERIFY2(options.contains(option), qPrintable(option));

    const Run none = cli({});
    QCOMPARE(none.exitCode, 2);
    QVERIFY2(namesAfter(none.errLines.value(0), "no command given").contains(name),
             qPrintable(none.errLines.value(0)));
    const Run unknown = cli({"radio"});
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(namesAfter(unknown.errLines.value(0), "unknown command 'radio'").contains(name),
             qPrintable(unknown.errLines.value(0)));
}

void TestCli::everyOptionNamesTheCommandsThatTakeIt_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("takesValue");
    for (const CommandLine::OptionRecord &option : CommandLine::options())
        QTest::newRow(qPrintable(option.names.last()))
            << option.names.last() << !option.valueName.isEmpty();
}

// An option's help ends with the commands of the table that take it, in the
// table's order, and the arguments refuse it for every other command; an
// option that no command names applies to every command and names none.
void TestCli::everyOptionNamesTheCommandsThatTakeIt()
{
    QFETCH(QString, option);
    QFETCH(bool, takesValue);
    QStringList takers;
    for (const CommandRecord &command : commands()) {
        if (command.options.contains(option))
            takers << QString::fromLatin1(command.name);
    }

    const Run help = cli({"--help"});
    const QString text = optionHelp(help.out).value(option);
    QVERIFY2(!text.isEmpty(), qPrintable(help.out));
    static const QRegularExpression named(R"(\(([a-z]+(, [a-z]+)*)\)\.$)");
    const QRegularExpressionMatch match = named.match(text);
    QCOMPARE(match.hasMatch() ? match.captured(1).split(", ") : QStringList(), takers);

    for (const CommandRecord &command : commands()) {
        QStringList arguments{"ktprog-cli", command.name};
        for (int i = 0; i < command.files; ++i)
            arguments << QStringLiteral("%1.q42").arg(i);
        if (command.options.contains("port") && option != "port")
            arguments << "--port"
                      << "/dev/ttyUSB0";
        arguments << "--" + option;
        if (takesValue)
            arguments << "1";
        const QString refusal =
            QStringLiteral("--%1 does not apply to %2").arg(option, command.name);
        QVERIFY2((CommandLine::parse(arguments).error == refusal) ==
                     (!takers.isEmpty() && !takers.contains(command.name)),
                 qPrintable(arguments.join(' ')));
    }
}

// A stop asked for from the shell ends the read after the step under way,
// still sends the end command (the radio leaves programming mode) and writes
// no file.
void TestCli::interruptedReadEndsProgramming()
{
    QVERIFY(startRadio());
    const QString out = path("stopped.q42");
    const Run run = cli({"read", "--port", m_radio->devicePath(), "-o", out}, 900);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.errLines.isEmpty());
    QVERIFY2(run.errLines.last().contains("stopped"), qPrintable(run.errLines.join('\n')));
    QVERIFY(!QFileInfo::exists(out));
    const QStringList commands = m_radio->commandTexts();
    QVERIFY(commands.size() < 24); // handshake, start, 21 reads, end when complete
    QCOMPARE(commands.last(), QStringLiteral("64016F0A"));
    QVERIFY(!m_radio->isProgramming());
}

// [ports] ties COM2 to a pseudo-terminal, COM3 to a link to it (as a stable
// adapter name is), COM5 to a missing device and COM6 to a pseudo-terminal
// another program holds: a line for each, in port order, with the state in
// one column; the system's devices stand for the other numbers, and a number
// without a device has no line.
// A port another program holds (here another run of the tool, waiting for
// a radio) is named by its holder, whatever the command: not by the
// system's words for the lock, which would send the user to the groups.
void TestCli::portHeldByAnotherProgramIsNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("identify") << QStringList{"identify"};
    QTest::newRow("read") << QStringList{"read", "-o", "radio.q42"};
    QTest::newRow("write") << QStringList{"write", "@file", "--no-backup"};
}

void TestCli::portHeldByAnotherProgramIsNamed()
{
    QFETCH(QStringList, arguments);
    QVERIFY(startRadio());
    m_radio->setSilent(true);
    const QString file = makeFile("held.q42", kChannel);
    arguments.replaceInStrings("@file", file);
    arguments.replaceInStrings("radio.q42", path("radio.q42"));
    QProcess holder;
    holder.start(QStringLiteral(KT_CLI_TOOL),
                 {"fleet", file, "--port", m_radio->devicePath(), "--log", path("fleet.csv")});
    QVERIFY(holder.waitForStarted());
    // Holding the port once it polls.
    QTRY_VERIFY(!m_radio->commands().isEmpty());

    const qint64 pid = holder.processId();
    const Run run = cli(arguments + QStringList{"--port", m_radio->devicePath()});
    holder.terminate();
    holder.waitForFinished();

    QCOMPARE(run.exitCode, 3);
    const QString said = run.errLines.join('\n');
    QVERIFY2(said.contains(QStringLiteral("held by ktprog-cli (%1)").arg(pid)), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("Permission")), qPrintable(said));
}

void TestCli::identify_data()
{
    QTest::addColumn<QString>("radio"); // a band, "silent" or "unknown model"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("bandLine"); // success: stdout's band line; else stderr's end
    QTest::newRow("band in the list") << "400-470MHz" << 0 << "band: 400-470MHz (in the band list)";
    QTest::newRow("band not in the list")
        << "400-430MHz" << 0
        << "band: 400-430MHz (not in the band list: add it with --band or to sysini.ini to read "
           "this radio)";
    QTest::newRow("no band") << "none" << 0
                             << "band: none (FFF-FFFMHz: a radio that was never given a band)";
    QTest::newRow("no radio") << "silent" << 1
                              << "no radio on the port, or the radio is not switched on; last "
                                 "answer: none";
    QTest::newRow("unknown model") << "unknown model" << 1 << "is not one of a known model";
}

// identify asks the radio what it is and writes nothing.
void TestCli::identify()
{
    QFETCH(QString, radio);
    QFETCH(int, exitCode);
    QFETCH(QString, bandLine);
    RadioImage image = RadioImage::sample();
    if (radio == "unknown model")
        image.setModel(9);
    else if (radio != "silent")
        QVERIFY(image.setBand(radio));
    image.setInformation(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "Ann");
    QVERIFY(startRadio(image));
    m_radio->setSilent(radio == "silent");

    const Run run = cli({"identify", "--port", m_radio->devicePath()});

    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0)
        QCOMPARE(run.out, "model: PW-100\n" + bandLine +
                              "\nlast write: 2026-01-02  03:04:05\nadministrator: Ann\n");
    else
        QVERIFY2(run.errLines.last().endsWith(bandLine), qPrintable(run.errLines.last()));
    for (const QString &command : m_radio->commandTexts())
        QVERIFY2(!command.startsWith("57"), qPrintable(command));
}

// --trace records each exchange of a command: a write's backup, the write
// and its read-back one after the other; - sends it to stderr; a trace that
// cannot be written stops the command before the radio is talked to.
void TestCli::traceOfEveryExchange()
{
    QVERIFY(startRadio());
    const QString file = makeFile("t.q42", kChannel);
    const QString trace = path("logs/trace.txt");
    Run run = cli({"write", file, "--port", m_radio->devicePath(), "--trace", trace});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines =
        QString::fromUtf8(TestSupport::readFile(trace)).split('\n', Qt::SkipEmptyParts);
    QStringList titles, ends;
    for (const QString &line : lines) {
        if (line.contains(" on " + m_radio->devicePath()))
            titles << line.mid(line.indexOf("--  ") + 4);
        if (line.contains("--  exchange "))
            ends << line.mid(line.indexOf("--  ") + 4);
    }
    QCOMPARE(titles, QStringList({"backup read on " + m_radio->devicePath(),
                                  "write on " + m_radio->devicePath(),
                                  "read-back of the write on " + m_radio->devicePath()}));
    QCOMPARE(ends, QStringList(3, "exchange complete"));
    const qsizetype write = lines.indexOf(QRegularExpression(".*TX  57 12 01 90 .*  write 0190 "
                                                             "\\(channel 1\\)$"));
    QVERIFY(write > 0);
    QVERIFY2(lines.at(write + 1).endsWith("RX  06 00 06  acknowledge"),
             qPrintable(lines.at(write + 1)));

    run = cli({"identify", "--port", m_radio->devicePath(), "--trace", "-"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.errLines.filter(QRegularExpression("ms  TX  02 05 51 55 6D 74 61 7B  handshake$"))
                .size() == 1);

    m_radio->clearCommands();
    QVERIFY(TestSupport::writeFile(path("plain"), "x"));
    run = cli({"identify", "--port", m_radio->devicePath(), "--trace", path("plain/t.txt")});
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.errLines.last().contains("cannot write the trace"),
             qPrintable(run.errLines.last()));
    QCOMPARE(m_radio->commands().size(), 0);
}

// fleet writes one file into radio after radio, says where it stands on
// stderr, logs each radio and ends with a summary; a failed radio makes
// the exit code 1.
void TestCli::fleetWritesARowOfRadios()
{
    QVERIFY(startRadio());
    // Longer than the tool's two handshakes a second that tell a radio has gone.
    m_radio->setRowOfRadios(2, 800, 2500);
    QObject::connect(m_radio.get(), &VirtualRadio::radioArrived, m_radio.get(),
                     [this](int n) { m_radio->setCorruptWrites(n == 2 ? 1 : 0); });
    const QString file = makeFile("fleet.q42", kChannel);
    const QString log = path("logs/fleet.csv");

    const Run run = cli({"fleet", file, "--port", m_radio->devicePath(), "--count", "2",
                         "--no-backup", "--log", log, "--admin", "SHOP"});

    QCOMPARE(run.exitCode, 1);
    const QStringList expected = {"waiting for radio 1…", "writing radio 1…",
                                  "radio 1 (PW-100) verified; unplug it", "waiting for radio 2…",
                                  "writing radio 2…"};
    QCOMPARE(run.errLines.mid(0, 5), expected);
    QVERIFY2(run.errLines.value(5).startsWith("radio 2 (PW-100) FAILED, set it aside: mismatch: "
                                              "written, but the radio holds something else"),
             qPrintable(run.errLines.value(5)));
    QCOMPARE(run.errLines.last(),
             "1 written, 1 failed; log in " + QFileInfo(log).absoluteFilePath());
    const QStringList lines =
        QString::fromUtf8(TestSupport::readFile(log)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(1).contains(",PW-100,400-470MHz,verified,SHOP,"), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(",PW-100,400-470MHz,\"mismatch: "), qPrintable(lines.at(2)));
    // The run ended with radio 2 done, still on the cable.
    QCOMPARE(m_radio->rowImages().size(), 1);
    QCOMPARE(m_radio->rowRadio(), 2);
}

// Two cables at once, each its own row of radios on a pseudo-terminal of
// its own: the count counts the radios of both, each line names its port,
// and the summary gives each port's share. One port's failing radio leaves
// the other's alone.
void TestCli::fleetOnSeveralPortsAtOnce()
{
    QVERIFY(startRadio());
    VirtualRadio second;
    QVERIFY(second.start());
    m_radio->setRowOfRadios(2, 800, 2500);
    second.setRowOfRadios(2, 800, 2500);
    // The second port's first radio stores something else.
    second.setCorruptWrites(1);
    QObject::connect(&second, &VirtualRadio::radioArrived, &second,
                     [&second](int) { second.setCorruptWrites(0); });
    const QString file = makeFile("fleet.q42", kChannel);
    const QString log = path("fleet.csv");
    const QString a = m_radio->devicePath();
    const QString b = second.devicePath();

    const Run run = cli({"fleet", file, "--port", a, "--port", b, "--count", "4", "--no-backup",
                         "--fast", "--log", log});

    QCOMPARE(run.exitCode, 1);
    const QStringList err = run.errLines;
    for (const QString &port : {a, b})
        QCOMPARE(err.filter(QRegularExpression("^" + QRegularExpression::escape(port) +
                                               ": radio [1-4] \\(PW-100\\) "))
                     .size(),
                 2);
    QCOMPARE(err.filter(QRegularExpression("^" + QRegularExpression::escape(b) +
                                           ": radio [1-4] \\(PW-100\\) FAILED, set it aside: "
                                           "mismatch: "))
                 .size(),
             1);
    QVERIFY2(err.contains(a + ": 2 written, 0 failed"), qPrintable(err.join('\n')));
    QVERIFY2(err.contains(b + ": 1 written, 1 failed"), qPrintable(err.join('\n')));
    QCOMPARE(err.last(), "3 written, 1 failed; log in " + QFileInfo(log).absoluteFilePath());
    // Each radio number once over both ports.
    QStringList numbers;
    for (const QString &line : err) {
        const QRegularExpressionMatch m = QRegularExpression(": radio (\\d) \\(").match(line);
        if (m.hasMatch())
            numbers << m.captured(1);
    }
    numbers.sort();
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4"}));
    const QStringList lines =
        QString::fromUtf8(TestSupport::readFile(log)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.filter("," + a + ",PW-100,400-470MHz,verified,").size(), 2);
    QCOMPARE(lines.filter("," + b + ",PW-100,400-470MHz,verified,").size(), 1);
    QCOMPARE(lines.filter("," + b + ",PW-100,400-470MHz,\"mismatch: ").size(), 1);
}

// Two lanes never share a device, whatever name each gives it; only fleet
// takes several ports. Nothing is sent either way.
void TestCli::fleetPortsAreDevicesOfTheirOwn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("sameByLink"); // the second --port a link to the first
    QTest::addColumn<QString>("error");
    QTest::newRow("same device twice") << "fleet" << false << "the same device";
    QTest::newRow("a link to the same device") << "fleet" << true << "the same device";
    QTest::newRow("write takes one port") << "write" << false << "only fleet takes several ports";
}

void TestCli::fleetPortsAreDevicesOfTheirOwn()
{
    QFETCH(QString, command);
    QFETCH(bool, sameByLink);
    QFETCH(QString, error);
    QVERIFY(startRadio());
    const QString file = makeFile("fleet.q42", kChannel);
    const QString device = m_radio->devicePath();
    const QString second = sameByLink ? path("by-path-link") : device;
    if (sameByLink)
        QVERIFY(QFile::link(device, second));

    QStringList arguments = {command, file, "--port", device, "--port", second, "--no-backup"};
    if (command == "fleet")
        arguments << "--log" << path("fleet.csv");
    const Run run = cli(arguments);

    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errLines.join('\n').contains(error), qPrintable(run.errLines.join('\n')));
    QVERIFY(m_radio->commands().isEmpty());
    QVERIFY(!QFile::exists(path("fleet.csv")));
}

// Every radio of a fleet run has its line. A log that cannot take a
// radio's line (the disk full) ends the run before the next radio, with the
// reason and the line on stderr. A second Ctrl+C while a radio's records go
// out logs that radio as partly written, in the words the tool's last line
// gives, before the tool ends; with the disk full, the line goes to stderr.
void TestCli::fleetKeepsEveryRadiosLine_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("disk full after radio 1") << "full" << 4;
    QTest::newRow("second Ctrl+C while writing") << "stop twice" << 6;
    QTest::newRow("second Ctrl+C, disk full") << "stop twice, full" << 6;
}

void TestCli::fleetKeepsEveryRadiosLine()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QVERIFY(startRadio());
    const bool stops = fault.startsWith("stop");
    LogFault disk(LogFault::DiskFull, m_dir->path());
    // With stops, channels enough for two while the records go out.
    const QString file = stops ? makeFileOfAllChannels("all.q42") : makeFile("fleet.q42", kChannel);
    if (!stops)
        m_radio->setRowOfRadios(2, 800, 2500);
    int terminated = 0;
    const std::function<void(QProcess &)> during = [&](QProcess &process) {
        // With stops, the disk is full from the first handshake on: after
        // the tool made the log, before the radio's write began.
        connect(m_radio.get(), &VirtualRadio::commandReceived, &process,
                [&](const QByteArray &frame) {
                    if (fault == "stop twice, full" && m_radio->commands().size() == 1)
                        disk.apply();
                    if (!stops || frame.at(0) != 0x57 || terminated == 2)
                        return;
                    // The first at channel 3; the second once the tool has
                    // taken the first (two signals sent before it runs again
                    // would be one), channel 5 at the earliest.
                    process.setReadChannel(QProcess::StandardError);
                    if (terminated == 0
                            ? RadioFaults::isWriteOf(frame, RadioImage::channelAddress(3))
                            : RadioFaults::addressOf(frame) >= RadioImage::channelAddress(5) &&
                                  process.peek(1 << 16).contains("stop asked for")) {
                        ++terminated;
                        process.terminate();
                    }
                });
        connect(m_radio.get(), &VirtualRadio::radioArrived, &process, [&](int number) {
            if (fault == "full" && number == 2)
                disk.apply();
        });
    };

    // Without fast transfer the records go out at the radio's own pace, so a
    // stop is taken while they do, however busy the machine.
    const Run run = cli({"fleet", file, "--port", m_radio->devicePath(), "--count", "2",
                         "--no-backup", stops ? "--no-fast" : "--fast", "--log", disk.log()},
                        0, during);
    disk.lift();

    QVERIFY2(run.exitCode == exitCode, qPrintable(run.errLines.join('\n')));
    const QStringList logged =
        QString::fromUtf8(TestSupport::readFile(disk.file())).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(logged.value(0), "time,port,model,band,result,administrator,backup");
    QString line; // the radio's, wherever it went
    const QString why =
        "ktprog-cli: cannot write the log " + disk.log() + ": No space left on device";
    const qsizetype at = run.errLines.indexOf(why);
    if (fault.endsWith("full")) {
        QVERIFY2(at > 0, qPrintable(run.errLines.join('\n')));
        line = run.errLines.value(at + 1);
        QCOMPARE(logged.size(), fault == "full" ? 2 : 1);
    } else {
        QCOMPARE(at, -1);
        line = logged.value(1);
        QCOMPARE(logged.size(), 2);
    }
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d," +
                                QRegularExpression::escape(m_radio->devicePath()) +
                                ",PW-100,400-470MHz,")
                 .match(line)
                 .hasMatch(),
             qPrintable(line));
    if (fault == "full") {
        // Radio 2 is reported, then the log's fault ends the run.
        QCOMPARE(run.errLines.value(at - 1), "radio 2 (PW-100) verified; unplug it");
        QCOMPARE(at + 2, run.errLines.size());
        QVERIFY2(logged.at(1).contains(",verified,TESTER,"), qPrintable(logged.at(1)));
        QVERIFY2(line.endsWith(",verified,TESTER,"), qPrintable(line));
        return;
    }
    // The blocks the radio holds, as the tool's last words name them.
    const QString last = run.errLines.last();
    QVERIFY2(last.startsWith("ktprog-cli: the radio is partly written ("), qPrintable(last));
    QVERIFY2(line.endsWith(",\"partly written: " + last.mid(12) + "\",TESTER,"),
             qPrintable(line + '\n' + last));
}

// A radio whose VOX sensitivity byte is 00 (no selection) is read, saved,
// opened and written back, and holds 00 again.
void TestCli::voxSensitivityZeroRoundTrips()
{
    RadioImage image = RadioImage::sample();
    QByteArray block = image.block(MemoryMap::FunctionBlock1Address);
    block[13] = 0x00; // VOX sensitivity
    image.write(MemoryMap::FunctionBlock1Address, block);
    QVERIFY(startRadio(image));
    const QString file = path("vox.q42");
    QCOMPARE(cli({"read", "--port", m_radio->devicePath(), "-o", file, "--fast"}).exitCode, 0);
    QVERIFY(TestSupport::readFile(file).contains("VoxSQL -1"));
    block[13] = 0x05;
    m_radio->image().write(MemoryMap::FunctionBlock1Address, block);

    const Run run = cli({"write", file, "--port", m_radio->devicePath(), "--no-backup", "--fast"});

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(m_radio->image().block(MemoryMap::FunctionBlock1Address).at(13), char(0x00));
}

void TestCli::asciiDigitsInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("frequency"); // channel 1's receive frequency in the file
    QTest::newRow("Arabic digits") << "ar_EG.UTF-8" << QByteArray("402.12500");
    QTest::newRow("Persian digits") << "fa_IR.UTF-8" << QByteArray("402.12500");
    QTest::newRow("German comma") << "de_DE.UTF-8" << QByteArray("402,12500");
}

// Under a system whose own digits are not ASCII a read saves ASCII digits
// (the separator stays the system's where it is ASCII), and the file is
// shown and written back under the same system.
void TestCli::asciiDigitsInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, frequency);
    QVERIFY(startRadio());
    m_environment.insert("LC_ALL", locale);
    const QString file = path("locale.q42");

    const Run read = cli({"read", "--port", m_radio->devicePath(), "-o", file, "--fast"});

    QCOMPARE(read.exitCode, 0);
    const QByteArray bytes = TestSupport::readFile(file);
    QVERIFY2(bytes.contains(frequency), bytes.constData());
    QCOMPARE(cli({"show", file}).exitCode, 0);
    QCOMPARE(cli({"write", file, "--port", m_radio->devicePath(), "--no-backup", "--no-verify",
                  "--fast"})
                 .exitCode,
             0);
}

void TestCli::portsListsEachPortAndItsState()
{
    Pty free;
    Pty held;
    QVERIFY(!free.path().isEmpty() && !held.path().isEmpty());
    const QString link = path("usb-Prolific_USB-Serial-if00-port0");
    QVERIFY(QFile::link(free.path(), link));
    const QString missing = QStringLiteral("/dev/kt-no-such-device");
    HoldingProcess holder(HoldingProcess::Open, held.path());
    QVERIFY(holder.pid() > 0);
    QStringList configured(PortMap::PortCount);
    configured[1] = free.path();
    configured[2] = link;
    configured[4] = missing;
    configured[5] = held.path();
    QByteArray settings = kSystemSettings + "[ports]\r\n";
    for (int index = 0; index < configured.size(); ++index) {
        if (!configured.at(index).isEmpty())
            settings += "com" + QByteArray::number(index + 1) + '=' +
                        configured.at(index).toUtf8() + "\r\n";
    }
    QVERIFY(TestSupport::writeFile(path("sysini.ini"), settings));

    const Run run = cli({"ports"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errLines.isEmpty(), qPrintable(run.errLines.join('\n')));
    // This machine's own USB adapters may add socket lines, which start
    // with blanks.
    const QStringList lines =
        run.out.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^\\S")));
    const PortMap map(configured, PortMap::systemDevices());
    QStringList expectedPorts;
    for (int port = 1; port <= PortMap::PortCount; ++port) {
        if (!map.devicePath(port).isEmpty())
            expectedPorts << PortMap::portName(port);
    }
    QStringList ports;
    for (const QString &line : lines)
        ports << line.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(ports, expectedPorts);

    const auto line = [&lines](int port) {
        return lines.filter(QRegularExpression(QStringLiteral("^COM%1 ").arg(port))).value(0);
    };
    const QString pattern = QStringLiteral("^COM%1 +%2 +- +%3$");
    const auto check = [&](int port, const QString &device, const QString &state) {
        const QRegularExpression expected(pattern.arg(port).arg(QRegularExpression::escape(device),
                                                                QRegularExpression::escape(state)));
        QVERIFY2(expected.match(line(port)).hasMatch(), qPrintable(run.out));
    };
    check(2, free.path(), "can be opened");
    check(3, link, "can be opened");
    check(5, missing, "gone: the device does not exist");
    check(6, held.path(), QStringLiteral("busy: held by sleep (%1)").arg(holder.pid()));
    // The device and the state start in the same column on every line.
    const qsizetype deviceColumn = line(2).indexOf(QLatin1Char('/'));
    const qsizetype stateColumn = line(2).indexOf(QLatin1String("can be opened"));
    for (const QString &each : lines)
        QCOMPARE(each.indexOf(QLatin1Char('/')), deviceColumn);
    QCOMPARE(line(3).indexOf(QLatin1String("can be opened")), stateColumn);
    QCOMPARE(line(5).indexOf(QLatin1String("gone: ")), stateColumn);
    QCOMPARE(line(6).indexOf(QLatin1String("busy: ")), stateColumn);
}

// Without [ports], the ports are the system's own devices, whatever this
// machine has: a line for each, or one line saying there is none. A listing
// ends with exit code 0 either way.
void TestCli::portsOfThisMachine()
{
    const QStringList system = PortMap::systemDevices().mid(0, PortMap::PortCount);
    const Run run = cli({"ports"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.errLines.isEmpty());
    if (system.isEmpty()) {
        QCOMPARE(run.out, QStringLiteral("no serial port found\n"));
        return;
    }
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // A device plugged into a USB socket has the socket's name on the line
    // under it, starting in the device column.
    const QRegularExpression socketLine(QStringLiteral("^ +socket: /"));
    for (qsizetype index = lines.size() - 1; index > 0; --index) {
        if (socketLine.match(lines.at(index)).hasMatch()) {
            QCOMPARE(lines.at(index).indexOf(QLatin1String("socket: ")),
                     lines.at(index - 1).indexOf(QLatin1Char('/')));
            lines.removeAt(index);
        }
    }
    QCOMPARE(lines.size(), system.size());
    for (int index = 0; index < system.size(); ++index) {
        const QRegularExpression start(QStringLiteral("^COM%1 +%2  ")
                                           .arg(index + 1)
                                           .arg(QRegularExpression::escape(system.at(index))));
        QVERIFY2(start.match(lines.at(index)).hasMatch(), qPrintable(lines.at(index)));
    }
}

void TestCli::portsStateWording_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("holder"); // "name pid", "pid" or empty for none
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("session"); // the user may open it only through the desktop session

    using State = PortReport::State;
    QTest::newRow("free") << int(State::Free) << ""
                          << ""
                          << ""
                          << "can be opened" << false;
    QTest::newRow("free through the desktop session")
        << int(State::Free) << ""
        << ""
        << ""
        << "can be opened (access through the desktop session)" << true;
    QTest::newRow("busy, open through the desktop session")
        << int(State::Busy) << "ModemManager 812"
        << "held by ModemManager (812)"
        << ""
        << "busy: held by ModemManager (812)" << true;
    QTest::newRow("held by a named program") << int(State::Busy) << "minicom 1234"
                                             << "held by minicom (1234)"
                                             << ""
                                             << "busy: held by minicom (1234)" << false;
    QTest::newRow("held by a process without a name") << int(State::Busy) << "1234"
                                                      << "held by process 1234"
                                                      << ""
                                                      << "busy: held by process 1234" << false;
    QTest::newRow("in exclusive use, holder not seen")
        << int(State::Busy) << ""
        << "Device or resource busy"
        << ""
        << "busy: in exclusive use by another program (Device or resource busy)" << false;
    QTest::newRow("no permission")
        << int(State::NoPermission) << ""
        << "Permission denied"
        << "dialout"
        << "no permission: join the dialout group (sudo adduser $USER dialout, then log in again)"
        << false;
    QTest::newRow("no permission, the device's own group")
        << int(State::NoPermission) << ""
        << "Permission denied"
        << "uucp"
        << "no permission: join the uucp group (sudo adduser $USER uucp, then log in again)"
        << false;
    QTest::newRow("gone") << int(State::Gone) << ""
                          << "No such file or directory"
                          << ""
                          << "gone: the device does not exist" << false;
    QTest::newRow("other failure") << int(State::Failed) << ""
                                   << "Inappropriate ioctl for device"
                                   << ""
                                   << "cannot be opened: Inappropriate ioctl for device" << false;
}

// The last column says whether the device can be opened and, if not, why,
// with what the user can do about it.
void TestCli::portsStateWording()
{
    QFETCH(int, state);
    QFETCH(QString, holder);
    QFETCH(QString, reason);
    QFETCH(QString, group);
    QFETCH(QString, text);
    QFETCH(bool, session);
    PortReport report;
    report.port = 1;
    report.devicePath = QStringLiteral("/dev/ttyUSB0");
    report.adapter = {report.devicePath, QStringLiteral("USB-Serial Controller"),
                      QStringLiteral("Prolific Technology Inc."), 0x067b, 0x2303};
    report.state = PortReport::State(state);
    if (!holder.isEmpty()) {
        const QStringList words = holder.split(QLatin1Char(' '));
        report.holder =
            PortHolder{words.size() > 1 ? words.first() : QString(), words.last().toLongLong()};
    }
    report.reason = reason;
    report.accessGroup = group;
    report.sessionAccess = session;
    QCOMPARE(PortsCommand::format({report}),
             QStringLiteral("COM1  /dev/ttyUSB0  USB-Serial Controller, Prolific Technology Inc., "
                            "USB 067b:2303  ") +
                 text + QLatin1Char('\n'));
}

// Each column is as wide as its longest entry; an adapter the system tells
// nothing of shows as "-". No port at all gives one line.
void TestCli::portsColumnsLineUp()
{
    QCOMPARE(PortsCommand::format({}), QStringLiteral("no serial port found\n"));

    PortReport first;
    first.port = 1;
    first.devicePath = QStringLiteral("/dev/ttyUSB0");
    first.adapter = {first.devicePath, QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"),
                     0x0403, 0x6001};
    first.state = PortReport::State::Free;
    PortReport second;
    second.port = 12;
    second.devicePath = QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0");
    second.state = PortReport::State::Gone;
    QCOMPARE(PortsCommand::format({first, second}),
             QStringLiteral("COM1   /dev/ttyUSB0                           "
                            "FT232R USB UART, FTDI, USB 0403:6001  can be opened\n"
                            "COM12  /dev/serial/by-id/usb-FTDI-if00-port0  "
                            "-                                     gone: the device does not "
                            "exist\n"));
}

// A device in a USB socket gets a line under its own with the socket name,
// from the device column on; it widens no column. A port named by its
// socket name shows it once, in the device column.
void TestCli::portsShowTheSocketUnderTheDevice()
{
    const QString socket =
        QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0");
    PortReport first;
    first.port = 1;
    first.devicePath = QStringLiteral("/dev/ttyUSB0");
    first.adapter = {first.devicePath, QStringLiteral("USB Serial"), QString(), 0x1a86, 0x7523};
    first.socketName = socket;
    first.state = PortReport::State::Free;
    PortReport second = first;
    second.port = 2;
    second.devicePath = QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
    second.socketName = QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2.4:1.0-port0");
    PortReport third = first;
    third.port = 10;
    third.devicePath = socket;
    third.state = PortReport::State::Gone;
    QCOMPARE(
        PortsCommand::format({first, second, third}),
        QStringLiteral("COM1   /dev/ttyUSB0                                              "
                       "USB Serial, USB 1a86:7523  can be opened\n"
                       "       socket: /dev/serial/by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0\n"
                       "COM2   /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0          "
                       "USB Serial, USB 1a86:7523  can be opened\n"
                       "       socket: /dev/serial/by-path/pci-0000:00:14.0-usb-0:2.4:1.0-port0\n"
                       "COM10  /dev/serial/by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0  "
                       "USB Serial, USB 1a86:7523  gone: the device does not exist\n"));
}

// A port tied to a USB socket in [ports] stands for the device plugged in
// there: the radio behind the socket name is the one the tool talks to.
void TestCli::socketNameInSettingsOpensThatDevice()
{
    RadioImage image = RadioImage::sample();
    image.setInformation(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "Ann");
    QVERIFY(startRadio(image));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("by-path")));
    const QString socket = path("by-path/pci-0000:00:14.0-usb-0:2.3:1.0-port0");
    QVERIFY(QFile::link(m_radio->devicePath(), socket));
    QVERIFY(TestSupport::writeFile(
        path("sysini.ini"), kSystemSettings + "[ports]\r\ncom2=" + socket.toUtf8() + "\r\n"));

    const Run run = cli({"identify", "--port", "COM2"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("model: PW-100\n") && run.out.endsWith("administrator: Ann\n"),
             qPrintable(run.out));
    QVERIFY(!m_radio->commandTexts().isEmpty());
}

// export writes the channels of a channel file as a CHIRP CSV list; import
// makes a channel file of it with the band and words of the settings, and
// the columns the list does not carry at the new-channel defaults.
void TestCli::exportThenImportAChannelFile()
{
    const QString file = makeFile("list.q42", kChannel);
    const Run exported = cli({"export", file, "-o", path("list.csv")});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.errLines, QStringList());
    const QList<QByteArray> lines = TestSupport::readFile(path("list.csv")).split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1),
             QByteArray("1,,462.125000,+,5.000000,Cross,88.5,67.0,023,NN,023,->Tone,FM,"
                        "5.00,,High,,,,,\r"));

    const Run imported = cli({"import", path("list.csv"), "-o", path("back.q42")});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.errLines, QStringList());
    Workspace back;
    back.bands().add("400-470MHz");
    QVERIFY(TestSupport::applyLanguage(back, 2));
    QVERIFY(ChannelFile::open(back, path("back.q42")));
    QCOMPARE(back.bands().currentText(), QStringLiteral("400-470MHz"));
    QStringList cells;
    for (int column = 1; column < CT::ColumnCount; ++column)
        cells << back.channels().cell(column, 1);
    QCOMPARE(cells, kChannel.mid(0, 7) + QStringList({"OFF", "ON", "OFF", "OFF"}));
    QCOMPARE(back.channels().cell(CT::RxFrequency, 2), QString());
}

// export --separator ';' --decimal-comma writes the form spreadsheets with a
// decimal comma open; import reads it back to the same channel.
void TestCli::exportWritesTheSpreadsheetForm()
{
    const QString file = makeFile("list.q42", kChannel);
    const Run exported =
        cli({"export", file, "-o", path("sheet.csv"), "--separator", ";", "--decimal-comma"});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.errLines, QStringList());
    const QList<QByteArray> lines = TestSupport::readFile(path("sheet.csv")).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("Location;Name;Frequency;Duplex;Offset;Tone;"));
    QCOMPARE(lines.at(1),
             QByteArray("1;;462,125000;+;5,000000;Cross;88,5;67,0;023;NN;023;->Tone;FM;"
                        "5,00;;High;;;;;\r"));

    const Run imported = cli({"import", path("sheet.csv"), "-o", path("back.q42")});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.errLines, QStringList());
    Workspace back;
    back.bands().add("400-470MHz");
    QVERIFY(TestSupport::applyLanguage(back, 2));
    QVERIFY(ChannelFile::open(back, path("back.q42")));
    QStringList cells;
    for (int column = 1; column < CT::ColumnCount; ++column)
        cells << back.channels().cell(column, 1);
    QCOMPARE(cells, kChannel.mid(0, 7) + QStringList({"OFF", "ON", "OFF", "OFF"}));
}

void TestCli::wordsOfAnotherLanguageShowAndExportByMeaning_data()
{
    QTest::addColumn<int>("fileLanguage"); // the words the file holds
    QTest::addColumn<int>("language");     // --lang
    QTest::newRow("simplified Chinese file, English") << 1 << 2;
    QTest::newRow("traditional Chinese file, English") << 3 << 2;
    QTest::newRow("English file, simplified Chinese") << 2 << 1;
}

// A file saved under another interface language shows in the words of the
// language in use, and exports what its words mean.
void TestCli::wordsOfAnotherLanguageShowAndExportByMeaning()
{
    QFETCH(int, fileLanguage);
    QFETCH(int, language);
    const QStringList tokens = {"462.12500", "67.0", "467.12500", "OFF", "LOW", "NARROW",
                                "OFF",       "ON",   "ON",        "SCR", "ON"};
    const QString file = makeFile("foreign.q42", CellTokens::spellings(tokens, fileLanguage));
    const QString lang = QString::number(language);

    const Run show = cli({"show", file, "--lang", lang});
    QCOMPARE(show.exitCode, 0);
    QStringList cells;
    for (const QString &cell : CellTokens::spellings(tokens, language))
        cells << QRegularExpression::escape(cell);
    const QRegularExpression row1("^01 +" + cells.join(" +") + "$");
    QVERIFY2(!show.out.split('\n').filter(row1).isEmpty(), qPrintable(show.out));

    const Run exported = cli({"export", file, "-o", path("foreign.csv"), "--lang", lang});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(TestSupport::readFile(path("foreign.csv")).split('\n').value(1),
             QByteArray("1,,462.125000,+,5.000000,Cross,88.5,67.0,023,NN,023,->Tone,NFM,"
                        "5.00,S,Low,,,,,\r"));
}

void TestCli::importProblemsAndStrict_data()
{
    QTest::addColumn<QStringList>("arguments"); // {csv}: the fixtures; {dir}: the test folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("problemLines");
    QTest::addColumn<QString>("lastLine"); // its end; empty: no line beyond the problems

    const QStringList problems = {"import", "{csv}/problems.csv", "-o", "{dir}/out.q42"};
    const QStringList modes = {"import", "{csv}/modes.csv", "-o", "{dir}/out.q42"};
    QTest::newRow("rows left out") << problems << 0 << true << 17 << QString();
    QTest::newRow("--strict") << problems + QStringList{"--strict"} << 4 << false << 17
                              << "problems.csv: 17 problem(s) and --strict: no file was written";
    QTest::newRow("--strict, a clean list")
        << modes + QStringList{"--strict"} << 0 << true << 0 << QString();
    QTest::newRow("--band leaves no row")
        << modes + QStringList{"--band", "136-174MHz"} << 4 << false << 16
        << "modes.csv: no row can be imported; no file was written";
    QTest::newRow("not a list") << QStringList{"import", "{dir}/list.q42", "-o", "{dir}/out.q42"}
                                << 4 << false << 0
                                << "list.q42: This is not a CHIRP channel list: its first line "
                                   "names no Frequency column; nothing was imported";
    QTest::newRow("missing list") << QStringList{"import", "{dir}/none.csv", "-o", "{dir}/out.q42"}
                                  << 4 << false << 0 << "none.csv: File not found";
    QTest::newRow("import without -o")
        << QStringList{"import", "{csv}/modes.csv"} << 2 << false << 0
        << "import needs the file to create: -o FILE.q42"
           " (see ktprog-cli --help)";
    QTest::newRow("--strict for export")
        << QStringList{"export", "{dir}/list.q42", "-o", "{dir}/out.csv", "--strict"} << 2 << false
        << 0 << "--strict does not apply to export (see ktprog-cli --help)";
    QTest::newRow("--decimal-comma for import")
        << modes + QStringList{"--decimal-comma"} << 2 << false << 0
        << "--decimal-comma does not apply to import (see ktprog-cli --help)";
    QTest::newRow("--separator of another character")
        << QStringList{"export", "{dir}/list.q42", "-o", "{dir}/out.csv", "--separator", "|"} << 2
        << false << 0 << "--separator takes ',', ';' or tab, not '|' (see ktprog-cli --help)";
}

// Each problem of a list is one line on stderr, naming the file and line; the
// channel file holds the other rows, unless --strict (exit code 4, no file).
void TestCli::importProblemsAndStrict()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, written);
    QFETCH(int, problemLines);
    QFETCH(QString, lastLine);
    makeFile("list.q42", kChannel);
    arguments.replaceInStrings("{csv}", TestSupport::dataPath("csv"));
    arguments.replaceInStrings("{dir}", m_dir->path());

    const Run run = cli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QFile::exists(path("out.q42")) || QFile::exists(path("out.csv")), written);
    const QStringList problems =
        run.errLines.filter(QRegularExpression("^/.*\\.csv: line [0-9]+: "));
    QCOMPARE(problems.size(), problemLines);
    QCOMPARE(run.errLines.size(), problemLines + (lastLine.isEmpty() ? 0 : 1));
    if (!lastLine.isEmpty())
        QVERIFY2(run.errLines.last().endsWith(lastLine), qPrintable(run.errLines.last()));
    if (problemLines == 17) {
        QCOMPARE(problems.first(), TestSupport::dataPath("csv/problems.csv") +
                                       ": line 3: 146.520 MHz lies outside the band "
                                       "400-470MHz; the row is left out");
    }
    if (written) {
        Workspace out;
        QVERIFY(TestSupport::applyLanguage(out, 2));
        QVERIFY(ChannelFile::open(out, path("out.q42")));
        QCOMPARE(out.channels().cell(CT::RxFrequency, 16),
                 problemLines ? QStringLiteral("441.40000") : QStringLiteral("451.00000"));
        QCOMPARE(out.channels().cell(CT::Power, 16), problemLines ? "High" : "Low");
    }
}

// --json: one document on stdout that a dealer's own tools can read; words
// in English whatever language the file was saved in, frequencies as text
// and as a number.
void TestCli::jsonDocumentsParseBack()
{
    const auto parse = [](const Run &run) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qWarning("not one JSON object: %s", qPrintable(run.out));
        return document.object();
    };
    // A file in simplified Chinese words (the built-in texts).
    Workspace ws;
    ws.bands().add("400-470MHz");
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    CellTokens::setRow(ws, 3,
                       {"438.50000", "67.0", "439.00000", "OFF", "LOW", "NARROW", "ON", "OFF", "ON",
                        "SCR", "OFF"});
    ws.functions().setIndex(FunctionSettings::Squelch, 4);
    ws.functions().setKeyTime(20);
    const QString chinese = path("chinese.q42");
    ChannelFile::save(ws, chinese);

    const Run show = cli({"show", chinese, "--json"});
    QCOMPARE(show.exitCode, 0);
    const QJsonObject configuration = parse(show);
    QCOMPARE(configuration["model"].toString(), "PW-100");
    QCOMPARE(configuration["band"].toString(), "400-470MHz");
    const QJsonArray channels = configuration["channels"].toArray();
    QCOMPARE(channels.size(), 1);
    const QJsonObject channel = channels.at(0).toObject();
    QCOMPARE(channel["channel"].toInt(), 3);
    QCOMPARE(channel["rxFrequency"].toString(), "438.50000");
    QCOMPARE(channel["rxFrequencyMHz"].toDouble(), 438.5);
    QCOMPARE(channel["txFrequencyMHz"].toDouble(), 439.0);
    QCOMPARE(channel["rxTone"].toString(), "67.0");
    QCOMPARE(channel["txTone"].toString(), "OFF");
    QCOMPARE(channel["power"].toString(), "Low");
    QCOMPARE(channel["bandwidth"].toString(), "Narrow");
    QCOMPARE(channel["scanAdd"].toString(), "ON");
    QCOMPARE(channel["privacy"].toString(), "scrambler");
    const QJsonObject settings = configuration["settings"].toObject();
    QCOMPARE(settings["Squelch"].toObject()["index"].toInt(), 4);
    QCOMPARE(settings["Squelch"].toObject()["text"].toString(), "4");
    QCOMPARE(settings["Key Time"].toDouble(), 2.0);
    QVERIFY(settings["Open Beep"].isBool());

    // The same configuration in English words is equal; a change is one
    // difference with both values.
    Workspace english;
    english.bands().add("400-470MHz");
    QVERIFY(TestSupport::applyLanguage(english, 2));
    QVERIFY(ChannelFile::open(english, chinese));
    const QString same = path("english.q42");
    ChannelFile::save(english, same);
    const Run equal = cli({"diff", chinese, same, "--json"});
    QCOMPARE(equal.exitCode, 0);
    QCOMPARE(parse(equal)["equal"].toBool(), true);
    english.channels().setCell(CT::RxFrequency, 3, "438.52500");
    english.channels().clearChannel(1);
    english.channels().setCell(CT::RxFrequency, 1, "401.00000");
    english.channels().fillNewChannelDefaults(1);
    ChannelFile::save(english, same);
    const Run differ = cli({"diff", chinese, same, "--json", "--lang", "1"});
    QCOMPARE(differ.exitCode, 1);
    const QJsonObject found = parse(differ);
    QCOMPARE(found["equal"].toBool(), false);
    QCOMPARE(found["count"].toInt(), 2);
    const QJsonArray list = found["differences"].toArray();
    const QJsonObject added = list.at(0).toObject();
    QCOMPARE(added["kind"].toString(), "channelAdded");
    QCOMPARE(added["channel"].toInt(), 1);
    QCOMPARE(added["values"].toObject()["txFrequencyMHz"].toDouble(), 401.0);
    QCOMPARE(added["values"].toObject()["power"].toString(), "High");
    const QJsonObject cell = list.at(1).toObject();
    QCOMPARE(cell["kind"].toString(), "cell");
    QCOMPARE(cell["column"].toString(), "rxFrequency");
    QCOMPARE(cell["before"].toString(), "438.50000");
    QCOMPARE(cell["afterMHz"].toDouble(), 438.525);
    QCOMPARE(cell["text"].toString(), "CH03 RX Freq: 438.50000 → 438.52500");

    // identify of the radio, and a diff of it with a file.
    QVERIFY(startRadio());
    const Run identify = cli({"identify", "--port", m_radio->devicePath(), "--json", "--fast"});
    QCOMPARE(identify.exitCode, 0);
    const QJsonObject radio = parse(identify);
    QCOMPARE(radio["model"].toString(), "PW-100");
    QCOMPARE(radio["band"].toString(), "400-470MHz");
    QCOMPARE(radio["bandListed"].toBool(), true);
    QCOMPARE(radio["administrator"].toString(), "KT100");
    QCOMPARE(radio["lastWrite"].toString().isEmpty(), false);
    const Run withRadio =
        cli({"diff", chinese, "--port", m_radio->devicePath(), "--json", "--fast"});
    QCOMPARE(withRadio.exitCode, 1);
    const QJsonObject fromRadio = parse(withRadio);
    QVERIFY(fromRadio["count"].toInt() > 0);
    QCOMPARE(fromRadio["differences"].toArray().size(), fromRadio["count"].toInt());

    const Run usage = cli({"write", chinese, "--json", "--port", m_radio->devicePath()});
    QCOMPARE(usage.exitCode, 2);
}

// fleet --check reads radio after radio, writes none, and logs each as the
// same as the file or with what differs in a column of its own.
void TestCli::fleetChecksARowOfRadios()
{
    QVERIFY(startRadio());
    const QString file = path("delivered.q42");
    QCOMPARE(cli({"read", "--port", m_radio->devicePath(), "-o", file, "--fast"}).exitCode, 0);
    // Gaps longer than the two unanswered handshakes that tell a radio has gone.
    m_radio->setRowOfRadios(3, 500, 2500);
    m_radio->setRowLeavesAfterReads(true);
    // Somebody set radio 2's channel 1 to high power.
    QObject::connect(m_radio.get(), &VirtualRadio::radioArrived, m_radio.get(), [this](int n) {
        if (n != 2)
            return;
        const quint16 address = MemoryMap::channelAddress(1);
        QByteArray record = m_radio->image().block(address);
        record[14] = char(record.at(14) ^ 0x80);
        m_radio->image().write(address, record);
    });
    m_radio->clearCommands();
    const QString log = path("check.csv");

    const Run run = cli({"fleet", file, "--check", "--port", m_radio->devicePath(), "--count", "3",
                         "--log", log, "--fast"});

    QCOMPARE(run.exitCode, 1);
    const QString difference = "  CH01 TX Power: Low in the configuration, High in the radio";
    const QStringList expected = {"waiting for radio 1…",
                                  "checking radio 1…",
                                  "radio 1 (PW-100) same; unplug it",
                                  "waiting for radio 2…",
                                  "checking radio 2…",
                                  "radio 2 (PW-100) differs: 1; unplug it",
                                  difference,
                                  "waiting for radio 3…",
                                  "checking radio 3…",
                                  "radio 3 (PW-100) same; unplug it",
                                  "3 checked: 2 same, 1 differ, 0 not read; log in " +
                                      QFileInfo(log).absoluteFilePath()};
    QCOMPARE(run.errLines, expected);
    const QStringList lines =
        QString::fromUtf8(TestSupport::readFile(log)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), "time,port,model,band,result,administrator,differences");
    QVERIFY2(lines.at(1).endsWith(",PW-100,400-470MHz,same,KT100,"), qPrintable(lines.at(1)));
    QVERIFY2(
        lines.at(2).endsWith(",PW-100,400-470MHz,differs: 1,KT100,\"" + difference.mid(2) + "\""),
        qPrintable(lines.at(2)));
    for (const QString &command : m_radio->commandTexts())
        QVERIFY2(!command.startsWith("57"), qPrintable(command));

    // A check's log is never mixed into a write's log.
    const Run mixed =
        cli({"fleet", file, "--check", "--port", m_radio->devicePath(), "--log",
             TestSupport::writeFile(path("w.csv"), "time,port,model,band,result,administrator,"
                                                   "backup\r\n")
                 ? path("w.csv")
                 : QString()});
    QCOMPARE(mixed.exitCode, 4);
    QVERIFY2(mixed.errLines.last().endsWith("it is the log of a run that writes radios"),
             qPrintable(mixed.errLines.last()));
}

// The two programs end to end, each in a process of its own, on a real
// pseudo-terminal: ktprog-radio serves, ktprog-cli reads and writes.
void TestCli::cliDrivesTheRadioTool()
{
    QProcess tool;
    tool.start(QStringLiteral(KT_RADIO_TOOL),
               {QStringLiteral("--band"), QStringLiteral("400-470")});
    QVERIFY(tool.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(tool.canReadLine(), 10000);
    const QString device = QString::fromLocal8Bit(tool.readLine()).trimmed();
    QVERIFY2(device.startsWith(QLatin1String("/dev/")), qPrintable(device));

    const Run identify = cli({"identify", "--port", device, "--fast"});
    QCOMPARE(identify.exitCode, 0);
    QVERIFY2(identify.out.contains("model: PW-100\nband: 400-470MHz (in the band list)"),
             qPrintable(identify.out));
    const QString file = makeFile("tool.q42", kChannel);
    const Run write = cli({"write", file, "--port", device, "--fast", "--no-backup"});
    QCOMPARE(write.exitCode, 0);
    QVERIFY2(write.out.startsWith("written and verified: "), qPrintable(write.out));
    const Run diff = cli({"diff", file, "--port", device, "--fast"});
    QCOMPARE(diff.exitCode, 0);
    QCOMPARE(diff.out, QString());
    tool.terminate();
    QVERIFY(tool.waitForFinished(10000));
}

// The tool's runs take most of the suite's time: CTest runs this program
// in parts side by side (KT_TEST_SHARD).
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TestCli test;
    return TestSupport::runShard(test, argc, argv);
}
#include "tst_cli.moc"

// A channel outside the band the radio reports is never written: each such
// frequency has its line, the radio's memory stays as it was, exit code 1.
void TestCli::writeRefusesChannelsOutsideTheRadiosBand()
{
    RadioImage image = RadioImage::sample();
    QVERIFY(image.setBand("400-430MHz"));
    QVERIFY(startRadio(image));
    const QString file = makeFile("wide.q42", {"455.12500", "OFF", "146.52000", "OFF", "High",
                                               "Wide", "ON", "OFF", "ON", "OFF", "OFF"});
    const Run run = cli({"write", file, "--port", m_radio->devicePath(), "--fast"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(m_radio->image().bytes(), image.bytes());
    QVERIFY(!m_radio->isProgramming());
    const QStringList lines = run.errLines.filter(QRegularExpression("^  channel "));
    QCOMPARE(lines,
             (QStringList{"  channel 1: 455.12500 MHz (receive) lies outside the radio's band "
                          "400-430MHz",
                          "  channel 1: 146.52000 MHz (transmit) lies outside the radio's band "
                          "400-430MHz"}));
    QVERIFY2(run.errLines.last().endsWith(
                 "2 channel(s) lie outside the radio's band 400-430MHz; nothing was written"),
             qPrintable(run.errLines.last()));
    QVERIFY(run.out.isEmpty());
    // The backup of the untouched radio is kept.
    QCOMPARE(QDir(path("data/KT-700/backups")).entryList(QDir::Files).size(), 1);
}

// How a write that ends early says what the radio holds, with an exit code
// of its own: a stop (Ctrl+C) while the records go out finishes the radio
// and leaves out the read-back (not verified, 7); a second stop ends the
// tool at once (partly written, 6); a radio gone after channel 7 is partly
// written (6) and the backup to restore is named; a read-back cut off after
// a complete write is not verified (7).
void TestCli::writeEndingEarlySaysWhatTheRadioHolds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("written"); // channels the radio holds from the first
    QTest::addColumn<QString>("message");
    QTest::newRow("stopped while writing")
        << "stop" << 7 << 16
        << "write failed on {dev}: the radio was written; its read-back did not finish, so it is "
           "not verified: read it or write again (stopped on request";
    QTest::newRow("stopped twice")
        << "stop twice" << 6 << 4
        << "ktprog-cli: the radio is partly written \\(written: channels 1–[45]; not written: "
           "channels [56]–16, function block 1, function block 2, the information block\\): "
           "ended at once by a second interrupt. Write again to put it right";
    QTest::newRow("radio gone after channel 7")
        << "gone" << 6 << 7
        << "write failed on {dev}: the radio is partly written (written: channels 1–7; not "
           "written: channels 8–16, function block 1, function block 2, the information block): "
           "lost the connection to the radio";
    QTest::newRow("read-back cut off")
        << "read-back gone" << 7 << 16
        << "write failed on {dev}: the radio was written; its read-back did not finish, so it is "
           "not verified: read it or write again (lost the connection to the radio";
}

void TestCli::writeEndingEarlySaysWhatTheRadioHolds()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(int, written);
    QFETCH(QString, message);
    QVERIFY(startRadio());
    Workspace ws;
    ws.bands().add("400-470MHz");
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    fillAllChannels(ws);
    const QString file = path("all.q42");
    ChannelFile::save(ws, file);
    const QByteArray channel8 = m_radio->image().block(RadioImage::channelAddress(8));
    const bool backup = fault == "gone";

    bool wrote = false; // the information block: the last of the write
    if (fault == "gone")
        RadioFaults::vanishOn(*m_radio, [](const QByteArray &frame) {
            return RadioFaults::isWriteOf(frame, RadioImage::channelAddress(8));
        });
    if (fault == "read-back gone")
        RadioFaults::vanishOn(*m_radio, [&wrote](const QByteArray &frame) {
            wrote = wrote || RadioFaults::isWriteOf(frame, RadioImage::InformationAddress);
            return wrote && frame.at(0) == 0x52;
        });
    const std::function<void(QProcess &)> stops = [&](QProcess &process) {
        connect(m_radio.get(), &VirtualRadio::commandReceived, &process,
                [&process, fault](const QByteArray &frame) {
                    if (RadioFaults::isWriteOf(frame, RadioImage::channelAddress(3)) ||
                        (fault == "stop twice" &&
                         RadioFaults::isWriteOf(frame, RadioImage::channelAddress(5))))
                        process.terminate();
                });
    };
    QStringList arguments{"write", file, "--port", m_radio->devicePath(), "--fast"};
    if (!backup)
        arguments << "--no-backup";
    const Run run =
        cli(arguments, 0, fault.startsWith("stop") ? stops : std::function<void(QProcess &)>());

    QCOMPARE(run.exitCode, exitCode);
    message.replace("{dev}", m_radio->devicePath());
    const QString last = run.errLines.value(run.errLines.size() - 1);
    if (fault == "stop twice")
        QVERIFY2(QRegularExpression("^" + message + "$").match(last).hasMatch(), qPrintable(last));
    else
        QVERIFY2(last.startsWith("ktprog-cli: " + message), qPrintable(last));
    // The channel after the last one written may or may not have gone out
    // when the tool ended at once.
    for (int row = 1; row <= CT::MaxChannels; ++row) {
        const QString held =
            QString::fromLatin1(m_radio->image().block(RadioImage::channelAddress(row)).toHex());
        if (row != written + 1 || fault != "stop twice")
            QCOMPARE(held.toUpper() == MemoryMap::encodeChannel(ws, row).toUpper(), row <= written);
    }
    if (fault == "gone") {
        QCOMPARE(m_radio->image().block(RadioImage::channelAddress(8)), channel8);
        const QStringList backups = QDir(path("data/KT-700/backups")).entryList(QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY2(last.endsWith(QStringLiteral(". Write again, or write the backup %1 to restore it")
                                   .arg(path("data/KT-700/backups/") + backups.first())),
                 qPrintable(last));
    }
    if (fault == "stop")
        QVERIFY2(run.errLines.contains("stop asked for: finishing the radio first (Ctrl+C again "
                                       "ends at once and leaves it partly written)"),
                 qPrintable(run.errLines.join('\n')));
    QVERIFY(run.out.isEmpty());
}

// Two writes started together, into two radios, with one backup folder:
// each radio's backup is a file of its own, holding that radio.
void TestCli::twoWritesAtOnceKeepBothBackups()
{
    VirtualRadio first;
    VirtualRadio second;
    RadioImage other = RadioImage::sample();
    other.write(RadioImage::channelAddress(1),
                QByteArray::fromHex("43912500439125000000000000000000"));
    first.setImage(RadioImage::sample());
    second.setImage(other);
    QVERIFY(first.start() && second.start());
    const QString file = makeFile("write.q42", kChannel);
    const QString folder = path("shared-backups");

    QList<QProcess *> processes;
    QEventLoop loop;
    for (const VirtualRadio *radio : {&first, &second}) {
        auto *process = new QProcess(this);
        connect(process, &QProcess::finished, &loop, [&] {
            if (std::all_of(processes.cbegin(), processes.cend(),
                            [](QProcess *p) { return p->state() == QProcess::NotRunning; }))
                loop.quit();
        });
        processes << process;
        process->start(QStringLiteral(KT_CLI_TOOL),
                       {"write", file, "--port", radio->devicePath(), "--backup-dir", folder,
                        "--no-verify", "--fast", "--config-dir", m_dir->path()});
    }
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    for (QProcess *process : processes) {
        QCOMPARE(process->state(), QProcess::NotRunning);
        QCOMPARE(process->exitCode(), 0);
    }
    const QStringList backups = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(backups.size(), 2);
    // Channel 1 as each radio held it: the sample's, and the other one's.
    QStringList channel1;
    for (const QString &name : backups) {
        Workspace ws;
        ws.bands().add("400-470MHz");
        QVERIFY(ChannelFile::open(ws, QDir(folder).filePath(name)));
        channel1 << ws.channels().cell(CT::RxFrequency, 1);
    }
    std::sort(channel1.begin(), channel1.end());
    Workspace sample;
    sample.bands().add("400-470MHz");
    sample.bands().setCurrentIndex(0);
    MemoryMap::decodeChannel(
        QString::fromLatin1(RadioImage::sample().block(RadioImage::channelAddress(1)).toHex()), 1,
        sample);
    QStringList expected{sample.channels().cell(CT::RxFrequency, 1), "439.12500"};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(channel1, expected);
    qDeleteAll(processes);
}

// diff names what differs from one channel file to another, or from the
// radio as it stands to a channel file, one line each in the interface
// language (English here), words compared by meaning; exit code 0 when
// equal, 1 when they differ. The radio is only read.
void TestCli::diffOfFilesAndOfTheRadio()
{
    QVERIFY(startRadio());
    const QString read = path("radio.q42");
    QCOMPARE(cli({"read", "--port", m_radio->devicePath(), "-o", read, "--fast"}).exitCode, 0);
    // The same configuration saved in Chinese words, with two changes.
    Workspace ws;
    ws.bands().add("400-470MHz");
    QVERIFY(ChannelFile::open(ws, read));
    QCOMPARE(ws.channels().cell(CT::Power, 1), ws.texts().lowWord);
    ws.channels().setCell(CT::Power, 1, ws.texts().highWord);
    ws.channels().clearChannel(2);
    const QString changed = path("changed.q42");
    ChannelFile::save(ws, changed);
    const QStringList expected = {"CH01 TX Power: Low → High", "CH02: channel removed"};

    const Run same = cli({"diff", read, read});
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QString());
    const Run files = cli({"diff", read, changed});
    QCOMPARE(files.exitCode, 1);
    QCOMPARE(files.out.split('\n', Qt::SkipEmptyParts), expected);

    m_radio->clearCommands();
    const Run radio = cli({"diff", changed, "--port", m_radio->devicePath(), "--fast"});
    QCOMPARE(radio.exitCode, 1);
    QCOMPARE(radio.out.split('\n', Qt::SkipEmptyParts), expected);
    const Run unchanged = cli({"diff", read, "--port", m_radio->devicePath(), "--fast"});
    QCOMPARE(unchanged.exitCode, 0);
    QCOMPARE(unchanged.out, QString());
    for (const QString &command : m_radio->commandTexts())
        QVERIFY2(!command.startsWith("57"), qPrintable(command));

    // write --dry-run: the backup read and the changes, nothing written.
    const QByteArray image = m_radio->image().bytes();
    const Run dry = cli({"write", changed, "--dry-run", "--port", m_radio->devicePath(), "--fast"});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.out.split('\n', Qt::SkipEmptyParts),
             expected + QStringList{QStringLiteral("dry run: 2 change(s) to PW-100 (400-470MHz) on "
                                                   "%1; nothing was written")
                                        .arg(m_radio->devicePath())});
    QCOMPARE(m_radio->image().bytes(), image);

    const Run usage = cli({"diff", read});
    QCOMPARE(usage.exitCode, 2);
    QVERIFY2(usage.errLines.last().contains("diff takes two channel files, or one and --port"),
             qPrintable(usage.errLines.last()));
}

// Fast transfer as the settings say ([write] fast), unless --fast or
// --no-fast says otherwise: told by the length of an identification in the
// trace, whose pauses are the line's.
void TestCli::fastFollowsTheSettingsUnlessTold()
{
    QVERIFY(startRadio());
    const auto exchangeMs = [&](bool settingsFast, const QString &flag) {
        TestSupport::writeFile(path("sysini.ini"), kSystemSettings + "[write]\r\nfast=" +
                                                       (settingsFast ? "1" : "0") + "\r\n");
        QStringList arguments{"identify", "--port", m_radio->devicePath(), "--trace", "-"};
        if (!flag.isEmpty())
            arguments << flag;
        const Run run = cli(arguments);
        static const QRegularExpression complete(
            QStringLiteral(R"(^\s*(\d+) ms\s+--\s+exchange complete)"));
        for (const QString &line : run.errLines) {
            const QRegularExpressionMatch match = complete.match(line);
            if (match.hasMatch())
                return match.captured(1).toInt();
        }
        return -1;
    };
    const int plain = exchangeMs(false, {});
    const int told = exchangeMs(false, "--fast");
    const int settings = exchangeMs(true, {});
    const int overruled = exchangeMs(true, "--no-fast");
    QVERIFY(plain > 0 && told > 0 && settings > 0 && overruled > 0);
    const QString times = QStringLiteral("plain %1 ms, --fast %2 ms, settings' fast %3 ms, "
                                         "--no-fast over it %4 ms")
                              .arg(plain)
                              .arg(told)
                              .arg(settings)
                              .arg(overruled);
    QVERIFY2(told < plain * 4 / 5, qPrintable(times));
    QVERIFY2(settings < plain * 4 / 5, qPrintable(times));
    QVERIFY2(overruled > settings * 5 / 4, qPrintable(times));

    const Run both = cli({"identify", "--port", m_radio->devicePath(), "--fast", "--no-fast"});
    QCOMPARE(both.exitCode, 2);
    QVERIFY2(both.errLines.last().contains("--fast and --no-fast contradict each other"),
             qPrintable(both.errLines.last()));
}
