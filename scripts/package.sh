#!/usr/bin/env bash
# Builds newstv's Debian package: sets up (as scripts/run.sh does), builds the
# program alone in build-package/ for the /usr prefix, and runs cpack. The
# package lands in build-package/newstv_VERSION_ARCH.deb; install it with
#   sudo apt install ./build-package/newstv_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DNEWSTV_WITH_QT=ON -DNEWSTV_TESTS=OFF -DNEWSTV_BENCHMARKS=OFF >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB)
ls -1 build-package/newstv_*.deb
