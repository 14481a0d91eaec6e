#pragma once

#include "core/radio/LinkPort.h"

#include <QPointer>

class VirtualRadio;

// A serial port wired straight to a virtual radio in the same process: what
// the link writes reaches the radio, what the radio sends comes back during
// the link's waits, and the waits move the radio's simulated clock on
// instead of sleeping. The line's byte time, the radio's delays and its
// comings and goings all run on that clock, so a whole exchange takes a few
// milliseconds of real time.
class SimulatedPort : public LinkPort
{
public:
    explicit SimulatedPort(VirtualRadio &radio);
    ~SimulatedPort() override;

    // Opens only the radio's own device name, while the radio is on the
    // line.
    bool open(const QString &devicePath) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return m_errorString; }
    void write(const QByteArray &bytes) override;
    void wait(int ms, const Condition &done) override;
    quint32 ticks() const override;

    // Called by the radio: bytes it sent that are through the line, and its
    // vanishing (the port fails as a pulled device does).
    void receive(const QByteArray &bytes);
    void radioVanished();

private:
    QPointer<VirtualRadio> m_radio;
    bool m_open = false;
    QString m_errorString;
};
