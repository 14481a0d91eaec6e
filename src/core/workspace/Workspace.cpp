/*
 * Copies state between workspaces, selects the model and ties ports to devices. The signalling
 * setters emit only on an actual change. Out-of-range model indexes fall back to 0, and
 * out-of-range ports are ignored. Each port tie is recorded twice: in m_portDevices for this run
 * and in m_chosenPortDevices for the settings to add at shut-down.
 */
#include "core/workspace/Workspace.h"

#include "core/base/RadioModels.h"

#include "core/ports/PortMap.h"

// m_bands and m_texts are declared before m_channels, so both exist before the channel table
// receives them.
Workspace::Workspace(QObject *parent)
    : QObject(parent), m_texts(LanguageTexts::builtIn()), m_channels(m_texts, m_bands)
{
}

void Workspace::adoptSettingsOf(const Workspace &other)
{
    m_texts = other.m_texts;
    // Bands are added again item by item, and the selection is set only once the items are in
    // place.
    m_bands.clear();
    for (const QString &band : other.m_bands.items())
        m_bands.add(band);
    m_bands.setCurrentIndex(other.m_bands.currentIndex());
    // Only the list items are copied; the settings' values come later through
    // adoptConfigurationOf's setState.
    for (int list = 0; list < FunctionSettings::ListCount; ++list) {
        const auto setting = FunctionSettings::List(list);
        m_functions.setItems(setting, other.m_functions.items(setting));
    }
    m_administrator = other.m_administrator;
    m_portNumber = other.m_portNumber;
    m_portDevices = other.m_portDevices;
    m_portPlaces = other.m_portPlaces;
    m_singlePort = other.m_singlePort;
    m_fastTransfer = other.m_fastTransfer;
    m_languageNumber = other.m_languageNumber;
    // Rows are labelled after the count is set. m_chosenPortDevices, the model index and the cells
    // are not copied here.
    m_channels.setChannelCount(other.m_channels.channelCount());
    m_channels.labelRows();
}

void Workspace::adoptConfigurationOf(const Workspace &other)
{
    adoptSettingsOf(other);
    // Assigned directly, so no modelChanged or captionChanged signal is emitted.
    m_modelIndex = other.m_modelIndex;
    m_caption = other.m_caption;
    m_safeWrites = other.m_safeWrites;
    m_previewWrites = other.m_previewWrites;
    // Every cell is copied, header row 0 included, overwriting what adoptSettingsOf left in the
    // table.
    for (int row = 0; row < ChannelTable::RowCount; ++row) {
        for (int column = 0; column < ChannelTable::ColumnCount; ++column)
            m_channels.setCell(column, row, other.m_channels.cell(column, row));
    }
    m_functions.setState(other.m_functions.state());
    m_info.setModel(other.m_info.model());
    m_info.setBand(other.m_info.band());
    m_info.setAdministrator(other.m_info.administrator());
    m_info.setLastWriteTime(other.m_info.lastWriteTime());
    m_info.setStatusText(other.m_info.statusText());
}

const QStringList &Workspace::modelList()
{
    return RadioModels::names();
}

QString Workspace::modelText() const
{
    return modelList().value(m_modelIndex);
}

void Workspace::setModelIndex(int index)
{
    // With the two-model list, 5 or -1 both select model 0.
    const int model = index >= 0 && index < modelList().size() ? index : 0;
    if (model == m_modelIndex)
        return;
    m_modelIndex = model;
    Q_EMIT modelChanged();
}

void Workspace::applyModelChange()
{
    setCaption(modelText());
}

void Workspace::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged();
}

void Workspace::setPortNumber(int port)
{
    if (port < 1 || port > PortCount || port == m_portNumber)
        return;
    m_portNumber = port;
    Q_EMIT portChanged();
}

bool Workspace::choosePortDevice(int port, const QString &devicePath)
{
    // Refused when the port already names a device, whether from the settings or from an earlier
    // tie this run.
    if (port < 1 || port > PortCount || devicePath.trimmed().isEmpty() ||
        !m_portDevices.value(port - 1).trimmed().isEmpty())
        return false;
    // setPortDevices may have stored a shorter list, so it is padded to PortCount before indexing.
    // m_chosenPortDevices keeps its PortCount items.
    if (m_portDevices.size() < PortCount)
        m_portDevices.resize(PortCount);
    m_portDevices[port - 1] = devicePath;
    m_chosenPortDevices[port - 1] = devicePath;
    return true;
}

bool Workspace::tiePortDevice(int port, const QString &devicePath)
{
    if (!mayTiePort(port) || devicePath.trimmed().isEmpty())
        return false;
    if (m_portDevices.size() < PortCount)
        m_portDevices.resize(PortCount);
    m_portDevices[port - 1] = devicePath;
    m_chosenPortDevices[port - 1] = devicePath;
    return true;
}

bool Workspace::mayTiePort(int port) const
{
    // A port with no device may be tied, and so may one tied this run, which a non-empty
    // m_chosenPortDevices entry shows. A device named only by the settings blocks it.
    return port >= 1 && port <= PortCount &&
           (m_portDevices.value(port - 1).trimmed().isEmpty() ||
            !m_chosenPortDevices.at(port - 1).isEmpty());
}

QString Workspace::portDevicePath() const
{
    return PortMap(m_portDevices, PortMap::systemDevices()).devicePath(m_portNumber);
}
