#!/usr/bin/python3
"""The game's sounds for the browser build: each WAV at half its sample rate (22.05 kHz for the
game's 44.1 kHz clips), which halves what a first visit downloads; the mixer plays any rate.

usage: pack_sounds.py SOUND_FOLDER OUTPUT_FOLDER
"""
import os
import sys
import warnings
import wave

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

LOWEST_RATE = 22050


def pack(source, target):
    with wave.open(source, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        frames = w.readframes(w.getnframes())
    new_rate = rate // 2 if rate // 2 >= LOWEST_RATE else rate
    if new_rate != rate:
        frames, _ = audioop.ratecv(frames, width, channels, rate, new_rate, None)
    with wave.open(target + ".part", "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(width)
        out.setframerate(new_rate)
        out.writeframes(frames)
    os.replace(target + ".part", target)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    source, target = argv[1], argv[2]
    os.makedirs(target, exist_ok=True)
    for name in sorted(os.listdir(source)):
        if name.endswith(".wav"):
            pack(os.path.join(source, name), os.path.join(target, name))


if __name__ == "__main__":
    main(sys.argv)
