/*
 * Emulates a radio at the far end of a serial line. The line is either a pseudo-terminal, whose
 * master it reads and writes through socket notifiers, or a SimulatedPort, where a SimClock runs
 * every delay. Incoming bytes queue in m_in, are released by pump at the line's byte rate, are
 * framed by receiveByte and are answered from the RadioImage; answers queue in m_out and leave the
 * same paced way. Configured faults replace or alter answers step by step. Generation and token
 * counters make scheduled work from an earlier session do nothing.
 */
#include "sim/VirtualRadio.h"

#include "sim/SimulatedPort.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <unistd.h>

namespace
{

// A gap longer than 100 ms between two bytes drops the partial frame.
constexpr qint64 FrameTimeoutNs = 100 * 1000000LL;

// XOR of all bytes. For example 09 00 gives 09, which is why BusyAnswer is 09 00 09.
char checkByte(const QByteArray &bytes)
{
    char check = 0;
    for (const char byte : bytes)
        check ^= byte;
    return check;
}

QByteArray withCheck(QByteArray bytes)
{
    bytes.append(checkByte(bytes));
    return bytes;
}

quint8 at(const QByteArray &bytes, int index)
{
    return quint8(bytes.at(index));
}

} // namespace

const QByteArray VirtualRadio::BusyAnswer = QByteArray::fromHex("090009");
const QByteArray VirtualRadio::AcknowledgeAnswer = QByteArray::fromHex("060006");
const QByteArray VirtualRadio::HandshakeAnswer = QByteArray::fromHex("060676657371617202");
const QByteArray VirtualRadio::Garbage = QByteArray::fromHex("E51A00FF3C");

// A count of 0 or less, or a step not in steps, never hits. FirstCommands hits the first count
// matching commands and then never again until the setter resets used. Otherwise, with count 2 the
// pattern is hit, hit, miss, hit, hit, miss.
bool VirtualRadio::Fault::hits(Step step)
{
    if (count <= 0 || !steps.testFlag(step))
        return false;
    if (repeat == Repeat::FirstCommands) {
        if (used >= count)
            return false;
        ++used;
        return true;
    }
    // A streak of count hits, then one command served, then again.
    if (used < count) {
        ++used;
        return true;
    }
    used = 0;
    return false;
}

int VirtualRadio::Line::due(int queuedBytes, qint64 now)
{
    // Byte times since the head byte started. With 2.5 byte times elapsed and 5 bytes queued, 2
    // are through, and headStart moves on by 2 byte times so the third byte keeps its half.
    const qint64 through = (now - headStart) / ByteNanoseconds;
    const int count = int(std::min<qint64>(queuedBytes, std::max<qint64>(through, 0)));
    headStart += count * ByteNanoseconds;
    return count;
}

VirtualRadio::VirtualRadio(QObject *parent) : QObject(parent), m_image(RadioImage::sample())
{
    m_clock.start();
}

VirtualRadio::~VirtualRadio()
{
    // Quietly: nobody listens to a radio being destroyed.
    const QSignalBlocker blocker(this);
    vanish();
}

bool VirtualRadio::start()
{
    // Ends any earlier session, then leaves simulated mode before opening a new pseudo-terminal.
    vanish();
    m_sim.reset();
    m_errorString.clear();
    if (!m_pty.open(&m_errorString))
        return false;
    m_mode = Mode::Idle;
    m_frame.clear();
    m_commands.clear();
    m_commandCount = 0;
    m_readNotifier = new QSocketNotifier(m_pty.master(), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &VirtualRadio::readMaster);
    m_writeNotifier = new QSocketNotifier(m_pty.master(), QSocketNotifier::Write, this);
    // Enabled only by writeMaster when bytes remain that the master could not take.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &VirtualRadio::writeMaster);
    return true;
}

void VirtualRadio::startSimulated(const QString &device)
{
    vanish();
    m_sim = std::make_unique<SimClock>();
    m_simDevice = device;
    m_errorString.clear();
    m_simOnLine = true;
    // A simulated line is always paced.
    m_paced = true;
    m_mode = Mode::Idle;
    m_frame.clear();
    m_commands.clear();
    m_commandCount = 0;
}

std::unique_ptr<LinkPort> VirtualRadio::linkPort()
{
    return std::make_unique<SimulatedPort>(*this);
}

QString VirtualRadio::devicePath() const
{
    return m_sim ? m_simDevice : m_pty.slavePath();
}

void VirtualRadio::after(int ms, std::function<void()> action)
{
    if (m_sim) {
        // The clock belongs to the radio: what it holds ends with it.
        m_sim->schedule(qint64(ms) * 1000000, std::move(action));
        return;
    }
    // With this as context object, the timer is dropped if the radio is destroyed first.
    QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(action));
}

void VirtualRadio::dropOut(int ms)
{
    // Until the action runs, every frame except End is ignored.
    m_silent = true;
    after(ms, [this] { m_silent = false; });
}

void VirtualRadio::startRowLeave(int ms)
{
    // Only the latest scheduled leave acts; an earlier one finds the token changed.
    const quint64 token = ++m_rowLeaveToken;
    after(ms, [this, token] {
        if (token == m_rowLeaveToken)
            rowLeave();
    });
}

void VirtualRadio::hear(const QByteArray &bytes)
{
    if (!m_simOnLine || bytes.isEmpty())
        return;
    // The line's clock starts when the queue goes from empty to non-empty, so the first byte's
    // time counts from now.
    if (m_in.isEmpty())
        m_inLine.queued(now());
    m_in.append(bytes);
    pump();
}

void VirtualRadio::vanish()
{
    if (!isRunning())
        return;
    // Delayed answers and scheduled pumps compare these counters and do nothing once they have
    // changed.
    ++m_generation;
    ++m_paceToken;
    if (m_simOnLine) {
        m_simOnLine = false;
        if (SimulatedPort *port = m_simPort) {
            // The pointer is cleared before the port is told, so nothing the port does then
            // reaches it through m_simPort.
            m_simPort = nullptr;
            port->radioVanished();
        }
    }
    delete m_readNotifier;
    delete m_writeNotifier;
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    m_pty.close();
    m_in.clear();
    m_out.clear();
    m_unwritten.clear();
    m_mode = Mode::Idle;
    Q_EMIT vanished();
}

void VirtualRadio::setRowOfRadios(int count, int stayMs, int gapMs)
{
    stopRowLeave();
    m_rowCount = qMax(0, count);
    m_rowStayMs = qMax(0, stayMs);
    m_rowGapMs = qMax(0, gapMs);
    // Radio 1 is on the line from the start; a count of 0 turns the row off.
    m_rowIndex = m_rowCount > 0 ? 1 : 0;
    m_rowAbsent = false;
    m_rowWrote = false;
    // Each radio that arrives starts from this copy of the image.
    m_rowFresh = m_image;
    m_rowImages.clear();
}

void VirtualRadio::rowLeave()
{
    if (m_rowCount == 0 || m_rowAbsent)
        return;
    m_rowAbsent = true;
    m_mode = Mode::Idle;
    // The image the leaving radio ends with is kept in m_rowImages. No further radio arrives after
    // the last one.
    m_rowImages.append(m_image);
    const int left = m_rowIndex;
    Q_EMIT radioLeft(left);
    if (left < m_rowCount)
        after(m_rowGapMs, [this] { rowArrive(); });
}

void VirtualRadio::rowArrive()
{
    if (m_rowCount == 0 || !m_rowAbsent)
        return;
    ++m_rowIndex;
    m_image = m_rowFresh;
    // The time of the last write (BCD yyyyMMddhhmmss) one second on per radio.
    const QByteArray information = m_image.block(RadioImage::InformationAddress);
    const QString format = QStringLiteral("yyyyMMddhhmmss");
    const QDateTime lastWrite =
        QDateTime::fromString(QString::fromLatin1(information.left(7).toHex()), format);
    if (lastWrite.isValid()) {
        // Radio 3 gets the stored time plus 2 s. Only the seven time bytes are rewritten, and the
        // rest of the block is kept.
        const QByteArray shifted =
            QByteArray::fromHex(lastWrite.addSecs(m_rowIndex - 1).toString(format).toLatin1());
        m_image.write(RadioImage::InformationAddress, shifted);
    }
    m_rowWrote = false;
    m_rowAbsent = false;
    Q_EMIT radioArrived(m_rowIndex);
}

void VirtualRadio::setBusy(int count, Steps steps, Repeat repeat)
{
    m_busy = Fault{count, steps, repeat, 0};
}

void VirtualRadio::setGarbage(int count, Steps steps, Repeat repeat)
{
    m_garbage = Fault{count, steps, repeat, 0};
}

void VirtualRadio::setBadCheck(int count, Steps steps, Repeat repeat)
{
    m_badCheck = Fault{count, steps, repeat, 0};
}

void VirtualRadio::setCorruptWrites(int count, Repeat repeat, int address, int byte, quint8 bits)
{
    m_corruptWrite = Fault{count, Steps(Write), repeat, 0};
    m_corruptAddress = address;
    m_corruptByte = byte;
    m_corruptBits = bits;
}

void VirtualRadio::setLongAnswers(int count, Steps steps, Repeat repeat)
{
    m_longAnswer = Fault{count, steps, repeat, 0};
}

void VirtualRadio::setShortAnswers(int count, Steps steps, Repeat repeat)
{
    m_shortAnswer = Fault{count, steps, repeat, 0};
}

QStringList VirtualRadio::commandTexts() const
{
    QStringList texts;
    for (const QByteArray &frame : m_commands)
        texts.append(QString::fromLatin1(frame.toHex().toUpper()));
    return texts;
}

bool VirtualRadio::parseSteps(const QString &text, Steps *steps)
{
    Steps parsed;
    // Names are comma-separated, trimmed and case-insensitive, and an empty text gives no steps.
    // An unknown name returns false and leaves *steps unchanged.
    for (const QString &name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = name.trimmed().toLower();
        if (key == QLatin1String("handshake"))
            parsed |= Handshake;
        else if (key == QLatin1String("start"))
            parsed |= Start;
        else if (key == QLatin1String("read"))
            parsed |= Read;
        else if (key == QLatin1String("write"))
            parsed |= Write;
        else if (key == QLatin1String("end"))
            parsed |= End;
        else
            return false;
    }
    *steps = parsed;
    return true;
}

void VirtualRadio::readMaster()
{
    char buffer[4096];
    const ssize_t count = ::read(m_pty.master(), buffer, sizeof buffer);
    if (count > 0) {
        if (m_in.isEmpty())
            m_inLine.queued(now());
        m_in.append(buffer, int(count));
        pump();
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        // The pair holds its slave open, so this does not happen in normal
        // use; stop listening rather than be woken for it without end.
        m_readNotifier->setEnabled(false);
    }
}

void VirtualRadio::writeMaster()
{
    if (m_sim) {
        // Through the line: straight to the port, if one is open.
        const QByteArray bytes = m_unwritten;
        m_unwritten.clear();
        if (m_simPort)
            m_simPort->receive(bytes);
        return;
    }
    while (!m_unwritten.isEmpty()) {
        const ssize_t count = ::write(m_pty.master(), m_unwritten.constData(), m_unwritten.size());
        if (count <= 0)
            break;
        m_unwritten.remove(0, int(count));
    }
    // The device's buffer is full (nobody reads the slave): go on when it
    // has room again.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_unwritten.isEmpty());
}

void VirtualRadio::pump()
{
    if (!isRunning())
        return;
    // In this function, pump keeps isRunning checks after every byte because handling a frame may
    // make the radio vanish.
    const qint64 t = now();
    // On a paced line byte i is through one byte time after byte i - 1;
    // the radio's own lateness in handling them does not part a frame.
    const qint64 lineStart = m_inLine.headStart;
    const int inCount = m_paced ? m_inLine.due(int(m_in.size()), t) : int(m_in.size());
    const QByteArray arrived = m_in.left(inCount);
    m_in.remove(0, inCount);
    for (int i = 0; i < arrived.size(); ++i) {
        // On a single wire the radio hears its own line, so each byte it takes in is also sent
        // back.
        if (m_singleWire)
            send(QByteArray(1, arrived.at(i)));
        // Three bytes queued with lineStart at 0 arrive at 1, 2 and 3 byte times. An unpaced line
        // gives them all the current time.
        receiveByte(arrived.at(i), m_paced ? lineStart + (i + 1) * ByteNanoseconds : t);
        if (!isRunning())
            return;
    }
    const int outCount = m_paced ? m_outLine.due(int(m_out.size()), t) : int(m_out.size());
    if (outCount > 0) {
        m_unwritten.append(m_out.left(outCount));
        m_out.remove(0, outCount);
        writeMaster();
    }
    schedulePump();
}

void VirtualRadio::schedulePump()
{
    // Even when nothing is queued, the new token cancels pumps scheduled earlier.
    const quint64 token = ++m_paceToken;
    if (!m_paced || (m_in.isEmpty() && m_out.isEmpty()))
        return;
    qint64 next = std::numeric_limits<qint64>::max();
    if (!m_in.isEmpty())
        next = m_inLine.nextDue();
    if (!m_out.isEmpty())
        next = std::min(next, m_outLine.nextDue());
    const qint64 waitNs = next - now();
    // Round up: a timer that fires early finds nothing due and sleeps again.
    const int ms = int(std::max<qint64>(0, (waitNs + 999999) / 1000000));
    if (m_sim) {
        // The simulated clock keeps nanoseconds: no rounding.
        m_sim->schedule(std::max<qint64>(0, waitNs), [this, token] {
            if (token == m_paceToken)
                pump();
        });
        return;
    }
    after(ms, [this, token] {
        if (token == m_paceToken)
            pump();
    });
}

void VirtualRadio::send(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !isRunning())
        return;
    // As with incoming bytes, the outgoing line's clock starts when the queue stops being empty.
    if (m_out.isEmpty())
        m_outLine.queued(now());
    m_out.append(bytes);
}

void VirtualRadio::receiveByte(char byte, qint64 arrivedAt)
{
    if (!m_frame.isEmpty() && arrivedAt - m_lastByteAt > FrameTimeoutNs)
        m_frame.clear();
    m_lastByteAt = arrivedAt;
    m_frame.append(byte);
    // Command byte, count, count bytes, check byte.
    if (m_frame.size() >= 2 && m_frame.size() == at(m_frame, 1) + 3) {
        const QByteArray frame = m_frame;
        m_frame.clear();
        handleFrame(frame);
    }
}

void VirtualRadio::handleFrame(const QByteArray &frame)
{
    // The frame is recorded and signalled before its check byte is tested, so commandTexts also
    // shows rejected frames, and vanishAfter counts every frame.
    m_commands.append(frame);
    Q_EMIT commandReceived(frame);
    if (m_vanishAfter > 0 && ++m_commandCount >= m_vanishAfter) {
        vanish();
        return;
    }
    if (checkByte(frame.left(frame.size() - 1)) != frame.back())
        return;

    const quint8 command = at(frame, 0);
    const quint8 count = at(frame, 1);
    Step step;
    // Read is recognised only with a count of 3 whose size byte equals BlockSize. Any other frame
    // is ignored.
    if (command == 0x02 && frame.mid(2, count) == "QUmta")
        step = Handshake;
    else if (command == 0x06 && count == 0)
        step = Start;
    else if (command == 0x52 && count == 3 && at(frame, 4) == RadioImage::BlockSize)
        step = Read;
    else if (command == 0x57 && count >= 2)
        step = Write;
    else if (command == 0x64 && count == 1)
        step = End;
    else
        return;

    // An absent radio of the row answers nothing.
    if (m_rowCount > 0 && m_rowAbsent)
        return;
    // Still busy storing the last write: the frame goes unheeded.
    if (m_writeRecoveryMs > 0 && now() < m_recoveredAt)
        return;
    // End is never answered; it returns the radio to Idle.
    if (step == End) {
        m_mode = Mode::Idle;
        // A radio of the row that was written leaves a while after its
        // last session.
        if (m_rowCount > 0 && m_rowWrote)
            startRowLeave(m_rowStayMs);
        return;
    }
    if (m_silent)
        return;
    // Handshake is always answered, Start only after a handshake, and Read and Write only while
    // programming.
    const bool allowed =
        step == Handshake || (step == Start && m_mode != Mode::Idle) || m_mode == Mode::Programming;
    if (!allowed)
        return;

    QByteArray answer;
    // Busy is tested before garbage, so a command that gets busy does not use up a garbage hit.
    // Length and check faults alter the real answer.
    if (m_busy.hits(step)) {
        answer = BusyAnswer;
    } else if (m_garbage.hits(step)) {
        answer = Garbage;
    } else {
        answer = answerTo(step, frame);
        if (m_longAnswer.hits(step))
            answer = withCheck(answer.chopped(1) + QByteArray(LengthFaultBytes, '\0'));
        if (m_shortAnswer.hits(step))
            answer = withCheck(
                answer.left(std::max<qsizetype>(0, answer.size() - 1 - LengthFaultBytes)));
        if (m_badCheck.hits(step))
            answer.back() = char(answer.back() ^ 0xFF);
    }

    if (m_answerDelayMs <= 0) {
        send(answer);
        return;
    }
    // A delayed answer is dropped if the radio vanished or restarted in the meantime. pump follows
    // send because nothing else would start the queue moving.
    const quint64 generation = m_generation;
    after(m_answerDelayMs, [this, answer, generation] {
        if (generation != m_generation)
            return;
        send(answer);
        pump();
    });
}

QByteArray VirtualRadio::answerTo(Step step, const QByteArray &frame)
{
    // Reads and writes carry the address after the count; the other
    // commands are shorter.
    const auto address = [&frame] { return quint16(at(frame, 2) << 8 | at(frame, 3)); };
    switch (step) {
    case Handshake:
        m_mode = Mode::Greeted;
        return HandshakeAnswer;
    case Start:
        m_mode = Mode::Programming;
        // A radio of the row stays while it is being programmed.
        stopRowLeave();
        if (m_rowLeavesAfterReads)
            m_rowWrote = true;
        return AcknowledgeAnswer;
    case Read:
        // 57, the address and count asked for, the data.
        return withCheck(QByteArray(1, char(0x57)) + frame.mid(2, 3) + m_image.block(address()));
    case Write: {
        // The data is the count minus the two address bytes, taken from offset 4; a count of 18
        // gives 16 bytes.
        QByteArray data = frame.mid(4, at(frame, 1) - 2);
        // A negative m_corruptAddress matches every address, and a byte index beyond the data
        // leaves the write untouched.
        if (m_corruptByte < data.size() &&
            (m_corruptAddress < 0 || m_corruptAddress == address()) && m_corruptWrite.hits(Write))
            data[m_corruptByte] = char(data.at(m_corruptByte) ^ m_corruptBits);
        m_image.write(address(), data);
        m_rowWrote = true;
        // handleFrame ignores frames until this time passes.
        m_recoveredAt = now() + qint64(m_writeRecoveryMs) * 1000000;
        return AcknowledgeAnswer;
    }
    case End:
        break;
    }
    // An empty answer is dropped by send.
    return QByteArray();
}
