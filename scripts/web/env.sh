# The environment emscripten's tools need here. Sourced, not run.
# Debian's emcc runs its JavaScript tools with the node first on PATH, which must find Debian's
# node modules (acorn, terser...).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
