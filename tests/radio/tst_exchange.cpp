/*
 * Runs the radio programming exchange end to end against a virtual radio, then checks three
 * things: which commands the radio received, what ended up in the workspace, and what the radio's
 * memory holds afterwards. Each test builds a Rig that wires the radio, workspace, serial link and
 * exchange together, calls start so the link gets the radio's port, and may arm faults through
 * faultOn before running a read or a write. Received frames are compared, with their check bytes
 * stripped, against lists built from the command constants and from channelRead or channelWrite.
 * Before a run, fillOldRows and setOtherFunctions put texts and settings no read could produce
 * into the workspace, so each comparison shows whether a step overwrote the tables or left them
 * alone.
 */
#include "core/radio/Exchange.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"
#include "core/radio/ToneCodes.h"
#include "core/workspace/Workspace.h"
#include "sim/VirtualRadio.h"

#include "support/CellTokens.h"
#include "support/ProtocolTexts.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTest>

#include <functional>
#include <memory>

using FS = FunctionSettings;
using CT = ChannelTable;
using Result = Exchange::Result;
using Direction = Exchange::Direction;

// These declarations let QTest::addColumn and QFETCH carry the exchange's result and direction as
// test data.
Q_DECLARE_METATYPE(Exchange::Result)
Q_DECLARE_METATYPE(Exchange::Direction)

namespace
{

// Commands as the radio receives them, upper case, without the check byte.
const QString HandshakeCmd = QStringLiteral("020551556D7461");
const QString StartCmd = QStringLiteral("0600");
const QString IdentificationRead = QStringLiteral("520300D010");
const QString BandRead = QStringLiteral("520300C010");
const QString InformationRead = QStringLiteral("520300F010");
const QString Function1Read = QStringLiteral("5203001010");
const QString Function2Read = QStringLiteral("5203002010");
const QString EndCmd = QStringLiteral("64016F");
// A write command is given only up to its address because its record follows in the same frame;
// tests compare writes through heads() or append the expected record themselves.
const QString Function1Write = QStringLiteral("57120010");
const QString Function2Write = QStringLiteral("57070020");
const QString InformationWrite = QStringLiteral("571200F0");

// A channel's address byte is n + 24 written as two hex digits. Channel 1 gives 25, which is "19",
// and channel 16 gives 40, which is "28".
QString channelHex(int n)
{
    // Upper case is needed because the received command texts are compared as upper-case strings.
    return QStringLiteral("%1").arg(n + 24, 2, 16, QLatin1Char('0')).toUpper();
}
QString channelRead(int n)
{
    // For channel 1 this yields "52030" + "19" + "010" = "5203019010".
    return QStringLiteral("52030") + channelHex(n) + QStringLiteral("010");
}
// A channel write up to its address; the record follows.
QString channelWrite(int n)
{
    // For channel 1 this yields "57120190", the same head that writeCommands expects at
    // commands.at(4).
    return QStringLiteral("57120") + channelHex(n) + QStringLiteral("0");
}

// The reads of channels 1 to MaxChannels in ascending order, which is the order a full read sends
// them between the information read and the function reads.
QStringList channelReads()
{
    QStringList reads;
    for (int n = 1; n <= CT::MaxChannels; ++n)
        reads << channelRead(n);
    return reads;
}

// Every exchange that gets past the handshake starts with these three commands. Failures that stop
// during the handshake repeat the handshake instead, as openingFails_data shows.
const QStringList Opening = {HandshakeCmd, StartCmd, IdentificationRead};

// The commands the radio received, without their check bytes; a frame whose
// check byte is wrong is marked.
QStringList received(const VirtualRadio &radio)
{
    QStringList texts;
    for (const QString &frame : radio.commandTexts()) {
        texts << (SerialLink::hasValidCheck(frame) ? frame.left(frame.size() - 2)
                                                   : QStringLiteral("BAD CHECK ") + frame);
    }
    return texts;
}

// The first 8 characters of each command: a write's command and address.
QStringList heads(const QStringList &commands)
{
    QStringList result;
    for (const QString &command : commands)
        result << command.left(8);
    return result;
}

// The radio's stored block at the address, as hex text, so it can be compared directly with record
// strings such as WriteRecord1.
QString blockHex(const VirtualRadio &radio, int address)
{
    return ProtocolTexts::hexOf(radio.image().block(quint16(address)));
}

using CellTokens::rowCells;
using CellTokens::setRow;
using CellTokens::word;
using CellTokens::words;

// Gives one cell per column from 1 to ColumnCount - 1, for example "old 3/2" for row 3, column 2.
// Every text is unique, so a cell that was overwritten or moved shows up.
QStringList oldRow(int row)
{
    QStringList cells;
    for (int column = 1; column < CT::ColumnCount; ++column)
        cells << QStringLiteral("old %1/%2").arg(row).arg(column);
    return cells;
}

// Every cell of rows 1 to 16 holds a text no read produces.
void fillOldRows(Workspace &ws)
{
    for (int row = 1; row <= CT::MaxChannels; ++row)
        setRow(ws, row, oldRow(row));
}

// The row a read must make of the radio's record, by the record decoder.
QStringList decodedRow(const VirtualRadio &radio, int row)
{
    Workspace reference;
    MemoryMap::decodeChannel(blockHex(radio, MemoryMap::channelAddress(row)), row, reference);
    return rowCells(reference, row);
}

// Every function setting as "key=value" lines.
QStringList summary(const FS &f)
{
    QStringList lines;
    for (int list = 0; list < FS::ListCount; ++list)
        lines << FS::key(FS::List(list)) + QLatin1Char('=') +
                     QString::number(f.index(FS::List(list)));
    for (int check = 0; check < FS::CheckCount; ++check)
        lines << FS::key(FS::Check(check)) + QLatin1Char('=') +
                     QString::number(f.isChecked(FS::Check(check)));
    lines << QStringLiteral("Key Time=%1 %2").arg(f.keyTimePosition()).arg(f.keyTimeText());
    return lines;
}

// Settings unlike the sample radio's in every field a read sets.
void setOtherFunctions(FS &f)
{
    const QList<QPair<FS::List, int>> indices = {
        {FS::APO, 4},      {FS::Squelch, 5},   {FS::Beep, 0},     {FS::ScanKind, 1},
        {FS::TOT, 0},      {FS::Step, 0},      {FS::VoxSQL, 0},   {FS::VoxDelay, 0},
        {FS::LongKey0, 0}, {FS::ShortKey0, 3}, {FS::LongKey1, 0}, {FS::ShortKey1, 3},
        {FS::LongKey2, 0}, {FS::ShortKey2, 0}, {FS::Volume, 0},
    };
    for (const auto &[list, index] : indices)
        f.setIndex(list, index);
    f.setChecked(FS::OpenBeep, false);
    f.setChecked(FS::TxOver, false);
    f.setChecked(FS::BatBeep, false);
    f.setChecked(FS::Save, false);
    f.setChecked(FS::VoxRX, true);
    f.setKeyTime(20);
}

// What the sample radio's function blocks hold.
QStringList sampleFunctions()
{
    FS f;
    const QList<QPair<FS::List, int>> indices = {
        {FS::APO, 0},      {FS::Squelch, 2},   {FS::Beep, 1},     {FS::ScanKind, 0},
        {FS::TOT, 3},      {FS::Step, 1},      {FS::VoxSQL, 2},   {FS::VoxDelay, 1},
        {FS::LongKey0, 1}, {FS::ShortKey0, 0}, {FS::LongKey1, 2}, {FS::ShortKey1, 0},
        {FS::LongKey2, 3}, {FS::ShortKey2, 1}, {FS::Volume, 4},
    };
    for (const auto &[list, index] : indices)
        f.setIndex(list, index);
    f.setChecked(FS::OpenBeep, true);
    f.setChecked(FS::TxOver, true);
    f.setChecked(FS::BatBeep, true);
    f.setChecked(FS::Save, true);
    f.setChecked(FS::VoxRX, false);
    f.setKeyTime(15);
    return summary(f);
}

// Channels 1 to 3 of a write: the radio's record of each is given in full
// where the encoding is spelled out; the rest are empty.
const QStringList WriteRow1 = {"462.12500", "67.0", "467.12500", "OFF", "HIGH", "WIDE",
                               "ON",        "ON",   "ON",        "OFF", "ON"};
const QString WriteRecord1 = QStringLiteral("4621250046712500"
                                            "02F1FFF4FFFCEFFE");
const QStringList WriteRow2 = {"462.12500", "OFF", "",    "OFF",  "LOW", "NARROW",
                               "OFF",       "OFF", "OFF", "COMP", "ON"};
const QString WriteRecord2 = QStringLiteral("46212500FFFFFFFF"
                                            "FFF0FFF4FFFD36FD");
// Row 3 receives on 467.125 and transmits on 462.125, which exercises the receive-above-transmit
// case that writeCommands checks by the record's last byte.
const QStringList WriteRow3 = {"467.12500", "D023N", "462.12500", "D754I", "HIGH", "WIDE",
                               "ON",        "ON",    "ON",        "SCR",   "OFF"};
const QString WriteRecord3 = QStringLiteral("4671250046212500"
                                            "02F26BFEFFFEEBFD");

// A fixed clock makes the time digits of the information record predictable: they appear in
// writeCommands and singleWire as the first 14 hex characters of that block.
const QDateTime WriteTime(QDate(2024, 5, 6), QTime(7, 8, 9));

// Clearing all channels first leaves rows 4 to 16 empty, and writeCommands expects each of them to
// be sent as 32 F characters.
void fillWorkspaceForWrite(Workspace &ws)
{
    ws.channels().clearAllChannels();
    setRow(ws, 1, WriteRow1);
    setRow(ws, 2, WriteRow2);
    setRow(ws, 3, WriteRow3);
    ws.functions().setIndex(FS::Squelch, 2);
    ws.functions().setIndex(FS::Beep, 1);
    ws.functions().setChecked(FS::TxOver, false);
    ws.functions().setKeyTime(15);
    ws.setAdministrator(QStringLiteral("ABC"));
}

// Each value maps to exactly one VirtualRadio setter in Rig::faultOn.
enum class Fault { Busy, Garbage, BadCheck, Long, Short };

// A virtual radio with the sample configuration on a simulated line (or a
// pseudo-terminal), and the program's side of the line: workspace, link and
// exchange.
struct Rig {
    VirtualRadio radio;
    Workspace ws;
    SerialLink link;
    // Members are constructed in declaration order, so the link and workspace already exist when
    // the exchange is built from them; moving this line above them would hand it unconstructed
    // objects.
    Exchange exchange{link, ws};
    // The values are filled by the progressChanged connection in the constructor and checked with
    // nonDecreasing.
    QList<int> progress; // every progress value reported

    Rig()
    {
        // Using the exchange as the connection's context ties the lambda to the exchange's
        // lifetime.
        QObject::connect(&exchange, &Exchange::progressChanged, &exchange,
                         [this](int value, int) { progress << value; });
        // Index 1 is "400-470MHz", the band index that read_data expects when the radio reports
        // that band.
        ws.bands().add(QStringLiteral("136-174MHz"));
        ws.bands().add(QStringLiteral("400-470MHz"));
        ws.bands().setCurrentIndex(0);
        ws.channels().labelRows();
        // Every write stamps the same time unless a test replaces the clock, as writeBusyOnceEach
        // does.
        exchange.setClock([] { return WriteTime; });
    }

    // The simulated line: the whole exchange runs on its clock.
    bool start()
    {
        // The link must be given the radio's port before run is called; otherwise the exchange
        // would have no line to the radio.
        radio.startSimulated();
        link.setPort(radio.linkPort());
        return true;
    }

    Result run(Direction direction) { return exchange.run(direction, radio.devicePath()); }

    // The next count commands beginning with the prefix get the fault.
    void faultOn(const QString &prefix, Fault fault, int count)
    {
        // A lambda's copied captures cannot be changed in a non-mutable lambda, so the shared
        // counter is what lets each matching frame use up one of the count faults. Every faultOn
        // call adds its own connection with its own counter, so several faults can be armed at
        // once, as readRepeats does.
        auto remaining = std::make_shared<int>(count);
        QObject::connect(&radio, &VirtualRadio::commandReceived, &radio,
                         [this, prefix, fault, remaining](const QByteArray &frame) {
                             // Frames with another prefix, and any frame after the count has run
                             // out, pass untouched.
                             if (*remaining <= 0 || !ProtocolTexts::hexOf(frame).startsWith(prefix))
                                 return;
                             --*remaining;
                             // Each matching frame asks the radio for one faulty answer and allows
                             // every step, so the fault applies whichever step the command belongs
                             // to.
                             const VirtualRadio::Steps every(
                                 VirtualRadio::Handshake | VirtualRadio::Start |
                                 VirtualRadio::Read | VirtualRadio::Write);
                             if (fault == Fault::Busy)
                                 radio.setBusy(1, every);
                             else if (fault == Fault::Garbage)
                                 radio.setGarbage(1, every);
                             else if (fault == Fault::Long)
                                 radio.setLongAnswers(1, every);
                             else if (fault == Fault::Short)
                                 radio.setShortAnswers(1, every);
                             else
                                 radio.setBadCheck(1, every);
                         });
    }
};

using RigSetup = std::function<void(Rig &)>;

// An empty or single-value list counts as sorted.
bool nonDecreasing(const QList<int> &values)
{
    return std::is_sorted(values.begin(), values.end());
}

} // namespace

Q_DECLARE_METATYPE(RigSetup)
Q_DECLARE_METATYPE(Fault)

// The programming exchange end to end: a real serial port on a
// pseudo-terminal with the virtual radio at the other end.
class TestExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C locale keeps number texts such as "402.12500" independent of the machine's locale
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // bandIndex is the band list entry expected afterwards, and caption is the expected window
    // caption. The band appears in brackets only when the radio's band is known and present in the
    // Rig's band list.
    void read_data()
    {
        QTest::addColumn<int>("radioModel");
        QTest::addColumn<int>("userModel");
        QTest::addColumn<QString>("radioBand");
        QTest::addColumn<int>("bandIndex");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("PW-100 in a known band")
            << 0 << 1 << "400-470MHz" << 1 << "PW-100     [400-470MHz]" << true;
        // The radio's model, 1, overrides the user's choice of 0.
        QTest::newRow("R5 over a chosen PW-100")
            << 1 << 0 << "400-470MHz" << 1 << "R5     [400-470MHz]" << true;
        // With no band the read still succeeds, but the caption carries no band part.
        QTest::newRow("no band") << 0 << 0 << "none" << 0 << "PW-100" << true;
        // A band missing from the list fails the read, and the failure text must name that band.
        QTest::newRow("band not in the band list")
            << 0 << 0 << "400-430MHz" << 0 << "PW-100" << false;
    }
    void read()
    {
        QFETCH(int, radioModel);
        QFETCH(int, userModel);
        QFETCH(QString, radioBand);
        QFETCH(int, bandIndex);
        QFETCH(QString, caption);
        QFETCH(bool, succeeds);

        Rig rig;
        RadioImage::Sample sample;
        sample.model = radioModel;
        sample.band = radioBand;
        // The radio's memory comes from the sample with the chosen model and band.
        rig.radio.setImage(RadioImage::sample(sample));
        QVERIFY(rig.start());
        rig.ws.setModelIndex(userModel);
        rig.ws.setCaption(QStringLiteral("old caption"));
        // The old rows and the other function settings make any table the read does not replace
        // visible in the comparisons below.
        fillOldRows(rig.ws);
        setOtherFunctions(rig.ws.functions());
        const QStringList otherFunctions = summary(rig.ws.functions());

        const Result result = rig.run(Direction::Read);

        QCOMPARE(result, succeeds ? Result::Success : Result::Failed);
        QCOMPARE(rig.exchange.failureText().isEmpty(), succeeds);
        // The model index is taken from the radio on success and on failure alike.
        QCOMPARE(rig.ws.modelIndex(), radioModel);
        QCOMPARE(rig.ws.caption(), caption);
        QCOMPARE(rig.ws.bands().currentIndex(), bandIndex);
        const bool bandShown = caption.contains(QLatin1Char('['));
        // The info panel shows the model and band only when the caption shows a band; otherwise
        // both hold the placeholder.
        QCOMPARE(rig.ws.info().model(), bandShown ? rig.ws.modelText() : RadioInfo::placeholder());
        QCOMPARE(rig.ws.info().band(), bandShown ? radioBand : RadioInfo::placeholder());
        // The information and every channel are read even when the band is
        // unknown.
        QCOMPARE(rig.ws.info().lastWriteTime(), QStringLiteral("2009-03-15  14:05:09"));
        QCOMPARE(rig.ws.info().administrator(), QStringLiteral("KT100"));
        QCOMPARE(rowCells(rig.ws, 1),
                 words(rig.ws, {"402.12500", "67.0", "402.62500", "67.0", "LOW", "WIDE", "ON",
                                "OFF", "ON", "OFF", "OFF"}));
        QCOMPARE(rowCells(rig.ws, 2), words(rig.ws, {"403.00000", "OFF", "", "OFF", "LOW", "NARROW",
                                                     "OFF", "OFF", "OFF", "COMP", "ON"}));
        for (int row = 3; row <= CT::MaxChannels; ++row)
            QCOMPARE(rowCells(rig.ws, row), decodedRow(rig.radio, row));
        // Row 5 of the sample record decodes to 11 empty cells.
        QCOMPARE(rowCells(rig.ws, 5), QStringList(11));

        // All channels are read before the band failure ends the read; only a successful read goes
        // on to the function blocks.
        QStringList expected = Opening;
        expected << BandRead << InformationRead << channelReads();
        if (succeeds) {
            expected << Function1Read << Function2Read;
            QCOMPARE(summary(rig.ws.functions()), sampleFunctions());
            QCOMPARE(rig.exchange.progress(), 100);
        } else {
            QCOMPARE(summary(rig.ws.functions()), otherFunctions);
            QVERIFY2(rig.exchange.failureText().contains(radioBand),
                     qPrintable(rig.exchange.failureText()));
            // On failure progress stops at MaxChannels * 5 = 80, so each of the 16 channels counts
            // for 5 of the 100.
            QCOMPARE(rig.exchange.progress(), CT::MaxChannels * 5);
        }
        expected << EndCmd;
        QCOMPARE(received(rig.radio), expected);
        // The progress maximum is 100 whether the read succeeded or failed.
        QCOMPARE(rig.exchange.progressMaximum(), 100);
        QVERIFY(nonDecreasing(rig.progress));
        QVERIFY(!rig.exchange.isRunning());
    }

    // Failures before any block beyond the identification: the tables stay
    // as they were.
    void openingFails_data()
    {
        QTest::addColumn<RigSetup>("setup");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("reason");
        // A radio that does not answer the handshake receives it six times before the exchange
        // gives up.
        const QStringList sixHandshakes = QStringList(6, HandshakeCmd);
        QTest::newRow("no radio") << RigSetup([](Rig &rig) { rig.radio.setSilent(true); })
                                  << (sixHandshakes + QStringList{IdentificationRead, EndCmd})
                                  << "handshake";
        // Without single-port mode, the echo on a single-wire cable prevents the handshake from
        // succeeding.
        QTest::newRow("single-port mode off on a single-wire cable")
            << RigSetup([](Rig &rig) { rig.radio.setSingleWire(true); })
            << (sixHandshakes + QStringList{IdentificationRead, EndCmd}) << "handshake";
        QTest::newRow("start of programming not acknowledged")
            << RigSetup([](Rig &rig) { rig.faultOn(StartCmd, Fault::Garbage, 1); })
            << (Opening + QStringList{EndCmd}) << "start of programming";
        // Here the failure text must contain the identification block's hex, so changing the model
        // byte changes the expected reason.
        QTest::newRow("unknown identification")
            << RigSetup([](Rig &rig) { rig.radio.image().setModel(7); })
            << (Opening + QStringList{EndCmd}) << "4B542D010700FF06";
    }
    void openingFails()
    {
        QFETCH(RigSetup, setup);
        QFETCH(QStringList, commands);
        QFETCH(QString, reason);

        Rig rig;
        setup(rig);
        QVERIFY(rig.start());
        // Model index 1 and the old caption show whether a failed opening changed either of them.
        rig.ws.setModelIndex(1);
        rig.ws.setCaption(QStringLiteral("old caption"));
        fillOldRows(rig.ws);
        setOtherFunctions(rig.ws.functions());
        const QStringList functions = summary(rig.ws.functions());

        QCOMPARE(rig.run(Direction::Read), Result::Failed);
        QCOMPARE(received(rig.radio), commands);
        QVERIFY2(rig.exchange.failureText().contains(reason),
                 qPrintable(rig.exchange.failureText()));
        QCOMPARE(rig.ws.modelIndex(), 1);
        QCOMPARE(rig.ws.caption(), QStringLiteral("old caption"));
        for (int row = 1; row <= CT::MaxChannels; ++row)
            QCOMPARE(rowCells(rig.ws, row), oldRow(row));
        QCOMPARE(summary(rig.ws.functions()), functions);
        QCOMPARE(rig.ws.info().administrator(), RadioInfo::placeholder());
        QCOMPARE(rig.ws.info().lastWriteTime(), RadioInfo::placeholder());
        // A progress maximum of 0 shows that no progress range was set before the opening
        // succeeded.
        QCOMPARE(rig.exchange.progressMaximum(), 0);
    }

    void channelReadGarbage_data()
    {
        QTest::addColumn<int>("garbage");
        QTest::newRow("once") << 1;
        QTest::newRow("twice") << 2;
    }
    void channelReadGarbage()
    {
        QFETCH(int, garbage);
        Rig rig;
        QVERIFY(rig.start());
        rig.faultOn(channelRead(3), Fault::Garbage, garbage);
        fillOldRows(rig.ws);
        setOtherFunctions(rig.ws.functions());
        const QStringList functions = summary(rig.ws.functions());

        const Result result = rig.run(Direction::Read);

        QStringList expected = Opening;
        expected << BandRead << InformationRead << channelRead(1) << channelRead(2)
                 << channelRead(3) << channelRead(3);
        QCOMPARE(rowCells(rig.ws, 2), decodedRow(rig.radio, 2));
        if (garbage == 1) {
            QCOMPARE(result, Result::Success);
            QCOMPARE(rowCells(rig.ws, 3), decodedRow(rig.radio, 3));
            QVERIFY(!rowCells(rig.ws, 3).at(0).isEmpty());
            // After channel 3, the reads of channels 4 to 16 follow, then the two function reads.
            expected << channelReads().mid(3) << Function1Read << Function2Read;
            QCOMPARE(summary(rig.ws.functions()), sampleFunctions());
        } else {
            QCOMPARE(result, Result::Failed);
            QVERIFY2(rig.exchange.failureText().contains(QStringLiteral("channel 3")),
                     qPrintable(rig.exchange.failureText()));
            // The failing row was emptied; the later ones keep their texts.
            QCOMPARE(rowCells(rig.ws, 3), QStringList(11));
            for (int row = 4; row <= CT::MaxChannels; ++row)
                QCOMPARE(rowCells(rig.ws, row), oldRow(row));
            QCOMPARE(summary(rig.ws.functions()), functions);
        }
        expected << EndCmd;
        QCOMPARE(received(rig.radio), expected);
    }

    // A read answer is judged by its first byte and its check byte, its data
    // taken from its fifth byte on: a longer one serves, a shorter one is no
    // read answer (the block read fails; a channel uses up its attempts).
    void readAnswerLength_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("faults");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("reason"); // empty: the read succeeds
        const QStringList complete = Opening + QStringList{BandRead, InformationRead} +
                                     channelReads() + QStringList{Function1Read, Function2Read};
        // The prefix matches every read command, and a count of 1000 covers all of them, so every
        // read answer is longer than normal.
        QTest::newRow("longer answers to every read")
            << Fault::Long << QStringLiteral("5203") << 1000 << complete << QString();
        QTest::newRow("shorter answer to the identification")
            << Fault::Short << IdentificationRead << 1 << Opening << "identification";
        // Two short answers use up channel 3's two attempts, so no command follows except the end
        // command.
        QTest::newRow("shorter answers to channel 3")
            << Fault::Short << channelRead(3) << 2
            << (Opening + QStringList{BandRead, InformationRead} + channelReads().mid(0, 3) +
                QStringList{channelRead(3)})
            << "channel 3";
    }
    void readAnswerLength()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, step);
        QFETCH(int, faults);
        QFETCH(QStringList, commands);
        QFETCH(QString, reason);
        Rig rig;
        QVERIFY(rig.start());
        rig.faultOn(step, fault, faults);
        fillOldRows(rig.ws);

        const Result result = rig.run(Direction::Read);

        QCOMPARE(received(rig.radio), commands + QStringList{EndCmd});
        if (reason.isEmpty()) {
            QCOMPARE(result, Result::Success);
            for (int row = 1; row <= CT::MaxChannels; ++row)
                QCOMPARE(rowCells(rig.ws, row), decodedRow(rig.radio, row));
            QCOMPARE(summary(rig.ws.functions()), sampleFunctions());
            QCOMPARE(rig.ws.info().administrator(), QStringLiteral("KT100"));
        } else {
            QCOMPARE(result, Result::Failed);
            QVERIFY2(rig.exchange.failureText().contains(reason),
                     qPrintable(rig.exchange.failureText()));
            // Row 4 lies after the failing point or is never reached, so it keeps its old text.
            QCOMPARE(rowCells(rig.ws, 4), oldRow(4));
        }
    }

    // Busy answers and bad check bytes repeat a step, in several places of
    // one read.
    void readRepeats()
    {
        Rig rig;
        QVERIFY(rig.start());
        // Each busy or bad-check answer adds one sending of the same command. Two busy answers to
        // the start command therefore give three start commands in the expected list below.
        rig.faultOn(StartCmd, Fault::Busy, 2);
        rig.faultOn(BandRead, Fault::Busy, 1);
        rig.faultOn(InformationRead, Fault::BadCheck, 1);
        rig.faultOn(channelRead(4), Fault::BadCheck, 2);
        rig.faultOn(channelRead(9), Fault::Busy, 1);
        rig.faultOn(Function1Read, Fault::Busy, 3);
        rig.faultOn(Function2Read, Fault::BadCheck, 1);
        fillOldRows(rig.ws);

        QCOMPARE(rig.run(Direction::Read), Result::Success);

        QStringList expected = {HandshakeCmd, StartCmd,           StartCmd,
                                StartCmd,     IdentificationRead, BandRead,
                                BandRead,     InformationRead,    InformationRead};
        for (int row = 1; row <= CT::MaxChannels; ++row) {
            // Channel 4 has two bad checks, giving 3 sendings, and channel 9 has one busy answer,
            // giving 2. These repeats go beyond the two attempts a garbage answer allows.
            const int sendings = row == 4 ? 3 : row == 9 ? 2 : 1;
            for (int i = 0; i < sendings; ++i)
                expected << channelRead(row);
        }
        // Three busy answers give 4 sendings of function block 1, and one bad check gives 2
        // sendings of function block 2.
        expected << QStringList(4, Function1Read) << QStringList(2, Function2Read) << EndCmd;
        QCOMPARE(received(rig.radio), expected);
        for (int row = 1; row <= CT::MaxChannels; ++row)
            QCOMPARE(rowCells(rig.ws, row), decodedRow(rig.radio, row));
        QCOMPARE(summary(rig.ws.functions()), sampleFunctions());
        QCOMPARE(rig.ws.info().administrator(), QStringLiteral("KT100"));
        QCOMPARE(rig.exchange.progress(), 100);
    }

    void repeatBound_data()
    {
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("step");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("faults");
        QTest::addColumn<int>("sendings");
        QTest::addColumn<bool>("succeeds");
        // 20 busy answers need 21 sendings and succeed, while 21 busy answers fail at the 21st
        // sending. The default bound therefore allows 20 repeats after the first sending.
        QTest::newRow("busy 20 times within the default bound")
            << Direction::Read << Exchange::DefaultRepeatLimit << StartCmd << Fault::Busy << 20
            << 21 << true;
        QTest::newRow("busy 21 times beyond the default bound")
            << Direction::Read << Exchange::DefaultRepeatLimit << StartCmd << Fault::Busy << 21
            << 21 << false;
        // With a bound of 3, at most 4 sendings are made, so the remaining bad-check faults are
        // never used.
        QTest::newRow("bad check bytes beyond a bound of 3")
            << Direction::Read << 3 << channelRead(2) << Fault::BadCheck << 100 << 4 << false;
        // Two busy answers are followed by bad checks from the extra connection in repeatBound,
        // and the total still stops at 4 sendings. Both kinds draw on one counter.
        QTest::newRow("busy and bad check bytes counted together")
            << Direction::Read << 3 << IdentificationRead << Fault::Busy << 2 << 4 << false;
        // A bound of 2 gives 3 sendings of channel 1's write; as the first write, it fails before
        // anything is stored.
        QTest::newRow("busy writes beyond a bound of 2")
            << Direction::Write << 2 << channelWrite(1) << Fault::Busy << 100 << 3 << false;
    }
    void repeatBound()
    {
        QFETCH(Direction, direction);
        QFETCH(int, limit);
        QFETCH(QString, step);
        QFETCH(Fault, fault);
        QFETCH(int, faults);
        QFETCH(int, sendings);
        QFETCH(bool, succeeds);

        Rig rig;
        QVERIFY(rig.start());
        // The bound has to be set before run so that it applies to this exchange.
        rig.exchange.setRepeatLimit(limit);
        rig.faultOn(step, fault, faults);
        // Each identification read also asks for a bad check, so the sendings after the two busy
        // answers are rejected as well.
        if (step == IdentificationRead) {
            // Two busy answers, then bad check bytes.
            QObject::connect(&rig.radio, &VirtualRadio::commandReceived, &rig.radio,
                             [&rig, step](const QByteArray &frame) {
                                 if (ProtocolTexts::hexOf(frame).startsWith(step))
                                     rig.radio.setBadCheck(1);
                             });
        }
        // This snapshot lets a failed run prove that the radio's memory did not change.
        const QByteArray image = rig.radio.image().bytes();

        QCOMPARE(rig.run(direction), succeeds ? Result::Success : Result::Failed);

        const QStringList commands = received(rig.radio);
        // Sendings are counted by their first 8 characters, so a write is counted whatever record
        // it carries.
        QCOMPARE(heads(commands).count(step.left(8)), sendings);
        if (!succeeds) {
            // Nothing follows the last attempt but the end command.
            QCOMPARE(heads(commands.mid(commands.size() - 2)), heads({step, EndCmd}));
            QVERIFY2(rig.exchange.failureText().contains(QStringLiteral("in a row")),
                     qPrintable(rig.exchange.failureText()));
            // On failure no block has changed, including in the write case, where channel 1's
            // write is the one rejected.
            QCOMPARE(rig.radio.image().bytes(), image);
        }
    }

    // The write's commands and records, byte for byte, and what the radio
    // holds afterwards.
    void writeCommands()
    {
        Rig rig;
        // Function block 2's write carries only 5 data bytes, 10 hex characters. Filling the rest
        // of the block first shows that the radio keeps those bytes.
        rig.radio.image().write(0x25, QByteArray(11, char(0x5A))); // function block 2, bytes 6-16
        QVERIFY(rig.start());
        fillWorkspaceForWrite(rig.ws);
        rig.ws.setCaption(QStringLiteral("PW-100     [400-470MHz]"));
        const QString identification = blockHex(rig.radio, MemoryMap::IdentificationAddress);
        const QString band = blockHex(rig.radio, MemoryMap::BandAddress);

        QCOMPARE(rig.run(Direction::Write), Result::Success);
        QCOMPARE(rig.exchange.failureText(), QString());
        QCOMPARE(rig.exchange.progress(), 100);
        QVERIFY(nonDecreasing(rig.progress));
        // A successful write leaves the caption without its band part.
        QCOMPARE(rig.ws.caption(), QStringLiteral("PW-100"));

        const QStringList commands = received(rig.radio);
        // A write reads only the identification and band blocks, then writes every channel, both
        // function blocks and the information block, in that order.
        QStringList order = {HandshakeCmd, StartCmd, IdentificationRead, BandRead};
        for (int n = 1; n <= CT::MaxChannels; ++n)
            order << channelWrite(n);
        order << Function1Write << Function2Write << InformationWrite << EndCmd;
        QCOMPARE(heads(commands), heads(order));

        // An empty channel is written as 16 bytes of FF.
        const QString empty(32, QLatin1Char('F'));
        QCOMPARE(commands.at(4), QStringLiteral("57120190") + WriteRecord1);
        QCOMPARE(commands.at(5), QStringLiteral("571201A0") + WriteRecord2);
        // Channel 3: receive above transmit gives FD.
        QVERIFY2(commands.at(6).startsWith(QStringLiteral("571201B0"
                                                          "4671250046212500")) &&
                     commands.at(6).endsWith(QStringLiteral("FFFEEBFD")),
                 qPrintable(commands.at(6)));
        QCOMPARE(commands.at(8), QStringLiteral("571201D0") + empty);
        // Channel n is at index 3 + n: four opening and band commands come first, so channel 1 is
        // at index 4.
        for (int n = 4; n <= CT::MaxChannels; ++n)
            QCOMPARE(commands.at(3 + n), channelWrite(n) + empty);
        // Index 20 is the first write after the 16 channel writes, which is function block 1.
        const QString block1 = commands.at(20);
        QVERIFY2(block1.startsWith(QStringLiteral("57120010"
                                                  "001000FF0202")) &&
                     block1.endsWith(QStringLiteral("01")) && block1.size() == 8 + 32,
                 qPrintable(block1));
        // Function block 2's write is its 8-character head plus 5 data bytes.
        QCOMPARE(commands.at(21).size(), 8 + 10);
        QVERIFY2(commands.at(21).startsWith(QStringLiteral("570700200F")),
                 qPrintable(commands.at(21)));
        // The information record carries the clock's time digits, then the administrator text,
        // then the remaining bytes.
        QCOMPARE(commands.at(22), QStringLiteral("571200F0"
                                                 "20240506070809"
                                                 "FF414243FFFFFFFF03"));

        // The radio stored what was sent, and only that.
        QCOMPARE(blockHex(rig.radio, 0x0190), WriteRecord1);
        QCOMPARE(blockHex(rig.radio, 0x01A0), WriteRecord2);
        QCOMPARE(blockHex(rig.radio, 0x01D0), empty);
        QCOMPARE(blockHex(rig.radio, MemoryMap::FunctionBlock1Address), block1.mid(8));
        QCOMPARE(blockHex(rig.radio, MemoryMap::FunctionBlock2Address),
                 commands.at(21).mid(8) + QStringLiteral("5A").repeated(11));
        QCOMPARE(blockHex(rig.radio, MemoryMap::InformationAddress),
                 QStringLiteral("20240506070809FF414243FFFFFFFF03"));
        // The write must not touch the identification and band blocks, so they must still hold
        // what they held before.
        QCOMPARE(blockHex(rig.radio, MemoryMap::IdentificationAddress), identification);
        QCOMPARE(blockHex(rig.radio, MemoryMap::BandAddress), band);
    }

    void writeToRadioWithoutBand()
    {
        Rig rig;
        RadioImage::Sample sample;
        sample.band = QStringLiteral("none");
        rig.radio.setImage(RadioImage::sample(sample));
        QVERIFY(rig.start());
        fillWorkspaceForWrite(rig.ws);
        const QByteArray image = rig.radio.image().bytes();

        QCOMPARE(rig.run(Direction::Write), Result::Failed);
        // With no band on the radio, the write stops right after reading the band and sends only
        // the end command.
        QCOMPARE(received(rig.radio), (Opening + QStringList{BandRead, EndCmd}));
        QCOMPARE(rig.radio.image().bytes(), image);
        QVERIFY2(rig.exchange.failureText().contains(QStringLiteral("no band")),
                 qPrintable(rig.exchange.failureText()));
    }

    // Every write answered busy once: each is sent twice, and the
    // information block carries the time of its second sending.
    void writeBusyOnceEach()
    {
        Rig rig;
        QVERIFY(rig.start());
        // With EveryCommand, every write command gets one busy answer, not only the first.
        rig.radio.setBusy(1, VirtualRadio::Write, VirtualRadio::Repeat::EveryCommand);
        fillWorkspaceForWrite(rig.ws);
        int ticks = 0;
        // The clock advances by one second each time it is read, so the second sending of the
        // information block carries a time one second later than the first.
        rig.exchange.setClock([&ticks] { return WriteTime.addSecs(ticks++); });

        QCOMPARE(rig.run(Direction::Write), Result::Success);

        const QStringList commands = received(rig.radio);
        QCOMPARE(commands.mid(0, 4), (Opening + QStringList{BandRead}));
        // Four opening and band commands, then 16 channels plus 3 blocks each sent twice, then the
        // end command: 4 + 38 + 1 = 43.
        QCOMPARE(commands.size(), 4 + 2 * (CT::MaxChannels + 3) + 1);
        // The loop pairs indices 4 and 5 up to 38 and 39, which covers the channels and both
        // function blocks. The information pair is left out because its two times differ.
        for (int i = 4; i < commands.size() - 3; i += 2)
            QCOMPARE(commands.at(i + 1), commands.at(i));
        const QString first = commands.at(commands.size() - 3);
        const QString second = commands.at(commands.size() - 2);
        // Characters 8 to 21 of the information write are the time digits that follow its head.
        QCOMPARE(first.mid(8, 14), QStringLiteral("20240506070809"));
        QCOMPARE(second.mid(8, 14), QStringLiteral("20240506070810"));
        QCOMPARE(blockHex(rig.radio, MemoryMap::InformationAddress), second.mid(8));
        QCOMPARE(commands.last(), EndCmd);
    }

    void writeFails_data()
    {
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<QList<int>>("unchanged");
        QStringList channels;
        for (int n = 1; n <= CT::MaxChannels; ++n)
            channels << channelWrite(n);
        const int ch1 = MemoryMap::channelAddress(1);
        const int ch2 = MemoryMap::channelAddress(2);
        const int ch3 = MemoryMap::channelAddress(3);
        const int ch4 = MemoryMap::channelAddress(4);
        const int f1 = MemoryMap::FunctionBlock1Address;
        const int f2 = MemoryMap::FunctionBlock2Address;
        const int info = MemoryMap::InformationAddress;
        // Channel 3 is rejected twice and fails, so only channels 1 and 2 changed; channel 4 and
        // the later blocks were never written.
        QTest::newRow("channel 3")
            << channelWrite(3)
            << QStringList{channelWrite(1), channelWrite(2), channelWrite(3), channelWrite(3)}
            << QList<int>{ch1, ch2} << QList<int>{ch3, ch4, f1, f2, info};
        QTest::newRow("function block 1")
            << Function1Write << (channels + QStringList{Function1Write}) << QList<int>{ch1, ch4}
            << QList<int>{f1, f2, info};
        // When function block 2 fails, the information block is still written and changed.
        QTest::newRow("function block 2, information still written")
            << Function2Write
            << (channels + QStringList{Function1Write, Function2Write, InformationWrite})
            << QList<int>{ch1, f1, info} << QList<int>{f2};
        QTest::newRow("information block")
            << InformationWrite
            << (channels + QStringList{Function1Write, Function2Write, InformationWrite})
            << QList<int>{ch1, f1, f2} << QList<int>{info};
    }
    void writeFails()
    {
        QFETCH(QString, rejected);
        QFETCH(QStringList, tail);
        QFETCH(QList<int>, changed);
        QFETCH(QList<int>, unchanged);

        Rig rig;
        QVERIFY(rig.start());
        rig.faultOn(rejected, Fault::Garbage, 2);
        fillWorkspaceForWrite(rig.ws);
        // The administrator, squelch and key time differ from the radio's sample, so every block
        // that gets written differs from its old content.
        rig.ws.setAdministrator(QStringLiteral("NEWNAME"));
        rig.ws.functions().setIndex(FS::Squelch, 7);
        rig.ws.functions().setKeyTime(20);
        // This copy of the image is what the changed and unchanged blocks are compared against.
        const RadioImage before = rig.radio.image();

        QCOMPARE(rig.run(Direction::Write), Result::Failed);
        QVERIFY2(!rig.exchange.failureText().isEmpty(), "a failure names its reason");

        QCOMPARE(heads(received(rig.radio)),
                 heads(Opening + QStringList{BandRead} + tail + QStringList{EndCmd}));
        for (const int address : changed)
            QVERIFY2(rig.radio.image().block(quint16(address)) != before.block(quint16(address)),
                     qPrintable(MemoryMap::addressText(address)));
        for (const int address : unchanged)
            QCOMPARE(rig.radio.image().block(quint16(address)), before.block(quint16(address)));
    }

    // A cell the radio cannot take, a bad frequency or a text that is no
    // word of its column in any language, stops the write before anything
    // is sent.
    void writeRefusedByValidation_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("bad frequency") << int(CT::RxFrequency) << "46.125";
        QTest::newRow("misspelt power") << int(CT::Power) << "Hgh";
        QTest::newRow("empty bandwidth") << int(CT::Bandwidth) << "";
    }
    void writeRefusedByValidation()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        Rig rig;
        QVERIFY(rig.start());
        fillWorkspaceForWrite(rig.ws);
        // Row 2 gets the invalid cell, and the refusal has to name exactly that row and column.
        rig.ws.channels().setCell(column, 2, text);
        const QByteArray image = rig.radio.image().bytes();
        // A port left open by an earlier exchange is not touched either.
        QVERIFY(rig.link.open(rig.radio.devicePath()));

        QCOMPARE(rig.run(Direction::Write), Result::Refused);
        QCOMPARE(rig.exchange.problems().size(), 1);
        QCOMPARE(rig.exchange.problems().first().row, 2);
        QCOMPARE(rig.exchange.problems().first().column, column);
        QVERIFY2(rig.exchange.failureText().contains(QStringLiteral("channel 2")),
                 qPrintable(rig.exchange.failureText()));
        QVERIFY(rig.link.isOpen());
        // The wait gives any command sent despite the refusal time to reach the radio before the
        // count is checked.
        QTest::qWait(50);
        QCOMPARE(rig.radio.commands().size(), 0);
        QCOMPARE(rig.radio.image().bytes(), image);
        // A progress maximum of 0 shows that the refused write never started.
        QCOMPARE(rig.exchange.progressMaximum(), 0);
    }

    // Channels worded in one language, written under another language's
    // texts, reach the radio as what their words mean.
    void wordsOfAnotherLanguageReachTheRadio_data()
    {
        QTest::addColumn<int>("interface"); // 0: the built-in simplified Chinese texts
        QTest::addColumn<int>("wording");   // the language the cells are worded in
        QTest::newRow("English words, Chinese texts") << 0 << 2;
        QTest::newRow("Chinese words, English texts") << 2 << 1;
    }
    void wordsOfAnotherLanguageReachTheRadio()
    {
        QFETCH(int, interface);
        QFETCH(int, wording);
        Rig rig;
        QVERIFY(rig.start());
        // Interface 0 keeps the built-in texts, so applyLanguage runs only for other languages.
        if (interface)
            QVERIFY(TestSupport::applyLanguage(rig.ws, interface));
        fillWorkspaceForWrite(rig.ws);
        CellTokens::setRowIn(rig.ws, 1, WriteRow1, wording);
        CellTokens::setRowIn(rig.ws, 2, WriteRow2, wording);
        CellTokens::setRowIn(rig.ws, 3, WriteRow3, wording);
        QCOMPARE(rig.ws.channels().cell(CT::Power, 1),
                 CellTokens::spelling(QStringLiteral("HIGH"), wording));
        // The power cell holds a spelling that differs from the interface's own word, so the write
        // must recognise words of another language.
        QVERIFY(rig.ws.channels().cell(CT::Power, 1) != rig.ws.texts().highWord);

        QCOMPARE(rig.run(Direction::Write), Result::Success);
        // The records must equal the English-language expectations byte for byte, whichever
        // language the cells were worded in.
        QCOMPARE(blockHex(rig.radio, MemoryMap::channelAddress(1)), WriteRecord1);
        QCOMPARE(blockHex(rig.radio, MemoryMap::channelAddress(2)), WriteRecord2);
        QCOMPARE(blockHex(rig.radio, MemoryMap::channelAddress(3)), WriteRecord3);
    }

    void portError()
    {
        Rig rig;
        QVERIFY(rig.start());
        // Opening a device path that does not exist must give PortError, with the path named in
        // the failure text.
        const QString device = QStringLiteral("/dev/kt-no-such-device");
        QCOMPARE(rig.exchange.run(Direction::Read, device), Result::PortError);
        QVERIFY(!rig.exchange.portErrorReason().isEmpty());
        QVERIFY(rig.exchange.failureText().contains(device));
        QVERIFY(!rig.exchange.isRunning());
    }

    void radioVanishes_data()
    {
        QTest::addColumn<Direction>("direction");
        QTest::newRow("read") << Direction::Read;
        QTest::newRow("write") << Direction::Write;
    }
    void radioVanishes()
    {
        QFETCH(Direction, direction);
        Rig rig;
        // A real device that goes away: the pseudo-terminal.
        QVERIFY(rig.radio.start());
        // The radio goes away after its tenth command, which matches the 10 commands counted at
        // the end of the test.
        rig.radio.setVanishAfter(10);
        fillWorkspaceForWrite(rig.ws);
        QElapsedTimer sinceVanish;
        QObject::connect(&rig.radio, &VirtualRadio::vanished, &rig.radio,
                         [&sinceVanish] { sinceVanish.start(); });

        QCOMPARE(rig.run(direction), Result::Failed);

        QVERIFY(sinceVanish.isValid());
        // At most the wait of the step under way.
        QVERIFY2(sinceVanish.elapsed() < 250, qPrintable(QString::number(sinceVanish.elapsed())));
        // Said as the user knows it, not as the system's last error code
        // ("Inappropriate ioctl for device").
        const QString why = rig.exchange.failureText();
        QVERIFY2(why.contains(
                     QStringLiteral("the device %1 was disconnected").arg(rig.radio.devicePath())),
                 qPrintable(why));
        // The link does report an error, yet the failure text must not repeat it, only the
        // disconnection message.
        QVERIFY(!rig.link.errorString().isEmpty());
        QVERIFY2(!why.contains(rig.link.errorString()), qPrintable(why));
        QCOMPARE(rig.radio.commands().size(), 10);
        QVERIFY(!rig.exchange.isRunning());
        // Progress stays below 100 because the run stopped partway.
        QVERIFY(rig.exchange.progress() < 100);
    }

    // What a write puts into a blank radio, a read brings back unchanged.
    void writeThenReadRoundTrip()
    {
        Rig rig;
        // The blank image is given only a model and a band, so every channel and setting read back
        // afterwards must come from the write.
        RadioImage blank;
        blank.setModel(0);
        blank.setBand(QStringLiteral("400-470MHz"));
        rig.radio.setImage(blank);
        QVERIFY(rig.start());

        const QStringList tones = {"OFF", "67.0", "D023N", "100.0", "D754I", "254.1"};
        const QStringList privacy = {"OFF", "COMP", "SCR"};
        // Only rows 1 to 15 are filled; row 16 keeps what labelRows left, and its snapshot below
        // must survive the round trip too.
        for (int row = 1; row < CT::MaxChannels; ++row) {
            // For row 1 the receive frequency is 404 with 1 * 6250 padded to "06250", giving
            // "404.06250". Row 15 gives 460 and 93750, which still fits five digits.
            const QString rx =
                QStringLiteral("%1.%2").arg(400 + 4 * row).arg(row * 6250, 5, 10, QLatin1Char('0'));
            // Every fourth row has no transmit frequency, rows with a remainder of 1 transmit on
            // their receive frequency, and the rest use 400 + 3 * row, for example "406.12500" for
            // row 2.
            const QString tx = row % 4 == 0   ? QString()
                               : row % 4 == 1 ? rx
                                              : QStringLiteral("%1.12500").arg(400 + 3 * row);
            // Each bit of the row number switches one on/off column. Row 5, with bits 1 and 4 set,
            // gives ON, OFF, ON for the first three and OFF for the last.
            const auto onOff = [row](int bit) {
                return QString::fromLatin1(row & bit ? "ON" : "OFF");
            };
            setRow(rig.ws, row,
                   {rx, tones.at(row % 6), tx, tones.at((row + 2) % 6), row % 2 ? "HIGH" : "LOW",
                    row % 3 ? "WIDE" : "NARROW", onOff(1), onOff(2), onOff(4), privacy.at(row % 3),
                    onOff(8)});
            // Each tone text chosen must have a code, or the write would refuse the row.
            for (const int column : {CT::RxTone, CT::TxTone})
                QVERIFY(ToneCodes::hasCode(rig.ws.channels().cell(column, row),
                                           rig.ws.texts().offWord));
        }
        FS &f = rig.ws.functions();
        const QList<QPair<FS::List, int>> indices = {
            {FS::APO, 5},      {FS::Squelch, 7},   {FS::Beep, 2},     {FS::ScanKind, 1},
            {FS::TOT, 6},      {FS::Step, 2},      {FS::VoxSQL, 5},   {FS::VoxDelay, 3},
            {FS::LongKey0, 3}, {FS::ShortKey0, 0}, {FS::LongKey1, 4}, {FS::ShortKey1, 0},
            {FS::LongKey2, 1}, {FS::ShortKey2, 2}, {FS::Volume, 6},
        };
        for (const auto &[list, index] : indices)
            f.setIndex(list, index);
        f.setChecked(FS::OpenBeep, false);
        f.setChecked(FS::TxOver, true);
        f.setChecked(FS::BatBeep, false);
        f.setChecked(FS::Save, true);
        f.setChecked(FS::VoxRX, true);
        f.setKeyTime(22);
        rig.ws.setAdministrator(QStringLiteral("Tester7"));

        // Every row is captured, including row 16, so the read is compared with exactly what was
        // written.
        QList<QStringList> rows;
        for (int row = 1; row <= CT::MaxChannels; ++row)
            rows << rowCells(rig.ws, row);
        const QStringList functions = summary(f);

        QCOMPARE(rig.run(Direction::Write), Result::Success);
        // The workspace is overwritten before reading back, so the read must restore every value
        // itself.
        fillOldRows(rig.ws);
        setOtherFunctions(f);
        QCOMPARE(rig.run(Direction::Read), Result::Success);

        for (int row = 1; row <= CT::MaxChannels; ++row)
            QCOMPARE(rowCells(rig.ws, row), rows.at(row - 1));
        QCOMPARE(summary(f), functions);
        QCOMPARE(rig.ws.info().administrator(), QStringLiteral("Tester7"));
        // The last write time is the fixed clock of the Rig, stored by the write and brought back
        // by the read.
        QCOMPARE(rig.ws.info().lastWriteTime(), QStringLiteral("2024-05-06  07:08:09"));
    }

    // Single-port mode over a single-wire cable at line rate: the echo of
    // every command is removed and both directions succeed.
    void singleWire_data()
    {
        QTest::addColumn<Direction>("direction");
        QTest::newRow("read") << Direction::Read;
        QTest::newRow("write") << Direction::Write;
    }
    void singleWire()
    {
        QFETCH(Direction, direction);
        Rig rig;
        rig.radio.setSingleWire(true);
        // Pacing makes the radio answer at line rate instead of at once.
        rig.radio.setPacing(true);
        QVERIFY(rig.start());
        // Single-port mode has to be on in the workspace for the exchange to remove the echo;
        // openingFails shows the handshake failing without it.
        rig.ws.setSinglePort(true);
        fillWorkspaceForWrite(rig.ws);

        QCOMPARE(rig.run(direction), Result::Success);

        if (direction == Direction::Read) {
            for (int row = 1; row <= CT::MaxChannels; ++row)
                QCOMPARE(rowCells(rig.ws, row), decodedRow(rig.radio, row));
            QCOMPARE(summary(rig.ws.functions()), sampleFunctions());
        } else {
            QCOMPARE(blockHex(rig.radio, 0x0190), WriteRecord1);
            QCOMPARE(blockHex(rig.radio, MemoryMap::InformationAddress),
                     QStringLiteral("20240506070809FF414243FFFFFFFF03"));
        }
        // Each command once: opening, band, information, channels, the
        // function blocks, the end.
        QCOMPARE(rig.radio.commands().size(), 3 + 1 + 1 + CT::MaxChannels + 2 + 1);
    }
};

// Only a core application is created, since no test needs widgets.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
