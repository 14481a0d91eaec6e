#include "core/radio/SerialPortLink.h"

#include "core/ports/PortHolder.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace
{

quint32 steadyTicks()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

SerialPortLink::SerialPortLink(QObject *parent) : QObject(parent), m_ticks(steadyTicks)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        deliver(m_port.readAll());
        Q_EMIT woken();
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortLink::portError);
}

bool SerialPortLink::open(const QString &devicePath)
{
    close();
    m_errorString.clear();
    // QSerialPort would take an empty name for the folder /dev.
    if (devicePath.isEmpty()) {
        m_errorString = QStringLiteral("No device");
        return false;
    }
    m_port.setPortName(devicePath);
    m_port.setBaudRate(9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // A device another program holds is named by its holder ("held by
        // minicom (1234)"): the system's words for it ("Permission error
        // while locking the device") send the user to the access groups.
        const std::optional<PortHolder> holder = PortHolder::find(devicePath);
        m_errorString = holder ? holder->describe() : m_port.errorString();
        return false;
    }
    // A pseudo-terminal refuses the modem lines; the radio does not need them.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clear();
    m_port.clearError();
    return true;
}

void SerialPortLink::close()
{
    if (m_port.isOpen())
        m_port.close();
}

void SerialPortLink::setTickSource(std::function<quint32()> ticks)
{
    m_ticks = ticks ? std::move(ticks) : steadyTicks;
}

void SerialPortLink::wait(int ms, const Condition &done)
{
    if (ms <= 0)
        return;
    const quint32 start = ticks();
    // Each wait has its own loop, so a wait inside another one's event
    // handling (a modal dialog, a nested wait) ends on its own timer.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SerialPortLink::woken, &loop, &QEventLoop::quit);
    while (!(done && done())) {
        const quint32 elapsed = ticks() - start;
        if (elapsed >= quint32(ms))
            return;
        timer.start(int(quint32(ms) - elapsed));
        loop.exec();
    }
}

void SerialPortLink::portError(QSerialPort::SerialPortError error)
{
    // A failing device keeps reporting its error on every event loop round;
    // the only way out is to close it. Other errors (a refused modem line)
    // leave the port usable.
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError &&
        error != QSerialPort::ResourceError)
        return;
    if (!m_port.isOpen())
        return;
    m_errorString = m_port.errorString();
    m_port.close();
    lose(m_errorString);
    Q_EMIT woken();
}
