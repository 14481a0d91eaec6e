/*
 * Checks ProfileFile, which reads and edits sectioned key=value profile files in place, through Qt
 * data-driven tests. Each _data slot lists rows of raw bytes and expected results. Its partner
 * slot fetches one row, writes the bytes into a fresh numbered folder through makeFile, and calls
 * readString, readInt, writeString or writeInt on the result. The read tests fix case-insensitive
 * matching, trimming, first-match-wins and mixed line ends. The write tests compare the whole file
 * byte for byte after one edit. The failure tests require an AppError naming the path, with
 * neither the file nor the in-memory lines taking the failed value.
 */
#include "core/base/AppError.h"
#include "core/base/ProfileFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::readFile;
using TestSupport::writeFile;

class TestProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void readsDefaultWhenMissing_data();
    void readsDefaultWhenMissing();
    void readsValue_data();
    void readsValue();
    void readsInteger_data();
    void readsInteger();

    void writeEditsInPlace_data();
    void writeEditsInPlace();
    void firstWritesMakeWindowsFile_data();
    void firstWritesMakeWindowsFile();

    void failedWriteForgetsValue_data();
    void failedWriteForgetsValue();
    void failedWriteLeavesFileUnchanged_data();
    void failedWriteLeavesFileUnchanged();

private:
    // A profile of the given bytes in a fresh folder; null bytes make no file.
    QString makeFile(const QByteArray &bytes);

    // One temporary folder for the whole test object; each row's file lives in its own numbered
    // subfolder under it.
    QTemporaryDir m_dir;
    // Shared by makeFile and the failure tests that name their own folders, so every folder name
    // in m_dir stays unique across slots and rows.
    int m_fileCount = 0;
};

QString TestProfileFile::makeFile(const QByteArray &bytes)
{
    // The counter is raised first, so the third call yields "3/sysini.ini"; the file name is
    // always sysini.ini and only the folder differs.
    const QString path = m_dir.filePath(QStringLiteral("%1/sysini.ini").arg(++m_fileCount));
    // The folder is made even when no file is written, so "no file" rows still have a writable
    // place for later writes.
    QDir().mkpath(m_dir.filePath(QString::number(m_fileCount)));
    // QByteArray() is null and writes nothing, while QByteArray("") is non-null and writes an
    // empty file; the "no file" and "empty file" rows depend on this difference.
    if (!bytes.isNull())
        writeFile(path, bytes);
    return path;
}

void TestProfileFile::readsDefaultWhenMissing_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("key in another section")
        << QByteArray("[list]\r\ncom=5\r\n[open]\r\nlang=1\r\n");
    QTest::newRow("section missing") << QByteArray("[list]\r\ncom=5\r\n");
    // A key above the first header belongs to no section, so it is not found under "open".
    QTest::newRow("key before any section") << QByteArray("com=5\r\n[open]\r\n");
    QTest::newRow("commented out") << QByteArray("[open]\r\n;com=5\r\n# com=6\r\n");
    // A line without '=' is not a key line, so "com 5" does not match key "com".
    QTest::newRow("no equals sign") << QByteArray("[open]\r\ncom 5\r\n");
    // "[open" without a closing bracket is not taken as a header, so com=5 sits outside any
    // section named "open".
    QTest::newRow("unclosed header") << QByteArray("[open\r\ncom=5\r\n");
}

void TestProfileFile::readsDefaultWhenMissing()
{
    QFETCH(QByteArray, bytes);
    const ProfileFile profile(makeFile(bytes));

    // Both lookups must fall back: readString to its default text and readInt to 42.
    QCOMPARE(
        profile.readString(QStringLiteral("open"), QStringLiteral("com"), QStringLiteral("none")),
        QStringLiteral("none"));
    QCOMPARE(profile.readInt(QStringLiteral("open"), QStringLiteral("com"), 42), 42);
}

void TestProfileFile::readsValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString open = QStringLiteral("open");
    const QString com = QStringLiteral("com");
    QTest::newRow("same spelling") << QByteArray("[open]\r\ncom=3\r\n") << open << com << "3";
    QTest::newRow("section Open") << QByteArray("[Open]\r\ncom=3\r\n") << open << com << "3";
    QTest::newRow("section and key upper case")
        << QByteArray("[OPEN]\r\nCOM=3\r\n") << open << com << "3";
    // Matching ignores case on both sides: neither the file's spelling nor the caller's has to be
    // lower case.
    QTest::newRow("caller's spelling differs") << QByteArray("[open]\r\ncom=3\r\n") << "OPEN"
                                               << "Com"
                                               << "3";
    // Blanks and tabs around the header name, the key and the value are trimmed, e.g. "\t com \t=
    // 3 \t" gives key "com" and value "3".
    QTest::newRow("blanks around names and value")
        << QByteArray(" [ open ] \r\n\t com \t=  3 \t\r\n") << open << com << "3";
    // Only the first '=' splits the key from the value; later '=' signs and inner blanks stay in
    // the value, and only its ends are trimmed.
    QTest::newRow("inner blanks and '=' kept")
        << QByteArray("[list]\r\ncombo0= 400-470 MHz = x \r\n") << "list"
        << "combo0"
        << "400-470 MHz = x";
    // A present key with nothing after '=' returns "" rather than the default "none".
    QTest::newRow("empty value is a value")
        << QByteArray("[open]\r\ncom=\r\n") << open << com << "";
    QTest::newRow("first of a repeated key")
        << QByteArray("[open]\r\ncom=1\r\ncom=2\r\n") << open << com << "1";
    // The second header "[OPEN]" matches the same section, yet the first section's value still
    // wins.
    QTest::newRow("first of a repeated section")
        << QByteArray("[open]\r\ncom=1\r\n[OPEN]\r\ncom=2\r\n") << open << com << "1";
    QTest::newRow("LF line ends") << QByteArray("[open]\ncom=3\nlang=2\n") << open << "lang"
                                  << "2";
    QTest::newRow("no line end at the end") << QByteArray("[open]\r\ncom=3") << open << com << "3";
    // A lone CR ends a line just as LF and CR LF do, so the first "com=5" stays in [list].
    QTest::newRow("lone CR line ends")
        << QByteArray("[list]\rcom=5\r[open]\rcom=3\r") << open << com << "3";
    QTest::newRow("CR, LF and CR LF in one file")
        << QByteArray("[list]\ncom=5\r\n[open]\rlang=1\ncom=3\r") << open << com << "3";
    // The bytes are read as UTF-8, and section "User" is still found when asked for as "user".
    QTest::newRow("UTF-8 text") << QByteArray("[User]\r\nname=\xe5\xbc\xa0\xe4\xb8\x89\r\n")
                                << "user"
                                << "name" << QString::fromUtf8("\xe5\xbc\xa0\xe4\xb8\x89");
    // A leading UTF-8 byte order mark is skipped, so "[open]" on the first line is still seen as a
    // header.
    QTest::newRow("byte order mark")
        << QByteArray("\xef\xbb\xbf[open]\r\ncom=3\r\n") << open << com << "3";
}

void TestProfileFile::readsValue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const ProfileFile profile(makeFile(bytes));
    QCOMPARE(profile.readString(section, key, QStringLiteral("none")), expected);
}

void TestProfileFile::readsInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // readsInteger passes -99 as the default, so every row expecting byDefault is text that
    // readInt rejects.
    const int byDefault = -99;
    QTest::newRow("decimal") << "12" << 12;
    QTest::newRow("leading zero") << "007" << 7;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("plus sign") << "+4" << 4;
    QTest::newRow("blanks around") << " 7 " << 7;
    // A "0x" or "0X" prefix selects base 16; without it, "1F" is rejected by the "hex without
    // prefix" row.
    QTest::newRow("hex") << "0x1F" << 31;
    QTest::newRow("hex upper-case prefix") << "0X1f" << 31;
    QTest::newRow("largest int") << "2147483647" << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 is not an int before negation.
    QTest::newRow("smallest int") << "-2147483648" << (-2147483647 - 1);
    // The whole trimmed text must parse; leftovers such as letters, an inner blank or a fraction
    // make readInt return the default.
    QTest::newRow("trailing letters") << "12abc" << byDefault;
    QTest::newRow("empty") << "" << byDefault;
    QTest::newRow("word") << "abc" << byDefault;
    QTest::newRow("prefix only") << "0x" << byDefault;
    QTest::newRow("sign only") << "-" << byDefault;
    QTest::newRow("sign inside hex") << "0x-1" << byDefault;
    QTest::newRow("hex without prefix") << "1F" << byDefault;
    QTest::newRow("fraction") << "1.5" << byDefault;
    QTest::newRow("inner blank") << "1 2" << byDefault;
    // One past the int range, in decimal or hex, falls back to the default rather than wrapping.
    QTest::newRow("beyond int") << "2147483648" << byDefault;
    QTest::newRow("hex beyond int") << "0x100000000" << byDefault;
}

void TestProfileFile::readsInteger()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    // Each row's text becomes the value of key "value" under [open] in its own CR LF file.
    const ProfileFile profile(makeFile("[open]\r\nvalue=" + text.toUtf8() + "\r\n"));
    QCOMPARE(profile.readInt(QStringLiteral("open"), QStringLiteral("value"), -99), expected);
}

void TestProfileFile::writeEditsInPlace_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the edited line is rewritten, as "COM=5": the file's spelling of the key is kept, its
    // blanks are dropped, and the comments and other lines stay as they were.
    QTest::newRow("existing key keeps place, spelling and comments")
        << QByteArray("; port settings\r\n[Open]\r\n# serial\r\n  COM = 3 \r\nlang=1\r\n") << "open"
        << "com"
        << "5" << QByteArray("; port settings\r\n[Open]\r\n# serial\r\nCOM=5\r\nlang=1\r\n");
    // A new key goes right after the section's last key line, ahead of the empty line and comment
    // that lead into the next section.
    QTest::newRow("new key after the section's last key")
        << QByteArray("[open]\r\ncom=1\r\n\r\n; bands\r\n[list]\r\nlistnow=0\r\n") << "OPEN"
        << "lang"
        << "2" << QByteArray("[open]\r\ncom=1\r\nlang=2\r\n\r\n; bands\r\n[list]\r\nlistnow=0\r\n");
    // Trailing empty lines at the end of the file stay after the inserted key.
    QTest::newRow("new key in the last section")
        << QByteArray("[open]\r\ncom=1\r\n[list]\r\nlistnow=0\r\n\r\n\r\n") << "list"
        << "listcount"
        << "0" << QByteArray("[open]\r\ncom=1\r\n[list]\r\nlistnow=0\r\nlistcount=0\r\n\r\n\r\n");
    // In a section with no keys, the new key goes directly under the header, before the empty
    // line.
    QTest::newRow("new key in a section without keys")
        << QByteArray("[open]\r\n\r\n[list]\r\n") << "open"
        << "com"
        << "1" << QByteArray("[open]\r\ncom=1\r\n\r\n[list]\r\n");
    // Only the first of a repeated key is changed; the later "com=2" is left as it is.
    QTest::newRow("repeated key: the first is written")
        << QByteArray("[open]\r\ncom=1\r\ncom=2\r\n") << "open"
        << "com"
        << "3" << QByteArray("[open]\r\ncom=3\r\ncom=2\r\n");
    // A missing section is appended after one separating empty line; the next row shows that an
    // existing trailing empty line is reused rather than doubled.
    QTest::newRow("missing section after one empty line")
        << QByteArray("[open]\r\ncom=1\r\n") << "list"
        << "listnow"
        << "-1" << QByteArray("[open]\r\ncom=1\r\n\r\n[list]\r\nlistnow=-1\r\n");
    QTest::newRow("missing section after an empty line already there")
        << QByteArray("[open]\r\ncom=1\r\n\r\n") << "list"
        << "listnow"
        << "-1" << QByteArray("[open]\r\ncom=1\r\n\r\n[list]\r\nlistnow=-1\r\n");
    // The unterminated last line gets the file's CR LF before the new key is appended, and the new
    // key ends with CR LF too.
    QTest::newRow("last line without line end")
        << QByteArray("[open]\r\ncom=1") << "open"
        << "lang"
        << "2" << QByteArray("[open]\r\ncom=1\r\nlang=2\r\n");
    QTest::newRow("LF file stays LF: existing key")
        << QByteArray("[open]\ncom=1\n; end\n") << "open"
        << "com"
        << "2" << QByteArray("[open]\ncom=2\n; end\n");
    // Both the separating empty line and the new section take the file's LF.
    QTest::newRow("LF file stays LF: new section")
        << QByteArray("[open]\ncom=1\n") << "list"
        << "listnow"
        << "0" << QByteArray("[open]\ncom=1\n\n[list]\nlistnow=0\n");
    QTest::newRow("lone CR file stays CR: existing key")
        << QByteArray("[open]\rcom=1\r; end\r") << "open"
        << "com"
        << "2" << QByteArray("[open]\rcom=2\r; end\r");
    // The inserted line takes CR, while the file's unterminated last line stays unterminated.
    QTest::newRow("lone CR file stays CR: new key")
        << QByteArray("[open]\rcom=1\r[list]\rlistnow=0") << "open"
        << "lang"
        << "2" << QByteArray("[open]\rcom=1\rlang=2\r[list]\rlistnow=0");
    // The written value is stored as UTF-8 bytes.
    QTest::newRow("UTF-8 text") << QByteArray("[User]\r\nname=x\r\n") << "user"
                                << "name" << QString::fromUtf8("\xe5\xbc\xa0\xe4\xb8\x89")
                                << QByteArray("[User]\r\nname=\xe5\xbc\xa0\xe4\xb8\x89\r\n");
    // Lines the write does not touch come back as their original bytes, whatever their encoding.
    QTest::newRow("GBK lines kept byte for byte")
        << QByteArray("; \xb6\xd4\xbd\xb2\r\n[open]\r\nname=\xd6\xd0\r\ncom=1\r\n") << "open"
        << "com"
        << "2" << QByteArray("; \xb6\xd4\xbd\xb2\r\n[open]\r\nname=\xd6\xd0\r\ncom=2\r\n");
    // "com=1" keeps its CR LF while the inserted line ends with LF, so the insertion does not copy
    // the ending of the line above it.
    QTest::newRow("each line keeps its own line end")
        << QByteArray("[open]\ncom=1\r\n; a\n") << "open"
        << "lang"
        << "1" << QByteArray("[open]\ncom=1\r\nlang=1\n; a\n");
    QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbf[open]\r\ncom=1\r\n") << "open"
                                          << "com"
                                          << "2" << QByteArray("\xef\xbb\xbf[open]\r\ncom=2\r\n");
}

void TestProfileFile::writeEditsInPlace()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString path = makeFile(before);
    ProfileFile profile(path);
    // The test reads the file right after this call, so writeString must reach the disk with no
    // separate save step.
    profile.writeString(section, key, value);

    QCOMPARE(readFile(path), after);
    // A second ProfileFile loads the file just written; its lines must equal those the first
    // object holds after the edit.
    QCOMPARE(profile.lines(), ProfileFile(path).lines()); // memory and disk agree
}

void TestProfileFile::firstWritesMakeWindowsFile_data()
{
    QTest::addColumn<QByteArray>("before");

    QTest::newRow("no file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
}

void TestProfileFile::firstWritesMakeWindowsFile()
{
    QFETCH(QByteArray, before);

    // With no file, or an empty one, there is no line end to follow, so the expected bytes use CR
    // LF throughout.
    const QString path = makeFile(before);
    ProfileFile profile(path);
    profile.writeInt(QStringLiteral("open"), QStringLiteral("com"), 1);
    profile.writeInt(QStringLiteral("open"), QStringLiteral("co_mode"), 0);
    // The three writes build up in one object; the new [list] section follows one empty line after
    // [open].
    profile.writeString(QStringLiteral("list"), QStringLiteral("listnow"), QStringLiteral("-1"));

    QCOMPARE(readFile(path),
             QByteArray("[open]\r\ncom=1\r\nco_mode=0\r\n\r\n[list]\r\nlistnow=-1\r\n"));
}

void TestProfileFile::failedWriteForgetsValue_data()
{
    QTest::addColumn<bool>("folderIsFile");

    QTest::newRow("missing folder") << false;
    QTest::newRow("folder is a regular file") << true;
}

// A write that fails throws, and the value it could not write is not carried
// into the next write that succeeds. ProfileFile makes no folder of its own.
void TestProfileFile::failedWriteForgetsValue()
{
    QFETCH(bool, folderIsFile);

    // This folder is never made, or in the folderIsFile row it is created as a plain file, so
    // nothing can be created at path.
    const QString folder = m_dir.filePath(QStringLiteral("unusable%1").arg(++m_fileCount));
    if (folderIsFile)
        QVERIFY(writeFile(folder, "not a folder"));
    const QString path = folder + QStringLiteral("/sysini.ini");

    ProfileFile profile(path);
    try {
        profile.writeInt(QStringLiteral("open"), QStringLiteral("com"), 7);
        QFAIL("no error thrown");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
    }
    // After the throw, readInt returns the default 1, so the 7 that failed to reach the disk is
    // not held in memory either.
    QCOMPARE(profile.readInt(QStringLiteral("open"), QStringLiteral("com"), 1), 1);

    // Removes the plain file in the folderIsFile row; in the other row there is nothing at that
    // path.
    QFile::remove(folder);
    QVERIFY(QDir().mkpath(folder));
    profile.writeInt(QStringLiteral("open"), QStringLiteral("lang"), 2);
    // Only lang=2 reaches the file, so the earlier com=7 was dropped rather than kept and written
    // later.
    QCOMPARE(readFile(path), QByteArray("[open]\r\nlang=2\r\n"));
}

void TestProfileFile::failedWriteLeavesFileUnchanged_data()
{
    QTest::addColumn<bool>("readOnlyFolder");

    // The longest name a folder entry can have leaves no room for the
    // temporary copy a whole-file write goes through, even for root.
    QTest::newRow("name too long for a safe write") << false;
    QTest::newRow("read-only folder") << true;
}

void TestProfileFile::failedWriteLeavesFileUnchanged()
{
    QFETCH(bool, readOnlyFolder);

    const QString folder = m_dir.filePath(QStringLiteral("kept%1").arg(++m_fileCount));
    QVERIFY(QDir().mkpath(folder));
    const QString name = readOnlyFolder ? QStringLiteral("sysini.ini")
                                        : QString(251, QLatin1Char('s')) + QStringLiteral(".ini");
    const QString path = folder + QLatin1Char('/') + name;
    // LF ends, a mixed-case section and blanks around '=' mean that any rewrite of the file would
    // show in the byte comparison below.
    const QByteArray before("; edited by hand\n[Open]\nCOM = 3\n\n[list]\nlistnow=0\n");
    QVERIFY(writeFile(path, before));

    if (readOnlyFolder) {
        // Without write permission on the folder, no new entry can be made in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(folder + QStringLiteral("/probe"));
        // If the probe can still be created, as it can for some privileged users, the folder's
        // permissions are restored and the row is skipped.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("folder permissions do not stop this user from writing");
        }
    }

    ProfileFile profile(path);
    const QStringList linesBefore = profile.lines();
    try {
        profile.writeInt(QStringLiteral("open"), QStringLiteral("com"), 7);
        QFAIL("no error thrown");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
    }
    // Permissions are restored before the checks, so the folder is writable again whatever the
    // checks find.
    if (readOnlyFolder)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(readFile(path), before);
    QCOMPARE(profile.lines(), linesBefore);
    // The in-memory value is still 3 from the file, not the 7 that failed to be written.
    QCOMPARE(profile.readInt(QStringLiteral("open"), QStringLiteral("com"), 1), 3);
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
