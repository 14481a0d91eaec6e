#include "core/base/AppError.h"
#include "core/files/ChannelFile.h"
#include "core/programming/BackupFolder.h"
#include "core/programming/SafeWrite.h"
#include "core/radio/Exchange.h"
#include "core/radio/MemoryMap.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/Workspace.h"
#include "sim/VirtualRadio.h"

#include "support/ProtocolTexts.h"
#include "support/RadioFaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Result = Exchange::Result;
using FS = FunctionSettings;

Q_DECLARE_METATYPE(Exchange::Result)

namespace
{

const QDateTime kNow(QDate(2026, 12, 10), QTime(14, 5, 9));

// A workspace as the program has it: the band list of the settings, numbered rows.
void prepare(Workspace &ws)
{
    ws.bands().add(QStringLiteral("400-470MHz"));
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    ws.setAdministrator(QStringLiteral("ABC"));
}

// Every channel cell and function setting as text lines, for comparing two
// workspaces.
QStringList configuration(const Workspace &ws)
{
    QStringList lines;
    for (int row = 1; row <= ChannelTable::MaxChannels; ++row) {
        QStringList cells;
        for (int column = 1; column < ChannelTable::ColumnCount; ++column)
            cells << ws.channels().cell(column, row);
        lines << cells.join(QLatin1Char('|'));
    }
    for (int list = 0; list < FS::ListCount; ++list)
        lines << QStringLiteral("%1=%2")
                     .arg(FS::key(FS::List(list)))
                     .arg(ws.functions().index(FS::List(list)));
    for (int check = 0; check < FS::CheckCount; ++check)
        lines << QStringLiteral("%1=%2")
                     .arg(FS::key(FS::Check(check)))
                     .arg(ws.functions().isChecked(FS::Check(check)));
    lines << QStringLiteral("Key Time=%1").arg(ws.functions().keyTimePosition());
    return lines;
}

// The blocks a write puts into the radio: channels and the two function blocks.
QByteArray writtenArea(const VirtualRadio &radio)
{
    QByteArray bytes;
    for (int row = 1; row <= ChannelTable::MaxChannels; ++row)
        bytes += radio.image().block(quint16(MemoryMap::channelAddress(row)));
    bytes += radio.image().block(MemoryMap::FunctionBlock1Address);
    bytes += radio.image().block(MemoryMap::FunctionBlock2Address).left(5);
    return bytes;
}

// All 16 channels in use, 401.125 to 416.125 MHz, with a new channel's
// settings: a configuration no sample radio holds.
void fillAllChannels(Workspace &ws)
{
    for (int row = 1; row <= ChannelTable::MaxChannels; ++row) {
        ws.channels().setCell(ChannelTable::RxFrequency, row,
                              QStringLiteral("4%1.12500").arg(row, 2, 10, QLatin1Char('0')));
        ws.channels().fillNewChannelDefaults(row);
    }
}

// Whether the radio holds the workspace's record in every channel.
bool holdsEveryChannel(const VirtualRadio &radio, const Workspace &ws)
{
    for (int row = 1; row <= ChannelTable::MaxChannels; ++row) {
        if (ProtocolTexts::hexOf(radio.image().block(quint16(MemoryMap::channelAddress(row)))) !=
            MemoryMap::encodeChannel(ws, row).toUpper())
            return false;
    }
    return true;
}

bool sentAWrite(const VirtualRadio &radio)
{
    for (const QString &frame : radio.commandTexts()) {
        if (frame.startsWith(QLatin1String("57")))
            return true;
    }
    return false;
}

} // namespace

// A write with a backup before and a read-back after, end to end through a
// real serial port and the virtual radio.
class TestSafeWrite : public QObject
{
    Q_OBJECT

    struct Bench {
        VirtualRadio radio;
        Workspace ws;
        SerialLink link{[this] { return ws.singlePort(); }};
        SafeWrite safe{link, ws};
        QTemporaryDir backups;

        explicit Bench(const RadioImage &image = RadioImage::sample())
        {
            radio.setImage(image);
            prepare(ws);
            SafeWrite::Options options;
            options.backupDir = backups.path();
            safe.setOptions(options);
            safe.setClock([] { return kNow; });
        }
        // The simulated line: backup, write and read-back run on its clock.
        bool start()
        {
            radio.startSimulated();
            link.setPort(radio.linkPort());
            return true;
        }
        // The configuration to write: the example channel file.
        bool load() { return ChannelFile::open(ws, TestSupport::dataPath("files/example.q42")); }
        Result run() { return safe.run(radio.devicePath()); }
        // What a plain read of the radio gives now.
        std::unique_ptr<Workspace> readBack()
        {
            link.close(); // as the dialog closes the port after a run
            auto read = std::make_unique<Workspace>();
            prepare(*read);
            SerialLink readLink([] { return false; });
            if (radio.isSimulated())
                readLink.setPort(radio.linkPort());
            Exchange exchange(readLink, *read);
            if (exchange.run(Exchange::Direction::Read, radio.devicePath()) != Result::Success)
                return nullptr;
            return read;
        }
    };

private Q_SLOTS:
    // The backup is an ordinary channel file of what the radio held; the
    // radio then holds the configuration written; and writing the backup
    // back puts the radio as it was.
    void writeBacksUpAndVerifies()
    {
        Bench b;
        QVERIFY(b.start());
        const QByteArray before = writtenArea(b.radio);
        const std::unique_ptr<Workspace> original = b.readBack();
        QVERIFY(original);
        QVERIFY(b.load());
        QList<SafeWrite::Phase> phases;
        connect(&b.safe, &SafeWrite::phaseChanged, this,
                [&phases](SafeWrite::Phase phase) { phases << phase; });
        int lastProgress = -1;
        bool monotonic = true;
        connect(&b.safe, &SafeWrite::progressChanged, this, [&](int value, int maximum) {
            monotonic = monotonic && value >= lastProgress && maximum == 100;
            lastProgress = value;
        });

        QCOMPARE(b.run(), Result::Success);
        QCOMPARE(phases, (QList<SafeWrite::Phase>{SafeWrite::Phase::Backup, SafeWrite::Phase::Write,
                                                  SafeWrite::Phase::Verify}));
        QVERIFY(monotonic);
        QCOMPARE(lastProgress, 100);
        QCOMPARE(b.safe.backupPath(),
                 QDir(b.backups.path()).filePath(QStringLiteral("2026-12-10_14-05-09_PW-100.q42")));
        QVERIFY(!b.safe.backupIsRaw());

        Workspace fromBackup;
        prepare(fromBackup);
        QVERIFY(ChannelFile::open(fromBackup, b.safe.backupPath()));
        QCOMPARE(configuration(fromBackup), configuration(*original));
        const std::unique_ptr<Workspace> now = b.readBack();
        QVERIFY(now);
        // The channels as written (not every setting comes back as it was
        // set: the radio keeps only what its blocks carry).
        QCOMPARE(configuration(*now).mid(0, ChannelTable::MaxChannels),
                 configuration(b.ws).mid(0, ChannelTable::MaxChannels));
        QVERIFY(writtenArea(b.radio) != before);

        // The backup written back restores the radio.
        Bench restore;
        restore.radio.setImage(b.radio.image());
        QVERIFY(restore.start());
        QVERIFY(ChannelFile::open(restore.ws, b.safe.backupPath()));
        QCOMPARE(restore.run(), Result::Success);
        const std::unique_ptr<Workspace> restored = restore.readBack();
        QVERIFY(restored);
        QCOMPARE(configuration(*restored), configuration(*original));
    }

    // A radio that acknowledges but stores something else: the read-back
    // names each block that differs.
    void corruptedWriteIsAMismatch_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("channel 3 once")
            << MemoryMap::channelAddress(3) << 1 << QStringList{QStringLiteral("channel 3: sent ")};
        QTest::newRow("function block 1") << int(MemoryMap::FunctionBlock1Address) << 1
                                          << QStringList{QStringLiteral("function block 1: ")};
        QTest::newRow("every write")
            << -1 << 1000
            << QStringList{QStringLiteral("channel 1: "), QStringLiteral("channel 16: "),
                           QStringLiteral("function block 2: "),
                           QStringLiteral("information block: ")};
    }
    void corruptedWriteIsAMismatch()
    {
        QFETCH(int, address);
        QFETCH(int, count);
        QFETCH(QStringList, named);
        Bench b;
        QVERIFY(b.start());
        QVERIFY(b.load());
        b.radio.setCorruptWrites(count, VirtualRadio::Repeat::FirstCommands, address);
        QCOMPARE(b.run(), Result::Mismatch);
        QCOMPARE(b.safe.phase(), SafeWrite::Phase::Verify);
        const QString text = b.safe.failureText();
        QVERIFY2(text.startsWith(QLatin1String("written, but the radio holds something else: ")),
                 qPrintable(text));
        for (const QString &name : named)
            QVERIFY2(text.contains(name), qPrintable(text));
        // Every block written, and, in words, the long-press time whose byte
        // was flipped (the example's channels are empty, its flipped fixed
        // bytes mean nothing).
        QCOMPARE(b.safe.mismatches().size(), count == 1 ? 1 : 20);
        if (count > 1)
            QCOMPARE(b.safe.mismatches().first(),
                     b.ws.texts().diff.held.arg(FS::keyTimeKey(), QStringLiteral("1.5"),
                                                QStringLiteral("1.4")));
        // The first data byte differs in bit 0: "sent 46…, radio holds 47…".
        const QString first = b.safe.mismatches().value(count > 1 ? 1 : 0);
        QVERIFY2(first.contains(QStringLiteral("…, radio holds ")), qPrintable(first));
        QVERIFY(!b.safe.backupPath().isEmpty());
    }

    // A radio whose band block says 400-430 MHz is sent no channel of a
    // configuration with frequencies outside it, receive or transmit: the
    // write is refused after the band read, each such frequency named, and
    // the radio's memory stays as it was. A safe write keeps its backup.
    void channelsOutsideTheRadiosBandAreRefused_data()
    {
        QTest::addColumn<bool>("safe");
        QTest::newRow("backed up") << true;
        QTest::newRow("plain write") << false;
    }
    void channelsOutsideTheRadiosBandAreRefused()
    {
        QFETCH(bool, safe);
        RadioImage image = RadioImage::sample();
        QVERIFY(image.setBand(QStringLiteral("400-430MHz")));
        Bench b(image);
        QVERIFY(b.start());
        QVERIFY(b.load());
        b.ws.setFastTransfer(true);
        ChannelTable &table = b.ws.channels();
        const auto channel = [&](int row, const QString &rx, const QString &tx) {
            table.setCell(ChannelTable::RxFrequency, row, rx);
            table.fillNewChannelDefaults(row);
            table.setCell(ChannelTable::TxFrequency, row, tx);
        };
        channel(1, QStringLiteral("430.00000"), QStringLiteral("400.00000")); // the edges fit
        channel(3, QStringLiteral("455.12500"), QStringLiteral("455.12500"));
        channel(5, QStringLiteral("410.00000"), QStringLiteral("146.52000"));
        SafeWrite::Options options = b.safe.options();
        options.backup = options.verify = safe;
        b.safe.setOptions(options);
        const QByteArray before = b.radio.image().bytes();

        QCOMPARE(b.run(), Result::Refused);
        QVERIFY(!sentAWrite(b.radio));
        QCOMPARE(b.radio.image().bytes(), before);
        QVERIFY(!b.radio.isProgramming());
        QCOMPARE(b.safe.written(), Exchange::Written::Nothing);
        QList<std::pair<int, int>> named;
        for (const BandCheck::Problem &problem : b.safe.bandProblems())
            named.append({problem.row, problem.column});
        QCOMPARE(named, (QList<std::pair<int, int>>{{3, ChannelTable::RxFrequency},
                                                    {3, ChannelTable::TxFrequency},
                                                    {5, ChannelTable::TxFrequency}}));
        QCOMPARE(b.safe.radioBand(), QStringLiteral("400-430MHz"));
        QCOMPARE(b.safe.failureText(),
                 QStringLiteral("3 channel(s) lie outside the radio's band 400-430MHz; "
                                "nothing was written"));
        QCOMPARE(b.safe.backupPath().isEmpty(), !safe);
        if (safe) // the radio's band is not in the band list: its raw blocks
            QCOMPARE(BackupFolder::loadBlocks(b.safe.backupPath()).value(MemoryMap::BandAddress),
                     ProtocolTexts::hexOf(before.mid(MemoryMap::BandAddress, 16)));
    }

    // A stop asked for while the records go out waits for the last block:
    // the radio holds the whole configuration and leaves programming mode.
    // The read-back is then left out, so the write says it is not verified;
    // without a read-back the write simply ends.
    void stopWhileWritingFinishesTheRadio_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::newRow("with read-back") << true;
        QTest::newRow("without") << false;
    }
    void stopWhileWritingFinishesTheRadio()
    {
        QFETCH(bool, verify);
        Bench b;
        QVERIFY(b.start());
        fillAllChannels(b.ws);
        b.ws.setFastTransfer(true);
        SafeWrite::Options options = b.safe.options();
        options.backup = false;
        options.verify = verify;
        b.safe.setOptions(options);
        int deferred = 0;
        connect(&b.safe, &SafeWrite::stopDeferred, this, [&] {
            ++deferred;
            QVERIFY(b.safe.isFinishing());
        });
        connect(&b.radio, &VirtualRadio::commandReceived, this, [&](const QByteArray &frame) {
            if (RadioFaults::isWriteOf(frame, MemoryMap::channelAddress(3)))
                b.safe.requestStop();
        });

        const Result result = b.run();
        QCOMPARE(deferred, 1);
        QVERIFY(holdsEveryChannel(b.radio, b.ws));
        QCOMPARE(b.safe.written(), Exchange::Written::Whole);
        QCOMPARE(b.radio.commandTexts().last(), ProtocolTexts::end + QStringLiteral("0A"));
        QVERIFY(!b.radio.isProgramming());
        QCOMPARE(b.safe.phase(), SafeWrite::Phase::Write);
        if (!verify) {
            QCOMPARE(result, Result::Success);
            return;
        }
        QCOMPARE(result, Result::Failed);
        QVERIFY(b.safe.isNotVerified());
        QCOMPARE(b.safe.failureText(),
                 QStringLiteral("the radio was written; its read-back did not finish, so it is "
                                "not verified: read it or write again (stopped on request before "
                                "the exchange was complete)"));
    }

    // A radio that goes away after channel 7 is partly written: the text
    // names the blocks written and those not, and the backup to restore.
    void radioGoneMidWriteIsPartlyWritten()
    {
        Bench b;
        QVERIFY(b.start());
        const QByteArray channel8 = b.radio.image().block(quint16(MemoryMap::channelAddress(8)));
        fillAllChannels(b.ws);
        b.ws.setFastTransfer(true);
        RadioFaults::vanishOn(b.radio, [](const QByteArray &frame) {
            return RadioFaults::isWriteOf(frame, MemoryMap::channelAddress(8));
        });
        QCOMPARE(b.run(), Result::Failed);
        QCOMPARE(b.safe.written(), Exchange::Written::Partly);
        QCOMPARE(b.radio.image().block(quint16(MemoryMap::channelAddress(8))), channel8);
        const QString text = b.safe.failureText();
        QVERIFY2(text.startsWith(QStringLiteral(
                     "the radio is partly written (written: channels 1–7; not written: channels "
                     "8–16, function block 1, function block 2, the information block): lost the "
                     "connection to the radio")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(". Write again, or write the backup %1 to restore it")
                                   .arg(QDir::toNativeSeparators(b.safe.backupPath()))),
                 qPrintable(text));
        QVERIFY(QFileInfo::exists(b.safe.backupPath()));
    }

    // Backups are taken by creating their file exclusively: a file already
    // there under the name (another write of the same second, perhaps by
    // another process) is never replaced, the next number is taken.
    void backupNeverReplacesAFile()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(BackupFolder::fileName(kNow, QStringLiteral("PW-100"),
                                                                  BackupFolder::ChannelFileSuffix));
        QVERIFY(TestSupport::writeFile(first, "another radio"));
        const QString path = BackupFolder::create(dir.path(), kNow, QStringLiteral("PW-100"),
                                                  BackupFolder::ChannelFileSuffix, "this radio");
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("2026-12-10_14-05-09_PW-100-2.q42"));
        QCOMPARE(TestSupport::readFile(first), QByteArray("another radio"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("this radio"));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 BackupFolder::create(first, kNow, QStringLiteral("PW-100"),
                                                      BackupFolder::ChannelFileSuffix, "x"));
    }

    // What a radio holds is read back as a read reads it and compared with
    // the configuration by meaning, named in the interface language.
    void differencesInWords_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("as written") << "" << QStringList();
        QTest::newRow("power bit flipped")
            << "power" << QStringList{"CH01 TX Power: High in the configuration, Low in the radio"};
        QTest::newRow("channel gone")
            << "gone" << QStringList{"CH02: in the configuration, not in the radio"};
        QTest::newRow("squelch") << "squelch"
                                 << QStringList{"Squelch Level: 2 in the configuration, 4 in the "
                                                "radio"};
        // Index 9 is written as 09 and read modulo 9, as the radio's read does.
        QTest::newRow("volume level 10") << "volume" << QStringList();
    }
    void differencesInWords()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, lines);
        Workspace ws;
        prepare(ws);
        QVERIFY(TestSupport::applyLanguage(ws, 2));
        fillAllChannels(ws);
        // The configuration in Chinese words: they mean the same.
        ws.channels().setCell(ChannelTable::Power, 1, QStringLiteral("高功率"));
        if (fault == "volume")
            ws.functions().setIndex(FS::Volume, 9);
        QMap<int, QString> blocks;
        for (int row = 1; row <= ChannelTable::MaxChannels; ++row)
            blocks.insert(MemoryMap::channelAddress(row), MemoryMap::encodeChannel(ws, row));
        blocks.insert(MemoryMap::FunctionBlock1Address, MemoryMap::encodeFunctionBlock1(ws));
        blocks.insert(MemoryMap::FunctionBlock2Address,
                      MemoryMap::encodeFunctionBlock2(ws) + QString(22, QLatin1Char('F')));
        if (fault == "power") { // byte 15 high nibble, bit 3
            QString &record = blocks[MemoryMap::channelAddress(1)];
            record[28] = QString::number(record.mid(28, 1).toInt(nullptr, 16) ^ 8, 16).at(0);
        }
        if (fault == "gone")
            blocks[MemoryMap::channelAddress(2)] = QString(32, QLatin1Char('F'));
        if (fault == "squelch")
            blocks[MemoryMap::FunctionBlock1Address][11] = QLatin1Char('4');
        QCOMPARE(SafeWrite::differencesInWords(ws, blocks), lines);
    }

    // A radio that stores a flipped power bit fails the write; the read-back
    // names the channel and column in the user's words before the bytes.
    void flippedPowerBitIsNamedInWords()
    {
        Bench b;
        QVERIFY(b.start());
        QVERIFY(TestSupport::applyLanguage(b.ws, 2));
        fillAllChannels(b.ws);
        b.ws.setFastTransfer(true);
        SafeWrite::Options options = b.safe.options();
        options.backup = false;
        b.safe.setOptions(options);
        b.radio.setCorruptWrites(1, VirtualRadio::Repeat::FirstCommands,
                                 MemoryMap::channelAddress(4), 14, 0x80);
        QCOMPARE(b.run(), Result::Mismatch);
        QCOMPARE(b.safe.mismatches().value(0),
                 QStringLiteral("CH04 TX Power: High in the configuration, Low in the radio"));
        QVERIFY2(b.safe.mismatches().value(1).startsWith(QStringLiteral("channel 4: sent ")),
                 qPrintable(b.safe.mismatches().value(1)));
        QVERIFY2(b.safe.failureText().startsWith(QStringLiteral(
                     "written, but the radio holds something else: CH04 TX Power: High in the "
                     "configuration, Low in the radio; channel 4: sent ")),
                 qPrintable(b.safe.failureText()));
    }

    // A backup that cannot be taken leaves the radio as it was: no write
    // is sent.
    void failedBackupWritesNothing()
    {
        Bench b;
        QVERIFY(b.start());
        QVERIFY(b.load());
        b.radio.setGarbage(1000, VirtualRadio::Read);
        QCOMPARE(b.run(), Result::Failed);
        QCOMPARE(b.safe.phase(), SafeWrite::Phase::Backup);
        QVERIFY(!sentAWrite(b.radio));
        QVERIFY(b.safe.backupPath().isEmpty());
        QVERIFY2(b.safe.failureText().startsWith(
                     QLatin1String("the backup read before the write failed, nothing was written: "
                                   "no valid answer to the identification read")),
                 qPrintable(b.safe.failureText()));
        QVERIFY(QDir(b.backups.path()).isEmpty());
    }

    // A radio whose band is not in the band list, or that has none yet,
    // cannot be kept as a channel file: its raw blocks are. The write goes
    // on; a radio without a band refuses the write itself.
    void radioOutsideTheBandListGetsRawBackup_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<Exchange::Result>("result");
        QTest::newRow("band not in the list") << "136-174MHz" << Result::Success;
        QTest::newRow("no band yet") << "none" << Result::Failed;
    }
    void radioOutsideTheBandListGetsRawBackup()
    {
        QFETCH(QString, band);
        QFETCH(Exchange::Result, result);
        RadioImage image = RadioImage::sample();
        QVERIFY(image.setBand(band));
        Bench b(image);
        QVERIFY(b.start());
        QVERIFY(b.load());
        const RadioImage before = b.radio.image();
        QCOMPARE(b.run(), result);
        QVERIFY(b.safe.backupIsRaw());
        QVERIFY(b.safe.backupPath().endsWith(QLatin1String("_PW-100.blocks.txt")));
        const QMap<int, QString> blocks = BackupFolder::loadBlocks(b.safe.backupPath());
        QCOMPARE(blocks.size(), 3 + 16 + 2);
        for (const int address : blocks.keys())
            QCOMPARE(blocks.value(address),
                     ProtocolTexts::hexOf(before.block(quint16(address))).toUpper());
        QCOMPARE(sentAWrite(b.radio), result == Result::Success);
    }

    // The newest 200 backups stay; the oldest goes once the new one is on
    // disk. Other files in the folder are left alone.
    void oldestBackupGoesBeyond200()
    {
        Bench b;
        QVERIFY(b.start());
        QVERIFY(b.load());
        const QDir dir(b.backups.path());
        for (int i = 0; i < 200; ++i) {
            const QDateTime when = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).addSecs(i * 60);
            QVERIFY(TestSupport::writeFile(
                dir.filePath(BackupFolder::fileName(when, QStringLiteral("R5"),
                                                    i % 2 ? BackupFolder::ChannelFileSuffix
                                                          : BackupFolder::BlocksFileSuffix)),
                "x"));
        }
        QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("notes.txt")), "mine"));
        QCOMPARE(b.run(), Result::Success);
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 201);
        QVERIFY(!names.contains(QStringLiteral("2025-01-01_00-00-00_R5.blocks.txt")));
        QVERIFY(names.contains(QStringLiteral("2025-01-01_00-01-00_R5.q42")));
        QVERIFY(names.contains(QStringLiteral("2026-12-10_14-05-09_PW-100.q42")));
        QVERIFY(names.contains(QStringLiteral("notes.txt")));
    }

    // Without backup and read-back the write is today's, frame for frame.
    void withoutBackupAndVerifyTheWriteIsUnchanged()
    {
        Bench plain;
        QVERIFY(plain.start());
        QVERIFY(plain.load());
        SerialLink link([] { return false; });
        link.setPort(plain.radio.linkPort());
        Exchange exchange(link, plain.ws);
        exchange.setClock([] { return kNow; });
        QCOMPARE(exchange.run(Exchange::Direction::Write, plain.radio.devicePath()),
                 Result::Success);

        Bench safe;
        QVERIFY(safe.start());
        QVERIFY(safe.load());
        SafeWrite::Options options;
        options.backup = false;
        options.verify = false;
        options.backupDir = safe.backups.path();
        safe.safe.setOptions(options);
        QCOMPARE(safe.run(), Result::Success);
        QCOMPARE(safe.radio.commandTexts(), plain.radio.commandTexts());
        QVERIFY(safe.safe.backupPath().isEmpty());
        QVERIFY(QDir(safe.backups.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
