/*
 * Tests Save, Open and New of channel files against a Workspace by turning its state into string
 * lists and comparing them or the saved bytes. Helpers change fixture files line by line
 * (withLine, asciiOnly, row1Line) and prepare workspaces: startUp gives the settings start-up
 * leaves, and disturb moves every setting away from them so a later New or Open shows what it
 * changed. Each test runs ChannelFile::save, open, encode or newConfiguration on one or two
 * workspaces. It then compares configuration(), state() or the bytes per line. errorOf turns a
 * thrown AppError into its message so failures compare as text, with an empty string for success.
 */
#include "core/base/AppError.h"
#include "core/files/ChannelFile.h"
#include "core/radio/MemoryMap.h"
#include "core/workspace/Workspace.h"
#include "support/CellTokens.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using FS = FunctionSettings;

namespace
{

// Reads a file under the test data's files/ folder and aborts the whole run on an empty result, so
// an empty fixture is treated like an absent one rather than passing as an empty file.
QByteArray fixture(const QString &name)
{
    const QByteArray bytes = TestSupport::readFile(TestSupport::dataPath("files/" + name));
    if (bytes.isEmpty())
        qFatal("fixture %s missing", qPrintable(name));
    return bytes;
}

// The file with line `number` (1-based) replaced; its CR LF stays.
QByteArray withLine(const QByteArray &file, int number, const QByteArray &line)
{
    QList<QByteArray> lines = file.split('\n');
    lines[number - 1] = line + '\r';
    return lines.join('\n');
}

// The file with every line cut before its first byte beyond ASCII (and the
// blank in front of it): only numbers are read from the lines that lose text.
QByteArray asciiOnly(const QByteArray &file)
{
    // A byte with its top bit set is the first byte of any GBK or UTF-8 character beyond ASCII.
    // trimmed() removes the blank before it and also the CR, so the CR is appended again. "CH01 |
    // 438.50000 | <word>\r" becomes "CH01 | 438.50000 |\r". Lines that are ASCII throughout keep
    // their CR untouched.
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray &line : lines) {
        const auto wide = std::find_if(line.begin(), line.end(), [](char c) { return c & 0x80; });
        if (wide != line.end()) {
            line.truncate(wide - line.begin());
            line = line.trimmed() + '\r';
        }
    }
    return lines.join('\n');
}

// Channel line 1 with a receive frequency and the text in one other column.
QString row1Line(const QString &text, int column)
{
    // Columns 0 and 1 are the label and receive frequency already written. Every later column gets
    // " | " and is empty unless it is `column`, and the closing " | " matches the fixture's lines,
    // which also end in a blank after the bar.
    QString line = QStringLiteral("CH01 | 438.50000");
    for (int c = 2; c < ChannelTable::ColumnCount; ++c)
        line += QStringLiteral(" | ") + (c == column ? text : QString());
    return line + QStringLiteral(" | ");
}

QStringList settings(const Workspace &ws)
{
    // One entry per list with its index and one per flag with 0 or 1, since bool prints as a
    // number, plus the long-press position and text. settingValue looks for entries such as "Open
    // Beep 0" in this list.
    QStringList s;
    const FS &f = ws.functions();
    for (int l = 0; l < FS::ListCount; ++l)
        s << FS::key(FS::List(l)) + ' ' + QString::number(f.index(FS::List(l)));
    for (int c = 0; c < FS::CheckCount; ++c)
        s << FS::key(FS::Check(c)) + ' ' + QString::number(f.isChecked(FS::Check(c)));
    s << QStringLiteral("Key Time %1 %2").arg(f.keyTimePosition()).arg(f.keyTimeText());
    return s;
}

// Rows 1 to 16, label and cells joined by "|".
QStringList channels(const Workspace &ws)
{
    // Column 0 holds the row label, so row 16 reads like "16|173.99375|...". Empty cells still add
    // a bar, so every row has the same number of fields.
    QStringList rows;
    for (int r = 1; r <= ChannelTable::MaxChannels; ++r) {
        QStringList cells;
        for (int c = 0; c < ChannelTable::ColumnCount; ++c)
            cells << ws.channels().cell(c, r);
        rows << cells.join('|');
    }
    return rows;
}

// Kept apart from configuration() because whether a list is enabled is not written to a channel
// file, yet Open may still change it.
QStringList enabledLists(const Workspace &ws)
{
    QStringList s;
    for (int l = 0; l < FS::ListCount; ++l)
        s << FS::key(FS::List(l)) + (ws.functions().isEnabled(FS::List(l)) ? " on" : " off");
    return s;
}

// What a channel file carries: model, band, every function setting, the cells.
QStringList configuration(const Workspace &ws)
{
    // The parts a save then open must bring back unchanged; the band counts by its text, so band
    // lists in another order still compare equal.
    return QStringList{QStringLiteral("TYPE %1").arg(ws.modelIndex()),
                       QStringLiteral("BAND ") + ws.bands().currentText()} +
           settings(ws) + channels(ws);
}

// Everything Open may change.
QStringList state(const Workspace &ws)
{
    // Adds the enabled lists, the caption and the whole band list with its selection, which Open
    // sets from the file without the file holding them as such.
    return configuration(ws) + enabledLists(ws) +
           QStringList{QStringLiteral("caption ") + ws.caption(),
                       QStringLiteral("bands %1 at %2")
                           .arg(ws.bands().items().join(','))
                           .arg(ws.bands().currentIndex())};
}

// As start-up leaves a workspace whose settings hold one band.
void startUp(Workspace &ws, const QStringList &bands = {QStringLiteral("400-470MHz")})
{
    // Every band is added before the first is selected. The rows are labelled and the model change
    // applied, as tests expect a freshly started workspace to be.
    for (const QString &band : bands)
        ws.bands().add(band);
    ws.bands().setCurrentIndex(0);
    ws.channels().labelRows();
    ws.applyModelChange();
}

// Every list, flag and the long-press time away from where they stand, the P1
// long-press list disabled by the short-press rule, and the given rows filled.
void disturb(Workspace &ws, const QList<int> &rows = {1, 16})
{
    // Each list moves one item on and wraps at its end. With 16 items, index 15 becomes 0 and 3
    // becomes 4; an index of -1 becomes 0.
    FS &f = ws.functions();
    for (int l = 0; l < FS::ListCount; ++l)
        f.setIndex(FS::List(l), (f.index(FS::List(l)) + 1) % f.valueCount(FS::List(l)));
    for (int c = 0; c < FS::CheckCount; ++c)
        f.setChecked(FS::Check(c), !f.isChecked(FS::Check(c)));
    // chooseIndex, unlike setIndex, applies the short-press rule, which is what leaves the P1
    // long-press list disabled.
    f.chooseIndex(FS::ShortKey0, 1);
    f.setKeyTime(23);
    const LanguageTexts &w = ws.texts();
    // Words of the language in force, mixed with a tone code and a character that is no word, so
    // both kinds pass through Save and Open.
    const QStringList words{w.offWord, QStringLiteral("D023N"), w.lowWord,      w.narrowWord,
                            w.onWord,  QStringLiteral("東"),    w.scramblerWord};
    // Row r gets frequency 400+r (row 16: "416.12500"), and cell (r, c) takes word (r + c) mod 7:
    // row 1, column 2 gets index 3, narrowWord.
    for (int r : rows) {
        ws.channels().setCell(1, r, QStringLiteral("%1.12500").arg(400 + r));
        for (int c = 2; c < ChannelTable::ColumnCount; ++c)
            ws.channels().setCell(c, r, words.at((r + c) % words.size()));
    }
}

QByteArray gbk(const QString &text)
{
    // Builds the GBK bytes that Save is expected to write for a text, and that fixture bytes are
    // searched for.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// full.q42 as a save after opening it writes it: channel 16's traditional
// Chinese words (GBK's own codes beyond GB2312) in the simplified words of
// the texts in force; everything else the very bytes that were read.
QByteArray fullAfterOpen()
{
    // Each traditional word's GBK bytes are replaced at every place they occur. A word not found
    // aborts the run, so the expected bytes cannot silently equal the fixture unchanged.
    QByteArray bytes = fixture("full.q42");
    const std::pair<const char *, const char *> words[] = {
        {"寬帶", "宽带"}, {"啟用", "启用"}, {"壓擴", "压扩"}};
    for (const auto &[traditional, simplified] : words) {
        const QByteArray from = gbk(QString::fromUtf8(traditional));
        if (!bytes.contains(from))
            qFatal("full.q42 lacks %s", traditional);
        bytes.replace(from, gbk(QString::fromUtf8(simplified)));
    }
    return bytes;
}

QString tooLarge()
{
    // The message expected both for a file one byte over ChannelFile::MaxFileBytes and for a file
    // with a 2 MiB cell.
    return QStringLiteral("The channel file is larger than 1 MiB, far more than its 42 lines "
                          "need; nothing was loaded");
}

QString errorOf(const std::function<void()> &action)
{
    // Only AppError is caught; other exceptions leave the test. A normal return yields an empty
    // string, which the data rows use to mean no error.
    try {
        action();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

// Save, Open and New of channel files over a workspace, with GBK fixtures
// written by iconv.
class TestChannelFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name = QStringLiteral("test.q42")) const
    {
        // Every test shares this temporary folder, and the default name is reused, so each save
        // overwrites the previous test's file.
        return m_dir.filePath(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Seconds are written with the system's decimal separator: a full stop here.
        QLocale::setDefault(QLocale::c());
    }

    void newThenSaveWritesTheExample()
    {
        // No startUp here: one band alone, then disturb, so newConfiguration by itself must bring
        // settings and cells back to the bytes of example.q42.
        Workspace ws;
        ws.bands().add(QStringLiteral("400-470MHz"));
        ws.bands().setCurrentIndex(0);
        disturb(ws);
        ChannelFile::newConfiguration(ws);
        ChannelFile::save(ws, path());
        // Comparing line lists rather than whole byte arrays makes a failure report the first line
        // that differs.
        QCOMPARE(TestSupport::readFile(path()).split('\n'), fixture("example.q42").split('\n'));
    }

    void newKeepsModelBandsAndInformation()
    {
        const QStringList bands{QStringLiteral("400-470MHz"), QStringLiteral("136-174MHz")};
        Workspace ws;
        startUp(ws, bands);
        ws.bands().setCurrentIndex(1);
        ws.setModelIndex(1);
        ws.setCaption(QStringLiteral("R5   [136-174MHz]"));
        ws.info().setModel(QStringLiteral("R5"));
        disturb(ws);

        ChannelFile::newConfiguration(ws);

        QCOMPARE(ws.modelIndex(), 1);
        // The caption keeps only the model; the bracketed band is dropped while the band list and
        // its selection stay.
        QCOMPARE(ws.caption(), QStringLiteral("R5"));
        QCOMPARE(ws.bands().items(), bands);
        QCOMPARE(ws.bands().currentIndex(), 1);
        QCOMPARE(ws.info().model(), QStringLiteral("R5"));
        // Settings, enabled lists and channels as at start-up.
        Workspace fresh;
        // The fresh workspace has one band only, which does not matter because the band list is
        // not among the parts compared.
        startUp(fresh);
        QCOMPARE(settings(ws), settings(fresh));
        QCOMPARE(enabledLists(ws), enabledLists(fresh));
        QCOMPARE(channels(ws), channels(fresh));
    }

    void openRestoresTheFixture()
    {
        Workspace ws;
        startUp(ws);
        // startUp leaves one band, so opening full.q42 both adds "136-174MHz" and selects it at
        // index 1.
        QVERIFY(ChannelFile::open(ws, TestSupport::dataPath("files/full.q42")));

        QCOMPARE(ws.modelIndex(), 1);
        QCOMPARE(ws.caption(), QStringLiteral("R5   [136-174MHz]"));
        QCOMPARE(ws.bands().items(),
                 (QStringList{QStringLiteral("400-470MHz"), QStringLiteral("136-174MHz")}));
        QCOMPARE(ws.bands().currentIndex(), 1);
        const FS &f = ws.functions();
        QCOMPARE(f.index(FS::APO), 12);
        QCOMPARE(f.index(FS::ShortKey0), 1);
        QVERIFY(f.isEnabled(FS::LongKey0)); // no short-press rule on loading
        QCOMPARE(f.keyTimePosition(), 20);
        // Position 20 shows as "2"; settingValue shows 5 as "0.5", so the text is the position in
        // tenths of a second.
        QCOMPARE(f.keyTimeText(), QStringLiteral("2"));
        // Words of another language in the words in force; a text that is
        // no word as it stands.
        QCOMPARE(channels(ws).at(15),
                 QStringLiteral("16|173.99375|254.1||禁用|高功率|宽带|启用|禁用|启用|压扩|東"));
        // Encoding after the open gives the fixture's bytes except where traditional words became
        // simplified ones; see fullAfterOpen.
        QCOMPARE(ChannelFile::encode(ws).split('\n'), fullAfterOpen().split('\n'));
    }

    void saveThenOpenRestoresEverything()
    {
        Workspace saved;
        startUp(saved, {QStringLiteral("400-470MHz"), QStringLiteral("136-174MHz")});
        saved.bands().setCurrentIndex(1);
        saved.setModelIndex(1);
        QList<int> rows;
        // Row 5 stays empty so an empty row sits between filled ones and must come back empty too.
        for (int r = 1; r <= ChannelTable::MaxChannels; ++r) {
            if (r != 5)
                rows << r;
        }
        disturb(saved, rows);
        // APO 10 to 15 covers two-digit indices, which a reader taking one digit would cut.
        for (int apo = 10; apo <= 15; ++apo) {
            saved.functions().setIndex(FS::APO, apo);
            ChannelFile::save(saved, path());

            Workspace loaded;
            // The loaded workspace lists the bands the other way round with 400-470MHz selected.
            // Open must select 136-174MHz at index 0 rather than append it, as the count check
            // shows.
            startUp(loaded, {QStringLiteral("136-174MHz"), QStringLiteral("400-470MHz")});
            loaded.bands().setCurrentIndex(1);
            QVERIFY(ChannelFile::open(loaded, path()));
            QCOMPARE(configuration(loaded), configuration(saved));
            QCOMPARE(loaded.caption(), QStringLiteral("R5   [136-174MHz]"));
            QCOMPARE(loaded.bands().count(), 2); // a band the list holds is selected, not added
        }
    }

    // Lines end as the editor that saved the file ends them: the lone CR of
    // old Mac editors (a fixture), LF, or a mix; the file reads as the
    // CR LF original does.
    void lineEndsOfAnyEditor_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray full = fixture("full.q42");
        QTest::newRow("lone CR") << fixture("lonecr.q42");
        // QByteArray(full) copies first, because replace() changes the array it is called on.
        QTest::newRow("LF") << QByteArray(full).replace("\r\n", "\n");
        // Each line in turn ends in CR LF, LF and a lone CR.
        const QByteArray ends[] = {"\r\n", "\n", "\r"};
        QByteArray mixed;
        const QList<QByteArray> lines = full.split('\n');
        for (int i = 0; i + 1 < lines.size(); ++i)
            mixed += lines.at(i).chopped(1) + ends[i % 3];
        QTest::newRow("CR, LF and CR LF") << mixed;
    }
    void lineEndsOfAnyEditor()
    {
        QFETCH(QByteArray, file);
        Workspace original;
        startUp(original);
        QVERIFY(ChannelFile::open(original, TestSupport::dataPath("files/full.q42")));
        Workspace other;
        startUp(other);
        QVERIFY(TestSupport::writeFile(path(), file));
        QVERIFY(ChannelFile::open(other, path()));
        QCOMPARE(configuration(other), configuration(original));
        QCOMPARE(channels(other), channels(original));
    }

    // A file that is UTF-8 throughout and holds text beyond ASCII was saved
    // by a modern editor: it reads as UTF-8, a byte-order mark ahead of it
    // skipped, and Save writes GBK again.
    void utf8FileRestoresTheFixture_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("UTF-8") << QByteArray();
        // The three bytes of the UTF-8 byte-order mark.
        QTest::newRow("UTF-8 after a byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void utf8FileRestoresTheFixture()
    {
        QFETCH(QByteArray, prefix);
        Workspace gbk;
        startUp(gbk);
        QVERIFY(ChannelFile::open(gbk, TestSupport::dataPath("files/full.q42")));
        Workspace utf8;
        startUp(utf8);
        QVERIFY(TestSupport::writeFile(path(), prefix + fixture("utf8.q42")));

        QVERIFY(ChannelFile::open(utf8, path()));
        QCOMPARE(configuration(utf8), configuration(gbk));
        // The UTF-8 input saves as GBK bytes identical to those of the GBK fixture after the same
        // word changes.
        QCOMPARE(ChannelFile::encode(utf8).split('\n'), fullAfterOpen().split('\n'));
    }

    // Each cell word of the three languages, alone beyond ASCII in a UTF-8
    // file, also where its UTF-8 bytes happen to be GBK text too (宽带, 禁用).
    // It shows, and saves, as the word in force.
    void utf8CellWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        const struct {
            const char16_t *word;
            int column;
            const char16_t *shown;
        } words[] = {
            {u"禁用", ChannelTable::Option8, u"禁用"},
            {u"启用", ChannelTable::Option7, u"启用"},
            {u"高功率", ChannelTable::Power, u"高功率"},
            {u"低功率", ChannelTable::Power, u"低功率"},
            {u"宽带", ChannelTable::Bandwidth, u"宽带"},
            {u"窄带", ChannelTable::Bandwidth, u"窄带"},
            {u"压扩", ChannelTable::Privacy, u"压扩"},
            {u"扰频", ChannelTable::Privacy, u"扰频"},
            {u"啟用", ChannelTable::Option11, u"启用"},
            {u"寬帶", ChannelTable::Bandwidth, u"宽带"},
            {u"窄帶", ChannelTable::Bandwidth, u"窄带"},
            {u"壓擴", ChannelTable::Privacy, u"压扩"},
            {u"擾頻", ChannelTable::Privacy, u"扰频"},
        };
        // The word's UTF-8 text names each row, so a failure shows which word failed.
        for (const auto &[word, column, shown] : words) {
            const QString text = QString::fromUtf16(word);
            QTest::newRow(text.toUtf8().constData()) << text << column << QString::fromUtf16(shown);
        }
    }
    void utf8CellWords()
    {
        QFETCH(QString, word);
        QFETCH(int, column);
        QFETCH(QString, shown);
        Workspace ws;
        startUp(ws);
        const QByteArray file =
            withLine(asciiOnly(fixture("example.q42")), 27, row1Line(word, column).toUtf8());
        QVERIFY(TestSupport::writeFile(path(), file));

        QVERIFY(ChannelFile::open(ws, path()));
        QCOMPARE(ws.channels().cell(column, 1), shown);
        const QByteArray gbkLine = gbk(row1Line(shown, column)) + '\r';
        QCOMPARE(ChannelFile::encode(ws).split('\n').at(26), gbkLine);
    }

    void bandLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        const QString known = QStringLiteral("400-470MHz");
        const QString other = QStringLiteral("136-174MHz");
        QTest::newRow("the first equal band is selected")
            << QByteArray("BAND 136-174MHz") << QStringList{known, other, other} << 1
            << QStringLiteral("PW-100   [136-174MHz]");
        QTest::newRow("an unknown band is added and selected")
            << QByteArray("BAND 350-390MHz")
            << QStringList{known, other, other, QStringLiteral("350-390MHz")} << 3
            << QStringLiteral("PW-100   [350-390MHz]");
        QTest::newRow("ten characters make the band")
            << QByteArray("BAND 136-174MHz and more") << QStringList{known, other, other} << 1
            << QStringLiteral("PW-100   [136-174MHz]");
        QTest::newRow("an empty band selects none")
            << QByteArray("BAND ") << QStringList{known, other, other} << -1
            << QStringLiteral("PW-100   []");
    }

    void bandLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, bands);
        QFETCH(int, index);
        QFETCH(QString, caption);
        Workspace ws;
        startUp(ws, {QStringLiteral("400-470MHz"), QStringLiteral("136-174MHz"),
                     QStringLiteral("136-174MHz")});
        QVERIFY(TestSupport::writeFile(path(), withLine(fixture("example.q42"), 5, line)));
        QVERIFY(ChannelFile::open(ws, path()));
        QCOMPARE(ws.bands().items(), bands);
        QCOMPARE(ws.bands().currentIndex(), index);
        QCOMPARE(ws.caption(), caption);
    }

    void settingValue_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a two-digit index") << 6 << QByteArray("APO 15 15") << "APO 15";
        QTest::newRow("the value ends the line") << 6 << QByteArray("APO 11") << "APO 11";
        QTest::newRow("VOX sensitivity may select no item")
            << 16 << QByteArray("VoxSQL -1 ") << "VoxSQL -1";
        QTest::newRow("the key is not compared") << 7 << QByteArray("SQUELCH 9 x") << "Squelch 9";
        // "SquelchX5 5": the byte after the seven characters of "Squelch" is skipped whatever it
        // is, so the value read is 5.
        QTest::newRow("the key's length fixes the place")
            << 7 << QByteArray("SquelchX5 5") << "Squelch 5";
        QTest::newRow("a flag of 1 is set") << 13 << QByteArray("TX Over 1") << "TX Over 1";
        // Only 1 sets a flag; any other number, such as 2, leaves it clear.
        QTest::newRow("a flag of 2 is clear") << 12 << QByteArray("Open Beep 2") << "Open Beep 0";
        QTest::newRow("long-press time in seconds")
            << 19 << QByteArray("Key Time 5") << "Key Time 5 0.5";
    }

    void settingValue()
    {
        QFETCH(int, number);
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        Workspace ws;
        startUp(ws);
        QVERIFY(TestSupport::writeFile(path(), withLine(fixture("example.q42"), number, line)));
        QVERIFY(ChannelFile::open(ws, path()));
        const QStringList read = settings(ws);
        QVERIFY2(read.contains(expected), qPrintable(read.join('\n')));
    }

    void badFileChangesNothing_data()
    {
        // A null array writes no file, which differs from the empty array of the "empty file" row.
        QTest::addColumn<QByteArray>("file"); // null: no file at all
        QTest::addColumn<QString>("message"); // empty: ignored without a message
        const QByteArray full = fixture("full.q42");
        const QByteArray cut = "Short Key0 ";
        // A wrong first line, a model index not matching the name or beyond the model list, and an
        // empty file are all refused quietly: open returns false and throws nothing.
        QTest::newRow("wrong first line")
            << withLine(full, 1, "VESQAR MEMORY CHANNELS") << QString();
        QTest::newRow("first line with a trailing blank")
            << withLine(full, 1, "VESQAR MEMORY CHANNEL ") << QString();
        QTest::newRow("R5 with index 0") << withLine(full, 4, "TYPE0 R5") << QString();
        QTest::newRow("model index beyond the model list")
            << withLine(full, 4, "TYPE2 ") << QString();
        QTest::newRow("empty file") << QByteArray("") << QString();
        QTest::newRow("letter for the model index")
            << withLine(full, 4, "TYPEx R5") << "Line 4: 'x' is not a valid integer value";
        QTest::newRow("truncated inside the settings")
            << full.left(full.indexOf(cut) + cut.size())
            << "Line 21: '' is not a valid integer value";
        QTest::newRow("truncated before the model line")
            << full.left(full.indexOf("TYPE")) << "Line 4: '' is not a valid integer value";
        QTest::newRow("letter where a number belongs")
            << withLine(full, 26, "volue leve 3x 4")
            << "Line 26: '3x' is not a valid integer value";
        // A number is ASCII digits and nothing else, whatever the other byte.
        QTest::newRow("NUL after a number")
            << withLine(full, 8, QByteArray("beep 1\0 x", 9))
            << QStringLiteral("Line 8: '1%1' is not a valid integer value").arg(QChar(0));
        QTest::newRow("byte FF in a number")
            << withLine(full, 9,
                        "scankind 1\xFF"
                        "0 x")
            << QStringLiteral("Line 9: '1%1' is not a valid integer value")
                   .arg(QStringDecoder("GBK").decode(QByteArray("\xFF"
                                                                "0")));
        // A tab does not end a value, so "3\t3" is read as one value and refused.
        QTest::newRow("tab after a number")
            << withLine(full, 10, "TOT 3\t3") << "Line 10: '3\t3' is not a valid integer value";
        QTest::newRow("plus sign")
            << withLine(full, 19, "Key Time +15") << "Line 19: '+15' is not a valid integer value";
        // 4294967297 lies beyond both int and a 32-bit unsigned value, so it cannot be taken as a
        // number.
        QTest::newRow("number beyond int") << withLine(full, 13, "TX Over 4294967297")
                                           << "Line 13: '4294967297' is not a valid integer value";
        QTest::newRow("index beyond its list")
            << withLine(full, 6, "APO 16 16")
            << "Line 6: Index 16 of APO lies beyond its list (0 to 15)";
        // Nothing selected is a value only VOX sensitivity keeps in the radio;
        // a write would refuse any other list without a selection.
        QTest::newRow("no item selected")
            << withLine(full, 6, "APO -1 ")
            << "Line 6: Index -1 of APO lies beyond its list (0 to 15)";
        QTest::newRow("VOX sensitivity below nothing selected")
            << withLine(full, 16, "VoxSQL -2 ")
            << "Line 16: Index -2 of VoxSQL lies beyond its list (-1 to 7)";
        QTest::newRow("index below its list")
            << withLine(full, 7, "Squelch -2 x")
            << "Line 7: Index -2 of Squelch lies beyond its list (0 to 9)";
        QTest::newRow("channel line not GBK")
            << withLine(full, 42, "CH16 | 438.50000 | \x81\x30 | ")
            << "Line 42: neither GBK nor UTF-8 text";
        QTest::newRow("no such file") << QByteArray() << "File not found";
        QByteArray longCell = "CH02 | 438.50000 | ";
        // The cell alone is 2 MiB, so the size limit refuses the file before any line is read.
        longCell += QByteArray(2 * 1024 * 1024, 'x') + " | ";
        QTest::newRow("a 2 MiB cell") << withLine(full, 28, longCell) << tooLarge();
    }

    void badFileChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        Workspace ws;
        startUp(ws);
        disturb(ws);
        const QStringList before = state(ws);
        // Each data row writes its own file named after its tag.
        const QString name = path(QString::fromLatin1(QTest::currentDataTag()) + ".q42");
        if (!file.isNull())
            QVERIFY(TestSupport::writeFile(name, file));

        // Starting from true makes the later check for false prove that open really returned it.
        bool opened = true;
        QCOMPARE(errorOf([&] { opened = ChannelFile::open(ws, name); }), message);
        if (message.isEmpty())
            QVERIFY(!opened);
        // state() covers the band list, caption and enabled lists as well, so a refused file must
        // leave even those as they were.
        QCOMPARE(state(ws), before);
    }

    // Open and a write judge a list setting with nothing selected alike: a
    // file saved from such a configuration opens exactly when the write
    // would send it (VOX sensitivity only). The P1 and P2 short presses are
    // never sent; a file without them selected is refused all the same.
    void noSelectionOpensWhereAWriteSendsIt()
    {
        for (int l = 0; l < FS::ListCount; ++l) {
            const FS::List list = FS::List(l);
            Workspace saved;
            startUp(saved);
            // Only this list is left with nothing selected; every other setting stays as start-up
            // left it.
            saved.functions().setIndex(list, -1);
            ChannelFile::save(saved, path());
            // writeRefuses holds when any problem that validate reports names this list.
            const QList<MemoryMap::CellProblem> problems = MemoryMap::validate(saved);
            const bool writeRefuses =
                std::any_of(problems.begin(), problems.end(),
                            [list](const MemoryMap::CellProblem &p) { return p.setting == list; });
            const bool sent = list != FS::ShortKey0 && list != FS::ShortKey1;

            Workspace loaded;
            startUp(loaded);
            const int before = loaded.functions().index(list);
            // open's return value is not used here; success is judged by the absence of an
            // AppError.
            const QString error = errorOf([&] { ChannelFile::open(loaded, path()); });
            QVERIFY2(error.isEmpty() == (sent && !writeRefuses), qPrintable(FS::key(list)));
            // When opening succeeds the list keeps the saved -1. When it fails the loaded
            // workspace keeps the index it had before.
            QCOMPARE(loaded.functions().index(list), error.isEmpty() ? -1 : before);
        }
    }

    // A file is read whole up to the size limit; a larger one is refused
    // rather than read in part (refusing changes nothing, as above).
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("at the limit") << ChannelFile::MaxFileBytes << QString();
        QTest::newRow("a byte beyond it") << ChannelFile::MaxFileBytes + 1 << tooLarge();
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(QString, message);
        // Row 2's cell 11 fills the file to the size.
        const QByteArray empty = "CH02 |  |  |  |  |  |  |  |  |  |  |  | \r\n";
        const QByteArray full = fixture("full.q42");
        QVERIFY(full.contains(empty));
        const QByteArray head = "CH02 | 438.50000 |  |  |  |  |  |  |  |  |  | ";
        const QByteArray tail = " | \r\n";
        // The new line replaces `empty`, so the file becomes full.size() - empty.size() +
        // head.size() + filler.size() + tail.size(); solving that for filler.size() makes it
        // exactly `size`.
        const QByteArray filler(size - full.size() + empty.size() - head.size() - tail.size(), 'x');
        const QByteArray file = QByteArray(full).replace(empty, head + filler + tail);
        QCOMPARE(file.size(), size);
        QVERIFY(TestSupport::writeFile(path(), file));
        Workspace ws;
        startUp(ws);

        bool opened = false;
        QCOMPARE(errorOf([&] { opened = ChannelFile::open(ws, path()); }), message);
        QCOMPARE(opened, message.isEmpty());
        // The filled cell is column Option11 of row 2. An empty cell after refusal shows that
        // nothing was loaded, not a cut-off cell.
        QCOMPARE(ws.channels().cell(ChannelTable::Option11, 2).size(),
                 message.isEmpty() ? filler.size() : 0);
        // Row 16 comes after the long line, so its frequency shows that the whole file was read
        // past it.
        QCOMPARE(ws.channels().cell(ChannelTable::RxFrequency, 16),
                 message.isEmpty() ? QStringLiteral("173.99375") : QString());
    }

    void fewerChannelLinesLeaveTheRestEmpty()
    {
        Workspace ws;
        startUp(ws);
        QList<int> all;
        for (int r = 1; r <= ChannelTable::MaxChannels; ++r)
            all << r;
        // Every row is filled first, so the rows fewrows.q42 does not hold must be emptied by the
        // open.
        disturb(ws, all);
        QVERIFY(ChannelFile::open(ws, TestSupport::dataPath("files/fewrows.q42")));

        // Pads the given cells to ChannelFile::CellCount and puts a two-digit label in front:
        // row(3, {"440.00000", "67.0"}) begins "03|440.00000|67.0|".
        const auto row = [](int label, QStringList cells) {
            while (cells.size() < ChannelFile::CellCount)
                cells << QString();
            return (QStringList{QStringLiteral("%1").arg(label, 2, 10, QLatin1Char('0'))} + cells)
                .join('|');
        };
        QStringList expected{row(1, QStringLiteral("438.50000|禁用|438.50000|禁用|高功率|宽带|"
                                                   "启用|禁用|启用|禁用|禁用")
                                        .split('|')),
                             row(2, {}), row(3, {"440.00000", "67.0"})};
        for (int r = 4; r <= ChannelTable::MaxChannels; ++r)
            expected << row(r, {});
        QCOMPARE(channels(ws), expected);
    }

    // A file saved under one interface language opens under another in the
    // words in force, as if it had been made there; texts that are no word
    // stay. The lists' item texts are written in the language in use and
    // not read back.
    void fileOfAnotherLanguageOpensInTheWordsInForce_data()
    {
        QTest::addColumn<int>("savedIn");
        QTest::addColumn<int>("openedIn");
        // The languages are numbered as the row names show: 1 simplified Chinese, 2 English, 3
        // traditional Chinese.
        QTest::newRow("English file, simplified Chinese texts") << 2 << 1;
        QTest::newRow("simplified Chinese file, English texts") << 1 << 2;
        QTest::newRow("traditional Chinese file, English texts") << 3 << 2;
        QTest::newRow("English file, traditional Chinese texts") << 2 << 3;
    }
    void fileOfAnotherLanguageOpensInTheWordsInForce()
    {
        QFETCH(int, savedIn);
        QFETCH(int, openedIn);
        // The same configuration made under either language.
        const auto make = [](Workspace &ws, int language) {
            startUp(ws);
            QVERIFY(TestSupport::applyLanguage(ws, language));
            // No rows are disturbed, only settings, and Beep is set to 2 afterwards so the saved
            // item text can be found in the file.
            disturb(ws, {});
            ws.functions().setIndex(FS::Beep, 2);
            // Every word, an empty word cell, and texts that are no word.
            CellTokens::setRow(ws, 1,
                               {"401.12500", "OFF", "401.12500", "D023N", "LOW", "", "ON", "OFF",
                                "ON", "COMP", "OFF"});
            CellTokens::setRow(ws, 2,
                               {"402.12500", "67.0", "", "OFF", "HIGH", "NARROW", "OFF", "ON",
                                "OFF", "SCR", "東"});
            CellTokens::setRow(ws, 3,
                               {"403.12500", "OFF", "403.12500", "OFF", "Hgh", "WIDE", "OFF", "OFF",
                                "High", "OFF", "ON"});
        };
        Workspace saved;
        make(saved, savedIn);
        ChannelFile::save(saved, path());
        // The beep line holds index 2 followed by the item text of the saved language, written in
        // GBK.
        QVERIFY(TestSupport::readFile(path()).contains(
            "\r\nbeep 2 " + gbk(saved.functions().currentText(FS::Beep)) + "\r\n"));
        Workspace expected;
        make(expected, openedIn);
        // The two languages must differ in at least one word, or a match would not show that words
        // were changed.
        QVERIFY(saved.texts().lowWord != expected.texts().lowWord);

        Workspace opened;
        startUp(opened);
        QVERIFY(TestSupport::applyLanguage(opened, openedIn));
        const QStringList items = opened.functions().items(FS::Beep);
        QVERIFY(ChannelFile::open(opened, path()));
        QCOMPARE(configuration(opened), configuration(expected));
        QCOMPARE(opened.channels().cell(ChannelTable::Power, 1), expected.texts().lowWord);
        // Bandwidth of row 1 was written as an empty cell and stays empty.
        QCOMPARE(opened.channels().cell(ChannelTable::Bandwidth, 1), QString());
        // Opening does not replace the Beep list's item texts with those written in the file.
        QCOMPARE(opened.functions().items(FS::Beep), items);
    }

    void textGbkCannotHoldIsReported_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("message");
        QTest::newRow("cell") << "cell"
                              << QStringLiteral("Cannot save 'A😀' (CH16, column 10): "
                                                "GBK has no code for '😀'");
        QTest::newRow("band") << "band"
                              << QStringLiteral("Cannot save '𠀀-470MHz' (BAND): "
                                                "GBK has no code for '𠀀'");
        QTest::newRow("list item") << "item"
                                   << QStringLiteral("Cannot save '中文😀' (beep): "
                                                     "GBK has no code for '😀'");
    }

    void textGbkCannotHoldIsReported()
    {
        QFETCH(QString, place);
        QFETCH(QString, message);
        Workspace ws;
        startUp(ws);
        const QByteArray old = fixture("full.q42");
        QVERIFY(TestSupport::writeFile(path(), old));
        if (place == "cell") {
            ws.channels().setCell(ChannelTable::Privacy, 16, QStringLiteral("A😀"));
        } else if (place == "band") {
            ws.bands().add(QStringLiteral("𠀀-470MHz"));
            ws.bands().setCurrentIndex(1);
        } else {
            ws.functions().setItemText(FS::Beep, 1, QStringLiteral("中文😀"));
        }

        QCOMPARE(errorOf([&] { ChannelFile::save(ws, path()); }), message);
        // A refused save leaves the old file's bytes as they were.
        QCOMPARE(TestSupport::readFile(path()), old);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the file size limit stops the write part-way
        QTest::newRow("read-only target") << true;
        QTest::newRow("write fails part-way") << false;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, readOnly);
        // A folder of its own makes the final listing show only what this save leaves behind.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("old.q42"));
        const QByteArray old = fixture("full.q42");
        QVERIFY(TestSupport::writeFile(target, old));
        Workspace ws;
        startUp(ws);
        disturb(ws, {1, 2, 3, 4, 5, 6});

        QString message;
        if (readOnly) {
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            // Some users, root among them, may still write the file; the test is then skipped.
            if (QFileInfo(target).isWritable())
                QSKIP("this user may write read-only files");
            message = errorOf([&] { ChannelFile::save(ws, target); });
        } else {
#ifdef Q_OS_UNIX
            // Files may grow to 200 bytes, far less than the new file needs.
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit limited = saved;
            limited.rlim_cur = 200;
            // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored,
            // the write fails with an error instead. The limit and handler are restored right
            // after the save.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &limited);
            message = errorOf([&] { ChannelFile::save(ws, target); });
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
#else
            QSKIP("needs a file size limit");
#endif
        }
        // Both ways of failing report the same message, with the path in native separators.
        QCOMPARE(message, AppError::unableToWrite(QDir::toNativeSeparators(target)).message());
        QCOMPARE(TestSupport::readFile(target), old);
        // Only the old file remains, so a failed save leaves no other file in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.q42")});
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestChannelFile)
#include "tst_channelfile.moc"
