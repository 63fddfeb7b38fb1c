#pragma once
// Every sound effect and music loop of the game, synthesized once at start-up from content/sounds.json.
//
// The file:
//   {
//     "sounds": [
//       { "id": "sfx_coin", "volume": 0.6, "voices": [
//           { "wave": "square", "freq": [988, 1976], "sweep": "exp", "duration": 0.12,
//             "attack": 0.002, "decay": 0.04, "sustain": 0.5, "release": 0.05, "volume": 0.8,
//             "duty": 0.25, "delay": 0, "vibrato": { "rate": 8, "depth": 0.3 },
//             "arpeggio": { "notes": [0, 7, 12], "step": 0.04 }, "lowpass": [6000, 800],
//             "resonance": 0.2, "highpass": 100, "repeat": { "count": 3, "interval": 0.1,
//             "pitchStep": 2, "volumeStep": 0.8 }, "seed": 7 } ] }
//     ],
//     "music": [
//       { "id": "music_home", "tempo": 96, "stepsPerBeat": 4, "volume": 0.5,
//         "instruments": { "bass": { "wave": "triangle", "release": 0.05, "gate": 0.8 },
//                          "hat": { "wave": "noise", "duration": 0.03, "freq": 8000, "highpass": 5000 } },
//         "patterns": { "a": "C2 - . C2  G1 - . . | ..." },
//         "tracks": [ { "instrument": "bass", "sequence": ["a", "a", "b"], "volume": 0.7, "transpose": 0 },
//                     { "instrument": "hat", "notes": "x . x ." } ] }
//     ]
//   }
// Waves: sine, square, triangle, saw, noise. "freq" is one pitch or [start, end] swept over the duration
// ("sweep": "exp" or "linear"). A voice's duration includes its release. A music note lasts the steps it
// is held ("-") times the instrument's gate, plus its release; "x" plays the instrument at its own
// "freq"; "." is a rest and "|" only helps reading. Tracks shorter than the longest repeat; the loop
// folds its last tails into its start.
//
// Output: 16-bit signed mono at 44100 Hz; a mix that would pass full scale is scaled down, never clipped.
// Every error names the file, the JSON path and what was expected; a clip with an error is not made.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/PcmClip.h"
#include "engine/audio/SynthVoice.h"
#include "engine/content/ContentReader.h"

namespace Engine {

class SoundSynth {
public:
    static constexpr int SampleRate = 44100;

    // Replaces the clips with those of the file; `label` names it in errors. True when there were none;
    // clips without errors are kept either way.
    bool LoadFile(const std::filesystem::path& path, const std::string& label, ContentErrors& errors);
    bool LoadText(std::string_view json, const std::string& label, ContentErrors& errors);

    bool Has(const std::string& id) const;
    // An unknown id is logged and gives an empty clip.
    const PcmClip& Get(const std::string& id) const;
    const PcmClip* Find(const std::string& id) const;
    // Every id, in file order (sounds, then music).
    std::vector<std::string> Ids() const;
    std::vector<std::string> MissingIds(const std::vector<std::string>& wanted) const;

    // Mixes voices into samples in [-1, 1] (before any volume or limiting).
    static std::vector<float> Render(const std::vector<SynthVoice>& voices, int sampleRate = SampleRate);
    // Times `volume`, scaled down if it would pass full scale, then rounded to 16 bits.
    static std::vector<int16_t> ToPcm16(const std::vector<float>& mix, float volume);

private:
    void Load(const JsonNode& root, ContentErrors& errors);

    std::vector<PcmClip> clips_;
    std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace Engine
