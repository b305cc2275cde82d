#!/bin/sh
# Makes a RealMedia test clip (RealVideo 2 with a test picture, no sound) for
# newstv's animation channel:  mkclip.sh OUT.rm [SECONDS]
set -eu
out=$1
seconds=${2:-3}
exec ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=352x288:rate=15:duration=$seconds" \
  -c:v rv20 -b:v 400k -an "$out"
