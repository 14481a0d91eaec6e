/*
 * Carries hex command texts to the radio as byte frames closed by an XOR check byte, and collects
 * what comes back as upper-case hex. The constructor and setPort wire the port's receive and loss
 * callbacks to receiveBytes and portLost. SendFrame builds the frame, clears the receive text,
 * writes it and waits through SysDelay. That wait ends early when the device is lost or, in fast
 * transfer, when the step's answer check accepts the text. In single-port mode receiveBytes strips
 * the cable's echo before the check sees the text.
 */
#include "core/radio/SerialLink.h"

#include "core/base/AppError.h"
#include "core/radio/LinkTrace.h"
#include "core/radio/SerialPortLink.h"

namespace
{

// Gives the value of one hex digit of either case, or -1 for any other character so callers can
// reject it.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Digits are taken in pairs from the start, so a trailing odd digit falls outside count and is
// dropped. "0a1F" gives the bytes 0A 1F; "0g" throws with "$0g".
QByteArray bytesOfHex(const QString &hexText)
{
    const int count = int(hexText.size() / 2);
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const int high = hexDigit(hexText.at(2 * i));
        const int low = hexDigit(hexText.at(2 * i + 1));
        if (high < 0 || low < 0)
            throw AppError::invalidInteger(QStringLiteral("$") + hexText.mid(2 * i, 2));
        bytes[i] = char(high * 16 + low);
    }
    return bytes;
}

} // namespace

SerialLink::SerialLink(std::function<bool()> singlePort, QObject *parent)
    : QObject(parent), m_port(std::make_unique<SerialPortLink>()),
      m_singlePort(std::move(singlePort))
{
    attachPort();
}

SerialLink::~SerialLink() = default;

void SerialLink::setTrace(LinkTrace *trace)
{
    // The old trace loses its time source before the switch, so it no longer calls back into this
    // link.
    if (m_trace)
        m_trace->setTimeSource({});
    m_trace = trace;
    if (m_trace)
        m_trace->setTimeSource([this] { return ticks(); });
}

void SerialLink::setSinglePortSource(std::function<bool()> singlePort)
{
    m_singlePort = std::move(singlePort);
}

void SerialLink::setPort(std::unique_ptr<LinkPort> port)
{
    close();
    m_port = std::move(port);
    attachPort();
}

void SerialLink::attachPort()
{
    // The callbacks capture this; the port lives in m_port and is destroyed with the link.
    m_port->setReceiver([this](const QByteArray &bytes) { receiveBytes(bytes); });
    m_port->setLostHandler([this](const QString &reason) { portLost(reason); });
}

bool SerialLink::open(const QString &devicePath)
{
    close();
    m_errorString.clear();
    if (!m_port->open(devicePath)) {
        m_errorString = m_port->errorString();
        if (m_trace)
            m_trace->event(QStringLiteral("cannot open %1: %2").arg(devicePath, m_errorString));
        return false;
    }
    if (m_trace)
        m_trace->event(QStringLiteral("port %1 opened at %2 bit/s").arg(devicePath).arg(BaudRate));
    // Clears a loss from an earlier device, so sends and waits on the new port run in full.
    m_lost = false;
    return true;
}

void SerialLink::close()
{
    // A device lost before is over with once the port is closed: the waits
    // that follow (the settling of the next opening) run in full.
    m_lost = false;
    if (m_port->isOpen()) {
        m_port->close();
        if (m_trace)
            m_trace->event(QStringLiteral("port closed"));
    }
}

void SerialLink::MakeFrame(const QString &hexText)
{
    QByteArray frame = bytesOfHex(hexText);
    // The check byte is the XOR of every byte. For 01 02 04 it is 07, so the frame is 01 02 04 07
    // and the echo length is 8 hex characters.
    char check = 0;
    for (const char byte : frame)
        check ^= byte;
    frame.append(check);
    m_txFrame = frame;
    m_echoLength = int(2 * frame.size());
}

void SerialLink::SendFrame(const QString &hexText, int waitMs, const AnswerCheck &complete)
{
    MakeFrame(hexText);
    m_rxHex.clear();
    m_answerDone = false;
    // Without fast transfer no check is kept, so SysDelay's predicate stays false until a loss.
    m_complete = m_fast ? complete : AnswerCheck();
    m_lastSendTick = ticks();
    m_lastWaitMs = waitMs;
    // The early end is only for this frame's wait.
    struct Reset {
        AnswerCheck &check;
        ~Reset() { check = AnswerCheck(); }
    } reset{m_complete};
    const bool sending = m_port->isOpen();
    if (sending)
        m_port->write(m_txFrame);
    if (!m_trace) {
        SysDelay(waitMs);
        return;
    }
    if (!sending) {
        m_trace->event(QStringLiteral("not sent: the port is closed"), m_txFrame);
        SysDelay(waitMs);
        return;
    }
    m_trace->sent(m_txFrame);
    // Reset so a frame with no answer is traced with -1 rather than an earlier frame's time.
    m_lastReceiveMs = -1;
    SysDelay(waitMs);
    if (!m_lost)
        m_trace->received(m_rxHex, m_lastReceiveMs);
}

void SerialLink::finishLastWait()
{
    const quint32 elapsed = elapsedTicks(m_lastSendTick, ticks());
    // The unsigned difference survives a clock wrap: a send at 0xFFFFFFF0 read at 0x10 has 32 ms
    // elapsed.
    if (m_lastWaitMs > 0 && elapsed < quint32(m_lastWaitMs))
        SysDelay(int(quint32(m_lastWaitMs) - elapsed));
    // Zeroed so a second call waits nothing more.
    m_lastWaitMs = 0;
}

void SerialLink::SysDelay(int ms)
{
    if (ms <= 0 || m_lost)
        return;
    m_port->wait(ms, [this] { return m_lost || (m_complete && m_answerDone); });
}

void SerialLink::receiveBytes(const QByteArray &bytes)
{
    // Room is counted in bytes. With 4090 characters held, room is 3, so only the first 3 new
    // bytes are kept.
    const int room = int((RxHexLimit - m_rxHex.size()) / 2);
    if (room > 0)
        m_rxHex += QString::fromLatin1(bytes.left(room).toHex().toUpper());
    const bool singlePort = m_singlePort && m_singlePort();
    if (m_trace)
        m_lastReceiveMs = m_trace->elapsedMs();
    // The echo is removed only once the text is longer than it, so at least one answer byte has
    // arrived. Zeroing m_echoLength makes the removal happen once per frame.
    if (m_echoLength != 0 && singlePort && m_rxHex.size() > m_echoLength) {
        if (m_trace)
            m_trace->event(QStringLiteral("echo removed"),
                           QByteArray::fromHex(m_rxHex.left(m_echoLength).toLatin1()));
        m_rxHex.remove(0, m_echoLength);
        m_echoLength = 0;
    }
    // In single-port mode the answer starts only behind the echo.
    if (m_complete && !m_answerDone && (!singlePort || m_echoLength == 0) && m_complete(m_rxHex)) {
        m_answerDone = true;
        Q_EMIT answerComplete();
    }
}

bool SerialLink::hasValidCheck(const QString &hexText)
{
    // A text shorter than one byte cannot carry a check.
    if (hexText.size() < 2)
        return false;
    const QByteArray bytes = QByteArray::fromHex(hexText.toLatin1());
    char check = 0;
    // XORs every byte but the last, which is then compared against the result.
    for (int i = 0; i + 1 < bytes.size(); ++i)
        check ^= bytes.at(i);
    return !bytes.isEmpty() && bytes.back() == check;
}

void SerialLink::portLost(const QString &reason)
{
    m_errorString = reason;
    m_lost = true;
    if (m_trace)
        m_trace->event(QStringLiteral("device lost: %1").arg(m_errorString));
    Q_EMIT deviceLost(m_errorString);
}
