#!/usr/bin/python3
"""The game's sounds for the browser build, for a lighter first download: each WAV at half its
sample rate (22.05 kHz for the game's 44.1 kHz clips; the mixer plays any rate), then in IMA ADPCM,
4 bits a sample instead of 16, which SDL decodes as it reads the file. A clip that is not 16-bit mono
keeps its samples as they are.

usage: pack_sounds.py SOUND_FOLDER OUTPUT_FOLDER
"""
import os
import struct
import sys
import warnings
import wave

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop

LOWEST_RATE = 22050
BLOCK_BYTES = 512  # a 4-byte header and 1016 bytes of codes: 2033 frames a block
FRAMES_PER_BLOCK = (BLOCK_BYTES - 4) * 2 + 1

STEP_CHANGE = [-1, -1, -1, -1, 2, 4, 6, 8]
STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73,
    80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494,
    544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499,
    2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442,
    11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
]


def ima_blocks(samples):
    """Mono 16-bit samples as IMA ADPCM blocks; the last block is padded with silence."""
    out = bytearray()
    index = 0
    for start in range(0, len(samples), FRAMES_PER_BLOCK):
        block = list(samples[start:start + FRAMES_PER_BLOCK])
        block += [block[-1]] * (FRAMES_PER_BLOCK - len(block))
        predicted = block[0]
        out += struct.pack("<hBB", predicted, index, 0)
        codes = []
        for sample in block[1:]:
            step = STEPS[index]
            difference = sample - predicted
            code = 0
            if difference < 0:
                code = 8
                difference = -difference
            # The decoder adds step/8 + step (4) + step/2 (2) + step/4 (1): the same here.
            delta = step >> 3
            if difference >= step:
                code |= 4
                difference -= step
                delta += step
            if difference >= step >> 1:
                code |= 2
                difference -= step >> 1
                delta += step >> 1
            if difference >= step >> 2:
                code |= 1
                delta += step >> 2
            predicted = max(-32768, min(32767, predicted - delta if code & 8 else predicted + delta))
            index = max(0, min(88, index + STEP_CHANGE[code & 7]))
            codes.append(code)
        for i in range(0, len(codes), 2):
            out.append(codes[i] | (codes[i + 1] << 4))  # the earlier frame in the low half
    return bytes(out)


def write_ima(target, rate, samples):
    data = ima_blocks(samples)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * BLOCK_BYTES // FRAMES_PER_BLOCK, BLOCK_BYTES, 4, 2,
                      FRAMES_PER_BLOCK)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"fact" + struct.pack("<II", 4, len(samples))
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(target + ".part", "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def pack(source, target):
    with wave.open(source, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        frames = w.readframes(w.getnframes())
    new_rate = rate // 2 if rate // 2 >= LOWEST_RATE else rate
    if new_rate != rate:
        frames, _ = audioop.ratecv(frames, width, channels, rate, new_rate, None)
    if channels == 1 and width == 2 and len(frames) >= 2:
        write_ima(target, new_rate, struct.unpack("<%dh" % (len(frames) // 2), frames))
    else:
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
