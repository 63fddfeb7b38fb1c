#pragma once
// One voice of a synthesized sound: an oscillator with a pitch sweep, an ADSR envelope, optional
// vibrato, arpeggio and filters. A sound layers a few of these.
#include <cstdint>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct SynthVoice {
    Waveform wave = Waveform::Sine;
    // Pitch in hertz, sweeping from start to end over the voice's duration. For noise a pitch above 0
    // holds each random value for one period (a coarser, pitched hiss); 0 draws a new value every sample.
    float freqStart = 440.0f;
    float freqEnd = 440.0f;
    bool exponentialSweep = true;  // false: linear in hertz
    float duty = 0.5f;             // square: fraction of the period that is high

    float delay = 0.0f;     // seconds of silence before the voice starts
    float duration = 0.2f;  // seconds from start to the end of the release
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;  // level 0..1 held after the decay
    float release = 0.05f;
    float volume = 1.0f;

    float vibratoRate = 0.0f;     // hertz
    float vibratoDepth = 0.0f;    // semitones
    std::vector<float> arpeggio;  // semitone offsets cycled every `arpeggioStep` seconds
    float arpeggioStep = 0.05f;

    float lowpassStart = 0.0f;  // cutoff in hertz, sweeping like the pitch; 0 = no low-pass
    float lowpassEnd = 0.0f;
    float resonance = 0.0f;  // 0..0.95
    float highpass = 0.0f;   // cutoff in hertz; 0 = none

    uint64_t seed = 1;  // noise
};

}  // namespace Engine
