#!/bin/sh
# Makes the layer III fixtures: short synthetic tones encoded with Debian's
# lame, and lame's own decodes of them as 16-bit little-endian references.
# The files are kept in the repository; run this only to remake them.
#   usage: tests/audio/layer3/make-fixtures.sh
set -e
cd "$(dirname "$0")"

# tone NAME RATE CHANNELS SECONDS KIND: raw signed 16-bit little-endian.
tone() {
    python3 - "$@" <<'PY'
import math, struct, sys
name, rate, channels, seconds, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
n = int(rate * seconds)
seed = 12345
out = bytearray()
for i in range(n):
    t = i / rate
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    noise = (seed / 0x7FFFFFFF - 0.5)
    frame = []
    for ch in range(channels):
        f = (220.0, 330.0)[ch % 2]
        if kind == "tones":
            v = 0.3 * math.sin(2 * math.pi * f * t) + 0.15 * math.sin(2 * math.pi * 3.1 * f * t) \
                + 0.05 * math.sin(2 * math.pi * 11.3 * f * t * (1 + t)) + 0.04 * noise
        elif kind == "loud":
            v = 0.9 * math.sin(2 * math.pi * 0.25 * f * t) + 0.05 * noise
        elif kind == "clicks":
            phase = (i % (rate // 8)) / rate
            burst = math.exp(-phase * 200.0) if phase < 0.03 else 0.0
            v = 0.1 * math.sin(2 * math.pi * f * t) + 0.8 * burst * (noise * 2)
        elif kind == "hiss":
            phase = (i % (rate // 6)) / rate
            v = (0.2 + (0.5 if phase < 0.01 else 0.0)) * noise + (0.05 if ch == 0 else -0.05) * math.sin(2 * math.pi * 900 * t)
        elif kind == "wide":
            v = 0.25 * math.sin(2 * math.pi * f * t) + (0.2 if ch == 0 else -0.2) * math.sin(2 * math.pi * 1500 * t) \
                + 0.1 * noise
        frame.append(max(-32768, min(32767, int(round(v * 32767)))))
    out += struct.pack("<%dh" % channels, *frame)
open(name, "wb").write(out)
PY
}

# fixture NAME RATE CHANNELS SECONDS KIND LAME-OPTIONS...
fixture() {
    name=$1 rate=$2 channels=$3 seconds=$4 kind=$5
    shift 5
    tone "$name.pcm" "$rate" "$channels" "$seconds" "$kind"
    khz=$(python3 -c "print($rate / 1000)")
    mode=""
    [ "$channels" = 1 ] && mode="-a"
    lame --quiet -r -s "$khz" --bitwidth 16 --signed --little-endian $mode -t "$@" "$name.pcm" "$name.mp3"
    lame --quiet --decode -t "$name.mp3" "$name.ref"
    rm -f "$name.pcm"
}

fixture m1-44k-stereo 44100 2 0.25 tones -b 128 -m s
fixture m1-48k-joint 48000 2 0.25 wide -V 2 -m j
fixture m1-32k-mono 32000 1 0.3 tones -b 64 -m m
fixture m1-44k-loud 44100 2 0.2 loud -b 320 -m j
fixture m1-44k-clicks 44100 1 0.3 clicks -b 160 -m m
fixture m1-44k-nores 44100 2 0.2 tones -b 192 -m j --nores
fixture m1-44k-nores-mono 44100 1 0.2 clicks -b 96 -m m --nores
# At the output rate, so the sound check compares its decodes without resampling.
fixture m1-32k-nores 32000 2 0.5 tones -b 128 -m j --nores
fixture m2-22k-nores 22050 2 0.3 tones -b 64 -m j --nores
fixture m2-22k-joint 22050 2 0.3 wide -b 64 -m j
fixture m2-24k-loud 24000 2 0.3 loud -b 160 -m s
fixture m2-16k-mono 16000 1 0.4 clicks -b 32 -m m
fixture m25-11k-stereo 11025 2 0.5 tones -b 32 -m j
fixture m25-12k-mono 12000 1 0.5 loud -b 64 -m m
fixture m25-8k-mono 8000 1 0.6 tones -b 16 -m m
# Coarse enough that no quantised value reaches 256, where the decoder's
# |x|^(4/3) leaves the exact table for its octave lines.
fixture m1-44k-hiss 44100 2 0.3 hiss -b 40 -m j
fixture m1-48k-hiss 48000 1 0.3 hiss -b 56 -m m
