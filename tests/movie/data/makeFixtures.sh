#!/usr/bin/env bash
# makeFixtures.sh -- rebuilds the movie fixtures and their reference frames with ffmpeg.
# The references come from ffmpeg's own Theora decoder, a path independent of libtheora.
set -euo pipefail
cd "$(dirname "$0")"
ff="ffmpeg -hide_banner -loglevel error -y -bitexact"
# Temporal noise makes every frame differ, so the encoder writes no duplicate-frame packets.
video="testsrc2=size=40x30:rate=20:duration=1,noise=alls=12:allf=t"
# 4:2:0 with a mono 22050 Hz sound track; 40x30 is coded as 48x32 with a picture offset.
$ff -f lavfi -i "$video" -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" \
   -map 0:v -map 1:a -c:v libtheora -pix_fmt yuv420p -g 5 -q:v 7 -c:a libvorbis -ac 1 -q:a 0 movie420.ogv
# The same picture with a stereo 44100 Hz sound track.
$ff -f lavfi -i "$video" -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" \
   -map 0:v -map 1:a -c:v libtheora -pix_fmt yuv420p -g 5 -q:v 7 -c:a libvorbis -ac 2 -q:a 0 stereo44100.ogv
# A sound track that ends at 0.4 s while the picture goes on to 1 s.
$ff -f lavfi -i "$video" -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.4" \
   -map 0:v -map 1:a -c:v libtheora -pix_fmt yuv420p -g 5 -q:v 7 -c:a libvorbis -ac 1 -q:a 0 shortSound.ogv
# Video only, in each chroma layout.
for layout in 420 422 444; do
   $ff -f lavfi -i "$video" -c:v libtheora -pix_fmt yuv${layout}p -g 5 -q:v 7 video${layout}.ogv
   $ff -i video${layout}.ogv -f rawvideo -pix_fmt yuv${layout}p video${layout}.yuv
   $ff -i video${layout}.ogv -f rawvideo -pix_fmt rgb24 video${layout}.rgb
done
# A second size, for switching movies on a kept texture.
$ff -f lavfi -i "testsrc2=size=64x48:rate=20:duration=0.25" -c:v libtheora -pix_fmt yuv420p -g 5 large.ogv
# Sound only: no Theora stream.
$ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.3" -c:a libvorbis -ac 1 soundOnly.ogg
