# Sourced by the runners that start the browser stand-in: the world the plug-in reads, all below
# the folder `home` (HOME, XDG_DATA_HOME, TMPDIR, GAVRONA_LOG_FILE, GAVRONA_REGISTRY_FILE,
# GAVRONA_CONFIG_DIR), its folders made, and the settings folder a copy of the "config" folder
# beside the plug-in in the folder `plugins`, so that nothing is written into the build.
export HOME="$home"
export XDG_DATA_HOME="$home/.local/share"
export TMPDIR="$home/tmp"
export GAVRONA_LOG_FILE="$home/gavrona.log"
export GAVRONA_REGISTRY_FILE="$home/registry.xml"
export GAVRONA_CONFIG_DIR="$home/config"
mkdir -p "$XDG_DATA_HOME/AppData/Local" "$TMPDIR" "$GAVRONA_CONFIG_DIR"
if [ -d "$plugins/config" ]; then
    cp -R "$plugins/config/." "$GAVRONA_CONFIG_DIR/"
fi
