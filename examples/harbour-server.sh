# The example map server: the plain files of examples/harbour-server/, with each scene's
# "scene.xml" zipped into the "<scene>.scenezip" a server of plug-in version 7.1.2 or later
# publishes, a model of Debian's assimp-testmodels zipped under "models/" and two pictures under
# "pictures/", served by gavrona-mapserver on 127.0.0.1. Source this file, then:
#
#   harbour_server_start MAPSERVER WORKDIR   # prints the steps; sets HARBOUR_SERVER_URL (the
#                                            # service address) and HARBOUR_SERVER_PID
#   harbour_server_stop                      # stops the server it started
#
# WORKDIR receives the served copy and the port file; the caller removes it.

harbour_server_start() {
    local mapserver=$1 work=$2
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    if ! command -v zip >/dev/null; then
        echo "harbour_server_start: zip is needed to zip the scene documents" >&2
        return 1
    fi
    rm -rf "$work/root"
    mkdir -p "$work"
    cp -R "$here/harbour-server" "$work/root"
    local scene
    for scene in "$work"/root/rest/orvalon/scenes/*/; do
        scene=${scene%/}
        (cd "$scene" && zip -q -X "../$(basename "$scene").scenezip" scene.xml)
        echo "zipped $(basename "$scene")/scene.xml into scenes/$(basename "$scene").scenezip"
    done

    # A model with an animation, from Debian's assimp-testmodels, zipped as a model server
    # publishes it.
    local model=/usr/share/assimp/models/3DS/RotatingCube.3DS
    if [ -r "$model" ]; then
        mkdir -p "$work/root/models" "$work/cube"
        cp "$model" "$work/cube/rotating-cube.3ds"
        (cd "$work/cube" && zip -q -X "$work/root/models/rotating-cube.zip" rotating-cube.3ds)
        echo "zipped $model into models/rotating-cube.zip"
    fi

    # A PNG and a JPEG picture, for the guide's picture steps: real files of Debian packages'
    # test data that the engine's tests read too (tests/platform/engine/KoGeometry3D/pictures/,
    # where SOURCES.md names each one's package).
    local pictures="$here/../tests/platform/engine/KoGeometry3D/pictures"
    mkdir -p "$work/root/pictures"
    cp "$pictures/yellow_rose-small-v5.png" "$work/root/pictures/rose.png"
    cp "$pictures/video-001.q50.420.progressive.jpeg" "$work/root/pictures/harbour.jpg"
    echo "copied pictures/rose.png and pictures/harbour.jpg"

    rm -f "$work/port"
    "$mapserver" --root "$work/root" --port-file "$work/port" > "$work/mapserver.out" 2>&1 &
    HARBOUR_SERVER_PID=$!
    local waited=0
    while [ ! -s "$work/port" ]; do
        if ! kill -0 "$HARBOUR_SERVER_PID" 2>/dev/null || [ $waited -ge 100 ]; then
            echo "gavrona-mapserver did not start:" >&2
            cat "$work/mapserver.out" >&2
            harbour_server_stop
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    HARBOUR_SERVER_URL="http://127.0.0.1:$(cat "$work/port")/rest/orvalon"
    echo "map server (pid $HARBOUR_SERVER_PID) serves $HARBOUR_SERVER_URL"
}

harbour_server_stop() {
    if [ -n "${HARBOUR_SERVER_PID:-}" ]; then
        kill "$HARBOUR_SERVER_PID" 2>/dev/null || true
        wait "$HARBOUR_SERVER_PID" 2>/dev/null || true
        echo "map server (pid $HARBOUR_SERVER_PID) stopped"
        HARBOUR_SERVER_PID=""
    fi
}
