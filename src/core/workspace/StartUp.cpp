/*
 * Moves saved SystemSettings into a workspace and readies the channel table. Each step is a
 * separate function, so a caller can run its own work between them.
 */
#include "core/workspace/StartUp.h"

#include "core/workspace/SettingsStore.h"
#include "core/workspace/Workspace.h"

namespace StartUp
{

void applyConnection(Workspace &workspace, const SystemSettings &saved)
{
    workspace.setPortDevices(saved.portDevices);
    workspace.setPortNumber(saved.port);
    workspace.setSinglePort(saved.singlePort);
    workspace.setSafeWrites(saved.safeWrites);
    workspace.setFastTransfer(saved.fastTransfer);
    workspace.setPreviewWrites(saved.previewWrites);
    workspace.setSpreadsheetCsv(saved.spreadsheetCsv);
    workspace.setKeepUncarried(saved.keepUncarried);
    // setModelIndex turns an index outside the model list into 0 and signals only when the index
    // changes.
    workspace.setModelIndex(saved.modelIndex);
}

void applyBands(Workspace &workspace, const SystemSettings &saved)
{
    BandList &bands = workspace.bands();
    bands.clear();
    for (const QString &band : saved.bands)
        bands.add(band);
    bands.setCurrentIndex(saved.bandIndex);
}

void prepareChannels(Workspace &workspace)
{
    ChannelTable &channels = workspace.channels();
    channels.setCurrentCell(1, 1);
    // The count comes from the workspace's current model, so applyConnection must run first for
    // the saved model's count to apply.
    channels.setChannelCount(workspace.model().channelCount);
    channels.labelRows();
}

void prepareEditing(Workspace &workspace)
{
    prepareChannels(workspace);
    workspace.functions().setKeyTime(FunctionSettings::KeyTimeDefault);
}

} // namespace StartUp
