#!/usr/bin/env python3
"""Measures a recording of what play_sounds played (48 kHz mono 32-bit floats, as SDL's
disk audio driver writes them) and checks it: the hit tone, then the win tune's 28 notes,
then nothing through the lose screen's rests.

Notes are the stretches of sound between silences of 2 ms or more. For each one: its
length, its pitch from the rising zero crossings, its loudest sample, and the ramps at
its edges, the time from silence up to 90 % of its loudest sample and back down.

    measure_sound.py RECORDING
"""
import array
import sys

RATE = 48000
TIMER_HZ = 1193180
MUSIC_TICK = 2048 / TIMER_HZ  # seconds
QUARTER = 300 * MUSIC_TICK  # 120 quarter notes a minute
NOTE_HZ = {"c": 1047, "d": 1175, "e": 1319, "f": 1397, "g": 1568, "a": 1760, "b": 1976}

HIT = (100, 10 * 33 * MUSIC_TICK)  # sound_tone(100, 10): 10 clock ticks of 33 music ticks
# "l10aggbggcggdggeggfgggabcdefgal5g": (letter, slot) with a slot of 4 / n quarter notes,
# each note sounding for the first 7/8 of it.
TUNE = [(c, 0.4 * QUARTER) for c in "aggbggcggdggeggfgggabcdefga"] + [("g", 0.8 * QUARTER)]
TUNE_SECONDS = sum(slot for _, slot in TUNE)

SILENCE = RATE // 500  # 2 ms
FULL_SCALE_LIMIT = 0.5


def notes_of(samples):
    """(first, last) sample index of each stretch of sound."""
    notes = []
    start = last = None
    for i, x in enumerate(samples):
        if x != 0.0:
            if start is None or i - last > SILENCE:
                if start is not None:
                    notes.append((start, last))
                start = i
            last = i
    if start is not None:
        notes.append((start, last))
    return notes


def pitch(samples):
    """Hz from the rising zero crossings, placed between samples by interpolation."""
    crossings = [
        i - 1 + -samples[i - 1] / (samples[i] - samples[i - 1])
        for i in range(1, len(samples))
        if samples[i - 1] <= 0 < samples[i]
    ]
    if len(crossings) < 2:
        return 0.0
    return (len(crossings) - 1) * RATE / (crossings[-1] - crossings[0])


def ramp_ms(magnitudes, peak):
    """Milliseconds from the first sample to the first one at 90 % of the peak."""
    for i, m in enumerate(magnitudes):
        if m >= 0.9 * peak:
            return i * 1000 / RATE
    return len(magnitudes) * 1000 / RATE


def measure(samples, first, last):
    note = samples[first : last + 1]
    magnitudes = [abs(x) for x in note]
    peak = max(magnitudes)
    return {
        "start": first / RATE,
        "seconds": len(note) / RATE,
        "hz": pitch(note),
        "peak": peak,
        "rise_ms": ramp_ms(magnitudes, peak),
        "fall_ms": ramp_ms(magnitudes[::-1], peak),
        "edge": max(magnitudes[0], magnitudes[-1]) / peak,
    }


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    samples = array.array("f")
    with open(sys.argv[1], "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    notes = [measure(samples, first, last) for first, last in notes_of(samples)]
    expected = [("hit", HIT[0], HIT[1])] + [(c, NOTE_HZ[c], slot * 7 / 8) for c, slot in TUNE]

    faults = []
    print(" #  note  start s  length s  expected     Hz  expected  peak  rise ms  fall ms")
    for n, note in enumerate(notes):
        name, hz, seconds = expected[n] if n < len(expected) else ("?", 0, 0)
        print(
            f"{n:2}  {name:>4}  {note['start']:7.3f}  {note['seconds']:8.4f}  {seconds:8.4f}"
            f"  {note['hz']:7.2f}  {hz:8}  {note['peak']:.3f}  {note['rise_ms']:7.3f}"
            f"  {note['fall_ms']:7.3f}"
        )
        if abs(note["hz"] - hz) > 0.01 * hz:
            faults.append(f"note {n} ({name}) at {note['hz']:.2f} Hz, expected {hz} within 1 %")
        # The hit tone within 10 ms; the tune's notes, queued back to back, to a sample or so.
        tolerance = 0.010 if n == 0 else 0.001
        if abs(note["seconds"] - seconds) > tolerance:
            faults.append(f"note {n} ({name}) lasts {note['seconds']:.4f} s, expected {seconds:.4f}")
        if note["peak"] > FULL_SCALE_LIMIT:
            faults.append(f"note {n} ({name}) peaks at {note['peak']:.3f} of full scale")
        if note["edge"] > 0.1 or not (0.5 <= note["rise_ms"] <= 2 and 0.5 <= note["fall_ms"] <= 2):
            faults.append(
                f"note {n} ({name}) does not ramp over about a millisecond: first or last sample"
                f" {note['edge']:.0%} of its peak, rise {note['rise_ms']:.3f} ms,"
                f" fall {note['fall_ms']:.3f} ms"
            )
    if len(notes) != len(expected):
        faults.append(f"{len(notes)} notes, expected {len(expected)}: the hit tone and 28")

    if len(notes) >= 2:
        tune = notes[1 : len(expected)]
        # From the first note's start to the end of the last note's slot, of which it
        # sounds for 7/8.
        tune_seconds = tune[-1]["start"] + tune[-1]["seconds"] * 8 / 7 - tune[0]["start"]
        after = len(samples) / RATE - tune[-1]["start"] - tune[-1]["seconds"]
        print(
            f"hit tone: {notes[0]['hz']:.2f} Hz for {notes[0]['seconds']:.4f} s;"
            f" win tune: {len(tune)} notes in {tune_seconds:.4f} s (expected"
            f" {TUNE_SECONDS:.4f}); silence after it: {after:.3f} s;"
            f" loudest sample {max(n['peak'] for n in notes):.3f}"
        )
        if abs(tune_seconds - TUNE_SECONDS) > 0.020:
            faults.append(f"the win tune lasts {tune_seconds:.4f} s, expected {TUNE_SECONDS:.4f}")

    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
