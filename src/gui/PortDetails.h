#pragma once

#include "core/ports/PortReport.h"

#include <QString>
#include <QStringList>

struct LanguageTexts;

// What the windows tell of a port's device, the port dialog beside each
// port button and the fleet dialog in its list of ports alike.
namespace PortDetails
{

// The program that holds the device, in the interface language; empty when
// none is known.
QString holderText(const PortReport &report, const LanguageTexts &texts);

// What is known of the device, a line each: its path, what the system
// knows of its adapter (when anything), the USB socket it is plugged into
// (when in one) and, when it cannot be opened now, who holds it or the
// system's reason.
QStringList lines(const PortReport &report, const LanguageTexts &texts);

} // namespace PortDetails
