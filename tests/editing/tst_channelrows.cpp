/*
 * Qt Test cases for ChannelRows. Its copyText turns chosen rows of a ChannelTable into
 * tab-separated clipboard text, and its read parses such text into a Paste of 11-cell rows. read
 * checks frequencies against the chosen band of a BandList and turns tones and words into the
 * forms LanguageTexts holds. apply writes a Paste into the table from a given row and returns the
 * last row written. Each case builds a Fixture whose table, band list and texts feed those calls;
 * refusals arrive as an AppError naming the line and problem, and snapshots show the table was
 * left untouched.
 */
#include "core/base/AppError.h"
#include "core/base/BandList.h"
#include "core/base/LanguageTexts.h"
#include "core/channels/ChannelTable.h"
#include "core/editing/ChannelRows.h"

#include <QLocale>
#include <QTest>

// Channel rows through clipboard text: the grid's own copy read back, rows
// from a spreadsheet, and pastes refused whole with the line at fault.
class TestChannelRows : public QObject
{
    Q_OBJECT

    struct Fixture {
        // Members are initialized in declaration order, so texts and bands exist before table is
        // built from them; moving table above them would pass it objects not yet constructed.
        LanguageTexts texts = LanguageTexts::builtIn();
        BandList bands;
        ChannelTable table{texts, bands};
        explicit Fixture(const QString &band = QStringLiteral("400-470MHz"))
        {
            // An empty band name leaves the list without a band, the case in which read refuses
            // any frequency; otherwise the given band becomes the current one at index 0.
            if (!band.isEmpty()) {
                bands.add(band);
                bands.setCurrentIndex(0);
            }
            table.labelRows();
        }
        // A channel as the grid completes one typed in.
        void addChannel(int row, const QString &rx)
        {
            // Same three steps as a typed entry: set the receive frequency, commit it with
            // sendcell, then let the table fill the other cells with its new-channel defaults;
            // spreadsheetText uses the result as the reference for a line that gives only a
            // frequency.
            table.setCell(ChannelTable::RxFrequency, row, rx);
            table.sendcell(ChannelTable::RxFrequency, row);
            table.fillNewChannelDefaults(row);
        }
        QStringList row(int r) const
        {
            QStringList cells;
            // Column 0 is skipped, so the list holds the 11 cells in the order of a Paste row and
            // of a spreadsheet line without its number, the receive frequency first.
            for (int c = 1; c < ChannelTable::ColumnCount; ++c)
                cells << table.cell(c, r);
            return cells;
        }
        QList<QStringList> rows() const
        {
            // Takes every row from 0 to RowCount - 1, header row included, so a refused paste can
            // be shown to have changed nothing anywhere.
            QList<QStringList> all;
            for (int r = 0; r < ChannelTable::RowCount; ++r)
                all << row(r);
            return all;
        }
    };

    // Paste rows are fixed arrays of 11 strings; turning one into a QStringList lets QCOMPARE
    // check it against row() or a literal list.
    static QStringList cells(const std::array<QString, 11> &row)
    {
        return QStringList(row.begin(), row.end());
    }

private Q_SLOTS:
    // Qt Test calls cleanup after every test function, so the German default locale set in
    // systemSeparator does not change number formats in the cases that run after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Two rows copied and pasted into rows 10 and 11 come back cell for
    // cell, an unused one included, over channels that were there before.
    void copyReadApplyRoundTrip_data()
    {
        // Row 0 gets either the Chinese column names or stays empty; both must still give a first
        // line that read recognises as a header and skips.
        QTest::addColumn<bool>("withHeader");
        QTest::newRow("header row filled") << true;
        QTest::newRow("header row empty") << false;
    }
    void copyReadApplyRoundTrip()
    {
        QFETCH(bool, withHeader);
        Fixture f;
        if (withHeader) {
            const QStringList header{"信道",     "接收频率", "接收亚音", "发射频率",
                                     "发射亚音", "发射功率", "带宽",     "扫描添加",
                                     "繁忙锁定", "尾音消除", "加密",     "PTT-ID"};
            for (int c = 0; c < ChannelTable::ColumnCount; ++c)
                f.table.setCell(c, 0, header.at(c));
        }
        // Row 2 gets a channel with most columns set by hand, so the round trip compares chosen
        // values rather than only defaults.
        f.addChannel(2, QStringLiteral("438.50625"));
        f.table.setCell(ChannelTable::TxFrequency, 2, QStringLiteral("431.12500"));
        f.table.setCell(ChannelTable::RxTone, 2, QStringLiteral("67.0"));
        f.table.setCell(ChannelTable::TxTone, 2, QStringLiteral("D754I"));
        f.table.setCell(ChannelTable::Power, 2, f.texts.lowWord);
        f.table.setCell(ChannelTable::Bandwidth, 2, f.texts.narrowWord);
        f.table.setCell(ChannelTable::Option7, 2, f.texts.offWord);
        f.table.setCell(ChannelTable::Privacy, 2, f.texts.scramblerWord);
        f.table.setCell(ChannelTable::Option11, 2, f.texts.onWord);
        // Channels already in rows 10 and 11 are what the paste must overwrite, row 11 included,
        // which the unused row 5 then empties.
        f.addChannel(10, QStringLiteral("460"));
        f.addChannel(11, QStringLiteral("461"));

        // The rows are given as 5 then 2, yet the text lists 02 before 05, so copyText writes rows
        // in ascending order; each line starts with the two-digit row number, and an unused row
        // gives that number followed by 11 tabs.
        const QString text = ChannelRows::copyText(f.table, {5, 2});
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4); // header, 02, 05, and the empty text after the last end
        QCOMPARE(lines.at(1), "02\t" + f.row(2).join(QLatin1Char('\t')));
        QCOMPARE(lines.at(2), QStringLiteral("05") + QString(11, QLatin1Char('\t')));
        QVERIFY(lines.at(3).isEmpty());

        // read drops the header line and keeps two rows, the second one made of 11 empty strings.
        const ChannelRows::Paste paste = ChannelRows::read(text, f.texts, f.bands);
        // Starting at row 10 with two rows, apply writes rows 10 and 11 and returns 11, the last
        // row written.
        QCOMPARE(ChannelRows::apply(paste, f.table, 10), 11);
        QCOMPARE(f.row(10), f.row(2));
        QCOMPARE(f.row(11), QStringList(11, QString()));
        // Column 0 keeps showing the row's own number 10, not the 02 that started the copied line.
        QCOMPARE(f.table.cell(0, 10), QStringLiteral("10"));
    }

    // The first line is a header when its receive frequency is a word,
    // whatever the rest of it holds, or when it is the grid's own header line
    // without column names; a first line with a frequency or a channel
    // number is a channel.
    void headerLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("English, short") << "RX Freq\tRX Tone\n438.5\n" << 1;
        // Ten tabs make 11 fields; a line of 12 fields carries the channel number first. In
        // "digits in other fields" that gives "CH 1", "RX Freq", "TX 2" and nine empty fields: the
        // second field is a word, so the line is a header despite the digits around it.
        const QString tenTabs(10, QLatin1Char('\t'));
        QTest::newRow("Chinese, full")
            << "信道\t接收频率\t接收亚音" + tenTabs.left(9) + "\n01\t438.5" + tenTabs + "\n"
            << 1;
        QTest::newRow("digits in other fields")
            << "CH 1\tRX Freq\tTX 2" + tenTabs.left(9) + "\n438.5\n"
            << 1;
        QTest::newRow("channel first") << "438.5\n439\n" << 2;
        QTest::newRow("numbered channel first") << "01\t438.5" + tenTabs + "\n" << 1;
        // Eleven tabs and no text give 12 empty fields, the shape copyText produces for an empty
        // row 0, and read takes it as a header.
        QTest::newRow("copy without column names") << tenTabs + "\t\n01\t438.5" + tenTabs + "\n"
                                                   << 1;
        // An empty first line is an unused channel, not a header, so the frequency after it makes
        // two rows.
        QTest::newRow("empty spreadsheet row first") << "\n438.5\n" << 2;
        // Unlike the nameless header, this 12-field line starts with a number, so it is the unused
        // channel 05 and not a header.
        QTest::newRow("unused channel first") << "05" + tenTabs + "\t\n438.5\n" << 2;
        QTest::newRow("header alone") << "RX Freq\n" << 0;
        // Any negative count marks text that read must refuse rather than parse.
        QTest::newRow("header only in the first line") << "438.5\nRX Freq\n" << -2;
    }
    void headerLine()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        Fixture f;
        if (rows < 0) {
            // Further down, a header is a frequency that is none.
            QVERIFY_THROWS_EXCEPTION(AppError, ChannelRows::read(text, f.texts, f.bands));
            return;
        }
        QCOMPARE(ChannelRows::read(text, f.texts, f.bands).rows.size(), rows);
    }

    // Text as spreadsheets copy it: CRLF line ends, a header naming the
    // number column, 12-field and short lines (each with its number), quoted
    // and padded fields, empty rows, the words of other languages, the band
    // edges themselves.
    void spreadsheetText()
    {
        Fixture f;
        const QString text = QStringLiteral(
            "CH\tRX Freq\tRX Tone\tTX Freq\tTX Tone\tTX Power\tBandwidth\tScan Add\tBCL\tSTE\t"
            "Privacy\tPTT-ID\r\n"
            "7\t438.5\td023n\t439\t254.1\tLow\tNarrow\tOFF\tON\tOFF\tComp\tON\r\n"
            "8\t445.5\r\n"
            "\r\n"
            "10\t\t\t\r\n"
            "11\t  \"400\" \t OFF \t\t\"禁用\"\t\"低功率\"\t窄帶\t啟用\r\n"
            "12\t470\t\t\t\t\t\t\t\t\tscrambler\r\n");
        const ChannelRows::Paste paste = ChannelRows::read(text, f.texts, f.bands);
        // Six rows: the header is dropped, while the empty line and the line "10" with only empty
        // fields each still count as a row.
        QCOMPARE(paste.rows.size(), 6);

        const LanguageTexts &w = f.texts;
        // Frequencies come back with five decimals, the DCS code in upper case and each word in
        // the form LanguageTexts holds.
        QCOMPARE(cells(paste.rows.at(0)),
                 (QStringList{"438.50000", "D023N", "439.00000", "254.1", w.lowWord, w.narrowWord,
                              w.offWord, w.onWord, w.offWord, w.companderWord, w.onWord}));
        // A frequency alone: the table's own new-channel defaults.
        f.addChannel(1, QStringLiteral("445.5"));
        QCOMPARE(cells(paste.rows.at(1)), f.row(1));
        // An empty line and a line holding only a number and empty fields both become an unused
        // row of 11 empty cells.
        QCOMPARE(cells(paste.rows.at(2)), QStringList(11, QString()));
        QCOMPARE(cells(paste.rows.at(3)), QStringList(11, QString()));
        QCOMPARE(cells(paste.rows.at(4)),
                 (QStringList{"400.00000", w.offWord, "400.00000", w.offWord, w.lowWord,
                              w.narrowWord, w.onWord, w.offWord, w.onWord, w.offWord, w.offWord}));
        f.addChannel(1, QStringLiteral("470"));
        f.table.setCell(ChannelTable::Privacy, 1, w.scramblerWord);
        QCOMPARE(cells(paste.rows.at(5)), f.row(1));
    }

    // A tone, word or option as people type and spreadsheets show it: tones
    // without their decimal or with more zeros, DCS codes in any case, with
    // or without the D, the leading zeros or the polarity (normal when none
    // is given); words of every language in any letter case.
    void pasteForms_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cell");
        // A data function runs without a Fixture, so the expected words come from their own
        // builtIn() copy.
        const LanguageTexts w = LanguageTexts::builtIn();
        const int rx = ChannelTable::RxTone;
        const int tx = ChannelTable::TxTone;
        QTest::newRow("tone without its decimal") << rx << "67"
                                                  << "67.0";
        QTest::newRow("three-digit tone") << tx << "100"
                                          << "100.0";
        QTest::newRow("tone with zeros") << rx << "254.10"
                                         << "254.1";
        QTest::newRow("tone as the list") << rx << "88.5"
                                          << "88.5";
        QTest::newRow("DCS, short and lower case") << tx << "d23n"
                                                   << "D023N";
        QTest::newRow("DCS without polarity") << rx << "D754"
                                              << "D754N";
        QTest::newRow("DCS inverted, no D") << rx << "23i"
                                            << "D023I";
        QTest::newRow("DCS digits with the leading zero") << tx << "023"
                                                          << "D023N";
        // Plain 23 becomes D023N, whereas 72 and 114 are refused in badPasteIsRefused as possibly
        // a rounded tone; with the D written, as in d114, the code is taken as given.
        QTest::newRow("DCS digits far from every tone") << rx << "23"
                                                        << "D023N";
        QTest::newRow("DCS with a D near a tone") << rx << "d114"
                                                  << "D114N";
        QTest::newRow("tone off, lower case") << rx << "off" << w.offWord;
        QTest::newRow("tone off, Chinese") << tx << "禁用" << w.offWord;
        QTest::newRow("power, lower case") << int(ChannelTable::Power) << "low" << w.lowWord;
        QTest::newRow("power, upper case") << int(ChannelTable::Power) << "HIGH" << w.highWord;
        QTest::newRow("bandwidth, traditional")
            << int(ChannelTable::Bandwidth) << "寬帶" << w.wideWord;
        QTest::newRow("bandwidth, upper case")
            << int(ChannelTable::Bandwidth) << "NARROW" << w.narrowWord;
        QTest::newRow("option, lower case") << int(ChannelTable::Option8) << "on" << w.onWord;
        QTest::newRow("option, mixed case") << int(ChannelTable::Option7) << "oFf" << w.offWord;
        QTest::newRow("privacy, upper case")
            << int(ChannelTable::Privacy) << "SCRAMBLER" << w.scramblerWord;
        QTest::newRow("privacy, lower case")
            << int(ChannelTable::Privacy) << "comp" << w.companderWord;
    }
    void pasteForms()
    {
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(QString, cell);
        Fixture f;
        // For the receive tone, column 2, this gives one field holding 438.5 and then the tested
        // field, "438.5\t67"; every column used here is above 1, so fields[0] exists.
        QStringList fields(column - 1, QString()); // columns 1 to column - 1
        fields[0] = QStringLiteral("438.5");
        fields << field;
        const ChannelRows::Paste paste =
            ChannelRows::read(fields.join(QLatin1Char('\t')), f.texts, f.bands);
        QCOMPARE(paste.rows.size(), 1);
        // With no number column, field k of the line lands in cell k of the Paste row, which is
        // table column k + 1.
        QCOMPARE(paste.rows.at(0)[column - 1], cell);
    }

    // A header whose first field names the channel number column (in any
    // language and case) makes every line start with the number, short
    // lines too; without it a short line starts with the frequency.
    void numberColumnNamedByHeader_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("CH") << "CH\tRX Freq\tRX Tone" << true;
        QTest::newRow("No.") << "No.\tRX Freq" << true;
        QTest::newRow("Channel, lower case") << "channel\tRX Freq\tRX Tone\tTX Freq" << true;
        QTest::newRow("simplified Chinese") << "信道\t接收频率" << true;
        QTest::newRow("traditional Chinese") << "頻道\t接收頻率" << true;
        QTest::newRow("quoted") << "\"Ch.\"\t\"RX\"" << true;
        QTest::newRow("frequency first") << "RX Freq\tRX Tone" << false;
        QTest::newRow("another first column") << "Name\tRX Freq" << false;
    }
    void numberColumnNamedByHeader()
    {
        QFETCH(QString, header);
        QFETCH(bool, numbered);
        Fixture f;
        // With the number column, "4" and the lone tab are numbered lines with nothing else, so
        // both are unused rows and the 4 is not read as a frequency; without it, two empty lines
        // give the same four rows.
        const QString rows = numbered ? QStringLiteral("3\t438.5\t67\n4\n\t\n05\t439\r\n")
                                      : QStringLiteral("438.5\t67\n\n\n439\r\n");
        const ChannelRows::Paste paste =
            ChannelRows::read(header + "\r\n" + rows, f.texts, f.bands);
        QCOMPARE(paste.rows.size(), 4);
        // The empty transmit frequency takes the receive one, so the third cell also reads
        // 438.50000.
        QCOMPARE(cells(paste.rows.at(0)).mid(0, 3),
                 (QStringList{"438.50000", "67.0", "438.50000"}));
        QCOMPARE(cells(paste.rows.at(1)), QStringList(11, QString()));
        QCOMPARE(cells(paste.rows.at(2)), QStringList(11, QString()));
        QCOMPARE(paste.rows.at(3)[0], QStringLiteral("439.00000"));
    }

    // Lines ended by a lone CR, as old Mac spreadsheets copy them.
    void loneCrLineEnds()
    {
        Fixture f;
        // The header names the number column, so the lone "2" is a channel number with no fields,
        // an unused row between the two channels.
        const ChannelRows::Paste paste = ChannelRows::read(
            QStringLiteral("CH\tRX Freq\r1\t438.5\r2\r3\t439\r"), f.texts, f.bands);
        QCOMPARE(paste.rows.size(), 3);
        QCOMPARE(paste.rows.at(0)[0], QStringLiteral("438.50000"));
        QVERIFY(paste.rows.at(1)[0].isEmpty());
        QCOMPARE(paste.rows.at(2)[0], QStringLiteral("439.00000"));
    }

    // A system that writes the comma takes it as well as the point, in
    // frequencies and tones.
    void systemSeparator()
    {
        // German writes the decimal comma, which read must accept alongside the point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Fixture f;
        const ChannelRows::Paste paste =
            ChannelRows::read(QStringLiteral("438,5\t67,0\t438.5125\t100.0\n"), f.texts, f.bands);
        // Frequencies are written back with the locale's comma whichever separator was pasted,
        // while tones keep the point in both cases.
        QCOMPARE(paste.rows.at(0)[0], QStringLiteral("438,50000"));
        QCOMPARE(paste.rows.at(0)[1], QStringLiteral("67.0"));
        QCOMPARE(paste.rows.at(0)[2], QStringLiteral("438,51250"));
        QCOMPARE(paste.rows.at(0)[3], QStringLiteral("100.0"));
    }

    // Each bad paste is refused whole, naming its line and problem, and a
    // table filled by an earlier paste keeps every cell.
    void badPasteIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("problem");
        const QString band = QStringLiteral("400-470MHz");
        QTest::newRow("below the band")
            << "RX Freq\n438.5\n146.520\n"
            << band << 3 << "\"146.520\" is outside the band 400-470MHz";
        QTest::newRow("TX above the band")
            << "438.5\t\t470.0001" << band << 1 << "\"470.0001\" is outside the band 400-470MHz";
        QTest::newRow("letters") << "438.5\r\n\r\n43x.5\r\n"
                                 << band << 3 << "\"43x.5\" is not a frequency (RX frequency)";
        QTest::newRow("two separators")
            << "438.5\t\t438.5.5" << band << 1 << "\"438.5.5\" is not a frequency (TX frequency)";
        QTest::newRow("sign") << "-438.5" << band << 1
                              << "\"-438.5\" is not a frequency (RX frequency)";
        QTest::newRow("no band")
            << "\n438.5" << QString() << 2
            << "no band is chosen, so the frequency \"438.5\" cannot be checked";
        QTest::newRow("tone not in the list")
            << "438.5\tD999N" << band << 1 << "\"D999N\" is not a tone of the list (RX tone)";
        QTest::newRow("tone between the list's tones")
            << "438.5\t\t\t67.5" << band << 1 << "\"67.5\" is not a tone of the list (TX tone)";
        QTest::newRow("tone with a second decimal")
            << "438.5\t67.05" << band << 1 << "\"67.05\" is not a tone of the list (RX tone)";
        QTest::newRow("DCS code not in the list")
            << "438.5\td024n" << band << 1 << "\"d024n\" is not a tone of the list (RX tone)";
        QTest::newRow("DCS polarity of another kind")
            << "438.5\tD023X" << band << 1 << "\"D023X\" is not a tone of the list (RX tone)";
        // Digits that name a DCS code but may as well be a tone whose decimal
        // a spreadsheet cut off or rounded (114.8, 71.9).
        QTest::newRow("DCS code or a tone cut short")
            << "438.5\t\t\t114" << band << 1
            << "\"114\" may be the DCS code D114N or a rounded tone: write D114N, or the tone with "
               "its decimal (TX tone)";
        QTest::newRow("DCS code or a tone rounded up")
            << "438.5\t72" << band << 1
            << "\"72\" may be the DCS code D072N or a rounded tone: write D072N, or the tone with "
               "its decimal (RX tone)";
        // A doubled quote inside a quoted field stands for one quote, and the message shows the
        // field after that unquoting.
        QTest::newRow("quotes inside a quoted field")
            << "438.5\t\"D0\"\"23N\"" << band << 1
            << "\"D0\"23N\" is not a tone of the list (RX tone)";
        QTest::newRow("unknown power")
            << "RX\n438.5\n439\t\t\t\tMAX" << band << 3 << "\"MAX\" is not a power setting";
        QTest::newRow("word of another column")
            << "438.5\t\t\t\t\tON" << band << 1 << "\"ON\" is not a bandwidth setting";
        QTest::newRow("unknown privacy")
            << "438.5\t\t\t\t\t\t\t\t\tAES" << band << 1 << "\"AES\" is not a privacy setting";
        QTest::newRow("thirteen fields") << "438.5\n" + QString(12, QLatin1Char('\t')) << band << 2
                                         << "13 fields, but a line has 12 at most";
    }
    void badPasteIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, band);
        QFETCH(int, line);
        QFETCH(QString, problem);
        Fixture f(band);
        // With no band the earlier paste can hold only unused rows: the header, an empty line and
        // a line of three empty fields give two rows, written to rows 1 and 2.
        if (band.isEmpty()) {
            // Without a band only frequencies are refused; unused rows go in.
            const ChannelRows::Paste unused =
                ChannelRows::read(QStringLiteral("RX Freq\n\n\t\t\n"), f.texts, f.bands);
            QCOMPARE(ChannelRows::apply(unused, f.table, 1), 2);
        } else {
            // With a band, rows 1 and 2 get real channels, so finding them intact shows the
            // refused paste touched nothing.
            const ChannelRows::Paste good =
                ChannelRows::read(QStringLiteral("438.5\n439\t67.0\n"), f.texts, f.bands);
            QCOMPARE(ChannelRows::apply(good, f.table, 1), 2);
        }
        const QList<QStringList> before = f.rows();

        QString message;
        try {
            // If nothing is thrown the message stays empty, and the comparison below then fails.
            ChannelRows::apply(ChannelRows::read(text, f.texts, f.bands), f.table, 1);
        } catch (const AppError &error) {
            message = error.message();
        }
        QCOMPARE(message,
                 QStringLiteral("Line %1: %2; nothing was pasted.").arg(line).arg(problem));
        QCOMPARE(f.rows(), before);
    }

    // Rows run down from the first row; past the channel count nothing is
    // written.
    void rowsMustFitTheChannels_data()
    {
        QTest::addColumn<int>("channelCount");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow"); // 0: refused
        QTest::addColumn<QString>("message");
        // The paste is three rows (a channel, an unused row, a channel), so from row 14 it ends at
        // 16, while from row 15 it would need row 17, past 16 channels.
        QTest::newRow("fits at the end") << 16 << 14 << 16 << QString();
        QTest::newRow("one too many") << 16 << 15 << 0
                                      << "3 rows from CH15 down do not fit in the 16 channels; "
                                         "nothing was pasted.";
        QTest::newRow("fewer channels") << 8 << 6 << 8 << QString();
        QTest::newRow("past fewer channels") << 8 << 7 << 0
                                             << "3 rows from CH07 down do not fit in the 8 "
                                                "channels; nothing was pasted.";
    }
    void rowsMustFitTheChannels()
    {
        QFETCH(int, channelCount);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(QString, message);
        Fixture f;
        f.table.setChannelCount(channelCount);
        // Rows 1 to 16 get channels whatever the channel count, so the unused middle row has a
        // channel to clear and the row above the paste has one to keep.
        for (int row = 1; row <= 16; ++row)
            f.addChannel(row, QStringLiteral("450"));
        const ChannelRows::Paste paste =
            ChannelRows::read(QStringLiteral("438.5\n\n439"), f.texts, f.bands);
        const QList<QStringList> before = f.rows();
        if (lastRow == 0) {
            QString refused;
            try {
                ChannelRows::apply(paste, f.table, firstRow);
            } catch (const AppError &error) {
                refused = error.message();
            }
            QCOMPARE(refused, message);
            QCOMPARE(f.rows(), before);
            return;
        }
        QCOMPARE(ChannelRows::apply(paste, f.table, firstRow), lastRow);
        QCOMPARE(f.table.cell(ChannelTable::RxFrequency, firstRow), QStringLiteral("438.50000"));
        // The unused middle row of the paste removes the channel that was there.
        QVERIFY(!f.table.isInUse(firstRow + 1));
        QCOMPARE(f.table.cell(ChannelTable::RxFrequency, lastRow), QStringLiteral("439.00000"));
        // firstRow - 1 is the row just above the paste; its cells must still match the snapshot.
        QCOMPARE(f.row(firstRow - 1), before.at(firstRow - 1));
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, which is all these cases need as none
// of them shows a widget.
QTEST_GUILESS_MAIN(TestChannelRows)
#include "tst_channelrows.moc"
