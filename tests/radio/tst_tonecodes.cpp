/*
 * Checks ToneCodes against the tone tables of ToneList through Qt Test data-driven slots: each
 * *_data slot builds rows of input and expected result, and the slot of the same name without the
 * suffix fetches each row and compares. The lookups turn a tone's whole hertz or DCS digits into a
 * two-digit upper-case hex index counted from 1, or an empty string when nothing matches. The
 * encoders append a kind byte to that index, and sendCTC decodes a four-character code back to
 * tone text. The off member is the OFF word given to every encoder and decoder, except where a row
 * brings its own.
 */
#include "core/channels/ToneList.h"
#include "core/radio/ToneCodes.h"

#include <QTest>

// The radio's tone codes: the CTCSS and DCS lookups, the receive and transmit
// encoders of a tone cell, and the decoder of a received code.
class TestToneCodes : public QObject
{
    Q_OBJECT

    const QString off = QStringLiteral("禁用");

private Q_SLOTS:
    // Rows cover the first and last tones, frequencies of two and three digits, and an index that
    // needs hex letters. The rest fall between, below or above the table, or are zero or -1, and
    // all of them expect an empty string.
    void ctcssLookup_data()
    {
        QTest::addColumn<int>("wholeHertz");
        QTest::addColumn<QString>("index");
        QTest::newRow("63 first") << 63 << "01";
        QTest::newRow("67") << 67 << "02";
        // 100 Hz is the fourteenth tone, so its index 14 is written 0E. The last index, 33, means
        // the table holds 51 tones.
        QTest::newRow("100 three digits") << 100 << "0E";
        QTest::newRow("151 upper-case hex") << 151 << "1A";
        QTest::newRow("254 last") << 254 << "33";
        QTest::newRow("68 between tones") << 68 << "";
        QTest::newRow("62 below") << 62 << "";
        QTest::newRow("255 above") << 255 << "";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("-1 (no number)") << -1 << "";
    }
    void ctcssLookup()
    {
        QFETCH(int, wholeHertz);
        QFETCH(QString, index);
        // The comparison is of exact text, so the case of the hex letters and the two-digit
        // padding are part of what is checked.
        QCOMPARE(ToneCodes::CAL_ctc(wholeHertz), index);
    }

    void dcsLookup_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("index");
        QTest::newRow("017 first") << 17 << "01";
        QTest::newRow("023") << 23 << "02";
        QTest::newRow("050 tenth") << 50 << "0A";
        QTest::newRow("051") << 51 << "0B";
        // 6B is 107, the size of the DCS table; it matches the bases 51 and 158 of
        // everyToneListEntryRoundTrips (158 - 51 = 107).
        QTest::newRow("754 last") << 754 << "6B";
        // The digits are read as a decimal number, not as octal: 19 is 023
        // in octal but no code.
        QTest::newRow("19 (023 octal)") << 19 << "";
        // 24 lies inside the range of the codes but is none of them, so the lookup goes by
        // membership, not by range.
        QTest::newRow("024 not a code") << 24 << "";
        QTest::newRow("755") << 755 << "";
        QTest::newRow("0") << 0 << "";
    }
    void dcsLookup()
    {
        QFETCH(int, code);
        QFETCH(QString, index);
        QCOMPARE(ToneCodes::CAL_dcs(code), index);
    }

    // Every tone of the tables is found by its own key at its own position.
    void lookupsFindEveryTone()
    {
        // Each tone text is cut at its point and the whole part is looked up. If two tones shared
        // a whole part, the lookup could give only one index and this loop would fail.
        const QStringList &tones = ToneList::ctcssTones();
        for (int i = 0; i < tones.size(); ++i) {
            const int wholeHertz = tones.at(i).section(QLatin1Char('.'), 0, 0).toInt();
            QCOMPARE(ToneCodes::CAL_ctc(wholeHertz), QString::asprintf("%02X", i + 1));
        }
        // The code texts are read with toInt, which takes a leading zero as decimal, so "017"
        // gives 17, the same key that dcsLookup uses.
        const QStringList &codes = ToneList::dcsCodes();
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(ToneCodes::CAL_dcs(codes.at(i).toInt()), QString::asprintf("%02X", i + 1));
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("receive");
        QTest::addColumn<QString>("transmit");
        // Receive codes end in F1 for CTCSS, F2 for normal DCS, FA for inverted DCS and F0 for no
        // tone. The transmit ends F5, F6, FE and F4 are 4 more in each row.
        QTest::newRow("67.0") << "67.0"
                              << "02F1"
                              << "02F5";
        QTest::newRow("100.0") << "100.0"
                               << "0EF1"
                               << "0EF5";
        QTest::newRow("254.1") << "254.1"
                               << "33F1"
                               << "33F5";
        QTest::newRow("63.0") << "63.0"
                              << "01F1"
                              << "01F5";
        QTest::newRow("D017N") << "D017N"
                               << "01F2"
                               << "01F6";
        QTest::newRow("D023I") << "D023I"
                               << "02FA"
                               << "02FE";
        QTest::newRow("D754I") << "D754I"
                               << "6BFA"
                               << "6BFE";
        // Text that is empty or only blanks codes as no tone, with FF in the place of the index.
        QTest::newRow("empty") << ""
                               << "FFF0"
                               << "FFF4";
        QTest::newRow("blanks") << "   "
                                << "FFF0"
                                << "FFF4";
        QTest::newRow("OFF word") << off << "FFF0"
                                  << "FFF4";
        QTest::newRow("OFF word in blanks") << " " + off + "\t"
                                            << "FFF0"
                                            << "FFF4";
        // Tabs, carriage returns and newlines around a tone are dropped before matching.
        QTest::newRow("tone in blanks and controls") << "\t67.0 \r\n"
                                                     << "02F1"
                                                     << "02F5";
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QString, receive);
        QFETCH(QString, transmit);
        QCOMPARE(ToneCodes::writeRxcode(text, off), receive);
        QCOMPARE(ToneCodes::writeTxcode(text, off), transmit);
        // hasCode holds for every row, the no-tone rows included.
        QVERIFY(ToneCodes::hasCode(text, off));
    }

    // Texts outside the tone list have no code, and hasCode reports them.
    void textWithoutCode_data()
    {
        // Matching is exact and case-sensitive. A CTCSS tone needs its decimal and its exact
        // decimal digit, and DCS needs three digits and a polarity letter.
        QTest::addColumn<QString>("text");
        QTest::newRow("lower-case DCS") << "d023n";
        QTest::newRow("lower-case polarity") << "D023n";
        QTest::newRow("whole part of a tone, other decimal") << "67.5";
        QTest::newRow("DCS digits of no code") << "D024N";
        QTest::newRow("DCS with two digits") << "D23N";
        QTest::newRow("no number") << "abc";
        QTest::newRow("CTCSS without decimal") << "67";
        // The OFF word counts only as the whole trimmed text.
        QTest::newRow("off word inside other text") << off + "x";
        QTest::newRow("lower-case English OFF") << "off";
        QTest::newRow("another word of a language file") << "ON";
    }
    void textWithoutCode()
    {
        QFETCH(QString, text);
        QCOMPARE(ToneCodes::writeRxcode(text, off), QString());
        QCOMPARE(ToneCodes::writeTxcode(text, off), QString());
        QVERIFY(!ToneCodes::hasCode(text, off));
    }

    // The OFF word of every language, and the given one of a user's own
    // language, is no tone whatever OFF word is in force; a decode gives
    // the word in force.
    void offWordOfEveryLanguageIsNone_data()
    {
        QTest::addColumn<QString>("offWord");
        QTest::addColumn<QString>("text");
        const QStringList inForce = {off, QStringLiteral("OFF"), QStringLiteral("AUS")};
        for (const QString &offWord : inForce) {
            // Both the default word and "OFF", with or without blanks, must read as no tone under
            // each of the three words in force.
            for (const QString &text : {off, QStringLiteral("OFF"), QStringLiteral(" OFF\t")}) {
                QTest::addRow("%s under %s", qPrintable(text), qPrintable(offWord))
                    << offWord << text;
            }
        }
        // A word outside that fixed set counts as no tone here because it is the word in force.
        QTest::newRow("own word") << QStringLiteral("AUS") << QStringLiteral("AUS");
    }
    void offWordOfEveryLanguageIsNone()
    {
        QFETCH(QString, offWord);
        QFETCH(QString, text);
        QCOMPARE(ToneCodes::writeRxcode(text, offWord), ToneCodes::noneReceiveCode());
        QCOMPARE(ToneCodes::writeTxcode(text, offWord), ToneCodes::noneTransmitCode());
        // Decoding FFF0 must give the word in force, not the previous cell text "67.0".
        QCOMPARE(ToneCodes::sendCTC(QStringLiteral("FFF0"), offWord, QStringLiteral("67.0")),
                 offWord);
    }

    // Each entry of the tone list is coded with the index of its position
    // (CTCSS i at i, DCS normal at i + 51, inverted at i + 158), and every
    // code decodes back to its entry, in both columns.
    void everyToneListEntryRoundTrips()
    {
        // The loop starts at position 1, so entry 0 is not coded here.
        const QStringList entries = ToneList::entries(off);
        QCOMPARE(entries.size(), ToneList::EntryCount);
        for (int position = 1; position < entries.size(); ++position) {
            const QString text = entries.at(position);
            // Position 51 gives index 33, the last CTCSS tone. Position 52 gives 52 - 51 = 1, the
            // first normal DCS code, and position 159 gives 159 - 158 = 1, the first inverted one.
            const int base = position <= 51 ? 0 : position <= 158 ? 51 : 158;
            const QString index = QString::asprintf("%02X", position - base);
            const QString rx = ToneCodes::writeRxcode(text, off);
            const QString tx = ToneCodes::writeTxcode(text, off);
            QCOMPARE(rx.left(2), index);
            QCOMPARE(tx.left(2), index);
            // The previous text is empty, so a match proves that the text came from the code and
            // not from a fallback.
            QCOMPARE(ToneCodes::sendCTC(rx, off, QString()), text);
            QCOMPARE(ToneCodes::sendCTC(tx, off, QString()), text);
        }
    }

    void decode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text"); // "OFF" stands for the OFF word
        QTest::newRow("02F1") << "02F1"
                              << "67.0";
        QTest::newRow("02F5") << "02F5"
                              << "67.0";
        QTest::newRow("01F2") << "01F2"
                              << "D017N";
        QTest::newRow("6BFE") << "6BFE"
                              << "D754I";
        QTest::newRow("6BFA") << "6BFA"
                              << "D754I";
        QTest::newRow("33F1 last CTCSS") << "33F1"
                                         << "254.1";
        QTest::newRow("FFF0") << "FFF0"
                              << "OFF";
        QTest::newRow("FFF4") << "FFF4"
                              << "OFF";
        QTest::newRow("FFFF erased") << "FFFF"
                                     << "OFF";
        // "0201" still decodes as CTCSS: only the fourth character selects the kind.
        QTest::newRow("third character not examined") << "0201"
                                                      << "67.0";
        // The decoder accepts lower-case hex, although the encoders write upper case.
        QTest::newRow("lower-case digits") << "6bfe"
                                           << "D754I";
        // An index byte outside its table reads as no tone.
        QTest::newRow("CTCSS index 00") << "00F1"
                                        << "OFF";
        QTest::newRow("CTCSS index 34") << "34F1"
                                        << "OFF";
        QTest::newRow("DCS index 00") << "00F2"
                                      << "OFF";
        QTest::newRow("DCS index 6C") << "6CF6"
                                      << "OFF";
        QTest::newRow("inverted index 6C") << "6CFA"
                                           << "OFF";
        // FF with kind 5 is still no tone, because FF is outside the CTCSS table.
        QTest::newRow("CTCSS index FF") << "FFF5"
                                        << "OFF";
    }
    void decode()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        // "OFF" in the data stands for the word in force. No row expects the previous text
        // "previous", so each of these codes must resolve to a text.
        const QString expected = text == QLatin1String("OFF") ? off : text;
        QCOMPARE(ToneCodes::sendCTC(code, off, QStringLiteral("previous")), expected);
    }

    void unknownKindKeepsTheCell_data()
    {
        QTest::addColumn<QString>("code");
        // Kinds 3, 7, 8, 9, B, C and D are none of the kinds that decode_data uses (0, 1, 2, 4, 5,
        // 6, A, E, F), so the cell keeps its text.
        for (const char *code : {"0203", "0207", "0208", "0209", "020B", "020C", "020D"})
            QTest::newRow(code) << QString::fromLatin1(code);
        // A non-hex character or a code of only three characters also leaves the cell as it was.
        QTest::newRow("not hex") << "02FX";
        QTest::newRow("too short") << "02F";
    }
    void unknownKindKeepsTheCell()
    {
        QFETCH(QString, code);
        QCOMPARE(ToneCodes::sendCTC(code, off, QStringLiteral("D023N")), QStringLiteral("D023N"));
    }
};

// The tests compare only strings, so the runner needs no GUI application.
QTEST_GUILESS_MAIN(TestToneCodes)
#include "tst_tonecodes.moc"
