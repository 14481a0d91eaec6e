/*
 * Serves as a LinkPort that talks to a VirtualRadio in the same process. open attaches the port to
 * the radio, write passes bytes to the radio's hear, and the radio hands bytes back through
 * receive, which delivers them only while the port is open. m_radio is a QPointer, so once the
 * radio is destroyed every call turns into a no-op.
 */
#include "sim/SimulatedPort.h"

#include "sim/SimClock.h"
#include "sim/VirtualRadio.h"

#include <QCoreApplication>

SimulatedPort::SimulatedPort(VirtualRadio &radio) : m_radio(&radio) {}

SimulatedPort::~SimulatedPort()
{
    close();
}

bool SimulatedPort::open(const QString &devicePath)
{
    // Reopening first detaches any earlier attachment.
    close();
    m_errorString.clear();
    if (devicePath.isEmpty()) {
        m_errorString = QStringLiteral("No device");
        return false;
    }
    if (!m_radio || devicePath != m_radio->devicePath() || !m_radio->isRunning()) {
        m_errorString = QStringLiteral("No such file or directory");
        return false;
    }
    m_open = true;
    m_radio->attachPort(this);
    return true;
}

void SimulatedPort::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_radio)
        m_radio->attachPort(nullptr);
}

void SimulatedPort::write(const QByteArray &bytes)
{
    if (m_open && m_radio)
        m_radio->hear(bytes);
}

void SimulatedPort::wait(int ms, const Condition &done)
{
    if (ms <= 0 || !m_radio)
        return;
    SimClock &clock = m_radio->simClock();
    const qint64 deadline = clock.now() + qint64(ms) * 1000000;
    // Runs the due actions one by one until done reports true or nothing is due before the
    // deadline. The clock then jumps to the deadline, so a wait without success always uses up its
    // full time.
    while (!(done && done()) && m_radio) {
        if (!clock.runNext(deadline)) {
            clock.advanceTo(deadline);
            break;
        }
    }
    // What else the program has to do (a window's events) is done as a
    // real wait would let it be done.
    QCoreApplication::processEvents();
}

quint32 SimulatedPort::ticks() const
{
    // Milliseconds on the simulated clock, not real time.
    return m_radio ? quint32(m_radio->simClock().now() / 1000000) : 0;
}

void SimulatedPort::receive(const QByteArray &bytes)
{
    if (m_open)
        deliver(bytes);
}

void SimulatedPort::radioVanished()
{
    if (!m_open)
        return;
    m_open = false;
    m_errorString = QStringLiteral("The device disappeared");
    // The failure is reported through LinkPort's lose, as for a device that was pulled out.
    lose(m_errorString);
}
