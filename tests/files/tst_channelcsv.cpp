/*
 * Tests import and export of channel lists in CSV form against a Workspace that startUp prepares
 * with a current band and the cell words of one language. Each import test either reads a fixture
 * file through importFile (read, then apply) or decodes bytes straight from memory. It then
 * compares the table row by row, and the reported problems in their English wording. Export tests
 * encode or save a workspace, compare the exact bytes, and decode the result into a fresh
 * workspace to check that the same cells come back. Errors that stop a whole import or export
 * arrive as AppError, which errorOf turns into its message text.
 */
#include "core/base/AppError.h"
#include "core/base/LocaleNumber.h"
#include "core/base/StringTable.h"
#include "core/files/ChannelCsv.h"
#include "core/workspace/LanguageSwitch.h"
#include "core/workspace/Workspace.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using CT = ChannelTable;

namespace
{

// Resolves a fixture name to its path in the csv subdirectory of the directory that
// TestSupport::dataPath points at.
QString fixture(const char *name)
{
    return TestSupport::dataPath(QStringLiteral("csv/") + QLatin1String(name));
}

// A workspace as start-up leaves it, in the band 400-470MHz, with the cell
// words of the language (1 simplified Chinese, 2 English).
void startUp(Workspace &ws, int language = 2)
{
    // The band is added and made current first because an import checks every frequency against
    // the current band. Without one, the import refuses the whole file, as the "no band" row of
    // wholeFileErrors shows.
    ws.bands().add(QStringLiteral("400-470MHz"));
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    ws.applyModelChange();
    // Language 1 keeps the built-in simplified Chinese words, so only language 2 loads a string
    // table from the language directory. A failed QVERIFY here returns from startUp only, but the
    // failure is still recorded against the running test.
    if (language == 2) {
        const std::optional<StringTable> table = StringTable::load(
            StringTable::find(LanguageSwitch::startupBaseName(2), {TestSupport::languageDir()}));
        QVERIFY(table);
        LanguageSwitch::apply(*table, ws);
    }
}

// Columns 1 to 11 of a row.
QStringList cells(const Workspace &ws, int row)
{
    // Column 0 is skipped, so index i of the list is column i + 1. Tests that take .mid(7)
    // therefore look at columns 8 to 11.
    QStringList texts;
    for (int column = 1; column < CT::ColumnCount; ++column)
        texts << ws.channels().cell(column, row);
    return texts;
}

void setCells(Workspace &ws, int row, const QStringList &texts)
{
    // QList::value gives an empty string past the end of texts. A short list therefore empties the
    // remaining columns instead of leaving them as they were; for example, six texts clear columns
    // 7 to 11.
    for (int column = 1; column < CT::ColumnCount; ++column)
        ws.channels().setCell(column, row, texts.value(column - 1));
}

QStringList english(const QList<ChannelCsv::Problem> &problems)
{
    // Problems are compared in their English wording, so an expectation holds whatever interface
    // language the workspace started in.
    QStringList lines;
    for (const ChannelCsv::Problem &problem : problems)
        lines << problem.english();
    return lines;
}

// The import of a file into a workspace that starts up with channel 1 in use.
ChannelCsv::Import importFile(Workspace &ws, const char *name)
{
    // The Import is applied to ws and also returned, so one call lets a test check both the table
    // and the problems.
    const ChannelCsv::Import import = ChannelCsv::read(fixture(name), ws);
    ChannelCsv::apply(import, ws);
    return import;
}

QString errorOf(const std::function<void()> &action)
{
    // Gives the message of a thrown AppError, or an empty string when the action completes.
    // Exceptions of any other type are not caught here.
    try {
        action();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

// The columns of a new channel that the list does not carry: busy lock, tail
// elimination, privacy, PTT-ID (in English words).
const QStringList kNewOptions = {"OFF", "ON", "OFF", "OFF"};

} // namespace

// Channel lists in the CSV format of the CHIRP tool: import of lists as other
// programs write them (fixtures in tests/data/csv), export, and the two
// together.
class TestChannelCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Numbers are formatted with a decimal point by default. cleanup restores this after each test
    // because roundTripGivesBackTheChannels switches the default to de_DE.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // By column name, whatever the order and the other columns; quoted
    // fields with commas, doubled quotes and a line end; a byte-order mark;
    // the older header without RxDtcsCode, CrossMode and Power.
    void importsWhatASpreadsheetSaved()
    {
        Workspace ws;
        startUp(ws);
        // Row 9 is filled before the import only to show that the import replaces the whole table:
        // it must be empty afterwards.
        setCells(ws, 9, {"401.00000", "OFF", "401.00000", "OFF", "High", "Wide"});
        // The file's 2 m row lies outside the band, so it is reported and left out, and the three
        // rows kept take channels 1 to 3 in file order.
        const ChannelCsv::Import import = importFile(ws, "spreadsheet.csv");

        // The list carries none of columns 8 to 11, so each imported row ends with the new-channel
        // defaults in kNewOptions.
        QCOMPARE(cells(ws, 1),
                 QStringList({"438.50000", "151.4", "438.50000", "151.4", "High", "Wide", "ON"}) +
                     kNewOptions);
        QCOMPARE(cells(ws, 2),
                 QStringList({"438.50000", "OFF", "430.90000", "123.0", "High", "Narrow", "OFF"}) +
                     kNewOptions);
        QCOMPARE(cells(ws, 3),
                 QStringList({"440.12500", "D023N", "440.12500", "D023I", "High", "Narrow", "ON"}) +
                     kNewOptions);
        // The whole table is replaced.
        for (int row = 4; row <= CT::MaxChannels; ++row)
            QCOMPARE(cells(ws, row), QStringList(CT::ColumnCount - 1));
        // After the comment over lines 3 and 4, the 2 m row is line 6.
        QCOMPARE(english(import.problems),
                 QStringList{"line 6: 146.520 MHz lies outside the band 400-470MHz; the row is "
                             "left out"});
    }

    // modes.csv as spreadsheets in other settings save it (semicolons or tabs
    // between the fields, decimal commas, commas with the numbers quoted):
    // the same channels as the plain file, without a problem.
    void importsTheFormsOfOtherSettings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("semicolon, decimal comma") << "semicolon-decimal-comma.csv";
        QTest::newRow("semicolon, points") << "semicolon-points.csv";
        QTest::newRow("tab, decimal comma") << "tab-separated.csv";
        // Where the comma separates the fields, every number with a decimal comma has to be quoted
        // to remain one field.
        QTest::newRow("comma, quoted decimal commas") << "comma-quoted-decimal-comma.csv";
    }
    void importsTheFormsOfOtherSettings()
    {
        QFETCH(QString, file);
        // The plain modes.csv, imported into its own workspace, is the reference that each other
        // form must match cell for cell.
        Workspace plain;
        startUp(plain);
        QCOMPARE(english(importFile(plain, "modes.csv").problems), QStringList());
        Workspace other;
        startUp(other);
        const ChannelCsv::Import import = importFile(other, file.toLatin1().constData());
        QCOMPARE(english(import.problems), QStringList());
        // All 16 channels must arrive, so a misread separator that merged or dropped rows fails
        // here and not only in the cell comparison.
        QCOMPARE(import.channels.size(), CT::MaxChannels);
        for (int row = 1; row <= CT::MaxChannels; ++row)
            QCOMPARE(cells(other, row), cells(plain, row));
    }

    // The separator is the one with which the header names a Frequency
    // column, whatever the other names hold; a list of one column has none.
    void separatorComesFromTheHeader_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("frequencies"); // receive, transmit of channel 1
        // One column has no separator at all. With no Duplex column the transmit frequency equals
        // the receive one, 446.00625 for both.
        QTest::newRow("one column")
            << QByteArray("Frequency\r\n446.006250\r\n") << QStringList{"446.00625", "446.00625"};
        // The comma inside the quoted first name does not count. Duplex + with Offset 0,5 gives a
        // transmit frequency of 446.00625 + 0.5 = 446.50625.
        QTest::newRow("semicolons, a quoted name with a comma")
            << QByteArray("\"Name, long\";Frequency;Duplex;Offset\n\"A;B\";446,00625;+;0,5\n")
            << QStringList{"446.00625", "446.50625"};
        // The unquoted first name holds a comma, yet the semicolon wins because it is what sets
        // Frequency off. Duplex split makes Offset the transmit frequency itself, 445.1.
        QTest::newRow("semicolons, an unquoted name with a comma")
            << QByteArray("Notes, misc;Frequency;Duplex;Offset\nx, y;440;split;445,1\n")
            << QStringList{"440.00000", "445.10000"};
        // Duplex off leaves the transmit frequency empty.
        QTest::newRow("tabs, a name with a semicolon")
            << QByteArray("Name;x\tFrequency\tDuplex\na;b\t440.025\toff\n")
            << QStringList{"440.02500", ""};
        // Duplex - with the quoted Offset 0,025 gives 440.025 - 0.025 = 440.00000.
        QTest::newRow("commas, a name with a semicolon")
            << QByteArray("Name;x,Frequency,Duplex,Offset\r\na;b,440.025,-,\"0,025\"\r\n")
            << QStringList{"440.02500", "440.00000"};
    }
    void separatorComesFromTheHeader()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, frequencies);
        Workspace ws;
        startUp(ws);
        // decode takes the bytes from memory, so no file is written for these rows.
        const ChannelCsv::Import import = ChannelCsv::decode(list, ws);
        QCOMPARE(english(import.problems), QStringList());
        QCOMPARE(import.channels.size(), 1);
        QCOMPARE(
            QStringList({import.channels.at(0).rxFrequency, import.channels.at(0).txFrequency}),
            frequencies);
    }

    // modes.csv as CHIRP exports it: rows in file order become channels 1 to 16.
    void importsEveryToneModeAndDuplex_data()
    {
        QTest::addColumn<int>("row");
        // In order: receive frequency, receive tone, transmit frequency, transmit tone, power,
        // bandwidth, scan add, as the export error messages below name them.
        QTest::addColumn<QStringList>("expected"); // columns 1 to 7
        const auto row = [](const char *name, int row, const QStringList &expected) {
            QTest::newRow(name) << row << expected;
        };
        row("no tone", 1, {"462.56250", "OFF", "462.56250", "OFF", "High", "Narrow", "ON"});
        row("Tone, +", 2, {"462.55000", "OFF", "467.55000", "141.3", "High", "Wide", "ON"});
        row("TSQL", 3, {"446.00625", "100.0", "446.00625", "100.0", "Low", "Narrow", "OFF"});
        row("DTCS NR, 1 W", 4, {"446.01875", "D754I", "446.01875", "D754N", "Low", "Narrow", "ON"});
        // Tone->Tone puts the transmit tone in rToneFreq and the receive tone in cToneFreq. That
        // is why receive 254.1 and transmit 67.0 differ here, as the export rows of
        // exportsEachToneModeAndReadsItBack write them.
        row("Tone->Tone, 5 W", 5,
            {"440.00000", "254.1", "440.00000", "67.0", "High", "Wide", "ON"});
        row("Tone->DTCS", 6, {"440.02500", "D023I", "440.02500", "67.0", "High", "Wide", "ON"});
        row("DTCS->Tone", 7, {"440.05000", "77.0", "440.05000", "D411I", "High", "Wide", "ON"});
        row("DTCS->", 8, {"440.07500", "OFF", "440.07500", "D532N", "High", "Wide", "ON"});
        row("->DTCS", 9, {"440.10000", "D047I", "440.10000", "OFF", "High", "Wide", "ON"});
        row("->Tone", 10, {"440.12500", "110.9", "440.12500", "OFF", "High", "Wide", "ON"});
        row("Tone->", 11, {"440.15000", "OFF", "440.15000", "123.0", "High", "Wide", "ON"});
        row("DTCS->DTCS", 12, {"440.17500", "D026N", "440.17500", "D025I", "High", "Wide", "ON"});
        row("split", 13, {"433.00000", "OFF", "438.50000", "OFF", "High", "Wide", "ON"});
        // Duplex off means the channel does not transmit, so its transmit frequency cell is empty.
        row("off", 14, {"440.20000", "OFF", "", "OFF", "High", "Wide", "ON"});
        row("-", 15, {"450.00000", "OFF", "445.00000", "OFF", "High", "Wide", "ON"});
        // Skip P still counts as scanned, and Mid power maps to Low, as in powerAndSkip.
        row("Skip P, Mid", 16, {"451.00000", "OFF", "451.00000", "OFF", "Low", "Wide", "ON"});
    }
    void importsEveryToneModeAndDuplex()
    {
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        Workspace ws;
        startUp(ws);
        const ChannelCsv::Import import = importFile(ws, "modes.csv");
        QCOMPARE(english(import.problems), QStringList());
        // modes.csv carries none of columns 8 to 11, so every row ends with the new-channel
        // defaults.
        QCOMPARE(cells(ws, row), expected + kNewOptions);
    }

    // Export says the two tone cells in the simplest tone mode; the columns
    // it does not use hold the usual values. Read back, they are the cells.
    void exportsEachToneModeAndReadsItBack_data()
    {
        QTest::addColumn<QString>("rxTone");
        QTest::addColumn<QString>("txTone");
        // Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode
        QTest::addColumn<QString>("columns");
        const auto row = [](const char *rx, const char *tx, const char *columns) {
            QTest::addRow("%s, %s", rx, tx) << rx << tx << columns;
        };
        // With both tones off, Tone is empty and the unused columns hold 88.5, 88.5, 023, NN, 023
        // and Tone->Tone.
        row("OFF", "OFF", ",88.5,88.5,023,NN,023,Tone->Tone");
        // A transmit tone alone is plain Tone, with the tone in rToneFreq.
        row("OFF", "67.0", "Tone,67.0,88.5,023,NN,023,Tone->Tone");
        // The same tone both ways is TSQL, with the tone in cToneFreq.
        row("100.0", "100.0", "TSQL,88.5,100.0,023,NN,023,Tone->Tone");
        row("D023N", "D023N", "DTCS,88.5,88.5,023,NN,023,Tone->Tone");
        row("D754I", "D754N", "DTCS,88.5,88.5,754,NR,023,Tone->Tone");
        // The same code with different polarities is still plain DTCS. RN means transmit inverted
        // (D023I) and receive normal (D023N).
        row("D023N", "D023I", "DTCS,88.5,88.5,023,RN,023,Tone->Tone");
        // Different tones each way need Cross, here with CrossMode Tone->Tone.
        row("254.1", "67.0", "Cross,67.0,254.1,023,NN,023,Tone->Tone");
        row("D023I", "67.0", "Cross,67.0,88.5,023,NR,023,Tone->DTCS");
        row("77.0", "D411I", "Cross,88.5,77.0,411,RN,023,DTCS->Tone");
        // A transmit code alone is Cross DTCS->, with the code in DtcsCode.
        row("OFF", "D532N", "Cross,88.5,88.5,532,NN,023,DTCS->");
        // A receive code alone goes into RxDtcsCode (047), while DtcsCode keeps 023.
        row("D047I", "OFF", "Cross,88.5,88.5,023,NR,047,->DTCS");
        row("110.9", "OFF", "Cross,88.5,110.9,023,NN,023,->Tone");
        // Transmit code 025 sits in DtcsCode and receive code 026 in RxDtcsCode. RN marks the
        // transmit code inverted and the receive code normal.
        row("D026N", "D025I", "Cross,88.5,88.5,025,RN,026,DTCS->DTCS");
    }
    void exportsEachToneModeAndReadsItBack()
    {
        QFETCH(QString, rxTone);
        QFETCH(QString, txTone);
        QFETCH(QString, columns);
        Workspace ws;
        startUp(ws);
        const QStringList channel =
            QStringList{"440.00000", rxTone, "440.00000", txTone, "High", "Wide", "ON"} +
            kNewOptions;
        setCells(ws, 1, channel);
        const QByteArray bytes = ChannelCsv::encode(ws);
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting on \n gives the header, the one channel line, and the empty piece after the
        // last line end.
        QCOMPARE(lines.size(), 3);
        // Each piece keeps the \r of its CR LF. Wide gives Mode FM, 440 MHz needs only the 5.00
        // step, and scan add ON leaves Skip empty.
        QCOMPARE(lines.at(1),
                 "1,,440.000000,,0.000000," + columns.toLatin1() + ",FM,5.00,,High,,,,,\r");

        Workspace back;
        startUp(back);
        // A fresh workspace shows that the cells come back from the bytes alone and not from state
        // left in ws.
        const ChannelCsv::Import import = ChannelCsv::decode(bytes, back);
        QCOMPARE(english(import.problems), QStringList());
        ChannelCsv::apply(import, back);
        QCOMPARE(cells(back, 1), channel);
    }

    // The full header, CR LF, one line per channel in use with its number,
    // duplex and offset from the transmit frequency, the step the frequencies
    // need, Skip from scan add, and Power and Mode as a write reads them.
    void exportWritesTheHeaderAndOneLinePerChannel()
    {
        Workspace ws;
        startUp(ws, 1); // the built-in simplified Chinese words
        const LanguageTexts &w = ws.texts();
        // Transmit lies 5 MHz above receive, so Duplex is + with Offset 5.000000. 462.5625 is only
        // on the 6.25 kHz step, so TStep is 6.25, and scan add off writes Skip S.
        setCells(ws, 2,
                 {"462.56250", w.offWord, "467.56250", "67.0", w.lowWord, w.narrowWord, w.offWord,
                  w.onWord, w.offWord, w.scramblerWord, w.onWord});
        // With no transmit frequency, Duplex is off and Offset 0.000000.
        setCells(ws, 5,
                 {"440.00000", w.offWord, "", w.offWord, w.highWord, w.wideWord, w.onWord,
                  w.offWord, w.onWord, w.offWord, w.offWord});
        // Transmit lies 5 MHz below, so Duplex is -. The same D023N both ways is written as plain
        // DTCS.
        setCells(ws, 7,
                 {"450.00000", "D023N", "445.00000", "D023N", w.highWord, w.wideWord, w.onWord,
                  w.offWord, w.onWord, w.offWord, w.offWord});
        const QString path = m_dir.filePath(QStringLiteral("export.csv"));
        ChannelCsv::save(ws, path);
        // Only rows in use get a line, numbered by their row, so the lines are 2, 5 and 7. Columns
        // 8 to 11 appear nowhere in the file.
        QCOMPARE(TestSupport::readFile(path),
                 QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                            "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                            "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
                            "2,,462.562500,+,5.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,"
                            "6.25,S,Low,,,,,\r\n"
                            "5,,440.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,"
                            "High,,,,,\r\n"
                            "7,,450.000000,-,5.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,FM,"
                            "5.00,,High,,,,,\r\n"));
    }

    // A file saved in another language holds its words: they say the same,
    // under every interface language.
    void exportReadsTheWordsOfAnyLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("simplified Chinese texts") << 1;
        QTest::newRow("English texts") << 2;
        QTest::newRow("traditional Chinese texts") << 3;
    }
    void exportReadsTheWordsOfAnyLanguage()
    {
        QFETCH(int, language);
        Workspace ws;
        // The workspace starts in simplified Chinese and then switches to the row's language. The
        // cells below mix English and both Chinese scripts, and every word must be understood
        // whatever language is current.
        startUp(ws, 1);
        QVERIFY(TestSupport::applyLanguage(ws, language));
        setCells(ws, 1, {"440.00000", "OFF", "440.00000", "OFF", "High", "Narrow", "OFF"});
        // These words give Low power, Mode FM and scan add on, which leaves Skip empty.
        setCells(ws, 2, {"440.00000", "禁用", "440.00000", "禁用", "低功率", "寬帶", "啟用"});
        setCells(ws, 3, {"440.00000", "67.0", "440.00000", "禁用", "高功率", "窄带", "禁用"});
        const QList<QByteArray> lines = ChannelCsv::encode(ws).split('\n');
        QCOMPARE(lines.at(1), QByteArray("1,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,"
                                         "NFM,5.00,S,High,,,,,\r"));
        QCOMPARE(lines.at(2), QByteArray("2,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,"
                                         "FM,5.00,,Low,,,,,\r"));
        // A receive tone alone is written as Cross with CrossMode ->Tone and the tone in
        // cToneFreq. Narrow gives NFM, and scan add off gives Skip S.
        QCOMPARE(lines.at(3), QByteArray("3,,440.000000,,0.000000,Cross,88.5,67.0,023,NN,023,"
                                         "->Tone,NFM,5.00,S,High,,,,,\r"));
    }

    // Export in another form: the separator between the fields, a decimal
    // comma in the numbers (quoted where the separator is the comma). Read
    // back, it gives the cells.
    void exportsOtherFormsAndReadsThemBack_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("spreadsheet")
            << QChar(';') << true
            << QByteArray(
                   "2;;462,562500;+;5,000000;Tone;67,0;88,5;023;NN;023;Tone->Tone;NFM;6,25;S;"
                   "Low;;;;;");
        // With the comma as separator, each decimal-comma number is quoted. Fields such as 023 and
        // NN stay bare.
        QTest::newRow("commas, decimal comma")
            << QChar(',') << true
            << QByteArray("2,,\"462,562500\",+,\"5,000000\",Tone,\"67,0\",\"88,5\",023,NN,023,"
                          "Tone->Tone,NFM,\"6,25\",S,Low,,,,,");
        QTest::newRow("tabs, points")
            << QChar('\t') << false
            << QByteArray("2\t\t462.562500\t+\t5.000000\tTone\t67.0\t88.5\t023\tNN\t023\t"
                          "Tone->Tone\tNFM\t6.25\tS\tLow\t\t\t\t\t");
    }
    void exportsOtherFormsAndReadsThemBack()
    {
        QFETCH(QChar, separator);
        QFETCH(bool, decimalComma);
        QFETCH(QByteArray, line);
        Workspace ws;
        startUp(ws);
        const QStringList channel =
            QStringList{"462.56250", "OFF", "467.56250", "67.0", "Low", "Narrow", "OFF"} +
            kNewOptions;
        // The channel is put in row 2, so its line starts with location 2. Read back into an empty
        // workspace, it lands in row 1, because the import numbers channels in file order.
        setCells(ws, 2, channel);
        const ChannelCsv::Format format{separator, decimalComma};
        const QString path = m_dir.filePath(QStringLiteral("form.csv"));
        ChannelCsv::save(ws, path, format);
        const QList<QByteArray> lines = TestSupport::readFile(path).split('\n');
        QCOMPARE(lines.size(), 3);
        // The header uses the same separator as the channel lines and the names that
        // ChannelCsv::columns gives.
        QCOMPARE(lines.at(0), ChannelCsv::columns().join(separator).toLatin1() + '\r');
        QCOMPARE(lines.at(1), line + '\r');

        Workspace back;
        startUp(back);
        const ChannelCsv::Import import = ChannelCsv::read(path, back);
        QCOMPARE(english(import.problems), QStringList());
        ChannelCsv::apply(import, back);
        QCOMPARE(cells(back, 1), channel);
    }

    // A cell the list cannot say stops the export, naming each one; the file
    // that was there stays as it was.
    void exportRefusesCellsItCannotExpress()
    {
        Workspace ws;
        startUp(ws);
        // 88.4 is not in the tone list.
        setCells(ws, 3, {"440.00000", "88.4", "440.00000", "OFF", "High", "Wide", "ON"});
        // The letter O in place of a zero makes the transmit frequency unreadable, and D023X is
        // not a tone.
        setCells(ws, 4, {"440.00000", "OFF", "44O.00000", "D023X", "High", "Wide", "ON"});
        // Words must match exactly, so the misspelt power and the lowercase on are refused, and so
        // is an empty bandwidth.
        setCells(ws, 5, {"440.00000", "OFF", "440.00000", "OFF", "Hgh", "", "on"});
        const QString path = m_dir.filePath(QStringLiteral("kept.csv"));
        // Known content is written first, so the test can show that the refused save leaves the
        // file untouched.
        QVERIFY(TestSupport::writeFile(path, "kept"));
        // Every problem is gathered into one message, in row order and in column order within a
        // row, and not just the first one found.
        QCOMPARE(errorOf([&] { ChannelCsv::save(ws, path); }),
                 QStringLiteral("Cannot export the channels: channel 3: receive tone '88.4' is not "
                                "in the tone list; channel 4: transmit frequency '44O.00000' is "
                                "not a frequency in MHz; channel 4: transmit tone 'D023X' is not "
                                "in the tone list; channel 5: power 'Hgh' is not a word of this "
                                "column in any interface language; channel 5: bandwidth '' is "
                                "not a word of this column in any interface language; channel 5: "
                                "scan add 'on' is not a word of this column in any interface "
                                "language"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("kept"));
    }

    // Export then import gives back every channel, in either language and
    // number format, but for the columns the list does not carry, which take
    // the new-channel defaults.
    void roundTripGivesBackTheChannels_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("simplified Chinese") << 1 << "C";
        QTest::newRow("English") << 2 << "C";
        QTest::newRow("decimal comma") << 2 << "de_DE";
    }
    void roundTripGivesBackTheChannels()
    {
        QFETCH(int, language);
        QFETCH(QString, locale);
        // Under de_DE the cells and the exported numbers may use other separators, and the round
        // trip must still give the same cells.
        QLocale::setDefault(QLocale(locale));
        Workspace ws;
        startUp(ws, language);
        const LanguageTexts &w = ws.texts();
        const QStringList tones = {w.offWord, "67.0",  "254.1", "D023N",
                                   "D754I",   "100.0", "D411N", w.offWord};
        for (int row = 1; row <= CT::MaxChannels; ++row) {
            // 5 kHz and 6.25 kHz steps up to the band's upper edge.
            const double rx = row == CT::MaxChannels ? 470.0 : 400.0 + row * 4.00625;
            // Every fifth row has no transmit frequency, so row 15 is written with Duplex off. Of
            // the other rows, every third one transmits 5 MHz below, and the rest transmit on the
            // receive frequency, as rows 8 and 16 do.
            const QString tx = row % 5 == 0   ? QString()
                               : row % 3 == 0 ? LocaleNumber::fixed(rx - 5.0, 5)
                                              : LocaleNumber::fixed(rx, 5);
            // Columns 8 to 11 are set to on, off, compander, on, which differ from the new-channel
            // defaults, so the check below shows that they are reset.
            setCells(ws, row,
                     {LocaleNumber::fixed(rx, 5), tones.at(row % tones.size()), tx,
                      tones.at((row + row / 3) % tones.size()), row % 2 ? w.highWord : w.lowWord,
                      row % 4 ? w.wideWord : w.narrowWord, row % 6 ? w.onWord : w.offWord, w.onWord,
                      w.offWord, w.companderWord, w.onWord});
        }
        const QByteArray bytes = ChannelCsv::encode(ws);
        QVERIFY(bytes.contains("\r\n8,,432.050000,,0.000000,"));
        QVERIFY(bytes.contains("\r\n15,,460.093750,off,0.000000,"));
        QVERIFY(bytes.contains("\r\n16,,470.000000,,0.000000,"));

        Workspace back;
        startUp(back, language);
        const ChannelCsv::Import import = ChannelCsv::decode(bytes, back);
        QCOMPARE(english(import.problems), QStringList());
        ChannelCsv::apply(import, back);
        for (int row = 1; row <= CT::MaxChannels; ++row) {
            QStringList expected = cells(ws, row);
            // The list carries none of columns 8 to 11, so the expected row takes the defaults
            // there, in the words of the back workspace: on for Option9 and off for the others.
            for (int column = CT::Option8; column < CT::ColumnCount; ++column)
                expected[column - 1] =
                    column == CT::Option9 ? back.texts().onWord : back.texts().offWord;
            QCOMPARE(cells(back, row), expected);
        }
    }

    // The columns a list cannot carry: an import resets them, and names the
    // ones it would change. Kept on request where a channel's receive and
    // transmit frequencies stay those of the channel in its row.
    void keepsUncarriedColumnsWhereTheFrequenciesStay()
    {
        Workspace ws;
        startUp(ws);
        const QStringList options = {"ON", "OFF", "Comp", "ON"}; // none a default
        setCells(ws, 1,
                 QStringList{"440.00000", "OFF", "445.00000", "OFF", "High", "Wide", "ON"} +
                     options);
        setCells(ws, 2,
                 QStringList{"441.00000", "OFF", "441.00000", "OFF", "High", "Wide", "ON"} +
                     options);
        setCells(ws, 3,
                 QStringList{"442.00000", "OFF", "442.00000", "OFF", "High", "Wide", "ON"} +
                     options);
        setCells(ws, 4, QStringList{"443.00000", "OFF", "", "OFF", "High", "Wide", "ON"} + options);
        // Only busy lock differs from a new channel here; row 6 is emptied.
        setCells(ws, 5,
                 QStringList{"444.00000", "OFF", "444.00000", "OFF", "High", "Wide", "ON"} +
                     QStringList{"ON", "ON", "OFF", "OFF"});
        setCells(ws, 6,
                 QStringList{"446.00000", "OFF", "446.00000", "OFF", "High", "Wide", "ON"} +
                     options);
        // The list uses semicolons and decimal commas and has only five rows, so row 6 gets no
        // channel.
        const QByteArray list = "Frequency;Duplex;Offset;Tone;rToneFreq\n"
                                "440;+;5;Tone;67,0\n" // same frequencies, a tone
                                "441,025;;;;\n"       // another receive frequency
                                "442;-;1;;\n"         // another transmit frequency
                                "443;off;;;\n"        // neither transmits
                                "445;;;;\n";          // row 5 at another frequency
        const ChannelCsv::Import import = ChannelCsv::decode(list, ws);
        QCOMPARE(english(import.problems), QStringList());
        const QList<int> all = {CT::Option8, CT::Option9, CT::Privacy, CT::Option11};
        // All four columns are named either way. Rows 2 and 3 change frequency and hold
        // non-default values in every one of the four, so even with keeping requested they are
        // reset.
        QCOMPARE(ChannelCsv::resetColumns(import, ws), all);
        QCOMPARE(ChannelCsv::resetColumns(import, ws, true), all);

        Workspace kept;
        startUp(kept);
        for (int row = 1; row <= 6; ++row)
            setCells(kept, row, cells(ws, row));
        // Row 1 keeps its options and takes only the new transmit tone, because 440 + 5 still
        // gives 440 and 445. Row 4 keeps its options because receive stays 443 and neither version
        // transmits.
        ChannelCsv::apply(import, kept, true);
        QCOMPARE(cells(kept, 1),
                 QStringList({"440.00000", "OFF", "445.00000", "67.0", "High", "Wide", "ON"}) +
                     options);
        QCOMPARE(cells(kept, 2).mid(7), kNewOptions);
        QCOMPARE(cells(kept, 3).mid(7), kNewOptions);
        QCOMPARE(cells(kept, 4),
                 QStringList({"443.00000", "OFF", "", "OFF", "High", "Wide", "ON"}) + options);
        QCOMPARE(cells(kept, 5).mid(7), kNewOptions);
        // Row 6 lies beyond the list and is emptied, options included, even with keeping
        // requested.
        QCOMPARE(cells(kept, 6), QStringList(CT::ColumnCount - 1));

        // Without keeping, every row the list reaches ends with the new-channel defaults.
        ChannelCsv::apply(import, ws);
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(cells(ws, row).mid(7), kNewOptions);
    }

    // Only what would change counts: a new channel's words in another
    // language, rows the list does not reach and channels kept are no reset.
    void resetColumnsNameOnlyWhatChanges()
    {
        Workspace ws;
        startUp(ws);
        // Busy lock and PTT-ID off, tail elimination on, in simplified Chinese.
        setCells(ws, 1,
                 {"440.00000", "OFF", "440.00000", "OFF", "High", "Wide", "ON", "禁用", "启用",
                  "OFF", "禁用"});
        setCells(ws, 2,
                 {"441.00000", "OFF", "441.00000", "OFF", "High", "Wide", "ON", "OFF", "ON",
                  "scrambler", "OFF"});
        setCells(ws, 3,
                 {"442.00000", "OFF", "442.00000", "OFF", "High", "Wide", "ON", "ON", "ON", "OFF",
                  "OFF"});
        // Only rows 1 and 2 are in the list. Row 3 holds non-default values but lies beyond the
        // list, and it is not counted.
        const ChannelCsv::Import import =
            ChannelCsv::decode("Frequency\n440.000000\n441.000000\n", ws);
        // Row 1's Chinese words equal the defaults, and row 2 differs from them only in privacy,
        // so Privacy alone is named. With keeping, both rows keep their frequencies, and nothing
        // is named.
        QCOMPARE(ChannelCsv::resetColumns(import, ws), QList<int>{CT::Privacy});
        QCOMPARE(ChannelCsv::resetColumns(import, ws, true), QList<int>());
    }

    // Every problem with its line; a row with a bad tone only is imported
    // with that tone off, any other problem leaves its row out, and nothing
    // is moved into the band.
    void problemsNameTheirLines()
    {
        Workspace ws;
        startUp(ws);
        const ChannelCsv::Import import = importFile(ws, "problems.csv");
        const QString out = QStringLiteral("; the row is left out");
        const QString off = QStringLiteral("; imported with this tone off");
        // Tone-only problems end with the tone turned off, and every other problem ends with the
        // row left out. Lines with no problem, such as 2 and 19, do not appear.
        QCOMPARE(english(import.problems),
                 QStringList({
                     "line 3: 146.520 MHz lies outside the band 400-470MHz" + out,
                     "line 4: 462.127 MHz is not on a 5 kHz or 6.25 kHz step" + out,
                     "line 5: Frequency '462.12S' is not a frequency in MHz" + out,
                     "line 6: Mode 'AM' has no equivalent in this radio" + out,
                     "line 7: Tone 'TSQL-R' has no equivalent in this radio" + out,
                     "line 8: Tone 'DTCS-R' has no equivalent in this radio" + out,
                     "line 9: rToneFreq '69.4' is not in the tone list" + off,
                     "line 10: DtcsCode '752' is not in the tone list" + off,
                     "line 11: cToneFreq '300.0' is not in the tone list" + off,
                     "line 12: Power 'Ultra' is not understood" + out,
                     "line 13: Skip 'X' is not understood" + out,
                     "line 14: 475.000 MHz lies outside the band 400-470MHz" + out,
                     "line 16: CrossMode 'Tone->Both' has no equivalent in this radio" + out,
                     "line 17: DtcsPolarity 'NX' is not understood" + off,
                     "line 18: Duplex 'x' has no equivalent in this radio" + out,
                     "line 30: more than 16 channels" + out,
                     "line 31: 145.500 MHz lies outside the band 400-470MHz" + out,
                 }));
        QCOMPARE(import.channels.size(), CT::MaxChannels);
        const QList<int> lines = {2, 9, 10, 11, 17, 19};
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(import.channels.at(i).line, lines.at(i));
        QCOMPARE(cells(ws, 1).mid(0, 4), QStringList({"462.12500", "OFF", "462.12500", "OFF"}));
        QCOMPARE(cells(ws, 2).mid(0, 4), QStringList({"440.00000", "OFF", "440.00000", "OFF"}));
        QCOMPARE(cells(ws, 3).mid(0, 4), QStringList({"440.00000", "OFF", "440.00000", "OFF"}));
        QCOMPARE(cells(ws, 4).mid(0, 4), QStringList({"440.00000", "OFF", "440.00000", "67.0"}));
        QCOMPARE(cells(ws, 5).mid(0, 4), QStringList({"440.00000", "OFF", "440.00000", "OFF"}));
        // From channel 6 on, only the first cell is compared, to place the later rows.
        QCOMPARE(cells(ws, 6).at(0), QStringLiteral("441.15000"));
        QCOMPARE(cells(ws, 16).at(0), QStringLiteral("441.40000"));

        // The box shows them in the interface language.
        QCOMPARE(
            import.problems.at(6).describe(LanguageTexts::builtIn().csv),
            QStringLiteral("第 9 行：rToneFreq 列的“69.4”不在亚音列表中，已导入，此亚音设为禁用"));
    }

    // Power by name or watts, Skip's three values, and the new-channel
    // defaults where a list has no such column or leaves it empty.
    void powerAndSkip_data()
    {
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QString>("powerCell");
        QTest::addColumn<QString>("scanCell");
        QTest::newRow("High, scanned") << "High"
                                       << ""
                                       << "High"
                                       << "ON";
        QTest::newRow("Low, skipped") << "Low"
                                      << "S"
                                      << "Low"
                                      << "OFF";
        // Watts become High or Low: 5.0W and 2 W give High, while 1W and 0.5W give Low. P in Skip
        // still counts as scanned.
        QTest::newRow("5.0W, priority") << "5.0W"
                                        << "P"
                                        << "High"
                                        << "ON";
        QTest::newRow("2 W") << "2 W"
                             << ""
                             << "High"
                             << "ON";
        QTest::newRow("1W") << "1W"
                            << ""
                            << "Low"
                            << "ON";
        QTest::newRow("0.5W") << "0.5W"
                              << ""
                              << "Low"
                              << "ON";
        QTest::newRow("Mid") << "Mid"
                             << ""
                             << "Low"
                             << "ON";
        // The short form Hi and a lowercase s are accepted as well.
        QTest::newRow("Hi, s") << "Hi"
                               << "s"
                               << "High"
                               << "OFF";
        // Empty Power and Skip give the new-channel defaults, High and scan add on.
        QTest::newRow("empty") << ""
                               << ""
                               << "High"
                               << "ON";
    }
    void powerAndSkip()
    {
        QFETCH(QString, power);
        QFETCH(QString, skip);
        QFETCH(QString, powerCell);
        QFETCH(QString, scanCell);
        Workspace ws;
        startUp(ws);
        // The values go into the list unquoted, so a value containing a comma would split the row.
        const QByteArray list =
            "Frequency,Power,Skip\n440.000000," + power.toUtf8() + ',' + skip.toUtf8() + '\n';
        const ChannelCsv::Import import = ChannelCsv::decode(list, ws);
        QCOMPARE(english(import.problems), QStringList());
        ChannelCsv::apply(import, ws);
        QCOMPARE(cells(ws, 1), QStringList({"440.00000", "OFF", "440.00000", "OFF", powerCell,
                                            "Wide", scanCell}) +
                                   kNewOptions);
    }

    // A file that is no such list at all, or cannot be read whole, stops the
    // import with one message.
    void wholeFileErrors_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "400-470MHz"
                                 << "File not found";
        QTest::newRow("no Frequency column")
            << QByteArray("Location,Name,Freq\r\n1,A,440.000000\r\n") << "400-470MHz"
            << "This is not a CHIRP channel list: its first line names no Frequency column; "
               "nothing was imported";
        // A channel file in the program's own format has no Frequency header, so it is refused the
        // same way.
        QTest::newRow("a channel file")
            << TestSupport::readFile(TestSupport::dataPath("files/example.q42")) << "400-470MHz"
            << "This is not a CHIRP channel list: its first line names no Frequency column; "
               "nothing was imported";
        QTest::newRow("quote never closed")
            << QByteArray("Frequency,Comment\n440.000000,ok\n441.000000,\"open,\n442.000000,x\n")
            << "400-470MHz"
            << "The quoted field that starts on line 3 is never closed";
        // Lines are appended until the size exceeds MaxFileBytes, so the content is just over the
        // limit.
        QByteArray large = "Frequency\r\n";
        while (large.size() <= ChannelCsv::MaxFileBytes)
            large += "440.000000\r\n";
        QTest::newRow("larger than 1 MiB")
            << large << "400-470MHz"
            << "The CSV file is larger than 1 MiB, far more than a channel list needs; nothing "
               "was imported";
        QTest::newRow("no band") << QByteArray("Frequency\n440.000000\n") << ""
                                 << "No band is selected, so the frequencies of the list cannot "
                                    "be checked; nothing was imported";
    }
    void wholeFileErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, band);
        QFETCH(QString, message);
        Workspace ws;
        ws.bands().add(band);
        // With an empty band name the index is set to -1, so no band is current.
        ws.bands().setCurrentIndex(band.isEmpty() ? -1 : 0);
        const QString path = m_dir.filePath(QStringLiteral("bad.csv"));
        // The file is removed first, so the "missing" row, which writes nothing, cannot find a
        // file left by an earlier row.
        QFile::remove(path);
        if (!content.isEmpty())
            QVERIFY(TestSupport::writeFile(path, content));
        // read alone must throw for each of these files. Nothing is applied.
        QCOMPARE(errorOf([&] { ChannelCsv::read(path, ws); }), message);
    }
};

// The tests show no windows, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestChannelCsv)
#include "tst_channelcsv.moc"
