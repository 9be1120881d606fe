#!/usr/bin/env bash
# Makes the clips the media tests and benchmarks play, all from ffmpeg's test sources:
#   make-test-media.sh <output dir> <vod seconds> <long vod seconds> <live segment count>
# Everything is small and low in resolution so a build makes it in seconds; only the 720p clip is
# full size, for measuring a player's memory.
set -euo pipefail
out=$1
vod_seconds=$2
long_seconds=$3
live_segments=$4

rm -rf "$out"
mkdir -p "$out/hls" "$out/live"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
# A keyframe every second, so every HLS segment starts on one and a seek lands quickly.
video=(-c:v libx264 -preset ultrafast -tune zerolatency -pix_fmt yuv420p -g 10 -keyint_min 10 -sc_threshold 0
    -force_key_frames "expr:gte(t,n_forced)" -b:v 150k)
audio=(-c:a aac -b:a 48k -ac 1)
small_source() { echo "testsrc2=size=320x180:rate=10:duration=$1"; }
tone() { echo "sine=frequency=$1:sample_rate=44100:duration=$2"; }

# Two audio tracks (English, Arabic) and English subtitles, index at the front like a provider's file.
{
    for ((i = 0; i < vod_seconds; i += 5)); do
        printf '%d\n00:00:%02d,000 --> 00:00:%02d,500\nLine %d\n\n' $((i / 5 + 1)) $((i % 60)) $((i % 60 + 2)) $((i / 5 + 1))
    done
} >"$work/vod.srt"
"${ff[@]}" -f lavfi -i "$(small_source "$vod_seconds")" -f lavfi -i "$(tone 440 "$vod_seconds")" \
    -f lavfi -i "$(tone 660 "$vod_seconds")" -i "$work/vod.srt" \
    -map 0:v -map 1:a -map 2:a -map 3:s "${video[@]}" "${audio[@]}" -c:s mov_text \
    -metadata:s:a:0 language=eng -metadata:s:a:1 language=ara -metadata:s:s:0 language=eng \
    -movflags +faststart "$out/vod.mp4"

# Long enough for the rules that only apply to long items (the next-episode offer).
"${ff[@]}" -f lavfi -i "testsrc2=size=160x90:rate=5:duration=$long_seconds" -f lavfi -i "$(tone 440 "$long_seconds")" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 50 -b:v 40k "${audio[@]}" -movflags +faststart \
    "$out/vod-long.mp4"

# A raw transport stream, as a live channel's ".ts" address serves it.
"${ff[@]}" -f lavfi -i "$(small_source 10)" -f lavfi -i "$(tone 440 10)" "${video[@]}" "${audio[@]}" \
    -f mpegts "$out/stream.ts"

# An HLS video on demand: 2-second segments and an end marker.
"${ff[@]}" -f lavfi -i "$(small_source 10)" -f lavfi -i "$(tone 440 10)" "${video[@]}" "${audio[@]}" \
    -f hls -hls_time 2 -hls_playlist_type vod -hls_segment_filename "$out/hls/seg%d.ts" "$out/hls/index.m3u8"

# One-second segments the server turns into a live window that moves with time.
"${ff[@]}" -f lavfi -i "$(small_source "$live_segments")" -f lavfi -i "$(tone 550 "$live_segments")" "${video[@]}" \
    "${audio[@]}" -f hls -hls_time 1 -hls_list_size 0 -hls_segment_filename "$out/live/seg%d.ts" "$work/live.m3u8"
count=$(find "$out/live" -name 'seg*.ts' | wc -l)
if [[ $count -ne $live_segments ]]; then
    echo "expected $live_segments live segments, ffmpeg made $count" >&2
    exit 1
fi

# A 720p clip for measuring a player's memory.
"${ff[@]}" -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=10" -f lavfi -i "$(tone 440 10)" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -b:v 1500k "${audio[@]}" -movflags +faststart \
    "$out/vod-720p.mp4"

# Looks like an MP4 but its index never comes: the first part of a file whose index is at the end.
"${ff[@]}" -f lavfi -i "$(small_source 4)" -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/tail-index.mp4"
head -c 16384 "$work/tail-index.mp4" >"$out/corrupt.mp4"

touch "$out/.stamp"
