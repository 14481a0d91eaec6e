/*
 * Checks ChannelTable, a 17-row, 12-column item model whose row 0 holds the headers and whose
 * column 0 holds the channel numbers. Each test builds a Fixture, puts text in a cell with setCell
 * or typeCell, makes a cell current, commits with sendallcell or sendcell, and reads cells back
 * with cell(column, row). The fixture's LanguageTexts supply the words that fill a new channel.
 * Its BandList supplies the band whose edges clamp each frequency. Failed conversions surface as a
 * thrown AppError.
 */
#include "core/base/AppError.h"
#include "core/base/BandList.h"
#include "core/base/LanguageTexts.h"
#include "core/channels/ChannelTable.h"

#include <QSignalSpy>
#include <QTest>

// The channel table's rules: frequency normalisation into the band, the three
// commit rules, and conversion errors that leave the cell as it was.
class TestChannelTable : public QObject
{
    Q_OBJECT

    LanguageTexts words() const
    {
        // The Chinese words a completed channel is expected to hold. For example,
        // newChannelIsCompleted expects offWord in column 2, highWord in column 5 and wideWord in
        // column 6.
        LanguageTexts t;
        t.offWord = QStringLiteral("禁用");
        t.onWord = QStringLiteral("启用");
        t.highWord = QStringLiteral("高功率");
        t.lowWord = QStringLiteral("低功率");
        t.wideWord = QStringLiteral("宽带");
        t.narrowWord = QStringLiteral("窄带");
        t.companderWord = QStringLiteral("压扩");
        t.scramblerWord = QStringLiteral("扰频");
        return t;
    }

    // The members are initialised in declaration order, so texts and bands are built before the
    // table that is constructed from them, and texts already holds the copied words by then.
    struct Fixture {
        LanguageTexts texts;
        BandList bands;
        ChannelTable table{texts, bands};
        explicit Fixture(const LanguageTexts &words,
                         const QString &band = QStringLiteral("400-470MHz"))
            : texts(words)
        {
            // A null band string leaves the list empty with no current band. The "no band
            // selected" and "commit fails without band" rows rely on this, and they pass QString()
            // explicitly because an empty default would not be null.
            if (!band.isNull()) {
                bands.add(band);
                bands.setCurrentIndex(0);
            }
            // Fills column 0 with the two-digit numbers "01" to "16", which later tests expect to
            // find there.
            table.labelRows();
        }
        // Reads every column of row r, so that whole rows can be compared before and after a
        // commit.
        QStringList row(int r) const
        {
            QStringList cells;
            for (int c = 0; c < ChannelTable::ColumnCount; ++c)
                cells << table.cell(c, r);
            return cells;
        }
    };

private Q_SLOTS:
    // Every stored value is nine characters with five decimals. Off-step inputs move up to a step
    // (438.503 becomes 438.50500, 438.5062 becomes 438.50625). Out-of-band inputs clamp to the
    // band edges, so 4 and 399.99 give 400.00000, and 438500000 is read as a number far above 470.
    void normalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "438.5"
                               << "438.50000";
        QTest::newRow("up to 5 kHz") << "438.503"
                                     << "438.50500";
        QTest::newRow("up to 6.25 kHz") << "438.5062"
                                        << "438.50625";
        QTest::newRow("up to 12.5 kHz") << "455.1234"
                                        << "455.12500";
        QTest::newRow("below band, small") << "4"
                                           << "400.00000";
        QTest::newRow("below band") << "399.99"
                                    << "400.00000";
        QTest::newRow("above band") << "470.1"
                                    << "470.00000";
        QTest::newRow("nine digits, no separator") << "438500000"
                                                   << "470.00000";
        QTest::newRow("already normalised") << "438.50625"
                                            << "438.50625";
        QTest::newRow("upper edge") << "470"
                                    << "470.00000";
        QTest::newRow("digits below 100 Hz dropped") << "400.00009"
                                                     << "400.00000";
        QTest::newRow("25 kHz step") << "438.525"
                                     << "438.52500";
    }
    // Commits a single cell with sendcell rather than through the current cell.
    void normalisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Fixture f(words());
        f.table.setCell(ChannelTable::RxFrequency, 3, typed);
        f.table.sendcell(ChannelTable::RxFrequency, 3);
        QCOMPARE(f.table.cell(ChannelTable::RxFrequency, 3), stored);
        QCOMPARE(stored.size(), 9);
    }

    // Committing the receive frequency of an empty row completes it. The transmit frequency copies
    // the receive one and the other columns take default words.
    void newChannelIsCompleted()
    {
        Fixture f(words());
        f.table.setCell(1, 2, QStringLiteral("438.5"));
        f.table.setCurrentCell(1, 2);
        f.table.sendallcell();
        QCOMPARE(f.row(2), (QStringList{"02", "438.50000", "禁用", "438.50000", "禁用", "高功率",
                                        "宽带", "启用", "禁用", "启用", "禁用", "禁用"}));
    }

    // A complete channel whose receive frequency changes keeps its transmit
    // frequency: only a new channel copies column 1 into column 3.
    void changedFrequencyOfCompleteChannel_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("tx");
        QTest::newRow("receive") << 1 << "439.1"
                                 << "439.10000"
                                 << "438.50000";
        QTest::newRow("transmit") << 3 << "445.0031"
                                  << "438.50000"
                                  << "445.00500";
    }
    void changedFrequencyOfCompleteChannel()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, rx);
        QFETCH(QString, tx);
        // The channel is completed first, so the second commit changes a complete channel. In the
        // transmit row, 445.0031 still normalises to 445.00500.
        Fixture f(words());
        f.table.setCell(1, 4, QStringLiteral("438.5"));
        f.table.setCurrentCell(1, 4);
        f.table.sendallcell();
        f.table.setCell(column, 4, typed);
        f.table.setCurrentCell(column, 4);
        f.table.sendallcell();
        QCOMPARE(f.table.cell(1, 4), rx);
        QCOMPARE(f.table.cell(3, 4), tx);
        QCOMPARE(f.table.cell(2, 4), QStringLiteral("禁用"));
    }

    // Erasing the receive frequency of a complete channel clears every column except the number.
    void erasedReceiveFrequencyEmptiesRow()
    {
        Fixture f(words());
        f.table.setCell(1, 5, QStringLiteral("450"));
        f.table.setCurrentCell(1, 5);
        f.table.sendallcell();
        f.table.setCell(1, 5, QString());
        f.table.sendallcell();
        QStringList expected(ChannelTable::ColumnCount, QString());
        expected[0] = QStringLiteral("05");
        QCOMPARE(f.row(5), expected);
    }

    // Committing a word cell of a complete channel, or a transmit frequency
    // the user erased, changes nothing.
    void commitsThatChangeNothing_data()
    {
        // Covers every word column, 2 to 11, plus an erased transmit cell in column 3.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("eraseTransmit");
        for (int c = 2; c <= 11; ++c)
            QTest::addRow("column %d", c) << c << false;
        QTest::newRow("erased transmit frequency") << 3 << true;
    }
    void commitsThatChangeNothing()
    {
        QFETCH(int, column);
        QFETCH(bool, eraseTransmit);
        Fixture f(words());
        f.table.setCell(1, 7, QStringLiteral("438.5"));
        f.table.setCurrentCell(1, 7);
        f.table.sendallcell();
        // The power cell is changed without a commit before the snapshot, so the test shows that a
        // later commit neither restores its old word nor recompletes the row.
        f.table.setCell(5, 7, QStringLiteral("低功率"));
        if (eraseTransmit)
            f.table.setCell(3, 7, QString());
        const QStringList before = f.row(7);
        // A count of zero means no cell was rewritten at all, not even with the same text.
        QSignalSpy changes(&f.table, &QAbstractItemModel::dataChanged);
        f.table.setCurrentCell(column, 7);
        f.table.sendallcell();
        QCOMPARE(f.row(7), before);
        QCOMPARE(changes.count(), 0);
    }

    // Row 0 and column 0 are fixed. A commit on a header cell keeps its text, and clearAllChannels
    // keeps the headers and the numbers.
    void headerAndNumbersNeverChange()
    {
        Fixture f(words());
        f.table.setCell(1, 0, QStringLiteral("接收频率"));
        f.table.setCurrentCell(1, 0);
        f.table.sendallcell();
        f.table.setCurrentCell(3, 0);
        f.table.sendallcell();
        QCOMPARE(f.table.cell(1, 0), QStringLiteral("接收频率"));
        f.table.clearAllChannels();
        for (int r = 1; r <= 16; ++r)
            QCOMPARE(f.table.cell(0, r), QString::asprintf("%.2d", r));
        QCOMPARE(f.table.cell(1, 0), QStringLiteral("接收频率"));
    }

    // A text that is no number, or a band whose edges are no numbers, raises
    // the conversion error and the cell keeps its text.
    void conversionErrorsKeepTheCell_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "400-470MHz"
                                 << "43a.5"
                                 << "'43a.5' is not a valid floating point value";
        QTest::newRow("two separators") << "400-470MHz"
                                        << "438.5.1"
                                        << "'438.5.1' is not a valid floating point value";
        // With no band the band edges cannot be read, so the message quotes an empty text as the
        // integer that failed.
        QTest::newRow("no band selected") << QString() << "438.5"
                                          << "'' is not a valid integer value";
        // A band name with no numeric edges fails the same way and is quoted whole.
        QTest::newRow("band without edges") << "UHF"
                                            << "438.5"
                                            << "'UHF' is not a valid integer value";
    }
    void conversionErrorsKeepTheCell()
    {
        QFETCH(QString, band);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f(words(), band);
        f.table.setCell(1, 1, typed);
        f.table.setCurrentCell(1, 1);
        try {
            f.table.sendallcell();
            QFAIL("no conversion error");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), message);
        }
        // After the throw the typed text stays as it is, and column 2 stays empty, so the channel
        // was not completed.
        QCOMPARE(f.table.cell(1, 1), typed);
        QCOMPARE(f.table.cell(2, 1), QString());
    }

    // A typed text stays pending until a commit completes it; a commit that
    // fails keeps it pending, and once the cell is left or overwritten by
    // something else there is nothing of it left to commit.
    void typedCellIsPendingUntilCommitted_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("pending");
        QTest::newRow("nothing after") << "400-470MHz"
                                       << "" << true;
        QTest::newRow("committed") << "400-470MHz"
                                   << "commit" << false;
        QTest::newRow("commit fails without band") << QString() << "commit" << true;
        QTest::newRow("current cell moved") << "400-470MHz"
                                            << "move" << false;
        QTest::newRow("cell overwritten") << "400-470MHz"
                                          << "overwrite" << false;
        QTest::newRow("channel deleted") << "400-470MHz"
                                         << "clear" << false;
    }
    // typeCell marks the cell as pending, unlike setCell. Each row then checks whether something
    // still counts as typed after one follow-up action.
    void typedCellIsPendingUntilCommitted()
    {
        QFETCH(QString, band);
        QFETCH(QString, after);
        QFETCH(bool, pending);
        Fixture f(words(), band);
        f.table.setCurrentCell(1, 3);
        QVERIFY(!f.table.hasTypedCell());
        f.table.typeCell(1, 3, QStringLiteral("438.5"));
        QCOMPARE(f.table.cell(1, 3), QStringLiteral("438.5"));
        if (after == "commit") {
            try {
                f.table.sendallcell();
            } catch (const AppError &) {
                QVERIFY(band.isNull());
            }
        } else if (after == "move") {
            f.table.setCurrentCell(2, 3);
        } else if (after == "overwrite") {
            f.table.setCell(1, 3, QStringLiteral("440.00000"));
        } else if (after == "clear") {
            f.table.clearChannel(3);
        }
        QCOMPARE(f.table.hasTypedCell(), pending);
    }

    // Before any language is applied the words are empty: a new channel gets
    // empty word cells and is completed again at every commit.
    void emptyWordsLeaveChannelIncomplete()
    {
        // A default LanguageTexts holds empty words, so the word cells of a new channel stay
        // empty.
        Fixture f{LanguageTexts()};
        f.table.setCell(1, 1, QStringLiteral("438.5"));
        f.table.setCurrentCell(1, 1);
        f.table.sendallcell();
        QCOMPARE(f.table.cell(3, 1), QStringLiteral("438.50000"));
        QCOMPARE(f.table.cell(2, 1), QString());
        // The current cell is still (1, 1). Because the channel counts as new while its words are
        // empty, this commit copies the receive frequency over the typed 440 again.
        f.table.setCell(3, 1, QStringLiteral("440"));
        f.table.sendallcell();
        QCOMPARE(f.table.cell(3, 1), QStringLiteral("438.50000"));
    }

    // A two-state cell flips by what its word means, in whichever language
    // it is; any other text becomes the first word. The result is always a
    // word in force.
    void toggleFlipsByMeaning_data()
    {
        // Each row gives the text in the cell and the expected word after one toggle. Written
        // English and traditional forms are recognised by meaning, but the result is always in the
        // fixture's words.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flipped");
        QTest::newRow("high") << 5 << "高功率"
                              << "低功率";
        QTest::newRow("English high") << 5 << "High"
                                      << "低功率";
        QTest::newRow("English low") << 5 << "Low"
                                     << "高功率";
        QTest::newRow("traditional wide") << 6 << "寬帶"
                                          << "窄带";
        QTest::newRow("English narrow") << 6 << "Narrow"
                                        << "宽带";
        QTest::newRow("English OFF") << 7 << "OFF"
                                     << "启用";
        QTest::newRow("traditional ON") << 11 << "啟用"
                                        << "禁用";
        // "Hgh" matches no word, so column 8 takes its first word, the off word.
        QTest::newRow("no word") << 8 << "Hgh"
                                 << "禁用";
        // "High" is a word of column 5, not of column 6, so column 6 treats it as unknown and
        // takes the wide word.
        QTest::newRow("word of another column") << 6 << "High"
                                                << "宽带";
    }
    void toggleFlipsByMeaning()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, flipped);
        Fixture f(words());
        f.table.setCell(column, 2, text);
        f.table.toggleCell(column, 2);
        QCOMPARE(f.table.cell(column, 2), flipped);
    }

    // The model API is index(row, column), the reverse of the cell(column, row) order used above.
    // index(3, 4) is therefore row 3, column 4.
    void gridModelShowsTextsCentredAndFixedCellsUnselectable()
    {
        Fixture f(words());
        QCOMPARE(f.table.rowCount(), 17);
        QCOMPARE(f.table.columnCount(), 12);
        QCOMPARE(f.table.data(f.table.index(16, 0)).toString(), QStringLiteral("16"));
        QCOMPARE(f.table.data(f.table.index(3, 4), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        // Header cells in row 0 and number cells in column 0 cannot be selected, but channel cells
        // can.
        QVERIFY(!(f.table.flags(f.table.index(0, 3)) & Qt::ItemIsSelectable));
        QVERIFY(!(f.table.flags(f.table.index(5, 0)) & Qt::ItemIsSelectable));
        QVERIFY(f.table.flags(f.table.index(5, 5)) & Qt::ItemIsSelectable);
    }
};

// Runs on a core application without widgets, because only the model is exercised.
QTEST_GUILESS_MAIN(TestChannelTable)
#include "tst_channeltable.moc"
