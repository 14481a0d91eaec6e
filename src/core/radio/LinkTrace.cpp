/*
 * Writes the trace of an exchange, one line per frame sent, answer received or event, to a file,
 * to standard error or to a sink function. sent() keeps the last frame's hex so that received()
 * can tell an echo or silence after the end command from an answer. classify() and answerWord()
 * turn an answer's hex into a kind and an English word, and commandMeaning() names a frame from
 * its command bytes and block address. Times come from the port's tick counter when
 * setTimeSource() gave one, else from a QElapsedTimer, and both count from the last begin() or
 * setTimeSource().
 */
#include "core/radio/LinkTrace.h"

#include "core/radio/MemoryMap.h"
#include "core/radio/Protocol.h"
#include "core/radio/SerialLink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

LinkTrace::LinkTrace()
{
    // Started here so elapsedMs() has a value before the first begin().
    m_clock.start();
}

LinkTrace::~LinkTrace() = default;

bool LinkTrace::open(const QString &path)
{
    // The old file is closed first, so a failed open leaves no file to write to.
    m_file.reset();
    m_path = path;
    m_errorString.clear();
    auto file = std::make_unique<QFile>();
    bool opened = false;
    if (path == QLatin1String("-")) {
        // The "-" path opens a QFile on the stderr handle, unbuffered so each line shows at once.
        opened = file->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    } else {
        const QString folder = QFileInfo(path).absolutePath();
        // Its result is not kept; a folder that cannot be made shows up as the open failure below.
        QDir().mkpath(folder);
        file->setFileName(path);
        // Append keeps earlier traces that are already in the file.
        opened = file->open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (!opened) {
        m_errorString = file->errorString();
        return false;
    }
    m_file = std::move(file);
    return true;
}

QString LinkTrace::defaultDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KT-700/traces");
}

QString LinkTrace::newPath(const QString &dir, const QDateTime &time)
{
    // The name has a resolution of seconds: two traces started in the same second get the same
    // name, and open() then appends the second to the first.
    return QDir(dir).filePath(time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
                              QStringLiteral(".txt"));
}

void LinkTrace::setSink(std::function<void(const QString &)> sink)
{
    m_sink = std::move(sink);
}

void LinkTrace::begin(const QString &title)
{
    // Both clocks are reset so whichever one elapsedMs() reads starts at 0.
    m_clock.restart();
    if (m_ticks)
        m_startTick = m_ticks();
    event(title);
}

qint64 LinkTrace::elapsedMs() const
{
    // The subtraction is done in quint32, so a wrapped counter still gives the right span: a start
    // tick of 4294967290 and a reading of 10 give 16 ms.
    return m_ticks ? qint64(quint32(m_ticks() - m_startTick)) : m_clock.elapsed();
}

void LinkTrace::setTimeSource(std::function<quint32()> ticks)
{
    m_ticks = std::move(ticks);
    m_clock.restart();
    if (m_ticks)
        m_startTick = m_ticks();
}

void LinkTrace::sent(const QByteArray &frame)
{
    // The radio leaves programming mode on the end command (its bytes and
    // the check byte) without a word.
    m_lastFrameHex = QString::fromLatin1(frame.toHex().toUpper());
    // Only a frame of exactly the end command's hex plus two check digits counts as the end
    // command, and after it no answer is expected.
    m_answerExpected = !(m_lastFrameHex.size() == Protocol::EndCommand.size() + 2 &&
                         m_lastFrameHex.startsWith(Protocol::EndCommand));
    write(line(elapsedMs(), Direction::Sent, frame, commandMeaning(frame)));
}

void LinkTrace::received(const QString &answerHex, qint64 at)
{
    const QByteArray bytes = QByteArray::fromHex(answerHex.toLatin1());
    // A single-wire cable's echo of such a command stays: nothing follows it.
    const QString meaning = m_answerExpected      ? answerWord(classify(answerHex))
                            : answerHex.isEmpty() ? QStringLiteral("no answer expected")
                            : answerHex == m_lastFrameHex
                                ? QStringLiteral("echo only; no answer expected")
                                : answerWord(classify(answerHex));
    // A negative at, the -1 default, stamps the line with the current time.
    write(line(at < 0 ? elapsedMs() : at, Direction::Received, bytes, meaning));
}

void LinkTrace::event(const QString &text, const QByteArray &bytes, qint64 at)
{
    write(line(at < 0 ? elapsedMs() : at, Direction::Event, bytes, text));
}

QString LinkTrace::line(qint64 ms, Direction direction, const QByteArray &bytes,
                        const QString &meaning)
{
    const char *arrow = direction == Direction::Sent       ? "TX"
                        : direction == Direction::Received ? "RX"
                                                           : "--";
    // The time is right-aligned in seven places so the columns line up: "    312 ms  TX  ".
    QString text = QString::asprintf("%7lld ms  %s  ", static_cast<long long>(ms), arrow);
    // Lines without bytes skip the byte column.
    if (!bytes.isEmpty())
        text += QString::fromLatin1(bytes.toHex(' ').toUpper()) + QStringLiteral("  ");
    return text + meaning;
}

QString LinkTrace::commandMeaning(const QByteArray &frame)
{
    // The frame without its check byte.
    const QString hex = QString::fromLatin1(frame.left(frame.size() - 1).toHex().toUpper());
    if (hex == Protocol::HandshakeCommand)
        return QStringLiteral("handshake");
    if (hex == Protocol::StartCommand)
        return QStringLiteral("start");
    if (hex == Protocol::EndCommand)
        return QStringLiteral("end");
    const auto block = [&hex](const char *verb) {
        bool ok = false;
        // The address is the four hex characters after the two command bytes; for the frame 52 03
        // 01 90 10 D0 it is 0190, which MemoryMap names channel 1.
        const int address = hex.mid(4, 4).toInt(&ok, 16);
        return QStringLiteral("%1 %2 (%3)")
            .arg(QLatin1String(verb), hex.mid(4, 4), MemoryMap::blockName(address));
    };
    // The size test ensures the address characters exist before mid() reads them.
    if (hex.size() >= 8 && hex.startsWith(Protocol::ReadCommandStart))
        return block("read");
    if (hex.size() >= 8 && (hex.startsWith(Protocol::WriteCommandStart) ||
                            hex.startsWith(Protocol::ShortWriteCommandStart)))
        return block("write");
    return QStringLiteral("command");
}

LinkTrace::Answer LinkTrace::classify(const QString &answerHex)
{
    if (answerHex.isEmpty())
        return Answer::Nothing;
    // The fixed answers are matched whole before any prefix test.
    if (answerHex == Protocol::AcknowledgeAnswer)
        return Answer::Acknowledge;
    if (answerHex == Protocol::BusyAnswer)
        return Answer::Busy;
    if (answerHex == Protocol::HandshakeAnswer)
        return Answer::Handshake;
    if (answerHex.startsWith(Protocol::ReadAnswerStart)) {
        // The check byte is tested before the length, so a short answer with a bad check byte
        // reads WrongCheck, not TooShort.
        if (!SerialLink::hasValidCheck(answerHex))
            return Answer::WrongCheck;
        return answerHex.size() < Protocol::ReadAnswerMinimumLength ? Answer::TooShort
                                                                    : Answer::Read;
    }
    return Answer::Unexpected;
}

QString LinkTrace::answerWord(Answer answer)
{
    switch (answer) {
    case Answer::Nothing:
        return QStringLiteral("no answer");
    case Answer::Acknowledge:
        return QStringLiteral("acknowledge");
    case Answer::Busy:
        return QStringLiteral("busy");
    case Answer::Handshake:
        return QStringLiteral("handshake answer");
    case Answer::Read:
        return QStringLiteral("read answer");
    case Answer::WrongCheck:
        return QStringLiteral("answer with a wrong check byte");
    case Answer::TooShort:
        return QStringLiteral("read answer too short");
    case Answer::Unexpected:
        break;
    }
    return QStringLiteral("unexpected answer");
}

QString LinkTrace::spacedHex(const QString &hexText)
{
    // The text goes through bytes and back: "090009" becomes "09 00 09".
    return QString::fromLatin1(QByteArray::fromHex(hexText.toLatin1()).toHex(' ').toUpper());
}

void LinkTrace::write(const QString &line)
{
    // A sink takes every line in place of the file, even while a file is open.
    if (m_sink) {
        m_sink(line);
        return;
    }
    if (!m_file)
        return;
    m_file->write(line.toUtf8() + '\n');
    // Each line is flushed at once, so a crash loses nothing already traced.
    m_file->flush();
}
